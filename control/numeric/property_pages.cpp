/*
 * Builds the number box's four property pages (general, appearance, value and spin button), each a
 * PageModel whose constructor lays out its controls and creates one field per editable control.
 * SetObjects keeps the objects and loads the fields from the first object's IDispatch without
 * dirtying the page. The page UI then edits fields through SetField, which coerces each value to
 * its field's kind and marks the page dirty. Apply writes the fields back to the first object
 * through dispatch puts, stopping at the first refused box with a PageError that names the message
 * and the control to focus. CreatePropertyPage makes a page from its class id.
 */
#include "control/numeric/property_pages.h"

#include <cmath>
#include <new>

#include "control/engine/sub_objects.h"
#include "control/numeric/strings.h"
#include "control/numeric/tovel.h"
#include "platform/com/persist.h"
#include "platform/com/stream.h"
#include "platform/text/cp932.h"

namespace tarvex::tovel {

using namespace com;

namespace {

using Kind = PageControlKind;

// The bound, on both signs, of the value page's three boxes, and the fallback used when the held
// maximum cannot be read as a number.
constexpr double kLimit = 999999999999999.0;
// The DecimalPoint edit gives at most this many bytes.
constexpr std::size_t kDecimalPointBytes = 24;

// low and high apply only to number boxes; list and itemCount only to combos.
struct Field {
  Kind kind = Kind::kCombo;
  Variant value;
  double low = 0;
  double high = 0;
  int list = 0;       // combos: the string list
  int itemCount = 0;  // combos: how many of its items
};

class PageModel : public Implements<IPropertyPageModel> {
 public:
  HRESULT GetPageInfo(PageInfo* info) override { return Give(info, info_); }
  HRESULT SetPageSite(IPropertyPageSite* site) override {
    site_ = site;
    return S_OK;
  }
  // A null array is allowed only with a count of 0. loading_ keeps Load's writes from dirtying the
  // page, and only the first object is loaded.
  HRESULT SetObjects(std::uint32_t count, IUnknown* const* objects) override {
    if (!objects && count > 0) return E_POINTER;
    objects_.clear();
    for (std::uint32_t i = 0; i < count; ++i) objects_.emplace_back(objects[i]);
    if (IDispatch* first = First()) {
      loading_ = true;
      Load(first);
      loading_ = false;
    }
    return S_OK;
  }
  // Splits the comma-separated string list and stops after itemCount items, so "A,B,C" with an
  // itemCount of 2 gives A and B.
  HRESULT GetComboItems(int id, std::vector<std::string>* items) override {
    if (!items) return E_POINTER;
    auto it = fields_.find(id);
    if (it == fields_.end() || it->second.kind != Kind::kCombo) return E_INVALIDARG;
    items->clear();
    std::string_view list = LoadString(it->second.list);
    while (!list.empty() && static_cast<int>(items->size()) < it->second.itemCount) {
      const std::size_t comma = list.find(',');
      items->emplace_back(list.substr(0, comma));
      list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return S_OK;
  }
  HRESULT GetField(int id, VARIANT* value) override {
    if (!value) return E_POINTER;
    auto it = fields_.find(id);
    if (it == fields_.end()) return E_INVALIDARG;
    VariantInit(value);
    return VariantCopy(value, &it->second.value);
  }
  HRESULT SetField(int id, const VARIANT& value) override {
    auto it = fields_.find(id);
    if (it == fields_.end()) return E_INVALIDARG;
    Field& f = it->second;
    Variant given;
    if (Failed(VariantCopyInd(&given, &value))) return E_INVALIDARG;
    switch (f.kind) {
      case Kind::kCombo:
        // The combo index must lie in 0 to itemCount-1, so an itemCount of 3 accepts 0, 1 and 2.
        if (Failed(given.ChangeTypeInPlace(VT_I4)) || given.lVal < 0 || given.lVal >= f.itemCount) {
          return E_INVALIDARG;
        }
        break;
      case Kind::kCheck:
        if (Failed(given.ChangeTypeInPlace(VT_BOOL))) return E_INVALIDARG;
        break;
      case Kind::kEdit:
        if (Failed(given.ChangeTypeInPlace(VT_BSTR))) return E_INVALIDARG;
        break;
      default:
        // A number box: empty is Null, a number is kept as a double, anything else stays as
        // text and is refused at Apply.
        if (given.Type() == VT_BSTR && given.AsUtf8().find_first_not_of(' ') == std::string::npos) {
          given = Variant::Null();
        } else if (!given.IsNull()) {
          given.ChangeTypeInPlace(VT_R8);
        }
        break;
    }
    f.value = std::move(given);
    Changed();
    return S_OK;
  }
  HRESULT IsPageDirty() override { return dirty_ ? S_OK : S_FALSE; }
  // When error is given it is always written, even on success, where it holds a default PageError.
  // The dirty mark clears only on success.
  HRESULT Apply(PageError* error) override {
    PageError failure;
    IDispatch* object = First();
    HRESULT hr = object ? ApplyTo(object, &failure) : S_OK;
    if (error) *error = failure;
    if (Succeeded(hr)) dirty_ = false;
    return hr;
  }

 protected:
  virtual void Load(IDispatch* object) = 0;
  virtual HRESULT ApplyTo(IDispatch* object, PageError* error) = 0;

  // Caches the first object's IDispatch and queries again only when the first object changes. The
  // result is null when that object gives no IDispatch.
  IDispatch* First() {
    if (objects_.empty() || !objects_[0]) return nullptr;
    if (!firstDispatch_ || firstObject_.Get() != objects_[0].Get()) {
      firstObject_ = objects_[0];
      firstDispatch_ = nullptr;
      objects_[0]->QueryInterface(IDispatch::kIid, firstDispatch_.PutVoid());
    }
    return firstDispatch_.Get();
  }

  // Controls are appended in call order. Labels and groups get id -1 and have no field.
  void Control(int id, Kind kind, int x, int y, int w, int h, std::string text = {}) {
    info_.controls.push_back({id, kind, x, y, w, h, std::move(text)});
  }
  void Label(int x, int y, int w, int h, std::string text) {
    Control(-1, Kind::kLabel, x, y, w, h, std::move(text));
  }
  // A new combo starts at index 0, a number box at 0.0, a check box unticked and an edit empty.
  void Combo(int id, int x, int y, int w, int h, int list, int items) {
    Control(id, Kind::kCombo, x, y, w, h);
    fields_[id] = Field{Kind::kCombo, Variant(std::int32_t{0}), 0, 0, list, items};
  }
  void Number(int id, int x, int y, int w, int h, double low, double high) {
    Control(id, Kind::kNumber, x, y, w, h);
    fields_[id] = Field{Kind::kNumber, Variant(0.0), low, high, 0, 0};
  }
  void Check(int id, int x, int y, int w, int h, std::string text) {
    Control(id, Kind::kCheck, x, y, w, h, std::move(text));
    fields_[id] = Field{Kind::kCheck, Variant(false), 0, 0, 0, 0};
  }
  void Edit(int id, int x, int y, int w, int h) {
    Control(id, Kind::kEdit, x, y, w, h);
    fields_[id] = Field{Kind::kEdit, Variant(u""), 0, 0, 0, 0};
  }

  // Does nothing during SetObjects' load; otherwise it marks the page dirty and tells the site.
  void Changed() {
    if (loading_) return;
    dirty_ = true;
    if (site_) site_->OnStatusChange(PROPPAGESTATUS_DIRTY);
  }

  // Loading writes fields directly (the page is not dirtied).
  void LoadValue(int id, Variant value) { fields_[id].value = std::move(value); }
  // Converts the property to the field's kind: any non-zero value ticks a check box, a number box
  // gets a double, and a combo gets an int.
  void LoadInt(int id, IDispatch* object, DISPID property) {
    Variant v;
    DispatchGet(object, property, &v);
    fields_[id].value = fields_[id].kind == Kind::kCheck    ? Variant(v.AsInt() != 0)
                        : fields_[id].kind == Kind::kNumber ? Variant(v.AsDouble())
                                                            : Variant(v.AsInt());
  }

  std::int32_t ComboIndex(int id) { return fields_[id].value.AsInt(); }
  bool Ticked(int id) { return fields_[id].value.AsInt() != 0; }
  // A number box's value when it lies within the box's own bounds (Null counts as 0).
  bool ReadNumber(int id, double* value) {
    // With bounds 0 to 15, a value of 16 fails, an empty (Null) box reads as 0, and text left by
    // SetField fails.
    const Field& f = fields_[id];
    if (f.value.IsNull()) {
      *value = 0;
    } else if (f.value.Type() == VT_R8 && std::isfinite(f.value.dblVal)) {
      *value = f.value.dblVal;
    } else {
      return false;
    }
    return *value >= f.low && *value <= f.high;
  }

  // Fills in the error and returns E_FAIL, so ApplyTo can return the result directly.
  HRESULT Fail(PageError* error, int message, int focus, bool selectAll) {
    error->message = message;
    error->text = std::string(LoadString(message));
    error->title = std::string(LoadString(kStrErrorTitle));
    error->focus = focus;
    error->selectAll = selectAll;
    return E_FAIL;
  }

  static HRESULT Put(IDispatch* object, DISPID id, const Variant& value) {
    return DispatchPut(object, id, value);
  }

  PageInfo info_;
  std::map<int, Field> fields_;

 private:
  ComPtr<IPropertyPageSite> site_;
  std::vector<ComPtr<IUnknown>> objects_;
  ComPtr<IUnknown> firstObject_;
  ComPtr<IDispatch> firstDispatch_;
  bool dirty_ = false;
  bool loading_ = false;
};

// MousePointer 99 stands at the combo's index 16.
constexpr std::int32_t kCustomPointer = 99;
// The MousePointer combo has 17 items: indexes 0 to 15 map to the pointer values, and index 16
// maps to 99.
constexpr std::int32_t kCustomPointerIndex = 16;

class GeneralPage final : public PageModel {
 public:
  GeneralPage() {
    info_.title = std::string(LoadString(kStrPageGeneral));
    info_.width = 267;
    info_.height = 118;
    Label(4, 7, 36, 8, "MinusSign:");
    Combo(kMinusSignCombo, 55, 5, 98, 62, kStrMinusSign, 3);
    Label(4, 25, 48, 8, "ClearAction:");
    Combo(kClearActionCombo, 55, 23, 98, 62, kStrClearAction, 2);
    Label(4, 43, 33, 8, "EditMode:");
    Combo(kEditModeCombo, 55, 41, 98, 62, kStrEditMode, 4);
    Label(4, 61, 46, 8, "MousePointer:");
    Combo(kMousePointerCombo, 55, 59, 98, 62, kStrMousePointer, 17);
    Label(4, 79, 51, 8, "MoveOnLRKey:");
    Combo(kMoveOnLRKeyCombo, 55, 77, 98, 62, kStrMoveOnLRKey, 4);
    Label(166, 7, 50, 8, "Integer Places:");
    Number(kIntegerPlacesBox, 220, 5, 42, 13, 0, 15);
    Label(166, 25, 53, 8, "Decimal Places:");
    Number(kDecimalPlacesBox, 220, 23, 42, 13, 0, 14);
    Label(166, 43, 45, 8, "DecimalPoint:");
    Edit(kDecimalPointEdit, 220, 41, 42, 13);
    Check(kHighlightTextCheck, 177, 62, 80, 10, "ｺﾝﾄﾛｰﾙ内容をﾊｲﾗｲﾄ");
    Check(kReadOnlyCheck, 177, 75, 81, 10, "読み出し専用");
    Check(kErrorBeepCheck, 177, 89, 81, 10, "ｴﾗｰ発生時にﾋﾞｰﾌﾟ");
    Check(kShowContextMenuCheck, 177, 103, 79, 10, "ﾎﾟｯﾌﾟｱｯﾌﾟﾒﾆｭｰを表示");
  }

