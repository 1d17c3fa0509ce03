// The colour-set palette's commands: swatch sizes, the grid and names, the sort orders, the lock,
// deleting a swatch, new sets from the document's colours (image, selection, layer, clone
// source) and posterizing through the set; and the dispatcher functions the
// palette's controls call by name.
#pragma once

#include "app/commands/CommandsTypes.h"
#include "colour/ColorSetMapping.h"

class DispatcherFunctions;

// Sorts the set by a key (0 saved order, 1 HLS, 2 LHS, 3 SHL); refused while locked.
void sort_colors(short key);
void toggle_color_set_lock();
// Sets "Color Set Lock" and enables the layout controls only while unlocked.
void update_color_set_lock();
// Deletes the selected swatch after asking.
void delete_color_from_color_set();

void bind_color_set_palette_commands();
void bind_color_set_palette_functions(DispatcherFunctions& functions);
