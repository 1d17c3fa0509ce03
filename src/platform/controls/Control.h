#pragma once
// A control in a window: a rectangle of the window's content that draws itself
// and answers the pointer before the window's object sees the event. The window
// owns its controls; a control reaches its program object through `refCon`.

#include "base/Geometry.h"
#include "platform/events/EventTargets.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class Surface;
class Window;

// Where a press landed in a control: 0 outside any part, otherwise the control's own
// numbering (a scroll bar's arrows, pages and thumb).
using ControlPart = int;

class Control {
 public:
  // Bounds in the window's content coordinates.
  explicit Control(Rect bounds) : bounds_(bounds) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Rect bounds() const { return bounds_; }
  void setBounds(Rect bounds) { bounds_ = bounds; }
  bool shown() const { return shown_; }
  void setShown(bool shown) { shown_ = shown; }
  void* refCon() const { return refCon_; }
  void setRefCon(void* refCon) { refCon_ = refCon; }
  // The window that holds the control; set when it is added.
  Window* window() const { return window_; }
  void setWindow(Window* window) { window_ = window; }

  // The control's handlers: first in the chain of every event about it (ViewDispatch.h).
  EventTarget& eventTarget() { return target_; }
  // Whether Tab and Shift+Tab stop here (the window's focus moves in the order controls were added).
  bool acceptsFocus() const { return acceptsFocus_; }
  void setAcceptsFocus(bool accepts) { acceptsFocus_ = accepts; }
  // Whether drags passing over the control are offered to it (DragLoop.h).
  bool dragTracking() const { return dragTracking_; }
  void setDragTracking(bool on) { dragTracking_ = on; }
  // The help tag shown when the pointer rests on the control (HelpTags.h); empty for none.
  const std::string& helpTag() const { return helpTag_; }
  void setHelpTag(std::string text) { helpTag_ = std::move(text); }

  // The part under a content point; the default control is one part (1).
  virtual ControlPart hitPart(Point contentPoint) const { return bounds_.contains(contentPoint) ? 1 : 0; }

  // Callbacks; a missing one does nothing (draw), or declines (set cursor, click).
  // `origin` is where the content's top left lies in the surface.
  std::function<void(Surface&, Point origin)> onDraw;
  // True when it set the cursor.
  std::function<bool(Point contentPoint, std::uint16_t modifiers)> onSetCursor;
  // True when it took the press; `when` is the press's time in ticks.
  std::function<bool(Point contentPoint, std::uint16_t modifiers, ControlPart part, std::uint64_t when)>
      onClick;

  // Draws through onDraw; a subclass may draw itself instead.
  virtual void draw(Surface& surface, Point origin) {
    if (onDraw) onDraw(surface, origin);
  }

 private:
  Rect bounds_;
  bool shown_ = true;
  void* refCon_ = nullptr;
  Window* window_ = nullptr;
  bool acceptsFocus_ = false;
  bool dragTracking_ = false;
  std::string helpTag_;
  EventTarget target_;
};

}  // namespace platform
