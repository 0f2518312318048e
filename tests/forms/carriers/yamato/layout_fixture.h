#pragma once

// What the waybill layout tests share: a stand-in for the main window with the controls
// a layout reads, a page built on a print control, and the texts it printed. The
// expected positions are written in the tests as layout columns and lines and turned
// into twips here by the page formula (1440 x column / 10 and 1440 x line / 6, offsets at
// 56.7 twips per millimetre), never read from the layout tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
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
#include "platform/forms/property_text.h"
#include "platform/forms/static_controls.h"
#include "platform/grid/grid_control.h"
#include "platform/print/device.h"
#include "platform/print/print_control.h"
#include "platform/print/render/renderer.h"
#include "platform/program/program.h"

namespace tarvex::carriers::testing {

inline constexpr const char* kGothic = "ＭＳ ゴシック";
inline constexpr const char* kPGothic = "ＭＳ Ｐゴシック";

// The number box as the layouts read it: the text it shows and, apart from it, its value
// (empty until set).
class NumberBoxStandIn : public forms::KzText {
 public:
  using KzText::KzText;
  void SetValue(std::optional<double> value) { value_ = value; }
  std::optional<std::string> Property(std::string_view name) const override {
    if (name == "Value") return value_ ? forms::NumberText(*value_) : std::string();
    return KzText::Property(name);
  }

 private:
  std::optional<double> value_;
};

// The main window as far as the layouts read it. The package and weight boxes only need
// their shown text here.
class FakeMainWindow : public forms::Form {
 public:
  FakeMainWindow() : Form("OKURISagawa") {
    for (int n = 1; n <= 29; ++n) {
      texts_.push_back(std::make_unique<forms::Slot<forms::KzText>>(this, "kzText" + std::to_string(n)));
    }
  }
  forms::KzText& Box(int n) { return texts_.at(n - 1)->Get(); }

  forms::Slot<NumberBoxStandIn> kzTovel1{this, "kzTovel1"};
  forms::Slot<forms::KzText> kzTovel2{this, "kzTovel2"};
  forms::Slot<forms::KzText> kzTovel3{this, "kzTovel3"};
  forms::Slot<forms::KzDate> kzDate1{this, "kzDate1"};
  forms::Slot<forms::CheckBox> Check1{this, "Check1"};
  forms::Slot<forms::CheckBox> Check2{this, "Check2"};
  forms::Slot<forms::CheckBox> Check3{this, "Check3"};
  forms::Slot<forms::CheckBox> Check4{this, "Check4"};
  // The delivery-notice choice: 必要, 不用, 無.
  forms::Slot<forms::OptionButton> Option1{this, "Option1"};
  forms::Slot<forms::OptionButton> Option2{this, "Option2"};
  forms::Slot<forms::OptionButton> Option3{this, "Option3"};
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

// Builds one page as the frame does (document started on the device "Sink", which the
// caller installs; base font set, bold when the form's row switches it on), with the
// layout of the carrier form `formName`.
inline print::Document BuildPage(const forms::Form& main, const std::string& formName,
                                 const std::function<void(CarrierPage&)>& layout, double offsetX,
                                 double offsetY, int openingAnswer, int feeLineAnswer, int pass = 2,
                                 bool bold = false) {
  print::PrintControl printer;
  EXPECT_TRUE(printer.SetDevice("Sink"));
  printer.SetPass(pass);
  EXPECT_TRUE(printer.StartDoc());
  printer.SetFontName(kPGothic);
  if (bold) printer.SetFontBold(true);
  printer.SetFontSize(11);
  CarrierForm form(formName);
  CarrierPage page{printer, main, form, offsetX, offsetY, openingAnswer, feeLineAnswer};
  layout(page);
  EXPECT_TRUE(printer.EndDoc());
  return printer.Built() != nullptr ? *printer.Built() : print::Document{};
}

inline std::vector<print::TextItem> TextsOf(const print::Document& document) {
  std::vector<print::TextItem> texts;
  if (document.pages.empty()) return texts;
  for (const print::PageItem& item : document.pages.front().items) {
    if (const auto* text = std::get_if<print::TextItem>(&item)) texts.push_back(*text);
  }
  return texts;
}

inline std::string Repeat(const std::string& unit, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += unit;
  return text;
}

// An expected text: where (layout column and line, and the extra twips of a stock that
// asks for them), in what, and what.
struct Expected {
  std::string text;
  double column;
  double line;
  const char* face;
  double size;
  double xTwips = 0;
  double yTwips = 0;
};

class LayoutTest : public ::testing::Test {
 protected:
  explicit LayoutTest(std::string form) : formName_(std::move(form)) {}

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

