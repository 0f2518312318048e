/*
 * Provides the error object behind CreateErrorInfo. It keeps its GUID, strings and help context as
 * plain fields, written through ICreateErrorInfo and read back through IErrorInfo. RaiseError
 * builds one, fills in the GUID, source and description, and stores it as the thread's error
 * information with SetErrorInfo. It then returns the failure code unchanged.
 */
#include "platform/com/error_info.h"

#include <string>

namespace tarvex::com {

namespace {

class ErrorObject final : public Implements<IErrorInfo, ICreateErrorInfo> {
 public:
  HRESULT GetGUID(GUID* guid) override {
    if (!guid) return E_INVALIDARG;
    *guid = guid_;
    return S_OK;
  }
  HRESULT GetSource(BSTR* out) override { return Give(source_, out); }
  HRESULT GetDescription(BSTR* out) override { return Give(description_, out); }
  HRESULT GetHelpFile(BSTR* out) override { return Give(helpFile_, out); }
  HRESULT GetHelpContext(std::uint32_t* out) override {
    if (!out) return E_INVALIDARG;
    *out = helpContext_;
    return S_OK;
  }
  HRESULT SetGUID(const GUID& guid) override {
    guid_ = guid;
    return S_OK;
  }
  HRESULT SetSource(const OLECHAR* text) override { return Take(text, &source_); }
  HRESULT SetDescription(const OLECHAR* text) override { return Take(text, &description_); }
  HRESULT SetHelpFile(const OLECHAR* text) override { return Take(text, &helpFile_); }
  HRESULT SetHelpContext(std::uint32_t context) override {
    helpContext_ = context;
    return S_OK;
  }

 private:
  // Each read allocates a fresh BSTR copy that the caller frees; an empty string still yields a
  // BSTR unless allocation fails.
  static HRESULT Give(const std::u16string& text, BSTR* out) {
    if (!out) return E_INVALIDARG;
    *out = SysAllocStringLen(text.data(), static_cast<std::uint32_t>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  static HRESULT Take(const OLECHAR* text, std::u16string* field) {
    *field = text ? text : u"";
    return S_OK;
  }

  GUID guid_;
  std::u16string source_;
  std::u16string description_;
  std::u16string helpFile_;
  std::uint32_t helpContext_ = 0;
};

}  // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** info) {
  if (!ClearOut(info)) return E_INVALIDARG;
  *info = new ErrorObject;
  return S_OK;
}

HRESULT RaiseError(HRESULT hr, const IID& iid, std::u16string_view source, std::u16string_view description) {
  ComPtr<ICreateErrorInfo> create;
  // If the object cannot be built, hr is still returned, just without error information.
  if (Failed(CreateErrorInfo(create.Put()))) return hr;
  create->SetGUID(iid);
  std::u16string sourceText(source), descriptionText(description);
  create->SetSource(sourceText.c_str());
  create->SetDescription(descriptionText.c_str());
  // Passes the IErrorInfo view of the same object; if that query fails, nothing is set.
  if (auto error = create.As<IErrorInfo>()) SetErrorInfo(0, error.Get());
  return hr;
}

}  // namespace tarvex::com
