#pragma once

#include <string>
#include <vector>

#include "platform/com/persist.h"

namespace tarvex::com {

// A property bag in memory: named values in the order first written. Names
// match without regard to ASCII case. Read converts to the type asked for;
// a missing name is E_INVALIDARG and a failed conversion its error, each also
// reported to the error log when one is given.
class PropertyBag final : public Implements<IPropertyBag> {
 public:
  HRESULT Read(const OLECHAR* name, VARIANT* value, IErrorLog* log) override;
  HRESULT Write(const OLECHAR* name, VARIANT* value) override;

  std::vector<std::u16string> Names() const;
  const VARIANT* Find(std::u16string_view name) const;
  bool Remove(std::u16string_view name);

  // The bag's stream form (docs/com.md): each value with its type; an object
  // as its class identifier and its own stream data.
  HRESULT Save(IStream* stream) const;
  // A new bag from its stream form. Anything malformed, or an object whose
  // class cannot be created, fails the whole load (E_FAIL, STG_E_READFAULT or
  // the creation's error).
  static HRESULT Load(IStream* stream, ComPtr<PropertyBag>* bag);

 private:
  struct Entry {
    std::u16string name;
    Variant value;
  };
  Entry* FindEntry(std::u16string_view name);
  const Entry* FindEntry(std::u16string_view name) const;

  std::vector<Entry> entries_;
};

}  // namespace tarvex::com
