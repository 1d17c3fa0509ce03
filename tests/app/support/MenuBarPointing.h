// Where things are in the menu bar of the program started in process: a menu's item by command
// key, its title on the bar, and the screen points a pointer goes to for a title or an item.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "app/menus/MenuChoices.h"
#include "platform/backends/Backend.h"
#include "platform/menus/Menu.h"
#include "platform/menus/MenuBar.h"
#include "platform/menus/PopupMenu.h"

namespace menubar {

// The item that runs the command of that key; 0 when none does.
inline short ItemOf(platform::Menu& menu, const std::string& key) {
  for (short i = 1; i <= menu.itemCount(); ++i)
    if (command_key_of(menu.item(i)) == key) return i;
  return 0;
}

inline platform::Rect TitleOf(const platform::Menu& menu) {
  for (const platform::MenuBarTitle& t : platform::menuBarTitles())
    if (t.menu == &menu) return t.rect;
  ADD_FAILURE() << "no title for " << menu.title();
  return {};
}

inline platform::Point OnTitle(const platform::Menu& menu) {
  const platform::Rect r = TitleOf(menu);
  return {r.x + r.width / 2, r.height / 2};
}

// The middle of an item of a menu shown whole in `bounds`.
inline platform::Point ItemPoint(const platform::Rect& bounds, short item) {
  return {bounds.x + 24,
          bounds.y + 1 + (item - 1) * platform::kPopupItemHeight + platform::kPopupItemHeight / 2};
}

// The middle of an item of a menu laid out so (scrolled when taller than the screen).
inline platform::Point ItemPoint(const platform::PopupLayout& layout, short item) {
  return {layout.bounds.x + 24,
          layout.bounds.y + platform::popupRowTop(layout, item) + platform::kPopupItemHeight / 2};
}

// How a menu dropped from the bar shows, and where.
inline platform::PopupLayout DroppedLayout(platform::Backend& backend, const platform::Menu& menu) {
  return platform::droppedMenuLayout(backend.screen(), menu, {TitleOf(menu).x, platform::kMenuBarHeight});
}
inline platform::Rect DroppedBounds(platform::Backend& backend, const platform::Menu& menu) {
  return DroppedLayout(backend, menu).bounds;
}

// How the submenu of item `opener` of a menu laid out as `parent` shows, beside its item.
inline platform::PopupLayout SubmenuLayout(platform::Backend& backend, const platform::PopupLayout& parent,
                                           short opener, const platform::Menu& submenu) {
  const platform::Rect b = parent.bounds;
  return platform::droppedMenuLayout(backend.screen(), submenu,
                                     {b.x + b.width - 2, b.y + platform::popupRowTop(parent, opener) - 1});
}

// The screen point of an item of a menu dropped from the bar.
inline platform::Point OnItem(platform::Backend& backend, const platform::Menu& menu, short item) {
  return ItemPoint(DroppedLayout(backend, menu), item);
}

// Queues a press at the first point, the button held through the points between, and its release
// at the last: a choice from the bar as a hand makes it.
inline void QueueChoice(platform::Backend& backend, std::initializer_list<platform::Point> path) {
  platform::Event e;
  e.button = 1;
  for (const platform::Point& p : path) {
    e.type = &p == path.begin() ? platform::EventType::MouseDown : platform::EventType::MouseMoved;
    e.where = p;
    e.buttons = platform::kLeftButton;
    backend.events().post(e);
  }
  e.type = platform::EventType::MouseUp;
  e.buttons = 0;
  backend.events().post(e);
}

}  // namespace menubar
