/*
 * Implements an in-memory tree of registry keys and values matched by ASCII-folded names, its text
 * form, and the file-backed Registry that reads, changes and rewrites that text. Each key holds
 * maps of children and values keyed by folded name that also store the original spelling, so
 * lookups ignore case and output keeps the spelling. Format writes one bracketed header per key,
 * depth first, followed by its quoted values; Parse rebuilds a tree from that text line by line,
 * skipping what it cannot read. Registry holds one process-wide mutex across read, change and
 * write so that updates in this process do not overwrite each other.
 */
#include "platform/com/registry.h"

#include <cstdio>
#include <mutex>
#include <system_error>

#include "platform/files/atomic_file.h"
#include "platform/files/regular_file.h"

namespace tarvex::com {

namespace {

// The largest registry file read: the program's own holds a few classes in a few hundred
// bytes. A larger one is refused from its size, as a file that cannot be read.
constexpr std::size_t kMostRegistryBytes = std::size_t{1} << 20;

// Lowercases only A to Z. This folded form is the map key everywhere, so "InprocServer32" and
// "INPROCSERVER32" name the same entry.
std::string Fold(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

// Rejects empty names and bytes below 0x20 or equal to 0x7F. Bytes at or above 0x80 pass, so UTF-8
// names are kept.
bool ValidKeyName(std::string_view name) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

// "a\b\c" into its names; empty when a name is not valid.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> names;
  while (true) {
    std::size_t cut = path.find('\\');
    std::string_view name = path.substr(0, cut);
    // A leading or trailing backslash, or two in a row, yields an empty name, which empties the
    // whole result. So "CLSID\" fails while "a\b" gives two names.
    if (!ValidKeyName(name)) return {};
    names.push_back(name);
    if (cut == std::string_view::npos) return names;
    path.remove_prefix(cut + 1);
  }
}

// Writes the escapes that ReadQuoted reads back. Quote, backslash, newline, carriage return and
// tab get a letter escape, and any other control byte becomes \x with two uppercase hex digits, so
// byte 0x01 becomes \x01. All other bytes, UTF-8 included, go out unchanged.
void AppendQuoted(std::string_view text, std::string* out) {
  out->push_back('"');
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        *out += "\\\"";
        break;
      case '\\':
        *out += "\\\\";
        break;
      case '\n':
        *out += "\\n";
        break;
      case '\r':
        *out += "\\r";
        break;
      case '\t':
        *out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\x%02X", c);
          *out += escape;
        } else {
          out->push_back(static_cast<char>(c));
        }
    }
  }
  out->push_back('"');
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A quoted text starting at `*at`; moves `*at` past the closing quote.
std::optional<std::string> ReadQuoted(std::string_view line, std::size_t* at) {
  // Fails on a missing opening or closing quote, an unknown escape or a bad \x sequence; *at moves
  // only on success.
  if (*at >= line.size() || line[*at] != '"') return std::nullopt;
  std::string text;
  for (std::size_t i = *at + 1; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      *at = i + 1;
      return text;
    }
    if (c != '\\') {
      text.push_back(c);
      continue;
    }
    if (++i >= line.size()) return std::nullopt;
    switch (line[i]) {
      case '"':
        text.push_back('"');
        break;
      case '\\':
        text.push_back('\\');
        break;
      case 'n':
        text.push_back('\n');
        break;
      case 'r':
        text.push_back('\r');
        break;
      case 't':
        text.push_back('\t');
        break;
      case 'x': {
        // Both hex digits must be present on the line.
        if (i + 2 >= line.size()) return std::nullopt;
        int high = HexDigit(line[i + 1]), low = HexDigit(line[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        text.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

// Walks one level per name. With `create`, a missing level is added under its folded name and
// keeps the spelling given here, so a later spelling of an existing key never renames it.
RegistryTree::Key* RegistryTree::Find(std::string_view path, bool create) {
  std::vector<std::string_view> names = SplitPath(path);
  if (names.empty()) return nullptr;
  Key* key = &root_;
  for (std::string_view name : names) {
    auto found = key->children.find(Fold(name));
    if (found == key->children.end()) {
      if (!create) return nullptr;
      found = key->children.emplace(Fold(name), Key{}).first;
      found->second.name = std::string(name);
    }
    key = &found->second;
  }
  return key;
}

const RegistryTree::Key* RegistryTree::Find(std::string_view path) const {
  return const_cast<RegistryTree*>(this)->Find(path, false);
}

bool RegistryTree::CreateKey(std::string_view path) {
  return Find(path, true) != nullptr;
}

bool RegistryTree::SetValue(std::string_view path, std::string_view name, std::string_view value) {
  Key* key = Find(path, true);
  if (!key) return false;
  // The default value lives outside the named map, so an empty name never collides with a named
  // value.
  if (name.empty()) {
    key->defaultValue = std::string(value);
  } else {
    // Rewriting a value under a different case replaces its spelling as well as its text.
    key->values[Fold(name)] = {std::string(name), std::string(value)};
  }
  return true;
}

std::optional<std::string> RegistryTree::GetValue(std::string_view path, std::string_view name) const {
  const Key* key = Find(path);
  if (!key) return std::nullopt;
  // Returns defaultValue as it is, so an unset default gives nothing rather than an empty text.
  if (name.empty()) return key->defaultValue;
  auto found = key->values.find(Fold(name));
  if (found == key->values.end()) return std::nullopt;
  return found->second.second;
}

bool RegistryTree::DeleteValue(std::string_view path, std::string_view name) {
  Key* key = Find(path, false);
  if (!key) return false;
  if (name.empty()) {
    bool had = key->defaultValue.has_value();
    key->defaultValue.reset();
    return had;
  }
  return key->values.erase(Fold(name)) > 0;
}

bool RegistryTree::DeleteKey(std::string_view path) {
  // The last name is taken without validation. A parent path that does not exist, or a name with
  // no matching child, gives false. A path with no backslash deletes from the top level.
  std::size_t cut = path.rfind('\\');
  Key* parent = cut == std::string_view::npos ? &root_ : Find(path.substr(0, cut), false);
  if (!parent) return false;
  std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
  return parent->children.erase(Fold(name)) > 0;
}

bool RegistryTree::KeyExists(std::string_view path) const {
  return Find(path) != nullptr;
}

std::vector<std::string> RegistryTree::SubKeys(std::string_view path) const {
  std::vector<std::string> names;
  // An empty path lists the top-level keys; the result follows the order of the folded names.
  const Key* key = path.empty() ? &root_ : Find(path);
  if (!key) return names;
  for (const auto& [folded, child] : key->children) names.push_back(child.name);
  return names;
}

std::vector<std::string> RegistryTree::ValueNames(std::string_view path) const {
  std::vector<std::string> names;
  const Key* key = Find(path);
  if (!key) return names;
  // The default is listed as an empty name, ahead of the named values in folded order.
  if (key->defaultValue) names.emplace_back();
  for (const auto& [folded, value] : key->values) names.push_back(value.first);
  return names;
}

// Every key gets a header line even when it has no values, so Parse recreates empty keys. Children
// follow their parent, so the output is depth first. Value lines look like "Threading"="Both", and
// the default like @="text".
void RegistryTree::FormatKey(const Key& key, const std::string& path, std::string* out) {
  *out += "[" + path + "]\n";
  if (key.defaultValue) {
    *out += "@=";
    AppendQuoted(*key.defaultValue, out);
    *out += "\n";
  }
  for (const auto& [folded, value] : key.values) {
    AppendQuoted(value.first, out);
    *out += "=";
    AppendQuoted(value.second, out);
    *out += "\n";
  }
  for (const auto& [folded, child] : key.children) FormatKey(child, path + "\\" + child.name, out);
}

std::string RegistryTree::Format() const {
  std::string out = "; tarvex class registry\n";
  for (const auto& [folded, child] : root_.children) FormatKey(child, child.name, &out);
  return out;
}

RegistryTree RegistryTree::Parse(std::string_view text) {
  RegistryTree tree;
  std::string currentPath;
  bool inKey = false;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Drops the carriage return of a CRLF file so that headers still end in ']' and values in a
    // quote.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // A malformed header, or one naming an invalid path, clears inKey, so the value lines under
      // it are skipped until the next good header.
      inKey = line.size() >= 2 && line.back() == ']' && tree.CreateKey(line.substr(1, line.size() - 2));
      if (inKey) currentPath = std::string(line.substr(1, line.size() - 2));
      continue;
    }
    if (!inKey) continue;
    std::size_t at = 0;
    std::optional<std::string> name;
    if (line.starts_with("@=")) {
      name = "";
      // Pointing at the '=' of "@=" lets the shared check below accept it.
      at = 1;
    } else {
      name = ReadQuoted(line, &at);
      // A quoted empty name is skipped, since an empty name would mean the default value.
      if (!name || name->empty()) continue;
    }
    if (at >= line.size() || line[at] != '=') continue;
    ++at;
    std::optional<std::string> value = ReadQuoted(line, &at);
    // Anything after the value's closing quote discards the whole line.
    if (!value || at != line.size()) continue;
    tree.SetValue(currentPath, *name, *value);
  }
  return tree;
}

namespace {

std::mutex& FileMutex() {
  static std::mutex mutex;
  return mutex;
}

// The file's registry, with FileMutex held: empty when there is no file, nothing when
// the file is there and cannot be read.
std::optional<RegistryTree> ReadLocked(const std::filesystem::path& path, std::string* error) {
  std::error_code code;
  // Only a definite "not there" gives an empty registry. When existence cannot be checked, the
  // read is tried and its failure reported.
  if (!std::filesystem::exists(path, code) && !code) return RegistryTree{};
  std::optional<std::string> text = files::ReadFileWithin(path, kMostRegistryBytes, error);
  if (!text) return std::nullopt;
  return RegistryTree::Parse(*text);
}

}  // namespace

RegistryTree Registry::Read() const {
  return TryRead().value_or(RegistryTree{});
}

std::optional<RegistryTree> Registry::TryRead(std::string* error) const {
  // An empty path is the no-registry setting: reads see an empty tree without touching the disk.
  if (path_.empty()) return RegistryTree{};
  std::lock_guard lock(FileMutex());
  return ReadLocked(path_, error);
}

bool Registry::Update(const std::function<bool(RegistryTree&)>& change, std::string* error) {
  if (path_.empty()) {
    if (error) *error = "no registry file";
    return false;
  }
  // The lock covers read, change and write, so two updates in this process cannot both start from
  // the same old file.
  std::lock_guard lock(FileMutex());
  std::optional<RegistryTree> read = ReadLocked(path_, error);
  if (!read) return false;
  RegistryTree tree = std::move(*read);
  // A refused change leaves the file as it was.
  if (!change(tree)) {
    if (error) *error = "the change was refused";
    return false;
  }
  std::error_code code;
  // The parent folder is created first so that a first write into a fresh data folder can succeed.
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), code);
  return files::WriteFileAtomic(path_, tree.Format(), error);
}

bool Registry::SetValue(std::string_view path, std::string_view name, std::string_view value) {
  return Update([&](RegistryTree& tree) { return tree.SetValue(path, name, value); });
}

bool Registry::DeleteKey(std::string_view path) {
  bool existed = false;
  // The change always answers true, so the file is rewritten even when the key was missing. A true
  // result needs both a good write and a key that existed.
  bool written = Update([&](RegistryTree& tree) {
    existed = tree.DeleteKey(path);
    return true;
  });
  return written && existed;
}

}  // namespace tarvex::com
