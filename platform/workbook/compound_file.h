#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A compound file (the container of .xls files) as a tree of storages and streams.
namespace tarvex::workbook::compound {

struct Entry {
  std::string name;
  bool storage = false;
  std::array<std::uint8_t, 16> classId{};  // storages only
  std::string bytes;                       // streams only
  std::vector<Entry> children;             // storages only
};

// The root storage of the file's bytes; nothing when they are not a compound file.
std::optional<Entry> Read(std::string_view bytes);

// A new compound file of the same storages, streams and class identifiers.
std::optional<std::string> Write(const Entry& root);

}  // namespace tarvex::workbook::compound
