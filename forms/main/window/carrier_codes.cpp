// The carrier codes printed on the Yamato and Fukuyama waybills: registered by a click on
// the labels beside their offset boxes (Label9, Label10, Label39), kept in the labels'
// Tag and in the form mailbox, and saved by the Close button.
#include <string>
#include <string_view>
#include <utility>

#include "forms/main/main_data/settings_file.h"
#include "forms/main/window/okuri_sagawa.h"
#include "platform/desktop/desktop.h"
#include "platform/forms/form_mailbox.h"
#include "platform/text/trim.h"

namespace tarvex::main_window {

namespace {

using desktop::Answer;
using desktop::Buttons;

constexpr char kBlankingTitle[] = "確認";
constexpr char kBlankingQuestion[] = "を白紙にしますか";
constexpr char kRegisterTitle[] = "登録";
constexpr char kCustomerCodeTip[] = "お客様コード= ";

// Asks for a new text with the stored one as its default; Cancel keeps the stored one,
// OK with an empty text clears it.
void RegisterText(std::string& stored, std::string_view prompt) {
  desktop::InputBoxResult answer = desktop::InputBoxWithCancel(prompt, kRegisterTitle, stored);
  if (!answer.cancelled) stored = std::move(answer.text);
}

}  // namespace

bool OKURISagawa::RegisterCarrierCode(forms::Label& label, std::string_view question, std::string_view title,
                                      std::string_view inputTitle, std::string_view tipPrefix) {
  if (desktop::MsgBox(question, Buttons::YesNo, title, 2) != Answer::Yes) return false;
  const std::string old = label.Tag();
  std::string code = desktop::InputBox(title, inputTitle, old);
  // Emptying a registered code (Cancel, or blanks only) is asked about first.
  if (!text::NullTrimmed(old).empty() && text::NullTrimmed(code).empty()) {
    const Answer blank = desktop::MsgBox(old + kBlankingQuestion, Buttons::YesNoCancel, kBlankingTitle, 2);
    code = blank == Answer::Yes ? std::string() : old;
  }
  label.SetTag(code);
  label.SetToolTipText(std::string(tipPrefix) + label.Tag());
  return true;
}

void OKURISagawa::Label9_Click() {
  RegisterCarrierCode(*Label9, "発店コードの登録をしますか", "発店コードの登録", "発店コード",
                      main_data::kOriginCodeTip);
}

void OKURISagawa::Label10_Click() {
  RegisterCarrierCode(*Label10, "お客様コードの登録をしますか", "お客様コードの登録", "お客様コード",
                      kCustomerCodeTip);
}

void OKURISagawa::Label39_Click() {
  if (!RegisterCarrierCode(*Label39, "発店コード(請求先tel/会社名)の登録をしますか", "発店コードの登録",
                           "発店コード", main_data::kOriginCodeTip)) {
    return;
  }
  forms::FormMailbox& mailbox = Program::Mailbox();
  RegisterText(mailbox.BillingPhone, "請求先TELの登録");
  RegisterText(mailbox.CompanyName, "会社名の登録");
}

}  // namespace tarvex::main_window
