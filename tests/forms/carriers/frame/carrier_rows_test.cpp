// The rows of the forms built on the frame so far, checked against the values the forms
// must have (written out here, not read from the rows).
#include <variant>

#include "forms/carriers/fukuyama/ok_fukuyama.h"
#include "forms/carriers/pelican/okuri_peri.h"
#include "forms/carriers/postal/ok_yuubin_f.h"
#include "forms/carriers/regional/regional_waybills.h"
#include "forms/carriers/sagawa/okurijs.h"
#include "forms/carriers/tags/parcel_tags.h"
#include "forms/carriers/yamato/okuri_yamato2.h"
#include "platform/forms/operator_input.h"
#include "tests/forms/carriers/frame/carrier_frame_fixture.h"

namespace tarvex::carriers::testing {
namespace {

using desktop::Answer;

// Fixture for every carrier form: it registers the forms under test with the program's form
// registry and puts each picture file they look up into folder_, so each test opens a form and
// checks its layout, built page and history entry against values written out here.
class CarrierRowsTest : public CarrierFrameTest {
 protected:
  // Forms are registered after the base fixture's SetUp, since that SetUp runs first and
  // everything here depends on it. The regional waybills and the parcel tags come in through their
  // own register functions rather than one by one.
  void SetUp() override {
    CarrierFrameTest::SetUp();
    Program::Forms().Register<OKURIyamato2>("OKURIyamato2");
    Program::Forms().Register<ok_fukuyama>("ok_fukuyama");
    Program::Forms().Register<OKurijs>("OKurijs");
    RegisterRegionalWaybills(Program::Forms());
    Program::Forms().Register<OKUriperi>("OKUriperi");
    Program::Forms().Register<OKUriperJP>("OKUriperJP");
    RegisterParcelTags(Program::Forms());
    Program::Forms().Register<OKyuubinF>("OKyuubinF");
    // Each picture is written into folder_ as a two-byte file holding only "BM". That gives every
    // picture the forms look up in the current edition's folder an existing file.
    for (const char* picture : {"クロネコ.bmp", "クロネコクール.bmp", "クロネココレクト.bmp", "福山通運.bmp",
                                "佐川.bmp", "佐川クール.bmp", "佐川コレクト.bmp", "中越.bmp",
                                "第一貨物.bmp", "濃飛.bmp", "新潟.bmp", "ペリカン.bmp", "JPエクスプレス.bmp",
                                "中越荷札.bmp", "第一貨物荷札.bmp", "佐川荷札.bmp", "濃飛荷札.bmp", "濃飛手書荷札.bmp",
                                "佐川連続荷札.bmp", "郵便振替(2007).bmp"})
      std::ofstream(folder_ / picture) << "BM";
  }

  // Shows the named form modally and returns it as a CarrierForm; dynamic_cast on a reference
  // throws std::bad_cast for any other type. The tests keep using the returned reference after
  // later OpenForm calls on the same name, which relies on Get returning one form object that is
  // reused across openings.
  CarrierForm& OpenForm(const char* name) {
    forms::ShowModal(Program::Forms().Get(name));
    return dynamic_cast<CarrierForm&>(*Program::Forms().Get(name));
  }
};

TEST_F(CarrierRowsTest, Yamato) {
  main().kzText(20).SetText("五行目");
  main().kzText(16).SetText("送料");
  desktop_.QueueAnswer(Answer::No);
  CarrierForm& f = OpenForm("OKURIyamato2");
  // Each box reads title | text | buttons | default | answer. The two later boxes end on their
  // default, and only one answer was queued.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "ご確認 | クール伝票ですか | yes-no | yes | no",
                         "ご案内 | 商品の５行と６行目は印字出来ません | yes-no | yes | yes",
                         "確認(送料を含む行) | 「送料」を印字しますか | yes-no | no | no",
                     }));
  EXPECT_EQ(f.Caption(), "クロネコ/ヤマト運輸");
  EXPECT_EQ(f.ScaleWidth(), 11820);
  EXPECT_EQ(f.ScaleHeight(), 7620);
  // With prend holding the first focus, a cancelled dialog leaves this form open, by the rule the
  // cancelled-dialog tests check for other forms.
  EXPECT_EQ(f.ActiveControl(), &*f.prend);
  EXPECT_EQ(f.prp->Left(), 1110);
  EXPECT_EQ(f.kzTovel1->Left(), 2190);
  EXPECT_EQ((*f.Label1)->Caption(), "枚");
  EXPECT_EQ((*f.Command2)->Left(), 5205);
  EXPECT_EQ((*f.Command3)->TabIndex(), 4);
  EXPECT_EQ(f.VSPrinter1->Top(), 570);

  const print::Document* built = f.VSPrinter1->Built();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->name, "ヤマト運輸");
  // Paper sizes are in twips, 1440 to the inch, so 8 × 1440 = 11520 and 4.5 × 1440 = 6480.
  EXPECT_DOUBLE_EQ(built->paperWidth, 11520);  // 8 × 4.5 inches
  EXPECT_DOUBLE_EQ(built->paperHeight, 6480);
  EXPECT_DOUBLE_EQ(f.VSPrinter1->Zoom(), 85);
  // Both offsets are still zero here, so this is the picture's own rectangle.
  ExpectPicture(f, "クロネコ.bmp", -280, -200, 12920, 6380);
  EXPECT_TRUE(fs::exists(folder_ / "vkrkuromepr.vkr"));

  // Offsets are in millimetres and move the picture by 56.7 twips each, so 10 gives the +567
  // below. The "=代引" text in kzText(24) switches to the collect picture, whose own rectangle
  // starts at -200, -140 rather than -280, -200.
  main().kzNumber4->SetValue(10);
  main().kzNumber3->SetValue(10);
  main().kzText(24).SetText("=代引");
  f.BuildPage();
  ExpectPicture(f, "クロネココレクト.bmp", -200 + 567, -140 + 567, 12920 + 567, 6380 + 567);
  f.prp_Click();
  // Printing adds one history entry, labelled by carrier.
  ASSERT_EQ(main().entries.size(), 1u);
  EXPECT_EQ(main().entries[0].label, "黒猫");
  f.prend_Click();

  // Reopened with Yes to the cool question, the cool picture is used even though the collect text
  // and the 10 mm offsets are still set. Here cool wins over collect, unlike Sagawa.
  desktop_.QueueAnswer(Answer::Yes);
  OpenForm("OKURIyamato2");
  ExpectPicture(f, "クロネコクール.bmp", -280 + 567, -200 + 567, 12920 + 567, 6380 + 567);
  f.prp_Click();
  EXPECT_EQ(main().entries.back().label, "黒猫ｸｰﾙ");
}

