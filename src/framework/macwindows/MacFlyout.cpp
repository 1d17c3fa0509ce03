/*
 * Gives a flyout its own borderless floating window and puts it away on a press elsewhere. Both
 * create and moveAndSize take the place from windowRect, which follows the parent's window. The
 * press watch set up in create calls watchPress, which ends in hide unless the press belongs to
 * the flyout or its button.
 */
#include "framework/macwindows/MacFlyout.h"

#include "framework/controls/Button.h"
#include "framework/mac/MacControls.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Screen.h"

namespace Vonti::Tessary::Framework::Mac {
namespace {

const EventTypeList kWatchedPresses = {{platform::kClassMouse, platform::kMouseDown}};

int WatchPress(platform::UiEvent& event, void* flyout) {
  static_cast<Flyout*>(flyout)->watchPress(event);
  return platform::kEventNotHandled;
}

// Where a control sits on the screen.
platform::Rect ScreenRectOf(const platform::Control& control) {
  // Control bounds count from the window's content corner, so that corner is added; a control
  // without a window keeps its bounds as they are.
  platform::Rect r = control.bounds();
  if (const platform::Window* window = control.window()) {
    const platform::Rect content = platform::contentRect(*window);
    r.x += content.x;
    r.y += content.y;
  }
  return r;
}

}  // namespace

Flyout::~Flyout() {
  // Removed first, since the watch holds a bare pointer to this flyout.
  platform::removeEventHandler(pressWatch);
  if (window && windowStillShown(window, windowId)) currentBackend()->screen().closeWindow(windowId);
  window = nullptr;
}

platform::Rect Flyout::windowRect() const {
  // With y = 100, height 20 and flyoutHeight 60 the top is 100 + (20 - 60) / 2 = 80, so the flyout
  // sticks out 20 above and 20 below its place.
  platform::Rect r{int(x), int(y + (height - flyoutHeight) / 2), int(flyoutWidth), int(flyoutHeight)};
  if (platform::Window* parentW = parentWindow(this)) {
    const platform::Rect structure = parentW->bounds();
    r.x += structure.x;
    r.y += structure.y;
  }
  return r;
}

void Flyout::create() {
  if (platform::Backend* backend = currentBackend()) {
    platform::Window& made =
        backend->screen().createWindow(platform::WindowLayer::Floating, std::string(), windowRect(), false);
    made.setTitleBar(false);
    made.setFrameBoxes(false, false);
    window = &made;
    windowId = made.id();
    if (!pressWatch) pressWatch = platform::monitorTarget().install(WatchPress, kWatchedPresses, this);
  }
  Framework::Flyout::create();
}

void Flyout::moveAndSize(long newX, long newY, long newWidth, long newHeight) {
  Object::moveAndSize(newX, newY, newWidth, newHeight);
  if (!window) return;
  const platform::Rect r = windowRect();
  // windowRect describes the content, while resize and moveTo take the outer frame.
  const platform::Rect structure = platform::structureForContent(platform::frameStyle(*window), r);
  window->resize(structure.width, structure.height);
  window->moveTo({structure.x, structure.y});
}

void Flyout::show() {
  Object::show();
  if (!window) return;
  window->setVisible(true);
  if (platform::Backend* backend = currentBackend()) backend->screen().bringToFront(windowId);
}

void Flyout::hide() {
  Object::hide();
  if (window) window->setVisible(false);
}

void Flyout::watchPress(const platform::UiEvent& event) {
  // The watch stays installed while the flyout is hidden, so presses at such times are ignored
  // here.
  if (!window || !getVisibility()) return;
  const platform::Point at = event.source.where;
  if (platform::contentRect(*window).contains(at)) return;
  // A press on the flyout's own button is its second hold, which closes it itself.
  if (const auto* twin = dynamic_cast<const IMacObject*>(flyoutButton))
    if (const platform::Control* button = twin->getControlRef(); button && ScreenRectOf(*button).contains(at))
      return;
  hide();
}

}  // namespace Vonti::Tessary::Framework::Mac
