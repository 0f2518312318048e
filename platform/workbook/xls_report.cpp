/*
 * Reads the template as a compound file, parses its "Workbook" stream as a BIFF8 book, and on Fill
 * writes the compound file back with only that stream replaced by the filled one. Load must
 * succeed first. SelectSheet then records the sheet index and its labels, which PageHasCell
 * searches and Fill needs. workbook_ points into root_'s children, so both change together in Load
 * only.
 */
#include <algorithm>

#include "platform/workbook/biff8.h"
#include "platform/workbook/compound_file.h"
#include "platform/workbook/template_report.h"

namespace tarvex::workbook {

namespace {

// The BIFF8 workbook in its compound file: every storage and stream is written back as
// it was read, the Workbook stream with the page's cells filled.
class XlsReport final : public TemplateReport {
 protected:
  bool Load(std::string bytes) override {
    std::optional<compound::Entry> root = compound::Read(bytes);
    if (!root) return false;
    // An Excel 5/95 file holds a "Book" stream instead: that format is not taken.
    auto stream = std::find_if(root->children.begin(), root->children.end(), [](const compound::Entry& child) {
      return !child.storage && SameSheetName(child.name, "Workbook");
    });
    if (stream == root->children.end()) return false;
    std::optional<biff8::Book> parsed = biff8::Read(stream->bytes);
    if (!parsed) return false;
    // The position is taken before the move, because `stream` points into the entry being moved;
    // workbook_ is then set from root_ so it points at the kept copy.
    const std::size_t at = static_cast<std::size_t>(stream - root->children.begin());
    root_ = std::move(*root);
    workbook_ = &root_.children[at];
    book_ = std::move(*parsed);
    sheet_.reset();
    return true;
  }

  Result SelectSheet(std::string_view name) override {
    sheet_.reset();
    labels_.clear();
    for (std::size_t i = 0; i < book_.sheets.size(); ++i) {
      // Only sheets of type 0 are matched, and the first with that name wins. If it cannot be
      // read, the search ends as kUnreadable and no later sheet is tried.
      if (book_.sheets[i].type != 0 || !SameSheetName(book_.sheets[i].name, name)) continue;
      std::optional<std::vector<biff8::Label>> labels = biff8::SheetLabels(workbook_->bytes, book_, i);
      if (!labels) return Result::kUnreadable;
      sheet_ = i;
      labels_ = std::move(*labels);
      return Result::kOk;
    }
    return Result::kNoPageSheet;
  }

  bool PageHasCell(std::string_view name) const override {
    return std::any_of(labels_.begin(), labels_.end(), [&](const biff8::Label& label) {
      // A label whose index lies beyond the shared strings never matches.
      return label.index < book_.strings.size() && book_.strings[label.index] == name;
    });
  }

  std::optional<std::string> Fill(const CellValues& values) override {
    if (!sheet_) return std::nullopt;
    std::optional<std::string> stream = biff8::Fill(workbook_->bytes, book_, *sheet_, values);
    if (!stream) return std::nullopt;
    // A copy is changed, so root_ keeps the template's streams and each Fill starts from them.
    compound::Entry root = root_;
    for (compound::Entry& child : root.children) {
      if (!child.storage && SameSheetName(child.name, "Workbook")) child.bytes = std::move(*stream);
    }
    return compound::Write(root);
  }

 private:
  compound::Entry root_;
  compound::Entry* workbook_ = nullptr;
  biff8::Book book_;
  std::optional<std::size_t> sheet_;
  std::vector<biff8::Label> labels_;
};

}  // namespace

std::unique_ptr<Report> MakeXlsReport() {
  return std::make_unique<XlsReport>();
}

}  // namespace tarvex::workbook