// The earlier edition adds the offsets as twips and takes the pictures from its fixed
// folder, the collect picture in the same rectangle as the others.
TEST_F(CarrierRowsTest, YamatoInTheEarlierEdition) {
  // The edition is a program-wide setting, so each earlier-edition test switches it back to Tarvex
  // at its end.
  Program::SetEdition(Edition::Quilmar);
  fs::create_directories(folder_ / "dvwinv5");
  std::ofstream(folder_ / "dvwinv5" / "クロネココレクト.bmp") << "BM";
  main().kzNumber4->SetValue(10);
  main().kzNumber3->SetValue(-5);
  main().kzText(24).SetText("=代引");
  desktop_.QueueAnswer(Answer::No);
  CarrierForm& f = OpenForm("OKURIyamato2");
  // Offsets 10 and -5 are added as raw twips. The collect picture keeps the -280, -200 rectangle
  // that the current edition uses only for the other pictures.
  ExpectPicture(f, "クロネココレクト.bmp", -280 + 10, -200 - 5, 12920 + 10, 6380 - 5);
  Program::SetEdition(Edition::Tarvex);
}

TEST_F(CarrierRowsTest, Fukuyama) {
  // kzNumber33 moves x and kzNumber34 moves y: -2 mm is -113.4 twips, 1 mm is +56.7.
  main().kzNumber33->SetValue(-2);
  main().kzNumber34->SetValue(1);
  CarrierForm& f = OpenForm("ok_fukuyama");
  // Fukuyama asks no question at opening.
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(f.Caption(), "福山通運");
  EXPECT_EQ(f.ScaleWidth(), 11715);
  EXPECT_EQ(f.ScaleHeight(), 7455);
  EXPECT_EQ(f.ActiveControl(), &*f.prp);
  EXPECT_EQ(f.prend->Top(), 0);
  EXPECT_EQ((*f.Label1)->Left(), 3180);
  EXPECT_EQ((*f.Command1)->TabIndex(), 4);
  EXPECT_EQ(f.VSPrinter1->Top(), 540);

  const print::Document* built = f.VSPrinter1->Built();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->name, "福山運輸");
  // 11 × 1440 = 15840 and 4 × 1440 = 5760.
  EXPECT_DOUBLE_EQ(built->paperWidth, 15840);  // 11 × 4 inches
  EXPECT_DOUBLE_EQ(built->paperHeight, 5760);
  ExpectPicture(f, "福山通運.bmp", 0 - 113.4, -200 + 56.7, 11400 - 113.4, 6140 + 56.7);
  EXPECT_TRUE(fs::exists(folder_ / "vkrfukuyapr.vkr"));
  // Fukuyama's history label is the carrier name itself.
  f.prp_Click();
  ASSERT_EQ(main().entries.size(), 1u);
  EXPECT_EQ(main().entries[0].label, "福山通運");
}

