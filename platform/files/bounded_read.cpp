/*
 * Refuses a file larger than `most` before reading it, first by its stat size and then by the read
 * itself, which asks for one byte more so that a file that grew during the read still shows.
 */
#include "platform/files/bounded_read.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>

#include "platform/files/file_error.h"
#include "platform/files/regular_file.h"

namespace tarvex::files {

bool LargerThan(const std::filesystem::path& path, std::size_t most) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         static_cast<std::uintmax_t>(status.st_size) > most;
}

std::optional<std::string> ReadFileWithin(const std::filesystem::path& path, std::size_t most,
                                          std::string* error) {
  auto tooLarge = [&] {
    SetError(error, path, EFBIG);
    return std::nullopt;
  };
  if (LargerThan(path, most)) return tooLarge();
  // One byte past the most tells a file that grew meanwhile.
  std::optional<std::string> bytes = ReadFile(path, error, most == kWholeFile ? most : most + 1);
  // More than `most` bytes back means the file grew after LargerThan looked, so the whole result
  // is dropped.
  if (bytes && bytes->size() > most) return tooLarge();
  return bytes;
}

}  // namespace tarvex::files
