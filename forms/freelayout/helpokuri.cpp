/*
 * Shows a fixed reference list of template variables in a grid that the operator can print, copy
 * or close. Design lays out the three buttons and sizes the grid from the form's size. Form_Load
 * fills 80 rows: each list text goes into column 1 of its own row and each row from 1 on is
 * numbered in column 0. Form_Resize keeps the grid at the form's size less the same allowances,
 * and Escape in the grid closes the window.
 */
#include "forms/freelayout/helpokuri.h"

#include <utility>

#include "platform/print/grid_print.h"

namespace tarvex::freelayout {

namespace {

// The Escape key code, as the grid reports it in KeyDown.
constexpr int kEscape = 27;
// Rows 0 to 79. The list's row numbers skip some values, leaving blank rows between groups, and
// row 0 stays unnumbered.
constexpr int kRows = 80;
// Below this size in a direction, the grid keeps its previous width or height in that direction.
constexpr int kResizeThreshold = 5000;
// Design and Form_Resize both subtract these from the form's width and height to size the grid.
constexpr int kWidthAllowance = 250;
constexpr int kHeightAllowance = 850;

// The list: row and text; the blanks inside the texts line the names up in the grid's
// fixed-pitch font.
const std::pair<int, const char*> kList[] = {
    {1, "変数表は下記の通りです(変数はセル名にセットします)"},
    {2, "  変数  範囲　　　内容[**を変数に加算すると　総ての変数に代入出来ます]"},
    {3, "　　　　　　　　　　　[例　**氏名1(セル名にセットせずセルに直接入力となります)]"},
    {6, "**元氏名 　　　　　元氏名前+元氏名後"},
    {7, "**元氏名前"},
    {8, "**元氏名後"},
    {9, "**元電話"},
    {10, "**元〒             元〒番号７桁"},
    {11, "**元〒1            元〒番号 1文字目"},
    {12, "**元〒2            元〒番号 2字目"},
    {13, "**元〒3            元〒番号 3文字目"},
    {14, "**元〒4            元〒番号 4文字目"},
    {15, "**元〒5            元〒番号 5文字目"},
    {16, "**元〒6            元〒番号 6文字目"},
    {17, "**元〒7            元〒番号 7文字目"},
    {18, "**元〒8            元〒番号 8文字目"},
    {19, "**元住所前"},
    {20, "**元住所中"},
    {21, "**元住所後"},
    {24, "**氏名 　　　　　　氏名前+氏名後"},
    {25, "**氏名前"},
    {26, "**氏名後"},
    {27, "**電話"},
    {28, "**〒               〒番号７桁"},
    {29, "**〒1              〒番号 1文字目"},
    {30, "**〒2              〒番号 2字目"},
    {31, "**〒3              〒番号 3文字目"},
    {32, "**〒4              〒番号 4文字目"},
    {33, "**〒5              〒番号 5文字目"},
    {34, "**〒6              〒番号 6文字目"},
    {35, "**〒7              〒番号 7文字目"},
    {36, "**〒8              〒番号 8文字目"},
    {37, "**住所前"},
    {38, "**住所中"},
    {39, "**住所後"},
    {42, "**品名1"},
    {43, "**品名2"},
    {44, "**品名3"},
    {45, "**品名4"},
    {46, "**品名5"},
    {47, "**品名6"},
};

}  // namespace

helpokuri::helpokuri() : Form("helpokuri") {}

void helpokuri::Design() {
  SetCaption("変数　送り状");
  SetClientSize(9600, 8400);
  Command2->SetCaption("印字");
  Command2->Move(60, 60, 1200, 420);
  Command3->SetCaption("コピー");
  Command3->SetToolTipText("範囲コピー　使用後は範囲指定が解除されます");
  Command3->Move(1320, 60, 1200, 420);
  Command1->SetCaption("閉じる");
  Command1->Move(2580, 60, 1200, 420);
  vsFlexGrid1->SetFontName("ＭＳ ゴシック");
  vsFlexGrid1->SetFontSize(9.75);
  vsFlexGrid1->Move(60, 540, Width() - kWidthAllowance, Height() - kHeightAllowance);

  Command2->Click = [this] { Command2_Click(); };
  Command3->Click = [this] { Command3_Click(); };
  Command1->Click = [this] { Command1_Click(); };
  vsFlexGrid1->KeyDown = [this](int& keyCode, int shift) { vsFlexGrid1_KeyDown(keyCode, shift); };
}

void helpokuri::Form_Load() {
  grid::GridControl& list = *vsFlexGrid1;
  // Widths are set before AutoSize fits columns 0 to the last to their contents.
  list.SetColWidth(0, 200);
  list.SetColWidth(1, 12000);
  list.SetRows(kRows);
  for (const auto& [row, text] : kList) list.SetTextMatrix(row, 1, text);
  list.AutoSize(0, list.Cols() - 1);
  for (int row = 1; row < kRows; ++row) list.SetTextMatrix(row, 0, std::to_string(row));
  // AutoSize runs again after the row numbers go in, so that column 0 fits them as well.
  list.AutoSize(0, list.Cols() - 1);
}

void helpokuri::Form_Resize() {
  // A size the grid refuses is passed over.
  if (Width() > kResizeThreshold) vsFlexGrid1->SetWidth(Width() - kWidthAllowance);
  if (Height() > kResizeThreshold) vsFlexGrid1->SetHeight(Height() - kHeightAllowance);
}

void helpokuri::Command2_Click() {
  print::PrintGrid(*vsFlexGrid1, "*請求/見積書変数", true, 0, 600, 600);
}

void helpokuri::Command3_Click() {
  // Copies whatever range is selected in the grid.
  vsFlexGrid1->CopyToClipboard();
}

void helpokuri::Command1_Click() {
  Unload();
}

void helpokuri::vsFlexGrid1_KeyDown(int& keyCode, int /*shift*/) {
  // keyCode is not changed here; only Escape closes the window.
  if (keyCode == kEscape) Unload();
}

}  // namespace tarvex::freelayout
