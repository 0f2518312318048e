/*
 * Runs the play tool with the program's start-up and the standard streams.
 */
#include <iostream>

#include "app/startup.h"
#include "tools/tarvex-play/command_line.h"

int main(int argc, char** argv) {
  return tarvex::play::RunTool(argc, argv, tarvex::StartProgram, std::cin, std::cerr);
}
