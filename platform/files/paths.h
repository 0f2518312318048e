#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Where the original's paths land. The original's program folder is the data
// folder; every path the system builds goes through ResolvePath.
namespace tarvex::files {

// The data folder: set from --data, else $XDG_DATA_HOME/<program name>
// (~/.local/share/<program name>). Created when missing: looked at on every call, once
// within a run of work (lookup_memory.h).
void SetDataFolder(const std::filesystem::path& folder);
const std::filesystem::path& DataFolder();
// The data folder when one is set or worked out already; nothing (and no folder made) else.
std::optional<std::filesystem::path> CurrentDataFolder();
// Forget a folder set earlier (tests); the next DataFolder() works it out anew.
void ResetDataFolder();
// Counts the times the data folder was set or forgotten, so that what was found in one
// data folder is looked for anew in the next without comparing paths.
std::uint64_t DataFolderChanges();

// The text the system joins "\name" to, as the original joined it to its
// program folder: the data folder as a native path.
std::string ProgramFolder();

// Resolves a path as the system spells it:
//  1. the program folder followed by "\name"      -> DATA/name
//  2. a drive-root name ("\name", "X:\name")       -> DATA/name
//  3. "X:\dvwinv5\..." in any case, on any drive   -> DATA/dvwinv5/...
//  4. "\" becomes "/", doubled separators count once
//  5. each component matches an existing entry exactly, else without regard
//     to ASCII case (the first in byte order when several match); a name that
//     matches nothing keeps its spelling
//  6. names stay UTF-8
// A native absolute path ("/home/...", as a file dialog returns) stays where it
// is, with the same matching; a relative name is taken in the data folder.
// The data folder is made when missing, as DataFolder() makes it.
std::filesystem::path ResolvePath(std::string_view systemPath);

// The resolved path as shown to the operator.
std::string ShownPath(std::string_view systemPath);

}  // namespace tarvex::files