 private:
  void Load(IDispatch* object) override {
    LoadInt(kMinusSignCombo, object, kDispMinusSign);
    LoadInt(kClearActionCombo, object, kDispClearAction);
    LoadInt(kEditModeCombo, object, kDispEditMode);
    LoadInt(kMousePointerCombo, object, DISPID_MOUSEPOINTER);
    // A stored pointer of 99 is shown at combo index 16.
    if (ComboIndex(kMousePointerCombo) == kCustomPointer)
      LoadValue(kMousePointerCombo, Variant(kCustomPointerIndex));
    LoadInt(kMoveOnLRKeyCombo, object, kDispMoveOnLRKey);
    LoadInt(kIntegerPlacesBox, object, kDispIntegerPlaces);
    LoadInt(kDecimalPlacesBox, object, kDispDecimalPlaces);
    Variant point;
    DispatchGet(object, kDispDecimalPoint, &point);
    LoadValue(kDecimalPointEdit, Variant(std::u16string_view(Utf8ToUtf16(point.AsUtf8()))));
    LoadInt(kHighlightTextCheck, object, kDispHighlightText);
    LoadInt(kReadOnlyCheck, object, kDispReadOnly);
    LoadInt(kErrorBeepCheck, object, kDispErrorBeep);
    LoadInt(kShowContextMenuCheck, object, kDispShowContextMenu);
  }

