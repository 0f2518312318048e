/*
 * Holds the process-wide hooks a desktop installs, namely a property frame and dialog runners
 * keyed by kind, in one Hooks record guarded by one mutex. It also provides task-memory helpers
 * over malloc and free. Callers copy a hook out under the lock and call it only after the lock is
 * released. A frame or runner may therefore itself call SetPropertyFrame or SetDialogRunner
 * without deadlocking on the non-recursive mutex.
 */
#include "platform/com/property_page.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace tarvex::com {

namespace {

struct Hooks {
  std::mutex mutex;
  PropertyFrame frame;
  // std::less<> lets RunDialog look up a string_view without building a string.
  std::map<std::string, DialogRunner, std::less<>> dialogs;
};

Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

void* CoTaskMemAlloc(std::size_t size) {
  // A zero size still asks for a real block, so an empty request is not mistaken for a failed one.
  return std::malloc(size == 0 ? 1 : size);
}

void CoTaskMemFree(void* block) {
  std::free(block);
}

OLECHAR* CoTaskMemString(std::u16string_view text) {
  auto* copy = static_cast<OLECHAR*>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
  if (!copy) return nullptr;
  if (!text.empty()) std::memcpy(copy, text.data(), text.size() * sizeof(OLECHAR));
  copy[text.size()] = u'\0';
  return copy;
}

void SetPropertyFrame(PropertyFrame frame) {
  std::lock_guard lock(TheHooks().mutex);
  TheHooks().frame = std::move(frame);
}

HRESULT OleCreatePropertyFrame(winmsg::Hwnd owner, std::u16string_view caption,
                               std::span<IUnknown* const> objects, std::span<const CLSID> pages) {
  PropertyFrame frame;
  {
    std::lock_guard lock(TheHooks().mutex);
    frame = TheHooks().frame;
  }
  if (!frame) return E_NOTIMPL;
  return frame(owner, caption, objects, pages);
}

void SetDialogRunner(std::string_view kind, DialogRunner runner) {
  std::lock_guard lock(TheHooks().mutex);
  // An empty runner unregisters the kind.
  if (runner) {
    TheHooks().dialogs[std::string(kind)] = std::move(runner);
  } else {
    TheHooks().dialogs.erase(std::string(kind));
  }
}

HRESULT RunDialog(std::string_view kind, IUnknown* model) {
  DialogRunner runner;
  {
    std::lock_guard lock(TheHooks().mutex);
    auto it = TheHooks().dialogs.find(kind);
    if (it != TheHooks().dialogs.end()) runner = it->second;
  }
  return runner ? runner(model) : S_FALSE;
}

}  // namespace tarvex::com
