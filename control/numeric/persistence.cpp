// The number box's stored form: one walk over the persisted items in their fixed order, run
// against a property bag or a byte stream, loading or saving. Loading reads into a copy and the
// box takes it only when every item is sound; otherwise the box stays as it was.
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "control/numeric/control_properties.h"
#include "control/numeric/tovel_control.h"
#include "platform/com/bstr.h"
#include "platform/com/class_factory.h"
#include "platform/com/picture.h"
#include "platform/text/cp932.h"

namespace tarvex::tovel {

using namespace com;

// One side of the exchange. Loading methods change the field only when the source has the item;
// a source that holds an item in a form that cannot be taken records a failure, after which
// nothing more is read or written.
class PropertyExchange {
 public:
  virtual ~PropertyExchange() = default;
  virtual void Long(const char16_t* name, std::int32_t* field) = 0;
  virtual void Short(const char16_t* name, std::int16_t* field) = 0;
  // The 8 data bytes of a VARIANT-valued property (a VT_R8 in a bag).
  virtual void Data(const char16_t* name, std::uint64_t* field) = 0;
  virtual void String(const char16_t* name, Bstr* field) = 0;
  // `field` holds a pointer to `iid` (or null).
  virtual void Object(const char16_t* name, const IID& iid, ComPtr<IUnknown>* field) = 0;

  bool Ok() const { return Succeeded(result_); }
  HRESULT Result() const { return result_; }
  void Fail(HRESULT hr) {
    if (Ok()) result_ = Failed(hr) ? hr : E_FAIL;
  }

 private:
  HRESULT result_ = S_OK;
};

namespace {

using Exchange = PropertyExchange;

// The name of the sub-stream that holds the box's data inside a storage.
constexpr char16_t kContentsStream[] = u"Contents";

// Only the low 16 bits of the stored word are the VARTYPE. The five types accepted are exactly
// those Compose rebuilds, so a stored word of VT_BSTR (8) is refused here rather than composed
// into an empty value.
bool ValidVarType(std::int32_t word) {
  const auto type = static_cast<VARTYPE>(word & 0xFFFF);
  return type == VT_EMPTY || type == VT_NULL || type == VT_I2 || type == VT_I4 || type == VT_R8;
}

// Packs a VARIANT's payload into 8 bytes. A double keeps its bit pattern, and an integer is
// zero-extended, so an iVal of -1 becomes 0xFFFF rather than all ones. Any other type gives 0.
std::uint64_t DataBytes(const VARIANT& value) {
  switch (value.vt) {
    case VT_R8: {
      std::uint64_t raw = 0;
      std::memcpy(&raw, &value.dblVal, 8);
      return raw;
    }
    case VT_I2:
      return static_cast<std::uint16_t>(value.iVal);
    case VT_I4:
      return static_cast<std::uint32_t>(value.lVal);
    default:
      return 0;
  }
}

// Reverses DataBytes under the stored type word. For VT_I2, raw 0xFFFF is masked and narrowed back
// to -1. VT_NULL gives Null, while VT_EMPTY and any other type give an empty Variant.
Variant Compose(std::int32_t typeWord, std::uint64_t raw) {
  switch (static_cast<VARTYPE>(typeWord & 0xFFFF)) {
    case VT_R8: {
      double value = 0;
      std::memcpy(&value, &raw, 8);
      return Variant(value);
    }
    case VT_I2:
      return Variant(static_cast<std::int16_t>(raw & 0xFFFF));
    case VT_I4:
      return Variant(static_cast<std::int32_t>(raw & 0xFFFFFFFF));
    case VT_NULL:
      return Variant::Null();
    default:
      return Variant();
  }
}

// Bit copies rather than value conversions, so the bag's VT_R8 item carries the exact 8 stored
// bytes. An integer payload travels as whatever double its bytes spell.
double BitsToDouble(std::uint64_t raw) {
  double value = 0;
  std::memcpy(&value, &raw, 8);
  return value;
}

std::uint64_t DoubleToBits(double value) {
  std::uint64_t raw = 0;
  std::memcpy(&raw, &value, 8);
  return raw;
}

// Both ends are inclusive, so InRange(v, 0, 2) accepts 0, 1 and 2.
bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) {
  return value >= low && value <= high;
}

// A set high bit marks a system color, whose index must be at most 24: 0x80000005 passes and
// 0x80000019 fails. A plain color must fit in 24 bits unless systemRuleOnly is set, in which case
// any value without the high bit passes. So 0x01000000 is refused for BackColor but accepted for
// NegativeColor.
bool ColorAccepted(OLE_COLOR color, bool systemRuleOnly) {
  if ((color & 0x80000000u) != 0) return (color & 0x7FFFFFFFu) <= 24;
  return systemRuleOnly || color <= 0xFFFFFFu;
}

// ---- the bag ------------------------------------------------------------------------------

class BagReader final : public Exchange {
 public:
  // The bag and the log are held as plain pointers and must outlive the reader, which lives for a
  // single LoadFrom.
  BagReader(IPropertyBag* bag, IErrorLog* log) : bag_(bag), log_(log) {}
  void Long(const char16_t* name, std::int32_t* field) override {
    if (Read(name, VT_I4)) *field = value_.lVal;
  }
  void Short(const char16_t* name, std::int16_t* field) override {
    if (Read(name, VT_I2)) *field = value_.iVal;
  }
  void Data(const char16_t* name, std::uint64_t* field) override {
    // The item arrives as a VT_R8 and is kept as its bit pattern, matching what BagWriter::Data
    // writes.
    if (Read(name, VT_R8)) *field = DoubleToBits(value_.dblVal);
  }
  void String(const char16_t* name, Bstr* field) override {
    // The string is copied out of value_ because the next Read resets value_.
    if (Read(name, VT_BSTR))
      *field = Bstr::Attach(SysAllocStringLen(value_.bstrVal, SysStringLen(value_.bstrVal)));
  }
  void Object(const char16_t* name, const IID& iid, ComPtr<IUnknown>* field) override {
    // A missing item or a null object leaves the field unchanged. An object that is present but
    // does not give iid fails the whole load.
    if (!Read(name, VT_UNKNOWN) || !value_.punkVal) return;
    ComPtr<IUnknown> object;
    if (Failed(value_.punkVal->QueryInterface(iid, object.PutVoid())) || !object) return Fail(E_FAIL);
    *field = std::move(object);
  }

