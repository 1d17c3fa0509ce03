/*
 * Carries input events from the screen to windows, controls and their handlers. The route
 * functions pick the window and remember where the last press and pointer position were; the
 * dispatch functions then build events in that window's content coordinates and pass them along
 * the chain. Keyboard focus belongs to each window, and changing it sends events to the control
 * losing it and the one gaining it. Drawing helpers and a wait for pointer movement, used by loops
 * that follow the pointer themselves, complete the set.
 */
#include "platform/events/ViewDispatch.h"

#include "base/Clock.h"
#include "platform/backends/Backend.h"
#include "platform/controls/Control.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Screen.h"
#include "platform/windows/Window.h"

#include <algorithm>

namespace platform {
namespace {

// The content point of a screen point.
Point contentPoint(const Window& window, Point screen) {
  const Rect content = contentRect(window);
  return {screen.x - content.x, screen.y - content.y};
}

// The location is in content coordinates while the source keeps its screen point; the window id is
// stamped on the event's own copy of the source.
UiEvent pointerEvent(const Window& window, std::uint32_t eventClass, std::uint32_t kind,
                     const Event& source) {
  UiEvent e;
  e.type = {eventClass, kind};
  e.source = source;
  e.hasLocation = true;
  e.location = contentPoint(window, source.where);
  e.source.window = window.id();
  return e;
}

// The press watchers see a press first; what they answer does not stop it.
void monitorPress(const Event& press) {
  UiEvent watched;
  watched.type = {kClassMouse, kMouseDown};
  watched.source = press;
  monitorTarget().send(watched);
}

// Shift is let through because it turns the focus move backward.
bool isTab(const Event& key) {
  return key.keyCode == kKeyTab && (key.modifiers & (kControl | kAlt | kCommand)) == 0;
}

}  // namespace

// Offers the event to the control, the window, the application and last the window's object
// handler, stopping at the first answer other than kEventNotHandled. A null control starts the
// chain at the window.
int sendEventToChain(Window& window, Control* control, UiEvent& event) {
  if (control) {
    if (const int status = control->eventTarget().send(event); status != kEventNotHandled) return status;
  }
  if (const int status = window.views().eventTarget().send(event); status != kEventNotHandled) return status;
  if (const int status = applicationTarget().send(event); status != kEventNotHandled) return status;
  if (window.views().objectHandler) return window.views().objectHandler(event);
  return kEventNotHandled;
}

// The watchers come first, then the focus change, then the click, so an edit field has heard of
// its lost focus before the pressed control acts.
int dispatchMouseDown(Window& window, const Event& press) {
  monitorPress(press);
  const Point at = contentPoint(window, press.where);
  Control* control = window.controlAt(at);
  const int clicks = window.views().countClick(press.where, press.when);
  // A press anywhere but in the focused control takes the focus away (an edit field commits).
  if (Control* focus = window.views().focus(); focus && focus != control) setKeyboardFocus(window, nullptr);
  if (control) {
    UiEvent click = pointerEvent(window, kClassControl, kControlClick, press);
    click.clickCount = clicks;
    click.directObject = control;
    // The click is offered to the control alone. If it passes, the press goes out again as a
    // mouse-down event along the whole chain, beginning with the same control.
    if (const int status = control->eventTarget().send(click); status != kEventNotHandled) return status;
  }
  UiEvent down = pointerEvent(window, kClassMouse, kMouseDown, press);
  down.clickCount = clicks;
  down.directObject = control;
  return sendEventToChain(window, control, down);
}

// The control is the one under the release point, which may differ from the one pressed.
int dispatchMouseUp(Window& window, const Event& release) {
  Control* control = window.controlAt(contentPoint(window, release.where));
  UiEvent up = pointerEvent(window, kClassMouse, kMouseUp, release);
  up.directObject = control;
  return sendEventToChain(window, control, up);
}

void dispatchPointerMoved(Window& window, const Event& move) {
  // Looked up afresh for each report: a handler may release regions.
  std::vector<TrackingRegionId> left, entered;
  const Point at = contentPoint(window, move.where);
  // This pass settles the inside flags and collects ids without calling handlers, so no handler
  // can change the list while it is walked. Moving from region 1 straight into region 2 reports
  // the exit of 1, then the entry of 2.
  for (TrackingRegion& r : window.views().trackingRegions()) {
    const bool inside = r.area.contains(at);
    if (inside == r.inside) continue;
    r.inside = inside;
    (inside ? entered : left).push_back(r.id);
  }
  auto report = [&](TrackingRegionId id, std::uint32_t kind) {
    // A region released by an earlier report gets no event.
    if (!window.views().trackingRegion(id)) return;
    UiEvent e = pointerEvent(window, kClassMouse, kind, move);
    e.trackingRegion = id;
    sendEventToChain(window, nullptr, e);
  };
  for (TrackingRegionId id : left) report(id, kMouseExited);
  for (TrackingRegionId id : entered) report(id, kMouseEntered);
}

int dispatchKey(Window& window, const Event& key) {
  // Key-up events skip this test, so the release of Tab still goes down the chain.
  if (key.type == EventType::KeyDown || key.type == EventType::AutoKey) {
    if (isTab(key)) {
      advanceKeyboardFocus(window, key.modifiers & kShift);
      // Tab counts as taken even when no control can accept the focus.
      return kEventHandled;
    }
  }
  UiEvent e;
  e.type = {kClassKeyboard, key.type == EventType::KeyUp     ? std::uint32_t(kRawKeyUp)
                            : key.type == EventType::AutoKey ? std::uint32_t(kRawKeyRepeat)
                                                             : std::uint32_t(kRawKeyDown)};
  e.source = key;
  e.directObject = window.views().focus();
  return sendEventToChain(window, window.views().focus(), e);
}

void setKeyboardFocus(Window& window, Control* control, FocusPart part) {
  Control* previous = window.views().focus();
  // Setting the same focus again sends no events, whatever part is asked for.
  if (previous == control) return;
  // Stored before either control is told, so a handler that asks for the focus sees the new one.
  window.views().setFocus(control);
  auto tell = [](Control* c, int focusPart) {
    UiEvent e;
    e.type = {kClassControl, kControlSetFocusPart};
    e.directObject = c;
    e.focusPart = focusPart;
    c->eventTarget().send(e);
  };
  if (previous) tell(previous, kFocusNone);
  // A gaining control must not be sent kFocusNone, which would read as a loss, so that value
  // becomes kFocusNext.
  if (control) tell(control, part == kFocusNone ? kFocusNext : part);
}

// Tab order is the order of the window's control list, leaving out controls that are hidden or
// refuse the focus.
bool advanceKeyboardFocus(Window& window, bool backward) {
  std::vector<Control*> order;
  for (const auto& c : window.controls())
    if (c->acceptsFocus() && c->shown()) order.push_back(c.get());
  if (order.empty()) return false;
  auto at = std::find(order.begin(), order.end(), window.views().focus());
  std::size_t next;
  // With no focus, or one on a control outside the list, the move starts at the first control, or
  // at the last when going backward.
  if (at == order.end()) next = backward ? order.size() - 1 : 0;
  else {
    const std::size_t i = std::size_t(at - order.begin());
    // Adding the size before subtracting keeps the unsigned index from wrapping below zero: with 3
    // controls, backward from 0 gives (0 + 3 - 1) % 3 = 2.
    next = backward ? (i + order.size() - 1) % order.size() : (i + 1) % order.size();
  }
  setKeyboardFocus(window, order[next], backward ? kFocusPrevious : kFocusNext);
  return true;
}

void drawViews(Window& window) { window.drawControls(contentOrigin(window)); }

Surface renderWindowToSurface(Window& window) {
  drawViews(window);
  return window.surface().clone();
}

void invalidateControl(const Control& control) {
  Window* window = control.window();
  if (!window) return;
  // Control bounds are relative to the content, so they are shifted by the content origin: bounds
  // at (10, 20) with origin (4, 24) are invalidated at (14, 44).
  const Point origin = contentOrigin(*window);
  const Rect b = control.bounds();
  window->invalidate(Rect{b.x + origin.x, b.y + origin.y, b.width, b.height});
}

}  // namespace platform

