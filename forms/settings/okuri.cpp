#include "forms/settings/okuri.h"

#include "platform/program/program_end.h"
#include "platform/desktop/desktop.h"

#ifndef TARVEX_UPDATE_URL
#define TARVEX_UPDATE_URL ""
#endif

namespace tarvex::settings {

std::string_view BuildUpdateAddress() {
  return TARVEX_UPDATE_URL;
}

okuri::okuri() : Form("okuri") {}

void okuri::Design() {
  SetCaption("設定");
  SetClientSize(4920, 1440);
  Command4->SetCaption("Update　バージョンアップ");
  Command4->Move(240, 240, 2700, 840);
  Command1->SetCaption("閉じる");
  Command1->SetToolTipText("メニューに戻ります");
  Command1->Move(3180, 240, 1500, 840);

  Command1->Click = [this] { Command1_Click(); };
  Command4->Click = [this] { Command4_Click(); };
}

void okuri::Command1_Click() {
  Unload();
}

void okuri::Command4_Click() {
  // Without an address the command can neither offer the download nor end the program,
  // so it does not ask the question that warns of the ending.
  if (UpdateAddress.empty()) {
    desktop::MsgBox("更新先のアドレスが設定されていません", desktop::Buttons::Ok, "バージョンアップ");
    return;
  }
  const desktop::Answer answer = desktop::MsgBox(
      "バージョンアップを実行しますか\r\r※実行時は「カルネド」を保存せず終了します\r\r"
      "※仕様変更をご了承頂いた場合に限ります",
      desktop::Buttons::YesNoCancel, "バージョンアップ ワード形式マニュアル付き", 1);
  if (answer != desktop::Answer::Yes) return;
  // The program ends at once, without waiting for the browser: the opener runs on by
  // itself, and one that fails after the end has nobody left to tell.
  desktop::Current().OpenUrl(UpdateAddress);
  Program::End();
}

}  // namespace tarvex::settings
