#pragma once
// The menus' row of the subsystem table: the legacy menu table starts empty and the Help menu gets
// the program's pages.

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool loadMenus(AppContext& context, std::string& error);
// The menus of the command bars (the menu bar's and the palettes'), after the shortcut manager.
bool loadCommandBarMenus(AppContext& context, std::string& error);
void releaseCommandBarMenus();

}  // namespace app
