/*
 * Keeps one process-wide registry of drop targets keyed by window, guarded by one mutex, along
 * with an optional runner that replaces the whole drag and the wait the built-in loop uses between
 * steps. DoDragDrop uses the runner if one is set and RunDragLoop otherwise. On each step the loop
 * asks the source whether to go on, finds the target under the pointer through DropTargetAt, and
 * sends it enter, over, leave or drop. It then shows the source the resulting effect. Target
 * references are dropped after the mutex is released, and the runner and wait are copied out under
 * the lock so they run unlocked.
 */
#include "platform/com/drag_drop.h"

#include <map>
#include <mutex>

#include "platform/winmsg/input.h"
#include "platform/winmsg/messages.h"

namespace tarvex::com {

namespace {

// Everything sits behind one mutex and is reached only through State(), whose function-local
// static is built on first use.
struct DragState {
  std::mutex mutex;
  std::map<winmsg::Hwnd, ComPtr<IDropTarget>> targets;
  DragRunner runner;
  DragWait wait;
};

DragState& State() {
  static DragState state;
  return state;
}

// Forgets the targets of windows that are gone (handles are never reused).
void DropDeadTargets(std::map<winmsg::Hwnd, ComPtr<IDropTarget>>& targets,
                     std::vector<ComPtr<IDropTarget>>* released) {
  for (auto it = targets.begin(); it != targets.end();) {
    if (winmsg::IsWindow(it->first)) {
      ++it;
    } else {
      // Moved out rather than released here, because the caller still holds the mutex.
      released->push_back(std::move(it->second));
      it = targets.erase(it);
    }
  }
}

bool IsMouseMessage(const winmsg::Msg& message) {
  // Both ranges run from move through middle-button double-click, in their client and non-client
  // forms.
  return (message.message >= winmsg::WM_MOUSEMOVE && message.message <= winmsg::WM_MBUTTONDBLCLK) ||
         (message.message >= winmsg::WM_NCMOUSEMOVE && message.message <= winmsg::WM_NCMBUTTONDBLCLK);
}

// The drag owns the mouse: its input is read from the key state, the windows get none of it
// (the release that ends the drag included).
void PumpWithoutMouse() {
  winmsg::PumpMessages(IsMouseMessage);
}

}  // namespace

HRESULT RegisterDragDrop(winmsg::Hwnd window, IDropTarget* target) {
  if (!target || !winmsg::IsWindow(window)) return E_INVALIDARG;
  // Declared before the lock so it is destroyed after the lock, and any target whose last
  // reference it holds is released with the mutex free.
  std::vector<ComPtr<IDropTarget>> released;  // released outside the lock
  std::lock_guard lock(State().mutex);
  DropDeadTargets(State().targets, &released);
  // emplace keeps an existing entry, so a second registration of the same window fails and the
  // first target stays.
  auto [it, added] = State().targets.emplace(window, ComPtr<IDropTarget>(target));
  return added ? S_OK : DRAGDROP_E_ALREADYREGISTERED;
}

HRESULT RevokeDragDrop(winmsg::Hwnd window) {
  // Outlives the lock for the same reason as in RegisterDragDrop: the target's reference drops
  // only after the mutex is freed.
  ComPtr<IDropTarget> gone;
  std::lock_guard lock(State().mutex);
  auto it = State().targets.find(window);
  if (it == State().targets.end()) return DRAGDROP_E_NOTREGISTERED;
  gone = std::move(it->second);
  State().targets.erase(it);
  return S_OK;
}

ComPtr<IDropTarget> DropTargetAt(winmsg::Hwnd window) {
  std::lock_guard lock(State().mutex);
  // Walks up the parent chain and stops at the top or at a dead handle, so a child window without
  // its own target uses its nearest registered ancestor.
  for (winmsg::Hwnd w = window; w != winmsg::kNoWindow && winmsg::IsWindow(w); w = winmsg::GetParent(w)) {
    auto it = State().targets.find(w);
    if (it != State().targets.end()) return it->second;
  }
  return nullptr;
}

std::uint32_t DragKeyState() {
  std::uint32_t state = 0;
  // A negative GetKeyState result means the key is down.
  auto down = [](winmsg::UINT key) { return winmsg::GetKeyState(static_cast<int>(key)) < 0; };
  if (down(winmsg::VK_LBUTTON)) state |= winmsg::MK_LBUTTON;
  if (down(winmsg::VK_RBUTTON)) state |= winmsg::MK_RBUTTON;
  if (down(winmsg::VK_MBUTTON)) state |= winmsg::MK_MBUTTON;
  if (down(winmsg::VK_SHIFT)) state |= winmsg::MK_SHIFT;
  if (down(winmsg::VK_CONTROL)) state |= winmsg::MK_CONTROL;
  if (down(winmsg::VK_MENU)) state |= winmsg::MK_ALT;
  return state;
}

void SetDragRunner(DragRunner runner) {
  std::lock_guard lock(State().mutex);
  State().runner = std::move(runner);
}

void SetDragWait(DragWait wait) {
  std::lock_guard lock(State().mutex);
  State().wait = std::move(wait);
}

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, std::uint32_t okEffects, std::uint32_t* effect) {
  if (!data || !source || !effect) return E_INVALIDARG;
  DragRunner runner;
  {
    std::lock_guard lock(State().mutex);
    // Copied out so the runner runs without the mutex, which RegisterDragDrop, DropTargetAt and
    // the other calls here need.
    runner = State().runner;
  }
  if (runner) return runner(data, source, okEffects, effect);
  return RunDragLoop(data, source, okEffects, effect);
}

