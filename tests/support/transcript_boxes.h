#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace tarvex::test_support {

// The texts of the message boxes of a player's transcript, escaped as the transcript has
// them.
inline std::vector<std::string> BoxTexts(const std::string& transcript) {
  std::vector<std::string> texts;
  std::istringstream lines(transcript);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("box\t", 0) != 0) continue;
    std::size_t field = 0;
    for (int n = 0; n < 3; ++n) field = line.find('\t', field) + 1;
    texts.push_back(line.substr(field, line.find('\t', field) - field));
  }
  return texts;
}

}  // namespace tarvex::test_support
