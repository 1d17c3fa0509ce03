/*
 * Keeps a palette's content in a floating window at the place the object's coordinates give. An
 * anchored or child palette has no title bar and is measured from the screen area below the menu
 * bar; a free one has a close box and uses its coordinates as they stand. These coordinates mean
 * the content's corner, so create and onParentSizeChanged convert them to the outer frame before
 * moving the window.
 */
#include "framework/macwindows/MacPalette.h"

#include "framework/Messages.h"
#include "framework/mac/MacControls.h"
#include "kvcore/strings/KVString.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Screen.h"
#include "platform/windows/ScreenMetrics.h"

namespace Vonti::Tessary::Framework::Mac {
namespace {

const EventTypeList kPaletteWindowEvents = {{platform::kClassMouse, platform::kMouseDown}};

}  // namespace

platform::Rect mainScreenRect() {
  platform::Backend* backend = currentBackend();
  // Without a backend the area is empty but still starts below the menu bar.
  if (!backend) return {0, platform::kMenuBarHeight, 0, 0};
  const platform::Screen& screen = backend->screen();
  return {0, platform::kMenuBarHeight, screen.width(), screen.height() - platform::kMenuBarHeight};
}

Palette::~Palette() {
  // The controls inside go with the window; their twins find it gone.
  if (window && windowStillShown(window, windowId)) currentBackend()->screen().closeWindow(windowId);
  window = nullptr;
}

platform::Point Palette::screenPosition() const {
  platform::Point at{int(x), int(y)};
  if (placedAgainstScreen()) {
    const platform::Rect screen = mainScreenRect();
    at.x += screen.x;
    at.y += screen.y;
  }
  return at;
}

void Palette::create() {
  // Settles the rectangle before it is read below; on a first create there is no window yet, so
  // nothing is moved.
  onParentSizeChanged();
  if (platform::Backend* backend = currentBackend()) {
    const platform::Point at = screenPosition();
    const platform::Rect content{at.x, at.y, int(width), int(height)};
    platform::Window& made =
        backend->screen().createWindow(platform::WindowLayer::Floating, w_to_utf8(caption), content, false);
    // Decided before structureForContent is asked, because the frame's style determines how much
    // is added around the content.
    if (placedAgainstScreen()) {
      made.setTitleBar(false);
      made.setFrameBoxes(false, false);
    } else {
      made.setFrameBoxes(true, false);
      made.setCloseAction([this] { closeFromBox(); });
    }
    // The rectangle is the content's: the frame goes around it.
    const platform::Rect structure = platform::structureForContent(platform::frameStyle(made), content);
    made.moveTo({structure.x, structure.y});
    made.resize(structure.width, structure.height);
    window = &made;
    windowId = made.id();
    installWindowEventHandler(kPaletteWindowEvents);
  }
  Framework::Palette::create();
}

// A palette shown through a source is put away through it, so the menu item that toggles the
// same source agrees; one without a source just hides.
void Palette::closeFromBox() {
  if (DataSource<bool>* shown = visibleBinding.getTypedSource()) shown->setValue(false);
  else hide();
}

void Palette::show() {
  Object::show();
  if (window) window->setVisible(true);
  // Sent after the window has been made visible, so listeners find it showing.
  notify(Messages::kWindow_Shown);
}

void Palette::hide() {
  Object::hide();
  if (window) window->setVisible(false);
}

void Palette::onParentSizeChanged() {
  Object::onParentSizeChanged();
  if (!window) return;
  const platform::Point at = screenPosition();
  const platform::Rect content = platform::contentRect(*window);
  const platform::Rect bounds = window->bounds();
  // Takes off the frame's thickness at the top left: with the window at y = 100, its content at
  // 122 and a target of 200, the window goes to 178 and the content lands on 200.
  window->moveTo({at.x - (content.x - bounds.x), at.y - (content.y - bounds.y)});
}

int Palette::windowEventHandler(platform::UiEvent&) { return platform::kEventNotHandled; }

}  // namespace Vonti::Tessary::Framework::Mac
