// The menu update categories 0 to 180: numbered conditions on the program's state, valued 0
// (false), 1 (true) or 2 (no value: leave the items as they are), and the passes that apply them
// to every legacy menu item and palette button filed under them (MenuTable.h).
#pragma once

#include <string>

#include "app/menus/MenuTable.h"
#include "app/commands/CommandsMenuState.h"

inline constexpr short kNoCategoryValue = 2;

// The value of one category, computed from the program's state; 2 above 180.
short get_update_cat_value(short category);

// What a category reads of the selection: asked once per pass, however many categories need it.
struct CategoryPass;
short get_update_cat_value(short category, CategoryPass& pass);

void update_menu_item(menu_updt_table_item* record, bool value);
void update_menu_item_text(short category, menu_updt_table_item* record);
void complete_menu_update();
// The menu layer's form of update_menu_category (app/commands/CommandsMenuState.h).
void apply_menu_category(short category, short value);

// `name` is length-prefixed.
void disable_enable_menu_item_smart(const unsigned char* name, bool enable);
void disable_enable_menu_items_in_menu(const unsigned char* name, platform::Menu* menu, bool enable);
void disable_enable_all_menu_items(bool enable);
void disable_enable_all_tear_off_menus(bool enable);

// The application menu (id 1): this system has none, so its items are never touched.
inline constexpr short kApplicationMenuID = 1;
