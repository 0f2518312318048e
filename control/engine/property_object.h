/*
 * Gives each sub-object a dispatch implementation over a table of PropertySpec entries, with
 * values_ kept parallel to the table by index. CallMember finds the entry by dispatch id and
 * answers gets from the stored value. A put is normalised, has a font cloned, is checked with
 * CheckValue and is dropped when unchanged. Otherwise the value is stored, the object is marked
 * dirty, the derived Changed hook runs and property-change sinks are notified. The stream form
 * goes through ReadForm and WriteForm, and each object holds the module lock from construction to
 * destruction.
 */
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "control/engine/sub_object_forms.h"
#include "platform/com/class_factory.h"
#include "platform/com/connection_point.h"
#include "platform/com/font.h"
#include "platform/com/persist.h"
#include "platform/com/type_info.h"

// What the three sub-objects share: properties kept as data (sub_object_forms.h) behind a
// dispatch interface, change notification, and the stream form.
namespace tarvex::engine {

// Live objects and locks of this library, for DllCanUnloadNow.
com::ModuleLock& EngineLock();

// Builds a dual dispatch type with a get and a put for each property, plus a put-by-reference for
// font properties.
com::ComPtr<com::ITypeInfo> DescribeType(std::u16string_view name, const com::IID& iid,
                                         std::span<const PropertySpec> properties);

template <class Disp, class... Extra>
class PropertyObject
    : public com::DispatchImpl<Disp, com::IPersistStream, com::IConnectionPointContainer, Extra...> {
  using Base = com::DispatchImpl<Disp, com::IPersistStream, com::IConnectionPointContainer, Extra...>;

 public:
  // The span is kept as a view, so the property table must outlive the object; values_ starts from
  // InitialValues.
  PropertyObject(com::ComPtr<com::ITypeInfo> type, std::span<const PropertySpec> properties,
                 const com::CLSID& clsid)
      : Base(std::move(type)), properties_(properties), clsid_(clsid), values_(InitialValues(properties)) {
    EngineLock().Lock();
  }
  ~PropertyObject() override {
    // Sinks are released before the module lock drops, so the library is never reported unloadable
    // while connections remain.
    notify_.UnadviseAll();
    EngineLock().Unlock();
  }

  com::HRESULT CallMember(const com::FuncDesc& member, std::span<com::VARIANT> args,
                          com::VARIANT* result) override {
    const int index = IndexOf(member.id);
    if (index < 0) return com::DISP_E_MEMBERNOTFOUND;
    const PropertySpec& property = properties_[static_cast<std::size_t>(index)];
    com::Variant& stored = values_[static_cast<std::size_t>(index)];
    if (member.kind == com::INVOKE_PROPERTYGET) {
      // A get without a result slot still succeeds.
      if (!result) return com::S_OK;
      return com::VariantCopy(result, &stored);
    }
    if (args.empty()) return com::DISP_E_PARAMNOTFOUND;
    com::Variant value;
    if (com::HRESULT hr = Normalise(property, args.back(), &value); com::Failed(hr)) return hr;
    // Only a plain put of a font is cloned, so later changes to the caller's font do not reach the
    // stored one; a put by reference stores the caller's font.
    if (property.kind == ValueKind::kFont && member.kind == com::INVOKE_PROPERTYPUT && value.pdispVal) {
      // A put keeps a copy of the font, a put by reference the font itself.
      com::ComPtr<com::IFont> font, copy;
      com::ComPtr<com::IFontDisp> copyDisp;
      if (com::Failed(value.pdispVal->QueryInterface(com::IFont::kIid, font.PutVoid())) ||
          com::Failed(font->Clone(copy.Put())) ||
          com::Failed(copy->QueryInterface(com::IFontDisp::kIid, copyDisp.PutVoid()))) {
        return com::CTL_E_INVALIDPROPERTYVALUE;
      }
      value = com::Variant(static_cast<com::IDispatch*>(copyDisp.Get()));
    }
    // MostKeys is the per-list key limit passed to CheckValue; Key overrides it after Initialize.
    if (com::HRESULT hr = CheckValue(property, value, MostKeys()); com::Failed(hr)) return hr;
    // An unchanged value marks nothing dirty and sends no notification.
    if (Same(stored, value)) return com::S_OK;
    // The value is stored before Changed runs, so the hook reads the new value through ValueOf.
    stored = std::move(value);
    dirty_ = true;
    Changed(index);
    com::NotifyChanged(notify_, property.id);
    return com::S_OK;
  }

  // IPersistStream
  com::HRESULT GetClassID(com::CLSID* clsid) override { return com::Give(clsid, clsid_); }
  com::HRESULT IsDirty() override { return dirty_ ? com::S_OK : com::S_FALSE; }
  com::HRESULT Load(com::IStream* stream) override {
    com::HRESULT hr = ReadForm(stream, properties_, &values_);
    if (com::Succeeded(hr)) {
      dirty_ = false;
      // Every property gets Changed after a load so derived state is rebuilt; no property-change
      // notification is sent for a load.
      for (std::size_t i = 0; i < properties_.size(); ++i) Changed(static_cast<int>(i));
    }
    return hr;
  }
  com::HRESULT Save(com::IStream* stream, bool clearDirty) override {
    com::HRESULT hr = WriteForm(stream, properties_, values_);
    if (com::Succeeded(hr) && clearDirty) dirty_ = false;
    return hr;
  }
  com::HRESULT GetSizeMax(std::uint64_t* size) override {
    if (!size) return com::E_POINTER;
    auto stream = com::CreateMemoryStream();
    // Writes the whole form to a memory stream, so the reported size is the exact byte count of
    // the current values.
    com::HRESULT hr = WriteForm(stream.Get(), properties_, values_);
    *size = stream->Bytes().size();
    return hr;
  }

  // IConnectionPointContainer
  com::HRESULT EnumConnectionPoints(com::IEnumConnectionPoints** points) override {
    return com::EnumPoints(Points(), points);
  }
  com::HRESULT FindConnectionPoint(const com::IID& iid, com::IConnectionPoint** point) override {
    return com::FindPoint(Points(), iid, point);
  }

 protected:
  void* QueryOther(const com::IID& iid) override {
    if (iid == com::IPersist::kIid)
      return static_cast<com::IPersist*>(static_cast<com::IPersistStream*>(this));
    return Base::QueryOther(iid);
  }
  // After a property took a new value (also after a load).
  virtual void Changed(int index) { (void)index; }
  virtual std::size_t MostKeys() const { return 64; }

  // The id must be in the table; IndexOf returns -1 for an unknown id.
  const com::Variant& ValueOf(com::DISPID id) const { return values_[static_cast<std::size_t>(IndexOf(id))]; }
  std::int32_t NumberOf(com::DISPID id) const {
    const com::Variant& v = ValueOf(id);
    // VT_BOOL is read from boolVal, so true comes out as VARIANT_TRUE.
    return v.vt == com::VT_I2 ? v.iVal : v.vt == com::VT_BOOL ? v.boolVal : v.lVal;
  }
  std::u16string TextOf(com::DISPID id) const {
    const com::Variant& v = ValueOf(id);
    return v.vt == com::VT_BSTR && v.bstrVal ? std::u16string(com::BstrView(v.bstrVal)) : std::u16string();
  }
  // Replaces all values without setting dirty or calling Changed; callers rebuild their own state.
  void SetValues(std::vector<com::Variant> values) { values_ = std::move(values); }

 private:
  int IndexOf(com::DISPID id) const {
    for (std::size_t i = 0; i < properties_.size(); ++i) {
      if (properties_[i].id == id) return static_cast<int>(i);
    }
    return -1;
  }
  static bool Same(const com::VARIANT& a, const com::VARIANT& b) {
    if (a.vt != b.vt) return false;
    switch (a.vt) {
      case com::VT_I2:
      case com::VT_BOOL:
        // VT_BOOL is compared through iVal, which shares its storage.
        return a.iVal == b.iVal;
      case com::VT_I4:
        return a.lVal == b.lVal;
      case com::VT_BSTR:
        return com::BstrView(a.bstrVal) == com::BstrView(b.bstrVal);
      default:
        // Other types are compared by pointer, so a cloned font always counts as a new value.
        return a.pdispVal == b.pdispVal;
    }
  }
  std::span<com::ConnectionPoint* const> Points() {
    // The single point is filled on each call.
    points_[0] = &notify_;
    return points_;
  }

  std::span<const PropertySpec> properties_;
  com::CLSID clsid_;
  std::vector<com::Variant> values_;
  bool dirty_ = false;
  com::ConnectionPoint notify_{this, com::IPropertyNotifySink::kIid};
  std::array<com::ConnectionPoint*, 1> points_{};
};

}  // namespace tarvex::engine
