/*
 * Turns operator script text into Steps, stopping at the first line that cannot be read.
 * ParseScript cuts the text into lines, and Tokenize splits each line into words and quoted
 * strings. Words hands those tokens out from the front, and ParseLine reads the verb's arguments
 * through ParseTarget, Button, Modifiers and Cell. A line parser reports a fault by throwing
 * BadLine, which ParseScript catches and turns into a ParseError carrying the line number. Blank
 * lines and comment-only lines still count toward that number but yield no step.
 */
#include "tools/tarvex-play/script.h"

#include <signal.h>

#include <array>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "platform/desktop/names.h"
#include "platform/forms/control.h"
#include "platform/forms/operator_input.h"

namespace tarvex::play {

namespace {

// quoted records that the token came from double quotes, so Word and String can insist on one form
// and "cancel" in quotes stays text.
struct Token {
  std::string text;
  bool quoted = false;
};

// Thrown inside the parser of one line; becomes a ParseError with its line number.
struct BadLine : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Splits a line into words and double-quoted strings; `#` outside quotes ends the line.
std::vector<Token> Tokenize(std::string_view line) {
  // Each pass of the loop either skips a blank, stops at a comment, reads one quoted string or
  // reads one bare word.
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == '#') {
      // A '#' ends the line only here, outside a string; inside quotes it is kept as ordinary
      // text.
      break;
    } else if (c == '"') {
      // The token starts empty, so "" yields an empty quoted token, which differs from no token at
      // all.
      Token token{"", true};
      ++i;
      while (true) {
        if (i >= line.size()) throw BadLine("a string is not closed");
        char s = line[i++];
        if (s == '"') break;
        if (s != '\\') {
          token.text += s;
          continue;
        }
        // A backslash as the last character on the line leaves the string unclosed rather than
        // escaping anything.
        if (i >= line.size()) throw BadLine("a string is not closed");
        switch (char e = line[i++]) {
          case '"':
          case '\\':
            token.text += e;
            break;
          case 'r':
            token.text += '\r';
            break;
          case 'n':
            token.text += '\n';
            break;
          case 't':
            token.text += '\t';
            break;
          default: {
            // The whole character after the backslash, so that the message stays UTF-8.
            std::size_t end = i;
            while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) ++end;
            // The message shows the lead byte plus its continuation bytes, e.g. a backslash before
            // the two-byte é reports both bytes and not half a character.
            throw BadLine("no escape: a backslash before " + std::string(1, e) +
                          std::string(line.substr(i, end - i)));
          }
        }
      }
      // After the closing quote only a blank, a '#' or the end of the line may follow, so "a"b is
      // rejected.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#')
        throw BadLine("a string must be followed by a blank");
      tokens.push_back(std::move(token));
    } else {
      std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '"' && line[i] != '#') ++i;
      tokens.push_back({std::string(line.substr(start, i - start)), false});
    }
  }
  return tokens;
}

// Accepts only whole non-negative decimal text; "", "-1", "3x" and values beyond int all throw.
int Number(std::string_view text, std::string_view what) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0)
    throw BadLine(std::string(what) + " must be a number, not " + std::string(text));
  return value;
}

// Rejects an empty name and any name holding one of the characters that separate the parts of a
// target.
bool IsName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (c == '.' || c == '[' || c == ']' || c == ',') return false;
  }
  return true;
}

// FORM.CONTROL, FORM.CONTROL.Property, FORM.GRID[ROW,COL][.Property]; a bare FORM only
// where `formAlone`.
Target ParseTarget(std::string_view text, bool withProperty, bool formAlone = false) {
  // For example, "Main.Grid[2,3].Text" gives form Main and control Grid, leaves "[2,3].Text",
  // reads cell (2,3), and takes Text as the property.
  Target target;
  std::size_t dot = text.find('.');
  target.form = text.substr(0, dot);
  if (!IsName(target.form)) throw BadLine("not a form name: " + std::string(text));
  if (dot == std::string_view::npos) {
    if (!formAlone) throw BadLine("expected FORM.CONTROL, not " + std::string(text));
    return target;
  }
  if (formAlone) throw BadLine("expected a form name, not " + std::string(text));
  std::string_view rest = text.substr(dot + 1);
  std::size_t end = rest.find_first_of(".[");
  target.control = rest.substr(0, end);
  if (!IsName(target.control)) throw BadLine("not a control name: " + std::string(text));
  // With no '.' or '[' after the control, nothing is left and the target ends there.
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  if (rest.starts_with("[")) {
    std::size_t close = rest.find(']');
    std::size_t comma = rest.find(',');
    // comma > close also catches a missing comma, because npos is larger than any position.
    if (!withProperty || close == std::string_view::npos || comma > close)
      throw BadLine("expected FORM.GRID[ROW,COL], not " + std::string(text));
    target.cell = std::pair(Number(rest.substr(1, comma - 1), "a row"),
                            Number(rest.substr(comma + 1, close - comma - 1), "a column"));
    rest = rest.substr(close + 1);
  }
  if (rest.empty()) return target;
  // substr(1) drops the separator before the property.
  target.property = rest.substr(1);
  if (!withProperty || !IsName(target.property)) throw BadLine("not a property: " + std::string(text));
  return target;
}

