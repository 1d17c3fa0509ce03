#pragma once
// The menus built from the command bars, by the command key of the item that opens them. The
// bars build them (CommandBarMenus.h); the commands that fill a menu of their own find it here.

#include "app/commands/CommandsState.h"

using MENU_INFO = Vonti::Tessary::Framework::MENU_INFO;

inline std::map<std::string, MENU_INFO>& g_menuMap = commands_state().menus;
