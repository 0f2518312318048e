#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/property_text.h"

// The column map: 27 field boxes, each naming the work-grid column that feeds one
// field of a shipment row (0: the field is not imported).
namespace tarvex::import {

inline constexpr int kFieldBoxCount = 27;
// A box holds a column of the work grid or 0.
inline constexpr int kMaxColumn = 500;

// How a box's cell becomes its batch-list cell.
enum class FieldRule {
  Trimmed,   // NullTrim
  Narrowed,  // half-width, then NullTrim
  Postcode,  // narrowed; seven characters get the dash after the third
  Copies,    // the number of copies, at least 1
  Amount,    // cleaned in the work grid, then the whole yen
  Date,      // the designation's date token
  TimeSlot,  // the designation's time-slot token, after the date
};

// Where a box stands on the window: its row of the frame and its place in that row.
enum class BoxRow { Sender, Recipient, Goods, Last };

struct FieldBox {
  int box;                  // kzNumber<box>
  const char* label;        // the label beside the box
  const char* caption;      // what the work grid's caption shows after the column number
  forms::Color color;       // the box's back colour, repeated in the caption
  int batchColumn;          // the batch-list column it fills
  FieldRule rule;
  BoxRow row;
  int place;                // 0, 1, … from the left of its row
};

// The boxes in the order the transfer handles them.
extern const std::array<FieldBox, kFieldBoxCount> kFieldBoxes;
// The box of kzNumber<box>.
const FieldBox& FieldBoxNumbered(int box);

// The copies box and the delivery-notice box do not count when the transfer asks
// whether any field is mapped.
inline constexpr int kCopiesBox = 12;
inline constexpr int kNoticeBox = 27;

// The saved map, "in外部.vkr" in the program folder.
inline constexpr char kColumnMapFile[] = "\\in外部.vkr";

// The file's bytes: the 27 box texts, then 22 lines of one blank; every line ends in
// CR LF; code page 932.
std::string ColumnMapBytes(const std::array<std::string, kFieldBoxCount>& boxTexts);
// The columns a file gives boxes 1 to 27: the number each of the first 27 lines begins
// with; 0 for a line that does not begin with a whole number from 0 to 500, and for
// the lines a short file lacks.
std::array<int, kFieldBoxCount> ParseColumnMap(std::string_view bytes);

}  // namespace tarvex::import
