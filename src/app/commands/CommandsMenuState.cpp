#include "app/commands/CommandsMenuState.h"

bool in_modal_menu_state = false;
bool tearing_off_menu = false;
short MenuIDPFloaters = -1;

void menu_update() {}
