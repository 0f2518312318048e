/*
 * Tests the print preview control as a slot on a form. The fixture loads a form holding the
 * control, with one sink device and an observer that logs each property change as control and
 * property name. The first test checks that each built or cleared document is announced and that
 * what prints carries the form's name as owner. The second reads and sets properties by name,
 * including refusals that leave the old value in place.
 */
#include "platform/print/print_preview_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/scripted_desktop.h"
#include "platform/forms/form.h"
#include "platform/forms/form_observer.h"
#include "platform/forms/form_registry.h"
#include "platform/print/device.h"
#include "print_fixture.h"

namespace tarvex::print {
namespace {

class CarrierForm : public forms::Form {
 public:
  CarrierForm() : Form("OKURIyamato2") {}
  forms::Slot<PrintPreviewControl> VSPrinter1{this, "VSPrinter1"};

 protected:
  // Puts the control at top 570 with width 11655, values the properties test reads back.
  void Design() override { VSPrinter1->Move(0, 570, 11655, 6855); }
};

class ChangeLog : public forms::FormObserver {
 public:
  // Records each change as "Control.Property", the form the first test compares its log against.
  void PropertyChanged(forms::Control& control, std::string_view property) override {
    changes.push_back(control.Name() + "." + std::string(property));
  }
  std::vector<std::string> changes;
};

class PrintPreviewControlTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // Resetting the form registry before and after each test keeps forms from one test out of the
    // next.
    Program::Forms().Reset();
    // The sink is the run's only device, so Device reads "Sink" and PrintDoc sends to it.
    AddDevice(sink_);
    form_.AddObserver(log_);
    form_.Load();
  }
  void TearDown() override {
    form_.RemoveObserver(log_);
    Program::Forms().Reset();
    PrintTest::TearDown();
  }

  desktop::ScriptedDesktop desktop_;
  // Declared after desktop_, so it is built after it and destroyed before it, keeping the scripted
  // desktop installed for the whole test.
  desktop::ScopedDesktop scope_{desktop_};
  std::shared_ptr<SinkDevice> sink_ = std::make_shared<SinkDevice>();
  CarrierForm form_;
  ChangeLog log_;
};

TEST_F(PrintPreviewControlTest, ThePreviewLearnsOfEachNewDocumentAndTheFormIsNamedInWhatPrints) {
  auto& printer = *form_.VSPrinter1;
  ASSERT_TRUE(printer.SetZoom(85));
  ASSERT_TRUE(printer.StartDoc());
  printer.SetFontName("ＭＳ Ｐゴシック");  // the page font, not the control's own
  ASSERT_TRUE(printer.SetFontSize(10.5));
  ASSERT_TRUE(printer.SetText("山田"));
  EXPECT_EQ(log_.changes.size(), 1u);  // the zoom only, so far
  ASSERT_TRUE(printer.EndDoc());
  printer.Clear();
  printer.Clear();  // nothing left to clear
  // EndDoc and the first Clear each announce Document. The second Clear has nothing built, so it
  // announces nothing, which leaves three entries in all.
  EXPECT_EQ(log_.changes,
            (std::vector<std::string>{"VSPrinter1.Zoom", "VSPrinter1.Document", "VSPrinter1.Document"}));

  ASSERT_TRUE(printer.StartDoc());
  ASSERT_TRUE(printer.EndDoc());
  ASSERT_TRUE(printer.PrintDoc());
  ASSERT_EQ(sink_->printed.size(), 1u);
  EXPECT_EQ(sink_->printed[0].owner, "OKURIyamato2");
  // The font set while building the document remains the control's property afterwards.
  EXPECT_EQ(printer.Property("FontName"), "ＭＳ Ｐゴシック");
  EXPECT_EQ(printer.Property("FontSize"), "10.5");
}

TEST_F(PrintPreviewControlTest, PropertiesByName) {
  auto& printer = *form_.VSPrinter1;
  EXPECT_EQ(printer.Property("Device"), "Sink");
  EXPECT_FALSE(printer.SetProperty("Device", "Nowhere"));
  EXPECT_TRUE(printer.SetProperty("CurrentX", "2561.4"));
  EXPECT_EQ(printer.CurrentX(), 2561.4);
  EXPECT_FALSE(printer.SetProperty("FontSize", "0"));
  EXPECT_FALSE(printer.SetProperty("Text", "no document yet"));
  EXPECT_FALSE(printer.SetProperty("State", "0"));
  // The refused write leaves State reading "0".
  EXPECT_EQ(printer.Property("State"), "0");
  EXPECT_EQ(printer.Property("Top"), "570");
  // A form too small for the preview: the size is refused and stays.
  EXPECT_FALSE(printer.SetWidth(-250));
  EXPECT_EQ(printer.Width(), 11655);
}

}  // namespace
}  // namespace tarvex::print
