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

}  // namespace tarvex::print::render
