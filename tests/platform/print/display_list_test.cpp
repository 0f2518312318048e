/*
 * Tests how a display list becomes text. FormatDouble writes each number as the shortest text that
 * reads back to the same double, and ToJson uses it for every coordinate and size. ToJson writes a
 * Document's name, device, pass and pages, with each page's items in the order they were pushed.
 * The expected strings pin the exact key order, spacing and trailing newline.
 */
#include "platform/print/display_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvex::print {
namespace {

TEST(FormatDoubleTest, ShortestTextThatReadsBackAsTheSameValue) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {-280, "-280.0"},
      {12920, "12920.0"},
      {0, "0.0"},
      {10.5, "10.5"},
      {2448 + 2 * 56.7, "2561.4"},
      {576 - 56.7, "519.3"},
      {0.1 + 0.2, "0.30000000000000004"},  // never rounded for show
      {1e21, "1e+21"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDouble(c.value), c.text) << c.text;
}

TEST(ToJsonTest, WritesTheDocumentItemsInDrawingOrder) {
  Document document;
  document.name = "ヤマト運輸";
  document.device = "PDFファイル";
  document.pass = 1;
  document.pages.resize(1);
  document.pages[0].items.push_back(
      PictureItem{"クロネコ.bmp", "/data/クロネコ.bmp", -280, -200, 12920, 6380});
  // With no seventh value a text item gets no "fitWidth" key. Compare the next test, where 800 is
  // written as "fitWidth": 800.0.
  document.pages[0].items.push_back(TextItem{2561.4, 519.3, "ＭＳ Ｐゴシック", 10.5, false, "…"});
  document.pages[0].items.push_back(TextItem{144, 240, "ＭＳ ゴシック", 22, true, "1"});
  EXPECT_EQ(ToJson(document),
            R"({"document": "ヤマト運輸", "device": "PDFファイル", "pass": 1, "pages": [{"items": [)"
            R"({"type": "picture", "file": "クロネコ.bmp", "left": -280.0, "top": -200.0, "right": 12920.0, )"
            R"("bottom": 6380.0}, )"
            R"({"type": "text", "x": 2561.4, "y": 519.3, "face": "ＭＳ Ｐゴシック", "size": 10.5, )"
            R"("bold": false, "text": "…"}, )"
            R"({"type": "text", "x": 144.0, "y": 240.0, "face": "ＭＳ ゴシック", "size": 22.0, )"
            R"("bold": true, "text": "1"}]}]})"
            "\n");
}

TEST(ToJsonTest, WritesBoxesAndTheWidthATextIsFittedTo) {
  Document document;
  document.pages.resize(1);
  // The fill's lowest byte comes first in the "#RRGGBB" text, so 0x00F0E0D0 is written as
  // "#D0E0F0". A nullopt fill is written as null.
  document.pages[0].items.push_back(BoxItem{1020.6, 1020.6, 1910.6, 1220.6, 0x00F0E0D0, true});
  document.pages[0].items.push_back(BoxItem{0, 0, 10, 10, std::nullopt, false});
  document.pages[0].items.push_back(TextItem{1065.6, 1060.6, "ＭＳ Ｐゴシック", 8, false, "日付", 800});
  EXPECT_EQ(ToJson(document),
            R"({"document": "", "device": "", "pass": 0, "pages": [{"items": [)"
            R"({"type": "box", "left": 1020.6, "top": 1020.6, "right": 1910.6, "bottom": 1220.6, )"
            R"("fill": "#D0E0F0", "frame": true}, )"
            R"({"type": "box", "left": 0.0, "top": 0.0, "right": 10.0, "bottom": 10.0, "fill": null, )"
            R"("frame": false}, )"
            R"({"type": "text", "x": 1065.6, "y": 1060.6, "face": "ＭＳ Ｐゴシック", "size": 8.0, )"
            R"("bold": false, "text": "日付", "fitWidth": 800.0}]}]})"
            "\n");
}

TEST(ToJsonTest, EscapesWhatJsonCannotHoldAndRepairsBrokenUtf8) {
  Document document;
  document.name = std::string("a\"b\\c\td\x01") + "\xff" + "e";
  document.pages.resize(2);
  EXPECT_EQ(ToJson(document),
            "{\"document\": \"a\\\"b\\\\c\\td\\u0001\xEF\xBF\xBD"
            "e\", \"device\": \"\", "
            "\"pass\": 0, \"pages\": [{\"items\": []}, {\"items\": []}]}\n");
}

}  // namespace
}  // namespace tarvex::print