// The cool question defaults to No; the collect picture wins over the cool one; the
// page prints bold and leaves bold off at size 12 after its end.
TEST_F(CarrierRowsTest, Sagawa) {
  // For Sagawa kzNumber2 is x and kzNumber1 is y, so 1 mm moves right 56.7 and -2 mm moves up
  // 113.4.
  main().kzNumber2->SetValue(1);
  main().kzNumber1->SetValue(-2);
  CarrierForm& f = OpenForm("OKurijs");
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"ご確認 | クール伝票ですか | yes-no | no | no"}));
  // 7 pairs with the No answer here. The postal test pairs 6 with Yes.
  EXPECT_EQ(f.OpeningAnswer, 7);
  EXPECT_EQ(f.Caption(), "佐川急便");
  EXPECT_EQ(f.ScaleWidth(), 11520);
  EXPECT_EQ(f.ScaleHeight(), 7155);
  EXPECT_EQ(f.ActiveControl(), &*f.prp);
  EXPECT_EQ(f.prp->Left(), 1140);
  EXPECT_EQ(f.prend->TabIndex(), 1);
  EXPECT_EQ(f.kzTovel1->Left(), 2220);
  EXPECT_EQ((*f.Label1)->Caption(), "枚");
  EXPECT_EQ((*f.Label1)->Left(), 3180);
  EXPECT_EQ((*f.Command1)->Left(), 4050);
  EXPECT_EQ((*f.Command3)->TabIndex(), 4);
  EXPECT_EQ(f.VSPrinter1->Top(), 600);

  const print::Document* built = f.VSPrinter1->Built();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->name, "佐川急便");
  EXPECT_DOUBLE_EQ(built->paperWidth, 11520);  // 8 × 4 inches
  EXPECT_DOUBLE_EQ(built->paperHeight, 5760);
  EXPECT_DOUBLE_EQ(f.VSPrinter1->Zoom(), 95);
  // The font state is read after the page is built, so bold has already been turned off again.
  EXPECT_FALSE(f.VSPrinter1->FontBold());
  EXPECT_EQ(f.VSPrinter1->FontName(), "ＭＳ 明朝");
  EXPECT_DOUBLE_EQ(f.VSPrinter1->FontSize(), 12);
  ExpectPicture(f, "佐川.bmp", -160 + 56.7, -50 - 113.4, 10680 + 56.7, 5650 - 113.4);
  EXPECT_TRUE(fs::exists(folder_ / "vkrsagawapr.vkr"));
  f.prp_Click();
  ASSERT_EQ(main().entries.size(), 1u);
  EXPECT_EQ(main().entries[0].label, "佐川");
  f.prend_Click();

  // The same form object reopens. Yes picks the cool picture in the same rectangle, then "=代引"
  // plus a rebuild switches to the collect picture.
  desktop_.QueueAnswer(Answer::Yes);
  OpenForm("OKurijs");
  ExpectPicture(f, "佐川クール.bmp", -160 + 56.7, -50 - 113.4, 10680 + 56.7, 5650 - 113.4);
  main().kzText(24).SetText("=代引");
  f.BuildPage();
  ExpectPicture(f, "佐川コレクト.bmp", -160 + 56.7, -50 - 113.4, 10680 + 56.7, 5650 - 113.4);
  f.prp_Click();
  // The label follows the cool answer, not the picture.
  EXPECT_EQ(main().entries.back().label, "佐川ｸｰﾙ");
}

// quilmar: no batch controls, offsets as twips, pictures from its fixed folder.
TEST_F(CarrierRowsTest, SagawaInTheEarlierEdition) {
  Program::SetEdition(Edition::Quilmar);
  fs::create_directories(folder_ / "dvwinv5");
  std::ofstream(folder_ / "dvwinv5" / "佐川.bmp") << "BM";
  // The picture is removed from folder_, so the rectangle check can only pass with the file in
  // dvwinv5.
  fs::remove(folder_ / "佐川.bmp");
  main().kzNumber2->SetValue(10);
  main().kzNumber1->SetValue(-5);
  CarrierForm& f = OpenForm("OKurijs");
  // The earlier edition has no batch controls, so the optional Label1 stays empty.
  EXPECT_FALSE(f.HasBatchPrinting());
  EXPECT_FALSE(f.Label1.has_value());
  ExpectPicture(f, "佐川.bmp", -160 + 10, -50 - 5, 10680 + 10, 5650 - 5);
  Program::SetEdition(Edition::Tarvex);
}

// One expected row per regional waybill. The picture's top and bottom are the same for all four,
// so only left and right are stored.
struct RegionalRow {
  const char* form;
  const char* caption;
  int clientWidth, clientHeight;
  // True when prp holds the first focus. That also decides whether a cancelled first printer
  // dialog closes the form at once.
  bool printButtonFirst;
  int prpLeft, copiesLeft, previewTop;
  const char* document;
  double zoom;
  double stockWidth;
  const char* picture;
  double pictureLeft, pictureRight;  // top −50, bottom 5650
  const char* printerFile;
  const char* label;
  // Pointers to the MainStandIn members that hold this form's x and y offsets, applied to main()
  // with .*.
  forms::Slot<forms::KzNumber> MainStandIn::*offsetX;
  forms::Slot<forms::KzNumber> MainStandIn::*offsetY;
};

