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

// The set's menu: the swatch sizes, the sort orders, the grid and name switches (their update
// functions are rules of UpdateRules.def) and sets made from the image, the selection or the
// current layer.
void CMD8x8Swatches(const CMDParams& params);
void CMD8x16Swatches(const CMDParams& params);
void CMD16x16Swatches(const CMDParams& params);
void CMD24x24Swatches(const CMDParams& params);
void CMDSetColorSetSortSaved(const CMDParams& params);
void CMDSetColorSetSortHLS(const CMDParams& params);
void CMDSetColorSetSortLHS(const CMDParams& params);
void CMDSetColorSetSortSHL(const CMDParams& params);
void CMDColSetShowGrid(const CMDParams& params);
void CMDColSetShowName(const CMDParams& params);
void CMDMakeImageColorSet(const CMDParams& params);
void CMDMakeSelectionColorSet(const CMDParams& params);
void CMDMakeLayerColorSet(const CMDParams& params);
// "MenuUnknown|SwapQuorvaleColors": every pixel of the document that is exactly a swatch's colour
// takes the swatch's other colour, in one undo step over the whole picture.
void CMDSwapQuorvaleColors(const CMDParams& params);
void bind_color_set_palette_functions(DispatcherFunctions& functions);