  HRESULT ApplyTo(IDispatch* object, PageError* error) override {
    double integer = 0;
    double decimals = 0;
    if (!ReadNumber(kIntegerPlacesBox, &integer))
      return Fail(error, kStrInvalidValue, kIntegerPlacesBox, true);
    // The two counts together may not exceed 15, so 10 integer places with 6 decimals fails on the
    // decimals box.
    if (!ReadNumber(kDecimalPlacesBox, &decimals) || integer + decimals > 15) {
      return Fail(error, kStrInvalidValue, kDecimalPlacesBox, true);
    }
    // The edit gives at most 24 bytes of code page 932.
    std::string point = text::EncodeCp932(fields_[kDecimalPointEdit].value.AsUtf8());
    // The encoded text is cut to 24 bytes before it is decoded back and put.
    if (point.size() > kDecimalPointBytes) point.resize(kDecimalPointBytes);
    // When the box refuses the decimal point, the error points at the edit.
    if (Failed(Put(object, kDispDecimalPoint,
                   Variant(std::u16string_view(Utf8ToUtf16(text::DecodeCp932(point))))))) {
      return Fail(error, kStrInvalidValue, kDecimalPointEdit, true);
    }
    Variant heldInteger;
    Variant heldDecimals;
    DispatchGet(object, kDispIntegerPlaces, &heldInteger);
    DispatchGet(object, kDispDecimalPlaces, &heldDecimals);
    // The places are put only when either count differs from what the box holds.
    if (heldInteger.AsDouble() != integer || heldDecimals.AsDouble() != decimals) {
      // Decimals first to 0, so that the new integer places always fit.
      Put(object, kDispDecimalPlaces, Variant(std::int16_t{0}));
      Put(object, kDispIntegerPlaces, Variant(static_cast<std::int16_t>(integer)));
      Put(object, kDispDecimalPlaces, Variant(static_cast<std::int16_t>(decimals)));
    }
    Put(object, kDispMinusSign, Variant(ComboIndex(kMinusSignCombo)));
    Put(object, kDispClearAction, Variant(ComboIndex(kClearActionCombo)));
    Put(object, kDispEditMode, Variant(ComboIndex(kEditModeCombo)));
    const std::int32_t pointer = ComboIndex(kMousePointerCombo);
    // Combo index 16 goes back out as pointer 99.
    Put(object, DISPID_MOUSEPOINTER, Variant(pointer == kCustomPointerIndex ? kCustomPointer : pointer));
    Put(object, kDispMoveOnLRKey, Variant(ComboIndex(kMoveOnLRKeyCombo)));
    for (auto [id, property] : {std::pair{kHighlightTextCheck, kDispHighlightText},
                                {kReadOnlyCheck, kDispReadOnly},
                                {kErrorBeepCheck, kDispErrorBeep},
                                {kShowContextMenuCheck, kDispShowContextMenu}}) {
      Put(object, property, Variant(std::int32_t{Ticked(id) ? 1 : 0}));
    }
    return S_OK;
  }
};

class AppearancePage final : public PageModel {
 public:
  AppearancePage() {
    info_.title = std::string(LoadString(kStrPageAppearance));
    info_.width = 249;
    info_.height = 105;
    Label(4, 7, 42, 8, "Appearance:");
    Combo(kAppearanceCombo, 58, 5, 68, 62, kStrAppearance, 3);
    Label(4, 25, 42, 8, "BorderStyle:");
    Combo(kBorderStyleCombo, 58, 23, 68, 62, kStrBorderStyle, 2);
    Label(4, 43, 52, 8, "AlignHorizontal:");
    Combo(kAlignHorizontalCombo, 58, 41, 68, 62, kStrAlignHorizontal, 3);
    Label(4, 61, 42, 8, "AlignVertical:");
    Combo(kAlignVerticalCombo, 58, 59, 68, 62, kStrAlignVertical, 3);
    Label(147, 7, 48, 8, "MarginBottom:");
    Number(kMarginBottomBox, 198, 5, 42, 13, 0, 32767);
    Label(147, 25, 36, 8, "MarginLeft:");
    Number(kMarginLeftBox, 198, 23, 42, 13, 0, 32767);
    Label(147, 43, 41, 8, "MarginRight:");
    Number(kMarginRightBox, 198, 41, 42, 13, 0, 32767);
    Label(147, 61, 37, 8, "MarginTop:");
    Number(kMarginTopBox, 198, 59, 42, 13, 0, 32767);
  }

