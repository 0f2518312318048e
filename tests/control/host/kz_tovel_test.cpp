// A form with three number boxes built from their design values, typed into, clicked and
// written by the program, against the real control library and its engine.
#include "control/host/kz_tovel.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control/host/numeric_control_loader.h"
#include "control/numeric/tovel.h"
#include "platform/com/registry.h"
#include "platform/desktop/scripted_desktop.h"
#include "platform/forms/form.h"
#include "tests/support/own_com_registry.h"

// AddressSanitizer reads these options at start-up; with ODR violation detection on, a global
// defined both in the program and in a library it loads is reported instead of silently merged.
extern "C" const char* __asan_default_options() {
  return "detect_odr_violation=1";
}

namespace tarvex::tovelhost {
namespace {

using Lines = std::vector<std::string>;

// Form with three number boxes whose design values and event handlers are set in Design, so every
// test sees the same ranges and the same event log format.
class BoxForm : public forms::Form {
 public:
  BoxForm() : Form("BoxForm") {}
  forms::Slot<KzTovel> kzTovel1{this, "kzTovel1"};  // amount
  forms::Slot<KzTovel> kzTovel2{this, "kzTovel2"};  // count
  forms::Slot<KzTovel> kzTovel3{this, "kzTovel3"};  // copies
  // Every event from the three boxes in the order heard, as "name Event" or "name KeyUp code";
  // BoxFormTest clears it after Show so tests see only their own input.
  Lines log;
  // Set in Form_Load to whether all three boxes already had windows.
  bool windowsBeforeLoad = false;

 protected:
  // The first two design values bound the box: kzTovel2 reports 999 as its maximum and kzTovel3
  // refuses 150 above 100. The last is the starting value, 1.0 for kzTovel3 and 0.0 for the
  // others.
  void Design() override {
    kzTovel1->SetDesign({-999999999999999.0, 999999999999999.0, 0, 1, 0.0});
    kzTovel2->SetDesign({0, 999, 0, 1, 0.0});
    kzTovel3->SetDesign({1, 100, 0, 1, 1.0});
    Bind(*kzTovel1, "amount");
    Bind(*kzTovel2, "count");
    Bind(*kzTovel3, "copies");
  }
  // Runs after Design has built the boxes, so all three windows must exist here.
  void Form_Load() override {
    windowsBeforeLoad = kzTovel1->Window() != winmsg::kNoWindow && kzTovel2->Window() != winmsg::kNoWindow &&
                        kzTovel3->Window() != winmsg::kNoWindow;
  }

 private:
  // Each handler captures the form and a copy of the name, so the log line says which box raised
  // it; KeyUp logs the key code it receives.
  void Bind(KzTovel& box, std::string name) {
    box.Change = [this, name] { log.push_back(name + " Change"); };
    box.KeyUp = [this, name](int& key, int) { log.push_back(name + " KeyUp " + std::to_string(key)); };
    box.Click = [this, name] { log.push_back(name + " Click"); };
  }
};

// Each test gets its own COM registry and a scripted desktop. The desktop is declared before its
// scope guard, so it is built first and outlives the guard.
class KzTovelHostTest : public test_support::OwnComRegistryTest {
 protected:
  KzTovelHostTest() : OwnComRegistryTest("tovel_host") {}

