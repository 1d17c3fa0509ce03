#pragma once
// The menu state the command table reads, bound to the commands' record (CommandsState.h).

#include "app/commands/CommandTableHooks.h"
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

// The menu layer's own calls that the subsystems' commands and dialogs make. The menu layer
// stands above them (app/menus/MenuChoices.cpp, app/menus/UpdateCategories.cpp) and answers
// through the command table's hooks; until start-up installs them there are no menus, and the
// calls do nothing.

// Brings the menus up to date after a command: the full category pass, the last effects and
// the current window's modified mark.
inline void menu_update() {
  if (auto update = command_table_hooks().menu_update) update();
}
// Switches every menu off while a modal dialog runs (on), and back on and up to date after it.
inline void modal_menu_state(bool on) {
  if (auto state = command_table_hooks().modal_menu_state) state(on);
}
// Enables, checks or retitles every item and palette button filed under `category` by its value
// (0 false, 1 true, 2 no value: nothing changes).
inline void update_menu_category(short category, short value) {
  if (auto update = command_table_hooks().update_menu_category) update(category, value);
}
