#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/hresult.h"

// Start-up check of the number box's library: the program finds libqelt60.so beside its
// executable (then in the build tree's library folder) and makes sure the class registry
// names that very library and that it loads, registering it again when not. A registry
// entry naming any other library is never loaded.
namespace tarvex::tovelhost {

struct NumericControlLoad {
  bool ok = false;
  // The library found (or looked for, when none was found); the registry file when it
  // cannot be read.
  std::filesystem::path path;
  com::HRESULT error = com::S_OK;  // why it failed
};

// The folders searched, in order.
std::vector<std::filesystem::path> NumericControlFolders();

// Ok when the class is registered with the library found and it loads, after registering
// it when it was not.
NumericControlLoad EnsureNumericControlRegistered();

// The same; a failure shows "数値入力コントロールを読み込めません" and the path (title "tarvex",
// OK) and answers false: the program then ends with a non-zero status.
bool EnsureNumericControlOrReport();

}  // namespace tarvex::tovelhost
