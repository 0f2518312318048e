#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tarvex::files {

// Puts a file that cannot be taken as it is aside, before anything can write over it:
// it is renamed, never read or copied, to the first free name of NAME.bak, NAME.bak.1,
// NAME.bak.2 ..., so that no earlier one is ever replaced and a file of any size, a
// folder, a FIFO or a device goes as it is. The name it went to; nullopt when it could
// not be renamed (`error`).
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace tarvex::files
