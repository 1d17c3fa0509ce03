/*
 * Sets the menu state's starting values: no mode on, no floaters menu (-1).
 */
#include "app/commands/CommandsMenuState.h"

bool in_modal_menu_state = false;
bool tearing_off_menu = false;
bool customizing_keys = false;
long tear_off_menu_result = 0;
short MenuIDPFloaters = -1;
