#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Text files of lines, as the original's line input reads them (a line ends at
// CR, LF or CR LF) and as it writes them (each line followed by CR LF). Lines
// are raw code page 932 bytes; callers decode.
namespace tarvex::files {

// Calls `each` with every line of `bytes`, in place. A final line without an ending
// still counts; an ending at the very end adds no empty line. An `each` that answers a
// bool stops the walk where it answers false. Whether every line was passed.
template <class Each>
bool ForEachLine(std::string_view bytes, Each&& each) {
  const auto pass = [&each](std::string_view line) {
    if constexpr (std::is_same_v<std::invoke_result_t<Each&, std::string_view>, bool>) {
      return each(line);
    } else {
      each(line);
      return true;
    }
  };
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    if (!pass(bytes.substr(start, i - start))) return false;
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return start >= bytes.size() || pass(bytes.substr(start));
}

// How many lines ForEachLine finds in `bytes`.
inline std::size_t LineCount(std::string_view bytes) {
  std::size_t lines = 0;
  ForEachLine(bytes, [&lines](std::string_view) { ++lines; });
  return lines;
}

// The lines of `bytes` as ForEachLine finds them.
std::vector<std::string> SplitLines(std::string_view bytes);

// Each line followed by CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// nullopt when the file cannot be read.
std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& path, std::string* error = nullptr);

// Rewrites the file atomically with CR LF line endings.
bool WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines,
                std::string* error = nullptr);

}  // namespace tarvex::files
