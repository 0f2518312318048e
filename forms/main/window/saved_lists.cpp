// Saved lists: the operator's own copies of the shipment list, written and read by the
// grid's own save and load (every row and all 51 columns, header row included), and the
// clearing of the batch list.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "forms/main/main_data/list_files.h"
#include "forms/main/window/okuri_sagawa.h"
#include "forms/services/row_limit.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/today.h"
#include "platform/files/line_file.h"
#include "platform/files/paths.h"
#include "platform/files/regular_file.h"
#include "platform/program/within_memory.h"

namespace tarvex::main_window {

namespace {

using desktop::Answer;
using desktop::Buttons;

constexpr char kConfirmTitle[] = "ご確認";
constexpr char kGuideTitle[] = "ご案内";
constexpr char kSaveQuestion[] = "保存をしますか";
constexpr char kLoadQuestion[] = "呼出をしますか";
constexpr char kSaveTitle[] = "通常リストの保存";
constexpr char kLoadTitle[] = "通常リストの呼出";
constexpr char kFilter[] = "ファイル (*.vkr)|*.vkr|すべてのファイル (*.*)|*.*|";
constexpr char kExtension[] = ".VKR";
constexpr char kNotLoaded[] = "呼出できませんでした";
constexpr char kNotAList[] = "51列のリストではありません";
constexpr char kClearQuestion[] = "CSV,TXT処理データを総て抹消してよろしいですか";

// How a recall of a saved list went.
enum class Recall { kLoaded, kUnreadable, kTooManyRows, kOtherLayout };

// "リスト yyyymmdd.VKR" for today.
std::string OfferedName() {
  const desktop::Date today = Program::Today();
  char date[16];
  std::snprintf(date, sizeof date, "%04d%02d%02d", today.year, today.month, today.day);
  return std::string("リスト ") + date + kExtension;
}

}  // namespace

void OKURISagawa::Command57_Click() {
  if (desktop::MsgBox(kSaveQuestion, Buttons::YesNo, kConfirmTitle) != Answer::Yes) return;
  desktop::Current().Repaint();
  std::optional<std::string> chosen =
      desktop::Current().SaveFileDialog({kSaveTitle, kFilter, ProgramFolder, OfferedName()});
  if (!chosen) return;
  // A name typed without an extension takes the saved lists' one.
  if (!std::filesystem::path(*chosen).has_extension()) *chosen += kExtension;
  const std::filesystem::path path = files::ResolvePath(*chosen);
  // Always the shipment list, also while the batch list is shown.
  if (!VSFlexGrid1->SaveGrid(path)) SaveFailed(path, false);
}

void OKURISagawa::Command58_Click() {
  if (desktop::MsgBox(kLoadQuestion, Buttons::YesNo, kConfirmTitle) != Answer::Yes) return;
  desktop::Current().Repaint();
  const std::optional<std::string> chosen =
      desktop::Current().OpenFileDialog({kLoadTitle, kFilter, ProgramFolder, std::string("*") + kExtension});
  if (!chosen) return;
  const std::filesystem::path path = files::ResolvePath(*chosen);
  // The grid's load builds the rows aside and puts them in place at once, so memory that
  // runs out while the file is read or its rows made leaves the list as it was.
  const Recall recall = Program::WithinMemory([&] {
                          // A file larger than a list of the most rows is refused from its size.
                          const std::optional<std::string> bytes =
                              files::ReadFileWithin(path, main_data::kMostListFileBytes);
                          if (!bytes) return Recall::kUnreadable;
                          // A list of more rows than a list holds (a line a row, the header's
                          // first) changes nothing; neither does a file of another layout (the
                          // list files, the original program's saved lists), refused whole.
                          if (!services::ListTakesRows(static_cast<long long>(files::LineCount(*bytes)) - 1))
                            return Recall::kTooManyRows;
                          return VSFlexGrid1->LoadGridBytes(*bytes) ? Recall::kLoaded : Recall::kOtherLayout;
                        }).value_or(Recall::kUnreadable);
  if (recall == Recall::kUnreadable)
    desktop::MsgBox(std::string(kNotLoaded) + "\r\r" + path.string(), Buttons::Ok, kGuideTitle);
  if (recall == Recall::kOtherLayout) desktop::MsgBox(kNotAList, Buttons::Ok, kGuideTitle);
  if (recall != Recall::kLoaded) return;
  // The file keeps the header texts without their trailing blanks; the list's own
  // headers go back in place.
  for (int col = 0; col < VSFlexGrid1->Cols(); ++col)
    VSFlexGrid1->SetTextMatrix(0, col, main_data::ShipmentListHeader(col));
}

void OKURISagawa::Command56_Click() {
  if (desktop::MsgBox(kClearQuestion, Buttons::YesNoCancel, kGuideTitle, 3) != Answer::Yes) return;
  VSFlexGrid9->SetRows(1);
  Check5->SetValue(0);
  VSFlexGrid1->SetVisible(true);
  VSFlexGrid9->SetVisible(false);
  Command53->SetVisible(false);
  Command56->SetVisible(false);
}

}  // namespace tarvex::main_window
