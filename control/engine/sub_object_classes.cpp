/*
 * Defines the module lock, the type-info builder and three sub-objects on top of PropertyObject,
 * plus the class-object lookup that creates their factories by CLSID. Caption turns its properties
 * into a layout and a painting: Layout reserves a band of the window for the text and keeps that
 * band in area_ for Paint, so Layout must run before Paint draws anything. Spin only carries
 * properties. Key parses each of its string properties into a list of key strokes and answers a
 * stroke with the index of the first list containing it.
 */
#include <algorithm>
#include <optional>

#include "control/engine/engine_font.h"
#include "control/engine/key_list.h"
#include "control/engine/property_object.h"
#include "control/engine/sub_objects.h"

namespace tarvex::engine {

using namespace com;

ModuleLock& EngineLock() {
  // One function-local lock is shared by every object and factory of the library.
  static ModuleLock lock;
  return lock;
}

ComPtr<ITypeInfo> DescribeType(std::u16string_view name, const IID& iid,
                               std::span<const PropertySpec> properties) {
  TypeDesc desc{
      std::u16string(name), iid, TKIND_DISPATCH,
      static_cast<std::uint16_t>(TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION)};
  for (const PropertySpec& property : properties) {
    const std::u16string member(property.name);
    desc.functions.push_back({property.id, member, INVOKE_PROPERTYGET, {}, property.type, property.funcFlags});
    desc.functions.push_back(
        {property.id, member, INVOKE_PROPERTYPUT, {{u"value", property.type}}, VT_EMPTY, property.funcFlags});
    if (property.kind == ValueKind::kFont) {
      desc.functions.push_back(
          {property.id, member, INVOKE_PROPERTYPUTREF, {{u"value", property.type}}, VT_EMPTY, property.funcFlags});
    }
  }
  return CreateTypeInfo(std::move(desc));
}

namespace {

// ---- Caption ----

std::u16string WithoutMnemonics(std::u16string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Each '&' is dropped and the next character is kept literally, so "&&" shows "&" and "&File"
    // shows "File"; a trailing lone '&' stays.
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

class Caption final : public PropertyObject<ICaptionDisp, ICaptionEngine> {
 public:
  Caption() : PropertyObject(Type(), CaptionProperties(), CLSID_Caption) {}

  HRESULT Layout(const winmsg::Rect* window, winmsg::Rect* client) override {
    if (!window || !client) return E_POINTER;
    *client = *window;
    area_ = {};
    // Without text the caption takes no room and the client is the whole window.
    if (TextOf(DISPID_CAPTION_TEXT).empty()) return S_OK;
    const int size = NumberOf(DISPID_CAPTION_SIZE);
    // Window 100 wide, size 20, spacing 4, position 0 (left): the client starts at left + 24 and
    // the caption covers 0..20.
    const int take = size + NumberOf(DISPID_CAPTION_SPACING);
    const int width = window->Width();
    const int height = window->Height();
    switch (NumberOf(DISPID_CAPTION_POSITION)) {
      case 0:
        // The min and max keep the client from inverting when the window is smaller than the band.
        client->left = std::min(window->left + take, window->right);
        area_ = {0, 0, std::min(size, width), height};
        break;
      case 1:
        client->top = std::min(window->top + take, window->bottom);
        area_ = {0, 0, width, std::min(size, height)};
        break;
      case 2:
        client->right = std::max(window->right - take, window->left);
        area_ = {std::max(width - size, 0), 0, width, height};
        break;
      default:
        client->bottom = std::max(window->bottom - take, window->top);
        area_ = {0, std::max(height - size, 0), width, height};
        break;
    }
    return S_OK;
  }

  HRESULT Paint(winmsg::PaintSurface* dc, const winmsg::Rect* bounds) override {
    if (!dc || !bounds) return E_POINTER;
    if (area_.IsEmpty()) return S_OK;
    // The band is moved to the paint origin and clipped to the bounds.
    const winmsg::Rect rect = winmsg::Intersect(area_.Offset(bounds->left, bounds->top), *bounds);
    dc->FillRect(rect, static_cast<winmsg::ColorRef>(NumberOf(DISPID_CAPTION_BACKCOLOR)));
    dc->SelectFont(ToWindowFont(Font()));
    dc->SetBkMode(winmsg::TRANSPARENT);
    winmsg::UINT format = winmsg::DT_NOPREFIX;
    switch (NumberOf(DISPID_CAPTION_ALIGNH)) {
      case 1:
        format |= winmsg::DT_RIGHT;
        break;
      case 2:
        format |= winmsg::DT_CENTER;
        break;
      default:  // left, and justified (one line has nothing to spread)
        break;
    }
    switch (NumberOf(DISPID_CAPTION_ALIGNV)) {
      case 1:
        format |= winmsg::DT_BOTTOM;
        break;
      case 2:
        format |= winmsg::DT_VCENTER;
        break;
      default:
        break;
    }
    format |= NumberOf(DISPID_CAPTION_WORDWRAP) != 0 ? winmsg::DT_WORDBREAK : winmsg::DT_SINGLELINE;
    const std::string text = Utf16ToUtf8(WithoutMnemonics(TextOf(DISPID_CAPTION_TEXT)));
    const int font3D = NumberOf(DISPID_CAPTION_FONT3D);
    if (font3D != 0 && enabled_) {
      // Styles 1 and 3 draw the highlight copy one pixel down-right, the other styles one pixel
      // up-left; the main text is drawn over it afterwards.
      const int shift = font3D == 1 || font3D == 3 ? 1 : -1;  // inset: light below right; raised: above left
      dc->SetTextColor(0x80000014);                           // COLOR_BTNHIGHLIGHT
      dc->DrawText(text, rect.Offset(shift, shift), format);
    }
    dc->SetTextColor(enabled_ ? static_cast<winmsg::ColorRef>(NumberOf(DISPID_CAPTION_FORECOLOR))
                              : 0x80000011);
    dc->DrawText(text, rect, format);
    return S_OK;
  }

  // The caption keeps colours of its own; only the font follows the container.
  HRESULT SetAmbient(IFontDisp* font, std::uint32_t, std::uint32_t) override {
    // A null font, or one without IFont, clears the ambient font; the colour arguments are
    // ignored.
    ambientFont_ = nullptr;
    if (font) font->QueryInterface(IFont::kIid, ambientFont_.PutVoid());
    return S_OK;
  }

  HRESULT SetEnabled(std::int16_t enabled) override {
    enabled_ = enabled != 0;
    return S_OK;
  }

  HRESULT GetMnemonic(std::int32_t* character) override {
    if (!character) return E_POINTER;
    *character = -1;
    const std::u16string text = TextOf(DISPID_CAPTION_TEXT);
    // "&&" is skipped as a literal '&', and ASCII capitals are lowered: "Save && &Exit" gives 'e'.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != u'&') continue;
      if (text[i + 1] == u'&') {
        ++i;
        continue;
      }
      char16_t c = text[i + 1];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      *character = c;
      break;
    }
    return S_OK;
  }

 private:
  static ComPtr<ITypeInfo> Type() {
    // The type info is built once and shared by all captions.
    static const ComPtr<ITypeInfo> type =
        DescribeType(u"ICaptionDisp", ICaptionDisp::kIid, CaptionProperties());
    return type;
  }
  FontDesc Font() const {
    const Variant& own = ValueOf(DISPID_CAPTION_FONT);
    if (own.vt == VT_DISPATCH && own.pdispVal) {
      ComPtr<IFont> font;
      if (Succeeded(own.pdispVal->QueryInterface(IFont::kIid, font.PutVoid())))
        return DescribeFont(font.Get());
    }
    // The caption's own font wins; then the ambient font; then a default FontDesc.
    return ambientFont_ ? DescribeFont(ambientFont_.Get()) : FontDesc{};
  }

  winmsg::Rect area_;  // the caption in window coordinates
  ComPtr<IFont> ambientFont_;
  bool enabled_ = true;
};

// ---- Spin ----

class Spin final : public PropertyObject<ISpin> {
 public:
  Spin() : PropertyObject(Type(), SpinProperties(), CLSID_Spin) {}

