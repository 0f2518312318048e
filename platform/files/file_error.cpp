/*
 * Formats "<path>: reason" into the optional error text and sets errno, returning false so a
 * caller can fail with a single `return SetError(...)`.
 */
#include "platform/files/file_error.h"

#include <cerrno>
#include <cstring>

namespace tarvex::files {

bool SetError(std::string* error, const std::filesystem::path& path, int errnoValue) {
  if (error != nullptr) *error = path.string() + ": " + std::strerror(errnoValue);
  errno = errnoValue;
  return false;
}

bool SetNotRegular(std::string* error, const std::filesystem::path& path) {
  if (error != nullptr) *error = path.string() + ": not a regular file";
  errno = EINVAL;
  return false;
}

}  // namespace tarvex::files
