#pragma once

#include "platform/program/program.h"

namespace tarvex {

// Starts a program of the given edition: reads the command line (--data DIR),
// fixes the edition and the data folder, and runs it. Returns the exit code.
int RunProgram(Edition edition, int argc, char** argv);

}  // namespace tarvex
