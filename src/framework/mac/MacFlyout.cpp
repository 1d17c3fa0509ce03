/*
 * Gives a flyout its own floating window, placed relative to the parent's window, and hides it on
 * a mouse press outside its content. create makes the window and remembers both pointer and id;
 * the other methods do only the framework part of their work while the pointer is null.
 */
#include "framework/mac/MacFlyout.h"

#include "framework/mac/MacControls.h"
#include "platform/Backend.h"
#include "platform/Frame.h"
#include "platform/Screen.h"

namespace Vonti::Tessary::Framework::Mac {
namespace {

const EventTypeList kFlyoutAppEvents = {{platform::kClassMouse, platform::kMouseDown}};

}  // namespace

// The window may have been closed elsewhere, so it is checked by pointer and id before it is
// closed here.
Flyout::~Flyout() {
  if (window && windowStillShown(window, windowId)) currentBackend()->screen().closeWindow(windowId);
  window = nullptr;
}

platform::Rect Flyout::windowRect() const {
  // Centres the flyout vertically on the object: y = 100, a height of 20 and a flyout height of 60
  // give a top of 80. The parent window's origin is added below to reach screen coordinates.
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
    installApplicationEventHandler(kFlyoutAppEvents);
  }
  Framework::Flyout::create();
}

void Flyout::moveAndSize(long newX, long newY, long newWidth, long newHeight) {
  Object::moveAndSize(newX, newY, newWidth, newHeight);
  if (!window) return;
  const platform::Rect r = windowRect();
  // windowRect describes the content, while resize and moveTo are given the outer frame, so the
  // rectangle is converted first.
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

// Listens at the application because a press outside may belong to another window. It reports the
// event as not handled even after hiding, so the same press can still reach its target.
int Flyout::applicationEventHandler(platform::UiEvent& event) {
  if (window && getVisibility() && event.type.eventClass == platform::kClassMouse &&
      event.type.kind == platform::kMouseDown && !platform::contentRect(*window).contains(event.source.where))
    hide();
  return platform::kEventNotHandled;
}

}  // namespace Vonti::Tessary::Framework::Mac
