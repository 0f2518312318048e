/*
 * Searches a postal file's CP932 bytes one line at a time: each line is decoded, kept only when it
 * contains all three wanted lines and has at least three characters, then split into fields and
 * added to the hit table, with the bounds checked at every hit.
 */
#include "forms/postcode/address_search.h"

#include "platform/files/line_file.h"
#include "platform/text/cp932.h"

namespace tarvex::postcode {

namespace {

// The rest of a line kept after each comma of a searched line, in characters.
constexpr std::size_t kSearchFieldLimit = 1000;

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

SearchHits FindAddress(std::string_view bytes, const AddressLines& wanted, const NationalBound& bound,
                       const std::function<void(int)>& progress) {
  SearchHits hits;
  NationalFields fields;
  int count = 0;
  const bool whole = files::ForEachLine(bytes, [&](std::string_view cp932) {
    if (progress) progress(++count);
    const std::string line = text::DecodeCp932(cp932);
    if (!Contains(line, wanted.line3) || !Contains(line, wanted.line2) || !Contains(line, wanted.line1))
      return true;
    if (ShorterThan(line, 3)) return true;  // no fields to take
    // The row bound is tested before the hit is added and the byte bound after it; a false return
    // stops the line loop.
    if (hits.rows.size() >= bound.rows) return false;
    fields.Split(line, kSearchFieldLimit);
    hits.rows.Add(fields);
    return bound.HoldsBytes(hits.rows, bytes.size());
  });
  // An early stop from either bound throws away every hit already collected.
  if (!whole) hits = {SearchEnd::TooMany, {}};
  return hits;
}

}  // namespace tarvex::postcode
