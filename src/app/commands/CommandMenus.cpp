/*
 * Holds the menus by command key; the map starts empty.
 */
#include "app/commands/CommandMenus.h"

std::map<std::string, MENU_INFO> g_menuMap;