 private:
  void Load(IDispatch* object) override {
    LoadInt(kAppearanceCombo, object, DISPID_APPEARANCE);
    LoadInt(kBorderStyleCombo, object, DISPID_BORDERSTYLE);
    LoadInt(kAlignHorizontalCombo, object, kDispAlignHorizontal);
    LoadInt(kAlignVerticalCombo, object, kDispAlignVertical);
    LoadInt(kMarginBottomBox, object, kDispMarginBottom);
    LoadInt(kMarginLeftBox, object, kDispMarginLeft);
    LoadInt(kMarginRightBox, object, kDispMarginRight);
    LoadInt(kMarginTopBox, object, kDispMarginTop);
  }

  HRESULT ApplyTo(IDispatch* object, PageError* error) override {
    std::map<int, double> margins;
    for (int id : {kMarginBottomBox, kMarginLeftBox, kMarginRightBox, kMarginTopBox}) {
      // All four margins are checked before any is put, so a refused box leaves the object
      // unchanged.
      if (!ReadNumber(id, &margins[id])) return Fail(error, kStrInvalidValue, id, false);
    }
    for (auto [id, property] : {std::pair{kMarginLeftBox, kDispMarginLeft},
                                {kMarginBottomBox, kDispMarginBottom},
                                {kMarginRightBox, kDispMarginRight},
                                {kMarginTopBox, kDispMarginTop}}) {
      Put(object, property, Variant(static_cast<std::int16_t>(margins[id])));
    }
    Put(object, DISPID_APPEARANCE, Variant(ComboIndex(kAppearanceCombo)));
    Put(object, DISPID_BORDERSTYLE, Variant(ComboIndex(kBorderStyleCombo)));
    Put(object, kDispAlignHorizontal, Variant(ComboIndex(kAlignHorizontalCombo)));
    Put(object, kDispAlignVertical, Variant(ComboIndex(kAlignVerticalCombo)));
    return S_OK;
  }
};

class ValuePage final : public PageModel {
 public:
  ValuePage() {
    info_.title = std::string(LoadString(kStrPageValue));
    info_.width = 159;
    info_.height = 93;
    Label(4, 8, 32, 8, "MinValue:");
    // Each box takes any value within ±kLimit; the range between them is checked only at Apply.
    Number(kMinValueBox, 44, 5, 100, 13, -kLimit, kLimit);
    Label(4, 25, 34, 8, "MaxValue:");
    Number(kMaxValueBox, 44, 22, 100, 13, -kLimit, kLimit);
    Label(4, 42, 21, 8, "Value:");
    Number(kValueBox, 44, 39, 100, 13, -kLimit, kLimit);
  }

