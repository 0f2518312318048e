#pragma once

#include "platform/program/program.h"

namespace tarvex {

// Starts a program of the given edition on the Qt desktop: reads the command line
// (--data DIR, --today YYYY-MM-DD), fixes the edition, today and the data folder (made
// when missing), and runs it until the main window has unloaded. Returns the exit code.
int RunProgram(Edition edition, int argc, char** argv);

}  // namespace tarvex
