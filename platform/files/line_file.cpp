/*
 * Turns line vectors into file bytes and back: reading splits with ForEachLine, and writing joins
 * each line with CR LF and replaces the file through WriteFileAtomic.
 */
#include "platform/files/line_file.h"

#include "platform/files/atomic_file.h"
#include "platform/files/regular_file.h"

namespace tarvex::files {

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  ForEachLine(bytes, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  // Sizes the buffer up front with two CR LF bytes per line, so {"ab", ""} needs 6 bytes and gives
  // "ab\r\n\r\n".
  for (const std::string& line : lines) size += line.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& path, std::string* error) {
  std::optional<std::string> bytes = ReadFile(path, error);
  if (!bytes) return std::nullopt;
  return SplitLines(*bytes);
}

bool WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines,
                std::string* error) {
  return WriteFileAtomic(path, JoinLinesCrLf(lines), error);
}

}  // namespace tarvex::files