 private:
  void Load(IDispatch* object) override {
    LoadInt(kMinValueBox, object, kDispMinValue);
    LoadInt(kMaxValueBox, object, kDispMaxValue);
    Variant value;
    DispatchGet(object, kDispValue, &value);
    // A box at design time answers "(Null)" for an empty value.
    LoadValue(kValueBox,
              value.Type() == VT_BSTR || value.IsNull() ? Variant::Null() : Variant(value.AsDouble()));
  }

  HRESULT ApplyTo(IDispatch* object, PageError* error) override {
    double minimum = 0;
    double maximum = 0;
    double value = 0;
    if (!ReadNumber(kMinValueBox, &minimum)) return Fail(error, kStrInvalidValue, kMinValueBox, true);
    if (!ReadNumber(kMaxValueBox, &maximum)) return Fail(error, kStrInvalidValue, kMaxValueBox, true);
    if (!ReadNumber(kValueBox, &value)) return Fail(error, kStrInvalidValue, kValueBox, true);
    const bool valueIsNull = fields_[kValueBox].value.IsNull();
    // A minimum above the maximum is reported on the minimum box.
    if (minimum > maximum) return Fail(error, kStrInvalidValue, kMinValueBox, true);
    // A Null value skips the range check and is put as Null.
    if (!valueIsNull && (value < minimum || value > maximum))
      return Fail(error, kStrOutOfRange, kValueBox, true);
    // The range never passes through a state where the minimum lies above the maximum: a new
    // minimum above the present maximum goes in after the new maximum, otherwise before it.
    Variant heldMaximum;
    DispatchGet(object, kDispMaxValue, &heldMaximum);
    const std::pair<DISPID, int> minimumPut{kDispMinValue, kMinValueBox};
    const std::pair<DISPID, int> maximumPut{kDispMaxValue, kMaxValueBox};
    // If the held maximum is 100 and the new range is 200 to 300, the maximum goes in first. For a
    // new range of 50 to 80, the minimum goes in first.
    const bool maximumFirst = minimum > heldMaximum.AsDouble(kLimit);
    for (auto [property, box] :
         {maximumFirst ? maximumPut : minimumPut, maximumFirst ? minimumPut : maximumPut}) {
      const double limit = box == kMinValueBox ? minimum : maximum;
      if (Failed(Put(object, property, Variant(limit)))) return Fail(error, kStrInvalidValue, box, true);
    }
    const Variant put = valueIsNull ? Variant::Null() : Variant(value);
    if (Failed(Put(object, kDispValue, put))) return Fail(error, kStrInvalidValue, kValueBox, true);
    Variant held;
    DispatchGet(object, kDispValue, &held);
    // If the box holds something other than what was put, the field is reloaded to show what the
    // box actually holds.
    if (held.Type() != put.Type() || (held.Type() == VT_R8 && held.dblVal != value)) {
      LoadValue(kValueBox,
                held.Type() == VT_BSTR || held.IsNull() ? Variant::Null() : Variant(held.AsDouble()));
    }
    return S_OK;
  }
};

class ButtonPage final : public PageModel {
 public:
  ButtonPage() {
    info_.title = std::string(LoadString(kStrPageButton));
    info_.width = 158;
    info_.height = 137;
    Control(-1, Kind::kGroup, 4, 2, 135, 131, "ｽﾋﾟﾝ機能");
    Label(13, 18, 23, 8, "Visible:");
    Combo(kSpinVisibleCombo, 49, 16, 78, 62, kStrSpinVisible, 3);
    Label(13, 36, 28, 8, "Position:");
    Combo(kSpinPositionCombo, 49, 34, 78, 62, kStrSpinPosition, 2);
    Label(13, 54, 34, 8, "Increment:");
    Number(kSpinIncrementBox, 49, 52, 42, 13, 0, 32767);
    Label(13, 72, 21, 8, "Delay:");
    Number(kSpinDelayBox, 49, 70, 42, 13, 0, 32767);
    Check(kSpinEnabledCheck, 49, 89, 76, 10, "ｽﾋﾟﾝ機能を有効");
    Check(kSpinKeysCheck, 49, 103, 75, 10, "上下矢印ｷｰを使用");
    Check(kSpinWrapCheck, 49, 117, 80, 10, "増減値の自動ﾙｰﾌﾟ");
  }

