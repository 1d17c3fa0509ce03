// Grouping the selected items of the current document and dissolving groups.
#pragma once

#include "picture/Cruiser.h"

// Groups the selected items of the current document into a new closed group; false (nothing
// changed) without a document, without selected items or when no group can be made.
bool group_items(bool within_operation);
// Dissolves one group into its parent list, undoably; nothing for other items.
void ungroup_one_item(cruiser* item);
// Dissolves every selected group of the current document.
void ungroup_items();

// Rebuilds the layer list and refreshes the controls that depend on it.
void redo_flo_list();

// Answers whether any layer of the current document is selected, with the selection's bounds,
// the number of selected items and the first of them.
bool floating_picture_selection(Rect* bounds, short* count, cruiser** first);
// Moves the selected items of the current document into `group` in their order; answers the list
// position before which the group is to stand (none without a document or a selected item).
queue* group_selected_floating_pictures(cruiser_group* group, Rect* bounds);
