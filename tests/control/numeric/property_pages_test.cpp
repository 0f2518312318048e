// The number box's property pages as models: loading from a box, each refusal with its text and
// focus, the order of the puts at Apply, and the per-property browsing and categories.
#include "control/numeric/property_pages.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "control/numeric/tovel_control.h"
#include "platform/com/bstr.h"
#include "tests/control/numeric/recording_engine.h"

namespace tarvex::tovel {
namespace {

using namespace com;
using testing::TheLog;
using Lines = std::vector<std::string>;

// An object that keeps what is put into it and records each put as "DISPID=value".
class PropertyObject final : public Implements<control::InvokeOnlyDispatch> {
 public:
  // Put and putref calls are recorded as "DISPID=value", with a null value written as "Null",
  // before the refusal map is checked. A refused put therefore still shows in puts but leaves
  // values as it was. Reads copy values[id], and map operator[] inserts an empty Variant for a
  // DISPID never set.
  HRESULT Invoke(DISPID id, const IID&, LCID, std::uint16_t flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, std::uint32_t*) override {
    if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
      const Variant value(params->rgvarg[0]);
      puts.push_back(std::to_string(id) + "=" + (value.IsNull() ? "Null" : value.AsUtf8()));
      if (auto it = refusals.find(id); it != refusals.end()) return it->second;
      values[id] = value;
      return S_OK;
    }
    if (!result) return E_POINTER;
    VariantInit(result);
    return VariantCopy(result, &values[id]);
  }
  // What the page reads back; the fixture seeds it and each accepted put overwrites its entry.
  std::map<DISPID, Variant> values;
  // DISPIDs whose put returns the mapped HRESULT instead of storing the value.
  std::map<DISPID, HRESULT> refusals;
  // Every put attempt in call order, refused ones included.
  std::vector<std::string> puts;
};

class PageSite final : public Implements<IPropertyPageSite> {
 public:
  // Records each status flag the page reports, so a test can check how often the site was told and
  // with what.
  HRESULT OnStatusChange(std::uint32_t flags) override {
    changes.push_back(flags);
    return S_OK;
  }
  std::vector<std::uint32_t> changes;
};

// Creates a page model by CLSID and binds it to a single object, from which the page's fields are
// read.
ComPtr<IPropertyPageModel> Page(const CLSID& clsid, IUnknown* object) {
  ComPtr<IPropertyPageModel> page;
  EXPECT_EQ(CreatePropertyPage(clsid, IPropertyPageModel::kIid, page.PutVoid()), S_OK);
  IUnknown* objects[] = {object};
  page->SetObjects(1, objects);
  return page;
}

// GetField's result is not checked, so on failure the caller gets whatever GetField left in v,
// which starts empty.
Variant Field(IPropertyPageModel* page, int id) {
  Variant v;
  page->GetField(id, &v);
  return v;
}

class PropertyPageTest : public ::testing::Test {
 protected:
  // Seeds the values the pages read at load: a maximum of 10, which the value-page ordering cases
  // compare new limits against, a "." decimal point, and zero integer and decimal places.
  PropertyPageTest() {
    object_->values[kDispMaxValue] = Variant(10.0);
    object_->values[kDispDecimalPoint] = Variant(u".");
    object_->values[kDispIntegerPlaces] = Variant(std::int16_t{0});
    object_->values[kDispDecimalPlaces] = Variant(std::int16_t{0});
  }
  ComPtr<PropertyObject> object_ = MakeObject<PropertyObject>();
};

TEST_F(PropertyPageTest, PagesLoadFromTheBox) {
  testing::RecordingEngine engine;
  // Pointer 99 and left margin 7 are put before any page exists, so the pages must read them from
  // the box.
  testing::SitedControl box = testing::MakeControl();
  ASSERT_EQ(box.control->put_MousePointer(99), S_OK);
  ASSERT_EQ(box.control->put_MarginLeft(7), S_OK);
  // The spin increment is set through the recording engine's spin property map, and the Button
  // page below reads it back as 5.
  testing::SpinProperties()[engine::DISPID_SPIN_INCREMENT] = 5;
  auto general = Page(CLSID_GeneralPage, box.control.Get());
  // The combo holds positions, not values. Pointer 99 is the 17th and last item, at index 16, as
  // the item list below confirms.
  EXPECT_EQ(Field(general.Get(), kMousePointerCombo).AsInt(), 16);
  EXPECT_EQ(Field(general.Get(), kMinusSignCombo).AsInt(), 1);
  EXPECT_EQ(Field(general.Get(), kDecimalPointEdit).AsUtf8(), ".");
  EXPECT_EQ(Field(general.Get(), kShowContextMenuCheck).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Field(Page(CLSID_AppearancePage, box.control.Get()).Get(), kMarginLeftBox).AsDouble(), 7.0);
  EXPECT_EQ(Field(Page(CLSID_ValuePage, box.control.Get()).Get(), kMaxValueBox).AsDouble(),
            999999999999999.0);
  EXPECT_EQ(Field(Page(CLSID_ButtonPage, box.control.Get()).Get(), kSpinIncrementBox).AsDouble(), 5.0);
  std::vector<std::string> items;
  general->GetComboItems(kMousePointerCombo, &items);
  ASSERT_EQ(items.size(), 17u);
  EXPECT_EQ(items.back(), "99 - ﾕｰｻﾞｰ定義");
  EXPECT_EQ(general->IsPageDirty(), S_FALSE);  // loading dirties nothing
}

// One refusal case: the page's fields to set, the message number and focused field expected in the
// error, whether the field's text gets selected, and the DISPIDs the object refuses.
struct Refusal {
  const char* name;
  CLSID page;
  std::vector<std::pair<int, Variant>> fields;
  int message;
  int focus;
  bool selectAll;
  std::map<DISPID, HRESULT> refusals = {};
};

TEST_F(PropertyPageTest, EachRefusalHasItsTextAndFocusAndPutsNothingAfterIt) {
  const std::string invalid = "ﾌﾟﾛﾊﾟﾃｨ の値が不正です。";
  const std::string outside = "設定した値は指定した範囲内に存在していません。";
  const Refusal cases[] = {
      {"places sum",
       CLSID_GeneralPage,
       {{kIntegerPlacesBox, Variant(10.0)}, {kDecimalPlacesBox, Variant(6.0)}},
       151,
       kDecimalPlacesBox,
       true},
      {"integer places",
       CLSID_GeneralPage,
       {{kIntegerPlacesBox, Variant(16.0)}},
       151,
       kIntegerPlacesBox,
       true},
      {"no number", CLSID_GeneralPage, {{kIntegerPlacesBox, Variant(u"abc")}}, 151, kIntegerPlacesBox, true},
      {"decimal point",
       CLSID_GeneralPage,
       {{kDecimalPointEdit, Variant(u"ab")}},
       151,
       kDecimalPointEdit,
       true,
       {{kDispDecimalPoint, kInvalidPropertyValue}}},
      {"margin", CLSID_AppearancePage, {{kMarginLeftBox, Variant(40000.0)}}, 151, kMarginLeftBox, false},
      {"crossed range",
       CLSID_ValuePage,
       {{kMinValueBox, Variant(10.0)}, {kMaxValueBox, Variant(5.0)}},
       151,
       kMinValueBox,
       true},
      {"value outside",
       CLSID_ValuePage,
       {{kMinValueBox, Variant(0.0)}, {kMaxValueBox, Variant(5.0)}, {kValueBox, Variant(6.0)}},
       150,
       kValueBox,
       true},
  };
  // object_ is shared by every case, so its put record and refusal map are reset before each one,
  // and each case builds a fresh page.
  for (const Refusal& c : cases) {
    object_->puts.clear();
    object_->refusals = c.refusals;
    auto page = Page(c.page, object_.Get());
    // SetField accepts even unsound input such as "abc" or 16 integer places; the check happens at
    // Apply.
    for (const auto& [id, value] : c.fields) ASSERT_EQ(page->SetField(id, value), S_OK) << c.name;
    PageError error;
    EXPECT_EQ(page->Apply(&error), E_FAIL) << c.name;
    EXPECT_EQ(error.message, c.message) << c.name;
    // Message 150 carries the out-of-range text and every other message the invalid-value text;
    // all cases share one title.
    EXPECT_EQ(error.text, c.message == 150 ? outside : invalid) << c.name;
    EXPECT_EQ(error.title, "ﾌﾟﾛﾊﾟﾃｨｴﾗｰ") << c.name;
    EXPECT_EQ(error.focus, c.focus) << c.name;
    EXPECT_EQ(error.selectAll, c.selectAll) << c.name;
    // Cases refused by the page's own checks put nothing at all. The one case refused by the
    // object puts only its decimal point "ab" under DISPID 56 and stops there.
    EXPECT_EQ(object_->puts, c.refusals.empty() ? Lines{} : Lines{"56=ab"}) << c.name;
    // A failed Apply leaves the page dirty, so the edits are kept for another try.
    EXPECT_EQ(page->IsPageDirty(), S_OK) << c.name;
  }
}

// Changing only the decimals still puts the decimals 0, the integer places, the decimals.
TEST_F(PropertyPageTest, GeneralPageApplyOrder) {
  auto page = Page(CLSID_GeneralPage, object_.Get());
  ASSERT_EQ(page->SetField(kDecimalPlacesBox, Variant(u"2")), S_OK);
  ASSERT_EQ(page->SetField(kMousePointerCombo, Variant(std::int32_t{16})), S_OK);
  ASSERT_EQ(page->SetField(kReadOnlyCheck, Variant(true)), S_OK);
  PageError error;
  ASSERT_EQ(page->Apply(&error), S_OK);
  // Every field of the page is put, not only the edited ones. The decimals go to 0 before the
  // integer places and only then to the new 2, so "55=0" and "55=2" bracket "59=0". The pointer
  // combo index 16 goes out as the value 99, and the checked read-only box as 15=1.
  EXPECT_EQ(object_->puts, (Lines{"56=.", "55=0", "59=0", "55=2", "61=0", "52=0", "4=0", "-521=99", "12=0",
                                  "57=0", "15=1", "6=0", "16=0"}));
  // A successful Apply clears the page's dirty state.
  EXPECT_EQ(page->IsPageDirty(), S_FALSE);
}

TEST_F(PropertyPageTest, AppearancePageApplyOrder) {
  auto page = Page(CLSID_AppearancePage, object_.Get());
  ASSERT_EQ(page->SetField(kMarginTopBox, Variant(3.0)), S_OK);
  PageError error;
  ASSERT_EQ(page->Apply(&error), S_OK);
  // Only the top margin was edited, yet the whole page is put in this fixed order. The edited
  // margin shows as "11=3", and the rest carry what the page loaded.
  EXPECT_EQ(object_->puts, (Lines{"9=0", "8=0", "10=0", "11=3", "-520=0", "-504=0", "1=0", "2=0"}));
}

// The range never crosses on its way: a new minimum above the present maximum goes in after the
// new maximum, else before it. Null passes whatever the range.
TEST_F(PropertyPageTest, ValuePageOrdersTheLimitsSoTheRangeNeverCrosses) {
  // Traced against a present maximum of 10. Minimum 20 lies above it, so the maximum 30 (DISPID
  // 60) goes first. Minimum -30 lies below it, so the minimum (DISPID 62) goes first. The value
  // always follows both limits under DISPID 0.
  const struct {
    double minimum, maximum;
    Variant value;
    Lines puts;
  } cases[] = {
      {20, 30, Variant(25.0), {"60=30", "62=20", "0=25"}},
      {-30, -20, Variant(-25.0), {"62=-30", "60=-20", "0=-25"}},
      {5, 8, Variant::Null(), {"62=5", "60=8", "0=Null"}},
  };
  for (const auto& c : cases) {
    // Each case starts again from a maximum of 10, since the previous case's accepted puts
    // replaced it in values.
    object_->values[kDispMaxValue] = Variant(10.0);
    object_->puts.clear();
    auto page = Page(CLSID_ValuePage, object_.Get());
    page->SetField(kMinValueBox, Variant(c.minimum));
    page->SetField(kMaxValueBox, Variant(c.maximum));
    page->SetField(kValueBox, c.value);
    PageError error;
    EXPECT_EQ(page->Apply(&error), S_OK);
    EXPECT_EQ(object_->puts, c.puts);
  }
}

// A put the box refuses is reported on its field instead of passing for success.
TEST_F(PropertyPageTest, ValuePageReportsARefusedPutOnItsBox) {
  // The minimum 1 lies below the present maximum 10, so it goes first. The puts end at the refused
  // one, and that put's box gets the focus: a refused minimum leaves only "62=1", while a refused
  // value leaves all three.
  const struct {
    DISPID refused;
    int focus;
    Lines puts;
  } cases[] = {
      {kDispMinValue, kMinValueBox, {"62=1"}},
      {kDispMaxValue, kMaxValueBox, {"62=1", "60=9"}},
      {kDispValue, kValueBox, {"62=1", "60=9", "0=4"}},
  };
  for (const auto& c : cases) {
    object_->puts.clear();
    object_->refusals = {{c.refused, kInvalidPropertyValue}};
    auto page = Page(CLSID_ValuePage, object_.Get());
    page->SetField(kMinValueBox, Variant(1.0));
    page->SetField(kMaxValueBox, Variant(9.0));
    page->SetField(kValueBox, Variant(4.0));
    PageError error;
    EXPECT_EQ(page->Apply(&error), E_FAIL);
    EXPECT_EQ(error.message, 151);
    EXPECT_EQ(error.focus, c.focus);
    EXPECT_EQ(object_->puts, c.puts);
  }
}

// What the box holds after the put comes back into the Value box (a string answer as Null).
TEST_F(PropertyPageTest, ValuePageShowsWhatTheBoxTook) {
  // Accepts every put without keeping it. Reads answer the string "(Null)" for the value and 100.0
  // for any other DISPID.
  class Rounding final : public Implements<control::InvokeOnlyDispatch> {
   public:
    HRESULT Invoke(DISPID id, const IID&, LCID, std::uint16_t flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                   std::uint32_t*) override {
      if ((flags & DISPATCH_PROPERTYPUT) != 0) return S_OK;
      VariantInit(result);
      Variant answer = id == kDispValue ? Variant(u"(Null)") : Variant(100.0);
      return VariantCopy(result, &answer);
    }
  };
  auto page = Page(CLSID_ValuePage, MakeObject<Rounding>().Get());
  page->SetField(kValueBox, Variant(4.0));
  page->SetField(kMinValueBox, Variant(0.0));
  PageError error;
  ASSERT_EQ(page->Apply(&error), S_OK);
  // After Apply the page reads the value back from the object. The string answer is shown as Null,
  // not as the 4 that was put.
  EXPECT_TRUE(Field(page.Get(), kValueBox).IsNull());
}

TEST_F(PropertyPageTest, EditsDirtyThePageAndTellTheSiteAndApplyWritesTheFirstObjectOnly) {
  auto second = MakeObject<PropertyObject>();
  ComPtr<IPropertyPageModel> page;
  ASSERT_EQ(CreatePropertyPage(CLSID_AppearancePage, IPropertyPageModel::kIid, page.PutVoid()), S_OK);
  auto site = MakeObject<PageSite>();
  page->SetPageSite(site.Get());
  IUnknown* objects[] = {object_.Get(), second.Get()};
  // Two objects are bound, but a later check shows Apply writes only the first. Binding alone
  // sends no status change to the site.
  ASSERT_EQ(page->SetObjects(2, objects), S_OK);
  EXPECT_TRUE(site->changes.empty());
  // The appearance combo has three items, so index 3 is refused and does not reach the site.
  EXPECT_EQ(page->SetField(kAppearanceCombo, Variant(std::int32_t{3})), E_INVALIDARG);  // 3 items: 0-2
  ASSERT_EQ(page->SetField(kAppearanceCombo, Variant(std::int32_t{2})), S_OK);
  // Exactly one DIRTY status, for the one accepted edit.
  EXPECT_EQ(site->changes, (std::vector<std::uint32_t>{PROPPAGESTATUS_DIRTY}));
  EXPECT_EQ(page->IsPageDirty(), S_OK);
  PageError error;
  ASSERT_EQ(page->Apply(&error), S_OK);
  EXPECT_EQ(object_->values[DISPID_APPEARANCE].AsInt(), 2);
  EXPECT_TRUE(second->puts.empty());
  // A null array is refused even with a count of 1.
  EXPECT_EQ(page->SetObjects(1, nullptr), E_POINTER);
  // CreatePropertyPage does not make this CLSID, so it answers CLASS_E_CLASSNOTAVAILABLE.
  EXPECT_EQ(CreatePropertyPage(CLSID_KeyPage, IPropertyPageModel::kIid, page.PutVoid()),
            CLASS_E_CLASSNOTAVAILABLE);
}

// The Button page edits the box's Spin: Visible and Position are put before a refused number
// box, and a whole apply ends with a copy of the edited object given to the box.
TEST_F(PropertyPageTest, ButtonPageEditsTheSpinAndHandsTheBoxACopy) {
  testing::RecordingEngine engine;
  testing::SitedControl box = testing::MakeControl();
  // The page sits on a real box with the recording engine, so each spin put appears in the log as
  // "spin put" with its id and value.
  auto page = Page(CLSID_ButtonPage, box.control.Get());
  page->SetField(kSpinVisibleCombo, Variant(std::int32_t{1}));
  page->SetField(kSpinIncrementBox, Variant(-1.0));
  PageError error;
  // Increment -1 is refused. The log shows the two puts the page made before reaching it and
  // nothing after.
  EXPECT_EQ(page->Apply(&error), E_FAIL);
  EXPECT_EQ(error.focus, kSpinIncrementBox);
  EXPECT_FALSE(error.selectAll);
  EXPECT_EQ(TheLog().Lines(), (Lines{"spin put 0 1", "spin put 4 0"}));
  // Clearing the log lets the second Apply's lines be compared from the start.
  TheLog().Clear();
  page->SetField(kSpinIncrementBox, Variant(3.0));
  ASSERT_EQ(page->Apply(&error), S_OK);
  const Lines& log = TheLog().Lines();
  ASSERT_GE(log.size(), 6u);
  // The second Apply repeats the earlier two puts, then puts the remaining spin properties,
  // increment 3 among them.
  EXPECT_EQ(Lines(log.begin(), log.begin() + 7),
            (Lines{"spin put 0 1", "spin put 4 0", "spin put 3 3", "spin put 1 0", "spin put 2 0",
                   "spin put 7 0", "spin put 6 0"}));
  // The handover of the edited copy to the box is looked for anywhere in the log as "changed
  // 1001".
  EXPECT_NE(std::find(log.begin(), log.end(), "changed 1001"), log.end());
}

// ---- browsing and categories ---------------------------------------------------------------

class TovelBrowsingTest : public ::testing::Test {
 protected:
  // Members are built in declaration order: the engine before the box, and the box before
  // browsing_ queries it.
  testing::RecordingEngine engine_;
  testing::SitedControl box_ = testing::MakeControl();
  ComPtr<IPerPropertyBrowsing> browsing_ = box_.control.As<IPerPropertyBrowsing>();
};

TEST_F(TovelBrowsingTest, DisplayStringsAreTheWholeItemOfTheStoredValue) {
  // Pointer 99 is put first, so its display string is the last, custom item rather than the
  // default one.
  ASSERT_EQ(box_.control->put_MousePointer(99), S_OK);
  const struct {
    DISPID id;
    const char* text;
  } cases[] = {{DISPID_MOUSEPOINTER, "99 - ﾕｰｻﾞｰ定義"},
               {kDispAlignHorizontal, "1 - 右揃え"},
               {kDispMinusSign, "1 - 先頭"},
               {DISPID_APPEARANCE, "1 - 3D"},
               {kDispOLEDropMode, "0 - なし"},
               {kDispClearAction, "0 - ｾﾞﾛ"}};
  for (const auto& c : cases) {
    Bstr text;
    ASSERT_EQ(browsing_->GetDisplayString(c.id, text.Put()), S_OK) << c.id;
    EXPECT_EQ(Utf16ToUtf8(text.Get()), c.text);
  }
  Bstr none;
  // Text is not served by per-property browsing, and neither is mapping a property to a page; both
  // answer E_NOTIMPL.
  EXPECT_EQ(browsing_->GetDisplayString(kDispText, none.Put()), E_NOTIMPL);
  CLSID page;
  EXPECT_EQ(browsing_->MapPropertyToPage(DISPID_MOUSEPOINTER, &page), E_NOTIMPL);
}

TEST_F(TovelBrowsingTest, PredefinedStringsAndValues) {
  CALPOLESTR strings;
  CADWORD cookies;
  // Strings and cookies come in matching arrays. Index 6 has cookie 6, but the last, index 16, has
  // cookie 99, so a value is found by its cookie and not by its position.
  ASSERT_EQ(browsing_->GetPredefinedStrings(DISPID_MOUSEPOINTER, &strings, &cookies), S_OK);
  ASSERT_EQ(strings.cElems, 17u);
  EXPECT_EQ(Utf16ToUtf8(strings.pElems[6]), "6 - ｻｲｽﾞ (右上-左下)");
  EXPECT_EQ(cookies.pElems[6], 6u);
  EXPECT_EQ(cookies.pElems[16], 99u);
  // The caller owns both returned arrays and each string in them, all freed with CoTaskMemFree.
  for (std::uint32_t i = 0; i < strings.cElems; ++i) CoTaskMemFree(strings.pElems[i]);
  CoTaskMemFree(strings.pElems);
  CoTaskMemFree(cookies.pElems);
  // A property without a list answers E_NOTIMPL, and a null strings pointer is refused with
  // E_POINTER.
  EXPECT_EQ(browsing_->GetPredefinedStrings(kDispValue, &strings, &cookies), E_NOTIMPL);
  EXPECT_EQ(browsing_->GetPredefinedStrings(kDispEditMode, nullptr, &cookies), E_POINTER);
  Variant value;
  // The cookie 99 turns back into the value 99 as a VT_I4.
  ASSERT_EQ(browsing_->GetPredefinedValue(DISPID_MOUSEPOINTER, 99, &value), S_OK);
  EXPECT_EQ(value.Type(), VT_I4);
  EXPECT_EQ(value.lVal, 99);
  EXPECT_EQ(browsing_->GetPredefinedValue(kDispText, 1, &value), E_NOTIMPL);
}

TEST_F(TovelBrowsingTest, CategoriesAndThePageList) {
  auto categories = box_.control.As<ICategorizeProperties>();
  // Stock PROPCAT values for appearance, behaviour and font properties, beside the custom
  // categories 0 and 1, whose names are checked below.
  const std::map<DISPID, PROPCAT> expected = {{1, PROPCAT_Appearance},
                                              {2, PROPCAT_Appearance},
                                              {-520, PROPCAT_Appearance},
                                              {-504, PROPCAT_Appearance},
                                              {-501, PROPCAT_Appearance},
                                              {-513, PROPCAT_Appearance},
                                              {9, PROPCAT_Appearance},
                                              {8, PROPCAT_Appearance},
                                              {11, PROPCAT_Appearance},
                                              {10, PROPCAT_Appearance},
                                              {63, PROPCAT_Appearance},
                                              {-514, PROPCAT_Behavior},
                                              {15, PROPCAT_Behavior},
                                              {6, PROPCAT_Behavior},
                                              {13, PROPCAT_Behavior},
                                              {14, PROPCAT_Behavior},
                                              {-512, PROPCAT_Font},
                                              {55, 1},
                                              {59, 1},
                                              {56, 1},
                                              {61, 1},
                                              {60, 0},
                                              {62, 0},
                                              {0, 0},
                                              {67, 0}};
  for (const auto& [id, category] : expected) {
    // Preset to 99 so that a call which leaves got untouched fails the comparison.
    PROPCAT got = 99;
    EXPECT_EQ(categories->MapPropertyToCategory(id, &got), S_OK) << id;
    EXPECT_EQ(got, category) << id;
  }
  PROPCAT got = 99;
  // A property that belongs to no category answers E_NOTIMPL.
  EXPECT_EQ(categories->MapPropertyToCategory(kDispSelStart, &got), E_NOTIMPL);
  Bstr name;
  // The custom names come back the same for LCID 0x411 and for 0. A stock category such as
  // PROPCAT_Font gets no name from the box and answers E_NOTIMPL.
  ASSERT_EQ(categories->GetCategoryName(0, 0x411, name.Put()), S_OK);
  EXPECT_EQ(Utf16ToUtf8(name.Get()), "ﾃﾞｰﾀ値");
  ASSERT_EQ(categories->GetCategoryName(1, 0, name.Put()), S_OK);
  EXPECT_EQ(Utf16ToUtf8(name.Get()), "ﾌｫｰﾏｯﾄ");
  EXPECT_EQ(categories->GetCategoryName(PROPCAT_Font, 0, name.Put()), E_NOTIMPL);

  CAUUID pages;
  ASSERT_EQ(box_.control.As<ISpecifyPropertyPages>()->GetPages(&pages), S_OK);
  // Nine pages: the four custom pages first, then stock pages at indexes 6 and 8 among others. The
  // caller frees the array.
  ASSERT_EQ(pages.cElems, 9u);
  EXPECT_EQ(pages.pElems[0], CLSID_GeneralPage);
  EXPECT_EQ(pages.pElems[1], CLSID_AppearancePage);
  EXPECT_EQ(pages.pElems[2], CLSID_ValuePage);
  EXPECT_EQ(pages.pElems[3], CLSID_ButtonPage);
  EXPECT_EQ(pages.pElems[6], CLSID_StockColorPage);
  EXPECT_EQ(pages.pElems[8], CLSID_StockPicturePage);
  CoTaskMemFree(pages.pElems);
}

// The properties verb hands the box and its page list to the desktop's frame.
TEST_F(TovelBrowsingTest, PropertiesVerbOpensTheFrameWithTheBox) {
  std::vector<CLSID> offered;
  IUnknown* edited = nullptr;
  // Replaces the frame function with a lambda that captures locals by reference and records what
  // it is given.
  SetPropertyFrame([&](winmsg::Hwnd, std::u16string_view, std::span<IUnknown* const> objects,
                       std::span<const CLSID> pages) {
    offered.assign(pages.begin(), pages.end());
    edited = objects[0];
    return S_OK;
  });
  auto ole = box_.control.As<control::IOleObject>();
  EXPECT_EQ(ole->DoVerb(control::OLEIVERB_PROPERTIES, nullptr, nullptr, winmsg::kNoWindow, nullptr), S_OK);
  // Reset right after the verb, so no later test calls a lambda whose captured locals are gone.
  SetPropertyFrame(nullptr);
  EXPECT_EQ(offered.size(), 9u);
  // Compared as IUnknown, the COM identity, so the frame received the box itself.
  EXPECT_EQ(edited, box_.control.As<IUnknown>().Get());
}

}  // namespace
}  // namespace tarvex::tovel