 private:
  // Asks the bag for the item already typed as `type`. E_INVALIDARG counts as absence, so the
  // default stays; any other failure, or a value of another type, fails the load. value_ is reset
  // first so that it releases whatever the previous item held.
  bool Read(const char16_t* name, VARTYPE type) {
    if (!Ok()) return false;
    value_ = Variant();
    value_.vt = type;
    const HRESULT hr = bag_->Read(name, &value_, log_);
    if (hr == E_INVALIDARG) return false;  // not in the bag: the value stays
    if (Failed(hr) || value_.Type() != type) {
      Fail(E_FAIL);
      return false;
    }
    return true;
  }

  IPropertyBag* bag_;
  IErrorLog* log_;
  Variant value_;
};

class BagWriter final : public Exchange {
 public:
  explicit BagWriter(IPropertyBag* bag) : bag_(bag) {}
  void Long(const char16_t* name, std::int32_t* field) override { Write(name, Variant(*field)); }
  void Short(const char16_t* name, std::int16_t* field) override { Write(name, Variant(*field)); }
  // The bit pattern goes back out as a double, so a round trip through the bag returns the same 8
  // bytes.
  void Data(const char16_t* name, std::uint64_t* field) override {
    Write(name, Variant(BitsToDouble(*field)));
  }
  void String(const char16_t* name, Bstr* field) override { Write(name, Variant(field->View())); }
  void Object(const char16_t* name, const IID&, ComPtr<IUnknown>* field) override {
    if (*field) Write(name, Variant(field->Get()));  // no object: the item is not written
  }