// The words of one line, taken from the front.
class Words {
 public:
  explicit Words(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  bool Empty() const { return next_ >= tokens_.size(); }
  const Token* Peek() const { return Empty() ? nullptr : &tokens_[next_]; }
  // Only an unquoted token can match, so a quoted "left" is never taken as a button.
  bool PeekWord(std::string_view word) const { return Peek() && !Peek()->quoted && Peek()->text == word; }

  const Token& Take(std::string_view what) {
    if (Empty()) throw BadLine("missing " + std::string(what));
    return tokens_[next_++];
  }
  std::string Word(std::string_view what) {
    const Token& token = Take(what);
    if (token.quoted) throw BadLine("expected " + std::string(what) + ", not " + Quoted(token.text));
    return token.text;
  }
  std::string String(std::string_view what) {
    const Token& token = Take(what);
    if (!token.quoted)
      throw BadLine("expected " + std::string(what) + " in double quotes, not " + token.text);
    return token.text;
  }
  // A quoted string, or the word `cancel` (nothing).
  std::optional<std::string> StringOrCancel(std::string_view what) {
    // Only the bare word cancel means nothing; a quoted "cancel" comes back as the text cancel.
    if (PeekWord("cancel")) {
      ++next_;
      return std::nullopt;
    }
    return String(std::string(what) + " or cancel");
  }
  int Count(std::string_view what) { return Number(Word(what), what); }
  // Called last on every line, so any argument a verb did not consume makes the line an error.
  void End() {
    if (!Empty()) {
      const Token& extra = tokens_[next_];
      throw BadLine("unexpected " + (extra.quoted ? Quoted(extra.text) : extra.text));
    }
  }

 private:
  std::vector<Token> tokens_;
  std::size_t next_ = 0;
};

// [+shift] [+ctrl] [+alt], in any order, each once.
int Modifiers(Words& words, bool shiftOnly) {
  // The masks are ORed together, e.g. +shift +ctrl gives kShiftMask | kCtrlMask; a repeated or
  // unknown +word throws.
  int shift = 0;
  while (words.Peek() && !words.Peek()->quoted && words.Peek()->text.starts_with("+")) {
    std::string word = words.Word("a modifier");
    int mask = word == "+shift"  ? forms::kShiftMask
               : word == "+ctrl" ? forms::kCtrlMask
               : word == "+alt"  ? forms::kAltMask
                                 : 0;
    if (mask == 0 || (shiftOnly && mask != forms::kShiftMask) || (shift & mask) != 0)
      throw BadLine("unexpected modifier " + word);
    shift |= mask;
  }
  return shift;
}

// [left|middle|right] before the modifiers; left when none is named.
int Button(Words& words, bool withMiddle) {
  constexpr std::array<std::pair<std::string_view, int>, 3> kButtons = {
      {{"left", forms::kLeftButton}, {"right", forms::kRightButton}, {"middle", forms::kMiddleButton}}};
  for (const auto& [name, button] : kButtons) {
    if (words.PeekWord(name) && (withMiddle || button != forms::kMiddleButton)) {
      words.Word("a button");
      return button;
    }
  }
  return forms::kLeftButton;
}

// Row then column, both unquoted non-negative numbers.
void Cell(Words& words, Step& step) {
  step.row = words.Count("a row");
  step.col = words.Count("a column");
}

struct VerbName {
  std::string_view name;
  Verb verb;
};

// One entry per Verb enumerator, so every verb has exactly one spelling.
constexpr std::array<VerbName, 26> kVerbs = {{
    {"type", Verb::Type},
    {"append", Verb::Append},
    {"clear", Verb::Clear},
    {"click", Verb::Click},
    {"dblclick", Verb::DblClick},
    {"key", Verb::Key},
    {"pick", Verb::Pick},
    {"select", Verb::Select},
    {"edit", Verb::Edit},
    {"tick", Verb::Tick},
    {"untick", Verb::Untick},
    {"choose", Verb::Choose},
    {"close", Verb::Close},
    {"restart", Verb::Restart},
    {"signal", Verb::Signal},
    {"session-end", Verb::SessionEnd},
    {"answer", Verb::Answer},
    {"input", Verb::Input},
    {"file", Verb::File},
    {"printer", Verb::Printer},
    {"clipboard", Verb::Clipboard},
    {"expect", Verb::Expect},
    {"expect-message", Verb::ExpectMessage},
    {"expect-no-message", Verb::ExpectNoMessage},
    {"expect-file", Verb::ExpectFile},
    {"expect-printed", Verb::ExpectPrinted},
}};

Step ParseLine(Words& words) {
  Step step;
  std::string verbName = words.Word("an action");
  bool known = false;
  // The loop does not break; the names are distinct, so at most one entry matches.
  for (const VerbName& v : kVerbs) {
    if (v.name == verbName) {
      step.verb = v.verb;
      known = true;
    }
  }
  if (!known) throw BadLine("unknown action " + verbName);

  // withProperty false rules out both a cell and a property, so a plain FORM.CONTROL is all the
  // caller gets.
  auto control = [&] { step.target = ParseTarget(words.Word("FORM.CONTROL"), false); };
  switch (step.verb) {
    case Verb::Type:
    case Verb::Append:
      control();
      step.text = words.String("the text");
      break;
    case Verb::Clear:
    case Verb::Tick:
    case Verb::Untick:
    case Verb::Choose:
      control();
      break;
    case Verb::Click:
      control();
      step.button = Button(words, true);
      step.shift = Modifiers(words, false);
      break;
    case Verb::DblClick:
      control();
      // The cell is all or nothing: one number alone fails with a missing column.
      if (!words.Empty()) {
        step.gridCell = true;
        Cell(words, step);
      }
      break;
    case Verb::Key: {
      control();
      std::string code = words.Word("a key");
      std::optional<int> keyCode = forms::input::KeyCodeFromName(code);
      if (!keyCode) throw BadLine("unknown key " + code);
      step.keyCode = *keyCode;
      step.shift = Modifiers(words, false);
      break;
    }
    case Verb::Pick:
      control();
      Cell(words, step);
      step.button = Button(words, false);
      step.shift = Modifiers(words, true);
      break;
    case Verb::Select:
      control();
      Cell(words, step);
      step.rowSel = words.Count("a row");
      step.colSel = words.Count("a column");
      break;
    case Verb::Edit:
      control();
      Cell(words, step);
      step.text = words.String("the text");
      break;
    case Verb::Close:
      step.target = ParseTarget(words.Word("a form name"), false, true);
      break;
    case Verb::Restart:
    case Verb::SessionEnd:
    case Verb::ExpectNoMessage:
      break;
    case Verb::Signal: {
      const std::string name = words.Word("TERM or HUP");
      if (name != "TERM" && name != "HUP") throw BadLine("unknown signal " + name + " (TERM, HUP)");
      // Stores the platform signal number so that the player can raise it as is.
      step.signal = name == "TERM" ? SIGTERM : SIGHUP;
      break;
    }
    case Verb::Answer: {
      std::string name = words.Word("yes, no, cancel or ok");
      std::optional<desktop::Answer> answer = desktop::AnswerFromName(name);
      if (!answer) throw BadLine("unknown answer " + name);
      step.answer = *answer;
      // The text is optional; when it is present, the box must start with it.
      if (!words.Empty()) step.text = words.String("the text the box must start with");
      break;
    }
    case Verb::Input:
      step.text = words.StringOrCancel("the text");
      break;
    case Verb::File:
      step.text = words.StringOrCancel("the path");
      break;
    case Verb::Printer:
      step.text = words.StringOrCancel("the printer");
      break;
    case Verb::Clipboard:
    case Verb::ExpectMessage:
      step.text = words.String("the text");
      break;
    case Verb::Expect:
      // Expect takes a property or a cell, unlike the control() verbs.
      step.target = ParseTarget(words.Word("what to check"), true);
      // Colours and counts may stand without quotes: RGB(255,0,0), 12.
      step.text = words.Take("the expected value").text;
      break;
    case Verb::ExpectFile:
      step.text = words.String("the file name");
      step.fixture = words.String("the fixture");
      break;
    case Verb::ExpectPrinted:
      step.count = words.Count("the number of documents");
      break;
  }
  // Rejects trailing tokens, e.g. "clear F.C x" fails on x.
  words.End();
  return step;
}

}  // namespace

