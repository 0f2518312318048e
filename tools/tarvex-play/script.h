#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/desktop/desktop.h"

// The operator script: one action a line, read whole before the run starts so that a
// line the player cannot read stops the run before anything happened.
namespace tarvex::play {

enum class Verb {
  Type,
  Append,
  Clear,
  Click,
  DblClick,
  Key,
  Pick,
  Select,
  Edit,
  Tick,
  Untick,
  Choose,
  Close,
  Restart,
  Signal,
  SessionEnd,
  Answer,
  Input,
  File,
  Printer,
  Clipboard,
  Expect,
  ExpectMessage,
  ExpectNoMessage,
  ExpectFile,
  ExpectPrinted,
};

// What a line names: FORM, FORM.CONTROL, FORM.CONTROL.Property, FORM.GRID[ROW,COL] or
// FORM.GRID[ROW,COL].Property. An empty control names the form itself.
struct Target {
  std::string form;
  std::string control;
  std::optional<std::pair<int, int>> cell;
  std::string property;

  // As the script spells it, for messages.
  std::string Spelling() const;
};

// One line of the script, parsed. Only the fields of its verb are filled.
struct Step {
  int line = 0;
  Verb verb = Verb::Restart;
  Target target;
  // Typed or expected text, the queued input, file, printer or clipboard text, the box
  // text to start with (answer), the file name (expect-file). Nothing for `cancel`.
  std::optional<std::string> text;
  std::string fixture;  // expect-file
  int button = 1;       // forms::MouseButton
  int shift = 0;        // forms::ShiftState
  int keyCode = 0;
  int row = 0, col = 0, rowSel = 0, colSel = 0;
  int count = 0;   // expect-printed
  int signal = 0;  // signal: SIGTERM or SIGHUP
  desktop::Answer answer = desktop::Answer::Ok;
  bool gridCell = false;  // dblclick on a grid cell
};

struct ParseError {
  int line = 0;
  std::string message;
};

// The steps of a UTF-8 script (a leading byte order mark is skipped; lines end at LF,
// a CR before it is dropped), or the first line that is not a valid action.
std::variant<std::vector<Step>, ParseError> ParseScript(std::string_view text);

}  // namespace tarvex::play
