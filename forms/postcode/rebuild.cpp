#include "forms/postcode/rebuild.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include "forms/postcode/national_file.h"
#include "forms/postcode/postcode_record.h"
#include "forms/postcode/vkru.h"
#include "platform/files/atomic_file.h"
#include "platform/files/line_file.h"
#include "platform/files/regular_file.h"
#include "platform/text/cp932.h"
#include "platform/text/text_value.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"

namespace tarvex::postcode {

namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// RowAddress into a buffer the caller keeps, so that a whole file costs no string per row.
void AppendAddress(std::string& out, const NationalRow& row) {
  const std::size_t start = out.size();
  out += Trimmed(row.prefecture);
  out += Trimmed(row.city);
  const std::string_view town = Trimmed(row.town);
  if (town != kRestOfCity) out += town;
  std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '\0', ' ');
  while (out.size() > start && out.back() == ' ') out.pop_back();
}

}  // namespace

std::string RowAddress(const NationalRow& row) {
  std::string address;
  AppendAddress(address, row);
  return address;
}

RebuildResult RebuildDictionary(const std::filesystem::path& national,
                                const std::filesystem::path& dictionary, Edition edition,
                                const std::function<void(int)>& progress, const NationalBound& bound) {
  RebuildResult result;
  std::error_code ec;
  if (!std::filesystem::exists(national, ec)) {
    result.status = RebuildStatus::Missing;
    return result;
  }
  std::optional<std::string> bytes = files::ReadFileWithin(national, kMostPostcodeFileBytes, &result.error);
  if (!bytes) {
    result.status = RebuildStatus::Unreadable;
    return result;
  }

  // The file's lines are judged before a row is made: how many carry a place, and what the
  // table of them and the longest line take (a line is decoded, and its fields kept in the
  // slots, beside the table). Lines that repeat the long fields of a line before them make
  // a table many times the file's size. A file of more lines than the table takes, or one
  // whose table would take more memory than a read of it may, is refused as one that
  // cannot be read.
  const std::size_t room = bound.budget.ForRows(bytes->size());
  std::size_t textBytes = 0;
  std::size_t placeLines = 0;
  const bool judged = PlaceLines(*bytes, bound.rows) <= bound.rows && [&] {
    NationalFields fields;
    std::size_t longest = 0;
    return files::ForEachLine(*bytes, [&](std::string_view cp932) {
      // Decoded, a byte takes three bytes at the most; its fields as many again.
      longest = std::max(longest, 6 * cp932.size());
      if (longest > room) return false;
      const std::string line = text::DecodeCp932(cp932);
      if (ShorterThan(line, 3)) return true;
      fields.Split(line);
      textBytes += NationalTable::TextBytes(fields);
      ++placeLines;
      return NationalBound::RowsBytes(textBytes, placeLines) + longest <= room;
    });
  }();
  if (!judged) {
    result.status = RebuildStatus::Unreadable;
    result.error = "its lines take more rows or memory than a read of it may";
    return result;
  }

  // The work table, one row per line, made at its size at once; each line decoded once
  // more and dropped.
  NationalTable& rows = result.rows;
  rows.Reserve(textBytes, placeLines);
  NationalFields fields;
  int lineCount = 0;
  ForEachDecodedLine(*bytes, [&](std::string_view line) {
    if (ShorterThan(line, 3)) return;
    fields.Split(line);
    rows.Add(fields);
    if (progress) progress(++lineCount);
  });
  bytes.reset();
  while (!rows.empty() && rows.back().code.empty()) rows.pop_back();
  rows.SortByCodeValue();

  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].code == rows[i - 1].code) ++result.duplicates;
  }

  const std::size_t addressLength = PostcodeRecord::AddressLength(edition);
  std::string out;
  out.reserve(rows.size() * PostcodeRecord::Length(edition));
  std::string code;
  std::string address;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const NationalRow row = rows[i];
    if (text::TextValue(row.code) == 0) break;
    code.assign(row.code);
    address.clear();
    AppendAddress(address, row);
    result.longest = std::max(result.longest, static_cast<int>(text::CharCount(address)));
    out += text::EncodeField(text::NullTrim(code), PostcodeRecord::kCodeLength);
    out += text::EncodeField(address, addressLength);
    ++result.written;
  }
  if (result.written == 0) {
    result.status = RebuildStatus::NoRecords;
    return result;
  }
  if (!files::WriteFileAtomic(dictionary, out, &result.error)) {
    result.status = RebuildStatus::WriteFailed;
    result.written = 0;
  }
  // The lookups open the new dictionary.
  CloseDictionary();
  return result;
}

std::string RebuildReport(const RebuildResult& result, Edition edition) {
  std::string message = std::to_string(result.written) + "=〒件数  ";
  if (edition != Edition::Quilmar) message += std::to_string(result.duplicates) + "=重複郵便番号　";
  return message + std::to_string(result.longest) + "=文字列最大値\r\r完了しました";
}

}  // namespace tarvex::postcode
