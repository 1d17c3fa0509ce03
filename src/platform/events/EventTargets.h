#pragma once
// The handler chain of the interface: every target (a control, a window, the application) keeps
// a list of handlers, each installed for a list of event types. An event offered to a target goes
// to its handlers for that type, the latest installed first, until one answers anything but
// kEventNotHandled; the chain (ViewDispatch.h) then offers it to the next target. A handler is
// named by its reference; removing a handler whose target is gone is harmless.

#include "base/Event.h"
#include "base/Geometry.h"

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace platform {

class Control;
struct Drag;

// The answers of a handler: taken, or passed on to the next handler in the chain.
constexpr int kEventHandled = 0;
constexpr int kEventNotHandled = -9874;

constexpr std::uint32_t fourCC(const char (&code)[5]) {
  return std::uint32_t(std::uint8_t(code[0])) << 24 | std::uint32_t(std::uint8_t(code[1])) << 16 |
         std::uint32_t(std::uint8_t(code[2])) << 8 | std::uint32_t(std::uint8_t(code[3]));
}

// Event classes and kinds.
constexpr std::uint32_t kClassControl = fourCC("cntl");
constexpr std::uint32_t kClassMouse = fourCC("mous");
constexpr std::uint32_t kClassKeyboard = fourCC("keyb");
// The program's own activation: activated when it comes to the front, deactivated when another
// program does.
constexpr std::uint32_t kClassApplication = fourCC("appl");
enum : std::uint32_t { kApplicationActivated = 1, kApplicationDeactivated = 2 };

enum : std::uint32_t {
  kControlDraw = 4,
  kControlSetFocusPart = 7,
  kControlClick = 13,
  kControlDragEnter = 18,
  kControlDragWithin = 19,
  kControlDragLeave = 20,
  kControlDragReceive = 21,
};
enum : std::uint32_t {
  kMouseDown = 1,
  kMouseUp = 2,
  kMouseMoved = 5,
  kMouseEntered = 8,
  kMouseExited = 9,
};
enum : std::uint32_t { kRawKeyDown = 1, kRawKeyRepeat = 2, kRawKeyUp = 3 };

// The part a control's keyboard focus moves to: none (it loses the focus), its next part or its
// previous part (it gains the focus going forward or backward).
enum FocusPart : int { kFocusNone = 0, kFocusNext = -1, kFocusPrevious = -2 };

struct UiEventType {
  std::uint32_t eventClass = 0;
  std::uint32_t kind = 0;
  friend bool operator==(const UiEventType&, const UiEventType&) = default;
};

// A window's tracking region, as the entered and exited events name it.
using TrackingRegionId = std::uint32_t;

// One event with the parameters its kind carries; a parameter the kind does not carry is absent.
struct UiEvent {
  UiEventType type;
  Event source;  // the input event it came from (its `where` in screen pixels)
  // Where the pointer is, in the window's content coordinates (pointer events).
  bool hasLocation = false;
  Point location;
  int clickCount = 0;  // mouse-down events
  // Draw events: the context, origin at the control's top left and clipped to it; null when
  // the event carries none.
  cairo_t* context = nullptr;
  Control* directObject = nullptr;      // the control a control event is about
  TrackingRegionId trackingRegion = 0;  // entered and exited events
  int focusPart = kFocusNone;           // focus events
  Drag* drag = nullptr;                 // drag events: the drag in progress (DragLoop.h)
  bool wouldAcceptDrop = false;         // drag-enter events: set by a handler that takes the drag
  std::uint32_t commandId = 0;          // command events: the chosen item's command
};

using HandlerRef = std::uint32_t;
// A handler: the event and the data it was installed with.
using UiEventProc = int (*)(UiEvent& event, void* userData);

class EventTarget {
 public:
  EventTarget() = default;
  // The handlers still installed here are removed (their references go stale).
  ~EventTarget();
  EventTarget(const EventTarget&) = delete;
  EventTarget& operator=(const EventTarget&) = delete;

  // 0 when `proc` is null.
  HandlerRef install(UiEventProc proc, const std::vector<UiEventType>& types, void* userData);
  // Adds types to an installed handler; false for a reference that is not installed here.
  bool addTypes(HandlerRef handler, const std::vector<UiEventType>& types);
  // The types a handler of this target is installed for (empty when it is not).
  std::vector<UiEventType> typesOf(HandlerRef handler) const;
  std::size_t handlerCount() const { return handlers_.size(); }

  // To the handlers of the event's type, latest first; kEventNotHandled when none answered.
  int send(UiEvent& event) const;

 private:
  friend void removeEventHandler(HandlerRef);
  struct Entry {
    HandlerRef ref;
    UiEventProc proc;
    void* userData;
    std::vector<UiEventType> types;
  };
  void erase(HandlerRef handler);
  std::vector<Entry> handlers_;
};

// Removes an installed handler wherever it is; stale and null references are ignored.
void removeEventHandler(HandlerRef handler);
// Adds event types to an installed handler wherever it is; false for a stale reference.
bool addEventTypesToHandler(HandlerRef handler, const std::vector<UiEventType>& types);

// The application's target: last before the program's window object.
EventTarget& applicationTarget();
// The press watchers' target: sees every press before any window, control or the application
// does, also a press on a title bar or the desktop. Its handlers only watch; the press goes on
// whatever they answer (an open flyout closes on a press outside it, even one a control takes).
EventTarget& monitorTarget();
// Tells the application's handlers that the program came to the front (true) or went behind
// another program.
void sendApplicationActivation(bool active);

}  // namespace platform
