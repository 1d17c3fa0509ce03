// Grouping the selected items of the current document and dissolving groups.
#pragma once

#include "picture/model/Cruiser.h"
#include "picture/tree/LayerQueries.h"

struct undo_stack_entry;

// Groups the selected items of the current document into a new closed group; false (nothing
// changed) without a document, without selected items or when no group can be made. Within an
// operation the operation's open frame records the grouping, so undoing the operation ungroups.
bool group_items(bool within_operation);
// Dissolves one group into its parent list, undoably; nothing for other items.
void ungroup_one_item(cruiser* item);
// Dissolves every selected group of the current document.
void ungroup_items();

// Rebuilds the layer list and refreshes the controls that depend on it.
void redo_flo_list();

// Moves the shown selected items of the current document into `group` (made empty by the caller),
// keeping their stacking order, and adds a membership record for each to the frame the caller
// opened (none: no records). Answers the list position below which the group is to stand: the
// item above the top-most selected one (none without a shown document or a selected item).
queue* group_selected_floating_pictures(cruiser_group* group, Rect* bounds,
                                        undo_stack_entry* frame = nullptr);
