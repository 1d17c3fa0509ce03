// The menus built from the command bars: every menu of a container bar ("MainTessaryMenuBar",
// "PaletteMenus"...) and its submenus, found again by command key; whole bars shown in or taken
// out of the menu bar, enabled or disabled.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/commands/CommandMenus.h"
#include "app/menus/MenusState.h"
#include "framework/controls/Menu.h"

struct BarData;

// The next free menu id.
inline short& s_startingMenuID = menus_state().next_command_menu_id;

// The application menu: never in the menu bar.
inline constexpr const char* kApplicationMenuKey = "MenuFile|Tessary_Menu";

void InsertContainer(const std::string& barName, bool inMenuBar, bool notListed);
void InsertTopMenu(const std::string& commandKey, bool inMenuBar, bool notListed);
void InsertSubMenu(Vonti::Tessary::Framework::Menu* menu, const BarData& bar);
// The record of that name; an empty one is made when there is none.
MENU_INFO& GetMenuInfo(const std::string& commandKey);
void AddMenuBar(const std::string& barName);
void RemoveMenuBar(const std::string& barName);
void UpdateContainer(const std::string& barName, bool enable);
// The Brush Creator's own menu bar and key table while it is the current document (on), the
// program's again afterwards; the creator's menus are built the first time.
void BrushLabToggleMenuBar(bool on);
// The background image list of the creator's File menu: an item for each document offered (its
// window's title), each running "BrushLab|SetBackgroundImage"; no item is the background then.
void InitBLMenus();
// The built menu of a palette by its number; null for a palette without one.
platform::MenuRef GetPaletteMenuHandle(short paletteNumber);
// The palette's command key; empty for a palette without a menu.
const char* PaletteMenuKey(short paletteNumber);

// Brings every item that carries a command record up to date before the menu drops: enabled when
// its command can run now (its update function may change its text and check), else grey.
void UpdateMenuItems(platform::Menu& menu);

// Bars a flyout reference led back into while they were being filled (a cycle), as
// "<bar> inside <bar>" in the order met; cleared by ResetCommandMenus.
const std::vector<std::string>& SkippedMenuCycles();
// Takes every built menu out of the menu list and forgets them; ids start at 100 again.
void ResetCommandMenus();
// The start-up step: the menu bar's and the palettes' menus, then the main key table.
void LoadCommandMenus();
