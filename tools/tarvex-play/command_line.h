#pragma once

#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

#include "tools/tarvex-play/player.h"

namespace tarvex::play {

// tarvex-play [--edition tarvex|quilmar] --data DIR --out DIR [--today YYYY-MM-DD]
//             [--printers pdf|system] SCRIPT
struct CommandLine {
  Options options;
  std::string script;  // a file, or "-" for standard input
};

inline constexpr char kUsage[] =
    "usage: tarvex-play [--edition tarvex|quilmar] --data DIR --out DIR [--today YYYY-MM-DD] "
    "[--printers pdf|system] SCRIPT";

// The arguments after the program's name; the reason when they are not a valid command line.
std::variant<CommandLine, std::string> ParseCommandLine(const std::vector<std::string>& args);

// The whole tool: reads the script (from `in` for "-"), plays it, writes OUT/transcript.txt,
// prints the first failure as "LINE: message" to `err`, and answers the exit code. A
// command line it cannot use is exit code 2.
int RunTool(int argc, const char* const* argv, const StartUp& startUp, std::istream& in, std::ostream& err);

}  // namespace tarvex::play
