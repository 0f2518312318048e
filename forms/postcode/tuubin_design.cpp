/*
 * Lays out the address search dialog and connects its events. Design sets the caption and client
 * size, places the postcode box, builds the three search rows of Frame1 and the six buttons from
 * small tables, and sizes the postal-file and result grids. It then fixes the tab order and binds
 * each control's events to the TUUbin handlers and to the address tools through ApplyTool.
 */
#include "forms/postcode/tuubin.h"

namespace tarvex::postcode {

TUUbin::TUUbin() : Form("TUUbin") {}

void TUUbin::Design() {
  SetCaption("住所で〒を検索");
  SetClientSize(10800, 7000);

  // The postcode, with the rebuild's label in front of it.
  Label7->SetCaption("〒");
  Label7->SetToolTipText("VKRの〒辞書(DIC)を作成");
  Label7->Move(120, 135, 255, 255);
  kzText4->SetToolTipText("〒を入力すると住所を検索します");
  kzText4->Move(420, 90, 1215, 330);

  // The search fields and the address tools.
  Frame1->SetCaption("検索条件");
  Frame1->SetToolTipText(
      "住所1には都道府県、住所2には市町村、住所3には地名を入力し検索します　都道府県が有ると高速に処理します("
      "新旧の漢字に注意)");
  Frame1->Move(120, 480, 5400, 1200);
  // One search row of Frame1: its name label, its entry box, the ｾｯﾄ label that works on the last
  // character of the line, and the tool label, each with caption and tip.
  struct Row {
    forms::Slot<forms::Label>& name;
    const char* caption;
    const char* tip;
    forms::Slot<forms::KzText>& box;
    const char* boxTip;
    forms::Slot<forms::Label>& move;
    const char* moveCaption;
    const char* moveTip;
    forms::Slot<forms::Label>& tool;
    const char* toolCaption;
    const char* toolTip;
  };
  const Row rows[] = {
      {Label10, "都道府県", "都道府県以外は住所2に集約されます、又　１バイトの文字の以降は削除されます",
       kzText1, "検索時に都道府県　入力すると高速に検索します", Label4, "ｾｯﾄ住所1",
       "語尾の1文字を次の行に結合する　検索時=都道府県", Label1, "字", "字を削除します"},
      {Label9, "郡/区市町村", "市町村に分解/新旧漢字に注意", kzText2,
       "検索時に市町村を入力します　入力が無くても検索します", Label5, "ｾｯﾄ住所2",
       "語尾の1文字を次の行に結合する　検索時=郡/区市町村", Label2, "大字", "大字を削除します"},
      {Label8, "地名", "俗名の場合は白紙で処理して下さい", kzText3,
       "検索時に地名を入力します　注意(字や大字や番地やビル等は入力しないで下さい)", Label6, "ｾｯﾄ住所3",
       "語尾の1文字を削除する　検索時=地名(大字等を除く/番地等を除く)", Label3, "分解", "住所を分解します"},
  };
  // Rows start at 240 and step by 315, so the boxes stand at 240, 555 and 870. The last box ends
  // at 1170, inside the frame's height of 1200. Labels sit 30 lower to line up with the 300-high
  // boxes.
  int top = 240;
  for (const Row& row : rows) {
    row.name->SetCaption(row.caption);
    row.name->SetToolTipText(row.tip);
    row.name->Move(90, top + 30, 1095, 255);
    row.box->SetToolTipText(row.boxTip);
    row.box->Move(1200, top, 2655, 300);
    row.move->SetCaption(row.moveCaption);
    row.move->SetToolTipText(row.moveTip);
    row.move->Move(3915, top + 30, 795, 255);
    row.tool->SetCaption(row.toolCaption);
    row.tool->SetToolTipText(row.toolTip);
    row.tool->Move(4770, top + 30, 540, 255);
    // Each row's four controls are given Frame1 as their container.
    for (forms::Control* control :
         {static_cast<forms::Control*>(&*row.name), static_cast<forms::Control*>(&*row.box),
          static_cast<forms::Control*>(&*row.move), static_cast<forms::Control*>(&*row.tool)}) {
      control->SetContainer(&*Frame1);
    }
    top += 315;
  }

  // The buttons, two columns of three.
  struct Button {
    forms::Slot<forms::CommandButton>& button;
    const char* caption;
    const char* tip;
    int left;
    int top;
  };
  // Two columns at 5640 and 6720, three rows at 90, 570 and 1050: each 420-high button leaves a
  // gap of 60 below it.
  const Button buttons[] = {
      {Command1, "検索", "住所から〒を検索します", 5640, 90},
      {Command2, "閉じる", "", 6720, 90},
      {Command3, "セット", "現在表示の〒と住所１～３までの全てのデータをカードにセットします", 5640, 570},
      {Command4, "〒のみｾｯﾄ", "現在表示の〒だけをカードにセットします", 6720, 570},
      {Command5, "復帰", "取引先カードの住所に戻します", 5640, 1050},
      {Command6, "白紙", "住所１～３を白紙にします", 6720, 1050},
  };
  for (const Button& b : buttons) {
    b.button->SetCaption(b.caption);
    b.button->SetToolTipText(b.tip);
    b.button->Move(b.left, b.top, 1020, 420);
  }

  // The postal files beside the buttons, the results across the window below.
  VSFlexGrid2->SetToolTipText(
      "郵政省の郵便番号ﾃﾞｰﾀを\\dvwin\\ubin\\にﾀﾞｳﾝﾛｰﾄﾞし使用します ｵﾘｼﾞﾅﾙにも対応可能 "
      "ｸﾘｯｸで住所1が空白時に都道府県をｾｯﾄ　ﾀﾞﾌﾞﾙｸﾘｯｸでﾃﾞｰﾀの変更/追加が出来ます");
  VSFlexGrid2->Move(7860, 90, 2820, 1380);
  VSFlexGrid2->SetCols(3);
  VSFlexGrid2->SetFixedCols(0);
  // One header row plus the 48 file rows that SaveFileList writes back. Column 1 gets no heading.
  VSFlexGrid2->SetRows(1 + 48);
  VSFlexGrid2->SetTextMatrix(0, 0, "キー");
  VSFlexGrid2->SetTextMatrix(0, 2, "説明");

  VSFlexGrid1->SetToolTipText(
      "ﾀﾞﾌﾞﾙｸﾘｯｸで上記の〒と住所１～３にデータを受け渡します　この時、住所が確定している場合は、その確認を問"
      "います");
  VSFlexGrid1->Move(120, 1560, 10670, 5310);
  VSFlexGrid1->SetCols(4);
  VSFlexGrid1->SetFixedCols(0);
  // Only the header row here; the rows of a search are added when results are listed.
  VSFlexGrid1->SetRows(1);
  VSFlexGrid1->SetTextMatrix(0, 0, "〒");
  VSFlexGrid1->SetTextMatrix(0, 1, "都道府県");
  VSFlexGrid1->SetTextMatrix(0, 2, "市区町村");
  VSFlexGrid1->SetTextMatrix(0, 3, "町域");
  // The four widths total 9300, inside the grid's width of 10670.
  VSFlexGrid1->SetColWidth(0, 900);
  VSFlexGrid1->SetColWidth(1, 1200);
  VSFlexGrid1->SetColWidth(2, 2400);
  VSFlexGrid1->SetColWidth(3, 4800);

  // Hidden and skipped by the Tab key.
  VSFlexGrid3->Move(9600, 6600, 600, 300);
  VSFlexGrid3->SetVisible(false);
  VSFlexGrid3->SetTabStop(false);

  // Tab order: the search button first, so that a dialog whose load failed closes at once.
  int tab = 0;
  for (forms::Control* control : std::initializer_list<forms::Control*>{
           &*Command1, &*kzText4, &*kzText1, &*kzText2, &*kzText3, &*Command3, &*Command4, &*Command5,
           &*Command6, &*Command2, &*VSFlexGrid1, &*VSFlexGrid2, &*VSFlexGrid3}) {
    control->SetTabIndex(tab++);
  }

  Command1->Click = [this] { Command1_Click(); };
  Command1->GotFocus = [this] { Command1_GotFocus(); };
  Command2->Click = [this] { Command2_Click(); };
  Command3->Click = [this] { Command3_Click(); };
  Command4->Click = [this] { Command4_Click(); };
  // 復帰 puts kept_ back into the three boxes; 白紙 writes an empty AddressLines.
  Command5->Click = [this] { SetLines(kept_); };
  Command6->Click = [this] { SetLines({}); };
  kzText4->KeyUp = [this](int& keyCode, int shift) { kzText4_KeyUp(keyCode, shift); };
  // The tools that prepare a search (字, 大字, 分解 and the three name labels) pass true and leave the
  // focus on 検索. The three ｾｯﾄ labels pass false.
  Label1->Click = [this] { ApplyTool(RemoveAza, true); };
  Label2->Click = [this] { ApplyTool(RemoveOaza, true); };
  Label3->Click = [this] { ApplyTool(SplitAll, true); };
  Label4->Click = [this] { ApplyTool(MoveLastOfLine1, false); };
  Label5->Click = [this] { ApplyTool(MoveLastOfLine2, false); };
  Label6->Click = [this] { ApplyTool(DropLastOfLine3, false); };
  Label7->Click = [this] { Label7_Click(); };
  Label8->Click = [this] { ApplyTool(CleanTown, true); };
  Label9->Click = [this] { ApplyTool(SplitCity, true); };
  Label10->Click = [this] { ApplyTool(SplitPrefecture, true); };
  VSFlexGrid1->DblClick = [this] { VSFlexGrid1_DblClick(); };
  VSFlexGrid2->Click = [this] { VSFlexGrid2_Click(); };
  // A double-click on a postal file row opens that cell for editing in place.
  VSFlexGrid2->DblClick = [this] { VSFlexGrid2->EditCell(); };
}

}  // namespace tarvex::postcode
