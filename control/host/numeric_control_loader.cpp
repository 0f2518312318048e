/*
 * Finds the number box's library, confirms the class registry points at that exact file and that
 * the file loads, and registers it when not. NumericControlFolders fixes the search order.
 * EnsureNumericControlRegistered takes the first folder holding the library, reads the registry
 * once, and registers only when that snapshot does not already name the file.
 * EnsureNumericControlOrReport turns any failure into a message box showing the path.
 */
#include "control/host/numeric_control_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "control/numeric/tovel.h"
#include "platform/com/class_factory.h"
#include "platform/com/guid.h"
#include "platform/com/registry.h"
#include "platform/desktop/desktop.h"

namespace tarvex::tovelhost {

namespace {

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  // When the link cannot be read an empty path comes back, and NumericControlFolders then skips
  // the executable's folder.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

// Whether `registered` is the library `own`: the same file, named by an absolute path.
// An entry naming any other library (one a copied data folder brought along, say) is
// never loaded.
bool IsOwnLibrary(const std::string& registered, const std::filesystem::path& own) {
  const std::filesystem::path path(registered);
  std::error_code ec;
  // A relative entry is refused outright, and a missing file sets `ec`, so both answer false
  // rather than throwing.
  return path.is_absolute() && std::filesystem::equivalent(path, own, ec) && !ec;
}

// Whether the registry names the program's own library for the class, and it loads.
bool OwnLibraryRegistered(const com::RegistryTree& registry, const std::filesystem::path& own) {
  const std::string key = "CLSID\\" + com::GuidToString(tovel::CLSID_kzTovel) + "\\InprocServer32";
  const std::optional<std::string> path = registry.GetValue(key);
  if (!path || !IsOwnLibrary(*path, own)) return false;
  // RTLD_NOW resolves every symbol at once, so a library with a missing dependency fails here
  // instead of at first use; the handle is closed straight away because only loadability is
  // checked.
  void* handle = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return false;
  dlclose(handle);
  return true;
}

}  // namespace

std::vector<std::filesystem::path> NumericControlFolders() {
  std::vector<std::filesystem::path> folders;
  if (auto beside = ExecutableFolder(); !beside.empty()) folders.push_back(beside);
#ifdef TARVEX_QELT60_DIR
  folders.emplace_back(TARVEX_QELT60_DIR);
#endif
  return folders;
}

NumericControlLoad EnsureNumericControlRegistered() {
  NumericControlLoad result;
  for (const auto& folder : NumericControlFolders()) {
    const std::filesystem::path candidate = folder / tovel::kLibraryName;
    if (std::filesystem::exists(candidate)) {
      result.path = candidate;
      break;
    }
  }
  // With no copy found, the path still names where the first folder would hold it, so the failure
  // message shows a concrete file.
  if (result.path.empty()) {
    const auto folders = NumericControlFolders();
    result.path = (folders.empty() ? std::filesystem::path() : folders.front()) / tovel::kLibraryName;
  }
  const com::Registry registry;
  const std::optional<com::RegistryTree> registered = registry.TryRead();
  if (!registered) {
    // Registering again would not help: the message names the file itself.
    result.path = registry.Path();
    result.error = com::STG_E_READFAULT;
    return result;
  }
  if (OwnLibraryRegistered(*registered, result.path)) {
    result.ok = true;
    return result;
  }
  // A missing file gives CO_E_DLLNOTFOUND without attempting registration.
  result.error =
      std::filesystem::exists(result.path) ? com::RegisterServer(result.path) : com::CO_E_DLLNOTFOUND;
  // The registry is read again because `registered` is a snapshot from before the registration
  // ran.
  result.ok = com::Succeeded(result.error) && OwnLibraryRegistered(registry.Read(), result.path);
  // Registration that reports success while the registry still does not name this file becomes
  // REGDB_E_CLASSNOTREG, so a false `ok` always carries a failing code.
  if (!result.ok && com::Succeeded(result.error)) result.error = com::REGDB_E_CLASSNOTREG;
  return result;
}

bool EnsureNumericControlOrReport() {
  const NumericControlLoad load = EnsureNumericControlRegistered();
  if (load.ok) return true;
  desktop::MsgBox("数値入力コントロールを読み込めません\r\r" + load.path.string(), desktop::Buttons::Ok,
                  "tarvex");
  return false;
}

}  // namespace tarvex::tovelhost