 private:
  static ComPtr<ITypeInfo> Type() {
    static const ComPtr<ITypeInfo> type = DescribeType(u"ISpin", ISpin::kIid, SpinProperties());
    return type;
  }
};

// ---- Key ----

class Key final : public PropertyObject<IKey, IKeyEngine> {
 public:
  // Parsing at construction keeps lists_ in step with the initial values.
  Key() : PropertyObject(Type(), KeyProperties(), CLSID_Key) { Parse(); }

  HRESULT Reset() override {
    // SetValues bypasses Changed, so Parse is called here; a reset marks nothing dirty and sends
    // no notification.
    SetValues(InitialValues(KeyProperties()));
    Parse();
    return S_OK;
  }

  HRESULT GetKeyAction(std::int16_t key, std::int16_t modifiers, std::int16_t* action) override {
    if (!action) return E_POINTER;
    *action = kKeyActionNone;
    // Only the shift, ctrl and alt bits take part in the match.
    const KeyStroke stroke{key, modifiers & (kShiftBit | kCtrlBit | kAltBit)};
    // The first list holding the stroke wins, and its index in KeyProperties order is the action.
    for (std::size_t i = 0; i < lists_.size(); ++i) {
      if (std::find(lists_[i].begin(), lists_[i].end(), stroke) != lists_[i].end()) {
        *action = static_cast<std::int16_t>(i);
        break;
      }
    }
    return S_OK;
  }

