// "新規CSV出力" and "追加CSV出力": the shipment of the entry panel as one line of the
// tagged CSV that Sagawa's online shipping service takes, in 送りＣＳＶ.csv.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "forms/main/window/list_text.h"
#include "forms/main/window/okuri_sagawa.h"
#include "platform/desktop/desktop.h"
#include "platform/files/atomic_file.h"
#include "platform/files/line_file.h"
#include "platform/files/paths.h"
#include "platform/files/regular_file.h"
#include "platform/program/within_memory.h"
#include "platform/text/cp932.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"
#include "platform/text/width.h"

namespace tarvex::main_window {

namespace {

using desktop::Answer;
using desktop::Buttons;

constexpr char kCsvFile[] = "\\送りＣＳＶ.csv";
constexpr char kNotWritten[] = "ＣＳＶを書き込めませんでした";
constexpr char kTooLargeToShow[] = "ＣＳＶが大きすぎるため表示できません";
// What the view's rows take in the grid per byte of the file, counted high: a line of a
// shipment, some 300 bytes, makes a row of 50 cells whose texts are partly shared with the
// rows before (the tags, the sender, empty fields), some 1.8 times its bytes. With the
// file's bytes beside them they take what a read may (grid::ReadBudget), so a file larger
// than a quarter of its most (256 MB) is not shown.
constexpr grid::FileWithRows kViewRows{3};
// The fields after the service code are always empty.
constexpr int kEmptyTail = 17;

std::string Without(std::string text, std::string_view characters) {
  std::erase_if(text, [characters](char c) { return characters.find(c) != std::string_view::npos; });
  return text;
}

// Half-width, without the commas that would split the line.
std::string Narrowed(std::string_view text) {
  return Without(text::Narrow(text), ",");
}

// The first occurrence of `mark` as a character position from 0, if any.
std::optional<std::size_t> CharPosition(const std::u32string& text, std::u32string_view mark) {
  const std::size_t at = text.find(mark);
  if (at == std::u32string::npos) return std::nullopt;
  return at;
}

// Fills the empty view from the file; false when the file is too large for it.
bool FillCsvView(grid::Grid& view, const std::filesystem::path& path) {
  const grid::ReadBudget budget;
  const std::optional<std::string> bytes = files::ReadFileWithin(path, kViewRows.MostFileBytes(budget.most));
  if (!bytes) return errno != EFBIG;
  // A line at a time, decoded alone: no character of code page 932 holds CR or LF.
  const std::size_t rowsBudget = budget.ForRows(bytes->size());
  grid::GrowthMeter meter(view);
  bool fits = true;
  std::vector<std::string_view> texts;
  files::ForEachLine(*bytes, [&](std::string_view line) {
    if (!fits) return;
    const std::vector<std::string> fields = SplitFields(text::DecodeCp932(line), ',');
    texts.assign(fields.begin(), fields.end());
    const int row = view.Rows();
    view.SetRows(row + 1);
    if (static_cast<int>(texts.size()) > view.Cols()) view.SetCols(static_cast<int>(texts.size()));
    view.SetRowTexts(row, 0, texts);
    fits = meter.Bytes() <= rowsBudget;
  });
  return fits;
}

}  // namespace

std::string OKURISagawa::OnlineCsvLine(bool appending) {
  std::string line;
  const auto field = [&line](std::string_view text) {
    // A line break inside a box would end the shipment's line early.
    line += Without(std::string(text), "\r\n") + ",";
  };

  field("★発送人");
  field(Narrowed(text::NullTrimmed(kzText1->Text())));
  for (forms::KzText* box : {&*kzText3, &*kzText4, &*kzText5, &*kzText6, &*kzText7})
    field(text::Widen(text::NullTrimmed(box->Text())));
  field(Narrowed(text::NullTrimmed(kzText8->Text())));

  field("★受取人");
  field(Narrowed(kzText9->Text()));
  for (forms::KzText* box : {&*kzText10, &*kzText11, &*kzText12, &*kzText13, &*kzText14})
    field(text::Widen(box->Text()));
  field(Narrowed(kzText15->Text()));

  field("★品名");
  for (forms::KzText* box : {&*kzText16, &*kzText17, &*kzText18, &*kzText19, &*kzText20})
    field(text::Widen(box->Text()));

  const std::string designation = kzText24->Text();
  const std::u32string wide = text::ToUtf32(designation);
  field("★金額(税込)");
  if (CharPosition(wide, U"代引")) {
    field(Narrowed(kzTovel1->Text()));
  } else {
    field(appending ? "" : " ");
  }
  field("★荷造個数");
  field(Narrowed(kzTovel2->Text()));

  // The year is the four characters before "年": one standing earlier gives no date.
  const std::optional<std::size_t> year = CharPosition(wide, U"年");
  if (year && *year >= 4) {
    field("★配達指定日");
    field(Narrowed(text::Mid(designation, *year - 4, 4) + text::Mid(designation, *year + 1, 2) +
                   text::Mid(designation, *year + 4, 2)));
  } else {
    field(" ");
    field(" ");
  }
  const std::optional<std::size_t> slot = CharPosition(wide, U"帯");
  field(slot ? "★配達時間帯指定" : " ");
  field(slot ? Narrowed(text::Mid(designation, *slot + 1, 2)) : " ");
  const std::optional<std::size_t> service = CharPosition(wide, U"種");
  field(service ? "★便種" : " ");
  field(service ? Narrowed(text::Mid(designation, *service + 1, 3)) : " ");

  return line + std::string(kEmptyTail, ',') + "\r\n";
}

void OKURISagawa::WriteOnlineCsv(bool appending) {
  const std::string shownName = files::ShownPath(ProgramFolder + kCsvFile);
  const std::string question = appending ? "ＣＳＶに追記処理しますか" : "ＣＳＶで新規に処理しますか";
  const std::string title =
      appending ? "ご案内 現在の内容を表示しています" : "ご案内　現在の内容を表示しています";
  const std::filesystem::path path = files::ResolvePath(ProgramFolder + kCsvFile);
  if (edition_->csvView) {
    // A view the memory cannot hold after all (a file of many short fields) is too large
    // to show as well.
    if (!Program::WithinMemory([&] { return ShowCsvView(path); }).value_or(false)) {
      VSFlexGrid11->SetRows(0);
      VSFlexGrid11->SetCols(1);
      VSFlexGrid11->SetVisible(true);
      desktop::MsgBox(std::string(kTooLargeToShow) + "\r\r" + shownName, Buttons::Ok, "ご案内");
    }
  }
  const Answer answer = desktop::MsgBox(question + "\r\r保存名 = " + shownName, Buttons::YesNoCancel, title);
  if (edition_->csvView) VSFlexGrid11->SetVisible(false);
  if (answer != Answer::Yes) return;

  // A new file replaces the old one at once, so that a failure leaves the previous one
  // intact. An append adds the line at the end of the file, however large it is, without
  // reading it: what it held stays byte for byte, and a failure leaves it as it was.
  const bool ok = Program::WithinMemory([&] {
                    const std::optional<std::string> line = text::EncodeCp932Exact(OnlineCsvLine(appending));
                    return line && (appending ? files::AppendToFile(path, *line) : files::WriteFileAtomic(path, *line));
                  }).value_or(false);
  if (!ok) desktop::MsgBox(std::string(kNotWritten) + "\r\r" + shownName, Buttons::Ok, "ご案内");
}

// One row per line of the file and one column per comma-separated field; a missing or
// unreadable file shows an empty view. The file and the rows take at most what a read may
// (grid::ReadBudget): a file too large for that, judged from its size before it is read or
// from its rows as they are made, leaves the view empty, and the result is false.
bool OKURISagawa::ShowCsvView(const std::filesystem::path& path) {
  grid::GridControl& view = *VSFlexGrid11;
  view.SetRows(0);
  view.SetCols(1);
  view.SetFixedRows(0);
  view.SetFixedCols(0);
  const bool shown = FillCsvView(view, path);
  if (!shown) view.SetRows(0);
  view.SetVisible(true);
  return shown;
}

}  // namespace tarvex::main_window
