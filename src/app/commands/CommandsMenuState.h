#pragma once
// The menu state the command table reads. Plain flags until the menus own them.

// Set while a modal dialog runs: update functions leave their items disabled.
extern bool in_modal_menu_state;
// Set while the tear-off-menu dialog runs: commands run without the enabled test.
extern bool tearing_off_menu;
// Set while the function keys are being customised: a menu choice is recorded, not run.
extern bool customizing_keys;
// The menu choice (menu id high, item low) made while a menu is torn off or keys customised.
extern long tear_off_menu_result;
// The id of the plug-in floaters menu; -1 while there is none.
extern short MenuIDPFloaters;

// The menu layer's own calls that the subsystems' commands and dialogs make; the menu layer
// (app/menus/MenuChoices.cpp, app/menus/UpdateCategories.cpp) defines them.

// Brings the menus up to date after a command: the full category pass, the last effects and
// the current window's modified mark.
void menu_update();
// Switches every menu off while a modal dialog runs (on), and back on and up to date after it.
void modal_menu_state(bool on);
// Enables, checks or retitles every item and palette button filed under `category` by its value
// (0 false, 1 true, 2 no value: nothing changes).
void update_menu_category(short category, short value);
