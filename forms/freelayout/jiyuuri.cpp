/*
 * Lays out the free-layout window's two command buttons, close button and label, and wires their
 * clicks. Form_Load copies the main window's Command20 Tag into TemplateFolder. Each press of
 * Command20 hands that folder and Label1 to RunTemplateOutput, which shows the chosen template in
 * the label. Command21 opens helpokuri modally, and Command1 unloads the window.
 */
#include "forms/freelayout/jiyuuri.h"

#include "forms/freelayout/template_output.h"
#include "platform/forms/form_registry.h"

namespace tarvex::freelayout {

jiyuuRi::jiyuuRi() : Form("jiyuuRi") {}

void jiyuuRi::Design() {
  SetCaption("自由レイアウト");
  SetClientSize(7260, 2100);
  Command20->SetCaption("自由ﾚｲｱｳﾄ(エクセル形式)　 ファイルの読込　→　処理");
  Command20->SetToolTipText("エクセルで作成したデータがごり用意出来ます");
  Command20->Move(120, 120, 5160, 720);
  Command21->SetCaption("変数");
  Command21->Move(5400, 120, 1740, 720);
  Command1->SetCaption("閉じる");
  Command1->SetToolTipText("メニューに戻ります");
  Command1->SetFontName("ＭＳ Ｐゴシック");
  Command1->SetFontSize(11.25);
  Command1->SetFontBold(true);
  Command1->Move(5400, 1080, 1740, 840);
  Label1->Move(120, 1080, 5160, 840);

  Command20->Click = [this] { Command20_Click(); };
  Command21->Click = [this] { Command21_Click(); };
  Command1->Click = [this] { Command1_Click(); };
}

void jiyuuRi::Form_Load() {
  forms::FormRegistry& registry = Program::Forms();
  // TemplateFolder is emptied first, so a load with no main window, or no Command20 on it, leaves
  // no earlier load's folder behind.
  TemplateFolder.clear();
  if (!registry.HasMain()) return;
  if (forms::Control* button = registry.Main().FindControl("Command20")) TemplateFolder = button->Tag();
}

void jiyuuRi::Command20_Click() {
  RunTemplateOutput(*Label1, TemplateFolder);
}

void jiyuuRi::Command21_Click() {
  ShowModal(Program::Forms().Get("helpokuri"));
}

void jiyuuRi::Command1_Click() {
  Unload();
}

}  // namespace tarvex::freelayout
