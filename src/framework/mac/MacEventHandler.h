#pragma once
// The base of the twins that take events: four handler slots (the control's, the window's, the
// application's and a drawing view's), each empty or holding one installed handler, and the
// content view a window may be given to draw in. The handlers' base versions pass every event
// on (kEventNotHandled), so a twin overrides only those it installs. The destructor removes the
// installed handlers in the order control, window, application, draw; the content view stays
// with its window.

#include <vector>

#include "framework/FrameworkRect.h"
#include "framework/mac/MacObject.h"
#include "platform/events/EventTargets.h"

namespace Vonti::Tessary::Framework::Mac {

// The status of a call given something it cannot use (no control, no window).
constexpr int kParamErr = -50;

using EventTypeList = std::vector<platform::UiEventType>;

// The event lists several twins share.
extern const EventTypeList Mac_ControlDrawEvents;
extern const EventTypeList Mac_ButtonEvents;
extern const EventTypeList Mac_CustomButtonWindowEvents;

class EventHandler : public IMacObject {
 public:
  EventHandler() = default;
  EventHandler(const EventHandler&) = delete;
  EventHandler& operator=(const EventHandler&) = delete;
  ~EventHandler() override;

  virtual platform::Control* getContentView() const { return contentView; }
  virtual int controlEventHandler(platform::UiEvent&) { return platform::kEventNotHandled; }
  virtual int windowEventHandler(platform::UiEvent&) { return platform::kEventNotHandled; }
  virtual int applicationEventHandler(platform::UiEvent&) { return platform::kEventNotHandled; }
  virtual int drawEventHandler(cairo_t*) { return platform::kEventNotHandled; }

  // A second call adds the types to the handler already installed.
  int installControlEventHandler(const EventTypeList& specs);
  // One call per twin: each installs a handler of its own.
  int installWindowEventHandler(const EventTypeList& specs);
  int installApplicationEventHandler(const EventTypeList& specs);
  // A full-size view of the window's content for the twin to draw in; the window owns it.
  int installCompositedDrawHandler(platform::Window* window, const Rect& rect);

  // The procedures the platform calls; the data is the twin as a framework object.
  static int baseControlEventHandler(platform::UiEvent& event, void* userData);
  static int baseWindowEventHandler(platform::UiEvent& event, void* userData);
  static int baseAppEventHandler(platform::UiEvent& event, void* userData);
  static int baseDrawEventHandler(platform::UiEvent& event, void* userData);

  // What the slots hold, for the twins and their tests.
  platform::HandlerRef getControlHandler() const { return controlHandler; }
  platform::HandlerRef getWindowHandler() const { return windowHandler; }
  platform::HandlerRef getApplicationHandler() const { return applicationHandler; }
  platform::HandlerRef getDrawHandler() const { return drawHandler; }

 protected:
  // The data every handler is installed with.
  void* handlerData();

  platform::UiEventProc controlHandlerProc = nullptr;
  platform::HandlerRef controlHandler = 0;
  platform::UiEventProc windowHandlerProc = nullptr;
  platform::HandlerRef windowHandler = 0;
  platform::UiEventProc applicationHandlerProc = nullptr;
  platform::HandlerRef applicationHandler = 0;
  platform::UiEventProc drawHandlerProc = nullptr;
  platform::HandlerRef drawHandler = 0;
  platform::Control* contentView = nullptr;
};

}  // namespace Vonti::Tessary::Framework::Mac
