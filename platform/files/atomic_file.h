#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarvex::files {

// Reads a whole file; nullopt when it cannot be read (`error` says why).
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr);

// Replaces a file so that a crash or a full disk never leaves it half written:
// the bytes go to a temporary file in the same folder, which is flushed with
// fsync and renamed over the old file, and the folder is fsynced. The old file
// is never deleted first. False, with `error` set, when any step failed; the
// old file is then untouched and no temporary file is left behind.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace tarvex::files
