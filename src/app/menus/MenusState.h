// What the menus built from the command bars keep between calls: the next free menu id. One
// record, reached through menus_state(); a test that must start afresh assigns it a default record.
#pragma once

// The first id the menus built from the command bars take.
inline constexpr short kFirstCommandMenuID = 100;

struct MenusState {
  // The next free menu id of the menus built from the command bars (CommandBarMenus.h).
  short next_command_menu_id = kFirstCommandMenuID;
};

MenusState& menus_state();
