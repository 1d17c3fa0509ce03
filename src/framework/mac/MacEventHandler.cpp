/*
 * Connects platform events to the virtual handlers of a twin. Each install method registers a
 * static procedure together with the twin as an IFrameworkObject pointer; when an event arrives,
 * the procedure turns that pointer back into an EventHandler and calls the matching virtual
 * method. The handle kept for each slot lets the destructor remove the registration.
 */
#include "framework/mac/MacEventHandler.h"

#include <memory>

#include "framework/FrameworkObject.h"
#include "platform/controls/View.h"
#include "platform/windows/Window.h"

namespace Vonti::Tessary::Framework::Mac {

using platform::UiEventType;

// A const at namespace scope is private to its file unless it was declared extern before, so these
// lists can be shared only because the header is included above.
const EventTypeList Mac_ControlDrawEvents = {{platform::kClassControl, platform::kControlDraw}};
const EventTypeList Mac_ButtonEvents = {{platform::kClassControl, platform::kControlClick}};
const EventTypeList Mac_CustomButtonWindowEvents = {
    {platform::kClassMouse, platform::kMouseDown},
    {platform::kClassMouse, platform::kMouseUp},
    {platform::kClassMouse, platform::kMouseEntered},
    {platform::kClassMouse, platform::kMouseExited},
};

namespace {

// A handle of 0 marks an empty slot, so clearing it makes a second call harmless.
void Uninstall(platform::UiEventProc& proc, platform::HandlerRef& handler) {
  if (handler) platform::removeEventHandler(handler);
  handler = 0;
  proc = nullptr;
}

// The twin behind the data a handler was installed with.
EventHandler* HandlerOf(void* userData) {
  // The void pointer has to go back to exactly the type handlerData gave out before the
  // dynamic_cast can cross to EventHandler; casting it straight to EventHandler would give a wrong
  // address when the two bases lie apart in the object.
  return dynamic_cast<EventHandler*>(static_cast<IFrameworkObject*>(userData));
}

}  // namespace

// Each registration holds a pointer to this twin, so it must not outlive it.
EventHandler::~EventHandler() {
  Uninstall(controlHandlerProc, controlHandler);
  Uninstall(windowHandlerProc, windowHandler);
  Uninstall(applicationHandlerProc, applicationHandler);
  Uninstall(drawHandlerProc, drawHandler);
}

// Gives null when the twin is not also a framework object, and the install methods then refuse
// with kParamErr.
void* EventHandler::handlerData() { return dynamic_cast<IFrameworkObject*>(this); }

// With a handler already in place the control is not looked up again; the new types join the
// existing registration, and kParamErr reports that they could not be added.
int EventHandler::installControlEventHandler(const EventTypeList& specs) {
  if (controlHandler) return platform::addEventTypesToHandler(controlHandler, specs) ? 0 : kParamErr;
  platform::Control* control = getControlRef();
  if (!control || !handlerData()) return kParamErr;
  controlHandlerProc = baseControlEventHandler;
  controlHandler = control->eventTarget().install(controlHandlerProc, specs, handlerData());
  return 0;
}

int EventHandler::installWindowEventHandler(const EventTypeList& specs) {
  platform::Window* window = getWindowRef();
  if (!window || !handlerData()) return kParamErr;
  windowHandlerProc = baseWindowEventHandler;
  windowHandler = window->views().eventTarget().install(windowHandlerProc, specs, handlerData());
  return 0;
}

int EventHandler::installApplicationEventHandler(const EventTypeList& specs) {
  if (!handlerData()) return kParamErr;
  applicationHandlerProc = baseAppEventHandler;
  applicationHandler = platform::applicationTarget().install(applicationHandlerProc, specs, handlerData());
  return 0;
}

int EventHandler::installCompositedDrawHandler(platform::Window* window, const Rect& rect) {
  if (!window || !handlerData()) return kParamErr;
  auto view = std::make_unique<platform::ThemeButton>(platform::ThemeButton::Kind::Pane, platform::Rect{});
  platform::Control& added = window->addControl(std::move(view));
  // The window takes ownership through the move, so only a plain pointer is kept here.
  contentView = &added;
  added.setBounds(platform::Rect{int(rect.x), int(rect.y), int(rect.width), int(rect.height)});
  drawHandlerProc = baseDrawEventHandler;
  drawHandler = added.eventTarget().install(drawHandlerProc, Mac_ControlDrawEvents, handlerData());
  // Shown last, when its bounds and draw handler are already in place.
  added.setShown(true);
  return 0;
}

// An object that is not an EventHandler leaves the event unhandled, so others may still take it.
int EventHandler::baseControlEventHandler(platform::UiEvent& event, void* userData) {
  EventHandler* handler = HandlerOf(userData);
  return handler ? handler->controlEventHandler(event) : platform::kEventNotHandled;
}

int EventHandler::baseWindowEventHandler(platform::UiEvent& event, void* userData) {
  EventHandler* handler = HandlerOf(userData);
  return handler ? handler->windowEventHandler(event) : platform::kEventNotHandled;
}

int EventHandler::baseAppEventHandler(platform::UiEvent& event, void* userData) {
  EventHandler* handler = HandlerOf(userData);
  return handler ? handler->applicationEventHandler(event) : platform::kEventNotHandled;
}

int EventHandler::baseDrawEventHandler(platform::UiEvent& event, void* userData) {
  // Without a drawing context there is nothing to paint into, so the twin is not called.
  if (!event.context) return platform::kEventNotHandled;
  EventHandler* handler = HandlerOf(userData);
  return handler ? handler->drawEventHandler(event.context) : platform::kEventNotHandled;
}

}  // namespace Vonti::Tessary::Framework::Mac
