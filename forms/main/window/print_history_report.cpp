// The print history report: one print date, or a marked range, printed from the history
// grid itself with the margins the operator confirms.
#include <cmath>
#include <optional>
#include <string>

#include "forms/main/main_data/history_search.h"
#include "forms/main/main_data/history_views.h"
#include "forms/main/main_data/print_history.h"
#include "forms/main/window/okuri_sagawa.h"
#include "platform/desktop/desktop.h"
#include "platform/forms/property_text.h"
#include "platform/print/grid_print.h"
#include "platform/print/print_control.h"
#include "platform/program/program.h"
#include "platform/text/text_value.h"

namespace tarvex::main_window {

namespace {

using desktop::Answer;
using desktop::Buttons;

constexpr int kLastColumn = main_data::kHistoryColumns - 1;
constexpr double kStartFontSize = 8;
constexpr double kSmallestFontSize = 5;  // the fitting stops once the size falls below
constexpr double kNormalFontSize = 9;
constexpr int kWidthLimit = 15700;
constexpr double kTwipsPerMillimetre = 56.7;
constexpr double kLargestMargin = 1500;
constexpr int kRowHeightAfter = 200;

constexpr char kTwipsMargin[] = "300";
constexpr char kTwipsLeftRightPrompt[] = "用紙左右余白は 1cm=576　1ｲﾝﾁ=1440　(0-500)";
constexpr char kTwipsTopBottomPrompt[] = "用紙上下余白は 1cm=576　1ｲﾝﾁ=1440　(0-1000)";
constexpr char kRangeMode[] = "範囲行で処理をします";
constexpr char kOrientationQuestion[] = "用紙方向は横でよろしいですか\r\r　「いいえ」は縦";
constexpr char kDoneTitle[] = "印字出力完了　または　キャンセル";
constexpr char kDone[] = "印字処理を完了しました";
constexpr char kFailed[] = "印字できませんでした";

int ShownWidth(const grid::Grid& history) {
  int width = 0;
  for (int col = 0; col < history.Cols(); ++col) {
    if (!history.ColHidden(col)) width += history.ColWidth(col);
  }
  return width;
}

// A margin answer: accepted when not empty and its value lies from 0 to 1500, as the
// decimal text of that value.
std::optional<std::string> AskMargin(const std::string& prompt, const std::string& title,
                                     const std::string& proposed) {
  const std::string answer = desktop::InputBox(prompt, title, proposed);
  const double value = text::TextValue(answer);
  if (answer.empty() || value < 0 || value > kLargestMargin) return std::nullopt;
  return forms::NumberText(value);
}

}  // namespace

void OKURISagawa::Command43_Click() {
  grid::GridControl& history = *VSFlexGrid7;
  const int startRow = history.Row();
  main_data::MarkHistoryEntries(history);
  const grid::CellRange range = history.NormalizedSelection();

  if (range.row1 == range.row2 && range.col1 == range.col2) {
    // The date position: every entry printed on the date of the current row.
    const std::string date(history.TextMatrix(startRow, 1));
    history.SetRowHiddenAll(true);
    for (int rowA = main_data::kHistoryHeaderRows; rowA < history.Rows(); rowA += 3) {
      if (history.TextMatrix(rowA, 1) != date) continue;
      for (int row = rowA; row < rowA + 3; ++row) history.SetRowHidden(row, false);
    }
  } else {
    history.Select(range.row1, 1, range.row2, kLastColumn);
    desktop::MsgBox(kRangeMode, Buttons::Ok, "");
    for (int row = 1; row < range.row1; ++row) history.SetRowHidden(row, true);
    for (int row = range.row2 + 1; row < history.Rows(); ++row) history.SetRowHidden(row, true);
  }
  for (int row = 0; row < main_data::kHistoryHeaderRows; ++row) history.SetRowHidden(row, false);

  // The largest font from 8 points down at which the columns fit the width limit
  // (in twips the report prints at 8 points whatever the width).
  const bool millimetres = edition_->reportInMillimetres;
  double fontSize = kStartFontSize;
  history.SetFontSize(fontSize);
  history.AutoSize(0, kLastColumn);
  int width = ShownWidth(history);
  while (millimetres && width > kWidthLimit) {
    fontSize -= 1;
    history.SetFontSize(fontSize);
    history.AutoSize(0, kLastColumn);
    if (fontSize < kSmallestFontSize) break;
    width = ShownWidth(history);
  }

  main_data::CollapseRepeatedEntries(history, false);
  history.SetColHidden(0, true);
  for (int col = 9; col <= kLastColumn; ++col) history.SetColHidden(col, true);

  // The margins: millimetres kept in the margin file, or twips proposed as 300.
  const std::filesystem::path marginsPath = main_data::ReportMarginsPath();
  main_data::ReportMargins margins{kTwipsMargin, kTwipsMargin};
  std::string leftRightPrompt = kTwipsLeftRightPrompt;
  std::string topBottomPrompt = kTwipsTopBottomPrompt;
  double twipsPerUnit = 1;
  if (millimetres) {
    margins = main_data::ReadReportMargins(marginsPath);
    leftRightPrompt = std::string("用紙左右余白を入力して下さい　mm\r\rフォントサイズ＝") +
                      forms::NumberText(fontSize) + "\r\rデータ必要用紙長＝約" +
                      std::to_string(static_cast<long long>(std::floor(width / kTwipsPerMillimetre))) + "mm";
    topBottomPrompt = "用紙上下余白入力をして下さい　mm";
    twipsPerUnit = kTwipsPerMillimetre;
  }
  const std::optional<std::string> leftRight = AskMargin(leftRightPrompt, "左右余白", margins.leftRight);
  if (!leftRight) return RestoreHistoryView(startRow);
  margins.leftRight = *leftRight;
  const std::optional<std::string> topBottom = AskMargin(topBottomPrompt, "上下余白", margins.topBottom);
  if (!topBottom) return RestoreHistoryView(startRow);
  margins.topBottom = *topBottom;
  const Answer orientation = desktop::MsgBox(kOrientationQuestion, Buttons::YesNoCancel, "用紙方向のご確認");
  if (orientation == Answer::Cancel) return RestoreHistoryView(startRow);

  // The printer dialog comes first, so that a cancelled dialog is told from a failed print.
  print::PrintControl printer;
  const bool chosen = printer.PrintDialog(0);
  bool printed = false;
  if (chosen) {
    print::GridPrintOptions options;
    options.docName = "送り状印字　出力日=" + std::string(history.TextMatrix(history.Row(), 1));
    options.showDialog = false;
    options.orientation = orientation == Answer::Yes ? print::kLandscape : print::kPortrait;
    options.marginX = text::TextValue(margins.leftRight) * twipsPerUnit;
    options.marginY = text::TextValue(margins.topBottom) * twipsPerUnit;
    options.fontName = history.FontName();
    printed = print::PrintGrid(history, printer, options);
  }
  if (millimetres && !main_data::WriteReportMargins(marginsPath, margins)) SaveFailed(marginsPath, false);
  desktop::MsgBox(!chosen || printed ? kDone : kFailed, Buttons::Ok, kDoneTitle);
  RestoreHistoryView(startRow);
}

void OKURISagawa::RestoreHistoryView(int row) {
  grid::GridControl& history = *VSFlexGrid7;
  history.SetFontSize(kNormalFontSize);
  history.SetRowHiddenAll(false);
  history.SetColHiddenAll(false);
  history.AutoSize(0, kLastColumn);
  history.SetRow(row);
  history.SetRowHeightAll(kRowHeightAfter);
}

}  // namespace tarvex::main_window
