/*
 * Opens the program's log in the data folder for appending, but first moves a log of
 * kProgramLogBound bytes or more aside as ".1", or empties it when that rename fails.
 */
#include "platform/files/program_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/files/paths.h"
#include "platform/program/program.h"

namespace tarvex::files {

namespace fs = std::filesystem;

fs::path ProgramLog() {
  return DataFolder() / (std::string(Program::Name()) + ".log");
}

Fd OpenProgramLog() {
  const fs::path log = ProgramLog();
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT;
  struct stat status {};
  Fd fd = OpenRegularFile(log, kFlags, nullptr, &status);
  // The size is what fstat says of the descriptor just opened, so a failed open or a smaller log
  // returns at once.
  if (!fd || status.st_size < kProgramLogBound) return fd;
  fs::path older = log;
  older += ".1";
  if (std::rename(log.c_str(), older.c_str()) == 0) return OpenRegularFile(log, kFlags);
  // Nothing to keep it as: it starts anew where it is.
  if (ftruncate(fd.get(), 0) != 0) return {};
  return fd;
}

}  // namespace tarvex::files