  HRESULT Initialize(std::int16_t mostKeys) override {
    // Initialize is accepted only once, with a limit of 1 to kMostKeysPerList that applies to
    // later puts.
    if (initialized_) return E_UNEXPECTED;
    if (mostKeys < 1 || mostKeys > static_cast<std::int16_t>(kMostKeysPerList)) return E_INVALIDARG;
    initialized_ = true;
    mostKeys_ = static_cast<std::size_t>(mostKeys);
    return S_OK;
  }

 protected:
  // Any change re-parses every list, since lists_ is rebuilt from scratch.
  void Changed(int) override { Parse(); }
  std::size_t MostKeys() const override { return mostKeys_; }

 private:
  static ComPtr<ITypeInfo> Type() {
    static const ComPtr<ITypeInfo> type = DescribeType(u"IKey", IKey::kIid, KeyProperties());
    return type;
  }
  void Parse() {
    lists_.clear();
    for (const PropertySpec& property : KeyProperties()) {
      // A list that does not parse becomes empty, so its action never matches.
      lists_.push_back(ParseKeyList(TextOf(property.id)).value_or(std::vector<KeyStroke>{}));
    }
  }

  std::vector<std::vector<KeyStroke>> lists_;  // in action order
  std::size_t mostKeys_ = kMostKeysPerList;
  bool initialized_ = false;
};

}  // namespace

HRESULT GetEngineClassObject(const CLSID& clsid, const IID& iid, void** object) {
  // The out pointer is cleared first, so it is null on every failure.
  if (!ClearOut(object)) return E_POINTER;
  // Each request creates a new factory and hands back the interface asked for.
  if (clsid == CLSID_Caption)
    return MakeObject<ClassFactory<Caption>>(&EngineLock())->QueryInterface(iid, object);
  if (clsid == CLSID_Spin) return MakeObject<ClassFactory<Spin>>(&EngineLock())->QueryInterface(iid, object);
  if (clsid == CLSID_Key) return MakeObject<ClassFactory<Key>>(&EngineLock())->QueryInterface(iid, object);
  return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace tarvex::engine
