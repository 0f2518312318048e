#include <iostream>

#include "tools/tarvex-play/command_line.h"

// Until the program's forms exist, the player starts with no window; scripts that need
// forms are run by the tests, which register their own.
int main(int argc, char** argv) {
  return tarvex::play::RunTool(argc, argv, nullptr, std::cin, std::cerr);
}
