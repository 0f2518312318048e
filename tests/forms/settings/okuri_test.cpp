#include "forms/settings/okuri.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/settings/settings_forms.h"
#include "platform/desktop/scripted_desktop.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/operator_input.h"
#include "platform/program/program_end.h"
#include "tests/support/message_boxes.h"

namespace tarvex::settings {
namespace {

using ::testing::ElementsAre;
namespace input = forms::input;

// Stands in for the main window: its unloading would save the print history.
class MainStandIn : public forms::Form {
 public:
  // Registered under the same name that SetMain uses, so Main() returns this object and the Yes
  // test can cast it back to read unloads.
  MainStandIn() : Form("OKURISagawa") {}
  int unloads = 0;

 protected:
  // The Yes test expects this to stay 0, showing that ending the program skips unloading.
  void Form_Unload(bool&) override { ++unloads; }
};

// The expected record of the update question: title, text, button set and default, joined by " |
// ". The tests append the given answer.
const char kQuestion[] =
    "バージョンアップ ワード形式マニュアル付き | バージョンアップを実行しますか\r\r"
    "※実行時は「カルネド」を保存せず終了します\r\r※仕様変更をご了承頂いた場合に限ります | "
    "yes-no-cancel | yes";

class OkuriTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Program::Forms().Reset();
    Program::Forms().Register<MainStandIn>("OKURISagawa");
    Program::Forms().SetMain("OKURISagawa");
    RegisterSettingsForms(Program::Forms());
    // Counting replaces ending the process, so a Yes answer can be observed without the test
    // exiting.
    Program::SetEndHandler([this] { ++ends_; });
    Program::Forms().Main().Show();
    forms::ShowModal(Program::Forms().Get("okuri"));
  }
  void TearDown() override {
    Program::SetEndHandler(nullptr);
    Program::Forms().Reset();
  }

  // The dynamic_cast throws std::bad_cast if "okuri" is registered with another type.
  okuri& dialog() { return dynamic_cast<okuri&>(*Program::Forms().Get("okuri")); }

  std::vector<std::string> Boxes() const { return test_support::ShownBoxes(desktop_); }

  desktop::ScriptedDesktop desktop_;
  // Declared after desktop_, so it is built after the desktop and destroyed before it.
  desktop::ScopedDesktop installed_{desktop_};
  int ends_ = 0;
};

TEST_F(OkuriTest, DesignAndClose) {
  okuri& d = dialog();
  EXPECT_EQ(d.Caption(), "設定");
  EXPECT_EQ(d.Command1->Caption(), "閉じる");
  EXPECT_EQ(d.Command1->ToolTipText(), "メニューに戻ります");
  EXPECT_EQ(d.Command4->Caption(), "Update　バージョンアップ");
  EXPECT_EQ(d.UpdateAddress, BuildUpdateAddress());

  ASSERT_TRUE(input::Click(*d.Command1));
  EXPECT_FALSE(d.IsLoaded());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(ends_, 0);
}

TEST_F(OkuriTest, WithoutAnAddressTheCommandSaysSoAndTheProgramGoesOn) {
  dialog().UpdateAddress.clear();
  ASSERT_TRUE(input::Click(*dialog().Command4));
  EXPECT_THAT(Boxes(), ElementsAre("バージョンアップ | 更新先のアドレスが設定されていません | ok | ok | ok"));
  EXPECT_TRUE(desktop_.OpenedUrls().empty());
  EXPECT_EQ(ends_, 0);
  EXPECT_TRUE(dialog().IsLoaded());
}

TEST_F(OkuriTest, TheBuildWithoutAnAddressSaysSo) {
  if (!BuildUpdateAddress().empty()) GTEST_SKIP() << "this build has an update address";
  ASSERT_TRUE(input::Click(*dialog().Command4));
  EXPECT_THAT(Boxes(), ElementsAre("バージョンアップ | 更新先のアドレスが設定されていません | ok | ok | ok"));
  EXPECT_EQ(ends_, 0);
}

TEST_F(OkuriTest, NoOrCancelKeepsTheDialogOpenAndTheProgramRunning) {
  dialog().UpdateAddress = "https://example.com/update.zip";
  desktop_.QueueAnswer(desktop::Answer::No);
  ASSERT_TRUE(input::Click(*dialog().Command4));
  desktop_.QueueAnswer(desktop::Answer::Cancel);
  ASSERT_TRUE(input::Click(*dialog().Command4));
  // Each click shows one box, so the records follow the click order, each ending with its queued
  // answer.
  EXPECT_THAT(Boxes(), ElementsAre(std::string(kQuestion) + " | no", std::string(kQuestion) + " | cancel"));
  EXPECT_TRUE(desktop_.OpenedUrls().empty());
  EXPECT_EQ(ends_, 0);
  EXPECT_TRUE(dialog().IsLoaded());
}

TEST_F(OkuriTest, YesOpensTheAddressAndEndsWithoutUnloadingAnything) {
  dialog().UpdateAddress = "https://example.com/update.zip";
  desktop_.QueueAnswer(desktop::Answer::Yes);
  ASSERT_TRUE(input::Click(*dialog().Command4));
  EXPECT_THAT(Boxes(), ElementsAre(std::string(kQuestion) + " | yes"));
  EXPECT_THAT(desktop_.OpenedUrls(), ElementsAre("https://example.com/update.zip"));
  EXPECT_EQ(ends_, 1);
  auto& main = dynamic_cast<MainStandIn&>(Program::Forms().Main());
  EXPECT_TRUE(main.IsLoaded());
  EXPECT_EQ(main.unloads, 0);
}

TEST(ProgramEndTest, WithoutAHandlerTheProcessEndsAtOnce) {
  // With no handler, End must exit with code 0 by itself. If it returned, std::abort would fail
  // the expected exit status.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Program::SetEndHandler(nullptr);
        Program::End();
        std::abort();
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tarvex::settings