// The four regional forms in the order the loops visit them. Only Chuetsu has the print button
// first.
const RegionalRow kRegionalRows[] = {
    {"OKcyuuetu", "中越運送", 12705, 7170, true, 1140, 2280, 570, "中越", 85, 15840, "中越.bmp", -280, 13780,
     "vkrcyuuetupr.vkr", "中越", &MainStandIn::kzNumber7, &MainStandIn::kzNumber8},
    {"OKdaiichi", "第一貨物", 12450, 7185, false, 1140, 2190, 570, "第一", 90, 15840, "第一貨物.bmp", -280, 13980,
     "vkrdaiichiupr.vkr", "第一", &MainStandIn::kzNumber11, &MainStandIn::kzNumber12},
    {"OKkanngaru", "カンガルー　濃飛西飛運輸", 11730, 7035, false, 1140, 2250, 570, "カンガルー", 85, 15840, "濃飛.bmp",
     -280, 14280, "vkrkanngarupr.vkr", "西濃", &MainStandIn::kzNumber9, &MainStandIn::kzNumber10},
    {"OKniigata", "新潟運輸", 11685, 7425, false, 1110, 2160, 540, "新潟運輸", 85, 11520, "新潟.bmp", -200, 13400,
     "vkrniigatapr.vkr", "新潟", &MainStandIn::kzNumber27, &MainStandIn::kzNumber28},
};

TEST_F(CarrierRowsTest, RegionalWaybills) {
  for (const RegionalRow& row : kRegionalRows) {
    SCOPED_TRACE(row.form);
    (main().*row.offsetX)->SetValue(2);
    (main().*row.offsetY)->SetValue(-1);
    // Clears the boxes and dialog count left by the previous row, so this row's counts start over.
    ForgetTranscript();
    CarrierForm& f = OpenForm(row.form);
    ASSERT_TRUE(f.IsLoaded());
    EXPECT_EQ(PrinterDialogs(), 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(f.Caption(), row.caption);
    EXPECT_EQ(f.ScaleWidth(), row.clientWidth);
    EXPECT_EQ(f.ScaleHeight(), row.clientHeight);
    // The static_cast gives the two branches of ?: the common type Control*.
    EXPECT_EQ(f.ActiveControl(), row.printButtonFirst ? static_cast<forms::Control*>(&*f.prp) : &*f.prend);
    EXPECT_EQ(f.prp->Left(), row.prpLeft);
    EXPECT_EQ(f.kzTovel1->Left(), row.copiesLeft);
    EXPECT_EQ(f.VSPrinter1->Top(), row.previewTop);
    // The regional forms have no batch controls in this edition either.
    EXPECT_FALSE(f.Label1.has_value());
    EXPECT_FALSE(f.Command1.has_value());

    const print::Document* built = f.VSPrinter1->Built();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->name, row.document);
    EXPECT_DOUBLE_EQ(built->paperWidth, row.stockWidth);
    EXPECT_DOUBLE_EQ(built->paperHeight, 5760);  // 4 inches
    EXPECT_DOUBLE_EQ(f.VSPrinter1->Zoom(), row.zoom);
    // Offsets 2 and -1 mm become +113.4 and -56.7 twips on every row.
    ExpectPicture(f, row.picture, row.pictureLeft + 113.4, -50 - 56.7, row.pictureRight + 113.4, 5650 - 56.7);
    EXPECT_TRUE(fs::exists(folder_ / row.printerFile));
    EXPECT_FALSE(f.VSPrinter1->FontBold());  // bold only while the page is drawn

    // Closed without printing, the form asks for the printer again at its next opening.
    f.prend_Click();
    // The second opening shows the printer dialog again, since nothing was printed after the
    // first.
    OpenForm(row.form);
    EXPECT_EQ(PrinterDialogs(), 2);
    f.prp_Click();
    ASSERT_FALSE(main().entries.empty());
    EXPECT_EQ(main().entries.back().label, row.label);
    // The copies box starts at "1", and the entry records that text.
    EXPECT_EQ(main().entries.back().copiesText, "1");
    f.prend_Click();
    OpenForm(row.form);
    // After a print, reopening shows no dialog, and the copies box still reads "1".
    EXPECT_EQ(PrinterDialogs(), 2);  // printed once: no more dialog
    EXPECT_EQ(f.kzTovel1->Text(), "1");
    f.prend_Click();
  }
  // One history entry per regional row, from the single prp_Click in each.
  EXPECT_EQ(main().entries.size(), 4u);
}

// A cancelled printer dialog closes the Chuetsu form at once (its print button has the
// first focus); the other three stay open until the print button gets the focus.
TEST_F(CarrierRowsTest, RegionalWaybillsAfterACancelledDialog) {
  for (const RegionalRow& row : kRegionalRows) {
    SCOPED_TRACE(row.form);
    // An empty printer answer makes the first printer dialog come back cancelled.
    desktop_.QueuePrinter(std::nullopt);
    CarrierForm& f = OpenForm(row.form);
    EXPECT_EQ(f.IsLoaded(), !row.printButtonFirst);
    if (f.IsLoaded()) {
      // The form left open after the cancel has built no page.
      EXPECT_EQ(f.VSPrinter1->Built(), nullptr);
      forms::input::Click(*f.prp);
      EXPECT_FALSE(f.IsLoaded());
    }
    // Whichever path the row took, DialogCancelled is back to 0 once the form has closed.
    EXPECT_EQ(f.DialogCancelled, 0);
  }
  // Nothing was printed or written to the history on any path.
  EXPECT_TRUE(main().entries.empty());
  EXPECT_TRUE(printerA_->printed.empty());
}

