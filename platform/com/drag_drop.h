#pragma once

#include <cstdint>
#include <functional>

#include "platform/com/data_object.h"
#include "platform/winmsg/window.h"

// Drag and drop between windows: drop targets registered per window, drop sources, and the
// modal drag loop `DoDragDrop`. The built-in loop follows the window system's pointer and
// buttons; a desktop gives it the wait for the operator's next input (`SetDragWait`), or
// runs the whole drag through its own toolkit (`SetDragRunner`).
namespace tarvex::com {

inline constexpr std::uint32_t DROPEFFECT_NONE = 0;
inline constexpr std::uint32_t DROPEFFECT_COPY = 1;
inline constexpr std::uint32_t DROPEFFECT_MOVE = 2;
inline constexpr std::uint32_t DROPEFFECT_LINK = 4;

// A screen point.
struct POINTL {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

class IDropSource : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("00000121-0000-0000-C000-000000000046");
  // S_OK goes on, DRAGDROP_S_DROP drops, DRAGDROP_S_CANCEL ends without a drop.
  virtual HRESULT QueryContinueDrag(bool escapePressed, std::uint32_t keyState) = 0;
  // DRAGDROP_S_USEDEFAULTCURSORS when the loop should show its own cursor for `effect`.
  virtual HRESULT GiveFeedback(std::uint32_t effect) = 0;

 protected:
  ~IDropSource() = default;
};

class IDropTarget : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("00000122-0000-0000-C000-000000000046");
  virtual HRESULT DragEnter(IDataObject* data, std::uint32_t keyState, POINTL point,
                            std::uint32_t* effect) = 0;
  virtual HRESULT DragOver(std::uint32_t keyState, POINTL point, std::uint32_t* effect) = 0;
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(IDataObject* data, std::uint32_t keyState, POINTL point, std::uint32_t* effect) = 0;

 protected:
  ~IDropTarget() = default;
};

// DRAGDROP_E_ALREADYREGISTERED for a window that has a target, E_INVALIDARG for a dead window
// or no target. The registration holds a reference to the target until it is revoked or the
// window is gone.
HRESULT RegisterDragDrop(winmsg::Hwnd window, IDropTarget* target);
// DRAGDROP_E_NOTREGISTERED when the window has none.
HRESULT RevokeDragDrop(winmsg::Hwnd window);
// The target of the window or of its nearest ancestor that has one.
ComPtr<IDropTarget> DropTargetAt(winmsg::Hwnd window);

// MK_ bits of the buttons, Shift, Ctrl and Alt as the window system has them now.
std::uint32_t DragKeyState();

// Runs a drag: DRAGDROP_S_DROP with the target's effect, DRAGDROP_S_CANCEL, or an error from
// the source. Without a runner the built-in loop runs.
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, std::uint32_t okEffects, std::uint32_t* effect);
// The built-in loop: it asks the source whether to go on, finds the target under the pointer,
// tells it of entering, moving, leaving and the drop, hands the source the effect, then waits
// for more input. A drop where the target took nothing is a cancel.
HRESULT RunDragLoop(IDataObject* data, IDropSource* source, std::uint32_t okEffects, std::uint32_t* effect);

using DragRunner =
    std::function<HRESULT(IDataObject*, IDropSource*, std::uint32_t okEffects, std::uint32_t*)>;
void SetDragRunner(DragRunner runner);  // empty: the built-in loop
// Waits until the operator's input may have changed; false when none will come (the drag
// then ends as cancelled). Without a wait the loop ends after one step.
using DragWait = std::function<bool()>;
void SetDragWait(DragWait wait);

}  // namespace tarvex::com
