#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "forms/main/main_data/file_result.h"
#include "platform/grid/grid.h"
#include "platform/text/cp932.h"

// What every load of a list or history file must give, whatever the bytes: no cell that
// could split a line or carries the blanks a load trims; and a file that, saved and
// loaded twice, stays the same (the first rounds turn undecodable bytes into "?" and
// NULs into trimmed blanks).
template <class Setup, class Append, class Bytes>
void CheckRowFile(std::string_view bytes, int firstRow, int firstCol, int lastCol, Setup setup, Append append,
                  Bytes save) {
  auto load = [&](std::string_view from, tarvex::grid::Grid& grid) {
    setup(grid);
    append(grid, from);
    for (int row = firstRow; row < grid.Rows(); ++row) {
      for (int col = firstCol; col <= lastCol; ++col) {
        const std::string_view cell = grid.TextMatrix(row, col);
        if (cell.find_first_of("\t\r\n") != std::string::npos) std::abort();
        if (!cell.empty() && (cell.front() == ' ' || cell.back() == ' ')) std::abort();
      }
    }
  };
  tarvex::grid::Grid grid;
  load(bytes, grid);
  std::string first = save(grid);
  load(first, grid);
  int rows = grid.Rows();
  std::string second = save(grid);
  load(second, grid);
  if (grid.Rows() != rows || save(grid) != second) std::abort();
}

// What a start makes of the bytes as a file in the data folder: a file that is not code
// page 932 text is put aside, moved as it was byte for byte, so that no save lands on it;
// a file that is read gives rows that, saved and read again, are the same rows, and a
// file already in the writer's form is written back as it was.
template <class Load, class Bytes>
void CheckRowFileOnDisk(std::string_view bytes, int firstRow, int lastCol, int rowsPerEntry, Load load,
                        Bytes save) {
  namespace fs = std::filesystem;
  namespace md = tarvex::main_data;
  // In memory where the system offers it, as every aside copy is flushed to its disk;
  // gone when the run ends.
  struct Folder {
    fs::path path;
    Folder() {
      std::string name = fs::is_directory("/dev/shm") ? "/dev/shm/tarvex_row_file_XXXXXX" : "/tmp/tarvex_row_file_XXXXXX";
      if (mkdtemp(name.data()) == nullptr) std::abort();
      path = name;
    }
    ~Folder() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  };
  static const Folder made;
  const fs::path& folder = made.path;
  fs::remove_all(folder);
  fs::create_directory(folder);
  const fs::path path = folder / "rows.vkr";
  auto write = [&path](std::string_view what) {
    std::ofstream(path, std::ios::binary).write(what.data(), static_cast<std::streamsize>(what.size()));
  };
  auto read = [](const fs::path& from) {
    std::ifstream in(from, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };

  write(bytes);
  tarvex::grid::Grid first;
  const md::LoadResult loaded = load(first, path);
  if (loaded.status == md::LoadStatus::kKeptAsBackup) {
    if (fs::exists(path) || read(loaded.backup) != bytes) std::abort();
    // An input is small, so the memory never runs short for it: a file put aside for its
    // bytes is damaged, and told so.
    if (loaded.cause != md::AsideCause::kDamaged) std::abort();
    return;
  }
  if (loaded.status != md::LoadStatus::kLoaded) std::abort();
  const std::string written = save(first);
  write(written);
  tarvex::grid::Grid again;
  if (load(again, path).status != md::LoadStatus::kLoaded || again.Rows() != first.Rows()) std::abort();
  for (int row = firstRow; row < first.Rows(); ++row) {
    for (int col = 0; col < first.Cols(); ++col) {
      if (again.TextMatrix(row, col) != first.TextMatrix(row, col)) std::abort();
    }
  }
  if (save(again) != written) std::abort();

  // The writer's form: whole entries of lines, each of lastCol fields and a TAB, then
  // " " CR LF, a field one blank or text without blanks at its ends that decodes and
  // encodes back to itself.
  bool canonical = true;
  int lines = 0;
  std::string_view rest = bytes;
  while (canonical && !rest.empty()) {
    const std::size_t end = rest.find("\r\n");
    canonical = end != std::string_view::npos && end >= 1 && rest[end - 1] == ' ';
    if (!canonical) break;
    std::string_view line = rest.substr(0, end - 1);
    rest.remove_prefix(end + 2);
    ++lines;
    for (int col = 1; canonical && col <= lastCol; ++col) {
      const std::size_t tab = line.find('\t');
      const std::string_view field = line.substr(0, tab);
      canonical = tab != std::string_view::npos && !field.empty() &&
                  field.find_first_of("\r\n") == std::string_view::npos &&
                  (field == " " || (field.front() != ' ' && field.back() != ' ' &&
                                    tarvex::text::EncodeCp932(tarvex::text::DecodeCp932(field)) == field));
      line.remove_prefix(tab + 1);
    }
    canonical = canonical && line.empty();
  }
  if (canonical && lines % rowsPerEntry == 0 && written != bytes) std::abort();
}
