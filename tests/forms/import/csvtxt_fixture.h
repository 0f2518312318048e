#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "forms/import/csvtxt.h"
#include "platform/desktop/scripted_desktop.h"
#include "platform/files/paths.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/operator_input.h"
#include "platform/program/program.h"
#include "tests/support/message_boxes.h"
#include "tests/support/test_data_folder.h"

namespace tarvex::import::testing {

namespace fs = std::filesystem;

// The main window as the import window sees it: its place and its batch list.
class StubMain : public forms::Form {
 public:
  StubMain() : Form("OKURISagawa") {}
  forms::Slot<grid::GridControl> VSFlexGrid9{this, "VSFlexGrid9"};

 protected:
  void Design() override {
    SetClientSize(15000, 11000);
    VSFlexGrid9->SetCols(51);
    VSFlexGrid9->SetRows(1);
  }
};

// A scripted desktop that lets the test look at the windows while a box is open.
class WatchingDesktop : public desktop::ScriptedDesktop {
 public:
  std::function<void(const desktop::MessageBoxRequest&)> onBox;
  desktop::Answer ShowMessageBox(const desktop::MessageBoxRequest& request) override {
    if (onBox) onBox(request);
    return ScriptedDesktop::ShowMessageBox(request);
  }
};

// The import window over a stand-in main window placed at (2000, 1000), on a data folder
// of its own.
class ImportWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test_support::FreshTestDataFolder("csvtxt_");
    forms::FormRegistry& forms = Program::Forms();
    forms.Reset();
    forms.Register<StubMain>("OKURISagawa");
    forms.Register<csvtxt>("csvtxt");
    forms.SetMain("OKURISagawa");
    main().Move(2000, 1000);
    main().Show();
  }
  void TearDown() override {
    Program::Forms().Reset();
    files::ResetDataFolder();
    fs::remove_all(folder_);
  }

  StubMain& main() { return dynamic_cast<StubMain&>(Program::Forms().Main()); }
  grid::GridControl& batch() { return *main().VSFlexGrid9; }
  csvtxt& Window() { return dynamic_cast<csvtxt&>(*Program::Forms().Get("csvtxt")); }
  // The operator's button: the window is shown modally and stays open for the test.
  csvtxt& Open() {
    csvtxt& w = Window();
    w.ShowModal();
    return w;
  }
  grid::GridControl& work() { return *Window().VSFlexGrid1; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(folder_ / name, std::ios::binary);
    out << bytes;
  }
  // ファイル読込 with the file chosen in the dialog.
  void Read(const std::string& name) {
    desktop_.QueueFile((folder_ / name).string());
    ASSERT_TRUE(forms::input::Click(*Window().Command1));
  }
  void Map(int box, int column) { ASSERT_TRUE(Window().Box(box).SetValue(column)); }

  // The data rows of a grid, each up to its last non-empty cell of columns 1 and on.
  static std::vector<std::vector<std::string>> Cells(const grid::Grid& grid) {
    std::vector<std::vector<std::string>> rows;
    for (int row = 1; row < grid.Rows(); ++row) {
      std::vector<std::string> cells;
      for (int col = 1; col < grid.Cols(); ++col) cells.emplace_back(grid.TextMatrix(row, col));
      while (!cells.empty() && cells.back().empty()) cells.pop_back();
      rows.push_back(cells);
    }
    return rows;
  }
  std::vector<std::string> Boxes() const { return test_support::ShownBoxes(desktop_); }

  fs::path folder_;
  WatchingDesktop desktop_;
  desktop::ScopedDesktop installed_{desktop_};
};

}  // namespace tarvex::import::testing
