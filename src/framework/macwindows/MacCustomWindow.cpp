/*
 * Runs a floating palette window whose look and size come from its custom type. create() makes the
 * window at the type's maximum size and installs the draw, window and application handlers;
 * without a backend or a type it makes none, and the methods that use the window test for that.
 * Mouse events are passed to the portable window's operations and still reported as not handled.
 * Drawing is requested by invalidating the content view and done later in drawEventHandler(),
 * while opacity is set on the window itself by applyLook().
 */
#include "framework/macwindows/MacCustomWindow.h"

#include <cstdint>
#include <sstream>

#include "framework/FrameworkHost.h"
#include "framework/Messages.h"
#include "platform/backends/Backend.h"
#include "platform/events/ViewDispatch.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowLook.h"

namespace Vonti::Tessary::Framework::Mac {

const EventTypeList Mac_CustomWindowEvents = {
    {platform::kClassMouse, platform::kMouseDown},
    {platform::kClassMouse, platform::kMouseUp},
    {platform::kClassMouse, platform::kMouseDragged},
    {platform::kClassMouse, platform::kMouseMoved},
};
const EventTypeList Mac_CustomWindowApplicationEvents = {{platform::kClassMouse, platform::kMouseMoved}};

namespace {

platform::Backend* CurrentBackend() {
  auto backend = framework_host_hooks().backend;
  return backend ? backend() : nullptr;
}

// Keeps the low 16 bits and reads them as signed, so values out of range wrap instead of stopping
// at the limit: 40000 becomes -25536.
int Cut16(long value) { return std::int16_t(static_cast<std::uint16_t>(static_cast<unsigned long>(value))); }

}  // namespace

CustomWindow::CustomWindow(IFrameworkObject* parent) : Framework::CustomWindow(parent) {}

CustomWindow::~CustomWindow() {
  for (IFrameworkObject* child : children) delete child;
  children.clear();
  // The screen the window was made on may have gone before the palette.
  if (window && windowBackend && windowBackend == CurrentBackend()) {
    contentView = nullptr;
    windowBackend->screen().closeWindow(window->id());
  }
  window = nullptr;
}

// A type that is not a Mac one is reported as null here, although windowType still holds it.
ICustomType* CustomWindow::customType() const { return macType(); }

Mac::CustomType* CustomWindow::macType() const { return dynamic_cast<Mac::CustomType*>(windowType.get()); }

void CustomWindow::create() {
  platform::Backend* backend = CurrentBackend();
  if (backend && windowType) {
    const Size m = windowType->getMaximumSize();
    window = &backend->screen().createWindow(platform::WindowLayer::Floating, std::string(),
                                             {Cut16(x), Cut16(y), int(m.width), int(m.height)}, false);
    windowBackend = backend;
    window->setFrameBoxes(false, false);
    applyLook();
    installCompositedDrawHandler(window, Rect(0, 0, m.width, m.height));
    installWindowEventHandler(Mac_CustomWindowEvents);
    installApplicationEventHandler(Mac_CustomWindowApplicationEvents);
  }
  Object::create();
}

void CustomWindow::move(long newX, long newY) {
  if (!window) return;
  // During sizing the size change is announced before the new position is taken over.
  if (isSizing()) notifySizeChanged();
  Framework::CustomWindow::move(newX, newY);
  window->moveTo({Cut16(newX), Cut16(newY)});
  if (windowBackend) windowBackend->screen().bringToFront(window->id());
}

void CustomWindow::notify(const std::string& message, std::map<std::string, std::string>& parameters) {
  // The point comes as "h;v", for example "120;45". Without a semicolon v stays 0, and empty text
  // is ignored. A hit writes "true" and a miss writes nothing, so the asker must not expect a
  // "false". The message goes on to the base class either way.
  if (message == Messages::kPointInside && getVisibility()) {
    const auto it = parameters.find("global-location");
    if (it != parameters.end() && !it->second.empty()) {
      const std::string& text = it->second;
      const auto semicolon = text.find(';');
      short h = 0, v = 0;
      std::istringstream(text.substr(0, semicolon)) >> h;
      if (semicolon != std::string::npos) std::istringstream(text.substr(semicolon + 1)) >> v;
      const platform::EdgeRect r = getObjectRect().getMacRect();
      // Right and bottom edges are outside.
      if (h >= r.left && h < r.right && v >= r.top && v < r.bottom) parameters["inside"] = "true";
    }
  }
  Framework::CustomWindow::notify(message, parameters);
}

void CustomWindow::setCursor(WindowPart part) {
  // A disabled window gets 0 even over a part that resizes; an enabled one gets the resize cursor
  // there and -1 elsewhere.
  const int cursor = !enabled ? 0 : WindowParts::isResizePart(part) ? kResizeCursor : -1;
  if (auto set = framework_host_hooks().set_cursor) set(cursor);
}

void CustomWindow::updateDockPosition() {
  const unsigned int dock = getDockStyle();
  if (dock == 0 || !windowType) return;
  const Size m = windowType->getMaximumSize();
  const Rect w = Rect::getMainWindowRect();
  // In a main rectangle at (0, 0) of 1440 by 900, a type of 300 by 400 docked right goes to x 1440
  // - 300 = 1140 and y (900 - 400) / 2 = 250.
  long nx = 0, ny = 0;
  if (dock == kDockLeft) {
    nx = w.x;
    ny = (w.height - m.height) / 2;
  } else if (dock == kDockRight) {
    nx = w.x + w.width - m.width;
    ny = (w.height - m.height) / 2;
  } else if (dock == kDockTop) {
    nx = (w.width - m.width) / 2;
    ny = w.y;
  }
  if (window) {
    window->moveTo({Cut16(nx), Cut16(ny)});
    // The main window's size decides the maximum, and the window keeps to it.
    if (window->bounds().width != int(m.width) || window->bounds().height != int(m.height)) {
      window->resize(int(m.width), int(m.height));
      applyLook();
      if (contentView) contentView->setBounds(platform::Rect{0, 0, int(m.width), int(m.height)});
    }
  }
  // The object's rectangle is brought in line with the window before the contents are laid out by
  // flow().
  Object::moveAndSize(nx, ny, m.width, m.height);
  refresh();
  flow();
  updateMouseOverTracker();
}

void CustomWindow::draw() {
  if (window && contentView) platform::invalidateControl(*contentView);
}

void CustomWindow::redrawAlpha() {
  applyLook();
  draw();
}

void CustomWindow::applyLook() {
  if (window) platform::setWindowLook(*window, {true, double(alpha)});
}

void CustomWindow::showWindow() {
  // Opacity goes to 0 before the window becomes visible, so it does not flash up at its earlier
  // opacity. Showing it therefore does not make it opaque by itself.
  setAlpha(0, true);
  if (window) window->setVisible(true);
}

void CustomWindow::hideWindow() {
  // A window already hidden needs no second repaint of the screen beneath it.
  if (!window || !window->visible()) return;
  window->setVisible(false);
  // No update comes for a window that hides: the screen under it is shown again here.
  if (windowBackend && windowBackend == CurrentBackend()) windowBackend->present(window->bounds());
}

int CustomWindow::windowEventHandler(platform::UiEvent& event) {
  if (event.type.eventClass != platform::kClassMouse) return platform::kEventNotHandled;
  const Point local(event.location.x, event.location.y);
  const float globalX = float(event.source.where.x), globalY = float(event.source.where.y);
  switch (event.type.kind) {
    case platform::kMouseDown:
      onMouseDown(local);
      // The press sets the starting point for the first drag step.
      lastMouseX = globalX;
      lastMouseY = globalY;
      break;
    case platform::kMouseUp:
      onMouseUp(local);
      break;
    case platform::kMouseMoved:
      onMouseMove(local);
      break;
    case platform::kMouseDragged: {
      // Each step is measured from the previous event, not from the press: a press at 200 followed
      // by drags at 207 and 205 gives 7 and then -2.
      const long dx = long(globalX - lastMouseX), dy = long(globalY - lastMouseY);
      lastMouseX = globalX;
      lastMouseY = globalY;
      onMouseDrag(local, dx, dy);
      break;
    }
    default:
      break;
  }
  return platform::kEventNotHandled;
}

int CustomWindow::applicationEventHandler(platform::UiEvent& event) {
  if (event.type.eventClass != platform::kClassMouse || event.type.kind != platform::kMouseMoved)
    return platform::kEventNotHandled;
  // The window's own handler does not see moves over other windows, so leaving is noticed here.
  // With no part under the pointer there is nothing to leave.
  if (windowPart != WindowParts::kNone && (!window || event.source.window != window->id())) onMouseLeaving();
  return platform::kEventNotHandled;
}

int CustomWindow::drawEventHandler(cairo_t* context) {
  // Without a type that draws, nothing is painted, yet the event still counts as handled.
  if (Mac::CustomType* type = macType()) type->onDraw(context);
  applyLook();
  return platform::kEventHandled;
}

}  // namespace Vonti::Tessary::Framework::Mac
