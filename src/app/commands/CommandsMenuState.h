#pragma once
// The menu state the command table reads, bound to the commands' record (CommandsState.h).

#include "app/commands/CommandsState.h"

inline bool& in_modal_menu_state = commands_state().in_modal_menu_state;
inline bool& tearing_off_menu = commands_state().tearing_off_menu;
inline bool& customizing_keys = commands_state().customizing_keys;
inline long& tear_off_menu_result = commands_state().tear_off_menu_result;
inline short& MenuIDPFloaters = commands_state().floaters_menu_id;

// Brings the menus up to date after a command (app/MenuChoices.cpp): the full category pass,
// the last effects and the current window's modified mark.
void menu_update();