 private:
  // Returns the spin sub-object only when it answers ISpin; otherwise it returns null.
  static ComPtr<IDispatch> SpinOf(IDispatch* object) {
    Variant spin;
    DispatchGet(object, kDispSpin, &spin);
    ComPtr<IDispatch> out;
    if ((spin.Type() == VT_DISPATCH || spin.Type() == VT_UNKNOWN) && spin.punkVal) {
      ComPtr<engine::ISpin> asSpin;
      if (Succeeded(spin.punkVal->QueryInterface(engine::ISpin::kIid, asSpin.PutVoid()))) out = asSpin;
    }
    return out;
  }

  // Without a spin object the fields keep their defaults.
  void Load(IDispatch* object) override {
    ComPtr<IDispatch> spin = SpinOf(object);
    if (!spin) return;
    LoadInt(kSpinVisibleCombo, spin.Get(), engine::DISPID_SPIN_VISIBLE);
    LoadInt(kSpinPositionCombo, spin.Get(), engine::DISPID_SPIN_POSITION);
    LoadInt(kSpinIncrementBox, spin.Get(), engine::DISPID_SPIN_INCREMENT);
    LoadInt(kSpinDelayBox, spin.Get(), engine::DISPID_SPIN_DELAY);
    LoadInt(kSpinEnabledCheck, spin.Get(), engine::DISPID_SPIN_ENABLED);
    LoadInt(kSpinKeysCheck, spin.Get(), engine::DISPID_SPIN_SPINKEYS);
    LoadInt(kSpinWrapCheck, spin.Get(), engine::DISPID_SPIN_WRAP);
  }

