#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tarvex::files {

// Reads a whole file for a reader that can take at most `most` bytes of it: a larger
// file is refused from its size alone, before a byte is read or a buffer made (EFBIG,
// `error` saying "<path>: File too large"), and so is one that grows past `most` while
// it is read, whose read stops there. Otherwise as ReadFile: only a regular file, a link
// followed to one; nullopt when the file cannot be read (`error` and errno say why).
std::optional<std::string> ReadFileWithin(const std::filesystem::path& path, std::size_t most,
                                          std::string* error = nullptr);

// Whether the regular file at `path` (a link followed) is larger than `most` bytes; false
// when it is not there or is no regular file, which its read then finds.
bool LargerThan(const std::filesystem::path& path, std::size_t most);

}  // namespace tarvex::files
