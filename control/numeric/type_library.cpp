// The type information of libqelt60.so as late binding and class information see it.
#include <string_view>

#include "control/numeric/tovel.h"

namespace tarvex::tovel {
namespace {

using namespace com;

constexpr VARTYPE kColor = VT_I4;  // OLE_COLOR travels as a long
// Enumerated properties also travel as longs, so AlignHorizontal, EditMode, MousePointer and the
// others are declared VT_I4 here.
constexpr VARTYPE kEnum = VT_I4;

// `access`: any of 'g' get, 'p' put, 'r' putref, 'm' method.
void Member(TypeDesc& desc, std::u16string_view name, DISPID id, VARTYPE type, std::string_view access,
            std::uint16_t flags = 0) {
  // Emits one FuncDesc per access letter, all sharing the same DISPID, name and flags. For
  // example, MouseIcon with "gpr" yields three entries: a get returning VT_DISPATCH, and a put and
  // a putref that each take one VT_DISPATCH "value".
  for (char kind : access) {
    FuncDesc f;
    f.id = id;
    f.name = std::u16string(name);
    f.flags = flags;
    switch (kind) {
      case 'g':
        // A get takes no parameters, and the property type becomes its result.
        f.kind = INVOKE_PROPERTYGET;
        f.result = type;
        break;
      case 'p':
        // A put leaves the result at FuncDesc's default and takes the value as its only parameter.
        f.kind = INVOKE_PROPERTYPUT;
        f.params.push_back({u"value", type});
        break;
      case 'r':
        f.kind = INVOKE_PROPERTYPUTREF;
        f.params.push_back({u"value", type});
        break;
      // Any letter other than g, p or r, including 'm', makes a plain method with no parameters.
      // The type argument is not stored, so the VT_EMPTY passed for AboutBox and the others has no
      // effect.
      default:
        f.kind = INVOKE_FUNC;
        break;
    }
    // Entries are appended in call order, so the functions list follows the order of the Member
    // calls below.
    desc.functions.push_back(std::move(f));
  }
}

TypeDesc TovelDesc() {
  TypeDesc d;
  d.name = u"ITovel";
  d.guid = ITovel::kIid;
  d.kind = TKIND_DISPATCH;
  // Declared dual, so the same members are reached both through the vtable and through IDispatch
  // by DISPID.
  d.flags = TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION;
  d.majorVersion = 7;
  Member(d, u"AlignHorizontal", kDispAlignHorizontal, kEnum, "gp");
  Member(d, u"AlignVertical", kDispAlignVertical, kEnum, "gp");
  Member(d, u"BackColor", DISPID_BACKCOLOR, kColor, "gp");
  Member(d, u"EditMode", kDispEditMode, kEnum, "gp");
  // Getter-only entries such as EditModeStatus, hWnd, CurrentPosition, Decimal, Integer and
  // ValueIsNull give late binding no put form.
  Member(d, u"EditModeStatus", kDispEditModeStatus, kEnum, "g");
  Member(d, u"Enabled", DISPID_ENABLED, VT_BOOL, "gp");
  Member(d, u"ErrorBeep", kDispErrorBeep, VT_BOOL, "gp");
  Member(d, u"ForeColor", DISPID_FORECOLOR, kColor, "gp");
  Member(d, u"hWnd", DISPID_HWND, VT_I4, "g");
  Member(d, u"MarginBottom", kDispMarginBottom, VT_I2, "gp");
  Member(d, u"MarginLeft", kDispMarginLeft, VT_I2, "gp");
  Member(d, u"MarginRight", kDispMarginRight, VT_I2, "gp");
  Member(d, u"MarginTop", kDispMarginTop, VT_I2, "gp");
  Member(d, u"MouseIcon", DISPID_MOUSEICON, VT_DISPATCH, "gpr");
  Member(d, u"MousePointer", DISPID_MOUSEPOINTER, kEnum, "gp");
  Member(d, u"MoveOnLRKey", kDispMoveOnLRKey, kEnum, "gp");
  Member(d, u"OLEDragMode", kDispOLEDragMode, kEnum, "gp");
  Member(d, u"OLEDropMode", kDispOLEDropMode, kEnum, "gp");
  Member(d, u"ReadOnly", kDispReadOnly, VT_BOOL, "gp");
  Member(d, u"ShowContextMenu", kDispShowContextMenu, VT_BOOL, "gp");
  Member(d, u"Version", kDispVersion, VT_BSTR, "gp");
  Member(d, u"Appearance", DISPID_APPEARANCE, kEnum, "gp");
  Member(d, u"BorderStyle", DISPID_BORDERSTYLE, kEnum, "gp");
  // Object properties get only "gr": they can be read, or set by reference, but never assigned by
  // value.
  Member(d, u"Caption", kDispCaption, VT_DISPATCH, "gr");
  Member(d, u"ClearAction", kDispClearAction, kEnum, "gp");
  Member(d, u"CurrentPosition", kDispCurrentPosition, kEnum, "g");
  Member(d, u"DecimalPlaces", kDispDecimalPlaces, VT_I2, "gp");
  Member(d, u"Decimal", kDispDecimal, VT_R8, "g");
  Member(d, u"DecimalPoint", kDispDecimalPoint, VT_BSTR, "gp");
  Member(d, u"Font", DISPID_FONT, VT_DISPATCH, "gr");
  Member(d, u"HighlightText", kDispHighlightText, VT_BOOL, "gp");
  Member(d, u"IntegerPlaces", kDispIntegerPlaces, VT_I2, "gp");
  Member(d, u"Integer", kDispInteger, VT_R8, "g");
  Member(d, u"Key", kDispKey, VT_DISPATCH, "gr");
  Member(d, u"MaxValue", kDispMaxValue, VT_VARIANT, "gp");
  Member(d, u"MinusSign", kDispMinusSign, kEnum, "gp");
  Member(d, u"MinValue", kDispMinValue, VT_VARIANT, "gp");
  Member(d, u"NegativeColor", kDispNegativeColor, kColor, "gp");
  Member(d, u"SelLength", kDispSelLength, VT_I4, "gp");
  Member(d, u"SelStart", kDispSelStart, VT_I4, "gp");
  Member(d, u"SelText", kDispSelText, VT_BSTR, "gp");
  Member(d, u"Spin", kDispSpin, VT_DISPATCH, "gr");
  Member(d, u"Text", kDispText, VT_BSTR, "gp");
  Member(d, u"Value", kDispValue, VT_VARIANT, "gp");
  Member(d, u"ValueIsNull", kDispValueIsNull, VT_BOOL, "g");
  // DataBind is the one bindable property; the request-edit flag means the host is asked before
  // the value changes.
  Member(d, u"DataBind", kDispDataBind, VT_VARIANT, "gp",
         FUNCFLAG_FBINDABLE | FUNCFLAG_FREQUESTEDIT | FUNCFLAG_FDEFAULTBIND);
  // AboutBox is hidden from browsers but still callable by its DISPID.
  Member(d, u"AboutBox", DISPID_ABOUTBOX, VT_EMPTY, "m", FUNCFLAG_FHIDDEN);
  Member(d, u"Refresh", DISPID_REFRESH, VT_EMPTY, "m");
  Member(d, u"OLEDrag", kDispOLEDrag, VT_EMPTY, "m");
  Member(d, u"ClearControl", kDispClearControl, VT_EMPTY, "m");
  return d;
}

// Rows are read only inside EventsDesc, where the parameter lists they view are alive. Each row's
// list is copied into its FuncDesc before the function returns.
struct EventRow {
  std::u16string_view name;
  DISPID id;
  std::initializer_list<ParamDesc> params;
  std::u16string_view help;
  std::uint32_t context;
};

TypeDesc EventsDesc() {
  // By-reference parameters let an event handler write a value back to the caller, as with
  // KeyAscii or Effect.
  const VARTYPE i2ref = VT_I2 | VT_BYREF;
  const VARTYPE i4ref = VT_I4 | VT_BYREF;
  // One list serves MouseDown, MouseUp and MouseMove alike: button and shift as 16-bit values,
  // coordinates as 32-bit.
  const std::initializer_list<ParamDesc> mouse = {
      {u"Button", VT_I2}, {u"Shift", VT_I2}, {u"X", VT_I4}, {u"Y", VT_I4}};
  const std::initializer_list<ParamDesc> drop = {
      {u"Data", VT_DISPATCH | VT_BYREF}, {u"Effect", i4ref},      {u"Button", i2ref}, {u"Shift", i2ref},
      {u"X", VT_R4 | VT_BYREF},          {u"Y", VT_R4 | VT_BYREF}};
  // Identical to the drop list plus a trailing State parameter.
  const std::initializer_list<ParamDesc> dragOver = {
      {u"Data", VT_DISPATCH | VT_BYREF}, {u"Effect", i4ref},       {u"Button", i2ref}, {u"Shift", i2ref},
      {u"X", VT_R4 | VT_BYREF},          {u"Y", VT_R4 | VT_BYREF}, {u"State", i2ref}};
  // The row order matters twice. It fixes the order of the functions in ITovelEvents, and the
  // first five rows (Change, DBError, EditModeChange, InvalidInput, InvalidRange) get the VT_ERROR
  // result below.
  const EventRow rows[] = {
      {u"Change", kEventChange, {}, u"コントロールの内容が変更されたときに発生します。", 14601},
      {u"DBError",
       kEventDBError,
       {{u"ErrorCode", i2ref}},
       u"データベースから取得した値が有効範囲外、または無効であった場合に発生します。",
       14605},
      {u"EditModeChange", kEventEditModeChange, {}, u"編集モードを切り替えたときに発生します。", 14604},
      {u"InvalidInput", kEventInvalidInput, {}, u"無効な文字が入力されたときに発生します。", 14606},
      {u"InvalidRange",
       kEventInvalidRange,
       {{u"Restore", VT_BOOL | VT_BYREF}},
       u"有効範囲外の数値が入力されたままフォーカスを移動したときに発生します。",
       14607},
      {u"KeyDown",
       kEventKeyDown,
       {{u"KeyCode", i2ref}, {u"Shift", VT_I2}},
       u"キーボードのキーを押したときに発生します。",
       601},
      {u"KeyPress",
       kEventKeyPress,
       {{u"KeyAscii", i2ref}},
       u"ANSI 文字キーを押して離したときに発生します",
       602},
      {u"KeyUp",
       kEventKeyUp,
       {{u"KeyCode", i2ref}, {u"Shift", VT_I2}},
       u"キーボードのキーを離したときに発生します。",
       605},
      {u"MouseDown", kEventMouseDown, mouse, u"マウスボタンを押したときに発生します。", 603},
      {u"MouseUp", kEventMouseUp, mouse, u"マウスボタンを離したときに発生します。", 606},
      {u"MouseMove", kEventMouseMove, mouse, u"マウスを移動したときに発生します。", 604},
      {u"Click", kEventClick, {}, u"マウスボタンを押して離したときに発生します。", 600},
      {u"DblClick",
       kEventDblClick,
       {},
       u"マウスボタンを押して離す操作を２回続けて行ったときに発生します。",
       607},
      {u"OLECompleteDrag",
       kEventOLECompleteDrag,
       {{u"Effect", i4ref}},
       u"ソースコンポーネントがターゲットコンポーネントにドロップされたときに発生します。",
       788},
      {u"OLEDragDrop", kEventOLEDragDrop, drop,
       u"ソースコンポーネントをターゲットコンポーネントにドロップしたときに発生します。", 790},
      {u"OLEDragOver", kEventOLEDragOver, dragOver,
       u"コンポーネントがほかのコンポーネント上にドラッグされたときに発生します。", 792},
      {u"OLEGiveFeedback",
       kEventOLEGiveFeedback,
       {{u"Effect", i4ref}, {u"DefaultCursors", VT_BOOL | VT_BYREF}},
       u"OLEDragOverイベントの後に発生します。",
       794},
      {u"OLESetData",
       kEventOLESetData,
       {{u"Data", VT_DISPATCH | VT_BYREF}, {u"DataFormat", i2ref}},
       u"ターゲットコンポーネントがソースのDataObjectオブジェクトにGetDataメソッドを実行したときに発生します"
       u"。",
       795},
      {u"OLEStartDrag",
       kEventOLEStartDrag,
       {{u"Data", VT_DISPATCH | VT_BYREF}, {u"AllowedEffects", i4ref}},
       u"OLEドラッグアンドドラッグ操作を開始したときに発生します。",
       796},
      {u"MouseEnter",
       kEventMouseEnter,
       {},
       u"マウスカーソルがデータ入力領域上に置かれたときに発生します。",
       10601},
      {u"MouseExit",
       kEventMouseExit,
       {},
       u"マウスカーソルがデータ入力領域の外に出たときに発生します。",
       10602},
      {u"SpinUp",
       kEventSpinUp,
       {},
       u"スピン機能を使ってコントロールの値を増加させたときに発生します。",
       10603},
      {u"SpinDown",
       kEventSpinDown,
       {},
       u"スピン機能を使ってコントロールの値を減少させたときに発生します。",
       10604},
      {u"KeyExit",
       kEventKeyExit,
       {{u"Action", i2ref}},
       u"キーボードを使ってフォーカスを移動させた場合に発生します。",
       10605},
  };
  TypeDesc d;
  d.name = u"ITovelEvents";
  d.guid = DIID_ITovelEvents;
  d.kind = TKIND_DISPATCH;
  d.majorVersion = 7;
  // Counts rows so the loop can tell the first five from the rest: positions 0 to 4 get VT_ERROR,
  // and from KeyDown at position 5 on, VT_EMPTY.
  std::size_t position = 0;
  for (const EventRow& row : rows) {
    FuncDesc f;
    f.id = row.id;
    f.name = std::u16string(row.name);
    f.kind = INVOKE_FUNC;
    f.params.assign(row.params.begin(), row.params.end());
    // The first five are declared with a result in the library; all are called as methods.
    f.result = position < 5 ? VT_ERROR : VT_EMPTY;
    f.helpString = std::u16string(row.help);
    f.helpContext = row.context;
    d.functions.push_back(std::move(f));
    ++position;
  }
  return d;
}

}  // namespace

// The function-local static is built on the first call; C++ makes that initialisation thread-safe.
// Every later call returns a ComPtr to the same type information.
ComPtr<ITypeInfo> TovelTypeInfo() {
  static const ComPtr<ITypeInfo> type = CreateTypeInfo(TovelDesc());
  return type;
}

ComPtr<ITypeInfo> TovelEventsTypeInfo() {
  static const ComPtr<ITypeInfo> type = CreateTypeInfo(EventsDesc());
  return type;
}

// The coclass is built from the two getters above, so it shares their single instances. ITovel is
// its default interface and ITovelEvents its default source, the one hosts connect to for events.
ComPtr<ITypeInfo> TovelClassInfo() {
  static const ComPtr<ITypeInfo> type = [] {
    TypeDesc d;
    d.name = u"kzTovel";
    d.guid = CLSID_kzTovel;
    d.kind = TKIND_COCLASS;
    // All three descriptions declare major version 7, in line with the 7.0 help string.
    d.majorVersion = 7;
    d.helpString = u"Tovelan Control 7.0";
    d.implTypes.push_back({TovelTypeInfo(), IMPLTYPEFLAG_FDEFAULT});
    d.implTypes.push_back({TovelEventsTypeInfo(), IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE});
    return CreateTypeInfo(std::move(d));
  }();
  return type;
}

}  // namespace tarvex::tovel