// quilmar: the offsets as twips, the pictures from its fixed folder, no history entry.
TEST_F(CarrierRowsTest, RegionalWaybillsInTheEarlierEdition) {
  Program::SetEdition(Edition::Quilmar);
  fs::create_directories(folder_ / "dvwinv5");
  for (const RegionalRow& row : kRegionalRows) {
    SCOPED_TRACE(row.form);
    // Each row's picture goes into dvwinv5. The copy in folder_ is not removed here.
    std::ofstream(folder_ / "dvwinv5" / row.picture) << "BM";
    (main().*row.offsetX)->SetValue(10);
    (main().*row.offsetY)->SetValue(-5);
    CarrierForm& f = OpenForm(row.form);
    ExpectPicture(f, row.picture, row.pictureLeft + 10, -50 - 5, row.pictureRight + 10, 5650 - 5);
    f.prp_Click();
    // The earlier edition prints but adds no history entry, as the later check shows. The printed
    // list is cleared so that each row sees exactly one.
    EXPECT_EQ(printerA_->printed.size(), 1u);
    printerA_->printed.clear();
    f.prend_Click();
  }
  EXPECT_TRUE(main().entries.empty());
}

// Pelican: prp first, so a cancelled first dialog closes the form at once; offsets -2/3
// mm move the picture 113.4 twips left and 170.1 down; no question, entries "日通".
TEST_F(CarrierRowsTest, Pelican) {
  // kzNumber5 is x and kzNumber6 is y: -2 mm is -113.4 and 3 mm is +170.1.
  main().kzNumber5->SetValue(-2);
  main().kzNumber6->SetValue(3);
  desktop_.QueuePrinter(std::nullopt);
  CarrierForm& f = OpenForm("OKUriperi");
  // prp holds the first focus, so the cancelled dialog closes the form before anything is built.
  EXPECT_FALSE(f.IsLoaded());

  // The second opening chooses PrinterB, which the JP Express form picks up later.
  desktop_.QueuePrinter("PrinterB");
  OpenForm("OKUriperi");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(f.Caption(), "ペリカン　日本通運");
  EXPECT_EQ(f.ScaleWidth(), 11775);
  EXPECT_EQ(f.ScaleHeight(), 7560);
  EXPECT_EQ(f.ActiveControl(), &*f.prp);
  EXPECT_EQ(f.kzTovel1->Left(), 2160);
  EXPECT_EQ((*f.Command1)->Left(), 3990);
  EXPECT_EQ((*f.Command3)->Left(), 5535);
  EXPECT_EQ((*f.Label1)->Left(), 3120);
  EXPECT_EQ(f.VSPrinter1->TabIndex(), 2);
  const print::Document* built = f.VSPrinter1->Built();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->name, "日通");
  EXPECT_DOUBLE_EQ(built->paperWidth, 11520);  // 8 × 4 inches
  EXPECT_DOUBLE_EQ(built->paperHeight, 5760);
  EXPECT_DOUBLE_EQ(f.VSPrinter1->Zoom(), 90);
  ExpectPicture(f, "ペリカン.bmp", -280 - 113.4, -40 + 170.1, 12920 - 113.4, 5660 + 170.1);
  f.prp_Click();
  ASSERT_EQ(main().entries.size(), 1u);
  EXPECT_EQ(main().entries[0].label, "日通");
  // PassMode 1 rebuilds the page as the print pass, which leaves out the background picture.
  f.PassMode = 1;
  f.BuildPage();
  EXPECT_EQ(Picture(f.VSPrinter1->Built()), nullptr);  // the print pass draws no picture
  f.prend_Click();

  // The JP Express form remembers the printer chosen on the Pelican form.
  main().kzNumber36->SetValue(2);
  main().kzNumber35->SetValue(-1);
  CarrierForm& jp = OpenForm("OKUriperJP");
  // No printer is queued for this opening; the device is the one chosen on the Pelican form.
  EXPECT_EQ(jp.VSPrinter1->Device(), "PrinterB");
  EXPECT_EQ(jp.Caption(), "ペリカン　JPｴｸｽﾌﾟﾚｽ");
  EXPECT_EQ(jp.ScaleWidth(), 11865);
  EXPECT_EQ(jp.ScaleHeight(), 7695);
  // The copies box has the first focus, so a cancel does not close this form at once.
  EXPECT_EQ(jp.ActiveControl(), &*jp.kzTovel1);
  EXPECT_EQ(jp.prp->TabIndex(), 2);
  EXPECT_EQ((*jp.Command1)->Left(), 4050);
  EXPECT_EQ((*jp.Label1)->Left(), 3180);
  ExpectPicture(jp, "JPエクスプレス.bmp", -360 + 113.4, 0 - 56.7, 12920 + 113.4, 5660 - 56.7);
  jp.prp_Click();
  // JP Express writes the same history label as Pelican.
  EXPECT_EQ(main().entries.back().label, "日通");
}

