#pragma once

#include <cstdint>
#include <string_view>

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"

// Error information: the description of the last failure, kept per thread.
// The object that fails sets it; the caller takes it (GetErrorInfo clears it).
namespace tarvex::com {

class IErrorInfo : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("1CF2B120-547D-101B-8E65-08002B2BD119");
  virtual HRESULT GetGUID(GUID* guid) = 0;  // the interface that failed
  virtual HRESULT GetSource(BSTR* source) = 0;
  virtual HRESULT GetDescription(BSTR* description) = 0;
  virtual HRESULT GetHelpFile(BSTR* helpFile) = 0;
  virtual HRESULT GetHelpContext(std::uint32_t* helpContext) = 0;

 protected:
  ~IErrorInfo() = default;
};

class ICreateErrorInfo : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("22F03340-547D-101B-8E65-08002B2BD119");
  virtual HRESULT SetGUID(const GUID& guid) = 0;
  virtual HRESULT SetSource(const OLECHAR* source) = 0;
  virtual HRESULT SetDescription(const OLECHAR* description) = 0;
  virtual HRESULT SetHelpFile(const OLECHAR* helpFile) = 0;
  virtual HRESULT SetHelpContext(std::uint32_t helpContext) = 0;

 protected:
  ~ICreateErrorInfo() = default;
};

class ISupportErrorInfo : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("DF0B3D60-548F-101B-8E65-08002B2BD119");
  // S_OK when failures of `iid` set error information, else S_FALSE.
  virtual HRESULT InterfaceSupportsErrorInfo(const IID& iid) = 0;

 protected:
  ~ISupportErrorInfo() = default;
};

// A new error object (it answers IErrorInfo and ICreateErrorInfo).
HRESULT CreateErrorInfo(ICreateErrorInfo** info);
// Sets (null: clears) the calling thread's error information. `reserved` must be 0.
HRESULT SetErrorInfo(std::uint32_t reserved, IErrorInfo* info);
// Takes the thread's error information: S_FALSE with null when there is none.
HRESULT GetErrorInfo(std::uint32_t reserved, IErrorInfo** info);

// Sets the thread's error information and returns `hr`, for a failing member.
HRESULT RaiseError(HRESULT hr, const IID& iid, std::u16string_view source, std::u16string_view description);

}  // namespace tarvex::com
