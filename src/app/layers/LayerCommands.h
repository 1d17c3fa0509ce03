// The Layers menu's commands on the current document's layers: new, delete, group, ungroup,
// collapse, deselect, the four stacking moves, lock and the kind's own options.
#pragma once

#include "app/commands/CommandsTypes.h"

// Flips the current layer's lock (a group's members follow) and redraws the list; nothing
// without a document or a current layer.
void CMDToggleFloaterLock(const CMDParams& params);
// "Unlock" while the current layer is locked, else "Lock".
const char* lock_item_text();

void bind_layer_commands();
