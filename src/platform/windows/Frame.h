#pragma once
// Window frames: the title bar with its title and close box, the border and
// the grow box, drawn by the platform into the window's own surface around its
// content; which part of a window a point is in; and the tracking of a press
// in the close box, a drag by the title bar and a resize by the grow box.
//
// A window's bounds are its whole structure (frame and content); its content
// is what remains inside the frame.

#include "platform/backends/Backend.h"
#include "base/Geometry.h"
#include "platform/surfaces/Surface.h"
#include "platform/windows/Window.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

enum class WindowPart {
  Outside,   // not in the window
  Frame,     // the border
  TitleBar,  // drag here
  CloseBox,
  GrowBox,
  Content,
};

struct FrameStyle {
  int border = 1;          // on every side
  int titleBarHeight = 0;  // 0: no title bar (a modal window without a title)
  // The title bar runs down the left side, `titleBarHeight` wide, and carries no title text.
  bool sideTitle = false;
  double titleFontSize = 12;
  Rect closeBox;        // window coordinates; empty (width 0) when none
  int growBoxSize = 0;  // side of the square in the content's bottom-right corner; 0 when none
};

// Documents get a 22-pixel title bar, floating palettes a 15-pixel one (on top, or at the
// side), modal windows a 22-pixel one only when they have a title.
FrameStyle frameStyle(const Window& window);
FrameStyle frameStyle(WindowLayer layer, bool titled, bool closeBox, bool growBox, bool sideTitle = false);

// The content rectangle in screen coordinates.
Rect contentRect(const Window& window);
// Where the content's top left lies in the window's own surface.
Point contentOrigin(const Window& window);
// A rectangle of the content (content coordinates) marked for the window's update.
void invalidateContent(Window& window, Rect contentRect);
// The window bounds that give the content rectangle `content` (screen).
Rect structureForContent(const FrameStyle& style, Rect content);

// The part of `window` under the screen point (Outside when not in it).
WindowPart findWindowPart(const Window& window, Point screenPoint);

struct WindowHit {
  Window* window = nullptr;  // front-most visible window under the point
  WindowPart part = WindowPart::Outside;
};
WindowHit findWindow(const Screen& screen, Point screenPoint);

// Draws the frame into the window's surface (content is left as it is).
// An inactive window draws a flat title bar with grey text and no boxes.
void drawFrame(Window& window, bool active);

// A cairo context on the window's surface whose origin is the content's top
// left, clipped to the content.
class ContentContext {
 public:
  explicit ContentContext(Window& window);
  cairo_t* get() const { return cr_.get(); }
  operator cairo_t*() const { return cr_.get(); }

 private:
  CairoContext cr_;
};

// Mouse tracking after a mouse-down in a frame part. Each takes mouse events
// from the backend until the button is released. With a backend that delivers
// no live input (headless) the release is taken to happen where the pointer
// last was once no queued event is left.

// Takes mouse events until the button is released, calling `onMove` with each
// position the pointer moves to; returns where it was released.
Point trackMouse(Backend& backend, Point start, const std::function<void(Point)>& onMove);

// One step of following a press: waits at most `timeoutTicks` for the next mouse event. Moved
// for a move, or when the time ran out with the button still held; Released with the release's
// place. A backend that delivers no live input answers Released once no event is queued.
enum class TrackStep { Failed, Moved, Released };
TrackStep trackMouseStep(Backend& backend, std::uint64_t timeoutTicks, Point* where);

// Drops the key-down, key-up and auto-key events waiting in the queue.
void flushKeyEvents(Backend& backend);

// Like trackMouse, and also calls `whileHeld` at the press, at every move and every
// `repeatTicks` while the button stays down (a held scroll arrow repeats).
Point trackMouseWhileHeld(Backend& backend, Point start, std::uint64_t repeatTicks,
                          const std::function<void(Point)>& whileHeld);

// The close box: shown pressed while the pointer is in it; true when the
// button was released inside.
bool trackCloseBox(Backend& backend, Window& window, Point start, bool active = true);

// Drags the window by the title bar; the window's top-left moves with the
// pointer but the title bar keeps at least 4 pixels inside `limits` (screen).
void dragWindow(Backend& backend, Window& window, Point start, Rect limits);
// The same, telling `changing` each bounds the drag proposes; it may move them (a palette snaps
// to the screen's edges and to other palettes) and says whether it did.
using BoundsChanging = std::function<bool(Rect& bounds)>;
void dragWindow(Backend& backend, Window& window, Point start, Rect limits, const BoundsChanging& changing);

// Resizes by the grow box; the size stays within minimum and maximum. Returns
// the new bounds, or empty when the size did not change. The frame is redrawn;
// the content is cleared and the window asks for an update to redraw it.
std::optional<Rect> growWindow(Backend& backend, Window& window, Point start, int minWidth, int minHeight,
                               int maxWidth, int maxHeight);

}  // namespace platform
