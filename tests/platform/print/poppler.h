#pragma once

#include <stdio.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace tarvex::print {

// What poppler's tools read back from a PDF.
inline std::string RunTool(const std::string& command, const std::filesystem::path& pdf) {
  // pdftotext writes to a file unless told "-"; pdffonts and pdfinfo write to stdout.
  bool toFile = command.rfind("pdftotext", 0) == 0;
  std::string line = command + " '" + pdf.string() + (toFile ? "' - 2>/dev/null" : "' 2>/dev/null");
  std::string out;
  if (FILE* pipe = popen(line.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

struct Word {
  double xMin, yMin, xMax, yMax;  // points from the top-left corner
  std::string text;
};

// The words of every page, or of page `page` (from 1) alone.
inline std::vector<Word> Words(const std::filesystem::path& pdf, int page = 0) {
  std::string only = std::to_string(page);
  std::string html =
      RunTool(page > 0 ? "pdftotext -bbox -f " + only + " -l " + only : "pdftotext -bbox", pdf);
  std::vector<Word> words;
  static const std::regex word(
      R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
  for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it) {
    const auto& m = *it;
    words.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
  }
  return words;
}

}  // namespace tarvex::print
