#pragma once

#include <functional>
#include <string_view>

#include "forms/postcode/address_tools.h"
#include "forms/postcode/national_file.h"

namespace tarvex::postcode {

// How the reading of a postal file for an address search ended.
enum class SearchEnd {
  Read,     // every line read, the hits collected
  TooMany,  // the hits would pass their bound: none are kept
};

struct SearchHits {
  SearchEnd end = SearchEnd::Read;
  // Fields 3, 7, 8 and 9 of every hit, in file order.
  NationalTable rows;
};

// Reads the lines of a postal file's bytes for an address search. A line is a hit when it
// holds the texts of all three lines anywhere (exact characters; an empty line matches
// every line); its fields are split with at most 1000 characters kept after each comma.
// The hits keep within `bound` for a file of the bytes' size: the one that would pass it
// ends the reading, and the answer is TooMany with no rows. `progress` hears the number
// of each line read.
SearchHits FindAddress(std::string_view bytes, const AddressLines& wanted, const NationalBound& bound,
                       const std::function<void(int)>& progress = {});

}  // namespace tarvex::postcode