  desktop::ScriptedDesktop desk_;
  desktop::ScopedDesktop scoped_{desk_};
};

// The first call finds the program's library and writes its class key; the second must succeed on
// the registry as left.
TEST_F(KzTovelHostTest, StartUpRegistersTheLibraryFound) {
  const NumericControlLoad load = EnsureNumericControlRegistered();
  ASSERT_TRUE(load.ok) << load.path;
  EXPECT_EQ(load.path.filename(), tovel::kLibraryName);
  EXPECT_TRUE(com::Registry().KeyExists("CLSID\\" + com::GuidToString(tovel::CLSID_kzTovel)));
  // Once registered, a second start finds it as it is.
  EXPECT_TRUE(EnsureNumericControlRegistered().ok);
}

// An empty registry path leaves nowhere to register, so the report must reach the desktop, naming
// both the library and the program.
TEST_F(KzTovelHostTest, StartUpWithoutARegistryReportsThePath) {
  com::SetRegistryPath({});
  EXPECT_FALSE(EnsureNumericControlOrReport());
  const std::string transcript = desk_.GetTranscript().Text();
  EXPECT_NE(transcript.find("数値入力コントロールを読み込めません"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find(tovel::kLibraryName), std::string::npos);
  EXPECT_NE(transcript.find("tarvex"), std::string::npos);
}

// A registry that came with a copied data folder may name another library for the number
// box: it is never loaded, the program's own library is registered again, and the boxes work.
TEST_F(KzTovelHostTest, RegistryNamingAnotherLibraryIsRegisteredAgainWithoutLoadingIt) {
  // The default value of this key names the library to load for the box's class.
  const std::string key = "CLSID\\" + com::GuidToString(tovel::CLSID_kzTovel) + "\\InprocServer32";
  // A copy of the foreign library that carries the real library's file name but sits in the test's
  // own folder.
  const std::filesystem::path lookAlike = root_ / tovel::kLibraryName;  // the same name, elsewhere
  std::filesystem::copy_file(FOREIGN_LIBRARY_PATH, lookAlike);
  // Three names to plant: the foreign library's full path, the look-alike path, and the bare file
  // name.
  for (const std::string& named :
       {std::string(FOREIGN_LIBRARY_PATH), lookAlike.string(), std::string(tovel::kLibraryName)}) {
    SCOPED_TRACE(named);
    ASSERT_TRUE(com::Registry().SetValue(key, "", named));
    const NumericControlLoad load = EnsureNumericControlRegistered();
    ASSERT_TRUE(load.ok) << load.path;
    // The foreign library's constructor sets this variable, so it stays unset only if that library
    // was never loaded.
    EXPECT_EQ(getenv("TARVEX_FOREIGN_LIBRARY_LOADED"), nullptr);
    // The key is rewritten to the path of the library that was actually loaded.
    EXPECT_EQ(com::Registry().GetValue(key), load.path.string());

    BoxForm form;
    form.Load();
    form.Show();
    ASSERT_TRUE(form.kzTovel2->IsCreated());
    ASSERT_TRUE(form.kzTovel2->TypeText("7"));
    EXPECT_EQ(form.kzTovel2->Value(), 7.0);
    form.Unload();
  }
}

// A registry file that cannot be read is not replaced: the message names it.
TEST_F(KzTovelHostTest, UnreadableRegistryNamesItselfInTheMessage) {
  // A directory at the registry's path cannot be read as a registry file.
  std::filesystem::create_directory(com::RegistryPath());
  EXPECT_FALSE(EnsureNumericControlOrReport());
  const std::string transcript = desk_.GetTranscript().Text();
  EXPECT_NE(transcript.find("数値入力コントロールを読み込めません\\r\\r" + com::RegistryPath().string()),
            std::string::npos)
      << transcript;
  // The directory is still there, so nothing replaced it.
  EXPECT_TRUE(std::filesystem::is_directory(com::RegistryPath()));
}

// Setup order matters: the base fixture's registry first, then registration, then Load and Show;
// TearDown unloads the form before the registry goes away.
class BoxFormTest : public KzTovelHostTest {
 protected:
  void SetUp() override {
    KzTovelHostTest::SetUp();
    ASSERT_TRUE(EnsureNumericControlRegistered().ok);
    form_.Load();
    form_.Show();  // the active form: the operator may act on it
    ASSERT_TRUE(form_.kzTovel1->IsCreated());
    form_.log.clear();
  }
  void TearDown() override {
    form_.Unload();
    KzTovelHostTest::TearDown();
  }
  BoxForm form_;
};

// The maximum is read through the box's dispatch interface, not through the form's wrapper.
TEST_F(BoxFormTest, BoxesAreBuiltFromTheirDesignValuesBeforeFormLoad) {
  EXPECT_TRUE(form_.windowsBeforeLoad);
  com::Variant maximum;
  ASSERT_EQ(com::DispatchGet(form_.kzTovel2->Dispatch(), tovel::kDispMaxValue, &maximum), com::S_OK);
  EXPECT_EQ(maximum.AsDouble(), 999.0);
  EXPECT_EQ(form_.kzTovel3->Value(), 1.0);
  EXPECT_EQ(form_.kzTovel1->Value(), 0.0);
}

// Each character raises Change and then KeyUp with its key code: 49 for '1', 50 for '2'.
TEST_F(BoxFormTest, TypingRaisesChangeAndKeyUpPerCharacter) {
  const forms::Result typed = form_.kzTovel2->TypeText("12");
  ASSERT_TRUE(typed) << typed.message();
  EXPECT_EQ(form_.kzTovel2->Value(), 12.0);
  EXPECT_EQ(form_.log, (Lines{"count Change", "count KeyUp 49", "count Change", "count KeyUp 50"}));
}

TEST_F(BoxFormTest, ClickingRaisesClick) {
  ASSERT_TRUE(form_.kzTovel1->ClickBox());
  EXPECT_EQ(form_.log, (Lines{"amount Click"}));
}

// Writing the same value twice raises one Change. An int16 5 and a double 5.0 count as the same
// value. Emptying the text leaves no value at all.
TEST_F(BoxFormTest, ProgramWritesRaiseChangeOnlyForANewValue) {
  EXPECT_TRUE(form_.kzTovel1->SetValue(-999999999999999.0));
  EXPECT_TRUE(form_.kzTovel1->SetValue(-999999999999999.0));
  EXPECT_TRUE(form_.kzTovel2->SetValue(std::int16_t{5}));
  EXPECT_TRUE(form_.kzTovel2->SetValue(5.0));
  EXPECT_TRUE(form_.kzTovel3->SetText(""));
  EXPECT_EQ(form_.log, (Lines{"amount Change", "count Change", "copies Change"}));
  EXPECT_EQ(form_.kzTovel1->Value(), -999999999999999.0);
  EXPECT_EQ(form_.kzTovel3->Value(), std::nullopt);
}

// 150 is above kzTovel3's maximum of 100: the write fails, the value stays 1 and no event is
// raised.
TEST_F(BoxFormTest, CopiesOutOfRangeIsRefusedAndTheBoxKeepsItsValue) {
  EXPECT_FALSE(form_.kzTovel3->SetValue(150.0));
  EXPECT_EQ(form_.kzTovel3->Value(), 1.0);
  EXPECT_TRUE(form_.log.empty());
}

// The minus sign (key 189) raises KeyUp without Change, since "-" alone changes no value. The '7'
// that follows raises Change and then KeyUp 55. Events never cross between boxes.
TEST_F(BoxFormTest, EachBoxHearsOnlyItsOwnInputInOrder) {
  ASSERT_TRUE(form_.kzTovel1->TypeText("-7"));
  ASSERT_TRUE(form_.kzTovel1->ClickBox());
  ASSERT_TRUE(form_.kzTovel2->ClickBox());
  ASSERT_TRUE(form_.kzTovel2->TypeText("9"));
  ASSERT_TRUE(form_.kzTovel3->ClickBox());
  ASSERT_TRUE(form_.kzTovel3->TypeText("3"));
  EXPECT_EQ(form_.log,
            (Lines{"amount KeyUp 189", "amount Change", "amount KeyUp 55", "amount Click", "count Click",
                   "count Change", "count KeyUp 57", "copies Click", "copies Change", "copies KeyUp 51"}));
  EXPECT_EQ(form_.kzTovel1->Value(), -7.0);
  // Property reads the value as text, "9".
  EXPECT_EQ(form_.kzTovel2->Property("Value"), "9");
  EXPECT_EQ(form_.kzTovel3->Text(), "3");
}

}  // namespace
}  // namespace tarvex::tovelhost
