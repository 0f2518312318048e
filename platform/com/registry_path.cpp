#include <mutex>
#include <optional>

#include "platform/com/registry.h"
#include "platform/files/paths.h"

// The registry's place, in a file of its own: a server loaded with dlopen binds
// to the program's copy of these functions, so both use one registry.
namespace tarvex::com {

namespace {

std::mutex& PathMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<std::filesystem::path>& PathSlot() {
  static std::optional<std::filesystem::path> path;
  return path;
}

}  // namespace

std::filesystem::path RegistryPath() {
  {
    std::lock_guard lock(PathMutex());
    if (PathSlot()) return *PathSlot();
  }
  return files::DataFolder() / "com-registry.txt";
}

void SetRegistryPath(const std::filesystem::path& path) {
  std::lock_guard lock(PathMutex());
  PathSlot() = path;
}

void ResetRegistryPath() {
  std::lock_guard lock(PathMutex());
  PathSlot().reset();
}

}  // namespace tarvex::com
