#include "platform/grid/cell_texts.h"

namespace tarvex::grid {

const std::string& CellText::Text() const {
  static const std::string kEmpty;
  return entry_ == nullptr ? kEmpty : entry_->text;
}

void CellText::Release() noexcept {
  if (entry_ == nullptr) return;
  if (--entry_->cells == 0) entry_->owner->Forget(*entry_);
  entry_ = nullptr;
}

CellText CellTexts::Share(std::string_view text) {
  if (text.empty()) return {};
  auto found = entries_.find(text);
  if (found == entries_.end()) found = entries_.insert(CellText::Entry{std::string(text), 0, this}).first;
  return CellText(&*found);
}

void CellTexts::Forget(const CellText::Entry& entry) noexcept {
  // Found by its text, which goes with it.
  entries_.erase(entries_.find(std::string_view(entry.text)));
}

}  // namespace tarvex::grid
