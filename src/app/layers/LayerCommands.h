// The Layers menu's commands on the current document's layers: new, delete, group, ungroup,
// collapse, deselect, the four stacking moves, lock and the kind's own options.
#pragma once

#include "app/commands/CommandsTypes.h"

// Flips the current layer's lock (a group's members follow) and redraws the list; nothing
// without a document or a current layer.
void CMDToggleFloaterLock(const CMDParams& params);
// "Unlock" while the current layer is locked, else "Lock".
const char* lock_item_text();

void CMDNewLayer(const CMDParams& params);
// Deletes the selected layers; the Delete Layer item runs the same command.
void CMDDelete(const CMDParams& params);
inline constexpr CommandHandler CMDDeleteLayer = &CMDDelete;
void CMDGroupFloaters(const CMDParams& params);
void CMDUngroupFloaters(const CMDParams& params);
// Only a flagged call collapses.
void CMDCollapse(const CMDParams& params);
void CMDDeselectAllFloaters(const CMDParams& params);
void CMDDuplicateFloater(const CMDParams& params);
void CMDDrop(const CMDParams& params);
// The current layer, whatever its kind, becomes an ordinary image layer.
void CMDConvertToDefaultLayer(const CMDParams& params);
void CMDDropAllFloaters(const CMDParams& params);
void CMDDropFloaterWithMask(const CMDParams& params);
void CMDMoveFloaterToBack(const CMDParams& params);
void CMDMoveFloaterToFront(const CMDParams& params);
void CMDMoveFloaterBackOneLayer(const CMDParams& params);
void CMDMoveFloaterForwardsOneLayer(const CMDParams& params);
// The options of the current layer's kind: liquid ink, shape or plug-in; other kinds have none.
void CMDPluginFloaterOptions(const CMDParams& params);
