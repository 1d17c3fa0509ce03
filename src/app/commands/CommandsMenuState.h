#pragma once
// The menu state the command table reads, bound to the commands' record (CommandsState.h).

#include "app/commands/CommandsState.h"

inline bool& in_modal_menu_state = commands_state().in_modal_menu_state;
inline bool& tearing_off_menu = commands_state().tearing_off_menu;
inline bool& customizing_keys = commands_state().customizing_keys;
inline long& tear_off_menu_result = commands_state().tear_off_menu_result;
inline short& MenuIDPFloaters = commands_state().floaters_menu_id;

// Menus stay in their modal state while a dialog is up, and come back as they were.
class ModalMenus {
 public:
  ModalMenus() : was_(in_modal_menu_state) { in_modal_menu_state = true; }
  ~ModalMenus() { in_modal_menu_state = was_; }
  ModalMenus(const ModalMenus&) = delete;
  ModalMenus& operator=(const ModalMenus&) = delete;

 private:
  bool was_;
};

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
