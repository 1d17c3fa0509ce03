// Choosing a menu item in the program started in process, as the menu bar does.
#pragma once

#include <gtest/gtest.h>

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "platform/menus/Menu.h"

namespace inprocess {

// Chooses the item of `key` in `menu` after bringing the menu up to date; false when the item is
// grey (or missing, which also fails the case).
inline bool Choose(Program& program, platform::Menu& menu, const char* key) {
  UpdateMenuItems(menu);
  const short item = menubar::ItemOf(menu, key);
  EXPECT_NE(item, 0) << key;
  if (!item || !menu.isItemEnabled(item)) return false;
  do_menu(long(menu.id()) << 16 | item, 0, nullptr);
  program.Settle();
  return true;
}

}  // namespace inprocess
