#include "tools/tarvex-play/player.h"

#include <signal.h>

#include <array>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "platform/desktop/scripted_desktop.h"
#include "platform/desktop/transcript.h"
#include "platform/files/paths.h"
#include "platform/files/regular_file.h"
#include "platform/forms/form_mailbox.h"
#include "platform/forms/operator_input.h"
#include "platform/grid/grid_control.h"
#include "platform/print/device.h"
#include "platform/print/devices/pdf_device.h"
#include "platform/program/program_end.h"
#include "platform/program/session_signals.h"
#include "tools/tarvex-play/script.h"

namespace tarvex::play {

namespace {

namespace fs = std::filesystem;
using forms::Control;
using forms::Form;

// The first failure: it ends the run, unwinding whatever the program was doing, as a
// killed process would stop.
struct Stop {
  int code;
  int line;
  std::string message;
};
// `restart`: the program is killed and started again.
struct RestartRequest {};
// The script ran out while a modal form was open: the program is killed there.
struct ScriptEnd {};
// The program ended itself at once (Program::End): nothing more of it runs.
struct ProgramEnd {};

// What a script may still do once the program has ended.
bool AllowedAfterEnd(Verb verb) {
  return verb == Verb::Restart || verb == Verb::ExpectFile || verb == Verb::ExpectMessage ||
         verb == Verb::ExpectNoMessage || verb == Verb::ExpectPrinted;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The kinds of queued answers, each taken by the next box of its kind.
enum Queue { kAnswers, kInputs, kFiles, kPrinters, kQueueCount };

// The scripted desktop, which also knows which line queued each answer still waiting,
// and stops the run right after a box that could not take its queued answer.
class PlayerDesktop : public desktop::ScriptedDesktop {
 public:
  // `stop` ends the run with an exit code and a message; it does not return.
  explicit PlayerDesktop(std::function<void(int, std::string)> stop) : stop_(std::move(stop)) {
    SetProblemHandler([this](const desktop::Problem& problem) { problem_ = problem; });
  }

  void Queued(Queue queue, int line) { lines_[queue].push_back(line); }
  // The line of the first queued answer no box took; 0 when all were taken.
  int FirstUnused() const {
    int first = 0;
    for (const std::deque<int>& lines : lines_) {
      if (!lines.empty() && (first == 0 || lines.front() < first)) first = lines.front();
    }
    return first;
  }

 protected:
  desktop::Answer ShowMessageBox(const desktop::MessageBoxRequest& request) override {
    return Shown(kAnswers, [&] { return ScriptedDesktop::ShowMessageBox(request); });
  }
  desktop::InputBoxResult ShowInputBox(const desktop::InputBoxRequest& request) override {
    return Shown(kInputs, [&] { return ScriptedDesktop::ShowInputBox(request); });
  }
  std::optional<std::string> ShowOpenFileDialog(const desktop::FileDialogRequest& request) override {
    return Shown(kFiles, [&] { return ScriptedDesktop::ShowOpenFileDialog(request); });
  }
  std::optional<std::string> ShowSaveFileDialog(const desktop::FileDialogRequest& request) override {
    return Shown(kFiles, [&] { return ScriptedDesktop::ShowSaveFileDialog(request); });
  }
  std::optional<std::string> ShowPrinterDialog(const desktop::PrinterDialogRequest& request) override {
    return Shown(kPrinters, [&] { return ScriptedDesktop::ShowPrinterDialog(request); });
  }

 private:
  template <class Show>
  auto Shown(Queue queue, Show show) -> decltype(show()) {
    int queuedAt = 0;
    if (!lines_[queue].empty()) {
      queuedAt = lines_[queue].front();
      lines_[queue].pop_front();
    }
    problem_.reset();
    auto result = show();  // the box is in the transcript now
    if (problem_) {
      int code = problem_->kind == desktop::ScriptProblem::TextMismatch ? kAnswerProblem : kScriptError;
      stop_(code, problem_->message + " (queued at line " + std::to_string(queuedAt) + ")");
    }
    return result;
  }

  std::function<void(int, std::string)> stop_;
  std::array<std::deque<int>, kQueueCount> lines_;
  std::optional<desktop::Problem> problem_;
};

class Runner {
 public:
  Runner(const Options& options, std::vector<Step> steps, fs::path scriptFolder, const StartUp& startUp)
      : options_(options),
        steps_(std::move(steps)),
        scriptFolder_(std::move(scriptFolder)),
        startUp_(startUp),
        desktop_([this](int code, std::string message) { Fail(code, std::move(message)); }) {}

  Outcome Run();

 private:
  void Start();
  void Kill();
  bool Ended() const;
  void RunLines(Form* modal);
  void Do(const Step& step);

  // Ends what the program is doing by unwinding it. Should a handler swallow the
  // exception, the player throws it again as soon as it gets control back.
  template <class Exception>
  [[noreturn]] void Abort(Exception exception) const {
    stopping_ = std::make_exception_ptr(std::move(exception));
    std::rethrow_exception(stopping_);
  }
  [[noreturn]] void Fail(int code, std::string message) const {
    Abort(Stop{code, line_, std::move(message)});
  }
  void Done(const forms::Result& result) const {
    if (!result) Fail(kScriptError, result.message());
  }
  Form* FormOf(const Target& target) const;
  Control& ControlOf(const Target& target) const;
  grid::GridControl& GridOf(const Target& target) const;
  void RequireCell(const grid::GridControl& grid, const Target& target, int row, int col) const;
  void Pick(const Step& step);

  void Check(bool held, const std::string& failure);
  void Expect(const Step& step);
  void ExpectMessage(const std::optional<std::string>& text);
  void ExpectFile(const Step& step);

  void InstallDevices();
  void Printed(const print::PrintedDocument& printed);
  std::string OutPath(const fs::path& path) const;

  const Options& options_;
  std::vector<Step> steps_;
  fs::path scriptFolder_;
  const StartUp& startUp_;
  fs::path out_;
  int line_ = 0;
  std::size_t next_ = 0;
  bool hasMain_ = false;
  int printed_ = 0;
  std::size_t checkMark_ = 0;  // transcript records before the last check
  PlayerDesktop desktop_;
  std::shared_ptr<print::devices::PdfDevice> pdf_;
  Program::SessionSignals* signals_ = nullptr;  // while the run catches SIGTERM and SIGHUP
  mutable std::exception_ptr stopping_;
};

void Runner::Start() {
  forms::FormRegistry& forms = Program::Forms();
  forms.Reset();
  if (startUp_) startUp_(forms);
  hasMain_ = forms.HasMain();
  if (hasMain_) forms.Main().Show();
}

void Runner::Kill() {
  Program::Forms().Reset();
  Program::Mailbox() = {};
}

// The program has ended once no form of it is loaded any more.
bool Runner::Ended() const {
  if (!hasMain_) return false;
  const forms::FormRegistry& forms = Program::Forms();
  for (const std::string& name : forms.Names()) {
    const Form* form = forms.Existing(name);
    if (form != nullptr && form->IsLoaded()) return false;
  }
  return true;
}

// The operator's session: the top level, or the session with one modal form, which
// lasts until that form unloads or hides.
void Runner::RunLines(Form* modal) {
  while (modal == nullptr || modal->IsModal()) {
    if (stopping_) std::rethrow_exception(stopping_);
    // A signal that arrived is handled here, between two of the operator's actions, as
    // the desktop's event loop handles it.
    if (signals_ != nullptr && signals_->Take()) Program::Forms().EndSession();
    if (next_ >= steps_.size()) {
      if (modal != nullptr) Abort(ScriptEnd{});
      return;
    }
    const Step& step = steps_[next_++];
    line_ = step.line;
    // Once the program has ended, the operator may only start it again or look at the
    // files and boxes it left.
    if (modal == nullptr && Ended() && !AllowedAfterEnd(step.verb))
      Fail(kProgramEnded, "the program has ended");
    Do(step);
  }
}

Form* Runner::FormOf(const Target& target) const {
  if (!Program::Forms().IsRegistered(target.form)) Fail(kScriptError, "no form " + target.form);
  return Program::Forms().Existing(target.form);
}

Control& Runner::ControlOf(const Target& target) const {
  Form* form = FormOf(target);
  if (form == nullptr || !form->IsLoaded()) Fail(kScriptError, "form " + target.form + " is not loaded");
  Control* control = form->FindControl(target.control);
  if (control == nullptr) Fail(kScriptError, target.form + " has no control " + target.control);
  return *control;
}

grid::GridControl& Runner::GridOf(const Target& target) const {
  auto* grid = dynamic_cast<grid::GridControl*>(&ControlOf(target));
  if (grid == nullptr) Fail(kScriptError, target.Spelling() + " is not a grid");
  return *grid;
}

void Runner::RequireCell(const grid::GridControl& grid, const Target& target, int row, int col) const {
  if (!grid.IsCell(row, col)) {
    Fail(kScriptError, target.Spelling() + " has no cell " + std::to_string(row) + "," + std::to_string(col));
  }
}

void Runner::Pick(const Step& step) {
  grid::GridControl& grid = GridOf(step.target);
  RequireCell(grid, step.target, step.row, step.col);
  if (step.shift == 0) return Done(grid.OperatorPick(step.row, step.col, step.button));
  // The same gesture with the shift key held, which the grid's own pick does not take.
  std::weak_ptr<const void> life = grid.LifeToken();
  Done(forms::input::Focus(grid));
  if (life.expired() || !forms::input::CheckOperable(grid)) return;
  grid.PressMouse(step.row, step.col, step.button, step.shift);
  if (!life.expired()) grid.ReleaseMouse(step.row, step.col, step.button, step.shift);
}

void Runner::Do(const Step& step) {
  namespace input = forms::input;
  const Target& target = step.target;
  switch (step.verb) {
    case Verb::Type:
      return Done(input::Type(ControlOf(target), *step.text));
    case Verb::Append:
      return Done(input::Append(ControlOf(target), *step.text));
    case Verb::Clear:
      return Done(input::Clear(ControlOf(target)));
    case Verb::Click:
      return Done(input::Click(ControlOf(target), step.button, step.shift));
    case Verb::DblClick: {
      if (!step.gridCell) return Done(input::DblClick(ControlOf(target)));
      grid::GridControl& grid = GridOf(target);
      RequireCell(grid, target, step.row, step.col);
      return Done(grid.OperatorDoubleClick(step.row, step.col));
    }
    case Verb::Key: {
      Control& control = ControlOf(target);
      // On a grid a move key moves its current cell, or with Shift its selection, as on screen.
      if (auto* grid = dynamic_cast<grid::GridControl*>(&control))
        return Done(grid->OperatorKey(step.keyCode, step.shift));
      return Done(input::Key(control, step.keyCode, step.shift));
    }
    case Verb::Pick:
      return Pick(step);
    case Verb::Select: {
      grid::GridControl& grid = GridOf(target);
      RequireCell(grid, target, step.row, step.col);
      RequireCell(grid, target, step.rowSel, step.colSel);
      return Done(grid.OperatorSelect(step.row, step.col, step.rowSel, step.colSel));
    }
    case Verb::Edit: {
      grid::GridControl& grid = GridOf(target);
      RequireCell(grid, target, step.row, step.col);
      return Done(grid.OperatorEdit(step.row, step.col, *step.text));
    }
    case Verb::Tick:
      return Done(input::Tick(ControlOf(target)));
    case Verb::Untick:
      return Done(input::Untick(ControlOf(target)));
    case Verb::Choose:
      return Done(input::Choose(ControlOf(target)));
    case Verb::Close: {
      Form* form = FormOf(target);
      if (form == nullptr) Fail(kScriptError, "form " + target.form + " is not loaded");
      return Done(input::CloseBox(*form));
    }
    case Verb::Restart:
      Abort(RestartRequest{});
    case Verb::Signal:
      // The real signal, caught as the program catches it.
      if (signals_ == nullptr || signals_->Fd() < 0)
        Fail(kScriptError, "signals cannot be caught in this run");
      ::raise(step.signal);
      return;
    case Verb::SessionEnd:
      return Program::Forms().EndSession();
    case Verb::Answer:
      desktop_.QueueAnswer(step.answer, step.text);
      return desktop_.Queued(kAnswers, step.line);
    case Verb::Input:
      desktop_.QueueInput(step.text);
      return desktop_.Queued(kInputs, step.line);
    case Verb::File:
      // The dialog hands back the full path, as a real one does.
      desktop_.QueueFile(step.text ? std::optional((files::DataFolder() / *step.text).string())
                                   : std::nullopt);
      return desktop_.Queued(kFiles, step.line);
    case Verb::Printer:
      desktop_.QueuePrinter(step.text);
      return desktop_.Queued(kPrinters, step.line);
    case Verb::Clipboard:
      return desktop_.SetClipboardText(*step.text);
    case Verb::Expect:
      return Expect(step);
    case Verb::ExpectMessage:
      return ExpectMessage(step.text);
    case Verb::ExpectNoMessage:
      return ExpectMessage(std::nullopt);
    case Verb::ExpectFile:
      return ExpectFile(step);
    case Verb::ExpectPrinted:
      return Check(printed_ == step.count,
                   std::to_string(printed_) + " documents printed, not " + std::to_string(step.count));
  }
}

void Runner::Check(bool held, const std::string& failure) {
  desktop::Transcript& transcript = desktop_.GetTranscript();
  transcript.Add("check", {std::to_string(line_), held ? "ok" : "failed: " + failure});
  checkMark_ = transcript.Records().size();
  if (!held) Fail(kCheckFailed, failure);
}

void Runner::Expect(const Step& step) {
  const Target& target = step.target;
  const std::string& expected = *step.text;
  Form* form = FormOf(target);
  if (form == nullptr || !form->IsLoaded()) return Check(false, "form " + target.form + " is not loaded");

  std::optional<std::string> actual;
  std::string property = target.property;
  Control* control = form->FindControl(target.control);
  if (control == nullptr) {
    // FORM.Caption, FORM.Visible ...: a property of the form itself.
    actual = target.cell || !property.empty() ? std::nullopt : form->Property(target.control);
    if (!actual) Fail(kScriptError, target.form + " has no control " + target.control);
    property = target.control;
  } else if (target.cell) {
    auto* grid = dynamic_cast<grid::GridControl*>(control);
    if (grid == nullptr) Fail(kScriptError, target.form + "." + target.control + " is not a grid");
    auto [row, col] = *target.cell;
    RequireCell(*grid, target, row, col);
    if (property.empty() || property == "Text") {
      actual = grid->TextMatrix(row, col);
    } else if (property == "BackColor") {
      actual = std::to_string(grid->ShownBackColor(row, col));
    } else {
      Fail(kScriptError, "a cell has no property " + property + " (Text, BackColor)");
    }
  } else {
    if (property.empty()) property = control->DefaultProperty();
    actual = control->Property(property);
    if (!actual) Fail(kScriptError, target.form + "." + target.control + " has no property " + property);
  }

  if (property.ends_with("Color")) {
    std::optional<forms::Color> want = forms::ParseColor(expected);
    if (!want) Fail(kScriptError, "not a colour: " + expected);
    forms::Color is = forms::ParseColor(*actual).value_or(0);
    return Check(is == *want,
                 target.Spelling() + " is " + forms::RgbText(is) + ", not " + forms::RgbText(*want));
  }
  Check(*actual == expected, target.Spelling() + " is " + Quoted(*actual) + ", not " + Quoted(expected));
}

// A box whose text is `text` was shown since the previous check; with nothing, no box was.
void Runner::ExpectMessage(const std::optional<std::string>& text) {
  const std::vector<desktop::TranscriptRecord>& records = desktop_.GetTranscript().Records();
  std::vector<std::string> shown;
  for (std::size_t i = checkMark_; i < records.size(); ++i) {
    if (records[i].kind == "box" && records[i].fields.size() > 2) shown.push_back(records[i].fields[2]);
  }
  std::string list;
  for (const std::string& box : shown) list += (list.empty() ? "" : ", ") + Quoted(box);
  if (!text) return Check(shown.empty(), "a box was shown since the previous check: " + list);
  bool found = std::find(shown.begin(), shown.end(), *text) != shown.end();
  Check(found,
        "no box " + Quoted(*text) + " since the previous check" + (list.empty() ? "" : "; shown: " + list));
}

void Runner::ExpectFile(const Step& step) {
  const std::string& name = *step.text;
  fs::path fixture = scriptFolder_ / step.fixture;
  std::optional<std::string> want = files::ReadFile(fixture);
  if (!want) Fail(kScriptError, "cannot read the fixture " + step.fixture);
  fs::path path = files::ResolvePath(name);
  std::optional<std::string> is = files::ReadFile(path);
  if (!is) return Check(false, "no file " + name);
  std::size_t at = 0;
  while (at < is->size() && at < want->size() && (*is)[at] == (*want)[at]) ++at;
  Check(*is == *want, name + " differs from " + step.fixture + " at byte " + std::to_string(at) + " (" +
                          std::to_string(is->size()) + " bytes, the fixture " + std::to_string(want->size()) +
                          ")");
}

std::string Runner::OutPath(const fs::path& path) const {
  if (path.empty()) return "";
  fs::path relative = path.lexically_relative(out_);
  if (relative.empty() || *relative.begin() == "..") return path.string();
  return relative.string();
}

void Runner::Printed(const print::PrintedDocument& printed) {
  ++printed_;
  desktop_.GetTranscript().Add("print",
                               {printed.form, printed.document, printed.device, std::to_string(printed.pages),
                                OutPath(printed.pdf), OutPath(printed.json)});
}

void Runner::InstallDevices() {
  print::RemoveAllDevices();
  print::devices::PdfDeviceOptions pdf{out_, true};
  // The machine's printers join the program's devices with the print layer's own support.
  pdf_ = options_.printers == Printers::Pdf ? print::devices::InstallHeadlessDevices(pdf)
                                            : print::devices::InstallProgramDevices(pdf);
  print::SetPrintObserver([this](const print::PrintedDocument& printed) { Printed(printed); });
}

Outcome Runner::Run() {
  Program::SetEdition(options_.edition);
  Program::SetToday(options_.today);
  files::SetDataFolder(options_.data);
  out_ = fs::absolute(options_.out).lexically_normal();
  std::error_code ignored;
  fs::create_directories(out_, ignored);
  desktop::ScopedDesktop installed(desktop_);
  desktop_.SetModalLoop([this](Form& form) {
    int outer = line_;
    RunLines(&form);
    line_ = outer;  // what the dialog's closing brings about belongs to the line that opened it
  });
  InstallDevices();

  Program::SetEndHandler([this] { Abort(ProgramEnd{}); });
  Program::SessionSignals signals;
  signals_ = &signals;

  std::optional<Stop> failure;
  bool again = true;
  bool start = true;
  while (again) {
    again = false;
    try {
      if (start) Start();
      start = true;
      RunLines(nullptr);
      if (stopping_) std::rethrow_exception(stopping_);
    } catch (const RestartRequest&) {
      Kill();
      again = true;
    } catch (const ProgramEnd&) {
      // The lines left may only start the program again.
      Kill();
      again = true;
      start = false;
    } catch (const ScriptEnd&) {
    } catch (const Stop& stop) {
      failure = stop;
    } catch (const std::exception& error) {
      failure = Stop{kScriptError, line_, std::string("the program failed: ") + error.what()};
    }
    stopping_ = nullptr;
  }
  if (!failure) {
    if (int unused = desktop_.FirstUnused(); unused != 0) {
      failure = Stop{kAnswerProblem, unused, "no box took this queued answer"};
    }
  }
  Kill();
  signals_ = nullptr;
  Program::SetEndHandler(nullptr);

  print::SetPrintObserver({});
  print::RemoveAllDevices();
  pdf_.reset();
  Program::SetToday(std::nullopt);

  Outcome outcome;
  if (failure) outcome = Outcome{failure->code, failure->line, failure->message, ""};
  desktop_.GetTranscript().Add("end", {std::to_string(outcome.exitCode)});
  outcome.transcript = desktop_.GetTranscript().Text();
  return outcome;
}

}  // namespace

std::string Outcome::FailureText() const {
  if (exitCode == kPassed) return "";
  return std::to_string(line) + ": " + desktop::EscapeField(message);
}

Outcome Play(const Options& options, std::string_view script, const fs::path& scriptFolder,
             const StartUp& startUp) {
  auto parsed = ParseScript(script);
  if (auto* error = std::get_if<ParseError>(&parsed)) {
    desktop::Transcript transcript;
    transcript.Add("end", {std::to_string(kScriptError)});
    return Outcome{kScriptError, error->line, error->message, transcript.Text()};
  }
  Runner runner(options, std::move(std::get<std::vector<Step>>(parsed)), scriptFolder, startUp);
  return runner.Run();
}

}  // namespace tarvex::play
