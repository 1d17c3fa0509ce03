// Searches, visitors and counts over a layer tree.
#pragma once

#include "picture/model/Cruiser.h"

using cruiser_proc = void (*)(cruiser*);

// The top-level item of `root` that holds `item` (the item itself at the top level, whatever its
// kind); none when `item` is not in the tree.
cruiser* real_find_enclosing_group(cruiser_group* root, cruiser* item);
// The container whose member list holds `item`: `root` at the top level, none when not in the tree.
cruiser_group* find_tightest_enclosing_group(cruiser_group* root, cruiser* item);

// Visitors take an item's successor before calling `f`, so `f` may unlink the item it is given.
void fasf_group(cruiser_group* group, cruiser_proc f, bool all);
void for_all_selected_floaters(cruiser_proc f);
void for_all_selected_shapes(cruiser_proc f);
void for_all_floaters(cruiser_proc f);
void fafg_group(cruiser_group* group, cruiser_proc f, bool with_groups);
void for_all_floaters_in_group(cruiser_group* group, cruiser_proc f);
void for_all_floaters_including_group(cruiser_group* group, cruiser_proc f);

short count_selected_floaters(cruiser_group* group);
bool asf_are_real_pictures(cruiser_group* group);
// Whether any item of the tree is selected.
bool are_floating_selections(cruiser_group* root);
// True when the item is a group whose members are all image layers (groups of them included).
bool is_group_of_all_real_pictures(cruiser* item);
