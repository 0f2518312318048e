#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control/host/kz_tovel.h"
#include "control/host/numeric_control_loader.h"
#include "forms/designation/designation_forms.h"
#include "forms/designation/tookurijyou.h"
#include "platform/desktop/scripted_desktop.h"
#include "platform/desktop/today.h"
#include "platform/files/paths.h"
#include "platform/forms/edit_box.h"
#include "platform/forms/form_mailbox.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/property_text.h"
#include "tests/support/file_bytes.h"
#include "tests/support/message_boxes.h"
#include "tests/support/test_data_folder.h"

namespace tarvex::designation::testing {

namespace fs = std::filesystem;

// Stands in for the main window: the designation box and the amount box under the
// main window's names; every change of the amount is logged.
class MainStandIn : public forms::Form {
 public:
  MainStandIn() : Form("OKURISagawa") {}
  forms::Slot<forms::KzText> kzText24{this, "kzText24"};
  forms::Slot<tovelhost::KzTovel> kzTovel1{this, "kzTovel1"};
  std::vector<std::string> amountChanges;

 protected:
  void Design() override {
    kzTovel1->SetDesign({-999999999999999.0, 999999999999999.0, 0, 1, 0.0});
    kzTovel1->Change = [this] { amountChanges.push_back(forms::NumberText(kzTovel1->Value().value_or(0))); };
  }
};

using test_support::ReadBytes;

// A data folder of its own, today fixed at 2010年03月05日, the stand-in main window shown
// and the designation dialog registered.
class DesignationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test_support::FreshTestDataFolder("designation_");
    // The number boxes' library, registered in this data folder's class registry.
    ASSERT_TRUE(tovelhost::EnsureNumericControlRegistered().ok);
    Program::SetToday(desktop::Date{2010, 3, 5});
    Program::Forms().Reset();
    Program::Mailbox() = {};
    forms::FormRegistry& forms = Program::Forms();
    forms.Register<MainStandIn>("OKURISagawa");
    forms.SetMain("OKURISagawa");
    RegisterDesignationForms(forms);
    main().Show();
  }

  void TearDown() override {
    Program::Forms().Reset();
    Program::Mailbox() = {};
    Program::SetToday(std::nullopt);
    files::ResetDataFolder();
    fs::remove_all(folder_);
  }

  MainStandIn& main() { return dynamic_cast<MainStandIn&>(Program::Forms().Main()); }

  // Opens the dialog as the main window opens it: its designation box into the mailbox,
  // then the modal showing, which the scripted desktop leaves open for the test's actions.
  Tookurijyou& Open(const std::string& designation) {
    Program::Mailbox().Designation = designation;
    forms::ShowModal(Program::Forms().Get("Tookurijyou"));
    return dialog();
  }
  Tookurijyou& dialog() { return dynamic_cast<Tookurijyou&>(*Program::Forms().Get("Tookurijyou")); }

  // The message boxes shown, each as "title | text | buttons | default | answer".
  std::vector<std::string> Boxes() const { return test_support::ShownBoxes(desktop_); }

  fs::path folder_;
  desktop::ScriptedDesktop desktop_;
  desktop::ScopedDesktop installed_{desktop_};
};

}  // namespace tarvex::designation::testing
