// The brush drawer of the program started in process. Its strip of recent brushes gains a button
// whenever a press with the active tool lists a new brush, and an undo does not take the button
// away: screens taken before a stroke and after its undo therefore compare beside the drawer.
#pragma once

#include "UnsavedMark.h"
#include "base/Geometry.h"
#include "framework/ItemFactory.h"
#include "framework/macwindows/MacDrawer.h"
#include "platform/surfaces/Surface.h"
#include "platform/windows/Window.h"

namespace brushdrawer {

// The screen rectangle of the drawer's window, open or closed; empty without a drawer.
inline platform::Rect Box() {
  namespace fw = Vonti::Tessary::Framework;
  for (fw::IFrameworkObject* container : fw::ItemFactory::instance()->getContainers())
    if (auto* drawer = dynamic_cast<fw::Mac::Drawer*>(container))
      if (platform::Window* window = drawer->getWindowRef()) return window->bounds();
  return {};
}

// `screen` with the drawer's pixels taken from `other`.
inline platform::Surface BesideDrawer(const platform::Surface& screen, const platform::Surface& other) {
  return unsavedmark::WithBoxOf(screen, other, Box());
}

}  // namespace brushdrawer
