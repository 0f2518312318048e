#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/hresult.h"
#include "platform/com/registry.h"

namespace tarvex::com {

// The registry entries of a server, as its DllRegisterServer writes them and
// its DllUnregisterServer takes them away. "%MODULE%" in a value stands for the
// server's full path. A force-remove key is replaced whole at registration and
// deleted whole at unregistration; any other key of the script is created when
// missing and deleted at unregistration only when nothing is left in it. Keys
// above the script's keys (such as CLSID itself) are never removed.
class RegistryScript {
 public:
  // A key, with its default value when one is given.
  RegistryScript& Key(std::string path, std::optional<std::string> value = std::nullopt,
                      bool forceRemove = false);
  RegistryScript& ForceRemoveKey(std::string path, std::optional<std::string> value = std::nullopt) {
    return Key(std::move(path), std::move(value), true);
  }
  // A named value of a key of the script.
  RegistryScript& Value(std::string path, std::string name, std::string value);

  bool Register(RegistryTree& tree, std::string_view module) const;
  void Unregister(RegistryTree& tree) const;

  // What a server's DllRegisterServer and DllUnregisterServer answer: the script
  // written into (taken out of) the current registry file; SELFREG_E_CLASS when the
  // file could not be written.
  HRESULT RegisterInRegistry(std::string_view module) const;
  HRESULT UnregisterFromRegistry() const;

 private:
  struct Entry {
    std::string path;
    std::string name;  // "" with `hasValue`: the default value
    std::optional<std::string> value;
    bool forceRemove = false;
    bool isKey = true;
  };
  std::vector<Entry> entries_;
};

}  // namespace tarvex::com
