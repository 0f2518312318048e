#include "platform/files/aside.h"

#include <cerrno>

#include "platform/files/atomic_file.h"
#include "platform/files/file_error.h"
#include "platform/files/regular_file.h"

namespace tarvex::files {

namespace fs = std::filesystem;

namespace {

constexpr int kMostCopies = 10000;

fs::path AsideName(const fs::path& path, int n) {
  fs::path name = path;
  name += n == 0 ? std::string(".bak") : ".bak." + std::to_string(n);
  return name;
}

}  // namespace

std::optional<fs::path> KeepAside(const fs::path& path, std::string* error) {
  for (int n = 0; n < kMostCopies; ++n) {
    const fs::path aside = AsideName(path, n);
    if (RenameKeeping(path, aside)) return aside;
    // A name taken by anything, even a link that leads nowhere, is passed over.
    if (errno == EEXIST) continue;
    SetError(error, aside, errno);
    return std::nullopt;
  }
  SetError(error, path, EEXIST);
  return std::nullopt;
}

}  // namespace tarvex::files
