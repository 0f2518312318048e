#include "forms/main/main_data/file_result.h"

#include <system_error>

#include "platform/files/atomic_file.h"

namespace tarvex::main_data {

namespace fs = std::filesystem;

namespace {

fs::path WithSuffix(const fs::path& path, const char* suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

// Puts an unreadable file aside as <name>.bak: a copy when the bytes can still be
// copied, else the file itself renamed, so that nothing written later lands on it.
bool KeepAsBackup(const fs::path& path, const fs::path& backup, std::string& error) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(backup, ec))) {
    fs::rename(backup, WithSuffix(path, ".bak.1"), ec);
    if (ec) {
      error += "; " + backup.string() + ": " + ec.message();
      return false;
    }
  }
  if (fs::copy_file(path, backup, fs::copy_options::overwrite_existing, ec)) return true;
  fs::remove(backup, ec);  // a partial copy
  fs::rename(path, backup, ec);
  if (!ec) return true;
  error += "; " + backup.string() + ": " + ec.message();
  return false;
}

}  // namespace

LoadResult ReadForLoad(const fs::path& path, std::string& bytes) {
  LoadResult result;
  std::error_code ec;
  if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) {
    result.status = LoadStatus::kMissing;
    return result;
  }
  std::optional<std::string> read = files::ReadFile(path, &result.error);
  if (read) {
    bytes = std::move(*read);
    result.status = LoadStatus::kLoaded;
    result.error.clear();
    return result;
  }
  fs::path backup = WithSuffix(path, ".bak");
  if (KeepAsBackup(path, backup, result.error)) {
    result.status = LoadStatus::kKeptAsBackup;
    result.backup = backup;
  } else {
    result.status = LoadStatus::kUnreadable;
  }
  return result;
}

}  // namespace tarvex::main_data