std::string Target::Spelling() const {
  // This is the inverse of ParseTarget, e.g. {Main, Grid, (2,3), Text} gives
  // "Main.Grid[2,3].Text".
  std::string text = form;
  if (!control.empty()) text += "." + control;
  if (cell) text += "[" + std::to_string(cell->first) + "," + std::to_string(cell->second) + "]";
  if (!property.empty()) text += "." + property;
  return text;
}

std::variant<std::vector<Step>, ParseError> ParseScript(std::string_view text) {
  // Only a byte order mark at the very start is skipped.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<Step> steps;
  int number = 0;
  // A final newline leaves the text empty, so no extra empty line is counted.
  while (!text.empty()) {
    ++number;
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Dropping the CR lets CRLF files parse the same way as LF files.
    if (line.ends_with('\r')) line.remove_suffix(1);
    try {
      Words words(Tokenize(line));
      // Blank and comment-only lines advance the number but add no step.
      if (words.Empty()) continue;
      steps.push_back(ParseLine(words));
      // The line number is set after a successful parse, so each step points back to its source
      // line for messages.
      steps.back().line = number;
    } catch (const BadLine& error) {
      // Steps parsed so far are discarded, and nothing runs when any line is bad.
      return ParseError{number, error.what()};
    }
  }
  return steps;
}

}  // namespace tarvex::play
