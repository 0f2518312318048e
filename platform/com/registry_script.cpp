/*
 * Writes a server's script of keys and values into a RegistryTree and takes it out again, and
 * wraps both in an update of the registry file. Registration deletes force-remove keys first, then
 * writes each entry in script order with "%MODULE%" expanded. Unregistration walks the script's
 * keys deepest first and removes only what the script wrote.
 */
#include "platform/com/registry_script.h"

#include <algorithm>

namespace tarvex::com {

namespace {

// Replaces each "%MODULE%" from left to right, so "%MODULE%,1" with module "m.so" gives "m.so,1".
// A value without the marker comes back whole, because substr(0, npos) appends the rest of the
// string.
std::string Expand(std::string_view value, std::string_view module) {
  std::string out;
  constexpr std::string_view kModule = "%MODULE%";
  while (true) {
    std::size_t at = value.find(kModule);
    out += value.substr(0, at);
    if (at == std::string_view::npos) return out;
    out += module;
    value.remove_prefix(at + kModule.size());
  }
}

}  // namespace

RegistryScript& RegistryScript::Key(std::string path, std::optional<std::string> value, bool forceRemove) {
  entries_.push_back({std::move(path), "", std::move(value), forceRemove, true});
  return *this;
}

RegistryScript& RegistryScript::Value(std::string path, std::string name, std::string value) {
  entries_.push_back({std::move(path), std::move(name), std::move(value), false, false});
  return *this;
}

bool RegistryScript::Register(RegistryTree& tree, std::string_view module) const {
  for (const Entry& entry : entries_) {
    // All force-remove deletions happen before anything is written, so the values this script
    // writes under those keys in the second pass survive.
    if (entry.isKey && entry.forceRemove) tree.DeleteKey(entry.path);
  }
  for (const Entry& entry : entries_) {
    bool done = entry.value ? tree.SetValue(entry.path, entry.name, Expand(*entry.value, module))
                            : tree.CreateKey(entry.path);
    // Stops at the first failed write, and the entries written before it stay in the tree.
    if (!done) return false;
  }
  return true;
}

void RegistryScript::Unregister(RegistryTree& tree) const {
  // Deepest keys first, so that a parent left empty by its children goes too.
  std::vector<const Entry*> keys;
  for (const Entry& entry : entries_) {
    if (entry.isKey) keys.push_back(&entry);
  }
  // Sorts by backslash count, highest first, so "A\\B\\C" (2) comes before "A\\B" (1). The stable
  // sort keeps script order among keys of equal depth.
  std::stable_sort(keys.begin(), keys.end(), [](const Entry* a, const Entry* b) {
    return std::count(a->path.begin(), a->path.end(), '\\') >
           std::count(b->path.begin(), b->path.end(), '\\');
  });
  for (const Entry* key : keys) {
    if (key->forceRemove) {
      tree.DeleteKey(key->path);
      continue;
    }
    for (const Entry& entry : entries_) {
      if (!entry.isKey && entry.path == key->path) tree.DeleteValue(entry.path, entry.name);
    }
    if (key->value) tree.DeleteValue(key->path, "");
    // A key that still holds subkeys or values added by others is kept.
    if (tree.SubKeys(key->path).empty() && tree.ValueNames(key->path).empty()) tree.DeleteKey(key->path);
  }
}

HRESULT RegistryScript::RegisterInRegistry(std::string_view module) const {
  const bool written = Registry().Update([&](RegistryTree& tree) { return Register(tree, module); });
  return written ? S_OK : SELFREG_E_CLASS;
}

HRESULT RegistryScript::UnregisterFromRegistry() const {
  // The lambda always reports success, so the result depends only on whether Update wrote the
  // file.
  const bool written = Registry().Update([this](RegistryTree& tree) {
    Unregister(tree);
    return true;
  });
  return written ? S_OK : SELFREG_E_CLASS;
}

}  // namespace tarvex::com
