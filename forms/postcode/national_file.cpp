#include "forms/postcode/national_file.h"

#include <algorithm>
#include <numeric>

#include "platform/files/line_file.h"
#include "platform/text/cp932.h"
#include "platform/text/text_value.h"
#include "platform/text/utf8.h"

namespace tarvex::postcode {

namespace {

bool IsContinuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The text without its last `count` characters; empty when it has no more than that.
std::string_view DropLast(std::string_view text, std::size_t count) {
  std::size_t end = text.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (end == 0) return {};
    --end;
    while (end > 0 && IsContinuation(text[end])) --end;
  }
  return text.substr(0, end);
}

// At most `limit` characters of the text.
std::string_view Cap(std::string_view text, std::size_t limit) {
  if (limit == std::string_view::npos || text.size() <= limit) return text;
  std::size_t pos = 0;
  for (std::size_t chars = 0; chars < limit && pos < text.size(); ++chars) {
    ++pos;
    while (pos < text.size() && IsContinuation(text[pos])) ++pos;
  }
  return text.substr(0, pos);
}

// The text without its first and last characters (it has at least two).
std::string_view Inner(std::string_view text) {
  std::size_t start = 1;
  while (start < text.size() && IsContinuation(text[start])) ++start;
  return DropLast(text.substr(start), 1);
}

}  // namespace

bool ShorterThan(std::string_view text, std::size_t characters) {
  if (text.size() < characters) return true;
  if (text.size() >= 4 * characters) return false;  // a character takes at most four bytes
  return text::CharCount(text) < characters;
}

void NationalFields::Split(std::string_view line, std::size_t limit) {
  if (ShorterThan(line, 3)) return;
  std::string_view work = DropLast(line, 3);
  for (std::string& slot : slots_) {
    const std::size_t comma = work.find(',');
    // The same comma would be found again for every later field: they all keep their values.
    if (comma == std::string_view::npos || ShorterThan(work.substr(0, comma), 2)) return;
    const std::string_view field = work.substr(0, comma);
    slot.assign(field.find('"') != std::string_view::npos ? Inner(field) : field);
    work = Cap(work.substr(comma + 1), limit);
  }
}

void ForEachDecodedLine(std::string_view cp932, const std::function<void(std::string_view)>& line) {
  // CR and LF are never part of a double-byte character, so the lines of the bytes decode
  // to the lines of the text, each on its own.
  files::ForEachLine(cp932, [&](std::string_view bytes) { line(text::DecodeCp932(bytes)); });
}

std::size_t PlaceLines(std::string_view bytes, std::size_t most) {
  std::size_t count = 0;
  files::ForEachLine(bytes, [&](std::string_view line) {
    // A character takes at most two bytes: only a line of fewer than six is decoded to count.
    if (line.size() >= 6 || !ShorterThan(text::DecodeCp932(line), 3)) ++count;
    return count <= most;
  });
  return count;
}

std::size_t NationalBound::RowsBytes(const NationalTable& table) {
  return 2 * table.Bytes() + table.size() * grid::Grid::EmptyRowBytes();
}

std::size_t NationalBound::RowsBytes(std::size_t textBytes, std::size_t rows) {
  return 2 * (textBytes + rows * NationalTable::kRowBytes) + rows * grid::Grid::EmptyRowBytes();
}

namespace {

// The fields a table keeps, in the order of its columns.
constexpr int kKept[] = {NationalFields::kCode, NationalFields::kPrefecture, NationalFields::kCity,
                         NationalFields::kTown};

}  // namespace

void NationalTable::Reserve(std::size_t textBytes, std::size_t rows) {
  text_.reserve(textBytes);
  rows_.reserve(rows);
}

std::size_t NationalTable::TextBytes(const NationalFields& fields) {
  std::size_t bytes = 0;
  for (const int n : kKept) bytes += fields.Field(n).size();
  return bytes;
}

void NationalTable::Add(const NationalFields& fields) {
  Row row{text_.size(), {}};
  for (std::size_t i = 0; i < row.lengths.size(); ++i) {
    const std::string& field = fields.Field(kKept[i]);
    text_ += field;
    row.lengths[i] = static_cast<std::uint32_t>(field.size());
  }
  rows_.push_back(row);
}

NationalRow NationalTable::operator[](std::size_t row) const {
  const Row& r = rows_[row];
  std::string_view rest = std::string_view(text_).substr(r.start);
  std::string_view fields[4];
  for (std::size_t i = 0; i < 4; ++i) {
    fields[i] = rest.substr(0, r.lengths[i]);
    rest.remove_prefix(r.lengths[i]);
  }
  return {fields[0], fields[1], fields[2], fields[3]};
}

void NationalTable::SortByCodeValue() {
  std::vector<double> keys(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) keys[i] = text::TextValue((*this)[i].code);
  std::vector<std::size_t> order(rows_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<Row> sorted;
  sorted.reserve(rows_.size());
  for (std::size_t i : order) sorted.push_back(rows_[i]);
  rows_ = std::move(sorted);
}

}  // namespace tarvex::postcode
