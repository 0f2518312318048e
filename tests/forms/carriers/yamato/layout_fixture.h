#pragma once

// What the waybill layout tests share: a stand-in for the main window with the controls
// a layout reads, a page built on a print control, and the texts it printed. The
// expected positions are written in the tests as layout columns and lines and turned
// into twips here by the page formula (1440 x column / 10 and 1440 x line / 6, offsets at
// 56.7 twips per millimetre), never read from the layout tables.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/carriers/layout/carrier_page.h"
#include "forms/main/main_data/code_tables.h"
#include "platform/desktop/scripted_desktop.h"
#include "platform/forms/choice_controls.h"
#include "platform/forms/edit_box.h"
#include "platform/forms/form.h"
#include "platform/forms/form_mailbox.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/kz_date.h"
#include "platform/forms/static_controls.h"
#include "platform/grid/grid_control.h"
#include "platform/print/device.h"
#include "platform/print/print_control.h"
#include "platform/program/program.h"

namespace tarvex::carriers::testing {

inline constexpr const char* kGothic = "ＭＳ ゴシック";
inline constexpr const char* kPGothic = "ＭＳ Ｐゴシック";

// The main window as far as the layouts read it. The amount and package boxes only
// need their shown text here.
class FakeMainWindow : public forms::Form {
 public:
  FakeMainWindow() : Form("OKURISagawa") {
    for (int n = 1; n <= 29; ++n) {
      texts_.push_back(std::make_unique<forms::Slot<forms::KzText>>(this, "kzText" + std::to_string(n)));
    }
  }
  forms::KzText& Box(int n) { return texts_.at(n - 1)->Get(); }

  forms::Slot<forms::KzText> kzTovel1{this, "kzTovel1"};
  forms::Slot<forms::KzText> kzTovel2{this, "kzTovel2"};
  forms::Slot<forms::KzDate> kzDate1{this, "kzDate1"};
  forms::Slot<forms::CheckBox> Check1{this, "Check1"};
  forms::Slot<forms::CheckBox> Check2{this, "Check2"};
  forms::Slot<forms::CheckBox> Check3{this, "Check3"};
  forms::Slot<forms::Label> Label9{this, "Label9"};
  forms::Slot<forms::Label> Label10{this, "Label10"};
  forms::Slot<forms::Label> Label39{this, "Label39"};
  forms::Slot<grid::GridControl> VSFlexGrid4{this, "VSFlexGrid4"};
  forms::Slot<grid::GridControl> VSFlexGrid5{this, "VSFlexGrid5"};
  forms::Slot<grid::GridControl> VSFlexGrid6{this, "VSFlexGrid6"};

 protected:
  void Design() override {
    for (int n = 16; n <= 21; ++n) Box(n).SetBackColor(forms::Rgb(255, 255, 255));
    main_data::LoadCodeTables(*VSFlexGrid4, *VSFlexGrid5, *VSFlexGrid6);
  }

 private:
  std::vector<std::unique_ptr<forms::Slot<forms::KzText>>> texts_;
};

class CarrierForm : public forms::Form {
 public:
  explicit CarrierForm(std::string name) : Form(std::move(name)) {}
};

class SinkDevice : public print::Device {
 public:
  const std::string& Name() const override { return name_; }
  int State() const override { return print::kStateReady; }
  bool Print(const print::Document&) override { return true; }

 private:
  std::string name_ = "Sink";
};

// An expected text: where (layout column and line), in what, and what.
struct Expected {
  std::string text;
  double column;
  double line;
  const char* face;
  double size;
};

class LayoutTest : public ::testing::Test {
 protected:
  explicit LayoutTest(std::string form) : form_(std::move(form)) {}

  void SetUp() override {
    Program::SetEdition(Edition::Tarvex);
    Program::Mailbox() = {};
    print::RemoveAllDevices();
    print::AddDevice(std::make_shared<SinkDevice>());
    main_.Load();
  }
  void TearDown() override {
    main_.Unload();
    print::RemoveAllDevices();
    Program::Mailbox() = {};
    Program::SetEdition(Edition::Tarvex);
  }