  HRESULT ApplyTo(IDispatch* object, PageError* error) override {
    ComPtr<IDispatch> spin = SpinOf(object);
    // Without a spin object, Apply fails with no PageError filled in.
    if (!spin) return E_FAIL;
    // Visible and Position are put before the boxes are checked, so they remain applied even when
    // a box is refused.
    Put(spin.Get(), engine::DISPID_SPIN_VISIBLE, Variant(ComboIndex(kSpinVisibleCombo)));
    Put(spin.Get(), engine::DISPID_SPIN_POSITION, Variant(ComboIndex(kSpinPositionCombo)));
    double increment = 0;
    double delay = 0;
    if (!ReadNumber(kSpinIncrementBox, &increment))
      return Fail(error, kStrInvalidValue, kSpinIncrementBox, false);
    if (!ReadNumber(kSpinDelayBox, &delay)) return Fail(error, kStrInvalidValue, kSpinDelayBox, false);
    Put(spin.Get(), engine::DISPID_SPIN_INCREMENT, Variant(static_cast<std::int16_t>(increment)));
    Put(spin.Get(), engine::DISPID_SPIN_DELAY, Variant(static_cast<std::int32_t>(delay)));
    Put(spin.Get(), engine::DISPID_SPIN_ENABLED, Variant(Ticked(kSpinEnabledCheck)));
    Put(spin.Get(), engine::DISPID_SPIN_SPINKEYS, Variant(Ticked(kSpinKeysCheck)));
    Put(spin.Get(), engine::DISPID_SPIN_WRAP, Variant(Ticked(kSpinWrapCheck)));
    // The box takes a copy of the edited object.
    ComPtr<IPersistStream> persist = spin.As<IPersistStream>();
    ComPtr<MemoryStream> stream = CreateMemoryStream();
    ComPtr<IDispatch> copy;
    // The copy is made by saving the spin object to a memory stream, rewinding, and loading a new
    // object from it.
    if (!persist || !stream || Failed(OleSaveToStream(persist.Get(), stream.Get())) ||
        Failed(stream->Seek(0, STREAM_SEEK_SET, nullptr)) ||
        Failed(OleLoadFromStream(stream.Get(), IDispatch::kIid, copy.PutVoid()))) {
      return E_FAIL;
    }
    // A put by reference is tried first; if that fails, the copy is put as an ordinary dispatch
    // value.
    if (Failed(DispatchPutRef(object, kDispSpin, copy.Get()))) Put(object, kDispSpin, Variant(copy.Get()));
    return S_OK;
  }
};

}  // namespace

// Only these four page classes are made in this file; the stock pages listed in GetPages are not
// among them.
bool IsPropertyPageClass(const CLSID& clsid) {
  return clsid == CLSID_GeneralPage || clsid == CLSID_AppearancePage || clsid == CLSID_ValuePage ||
         clsid == CLSID_ButtonPage;
}

// A failed nothrow new leaves page null and gives E_OUTOFMEMORY. The final query hands out the
// requested interface.
HRESULT CreatePropertyPage(const CLSID& clsid, const IID& iid, void** object) {
  if (!ClearOut(object)) return E_POINTER;
  ComPtr<IPropertyPageModel> page;
  if (clsid == CLSID_GeneralPage) {
    page = Adopt<IPropertyPageModel>(new (std::nothrow) GeneralPage);
  } else if (clsid == CLSID_AppearancePage) {
    page = Adopt<IPropertyPageModel>(new (std::nothrow) AppearancePage);
  } else if (clsid == CLSID_ValuePage) {
    page = Adopt<IPropertyPageModel>(new (std::nothrow) ValuePage);
  } else if (clsid == CLSID_ButtonPage) {
    page = Adopt<IPropertyPageModel>(new (std::nothrow) ButtonPage);
  } else {
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  if (!page) return E_OUTOFMEMORY;
  return page->QueryInterface(iid, object);
}

}  // namespace tarvex::tovel