 private:
  void Write(const char16_t* name, Variant value) {
    if (Ok()) bag_->Write(name, &value);
  }
  IPropertyBag* bag_;
};

// ---- the stream ---------------------------------------------------------------------------

class StreamReader final : public Exchange {
 public:
  explicit StreamReader(IStream* stream) : stream_(stream) {}
  // Names are ignored: the stream holds bare values in Walk's order, so loading and saving must
  // walk the same items in the same sequence.
  void Long(const char16_t*, std::int32_t* field) override { Number(field); }
  void Short(const char16_t*, std::int16_t* field) override { Number(field); }
  void Data(const char16_t*, std::uint64_t* field) override { Number(field); }
  // The layout is a 4-byte byte count followed by UTF-16 text with a terminator. "ab" is stored as
  // 6, then 'a', 'b', 0, and an empty string as 2 followed by just the terminator.
  void String(const char16_t*, Bstr* field) override {
    std::uint32_t count = 0;
    if (!Number(&count) || count == 0) return;  // 0: the string stays
    // The count must be a whole number of characters with a terminator, within the data left.
    std::uint64_t position = 0;
    StatStg stat;
    if (Failed(stream_->Seek(0, STREAM_SEEK_CUR, &position)) || Failed(stream_->Stat(&stat))) {
      return Fail(STG_E_READFAULT);
    }
    // Past the end of the stream, left clamps to 0, so any positive count then fails the check
    // below.
    const std::uint64_t left = stat.size > position ? stat.size - position : 0;
    // A count of 6 passes. An odd count such as 5, or one larger than the bytes left, fails before
    // anything is allocated.
    if (count % 2 != 0 || count < 2 || count > left) return Fail(E_FAIL);
    std::vector<char16_t> text(count / 2);
    if (!Bytes(text.data(), count)) return;
    // The last character must be the terminator, and it is dropped from the stored string.
    if (text.back() != u'\0') return Fail(E_FAIL);
    *field = Bstr(std::u16string_view(text.data(), text.size() - 1));
  }
  // The item is a class id followed by the object's own data. CLSID_NULL is what StreamWriter
  // leaves when it has no object.
  void Object(const char16_t*, const IID& iid, ComPtr<IUnknown>* field) override {
    if (!Ok()) return;
    CLSID clsid;
    HRESULT hr = ReadClassStm(stream_, &clsid);
    if (Failed(hr)) return Fail(hr);
    if (clsid == CLSID_NULL) return;  // no object stored: the one held stays
    // A class that cannot be made leaves its data unread, so nothing after it can be read.
    ComPtr<IPersistStream> persist;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IPersistStream::kIid, persist.PutVoid());
    // Load consumes the object's data from the current position, so the next item starts right
    // after it.
    if (Succeeded(hr)) hr = persist->Load(stream_);
    ComPtr<IUnknown> object;
    if (Succeeded(hr)) hr = persist->QueryInterface(iid, object.PutVoid());
    if (Failed(hr)) return Fail(hr);
    *field = std::move(object);
  }

 private:
  // Returns false once any failure has been recorded, so every later item is skipped.
  bool Bytes(void* buffer, std::uint32_t size) {
    if (!Ok()) return false;
    const HRESULT hr = ReadExact(stream_, buffer, size);
    if (Failed(hr)) Fail(hr);
    return Ok();
  }
  template <class T>
  bool Number(T* field) {
    T value{};
    if (!Bytes(&value, sizeof value)) return false;
    *field = value;  // the stream is little-endian, as is every machine this runs on
    return true;
  }
  IStream* stream_;
};

