// Where a pointer goes to choose an item of a pop-up menu that is about to show: the menu's layout
// as it will drop, and for a menu taller than the screen the wheel turns that bring the item into
// view, queued first.
#pragma once

#include <cstdlib>

#include "base/Event.h"
#include "base/EventQueue.h"
#include "platform/menus/PopupMenu.h"
#include "platform/windows/Screen.h"

namespace popuppointing {

// The middle of the item's row in a menu shown with that layout, 20 pixels in from its left.
inline platform::Point RowPoint(const platform::PopupLayout& layout, short item) {
  return {layout.bounds.x + 20,
          layout.bounds.y + platform::popupRowTop(layout, item) + platform::kPopupItemHeight / 2};
}

// Queues the wheel turns over the menu that scroll `item` into view (none when it shows) and
// answers where the item then lies.
inline platform::Point ScrollToItem(platform::EventQueue& queue, const platform::Menu& menu,
                                    platform::PopupLayout layout, short item) {
  while (item < layout.first || item >= layout.first + layout.rows) {
    platform::Event wheel;
    wheel.type = platform::EventType::MouseWheel;
    wheel.where = {layout.bounds.x + 20, layout.bounds.y + layout.bounds.height / 2};
    wheel.wheelNotches = item < layout.first ? 1 : -1;
    if (!platform::scrollPopup(layout, menu, -wheel.wheelNotches * platform::kPopupWheelRows)) break;
    queue.post(wheel);
  }
  return RowPoint(layout, item);
}

}  // namespace popuppointing
