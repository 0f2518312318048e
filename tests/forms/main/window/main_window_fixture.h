#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "forms/main/window/okuri_sagawa.h"
#include "platform/desktop/scripted_desktop.h"
#include "platform/desktop/today.h"
#include "platform/files/paths.h"
#include "platform/forms/form_mailbox.h"
#include "platform/forms/form_registry.h"
#include "platform/program/program.h"
#include "platform/text/cp932.h"
#include "tests/support/file_bytes.h"
#include "tests/support/test_data_folder.h"
#include "tests/support/transcript_boxes.h"
#include "tools/tarvex-play/player.h"

namespace tarvex::main_window::testing {

namespace fs = std::filesystem;

// A line of a list file (50 columns) or of the history file (14 columns): the given
// cells at their columns, every field followed by a TAB, an empty one written as one
// blank, then " " CR LF; code page 932.
inline std::string RowLine(const std::map<int, std::string>& cells, int columns) {
  std::string line;
  for (int col = 1; col <= columns; ++col) {
    auto it = cells.find(col);
    line += (it == cells.end() ? std::string(" ") : it->second) + "\t";
  }
  return text::EncodeCp932(line + " \r\n");
}
inline std::string ListLine(const std::map<int, std::string>& cells) {
  return RowLine(cells, 50);
}
inline std::string HistoryLine(const std::map<int, std::string>& cells) {
  return RowLine(cells, 14);
}

// A main settings file: 20-byte records, each text blank-padded; records not given
// are left as NUL bytes.
inline std::string SettingsBytes(const std::map<int, std::string>& records) {
  std::string bytes(204 * 20, '\0');
  for (const auto& [n, text] : records) {
    std::string record = text;
    record.resize(20, ' ');
    bytes.replace((n - 1) * 20, 20, record);
  }
  return bytes;
}

using test_support::BoxTexts;

// Runs the script `script` of `scriptFolder` through the player with the given edition and
// folders, today being 2010年03月05日, as the program run by the player (started by
// `startUp`); its checks must all hold.
inline play::Outcome PlayScriptWith(play::Options options, const fs::path& scriptFolder,
                                    const std::string& script, const play::StartUp& startUp = StartProgram) {
  options.today = desktop::Date{2010, 3, 5};
  play::Outcome outcome =
      play::Play(options, test_support::ReadBytes(scriptFolder / script), scriptFolder, startUp);
  EXPECT_EQ(outcome.exitCode, play::kPassed) << script << ": " << outcome.FailureText() << "\n"
                                             << outcome.transcript;
  return outcome;
}

// The same on the data folder, its output going to a folder beside it that is removed
// afterwards.
inline play::Outcome PlayScript(const fs::path& data, const fs::path& scriptFolder, const std::string& script,
                                const play::StartUp& startUp = StartProgram) {
  play::Options options;
  options.data = data;
  options.out = test_support::FreshFolderBeside(data, "_out");
  play::Outcome outcome = PlayScriptWith(options, scriptFolder, script, startUp);
  fs::remove_all(options.out);
  return outcome;
}

// Runs the main window against a data folder of its own, on the scripted desktop.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test_support::FreshTestDataFolder("main_window_");
    Program::SetEdition(Edition::Tarvex);
    Program::SetToday(desktop::Date{2010, 3, 5});
    Program::Forms().Reset();
    Program::Mailbox() = {};
  }

  void TearDown() override {
    Program::Forms().Reset();
    Program::Mailbox() = {};
    Program::SetToday(std::nullopt);
    files::ResetDataFolder();
    fs::remove_all(folder_);
  }

  // The program starts: forms registered, the main window shown as the desktop shows it.
  OKURISagawa& Start() {
    forms::FormRegistry& forms = Program::Forms();
    forms.Reset();
    Program::Mailbox() = {};
    StartProgram(forms);
    forms.Main().Show();
    return dynamic_cast<OKURISagawa&>(forms.Main());
  }

  // The process is killed: the forms go without any handler running.
  void Kill() {
    Program::Forms().Reset();
    Program::Mailbox() = {};
  }

  // Runs `script` of `scripts` on this test's data folder as `edition` would; its checks
  // must all hold.
  play::Outcome PlayAs(Edition edition, const fs::path& scripts, const std::string& script) {
    play::Options options;
    options.edition = edition;
    options.data = folder_;
    options.out = test_support::FreshFolderBeside(folder_, "_out");
    play::Outcome outcome = PlayScriptWith(options, scripts, script);
    fs::remove_all(options.out);
    return outcome;
  }

  fs::path PathOf(const std::string& name) const { return folder_ / name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(PathOf(name), std::ios::binary);
    out << bytes;
  }

  std::string Read(const std::string& name) const { return test_support::ReadBytes(PathOf(name)); }

  // Every file of the data folder with its bytes ("<dir>" for a folder), but for the
  // class registry, which the start-up fills once for the number boxes.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (name == "com-registry.txt") continue;
      files[name] = entry.is_directory() ? "<dir>" : Read(name);
    }
    return files;
  }

  // The transcript records of one kind, each as its fields joined by " | ".
  std::vector<std::string> Records(const std::string& kind) const {
    std::vector<std::string> found;
    for (const auto& record : desktop_.GetTranscript().Records()) {
      if (record.kind != kind) continue;
      std::string text;
      for (const auto& field : record.fields) text += (text.empty() ? "" : " | ") + field;
      found.push_back(text);
    }
    return found;
  }

  // A data folder as a program left it: two shipments, one batch row, settings with
  // offsets, texts and codes, and one history entry.
  void WriteFixtureFiles() const {
    Write("TOOKRIDD.vkr", ListLine({{1, "Sender A"}, {5, "123-4567"}, {21, "Recipient A"}}) +
                              ListLine({{1, "Sender B"}, {30, "帯12"}}));
    Write("TOOKRIDD9.vkr", ListLine({{1, "Batch 1"}, {41, "Item"}}));
    Write("okriichi.vkr", SettingsBytes({{1, "5"},
                                         {3, "12"},
                                         {4, "-7"},
                                         {26, "3"},
                                         {27, "00120"},
                                         {28, "-4-56789"},
                                         {29, "ABCDE"},
                                         {30, "FGHIJ"},
                                         {31, "KLMNO"},
                                         {32, "8"},
                                         {35, "-2"},
                                         {200, "YO123"},
                                         {201, "FK77"},
                                         {202, "03-1111-2222"},
                                         {203, "ACME"},
                                         {204, "CUST9"}}));
    Write("okridatast.vkr", HistoryLine({{1, "2010年03月01日"}, {2, "Sender A"}}) +
                                HistoryLine({{1, "佐川"}, {2, "Recipient A"}}) + HistoryLine({{1, "1"}}));
  }

  fs::path folder_;
  desktop::ScriptedDesktop desktop_;
  desktop::ScopedDesktop installed_{desktop_};
};

}  // namespace tarvex::main_window::testing
