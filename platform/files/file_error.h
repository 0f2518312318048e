#pragma once

#include <filesystem>
#include <string>

// The message a failed file operation leaves for the caller.
namespace tarvex::files {

// Sets `*error` (when given) to "<path>: <reason for errnoValue>" and errno to
// errnoValue; returns false.
bool SetError(std::string* error, const std::filesystem::path& path, int errnoValue);

// The same for a FIFO, a device or a socket met where a file was to be read or written:
// "<path>: not a regular file", errno EINVAL.
bool SetNotRegular(std::string* error, const std::filesystem::path& path);

}  // namespace tarvex::files
