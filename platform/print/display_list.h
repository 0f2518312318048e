#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tarvex::print {

// Positions and sizes of a page are twips (1440 to the inch), measured from the
// top-left corner of the stock, kept exactly as the page build computed them.

// A picture stretched into its rectangle behind the page.
struct PictureItem {
  std::string file;            // the picture's name as the form gave it, without its folder
  std::filesystem::path path;  // where it was loaded from
  double left = 0, top = 0, right = 0, bottom = 0;
};

// A text whose line box has its top-left corner at (x, y).
struct TextItem {
  double x = 0, y = 0;
  std::string face;  // the face as the system names it ("ＭＳ Ｐゴシック"), before mapping
  double size = 0;   // points
  bool bold = false;
  std::string text;
  double fitWidth = 0;  // above 0: a text wider than this is drawn narrowed to it (a grid cell)
};

// A rectangle, filled with a colour, edged with a thin line, or both (the cells of a
// printed grid).
struct BoxItem {
  double left = 0, top = 0, right = 0, bottom = 0;
  std::optional<std::uint32_t> fill;  // 0x00BBGGRR, as the forms keep colours; none: not filled
  bool frame = false;                 // a hairline edge
};

using PageItem = std::variant<PictureItem, TextItem, BoxItem>;

struct Page {
  std::vector<PageItem> items;  // in drawing order
};

// One document as the print control built it between its start and its end.
struct Document {
  std::string name;                        // the document name
  std::string device;                      // the device it was built for
  std::string owner;                       // the form whose control built it ("" when not on a form)
  int pass = 0;                            // the kind of page the owner was building
  double paperWidth = 0, paperHeight = 0;  // the stock, twips
  std::vector<Page> pages;
};

// The display list as JSON (UTF-8): document name, device, pass and pages with their
// items; twips as unrounded doubles.
std::string ToJson(const Document& document);

// A double written as the shortest text that reads back as the same value, always
// with a fraction or an exponent ("-280.0", "2561.4").
std::string FormatDouble(double value);

}  // namespace tarvex::print
