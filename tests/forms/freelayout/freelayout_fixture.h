#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/freelayout/freelayout_forms.h"
#include "forms/freelayout/template_output.h"
#include "platform/desktop/scripted_desktop.h"
#include "platform/forms/edit_box.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/static_controls.h"
#include "platform/program/program.h"
#include "platform/workbook/recording_report.h"
#include "tests/support/message_boxes.h"
#include "tests/support/test_data_folder.h"

namespace tarvex::freelayout {

// Stands in for the main window: its entry boxes, its "自由ﾚｲｱｳﾄ" button and label.
class MainStandIn : public forms::Form {
 public:
  MainStandIn() : Form("OKURISagawa") {
    for (int n = 1; n <= 21; ++n) boxes_.emplace_back(this, "kzText" + std::to_string(n));
  }
  forms::Slot<forms::CommandButton> Command20{this, "Command20"};
  forms::Slot<forms::Label> Label1{this, "Label1"};

  forms::KzText& Box(int n) { return *boxes_.at(static_cast<std::size_t>(n - 1)); }

 private:
  std::deque<forms::Slot<forms::KzText>> boxes_;
};

// A desktop that keeps the Open dialogs' requests.
class OutputDesktop : public desktop::ScriptedDesktop {
 public:
  std::vector<desktop::FileDialogRequest> requests;

 protected:
  std::optional<std::string> ShowOpenFileDialog(const desktop::FileDialogRequest& request) override {
    requests.push_back(request);
    return ScriptedDesktop::ShowOpenFileDialog(request);
  }
};

// The free-layout forms over the stand-in main window, in the edition asked for, with
// every report a recording one.
class FreeLayoutTest : public ::testing::Test {
 protected:
  void StartIn(Edition edition) {
    test_support::FreshTestDataFolder("freelayout-");
    Program::SetEdition(edition);
    Program::Forms().Reset();
    Program::Forms().Register<MainStandIn>("OKURISagawa");
    Program::Forms().SetMain("OKURISagawa");
    RegisterFreeLayoutForms(Program::Forms());
    Program::Forms().Main().Show();
    saved_ = TemplateReports();
    TemplateReports() = [this](TemplateKind kind) {
      kinds.push_back(kind);
      return std::make_unique<workbook::RecordingReport>(log);
    };
  }
  void SetUp() override { StartIn(Edition::Tarvex); }
  void TearDown() override {
    TemplateReports() = saved_;
    Program::Forms().Reset();
    Program::SetEdition(Edition::Tarvex);
  }

  MainStandIn& Main() { return dynamic_cast<MainStandIn&>(Program::Forms().Main()); }
  std::vector<std::string> Boxes() const { return test_support::ShownBoxes(desktop_); }

  std::shared_ptr<workbook::RecordingReport::Log> log = std::make_shared<workbook::RecordingReport::Log>();
  std::vector<TemplateKind> kinds;
  OutputDesktop desktop_;
  desktop::ScopedDesktop installed_{desktop_};
  // The reports the program makes, put back at the end.
  ReportMaker saved_;
};

}  // namespace tarvex::freelayout