  std::vector<print::TextItem> Build(const std::function<void(CarrierPage&)>& layout, int pass = 2) {
    built_ = BuildPage(main_, formName_, layout, offsetX_, offsetY_, openingAnswer_, feeLineAnswer_, pass, bold_);
    return TextsOf(built_);
  }
  void Set(int box, const std::string& text) { main_.Box(box).SetText(text); }
  // The three address lines and the two name lines of the consignee (first = 10) or the
  // sender (first = 3).
  void SetParty(int first, const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) Set(first + static_cast<int>(i), lines[i]);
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
    EXPECT_NEAR(item.x, X(expected.column) + expected.xTwips, 1e-6) << expected.text;
    EXPECT_NEAR(item.y, Y(expected.line) + expected.yTwips, 1e-6) << expected.text;
    EXPECT_EQ(item.face, expected.face) << expected.text;
    EXPECT_EQ(item.size, expected.size) << expected.text;
    EXPECT_EQ(item.bold, bold_) << expected.text;
  }
  // Each expected text is printed once, where and how it says.
  void ExpectPrinted(const std::vector<print::TextItem>& texts, const std::vector<Expected>& expected) const {
    for (const Expected& e : expected) {
      if (const print::TextItem* item = Find(texts, e.text)) ExpectAt(*item, e);
    }
  }
  // Two lists of expected texts, one after the other.
  static std::vector<Expected> With(std::vector<Expected> first, const std::vector<Expected>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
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
  // The texts printed at one layout line.
  std::vector<print::TextItem> AtLine(const std::vector<print::TextItem>& texts, double line) const {
    std::vector<print::TextItem> found;
    for (const print::TextItem& item : texts) {
      if (std::abs(item.y - Y(line)) < 1e-6) found.push_back(item);
    }
    return found;
  }
  static bool Printed(const std::vector<print::TextItem>& texts, const std::string& text) {
    for (const print::TextItem& item : texts) {
      if (item.text == text) return true;
    }
    return false;
  }

  // Draws the page built last on a canvas twice the stock's size and tells where its
  // ink ends (twips from the stock's corner); with `png`, also writes the stock-sized
  // page there.
  struct Ink {
    double right = 0, bottom = 0;
    int pixels = 0;
  };
  Ink DrawPage(double stockWidth, double stockHeight, const std::string& png = {}) {
    print::render::EnsureApplication();
    constexpr double kDpi = 144;
    print::Document canvas = built_;
    canvas.paperWidth = 2 * stockWidth;
    canvas.paperHeight = 2 * stockHeight;
    QImage image = print::render::ThreadRenderer().PageImage(canvas, 0, kDpi);
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y).lightness() > 200) continue;
        ++ink.pixels;
        ink.right = std::max(ink.right, (x + 1) * 1440 / kDpi);
        ink.bottom = std::max(ink.bottom, (y + 1) * 1440 / kDpi);
      }
    }
    if (!png.empty()) {
      print::Document page = built_;
      page.paperWidth = stockWidth;
      page.paperHeight = stockHeight;
      EXPECT_TRUE(print::render::ThreadRenderer().WritePng(page, 0, 150, png));
    }
    return ink;
  }
  // Where a screenshot of the page goes: $TARVEX_SCREENSHOTS/<name>, or nowhere.
  static std::string ScreenshotPath(const std::string& name) {
    const char* folder = std::getenv("TARVEX_SCREENSHOTS");
    return folder == nullptr ? std::string() : std::string(folder) + "/" + name;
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
  std::string formName_;
  double offsetX_ = 0;
  double offsetY_ = 0;
  int openingAnswer_ = 7;
  int feeLineAnswer_ = 0;
  bool bold_ = false;  // the form's row switches bold on for the whole page
  print::Document built_;
};

}  // namespace tarvex::carriers::testing
