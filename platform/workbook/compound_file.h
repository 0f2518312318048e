#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A compound file (the container of .xls files) as a tree of storages and streams.
namespace tarvex::workbook::compound {

// Storages nested deeper than this inside the root are refused: no workbook nests more
// than a few, and the tree is kept shallow enough to walk and free recursively.
inline constexpr std::size_t kMaxStorageDepth = 64;
// A file of more storages and streams than this is refused: a workbook holds a few dozen,
// and what a new file costs to write grows with the square of a storage's members.
inline constexpr std::size_t kMaxEntries = 4096;

struct Entry {
  std::string name;
  bool storage = false;
  std::array<std::uint8_t, 16> classId{};  // storages only
  std::string bytes;                       // streams only
  std::vector<Entry> children;             // storages only
};

// The root storage of the file's bytes; nothing when they are not a compound file, when
// its storages nest deeper than kMaxStorageDepth, when it holds more than kMaxEntries
// storages and streams, or when its streams claim more bytes than the file holds.
std::optional<Entry> Read(std::string_view bytes);

// A new compound file of the same storages, streams and class identifiers.
std::optional<std::string> Write(const Entry& root);

}  // namespace tarvex::workbook::compound
