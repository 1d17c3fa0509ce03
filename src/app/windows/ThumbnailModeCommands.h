// The Layers menu's thumbnail sizes of the layer list and of the mask list: each command picks a
// mode (none, small, medium, large) and its menu item is checked while that mode is in force.
#pragma once

#include <string>

#include "app/commands/CommandsTypes.h"

// Binds the eight commands and their update functions by name.
void bind_thumbnail_mode_commands();
