#pragma once

// What the tests of the pages of placed fields (the regional waybills, the parcel tags)
// share: bold pages built from a table, a full shipment, and positions of a column or
// line plus fixed twips.

#include <span>
#include <string>
#include <vector>

#include "forms/carriers/layout/placed_fields.h"
#include "tests/forms/carriers/yamato/layout_fixture.h"

namespace tarvex::carriers::testing {

// A column or line plus fixed twips, as the stock gives them.
constexpr double Col(double column, double twips) {
  return column + twips / 144;
}
constexpr double Ln(double line, double twips) {
  return line + twips / 240;
}

class PlacedFieldsTest : public LayoutTest {
 protected:
  PlacedFieldsTest(std::string form, int openingAnswer) : LayoutTest(std::move(form)) {
    bold_ = true;
    openingAnswer_ = openingAnswer;
  }

  // Both parties, six goods lines, 3 packages and the date 2010-03-25 as an era year.
  void FillShipment() {
    Set(9, "100-0005");
    SetParty(10, {"東京都千代田区大手町", "一丁目９番１号", "丸ビル３階", "佐藤商事", "佐藤花子"});
    Set(15, "03-3211-0001");
    Set(1, "530-0001");
    SetParty(3, {"大阪府大阪市北区梅田", "三丁目１番", "梅田ビル", "山田商店", "山田太郎"});
    Set(8, "06-6345-0002");
    const char* goods[] = {"書籍", "文房具", "衣類", "食品", "雑貨", "家具"};
    for (int k = 0; k < 6; ++k) Set(16 + k, goods[k]);
    main_.kzTovel2->SetText("3");
    main_.Check2->SetValue(1);
    main_.Check3->SetValue(1);
    main_.kzDate1->SetText("2010年03月25日");
  }
  std::vector<print::TextItem> Build(std::span<const PlacedStep> page) {
    return LayoutTest::Build([page](CarrierPage& p) { PrintPlacedFields(p, page); });
  }
};

}  // namespace tarvex::carriers::testing
