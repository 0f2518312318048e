#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tarvex::files {

// Puts a file that cannot be taken as it is aside, before anything can write over it:
// a copy under the first free name of NAME.bak, NAME.bak.1, NAME.bak.2 ..., so no
// earlier copy is ever overwritten; when no copy can be made, the file itself is
// renamed to that name. The name it went to; nullopt when neither worked (`error`).
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace tarvex::files