HRESULT RunDragLoop(IDataObject* data, IDropSource* source, std::uint32_t okEffects, std::uint32_t* effect) {
  if (!data || !source || !effect) return E_INVALIDARG;
  *effect = DROPEFFECT_NONE;
  ComPtr<IDropTarget> target;
  std::uint32_t current = DROPEFFECT_NONE;
  POINTL last{};
  std::uint32_t lastKeys = 0;
  bool first = true;
  // Shared by every cancelling exit and by a change of target: pending messages are pumped first,
  // then the old target hears DragLeave and the effect returns to none.
  auto leave = [&] {
    PumpWithoutMouse();
    if (target) target->DragLeave();
    target = nullptr;
    current = DROPEFFECT_NONE;
  };
  for (;;) {
    const std::uint32_t keys = DragKeyState();
    const bool escape = winmsg::GetAsyncKeyState(static_cast<int>(winmsg::VK_ESCAPE)) < 0;
    // Escape is read asynchronously, while the buttons and modifiers come from the thread's key
    // state.
    const HRESULT go = source->QueryContinueDrag(escape, keys);
    winmsg::Point cursor{};
    winmsg::GetCursorPos(&cursor);
    const POINTL point{cursor.x, cursor.y};
    if (go == DRAGDROP_S_DROP) {
      // A drop over no target, or over one that offered nothing, becomes a cancel.
      if (!target || current == DROPEFFECT_NONE) {
        leave();
        return DRAGDROP_S_CANCEL;
      }
      PumpWithoutMouse();
      std::uint32_t dropped = current;
      // The receiver keeps its own reference alive through Drop even though target is cleared.
      const ComPtr<IDropTarget> receiver = target;
      target = nullptr;
      if (Failed(receiver->Drop(data, keys, point, &dropped))) dropped = DROPEFFECT_NONE;
      *effect = dropped & okEffects;
      return DRAGDROP_S_DROP;
    }
    // Any other answer from the source, an error included, sends a leave and then ends the drag
    // with that answer.
    if (go != S_OK) {
      leave();
      return go;
    }
    const ComPtr<IDropTarget> under = DropTargetAt(winmsg::WindowFromPoint(cursor));
    // Moving to a new target, or to none, first sends DragLeave to the old one.
    if (under.Get() != target.Get()) {
      leave();
      target = under;
      if (target) {
        std::uint32_t offered = okEffects;
        // The target starts from every allowed effect and narrows it; a failure counts as none.
        if (Failed(target->DragEnter(data, keys, point, &offered))) offered = DROPEFFECT_NONE;
        current = offered & okEffects;
      }
    } else if (target && (first || point.x != last.x || point.y != last.y || keys != lastKeys)) {
      std::uint32_t offered = okEffects;
      if (Failed(target->DragOver(keys, point, &offered))) offered = DROPEFFECT_NONE;
      current = offered & okEffects;
    }
    first = false;
    last = point;
    lastKeys = keys;
    const HRESULT feedback = source->GiveFeedback(current);
    // For any other answer the cursor is left to the source.
    if (feedback == DRAGDROP_S_USEDEFAULTCURSORS) {
      winmsg::SetCursor(winmsg::IDC_ARROW);
    }
    PumpWithoutMouse();
    DragWait wait;
    {
      std::lock_guard lock(State().mutex);
      wait = State().wait;
    }
    // With no wait set, or with one that reports no more input, the drag ends cancelled after this
    // step.
    if (!wait || !wait()) {
      leave();
      return DRAGDROP_S_CANCEL;
    }
  }
}

}  // namespace tarvex::com
