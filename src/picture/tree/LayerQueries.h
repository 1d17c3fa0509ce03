// Questions about the layers list, each answered by one walk (LayerWalks.h) of the current
// document (canvas::main_buffer) unless a picture is given: row counts and indexes, the items'
// owners, the selection's extent and make-up, locks, and the first item of a kind.
#pragma once

#include "picture/model/Cruiser.h"

class picture;
class canvas;
struct mask_entry;

// Rows the list shows for `p`, the document row not counted; 0 for none.
short number_of_floating_pictures(cruiser_group* p);
// The item's row; the row count when the list does not show it (the document, a closed group's
// member).
short get_floating_picture_index(cruiser* item);
// The item of that row; the document itself when no item has it.
cruiser* get_indexed_floating_picture(short index);
// The group whose member list holds the item (the document at the top level); none when the list
// does not show the item.
cruiser_group* containing_group_of(cruiser* item);
// The top-level member that holds the item at any depth; none for a top-level item or one the
// list does not show.
cruiser* outermost_enclosing_group(cruiser* item);

// The shown selected items: their on-screen rectangle united, their count and the top-most of
// them. False (outputs untouched, except a count of 0) without a current edit area or a selection.
bool floating_picture_selection(Rect* bounds, short* count, cruiser** first);

// What the selection is made of, closed groups' members included.
struct SelectionStats {
  Rect bounds{0, 0, 0, 0};
  short groups = 0;
  short shapes = 0;
  short pictures = 0;
  short compounds = 0;
  short texts = 0;
  short selected = 0;
  bool shapes_only = true;
  bool pictures_only = true;
  bool has_shapes = false;
  bool has_pictures = false;
  bool has_plugin_layers = false;
  bool plugin_layers_only = true;
  bool all_writable = true;
  bool has_open_group = false;
};
// False without a current edit area (`out` untouched) or without a selected item (`out` filled
// but for the rectangle).
bool floating_selection_stats(SelectionStats* out);

// True when no item of the current document is locked, a group's own lock counting.
bool GetAllLayersUnlocked();

// The selected item lowest in the list; `fallback` when the selection is one image layer alone.
cruiser* get_lowest_selected_floater(cruiser_group* p, cruiser* fallback);

// The first item of `kind` in list order among `p`'s shown rows: image layers (0), watercolour
// (4), liquid ink (5) or shapes (2; with `where`, the first shape hit there, or one of its
// sub-shapes). Any other kind: none.
cruiser* find_layer(cruiser_group* p, short kind, Point const* where);

// The document's first mask list row of a layer mask; none.
mask_entry* get_floater_layer_mask(canvas* doc);

// The current document is shown (the interface's answer; without it, a document counts as shown).
bool layer_list_shown();
// The item's on-screen rectangle (its bounds without an interface).
Rect on_screen_rect(cruiser* item);