class StreamWriter final : public Exchange {
 public:
  explicit StreamWriter(IStream* stream) : stream_(stream) {}
  // The fixed widths 4, 2 and 8 match what StreamReader::Number reads for the same field types.
  void Long(const char16_t*, std::int32_t* field) override { Bytes(field, 4); }
  void Short(const char16_t*, std::int16_t* field) override { Bytes(field, 2); }
  void Data(const char16_t*, std::uint64_t* field) override { Bytes(field, 8); }
  // A null string is written as count 0, which the reader takes as keeping the current string.
  // Otherwise the count is in bytes and includes the terminator.
  void String(const char16_t*, Bstr* field) override {
    if (!field->Get()) {
      std::uint32_t none = 0;
      return Bytes(&none, 4);
    }
    std::u16string text(field->View());
    auto count = static_cast<std::uint32_t>((text.size() + 1) * 2);
    Bytes(&count, 4);
    Bytes(text.c_str(), count);
  }
  // With no object, persist stays null and OleSaveToStream writes CLSID_NULL. A held object that
  // lacks IPersistStream fails the save.
  void Object(const char16_t*, const IID&, ComPtr<IUnknown>* field) override {
    if (!Ok()) return;
    ComPtr<IPersistStream> persist;
    if (*field) {
      if (Failed((*field)->QueryInterface(IPersistStream::kIid, persist.PutVoid()))) return Fail(E_FAIL);
    }
    const HRESULT hr = OleSaveToStream(persist.Get(), stream_);
    if (Failed(hr)) Fail(hr);
  }

 private:
  void Bytes(const void* data, std::uint32_t size) {
    if (!Ok()) return;
    const HRESULT hr = WriteAll(stream_, data, size);
    if (Failed(hr)) Fail(hr);
  }
  IStream* stream_;
};

}  // namespace

// The persisted values: the stored properties, with each VARIANT-valued one as its type word
// and its 8 data bytes.
struct TovelControl::PersistedForm {
  // p is a copy of the box's properties. The three VARIANTs travel separately as a type word and 8
  // data bytes, and are rebuilt into p only by ComposeVariants.
  Properties p;
  std::int32_t valueVT = 0, maxVT = 0, minVT = 0;
  std::uint64_t valueBits = 0, maxBits = 0, minBits = 0;

  // Splits each VARIANT into its two parts. A value of VT_I4 5 gives valueVT 3 and valueBits 5.
  explicit PersistedForm(const Properties& from) : p(from) {
    valueVT = p.value.Type();
    maxVT = p.maxValue.Type();
    minVT = p.minValue.Type();
    valueBits = DataBytes(p.value);
    maxBits = DataBytes(p.maxValue);
    minBits = DataBytes(p.minValue);
  }

  template <class T>
  static void ExchangeObject(Exchange& x, const char16_t* name, ComPtr<T>* field) {
    // The current object goes in as IUnknown. If the pointer differs afterwards, the source
    // supplied a new object, which is then narrowed to T.
    ComPtr<IUnknown> held(static_cast<IUnknown*>(field->Get()));
    x.Object(name, T::kIid, &held);
    if (held.Get() != static_cast<IUnknown*>(field->Get())) *field = held.template As<T>();
  }
  // Colors travel as a signed 32-bit Long with the bits unchanged, so 0x80000005 is carried as a
  // negative number.
  static void ExchangeColor(Exchange& x, const char16_t* name, OLE_COLOR* field) {
    auto value = static_cast<std::int32_t>(*field);
    x.Long(name, &value);
    *field = static_cast<OLE_COLOR>(value);
  }