// JP Express takes the first focus in the copies box: after a cancelled first dialog it
// stays open until its print button gets the focus.
TEST_F(CarrierRowsTest, JpExpressStaysOpenAfterACancelledDialogUntilPrpHasTheFocus) {
  desktop_.QueuePrinter(std::nullopt);
  CarrierForm& jp = OpenForm("OKUriperJP");
  ASSERT_TRUE(jp.IsLoaded());
  // DialogCancelled is 1 while the form stays open after the cancel.
  EXPECT_EQ(jp.DialogCancelled, 1);
  // Clicking prp moves the focus to it, and that is what closes the form.
  forms::input::Click(*jp.prp);
  EXPECT_FALSE(jp.IsLoaded());
}

// quilmar's Pelican form: no batch controls, offsets as twips, its fixed picture folder.
TEST_F(CarrierRowsTest, PelicanInTheEarlierEdition) {
  Program::SetEdition(Edition::Quilmar);
  fs::create_directories(folder_ / "dvwinv5");
  std::ofstream(folder_ / "dvwinv5" / "ペリカン.bmp") << "BM";
  // The picture exists only in dvwinv5 from here on.
  fs::remove(folder_ / "ペリカン.bmp");
  main().kzNumber5->SetValue(10);
  main().kzNumber6->SetValue(-5);
  CarrierForm& f = OpenForm("OKUriperi");
  EXPECT_FALSE(f.HasBatchPrinting());
  EXPECT_FALSE(f.Label1.has_value());
  ExpectPicture(f, "ペリカン.bmp", -280 + 10, -40 - 5, 12920 + 10, 5660 - 5);
  Program::SetEdition(Edition::Tarvex);
}

// One expected row per parcel tag. Unlike the regional rows, each has its own full picture
// rectangle and paper height.
struct TagRow {
  const char* form;
  const char* caption;
  int clientWidth, clientHeight;
  // Name of the control holding the first focus, looked up with FindControl. A cancelled dialog
  // closes the form at once only when this is "prp".
  const char* firstFocus;
  const char* document;
  double zoom;
  double stockWidth, stockHeight;
  const char* picture;
  double left, top, right, bottom;
  const char* printerFile;
  forms::Slot<forms::KzNumber> MainStandIn::*offsetX;
  forms::Slot<forms::KzNumber> MainStandIn::*offsetY;
  // nullptr when the form asks nothing. Otherwise the title and text that the expected box line is
  // built from.
  const char* question;  // "title | text", or none
};

// Six tags. OK_seino and OK_t_seino point at the same offset members, kzNumber21 and kzNumber22.
const TagRow kTagRows[] = {
    {"OK_cyuuetu", "中越運送", 8640, 6615, "prp", "中越運送荷札", 110, 7056, 4320, "中越荷札.bmp", -260, 30, 7050, 4300,
     "vkrcyuuetupr_n.vkr", &MainStandIn::kzNumber19, &MainStandIn::kzNumber20, nullptr},
    {"OK_daiichi", "第一貨物", 8460, 6600, "prend", "第一貨物荷札", 110, 7056, 3600, "第一貨物荷札.bmp", -260, 30, 7050,
     3730, "vkrdaiichipr_n.vkr", &MainStandIn::kzNumber23, &MainStandIn::kzNumber24, nullptr},
    {"OK_sagawa", "佐川急便　荷札", 6960, 8535, "prp", "佐川急便荷札", 90, 6192, 7920, "佐川荷札.bmp", 0, 0, 6050, 7550,
     "vkrsagawapr_n.vkr", &MainStandIn::kzNumber15, &MainStandIn::kzNumber16,
     "確認　通常ご依頼主名のみ | ご依頼主の住所とＴＥＬも印字しますか"},
    {"OK_seino", "濃飛濃西運輸", 8640, 6675, "prend", "濃飛濃西運輸荷札", 110, 7056, 3600, "濃飛荷札.bmp", -260, 30, 7050,
     3730, "vkrseinopr_n.vkr", &MainStandIn::kzNumber21, &MainStandIn::kzNumber22, nullptr},
    {"OK_t_seino", "濃飛濃西運輸", 10530, 7395, "prp", "濃飛濃西運輸荷札", 110, 8064, 4608, "濃飛手書荷札.bmp", 0, 80,
     8050, 4730, "vkrseino_tpr_n.vkr", &MainStandIn::kzNumber21, &MainStandIn::kzNumber22, nullptr},
    {"OK_sagawa_REN", "佐川連続荷札", 8790, 7350, "kzTovel1", "佐川連続荷札", 90, 8352, 6480, "佐川連続荷札.bmp", 500,
     200, 8300, 6500, "vkrsagawapr_n_r.vkr", &MainStandIn::kzNumber40, &MainStandIn::kzNumber39,
     "確認(ご依頼主,住所,ＴＥＬ) | ご依頼主を印字しますか"},
};

