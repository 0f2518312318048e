// The entry panel's postcode check and search, and its designation and amount.
#include <string>
#include <string_view>

#include "forms/main/main_data/code_tables.h"
#include "forms/main/window/okuri_sagawa.h"
#include "forms/postcode/vkru.h"
#include "platform/desktop/desktop.h"
#include "platform/forms/form_mailbox.h"
#include "platform/forms/property_text.h"
#include "platform/text/text_value.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"
#include "platform/text/width.h"

namespace tarvex::main_window {

namespace {

using desktop::Answer;
using desktop::Buttons;

constexpr int kEnter = 13;

constexpr char kNotFound[] = "  (該当なし)";
constexpr char kCashOnDelivery[] = "代引";
constexpr char kBlankDesignation[] = "白紙";
constexpr char kAmountPrompt[] = "代引金額(コレクト)を入力して下さい";
constexpr char kAmountTitle[] = "金額の入力";
constexpr char kEmptyQuestion[] = "指定を白紙にしますか";

constexpr forms::Color kNotFoundColor = forms::Rgb(255, 220, 230);
constexpr forms::Color kWholeColor = forms::Rgb(220, 255, 220);
constexpr forms::Color kBothColor = forms::Rgb(180, 255, 180);
constexpr forms::Color kOneColor = forms::Rgb(255, 255, 180);
constexpr forms::Color kNeitherColor = forms::Rgb(255, 150, 150);
// The amount box under a designation with and without "代引".
constexpr forms::Color kCashOnDeliveryAmount = forms::Rgb(230, 240, 250);
constexpr forms::Color kNoCashOnDeliveryAmount = forms::Rgb(255, 100, 100);

bool IsBlank(std::string text) {
  return text::NullTrim(text).empty();
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The character position (from 1) where the prefecture name of a dictionary address
// ends; 0 when no prefecture name is found.
std::size_t PrefectureEnd(const std::u32string& address) {
  if (const std::size_t at = address.find(U'県'); at != std::u32string::npos) return at + 1;
  for (const std::u32string_view name : {U"東京都", U"大阪府", U"京都府", U"北海道"}) {
    if (const std::size_t at = address.find(name); at != std::u32string::npos) return at + 3;
  }
  return 0;
}

// NNN-NNNN from a seven-character code.
std::string Hyphenated(std::string_view code) {
  return text::Left(code, 3) + "-" + text::Mid(code, 3);
}

}  // namespace

struct OKURISagawa::AddressControls {
  forms::KzText& postcode;
  forms::KzText* lines[3];
  forms::KzText& search;
  forms::Label& mark;
};

OKURISagawa::AddressControls OKURISagawa::AddressBlock(Block block) {
  if (block == Block::kSender) return {*kzText1, {&*kzText3, &*kzText4, &*kzText5}, *kzText22, *Label13};
  return {*kzText9, {&*kzText10, &*kzText11, &*kzText12}, *kzText23, *Label14};
}

void OKURISagawa::BindEntryHandlers() {
  const struct {
    Block block;
    forms::KzText& postcode;
    forms::KzText& search;
    forms::Label& mark;
    forms::CommandButton& button;
  } blocks[] = {{Block::kSender, *kzText1, *kzText22, *Label13, *Command29},
                {Block::kRecipient, *kzText9, *kzText23, *Label14, *Command30}};
  for (const auto& b : blocks) {
    const Block block = b.block;
    b.postcode.Change = [this, block] {
      if (!checkHeld_) RunAddressCheck(block);
    };
    if (edition_->postcodeFormatting) b.postcode.LostFocus = [this, block] { FormatPostcode(block); };
    b.search.KeyUp = [this, block](int& keyCode, int) { SearchByCode(block, keyCode); };
    b.mark.Click = [this, block] { CheckMark_Click(block); };
    b.button.Click = [this, block] { AddressSearch(block); };
  }

  const auto openWhenSet = [this] {
    if (!DesignationEmpty()) OpenDesignationDialog();
  };
  kzText24->Click = [this] { OpenDesignationDialog(); };
  kzText24->KeyUp = [openWhenSet](int&, int) { openWhenSet(); };
  kzTovel2->Click = openWhenSet;
  kzTovel2->KeyUp = [openWhenSet](int&, int) { openWhenSet(); };
  if (edition_->amountRule) kzTovel1->Change = [this] { ApplyAmountRule(); };

  if (!edition_->designationLabel) return;
  // A left click raises MouseUp and Click: the Click alone opens the dialog.
  Label19->Click = [this] {
    if (DesignationEmpty()) OpenDesignationDialog();
  };
  Label19->DblClick = [this] {
    if (DesignationEmpty()) {
      OpenDesignationDialog();
    } else {
      AskToEmptyDesignation();
    }
  };
  Label19->MouseUp = [this](int button, int, double, double) {
    if (button == forms::kRightButton) AskToEmptyDesignation();
  };
}

// --- Postcode check and search ------------------------------------------------------------

void OKURISagawa::RunAddressCheck(Block block) {
  AddressControls c = AddressBlock(block);
  // While a code waits in the search box, the postcode box checks nothing.
  if (edition_->searchBoxHoldsCheck && !IsBlank(c.search.Text())) return;
  const std::string code = c.postcode.Text();
  if (text::CharCount(code) != 8 || text::CharCount(text::NullTrimmed(code)) != 8) return;

  std::string copy = code;
  const std::string address = postcode::LookupPostcode(copy);
  if (address == postcode::kCancelled) {
    c.mark.SetCaption("");
    return;
  }
  if (IsBlank(address)) {
    c.mark.SetBackColor(kNotFoundColor);
    c.mark.SetCaption(kNotFound);
    return;
  }
  c.mark.SetCaption(address);

  const std::u32string wide = text::ToUtf32(address);
  const std::size_t prefectureEnd = PrefectureEnd(wide);
  std::string typed;
  for (forms::KzText* line : c.lines) typed += text::TrimBlanks(text::NullTrimmed(line->Text()));
  if (typed.empty()) {
    c.mark.SetCaption("");
    return;
  }
  if (prefectureEnd == 0) return;

  const std::string first = text::Mid(address, prefectureEnd, 1);
  const std::string last = text::Right(address, edition_->checkedEnding);
  const bool firstFound = Contains(typed, first);
  const bool lastFound = Contains(typed, last);
  if (Contains(typed, address)) {
    c.mark.SetBackColor(kWholeColor);
    c.mark.SetCaption("◎ " + address);
  } else if (firstFound && lastFound) {
    c.mark.SetBackColor(kBothColor);
    c.mark.SetCaption("〇 " + address);
  } else if (firstFound || lastFound) {
    c.mark.SetBackColor(kOneColor);
    c.mark.SetCaption("△ " + address);
  } else {
    c.mark.SetBackColor(kNeitherColor);
    c.mark.SetCaption("× " + address);
  }
}

void OKURISagawa::CheckMark_Click(Block block) {
  forms::Label& mark = AddressBlock(block).mark;
  if (!edition_->markClickEmpties || IsBlank(mark.Caption())) {
    RunAddressCheck(block);
  } else {
    mark.SetCaption("");
  }
}

// A seven-character code, blanks around it dropped, becomes NNN-NNNN; the write runs the
// check through the box's Change.
void OKURISagawa::FormatPostcode(Block block) {
  forms::KzText& box = AddressBlock(block).postcode;
  const std::string code = text::TrimBlanks(box.Text());
  if (text::CharCount(code) == 7) box.SetText(Hyphenated(code));
}

void OKURISagawa::SearchByCode(Block block, int keyCode) {
  AddressControls c = AddressBlock(block);
  if (keyCode != kEnter || IsBlank(c.search.Text())) return;

  std::string code = text::Narrow(c.search.Text());
  c.postcode.SetText(code);
  const std::size_t length = text::CharCount(code);
  if (Contains(code, "-") ? length != 8 : length != 7) return;
  if (length == 7) code = Hyphenated(code);
  c.search.SetText(code);

  std::string copy = code;
  const std::string address = postcode::LookupPostcode(copy);
  // A code not found empties the first address line, so no stale address goes out with
  // the new code; a cancelled choice among places leaves the line as typed.
  if (address != postcode::kCancelled) c.lines[0]->SetText(address);
  if (!address.empty() && address != postcode::kCancelled) {
    c.lines[0]->SetFocus();
  } else {
    desktop::MsgBox(edition_->searchNotFound, Buttons::Ok, "ご案内");
  }
  c.postcode.SetText(code);
  c.search.SetText("");
}

// The block goes to the address search dialog through the mailbox; its answer comes back
// the same way, address lines first and the postcode last, and is checked once.
void OKURISagawa::AddressSearch(Block block) {
  AddressControls c = AddressBlock(block);
  forms::FormMailbox& mailbox = Program::Mailbox();
  mailbox.Postcode = c.postcode.Text();
  mailbox.Address1 = c.lines[0]->Text();
  mailbox.Address2 = c.lines[1]->Text();
  mailbox.Address3 = c.lines[2]->Text();

  OpenForm("TUUbin");

  const bool newLines = !IsBlank(mailbox.Address1) && mailbox.Address1 != postcode::kCancelled;
  if (newLines) {
    c.lines[0]->SetText(mailbox.Address1);
    c.lines[1]->SetText(mailbox.Address2);
    c.lines[2]->SetText(mailbox.Address3);
  }
  const bool newCode = !IsBlank(mailbox.Postcode);
  if (newCode) {
    checkHeld_ = true;
    c.postcode.SetText(mailbox.Postcode);
    checkHeld_ = false;
  }
  if (newLines || newCode) RunAddressCheck(block);
}

// --- Designation and amount ---------------------------------------------------------------

bool OKURISagawa::DesignationEmpty() {
  return IsBlank(kzText24->Text());
}

void OKURISagawa::ShowDesignation() {
  const main_data::DecodedDesignation designation =
      main_data::DecodeDesignation(kzText24->Text(), *VSFlexGrid4, *VSFlexGrid5, *VSFlexGrid6);
  Label11->SetCaption(designation.date);
  Label12->SetCaption(designation.timeSlot);
  Label15->SetCaption(designation.service);
  Label18->SetCaption(designation.handling);
  if (designation.packageCount) kzTovel2->SetValue(*designation.packageCount);
  if (edition_->amountColours) {
    kzTovel1->SetBoxBackColor(Contains(kzText24->Text(), kCashOnDelivery) ? kCashOnDeliveryAmount
                                                                          : kNoCashOnDeliveryAmount);
  }
}

void OKURISagawa::OpenDesignationDialog() {
  forms::FormMailbox& mailbox = Program::Mailbox();
  const std::string handed = kzText24->Text();
  mailbox.Designation = handed;
  OpenForm("Tookurijyou");

  // A dialog closed without an answer leaves the text as it was handed over, which other
  // writers may have left without its "=": that is no new designation.
  const std::string answer = mailbox.Designation;
  if (answer == kBlankDesignation) {
    kzText24->SetText("");
  } else if (!IsBlank(answer) && !answer.starts_with("=") && answer != handed) {
    kzText24->SetText("=" + answer);
    if (edition_->amountQuestion && text::TextValue(kzTovel1->Text()) == 0 &&
        Contains(answer, kCashOnDelivery)) {
      const std::string amount = desktop::InputBox(kAmountPrompt, kAmountTitle, "");
      kzTovel1->SetText(forms::NumberText(text::TextValue(amount)));
    }
  }
  ShowDesignation();
}

// A non-zero amount goes with "代引" in the designation, an amount of 0 without it. The
// box's leading "=" is kept (and supplied where the text lacks it); the token is taken
// out wherever it stands.
void OKURISagawa::ApplyAmountRule() {
  const double amount = text::TextValue(kzTovel1->Text());
  const std::string designation = kzText24->Text();
  std::string body = designation.starts_with("=") ? designation.substr(1) : designation;
  const std::size_t token = body.find(kCashOnDelivery);
  if (amount != 0 && token == std::string::npos) {
    kzText24->SetText("=" + std::string(kCashOnDelivery) + body);
  } else if (amount == 0 && token != std::string::npos) {
    body.erase(token, std::string_view(kCashOnDelivery).size());
    kzText24->SetText("=" + body);
  }
  if (kzText24->Text() == "=") kzText24->SetText("");
}

void OKURISagawa::AskToEmptyDesignation() {
  if (desktop::MsgBox(kEmptyQuestion, Buttons::YesNoCancel, "確認") == Answer::Yes) kzText24->SetText("");
}

}  // namespace tarvex::main_window
