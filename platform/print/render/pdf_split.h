#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::print::render {

// One part of a PDF to split: how many pages it takes (in order) and its title.
struct PdfPart {
  int pages = 0;
  std::string title;
};

// Splits a PDF as Qt's PDF writer makes it (one cross-reference table, objects written
// one after the other, page dictionaries with /Parent) into one PDF per part: each part
// takes its pages and every object they reach, renumbered, under a catalog and a page
// tree of its own. Nothing when the PDF is not laid out so or the pages do not add up.
std::optional<std::vector<std::string>> SplitPdf(std::string_view pdf, const std::vector<PdfPart>& parts);

// Appends the end of a PDF: the cross-reference table of objects 1 .. offsets.size() - 1
// at their `offsets` (the first is not used), and the trailer dictionary holding
// `trailer` (its entries besides /Size) pointing to it.
void AppendCrossReference(std::string& file, const std::vector<std::size_t>& offsets, std::string_view trailer);

}  // namespace tarvex::print::render
