#include "platform/files/line_file.h"

#include "platform/files/atomic_file.h"

namespace tarvex::files {

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines.emplace_back(bytes.substr(start, i - start));
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
  return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
  std::size_t size = 0;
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