  // Every item in its fixed order.
  void Walk(Exchange& x) {
    // This order is the stream layout: reordering, adding or removing an item changes the byte
    // format and makes existing streams misread. The type words come after the Data items they
    // describe, which is why the VARIANTs are composed only after the walk.
    x.Long(u"_Version", &p.version);
    x.Long(u"_ExtentX", &p.extentX);
    x.Long(u"_ExtentY", &p.extentY);
    ExchangeObject(x, u"Caption", &p.caption);
    ExchangeObject(x, u"Font", &p.font);
    ExchangeObject(x, u"Keys", &p.key);
    ExchangeObject(x, u"MouseIcon", &p.mouseIcon);
    ExchangeObject(x, u"Spin", &p.spin);
    x.Short(u"AlignHorizontal", &p.alignH);
    x.Short(u"AlignVertical", &p.alignV);
    x.Short(u"Appearance", &p.appearance);
    ExchangeColor(x, u"BackColor", &p.backColor);
    x.Short(u"BorderStyle", &p.borderStyle);
    x.Short(u"ClearAction", &p.clearAction);
    x.Short(u"DecimalPlaces", &p.decimalPlaces);
    x.String(u"DecimalPoint", &p.decimalPoint);
    x.Short(u"EditMode", &p.editMode);
    x.Short(u"Enabled", &p.enabled);
    x.Short(u"ErrorBeep", &p.errorBeep);
    ExchangeColor(x, u"ForeColor", &p.foreColor);
    x.Short(u"HighlightText", &p.highlightText);
    x.Short(u"IntegerPlaces", &p.integerPlaces);
    x.Short(u"MarginBottom", &p.marginBottom);
    x.Short(u"MarginLeft", &p.marginLeft);
    x.Short(u"MarginRight", &p.marginRight);
    x.Short(u"MarginTop", &p.marginTop);
    x.Data(u"MaxValue", &maxBits);
    x.Short(u"MinusSign", &p.minusSign);
    x.Data(u"MinValue", &minBits);
    x.Short(u"MousePointer", &p.mousePointer);
    x.Short(u"MoveOnLRKey", &p.moveOnLRKey);
    ExchangeColor(x, u"NegativeColor", &p.negativeColor);
    x.Short(u"OLEDragMode", &p.oleDragMode);
    x.Short(u"OLEDropMode", &p.oleDropMode);
    x.Short(u"ReadOnly", &p.readOnly);
    x.Short(u"ShowContextMenu", &p.showContextMenu);
    x.Long(u"ValueVT", &valueVT);
    x.Data(u"Value", &valueBits);
    x.Long(u"MaxValueVT", &maxVT);
    x.Long(u"MinValueVT", &minVT);
  }

  // What a put would refuse is refused here too.
  bool Sound(const Bstr& decimalPointBefore) const {
    // The same ranges the property puts enforce. For example, DecimalPlaces 15 or IntegerPlaces 16
    // fails, and any failure rejects the whole load.
    if (p.extentX < 0 || p.extentY < 0) return false;
    if (!InRange(p.alignH, 0, 2) || !InRange(p.alignV, 0, 2) || !InRange(p.appearance, 0, 2) ||
        !InRange(p.borderStyle, 0, 1) || !InRange(p.clearAction, 0, 1) || !InRange(p.decimalPlaces, 0, 14) ||
        !InRange(p.editMode, 0, 3) || !InRange(p.integerPlaces, 0, 15) || !InRange(p.minusSign, 0, 2) ||
        !InRange(p.moveOnLRKey, 0, 3) || !InRange(p.oleDragMode, 0, 1) || !InRange(p.oleDropMode, 0, 2)) {
      return false;
    }
    for (std::int16_t margin : {p.marginBottom, p.marginLeft, p.marginRight, p.marginTop}) {
      if (margin < 0) return false;
    }
    // MousePointer is 0 to 15, or 99.
    if (!InRange(p.mousePointer, 0, 15) && p.mousePointer != 99) return false;
    if (!ColorAccepted(p.backColor, false) || !ColorAccepted(p.foreColor, false) ||
        !ColorAccepted(p.negativeColor, true)) {
      return false;
    }
    if (!ValidVarType(valueVT) || !ValidVarType(maxVT) || !ValidVarType(minVT)) return false;
    // The decimal point is checked only when it differs from the box's current one. It must
    // convert without loss to exactly one ANSI byte, and that byte must not be a code page 932
    // lead byte.
    if (!(p.decimalPoint == decimalPointBefore)) {
      bool lossless = true;
      const std::string ansi = BstrToAnsi(p.decimalPoint.Get(), &lossless);
      if (!lossless || ansi.size() != 1 || text::IsLeadByte(static_cast<unsigned char>(ansi[0])))
        return false;
    }
    // A mouse icon must be an icon picture or an empty one.
    if (p.mouseIcon) {
      std::int16_t type = PICTYPE_NONE;
      if (Failed(p.mouseIcon->get_Type(&type)) || (type != PICTYPE_ICON && type != PICTYPE_NONE))
        return false;
    }
    return true;
  }