namespace platform {

// Returns the first position that differs from `from`, or nothing once the button is released.
// Other mouse events met on the way are taken from the queue and dropped.
std::optional<Point> waitMouseMoved(Backend& backend, Point from) {
  for (;;) {
    backend.pumpInput();
    const Event* next = backend.events().peek(kMouseEvents);
    if (!next) {
      // Without live input nothing more would arrive, so waiting on would never end.
      if (!backend.deliversLiveInput()) return std::nullopt;
      clock().sleep(2, -1);
      continue;
    }
    // The release was only peeked at, so it stays queued for the caller.
    if (next->type == EventType::MouseUp) return std::nullopt;
    const Event moved = *backend.events().take(kMouseEvents);
    backend.notePointerTaken(moved.where);
    if (moved.type == EventType::MouseMoved && !(moved.where == from)) return moved.where;
  }
}

}  // namespace platform

namespace platform {
namespace {
// The windows the last press and the last pointer position were in; 0 for none.
WindowId gPressWindow = 0;
WindowId gPointerWindow = 0;
}  // namespace

int routeMouseDown(Screen& screen, const Event& press) {
  const WindowHit hit = findWindow(screen, press.where);
  // Cleared first, so a press on a title bar or the desktop leaves no window to receive the coming
  // release or drag.
  gPressWindow = 0;
  if (!hit.window || hit.part != WindowPart::Content) {
    // dispatchMouseDown tells the watchers itself; this covers the presses that never reach it, so
    // each press is watched once.
    monitorPress(press);
    return kEventNotHandled;
  }
  gPressWindow = hit.window->id();
  return dispatchMouseDown(*hit.window, press);
}

// The release goes to the window that got the press, even if the pointer has left it. Without a
// content press before it, or with that window gone, it is not handled.
int routeMouseUp(Screen& screen, const Event& release) {
  Window* window = gPressWindow ? screen.find(gPressWindow) : nullptr;
  gPressWindow = 0;
  return window ? dispatchMouseUp(*window, release) : kEventNotHandled;
}

void routePointerMoved(Screen& screen, const Event& move) {
  const WindowHit hit = findWindow(screen, move.where);
  const WindowId now = hit.window && hit.part == WindowPart::Content ? hit.window->id() : 0;
  // The window just left gets this move too; otherwise its tracking regions would stay marked
  // inside and send no exit events.
  if (gPointerWindow && gPointerWindow != now)
    if (Window* before = screen.find(gPointerWindow)) dispatchPointerMoved(*before, move);
  gPointerWindow = now;
  if (now) dispatchPointerMoved(*hit.window, move);
  // With a button held after a press in a window's content the move is a drag of that window;
  // otherwise a move over the window under the pointer. The application's handlers see every
  // move, also one over no window.
  Window* pressed = move.buttons && gPressWindow ? screen.find(gPressWindow) : nullptr;
  if (pressed) {
    // The location may lie outside the pressed window's content, even at negative coordinates,
    // since the drag follows the pointer anywhere.
    UiEvent drag = pointerEvent(*pressed, kClassMouse, kMouseDragged, move);
    sendEventToChain(*pressed, nullptr, drag);
    return;
  }
  if (now) {
    UiEvent moved = pointerEvent(*hit.window, kClassMouse, kMouseMoved, move);
    sendEventToChain(*hit.window, nullptr, moved);
    return;
  }
  // No window means no content coordinates, so hasLocation stays false and handlers have the
  // screen point in the source.
  UiEvent moved;
  moved.type = {kClassMouse, kMouseMoved};
  moved.source = move;
  applicationTarget().send(moved);
}

// Keys go to the front-most visible window that has a focused control, which need not be the front
// window. When none has one, the key is not handled and the application's handlers do not see it.
int routeKey(Screen& screen, const Event& key) {
  const std::vector<Window*> order = screen.windowsBackToFront();
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if ((*it)->visible() && (*it)->views().focus()) return dispatchKey(**it, key);
  return kEventNotHandled;
}

}  // namespace platform
