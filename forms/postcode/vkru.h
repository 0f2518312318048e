#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/program/program.h"

// The postcode lookup shared by the main window's postcode boxes and the address search
// dialog (the original's module VKRU).
namespace tarvex::postcode {

// The answer of a cancelled choice among several places.
inline constexpr std::string_view kCancelled = "キャンセル";

// The wanted value of a postcode text: exactly 7 characters, or 8 with "-" as the fourth
// (NNN-NNNN, taken as its first three and last four), whose numeric value is at least 1;
// the value of the seven characters rounded to a whole number. Nothing for any other text.
std::optional<double> WantedPostcode(std::string_view code);

// Looks the postcode up in the dictionary ubin\vkrubin.dic and returns the place it serves
// (NullTrim-cleaned). When several places share the code the operator chooses one in a
// series of message boxes (title "重要な警告", Yes/No/Cancel, Cancel the default): Yes takes
// the place, No offers the next one, Cancel gives "キャンセル" (quilmar: the empty text).
// The empty text: a code not accepted, not in the dictionary, every place declined, or a
// dictionary that cannot be opened. `code` ends holding the result.
//
// The places offered are every record of the code, in file order, wherever in the
// dictionary they stand (the first 100 when there are more); records are found by their
// code alone, whatever their addresses hold. A lookup reads only the records around its
// code: an index of the codes is kept while the dictionary file stays the same, and is
// checked against the records read.
//
// The dictionary stays open from one lookup to the next: each lookup looks once whether
// the file where it was found is still the one open, of the same size and time, and opens
// it anew when not (after a rebuild, which writes a new file, or a change). Within a run
// of work (files::LookupRun) the dictionary found, or found missing, is taken without a
// look. Only a regular file is read.
std::string LookupPostcode(std::string& code);

// Lets go of the dictionary the lookups keep open (the main window, as it unloads; a
// rebuild). The next lookup opens it again.
void CloseDictionary();

// The same on a given dictionary file, in the given edition's record layout.
std::string LookupPostcodeIn(const std::filesystem::path& dictionary, std::string& code, Edition edition);

}  // namespace tarvex::postcode
