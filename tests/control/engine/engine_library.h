#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "control/engine/engine_messages.h"

// The engine library loaded as the number box loads it: by path with dlopen, then initialised
// through its export. The program exports its own copies of the window and COM layers
// (ENABLE_EXPORTS), so the library's calls reach the program's windows and class table.
namespace tarvex::engine::testing {

inline void* EngineLibrary() {
  static void* handle = dlopen(KZBASE7_PATH, RTLD_NOW | RTLD_LOCAL);
  return handle;
}

template <class F>
F EngineExport(const char* name) {
  return reinterpret_cast<F>(dlsym(EngineLibrary(), name));
}

// Initialises the engine for one test and shuts it down afterwards.
class EngineSession {
 public:
  EngineSession() {
    auto initialize = EngineExport<InitializeFunction>(kInitializeExport);
    ok_ = initialize != nullptr && initialize() == 0;
  }
  ~EngineSession() {
    if (auto shutdown = EngineExport<ShutdownFunction>(kShutdownExport); ok_ && shutdown) shutdown();
  }
  EngineSession(const EngineSession&) = delete;
  EngineSession& operator=(const EngineSession&) = delete;
  bool Ok() const { return ok_; }

 private:
  bool ok_ = false;
};

}  // namespace tarvex::engine::testing
