// Which items of the current document are selected, the current-layer state the interface shows
// ("layer-selected"), and loading the current layer's attributes into the layer controls.
#pragma once

#include <cstdint>

#include "framework/DataSource.h"

class canvas;
class cruiser_group;
class picture;

// While set, flo_reset leaves the controls alone; set around work that changes the current layer
// many times.
extern bool dont_flo_reset;
// The feather control's value before flo_reset last loaded a layer's feather (16.16).
extern std::int32_t old_feather;
// The layers list's height in pixels.
extern short gnFloListHeight;

// True while the current document has a current layer; not kept in the preferences.
Vonti::Tessary::Framework::DataSource<bool>& layer_selected_source();

// Clears `selected` on every member of `p` at any depth, closed groups' members included.
void clear_all_selected(picture* p);
// Deselects the members of `g` as the layers list shows them: a selected item is cleared and not
// entered, open groups and image layers with members are entered, closed groups are not. True when
// anything was cleared.
bool dai_group(cruiser_group* g);
// Deselects the current layer and every shown item of the current document, then refreshes.
void deselect_all_items();
// Removes an empty current text item, deselects everything and refreshes the controls.
void flo_deselect(canvas* doc);
// An empty text item that is current goes: by undoing the frame that made it, when that is the
// newest, else as the delete command deletes it.
void delete_empty_text_floater(canvas* doc);
// Makes the first selected item current (none when nothing is selected) and refreshes.
void redo_floating_picture();
// Scrolls the layers list to the current layer.
void flo_accomodate();

// Clamps the layers list's scroll position to the rows there are, and rebuilds the layers model.
void init_flo_list();
// Rebuilds the list, the mask list and the controls when the layers list exists.
void init_item_list();
// Loads the current layer's attributes into the controls; `rebuild_list` rebuilds the list too.
void flo_reset(bool rebuild_list);
