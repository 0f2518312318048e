#pragma once

#include <filesystem>
#include <string>

// The message a failed file operation leaves for the caller.
namespace tarvex::files {

// Sets `*error` (when given) to "<path>: <reason for errnoValue>" and errno to
// errnoValue; returns false.
bool SetError(std::string* error, const std::filesystem::path& path, int errnoValue);

}  // namespace tarvex::files
