#include "platform/com/error_info.h"

// The thread's error slot, in a file of its own: a server loaded with dlopen
// carries its own copy of this library, and its calls into these two functions
// bind to the program's copy (programs that load servers export their symbols),
// so the server and its host share one slot.
namespace tarvex::com {

namespace {

ComPtr<IErrorInfo>& ThreadErrorSlot() {
  thread_local ComPtr<IErrorInfo> slot;
  return slot;
}

}  // namespace

HRESULT SetErrorInfo(std::uint32_t reserved, IErrorInfo* info) {
  if (reserved != 0) return E_INVALIDARG;
  ThreadErrorSlot() = info;
  return S_OK;
}

HRESULT GetErrorInfo(std::uint32_t reserved, IErrorInfo** info) {
  if (!ClearOut(info)) return E_INVALIDARG;
  if (reserved != 0) return E_INVALIDARG;
  *info = ThreadErrorSlot().Detach();
  return *info ? S_OK : S_FALSE;
}

}  // namespace tarvex::com
