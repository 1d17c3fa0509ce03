// What the layers list does to its items: showing and hiding, locking, expanding and collapsing,
// selecting and deselecting all, and moving an item in the stacking order. Each works on the
// current document (canvas::main_buffer).
#pragma once

#include "picture/model/Cruiser.h"

class canvas;

// Clear or set the item's hidden flag, tell the layers model and redisplay the item (a group's
// members are the caller's: see for_all_floaters_including_group).
void set_visible_proc(cruiser* item);
void set_invisible_proc(cruiser* item);
// Shows a hidden item or hides a shown one; marks the document changed. None is ignored.
void toggle_cruiser_visibility(cruiser* item);
void set_lock_proc(cruiser* item);
void set_unlock_proc(cruiser* item);

// Gives a group its expanded state and any item its visibility (a group's members follow it).
void do_floater_list_attributes(cruiser* item, bool open, bool visible);

// Clears every selection of the document, closed groups' members included.
void deselect_all_floating_selections(canvas* doc);
// Selects every shown row (a closed group, not its members) and makes the top-most current.
void select_all_floating_selections();

// Puts the item directly above `below` (an item, or the head of a member list: the bottom of that
// list), undoably. Refused (false, nothing changed) without a document, when `below` is the item
// itself or lies inside it.
bool do_floater_move(cruiser* item, queue* below);
// Whether `position` (an item or a member list head) is the item or lies inside it.
bool position_within(cruiser* item, queue const* position);
