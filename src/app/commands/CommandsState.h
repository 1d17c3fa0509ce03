// What the command table's surroundings keep between calls: the menu flags the table reads and
// the menus the command bars built. One record, reached through commands_state(); the names the
// code uses are bound to its members, and a test that must start afresh assigns it a default
// record.
#pragma once

#include <map>
#include <string>

#include "framework/controls/Menu.h"

struct CommandsState {
  // Set while a modal dialog runs: update functions leave their items disabled.
  bool in_modal_menu_state = false;
  // Set while the tear-off-menu dialog runs: commands run without the enabled test.
  bool tearing_off_menu = false;
  // Set while the function keys are being customised: a menu choice is recorded, not run.
  bool customizing_keys = false;
  // The menu choice (menu id high, item low) made while a menu is torn off or keys customised.
  long tear_off_menu_result = 0;
  // The id of the plug-in floaters menu; -1 while there is none.
  short floaters_menu_id = -1;

  // The menus built from the command bars, by the command key of the item that opens them.
  std::map<std::string, Vonti::Tessary::Framework::MENU_INFO> menus;
};

CommandsState& commands_state();
