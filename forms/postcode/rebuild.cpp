#include "forms/postcode/rebuild.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <system_error>

#include "forms/postcode/national_file.h"
#include "forms/postcode/postcode_record.h"
#include "platform/files/atomic_file.h"
#include "platform/text/text_value.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"

namespace tarvex::postcode {

std::string RowAddress(const NationalRow& row) {
  std::string town = text::TrimBlanks(row.town);
  if (town == kRestOfCity) town.clear();
  return text::NullTrimmed(text::TrimBlanks(row.prefecture) + text::TrimBlanks(row.city) + town);
}

RebuildResult RebuildDictionary(const std::filesystem::path& national,
                                const std::filesystem::path& dictionary, Edition edition,
                                const std::function<void(int)>& progress) {
  RebuildResult result;
  std::error_code ec;
  if (!std::filesystem::exists(national, ec)) {
    result.status = RebuildStatus::Missing;
    return result;
  }
  std::optional<std::string> bytes = files::ReadFile(national, &result.error);
  if (!bytes) {
    result.status = RebuildStatus::Unreadable;
    return result;
  }

  // The work table, one row per line.
  std::vector<NationalRow> rows;
  NationalFields fields;
  int lineCount = 0;
  ForEachDecodedLine(*bytes, [&](std::string_view line) {
    if (ShorterThan(line, 3)) return;
    fields.Split(line);
    rows.push_back({fields.Field(NationalFields::kCode), fields.Field(NationalFields::kPrefecture),
                    fields.Field(NationalFields::kCity), fields.Field(NationalFields::kTown)});
    if (progress) progress(++lineCount);
  });
  bytes.reset();
  while (!rows.empty() && rows.back().code.empty()) rows.pop_back();

  // Stable numeric sort on the code.
  std::vector<double> keys(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) keys[i] = text::TextValue(rows[i].code);
  std::vector<std::size_t> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  result.rows.reserve(rows.size());
  for (std::size_t i : order) result.rows.push_back(std::move(rows[i]));
  rows.clear();
  rows.shrink_to_fit();

  for (std::size_t i = 1; i < result.rows.size(); ++i) {
    if (result.rows[i].code == result.rows[i - 1].code) ++result.duplicates;
  }

  const std::size_t addressLength = PostcodeRecord::AddressLength(edition);
  std::string out;
  out.reserve(result.rows.size() * PostcodeRecord::Length(edition));
  for (const NationalRow& row : result.rows) {
    if (text::TextValue(row.code) == 0) break;
    PostcodeRecord record{text::NullTrimmed(row.code), RowAddress(row)};
    result.longest = std::max(result.longest, static_cast<int>(text::CharCount(record.address)));
    out += record.Encode(addressLength);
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
  return result;
}

std::string RebuildReport(const RebuildResult& result, Edition edition) {
  std::string message = std::to_string(result.written) + "=〒件数  ";
  if (edition != Edition::Quilmar) message += std::to_string(result.duplicates) + "=重複郵便番号　";
  return message + std::to_string(result.longest) + "=文字列最大値\r\r完了しました";
}

}  // namespace tarvex::postcode
