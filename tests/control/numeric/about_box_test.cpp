// The about box's model: its texts, the hidden trigger, the credits' timing and painting, and the
// bounded registry read behind the system-information button.
#include "control/numeric/about_box.h"

#include <gtest/gtest.h>

#include "control/numeric/tovel_control.h"
#include "platform/com/property_page.h"
#include "tests/control/numeric/recording_engine.h"

namespace tarvex::tovel {
namespace {

TEST(TovelAboutBox, TextsAndPlacement) {
  EXPECT_EQ(BuildLine("7.0.0.11"), "kzTovel ActiveX Control -  (Build:7.0.0.11)");
  AboutTexts texts;
  CreateAboutBox("7.0.0.11")->Texts(&texts);
  EXPECT_EQ(texts.title, "Entrix Pro ﾊﾞｰｼﾞｮﾝ情報");
  EXPECT_EQ(texts.product, "Entrix Pro Ver.7.0J");
  EXPECT_EQ(texts.buildLine, "kzTovel ActiveX Control -  (Build:7.0.0.11)");
  EXPECT_EQ(texts.systemInfo, "ｼｽﾃﾑ情報(&S)");
  EXPECT_FALSE(texts.systemInfoEnabled);
  EXPECT_FALSE(texts.legalNotice.empty());
  // Halves toward zero, also for a screen narrower than the box.
  EXPECT_EQ(CentreOnScreen(1920, 1080, 333, 277), (std::pair{793, 401}));
  EXPECT_EQ(CentreOnScreen(300, 200, 333, 277), (std::pair{-16, -38}));
  for (std::string_view entry : CreditsList()) {
    EXPECT_TRUE(entry.empty() || entry.back() == '\t' || entry.back() == '\f') << entry;
  }
}

// Shift, Ctrl, and Shift with Ctrl on the title bar, in any order, then a click in the trigger
// area; a plain title click or a click elsewhere starts the count again.
TEST(TovelAboutBox, HiddenTrigger) {
  auto box = CreateAboutBox("7.0.0.11");
  box->TitleClick(kAboutControl);
  box->TitleClick(kAboutShift | kAboutControl);
  box->TitleClick(0);
  box->TitleClick(kAboutShift);
  EXPECT_FALSE(box->ClientClick(true));
  for (int modifiers : {kAboutShift, kAboutControl, kAboutShift | kAboutControl}) box->TitleClick(modifiers);
  EXPECT_FALSE(box->ClientClick(false));
  for (int modifiers : {kAboutShift | kAboutControl, kAboutShift, kAboutControl}) box->TitleClick(modifiers);
  EXPECT_TRUE(box->ClientClick(true));
  EXPECT_TRUE(box->CreditsRunning());
  box->StopCredits();
  EXPECT_FALSE(box->CreditsRunning());
  EXPECT_FALSE(box->ClientClick(true));  // the bits went with the stop
}

// A line starts every 15 ticks (17 after a heading) at the bottom and rises one pixel a tick.
TEST(TovelAboutBox, CreditsRiseOnePixelATick) {
  auto box = CreateAboutBox("7.0.0.11");
  box->SetCreditsHeight(100);
  for (int modifiers : {kAboutShift, kAboutControl, kAboutShift | kAboutControl}) box->TitleClick(modifiers);
  ASSERT_TRUE(box->ClientClick(true));
  CreditsPaint first = box->Paint();
  EXPECT_TRUE(first.fillAll);
  EXPECT_TRUE(first.text.empty());
  for (int i = 0; i < 14; ++i) ASSERT_TRUE(box->Tick());
  EXPECT_TRUE(box->Paint().text.empty());
  box->Tick();  // the 15th
  CreditsPaint heading = box->Paint();
  EXPECT_FALSE(heading.fillAll);
  EXPECT_TRUE(heading.fillBottomRow);
  EXPECT_EQ(heading.text, "kzTovel");
  EXPECT_TRUE(heading.bold);
  EXPECT_EQ(heading.color, 0x00FFFF00u);
  EXPECT_EQ(heading.top, 99);
  EXPECT_EQ(heading.bottom, 100);
  for (int i = 0; i < 16; ++i) box->Tick();
  EXPECT_EQ(box->Paint().top, 83);  // still the heading, 17 pixels up
  box->Tick();                      // 17 ticks after the heading: the spacer keeps its style
  CreditsPaint spacer = box->Paint();
  EXPECT_TRUE(spacer.text.empty());
  EXPECT_TRUE(spacer.bold);
  for (int i = 0; i < 17; ++i) box->Tick();
  CreditsPaint name = box->Paint();
  EXPECT_EQ(name.text, "数値入力コントロール");
  EXPECT_FALSE(name.bold);
  EXPECT_EQ(name.color, 0x00FFFFFFu);
  box->StopCredits();
  EXPECT_FALSE(box->Tick());
}

TEST(TovelAboutBox, SystemInfoPathIsReadBoundedAndEndsAtAZero) {
  com::RegistryTree registry;
  EXPECT_EQ(ReadSystemInfoPath(registry), std::nullopt);
  const std::string key = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Shared Tools\\MSINFO";
  registry.SetValue(key, "Path", std::string(200, 'x'));
  EXPECT_EQ(ReadSystemInfoPath(registry), std::string(127, 'x'));
  registry.SetValue(key, "Path", std::string("/usr/bin/info\0rest", 18));
  EXPECT_EQ(ReadSystemInfoPath(registry), "/usr/bin/info");
}

// AboutBox hands the desktop the model of a box for the control's own version.
TEST(TovelAboutBox, TheBoxRunsTheDesktopsDialog) {
  testing::RecordingEngine engine;
  testing::SitedControl box = testing::MakeControl(false);
  std::string shown;
  com::SetDialogRunner("AboutBox", [&](com::IUnknown* model) {
    com::ComPtr<IAboutBox> about;
    model->QueryInterface(IAboutBox::kIid, about.PutVoid());
    AboutTexts texts;
    about->Texts(&texts);
    shown = texts.buildLine;
    return com::S_OK;
  });
  EXPECT_EQ(box.control->AboutBox(), com::S_OK);
  com::SetDialogRunner("AboutBox", nullptr);
  EXPECT_EQ(shown, "kzTovel ActiveX Control -  (Build:7.0.0.11)");
  EXPECT_EQ(box.control->AboutBox(), com::S_OK);  // without a desktop's dialog nothing shows
}

}  // namespace
}  // namespace tarvex::tovel
