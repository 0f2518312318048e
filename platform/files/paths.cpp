#include "platform/files/paths.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/files/lookup_memory.h"
#include "platform/program/program.h"

namespace tarvex::files {

namespace fs = std::filesystem;

namespace {

std::mutex dataMutex;
std::optional<fs::path> dataFolder;
LookupStamp dataFolderMade;  // under dataMutex
std::atomic<std::uint64_t> dataFolderChanges{0};

// An absolute, lexically clean folder without a trailing separator.
fs::path CleanFolder(const fs::path& folder) {
  std::error_code ec;
  fs::path absolute = fs::absolute(folder, ec);
  if (ec) absolute = folder;
  fs::path clean = absolute.lexically_normal();
  if (!clean.has_filename() && clean.has_relative_path()) clean = clean.parent_path();
  return clean;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return ".";
}

fs::path DefaultDataFolder() {
  const fs::path name{std::string(Program::Name())};
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/')
    return fs::path(xdg) / name;
  return fs::path(HomeFolder()) / ".local" / "share" / name;
}

// The data folder set, or the default one; dataMutex is held.
const fs::path& KnownDataFolder() {
  if (!dataFolder) dataFolder = CleanFolder(DefaultDataFolder());
  return *dataFolder;
}

// A failure shows when a file in the folder is opened.
bool CreateFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  return !ec;
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> components;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (end > start) components.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

// "." is dropped and ".." takes back the component before it, never climbing
// above the folder the components are taken in.
std::vector<std::string> Flatten(const std::vector<std::string>& components) {
  std::vector<std::string> flat;
  for (const std::string& component : components) {
    if (component == ".") continue;
    if (component == "..") {
      if (!flat.empty()) flat.pop_back();
      continue;
    }
    flat.push_back(component);
  }
  return flat;
}

bool EntryExists(const fs::path& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` spelled like `name` without regard to ASCII case, the
// first in byte order when several are; nullopt when none is. `unread` tells a
// folder that could not be read (perhaps missing).
std::optional<std::string> MatchIgnoringCase(const fs::path& folder, std::string_view name, bool* unread = nullptr) {
  DIR* dir = opendir(folder.c_str());
  if (unread != nullptr) *unread = dir == nullptr;
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(dir)) {
    std::string_view candidate = entry->d_name;
    if (candidate == "." || candidate == "..") continue;
    if (!EqualsIgnoringAsciiCase(candidate, name)) continue;
    if (!best || candidate < *best) best = std::string(candidate);
  }
  closedir(dir);
  return best;
}

// Joins the components to `base`, each spelled as the entry on disk that it
// names. From the first component that names nothing on, the spelling is kept.
// With `makeBase`, `base` is made when missing, as found by the first look into it:
// a folder that was missing holds nothing, so nothing in it is matched either way.
fs::path MatchComponents(fs::path base, const std::vector<std::string>& components, bool makeBase = false) {
  if (makeBase && components.empty()) CreateFolder(base);
  bool matching = true;
  for (const std::string& component : components) {
    const bool inBase = std::exchange(makeBase, false);
    if (matching && !EntryExists(base / component)) {
      bool unread = false;
      std::optional<std::string> found = MatchIgnoringCase(base, component, &unread);
      if (inBase && unread) CreateFolder(base);
      if (found) {
        base /= *found;
        continue;
      }
      matching = false;
    }
    base /= component;
  }
  return base;
}

// The rest of `path` after `folder` and a separator (or nothing), when
// `path` lies in `folder`.
std::optional<std::string_view> InFolder(std::string_view path, std::string_view folder) {
  if (folder.empty() || path.substr(0, folder.size()) != folder) return std::nullopt;
  std::string_view rest = path.substr(folder.size());
  if (!rest.empty() && !IsSeparator(rest.front()) && !IsSeparator(folder.back())) return std::nullopt;
  return rest;
}

}  // namespace

void SetDataFolder(const fs::path& folder) {
  std::lock_guard lock(dataMutex);
  dataFolder = CleanFolder(folder);
  dataFolderMade.Clear();
  dataFolderChanges.fetch_add(1);
  CreateFolder(*dataFolder);
}

const fs::path& DataFolder() {
  std::lock_guard lock(dataMutex);
  const fs::path& folder = KnownDataFolder();
  // Within a run of work the folder made (or found) once is taken as there.
  if (!dataFolderMade.Fresh() && CreateFolder(folder)) dataFolderMade.Stamp();
  return folder;
}

std::optional<fs::path> CurrentDataFolder() {
  std::lock_guard lock(dataMutex);
  return dataFolder;
}

void ResetDataFolder() {
  std::lock_guard lock(dataMutex);
  dataFolder.reset();
  dataFolderMade.Clear();
  dataFolderChanges.fetch_add(1);
}

std::uint64_t DataFolderChanges() {
  return dataFolderChanges.load();
}

std::string ProgramFolder() {
  return DataFolder().string();
}

fs::path ResolvePath(std::string_view systemPath) {
  // The data folder is made when missing, as DataFolder() makes it, but only once
  // the path's first look into it finds it missing.
  fs::path data;
  {
    std::lock_guard lock(dataMutex);
    data = KnownDataFolder();
  }
  const std::string programFolder = data.string();

  std::string_view inData = systemPath;
  if (std::optional<std::string_view> rest = InFolder(systemPath, programFolder)) {
    inData = *rest;  // The program folder followed by "\name".
  } else if (systemPath.size() >= 2 && IsAsciiLetter(systemPath[0]) && systemPath[1] == ':') {
    inData = systemPath.substr(2);  // "X:\name", "X:\dvwinv5\..." and the drive-relative "X:name".
  } else if (!systemPath.empty() && systemPath.front() == '/') {
    // A native path, as a file dialog gives it: it stays where it is.
    CreateFolder(data);
    return MatchComponents("/", Flatten(SplitComponents(systemPath)));
  }

  std::vector<std::string> components = Flatten(SplitComponents(inData));
  if (!components.empty() && EqualsIgnoringAsciiCase(components.front(), "dvwinv5")) {
    components.front() = "dvwinv5";
  }
  return MatchComponents(data, components, true);
}

std::string ShownPath(std::string_view systemPath) {
  return ResolvePath(systemPath).string();
}

}  // namespace tarvex::files
