// The walks that define the layers list: its rows top of the stack first, an owner before its
// members. The shown-rows walk enters open groups and image layers that hold members; the deep
// walk enters every container. Each writes the visited items' `depth`.
//
// A caller runs init, then one walk, then reads the results. A visitor may itself run walks
// (looking up a row index, redrawing a row): the enclosing walk's index, stop flag and results are
// as they were before the visitor ran.
#pragma once

#include "picture/model/Cruiser.h"

// Answers 0 to stop the walk, anything else to go on.
using flo_list_visitor = short (*)(cruiser_group* group, cruiser* item, short index, short depth, void* user);
using flo_list_visitor_2 = short (*)(cruiser_group* group, cruiser* item, short index, short depth);

void flo_list_traverse_init();
// Shown rows only.
void flo_list_traverse(cruiser_group* group, flo_list_visitor visitor, short depth, void* user);
// Every item, closed groups entered too; its indexes are not list rows.
void flo_list_traverse_deep(cruiser_group* group, flo_list_visitor visitor, short depth, void* user);
// Items visited so far; after a stop, the index of the item the walk stopped at.
short flo_list_traverse_term();
// After a stop: the group whose member list held the item (none before a stop).
cruiser_group* flo_list_traverse_containing_pic();
// After a stop below the top level: the top-level member the walk went through (else none).
cruiser* flo_list_traverse_outermost_pic();
bool flo_list_traverse_aborted();

// A second walk with a state of its own; it enters every container.
void flo_list_trav_2_init();
void flo_list_trav_2(cruiser_group* group, flo_list_visitor_2 visitor, short depth);
short flo_list_trav_2_term();
bool flo_list_trav_2_aborted();