// The tags print and never write the history; a question comes at every opening, No its
// default; the Seino tags share their offsets.
TEST_F(CarrierRowsTest, ParcelTags) {
  for (const TagRow& row : kTagRows) {
    SCOPED_TRACE(row.form);
    (main().*row.offsetX)->SetValue(2);
    (main().*row.offsetY)->SetValue(-1);
    ForgetTranscript();
    // A No is queued only for the two tags that ask a question, so the queue is empty again before
    // the next row.
    if (row.question != nullptr) desktop_.QueueAnswer(Answer::No);
    CarrierForm& f = OpenForm(row.form);
    ASSERT_TRUE(f.IsLoaded());
    // Each question line gets " | yes-no | no | no": default No, answered No.
    const std::vector<std::string> asked =
        row.question ? std::vector<std::string>{std::string(row.question) + " | yes-no | no | no"}
                     : std::vector<std::string>{};
    EXPECT_EQ(Boxes(), asked);
    EXPECT_EQ(f.Caption(), row.caption);
    EXPECT_EQ(f.ScaleWidth(), row.clientWidth);
    EXPECT_EQ(f.ScaleHeight(), row.clientHeight);
    EXPECT_EQ(f.ActiveControl(), f.FindControl(row.firstFocus));
    const print::Document* built = f.VSPrinter1->Built();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->name, row.document);
    EXPECT_DOUBLE_EQ(built->paperWidth, row.stockWidth);
    EXPECT_DOUBLE_EQ(built->paperHeight, row.stockHeight);
    EXPECT_DOUBLE_EQ(f.VSPrinter1->Zoom(), row.zoom);
    ExpectPicture(f, row.picture, row.left + 113.4, row.top - 56.7, row.right + 113.4, row.bottom - 56.7);
    EXPECT_TRUE(fs::exists(folder_ / row.printerFile));
    f.prp_Click();
    // 7 after a No answer, 0 where no question was asked.
    EXPECT_EQ(f.OpeningAnswer, row.question ? 7 : 0);
    f.prend_Click();
    // Asked again at the next opening; printed once, no more printer dialog.
    ForgetTranscript();
    if (row.question != nullptr) desktop_.QueueAnswer(Answer::Yes);
    OpenForm(row.form);
    // The question comes again at this opening, now answered Yes.
    EXPECT_EQ(Boxes().size(), row.question ? 1u : 0u);
    // The transcript was just cleared, and the earlier print means no dialog at this opening.
    EXPECT_EQ(PrinterDialogs(), 0);
    f.prend_Click();
  }
  EXPECT_TRUE(main().entries.empty());
  // One print per tag, with no history entries at all.
  EXPECT_EQ(printerA_->printed.size(), 6u);
}

// The answer holds for every pass of the opening: No leaves the sender's telephone off
// the printed tag and its preview, Yes puts it on.
TEST_F(CarrierRowsTest, SagawaTagAnswerOnEveryPass) {
  // The telephone text is put in kzText(8), so its presence on the page shows whether the sender
  // details were printed.
  main().kzText(8).SetText("06-6345-0002");
  // Looks for a text item equal to the telephone on the first page. pages.at(0) throws when the
  // document has no page.
  const auto holds = [](const print::Document& document) {
    for (const auto& item : document.pages.at(0).items) {
      if (const auto* text = std::get_if<print::TextItem>(&item); text && text->text == "06-6345-0002") return true;
    }
    return false;
  };
  for (Answer answer : {Answer::No, Answer::Yes}) {
    desktop_.QueueAnswer(answer);
    CarrierForm& f = OpenForm("OK_sagawa");
    f.prp_Click();
    ASSERT_FALSE(printerA_->printed.empty());
    // The printed document and the preview built for the same opening must agree with the answer.
    EXPECT_EQ(holds(printerA_->printed.back()), answer == Answer::Yes);
    EXPECT_EQ(holds(*f.VSPrinter1->Built()), answer == Answer::Yes);
    f.prend_Click();
  }
}

// A cancelled dialog closes the tags whose print button has the first focus at once;
// the others stay open until the print button gets it.
TEST_F(CarrierRowsTest, ParcelTagsAfterACancelledDialog) {
  for (const TagRow& row : kTagRows) {
    SCOPED_TRACE(row.form);
    desktop_.QueuePrinter(std::nullopt);
    CarrierForm& f = OpenForm(row.form);
    // OK_cyuuetu, OK_sagawa and OK_t_seino close at once. OK_daiichi, OK_seino and OK_sagawa_REN
    // stay open.
    EXPECT_EQ(f.IsLoaded(), std::string(row.firstFocus) != "prp");
    if (f.IsLoaded()) {
      // Giving prp the focus, with no click, is enough to close the form.
      forms::input::Focus(*f.prp);
      EXPECT_FALSE(f.IsLoaded());
    }
  }
  EXPECT_TRUE(printerA_->printed.empty());
}

