// The entry panel's small tools: the mark-style and date switches, copying, moving,
// exchanging and clearing the address blocks, the item lines and their skip marks.
#include <array>
#include <string>
#include <string_view>

#include "forms/main/window/okuri_sagawa.h"
#include "platform/desktop/desktop.h"
#include "platform/text/trim.h"

namespace tarvex::main_window {

namespace {

using desktop::Answer;
using desktop::Buttons;

constexpr char kConfirmTitle[] = "確認";
constexpr char kClearSenderQuestion[] = "ご依頼主/荷送人のデータを全て白紙にしますか";
constexpr char kClearRecipientQuestion[] = "お届け先/荷受人のデータを全て白紙にしますか";
constexpr char kClearAllQuestion[] = "全てのデータを消しますか";

// Item-line back colours: white prints and pink skips. The double-click handler toggles between
// exactly these two, so a box of any other colour turns pink on its first double-click.
constexpr forms::Color kPrintLine = forms::Rgb(255, 255, 255);
constexpr forms::Color kSkipLine = forms::Rgb(255, 192, 192);

// One address block: the postcode box, and the boxes the block operations write before
// it, in their order (address lines 1 to 3, name lines 1 and 2, telephone).
struct BlockBoxes {
  forms::KzText* postcode;
  std::array<forms::KzText*, 6> rest;
  // The label whose caption moves, swaps or clears with the block only where the edition sets
  // blockOperationsMoveMarks.
  forms::Label* mark;
};

// Sender is kzText1 with kzText3 to kzText8 and Label13; any other value means the recipient,
// kzText9 with kzText10 to kzText15 and Label14.
BlockBoxes BoxesOf(OKURISagawa& w, OKURISagawa::Block block) {
  if (block == OKURISagawa::Block::kSender)
    return {&*w.kzText1,
            {&*w.kzText3, &*w.kzText4, &*w.kzText5, &*w.kzText6, &*w.kzText7, &*w.kzText8},
            &*w.Label13};
  return {&*w.kzText9,
          {&*w.kzText10, &*w.kzText11, &*w.kzText12, &*w.kzText13, &*w.kzText14, &*w.kzText15},
          &*w.Label14};
}

// The block's texts: the six boxes in order, then the postcode.
std::array<std::string, 7> TextsOf(const BlockBoxes& boxes) {
  std::array<std::string, 7> texts;
  for (std::size_t i = 0; i < boxes.rest.size(); ++i) texts[i] = boxes.rest[i]->Text();
  texts[6] = boxes.postcode->Text();
  return texts;
}

// The postcode goes last, so the address check its write runs sees the new lines.
void WriteBlock(const BlockBoxes& boxes, const std::array<std::string, 7>& texts) {
  for (std::size_t i = 0; i < boxes.rest.size(); ++i) boxes.rest[i]->SetText(texts[i]);
  boxes.postcode->SetText(texts[6]);
}

// Only Yes confirms; with YesNoCancel, both No and Cancel decline.
bool Confirmed(std::string_view question, Buttons buttons) {
  return desktop::MsgBox(question, buttons, kConfirmTitle) == Answer::Yes;
}

}  // namespace

void OKURISagawa::BindEntryToolHandlers() {
  using enum Block;
  // Check1's caption shows ○ while its value is 1 and ● otherwise.
  Check1->Click = [this] { Check1->SetCaption(Check1->Value() == 1 ? "○" : "●"); };
  // kzDate1 is enabled only while Check2 is 1.
  Check2->Click = [this] { kzDate1->SetEnabled(Check2->Value() == 1); };

  Command24->Click = [this] { CopyBlock(kSender, kRecipient); };
  Command25->Click = [this] { CopyBlock(kRecipient, kSender); };
  Command26->Click = [this] { MoveBlock(kSender, kRecipient); };
  Command27->Click = [this] { MoveBlock(kRecipient, kSender); };
  Command28->Click = [this] { ExchangeBlocks(); };
  Command37->Click = [this] { ClearBlock(kSender); };
  Command38->Click = [this] { ClearBlock(kRecipient); };
  Command49->Click = [this] { ClearEntryPanel(); };

  Command22->Click = [this] { RotateItemLines(true); };
  Command31->Click = [this] { RotateItemLines(false); };
  Command35->Click = [this] { SplitItemLine(); };
  // Where the edition gives the sixth line no mark of its own, it always prints.
  forms::KzText* const items[] = {&*kzText16, &*kzText17, &*kzText18, &*kzText19, &*kzText20, &*kzText21};
  // skipMarkLines gives how many lines, counted from kzText16, get the skip toggle; it must not
  // exceed 6, the size of items.
  for (int n = 0; n < edition_->skipMarkLines; ++n) {
    forms::KzText* box = items[n];
    // Each handler captures its own box pointer, so it recolours only the box that was
    // double-clicked.
    box->DblClick = [box] { box->SetBackColor(box->BackColor() == kSkipLine ? kPrintLine : kSkipLine); };
  }

  Command3->Click = [this] { SaveTemporaryEntry(); };
  Command6->Click = [this] { RecallTemporaryEntry(); };
  Command34->Click = [this] { WriteOnlineCsv(false); };
  Command32->Click = [this] { WriteOnlineCsv(true); };
}

void OKURISagawa::Frame4_DragDrop() {
  Option1->SetValue(false);
  Option2->SetValue(false);
}

// --- Address blocks -------------------------------------------------------------------------

void OKURISagawa::CopyBlock(Block from, Block to) {
  // rightward only chooses the arrow shown in the question; the copy itself always goes from
  // `from` to `to`.
  const bool rightward = from == Block::kSender;
  if (!Confirmed(rightward ? "ｺﾋﾟｰ→ を実行しますか" : "←ｺﾋﾟｰ を実行しますか", Buttons::YesNo)) return;
  // The source texts are read in full before the target is written; marks are not copied.
  WriteBlock(BoxesOf(*this, to), TextsOf(BoxesOf(*this, from)));
}

void OKURISagawa::MoveBlock(Block from, Block to) {
  const bool rightward = from == Block::kSender;
  if (!Confirmed(rightward ? "移動→ を実行しますか" : "←移動 を実行しますか", Buttons::YesNo)) return;
  const BlockBoxes source = BoxesOf(*this, from);
  const BlockBoxes target = BoxesOf(*this, to);
  // The mark moves before the texts, and only where the edition moves marks; the source mark is
  // cleared below in either case.
  if (edition_->blockOperationsMoveMarks) target.mark->SetCaption(source.mark->Caption());
  WriteBlock(target, TextsOf(source));
  // Emptying the source is safe here because its texts were read before WriteBlock ran.
  source.postcode->SetText("");
  for (forms::KzText* box : source.rest) box->SetText("");
  source.mark->SetCaption("");
}

void OKURISagawa::ExchangeBlocks() {
  if (!Confirmed("⇔ 左右入替 を実行しますか", Buttons::YesNo)) return;
  const BlockBoxes sender = BoxesOf(*this, Block::kSender);
  const BlockBoxes recipient = BoxesOf(*this, Block::kRecipient);
  // The sender's texts and mark are saved first, because the sender is overwritten with the
  // recipient's values before the recipient is written.
  const std::array<std::string, 7> senderTexts = TextsOf(sender);
  const std::string senderMark = sender.mark->Caption();
  const bool marks = edition_->blockOperationsMoveMarks;
  if (marks) sender.mark->SetCaption(recipient.mark->Caption());
  WriteBlock(sender, TextsOf(recipient));
  if (marks) recipient.mark->SetCaption(senderMark);
  WriteBlock(recipient, senderTexts);
}

void OKURISagawa::ClearBlock(Block block) {
  const bool sender = block == Block::kSender;
  // Yes only: No and Cancel leave the block as it is.
  if (!Confirmed(sender ? kClearSenderQuestion : kClearRecipientQuestion, Buttons::YesNoCancel)) return;
  const BlockBoxes boxes = BoxesOf(*this, block);
  if (edition_->blockOperationsMoveMarks) boxes.mark->SetCaption("");
  boxes.postcode->SetText("");
  for (forms::KzText* box : boxes.rest) box->SetText("");
}

void OKURISagawa::ClearEntryPanel() {
  if (!Confirmed(kClearAllQuestion, Buttons::YesNoCancel)) return;
  if (edition_->blockOperationsMoveMarks) {
    for (forms::Label* label : {&*Label13, &*Label14, &*Label11, &*Label12, &*Label15, &*Label18})
      label->SetCaption("");
  }
  for (forms::KzText* box :
       {&*kzText6, &*kzText7, &*kzText1, &*kzText3, &*kzText4, &*kzText5, &*kzText8, &*kzText2, &*kzText13,
        &*kzText14, &*kzText9, &*kzText10, &*kzText11, &*kzText12, &*kzText15, &*kzText29}) {
    // kzText2 and kzText29 are cleared only where the edition has kana boxes; every other box in
    // the list is always cleared.
    if (edition_->kanaBoxes || (box != &*kzText2 && box != &*kzText29)) box->SetText("");
  }
  // Counts and switches return to their start state: kzTovel2 to 1, kzTovel3 and kzTovel1 to 0
  // with empty text, and Check3, Check1 and Check4 to 1.
  kzTovel2->SetValue(1.0);
  for (forms::KzText* box :
       {&*kzText16, &*kzText17, &*kzText18, &*kzText19, &*kzText20, &*kzText21, &*kzText24})
    box->SetText("");
  Check3->SetValue(1);
  kzTovel3->SetValue(0.0);
  kzTovel3->SetText("");
  Check1->SetValue(1);
  kzTovel1->SetValue(0.0);
  kzTovel1->SetText("");
  Check4->SetValue(1);
}

// --- Item lines -----------------------------------------------------------------------------

void OKURISagawa::RotateItemLines(bool down) {
  forms::KzText* const lines[] = {&*kzText16, &*kzText17, &*kzText18, &*kzText19, &*kzText20, &*kzText21};
  constexpr int kCount = 6;
  std::array<std::string, kCount> old;
  // All six texts are read before any is written, so the rotation never reads a line it has
  // already overwritten.
  for (int k = 0; k < kCount; ++k) old[k] = lines[k]->Text();
  // Going down, line k takes old[(k + 5) % 6], the line above it, so kzText16 gets the old
  // kzText21. Going up, line k takes line k + 1, and kzText21 gets the old kzText16.
  for (int k = 0; k < kCount; ++k) lines[k]->SetText(old[(k + (down ? kCount - 1 : 1)) % kCount]);
}

void OKURISagawa::SplitItemLine() {
  forms::KzText* const lines[] = {&*kzText16, &*kzText17, &*kzText18, &*kzText19};
  int filled = 0;
  std::string joined;
  for (forms::KzText* line : lines) {
    filled += text::NullTrimmed(line->Text()).empty() ? 0 : 1;
    joined += line->Text();
  }
  // The split runs only when exactly one of kzText16 to kzText19 holds text; the raw texts of the
  // other lines are still part of the joined text.
  if (filled != 1) return;

  // Each part is a word with the blank that ends it; a run of blanks is one separator.
  std::string rest = text::TrimBlanks(text::NullTrimmed(joined)) + " ";
  std::array<std::string, 4> parts;
  for (std::string& part : parts) {
    const std::size_t blank = rest.find(' ');
    if (blank == std::string::npos) break;
    // Example: "a  b c" becomes "a b c ", which gives the parts "a ", "b " and "c "; the fourth
    // part stays empty.
    part = rest.substr(0, blank + 1);
    rest = text::TrimLeftBlanks(std::string_view(rest).substr(blank + 1));
    // The loop stops once only blanks remain, leaving the later parts empty.
    if (text::NullTrimmed(rest).empty()) break;
  }
  if (!text::NullTrimmed(rest).empty()) return;  // more than four words

  // The words fill kzText16 onward, and an empty part clears its line.
  for (std::size_t i = 0; i < parts.size(); ++i) lines[i]->SetText(parts[i]);
  // When there are fewer than four words, kzText19 is empty, so the words shift down one line and
  // kzText16 is blank: three words land in kzText17 to kzText19.
  if (text::NullTrimmed(kzText19->Text()).empty()) {
    kzText16->SetText("");
    kzText17->SetText(parts[0]);
    kzText18->SetText(parts[1]);
    kzText19->SetText(parts[2]);
  }
}

}  // namespace tarvex::main_window