  // Runs only after Sound has accepted all three type words.
  void ComposeVariants() {
    p.value = Compose(valueVT, valueBits);
    p.maxValue = Compose(maxVT, maxBits);
    p.minValue = Compose(minVT, minBits);
  }
};

HRESULT TovelControl::LoadFrom(Exchange& source) {
  PersistedForm next(*props_);
  next.Walk(source);
  if (!source.Ok()) return source.Result();
  if (!next.Sound(props_->decimalPoint)) return E_FAIL;
  next.ComposeVariants();
  dirty_ = false;
  // The sub-objects are about to be replaced: their sinks go first.
  sinks_.RemoveSink(kDispCaption);
  sinks_.RemoveSink(kDispSpin);
  sinks_.RemoveSink(static_cast<std::int16_t>(DISPID_FONT));
  *props_ = std::move(next.p);
  dirty_ = false;
  if (props_->caption) sinks_.AttachSink(kDispCaption, props_->caption.Get(), this);
  if (props_->spin) sinks_.AttachSink(kDispSpin, props_->spin.Get(), this);
  if (props_->font) sinks_.AttachSink(static_cast<std::int16_t>(DISPID_FONT), props_->font.Get(), this);
  return S_OK;
}

// Walks a snapshot of the properties and returns the first failure the target recorded, or S_OK.
HRESULT TovelControl::SaveTo(Exchange& target) {
  dirty_ = false;
  PersistedForm form(*props_);
  form.Walk(target);
  dirty_ = false;
  return target.Result();
}

// ---- IPersistStreamInit, IPersistPropertyBag, IPersistStorage -------------------------------

HRESULT TovelControl::GetClassID(CLSID* clsid) {
  return Give(clsid, CLSID_kzTovel);
}
HRESULT TovelControl::IsDirty() {
  return dirty_ ? S_OK : S_FALSE;
}
// The caller gets E_NOTIMPL and no size estimate.
HRESULT TovelControl::GetSizeMax(std::uint64_t*) {
  return E_NOTIMPL;
}
HRESULT TovelControl::InitNew() {
  return S_OK;  // the initial values come from the defaults step
}

HRESULT TovelControl::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  StreamReader reader(stream);
  return LoadFrom(reader);
}

HRESULT TovelControl::Save(IStream* stream, bool) {
  if (!stream) return E_POINTER;
  StreamWriter writer(stream);
  return SaveTo(writer);
}

HRESULT TovelControl::Load(IPropertyBag* bag, IErrorLog* log) {
  if (!bag) return E_POINTER;
  BagReader reader(bag, log);
  const HRESULT hr = LoadFrom(reader);
  // Every failure of a bag load is reported as E_FAIL, whatever the walk recorded.
  return Failed(hr) ? E_FAIL : hr;
}

HRESULT TovelControl::Save(IPropertyBag* bag, bool, bool) {
  if (!bag) return E_POINTER;
  BagWriter writer(bag);
  return SaveTo(writer);
}

HRESULT TovelControl::InitNew(IStorage*) {
  return InitNew();
}

HRESULT TovelControl::Load(IStorage* storage) {
  if (!storage) return E_POINTER;
  ComPtr<IStream> contents;
  // The box's data lives in the Contents sub-stream, opened read-only and exclusive. A storage
  // without it fails with OpenStream's code.
  const HRESULT hr = storage->OpenStream(kContentsStream, STGM_READ | STGM_SHARE_EXCLUSIVE, contents.Put());
  if (Failed(hr)) return hr;
  return Load(contents.Get());
}

HRESULT TovelControl::Save(IStorage* storage, bool) {
  if (!storage) return E_POINTER;
  ComPtr<IStream> contents;
  // STGM_CREATE replaces any existing Contents stream.
  const HRESULT hr = storage->CreateStream(
      kContentsStream, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, contents.Put());
  if (Failed(hr)) return hr;
  // Save does not use the flag; SaveTo clears the dirty mark either way.
  return Save(contents.Get(), true);
}

HRESULT TovelControl::SaveCompleted(IStorage*) {
  return S_OK;
}
HRESULT TovelControl::HandsOffStorage() {
  return S_OK;
}

}  // namespace tarvex::tovel