// quilmar: five tags, the offsets as twips, the pictures from its fixed folder.
TEST_F(CarrierRowsTest, ParcelTagsInTheEarlierEdition) {
  Program::SetEdition(Edition::Quilmar);
  // A separate registry shows which tags the earlier edition registers, without touching the forms
  // already registered in SetUp.
  forms::FormRegistry earlier;
  RegisterParcelTags(earlier);
  for (const TagRow& row : kTagRows) {
    // Every tag except OK_sagawa_REN, five in all.
    EXPECT_EQ(earlier.IsRegistered(row.form), std::string(row.form) != "OK_sagawa_REN") << row.form;
  }
  fs::create_directories(folder_ / "dvwinv5");
  std::ofstream(folder_ / "dvwinv5" / "中越荷札.bmp") << "BM";
  main().kzNumber19->SetValue(10);
  main().kzNumber20->SetValue(-5);
  // The form comes from Program::Forms, registered in SetUp, while the edition is now Quilmar.
  CarrierForm& f = OpenForm("OK_cyuuetu");
  ExpectPicture(f, "中越荷札.bmp", -260 + 10, 30 - 5, 7050 + 10, 4300 - 5);
  f.prp_Click();
  // A tag in this edition writes no history entry either.
  EXPECT_TRUE(main().entries.empty());
  Program::SetEdition(Edition::Tarvex);
}

// The postal transfer form: who pays asked at every opening (Yes the default), prend
// first, no history entry; after a cancelled first dialog it stays open until prp gets
// the focus.
TEST_F(CarrierRowsTest, PostalTransfer) {
  main().kzNumber26->SetValue(2);
  main().kzNumber25->SetValue(-1);
  // The first opening gets a cancelled printer dialog.
  desktop_.QueuePrinter(std::nullopt);
  CarrierForm& f = OpenForm("OKyuubinF");
  ASSERT_TRUE(f.IsLoaded());
  // prend holds the first focus, so the form survives the cancel and has built no page.
  EXPECT_EQ(f.ActiveControl(), &*f.prend);
  EXPECT_EQ(f.VSPrinter1->Built(), nullptr);
  forms::input::Click(*f.prp);
  EXPECT_FALSE(f.IsLoaded());

  OpenForm("OKyuubinF");
  // One box per opening so far, both ending on the default Yes.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "確認　郵便振替 | 荷受人で処理しますか　「いいえ」は荷送人 | yes-no | yes | yes",
                         "確認　郵便振替 | 荷受人で処理しますか　「いいえ」は荷送人 | yes-no | yes | yes",
                     }));
  // 6 pairs with the Yes answer.
  EXPECT_EQ(f.OpeningAnswer, 6);
  EXPECT_EQ(f.Caption(), "郵便振替");
  EXPECT_EQ(f.ScaleWidth(), 11820);
  EXPECT_EQ(f.ScaleHeight(), 8145);
  EXPECT_EQ(f.prp->TabIndex(), 1);
  EXPECT_EQ(f.kzTovel1->Left(), 2160);
  EXPECT_EQ((*f.Command1)->Left(), 3990);
  EXPECT_EQ((*f.Label1)->Left(), 3120);
  const print::Document* built = f.VSPrinter1->Built();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->name, "郵便振替");
  // 7.1 × 1440 = 10224 and 4.5 × 1440 = 6480.
  EXPECT_DOUBLE_EQ(built->paperWidth, 10224);  // 7.1 × 4.5 inches
  EXPECT_DOUBLE_EQ(built->paperHeight, 6480);
  EXPECT_DOUBLE_EQ(f.VSPrinter1->Zoom(), 110);
  ExpectPicture(f, "郵便振替(2007).bmp", -20 + 113.4, -20 - 56.7, 10200 + 113.4, 6520 - 56.7);
  EXPECT_TRUE(fs::exists(folder_ / "vkrperyuubinF.vkr"));
  f.prp_Click();
  // The print reaches the printer but writes no history entry.
  EXPECT_EQ(printerA_->printed.size(), 1u);
  EXPECT_TRUE(main().entries.empty());
  // As with Pelican, the print pass leaves out the picture.
  f.PassMode = 1;
  f.BuildPage();
  EXPECT_EQ(Picture(f.VSPrinter1->Built()), nullptr);
}

// quilmar: zoom 90, offsets as twips, its fixed picture folder, no batch controls.
TEST_F(CarrierRowsTest, PostalTransferInTheEarlierEdition) {
  Program::SetEdition(Edition::Quilmar);
  fs::create_directories(folder_ / "dvwinv5");
  std::ofstream(folder_ / "dvwinv5" / "郵便振替(2007).bmp") << "BM";
  // The picture exists only in dvwinv5.
  fs::remove(folder_ / "郵便振替(2007).bmp");
  main().kzNumber26->SetValue(10);
  main().kzNumber25->SetValue(-5);
  CarrierForm& f = OpenForm("OKyuubinF");
  EXPECT_FALSE(f.Label1.has_value());
  EXPECT_FALSE(f.Command1.has_value());
  // The earlier edition previews at 90 instead of 110.
  EXPECT_DOUBLE_EQ(f.VSPrinter1->Zoom(), 90);
  ExpectPicture(f, "郵便振替(2007).bmp", -20 + 10, -20 - 5, 10200 + 10, 6520 - 5);
  Program::SetEdition(Edition::Tarvex);
}

}  // namespace
}  // namespace tarvex::carriers::testing
