#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The class registry (what HKEY_CLASSES_ROOT held): keys separated by "\",
// each with an optional default value and named text values, kept in one text
// file in the data folder (format in docs/com.md). Names are UTF-8 and match
// without regard to ASCII case; a key keeps the spelling it was created with.
namespace tarvex::com {

// One registry in memory.
class RegistryTree {
 public:
  // Keys are created with their parents. A key name must not be empty or hold
  // control characters; such a path is refused (false).
  bool CreateKey(std::string_view path);
  // `name` "" is the default value.
  bool SetValue(std::string_view path, std::string_view name, std::string_view value);
  std::optional<std::string> GetValue(std::string_view path, std::string_view name = {}) const;
  bool DeleteValue(std::string_view path, std::string_view name);
  // Deletes a key with everything below it; false when there was none.
  bool DeleteKey(std::string_view path);
  bool KeyExists(std::string_view path) const;
  std::vector<std::string> SubKeys(std::string_view path) const;     // names, in name order
  std::vector<std::string> ValueNames(std::string_view path) const;  // "" first when set

  std::string Format() const;
  // Lines that cannot be read are skipped.
  static RegistryTree Parse(std::string_view text);

 private:
  struct Key {
    std::string name;
    std::optional<std::string> defaultValue;
    std::map<std::string, std::pair<std::string, std::string>> values;  // folded name -> (name, value)
    std::map<std::string, Key> children;                                // folded name -> key
  };
  Key* Find(std::string_view path, bool create);
  const Key* Find(std::string_view path) const;
  static void FormatKey(const Key& key, const std::string& path, std::string* out);

  Key root_;
};

// The registry file: $DATA/com-registry.txt unless set otherwise (tests).
std::filesystem::path RegistryPath();
// An empty path means no registry: lookups find nothing and writes fail.
void SetRegistryPath(const std::filesystem::path& path);
void ResetRegistryPath();

// The registry file, read at each call and rewritten atomically at each change.
class Registry {
 public:
  Registry() : path_(RegistryPath()) {}
  explicit Registry(std::filesystem::path path) : path_(std::move(path)) {}

  // A file that is missing reads as an empty registry, and so does one that cannot be read.
  RegistryTree Read() const;
  // The same, but nothing for a file that is there and cannot be read (`error` says why).
  std::optional<RegistryTree> TryRead(std::string* error = nullptr) const;
  // Applies `change` to the registry and writes it back; false (with `error`)
  // when the file could not be written or `change` answered false.
  bool Update(const std::function<bool(RegistryTree&)>& change, std::string* error = nullptr);

  std::optional<std::string> GetValue(std::string_view path, std::string_view name = {}) const {
    return Read().GetValue(path, name);
  }
  bool KeyExists(std::string_view path) const { return Read().KeyExists(path); }
  bool SetValue(std::string_view path, std::string_view name, std::string_view value);
  bool DeleteKey(std::string_view path);

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tarvex::com
