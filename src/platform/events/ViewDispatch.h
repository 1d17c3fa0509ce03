#pragma once
// How events reach the views of a window. Each event travels a chain: the handlers of the
// control it is about, the window's handlers, the application's handlers, and last the
// program's object for the window; the first that answers anything but kEventNotHandled ends
// it. The input events come in screen pixels; the events' locations are in the window's content
// coordinates.
//
// - A press outside the control with the keyboard focus takes the focus away first.
// - A press: the control under it gets a control-click event; when no handler takes that, the
//   mouse-down event (with its click count) travels the chain from that control on.
// - A release travels the chain from the control under it.
// - A move updates the window's tracking regions: an exited event for each region left, then
//   an entered event for each region entered, to the window's and the application's handlers.
// - A key goes first to the control with the keyboard focus. Tab and Shift+Tab (no other
//   modifier) move the focus instead, through the controls that accept it in the order they
//   were added, wrapping around.
// - Moving the focus tells the control losing it (focus part none), then the control gaining it
//   (next, or previous when going backwards), with focus-part events.

#include "base/Event.h"
#include "platform/events/EventTargets.h"
#include "platform/surfaces/Surface.h"

#include <optional>

namespace platform {

class Window;

// A move with a button held after a press in a window's content. Pointer events name the window
// they belong to in `source.window` (0 for a move over no window).
constexpr std::uint32_t kMouseDragged = 6;

// Control → window → application → the window's object.
int sendEventToChain(Window& window, Control* control, UiEvent& event);

int dispatchMouseDown(Window& window, const Event& press);
int dispatchMouseUp(Window& window, const Event& release);
// Tracking regions entered and left by a move of the pointer to `event.where`.
void dispatchPointerMoved(Window& window, const Event& move);
int dispatchKey(Window& window, const Event& key);

// Null takes the focus away. Telling the controls is skipped when the focus does not change.
void setKeyboardFocus(Window& window, Control* control, FocusPart part = kFocusNext);
// To the next (or previous) control that accepts the focus; false when none does.
bool advanceKeyboardFocus(Window& window, bool backward);

// Draws every shown control of the window at the content's place in the window's surface.
void drawViews(Window& window);
// The window's look as it would show now, wherever it stands (on screen or not): its views
// drawn, then a copy of its surface.
Surface renderWindowToSurface(Window& window);
// Marks a control's area of the window for the next update.
void invalidateControl(const Control& control);

}  // namespace platform

namespace platform {

class Backend;

// While the button is held, waits for the pointer to move from `from` (screen): where it moved
// to; nothing when the button was released first (the release stays queued for the window) or,
// without live input, when no pointer event is left.
std::optional<Point> waitMouseMoved(Backend& backend, Point from);

}  // namespace platform

namespace platform {

class Screen;

// The program's event loop hands its input here first. Each returns kEventNotHandled when the
// views of the windows did not take the event, and the loop then goes on as before.
// A press in a window's content: its chain; the window is kept for the release. Every press,
// wherever it lands, is shown to the press watchers (monitorTarget) first.
int routeMouseDown(Screen& screen, const Event& press);
// To the window the last press went to.
int routeMouseUp(Screen& screen, const Event& release);
// The tracking regions of the window under the pointer and of the one it was over before; then a
// dragged event to the window pressed in while a button is held, else a moved event to the
// window under the pointer, and the application's handlers in any case.
void routePointerMoved(Screen& screen, const Event& move);
// To the front-most shown window whose keyboard focus is on a control.
int routeKey(Screen& screen, const Event& key);

}  // namespace platform