  // Builds one page as the frame does: document started, base font set, then the layout.
  std::vector<print::TextItem> Build(const std::function<void(CarrierPage&)>& layout, int pass = 2) {
    print::PrintControl printer;
    printer.SetDevice("Sink");
    printer.SetPass(pass);
    EXPECT_TRUE(printer.StartDoc());
    printer.SetFontName(kPGothic);
    printer.SetFontSize(11);
    CarrierPage page{printer, main_, form_, offsetX_, offsetY_, openingAnswer_, feeLineAnswer_};
    layout(page);
    EXPECT_TRUE(printer.EndDoc());
    std::vector<print::TextItem> texts;
    for (const print::PageItem& item : printer.Built()->pages.at(0).items) {
      if (const auto* text = std::get_if<print::TextItem>(&item)) texts.push_back(*text);
    }
    return texts;
  }

  double X(double column) const { return 1440.0 * column / 10 + offsetX_ * 56.7; }
  double Y(double line) const { return 1440.0 * line / 6 + offsetY_ * 56.7; }

  // The printed text of exactly this content; fails when there is not exactly one.
  static const print::TextItem* Find(const std::vector<print::TextItem>& texts, const std::string& text) {
    const print::TextItem* found = nullptr;
    int count = 0;
    for (const print::TextItem& item : texts) {
      if (item.text == text) {
        found = &item;
        ++count;
      }
    }
    EXPECT_EQ(count, 1) << "printed \"" << text << "\"";
    return count == 1 ? found : nullptr;
  }

  void ExpectAt(const print::TextItem& item, const Expected& expected) const {
    EXPECT_EQ(item.text, expected.text);
    EXPECT_NEAR(item.x, X(expected.column), 1e-6) << expected.text;
    EXPECT_NEAR(item.y, Y(expected.line), 1e-6) << expected.text;
    EXPECT_EQ(item.face, expected.face) << expected.text;
    EXPECT_EQ(item.size, expected.size) << expected.text;
    EXPECT_FALSE(item.bold) << expected.text;
  }
  // Each expected text is printed once, where and how it says.
  void ExpectPrinted(const std::vector<print::TextItem>& texts, const std::vector<Expected>& expected) const {
    for (const Expected& e : expected) {
      if (const print::TextItem* item = Find(texts, e.text)) ExpectAt(*item, e);
    }
  }
  // The page holds exactly these texts, in this order.
  void ExpectPage(const std::vector<print::TextItem>& texts, const std::vector<Expected>& expected) const {
    ASSERT_EQ(texts.size(), expected.size());
    for (std::size_t i = 0; i < texts.size(); ++i) ExpectAt(texts[i], expected[i]);
  }
  // The texts that show something: without those of blanks only (an empty one-line
  // name prints its alignment blanks).
  static std::vector<print::TextItem> Visible(const std::vector<print::TextItem>& texts) {
    std::vector<print::TextItem> visible;
    for (const print::TextItem& item : texts) {
      if (item.text.find_first_not_of(' ') != std::string::npos) visible.push_back(item);
    }
    return visible;
  }
  static bool Printed(const std::vector<print::TextItem>& texts, const std::string& text) {
    for (const print::TextItem& item : texts) {
      if (item.text == text) return true;
    }
    return false;
  }

  // The message boxes shown so far, as "title|text".
  std::vector<std::string> Messages() const {
    std::vector<std::string> boxes;
    for (const desktop::TranscriptRecord& record : desktop_.GetTranscript().Records()) {
      if (record.kind == "box") boxes.push_back(record.fields.at(1) + "|" + record.fields.at(2));
    }
    return boxes;
  }

  desktop::ScriptedDesktop desktop_;
  desktop::ScopedDesktop scope_{desktop_};
  FakeMainWindow main_;
  CarrierForm form_;
  double offsetX_ = 0;
  double offsetY_ = 0;
  int openingAnswer_ = 7;
  int feeLineAnswer_ = 0;
};

}  // namespace tarvex::carriers::testing
