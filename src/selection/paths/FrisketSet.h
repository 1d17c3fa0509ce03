// The selection set: the paths of a document picked for editing (flag selected), the walk that
// applies an operation to each of them, turning rendered paths into picked ones and back,
// deleting and duplicating the set, the window rectangles of paths for redrawing, drawing a
// document's selection mask again from its paths, and the engine's start-up and per-document
// reset.
#pragma once

#include <cstdint>

#include "base/Bounds.h"
#include "raster/Queue.h"
#include "raster/RasterTypes.h"

class canvas;
class picture;
struct frisket;

// An operation on one path; the path it answers carries the selected flag afterwards (none: the
// flag stays where it was).
using frisket_op = frisket* (*)(frisket* f);

// Applies `fn` to the selection set of a queue, newest first: selected paths, the members of
// selected groups, the selected members of open groups. A closed selected group is one unit when
// `groups_as_units`. `fn` may unlink and free what it is given.
void trav_q(queue* q, frisket_op fn, bool inside_selected, bool groups_as_units);
// The same over the current document's paths.
void trav_ss(frisket_op fn, bool groups_as_units);

frisket* addfrisket(frisket* f);
frisket* rem_frisket_from_set(frisket* f);
// Selects the path, or with extending picks (pickstart) deselects an already selected one.
frisket* selfrisket(frisket* f);
// Picking begins: extending keeps the set; otherwise the set is emptied first.
void pickstart(canvas* doc, bool extend);
void deselect_all_friskets();
// Selects every top-level path of the picture (none: of the document).
void select_all_friskets(canvas* doc, picture* p);

// Clears rendered on every path of the picture; on a layer rendered paths become selected ones.
void derender_all_friskets(picture* p);
// Sets `frisket_set_state.ar_found` when `f`, or a member of the group `f`, is rendered.
frisket* are_rendered(frisket* f);

// Deletes the selection set of the document; the mask is drawn again when a rendered path went.
void kill_set(canvas* doc);
// Deletes every path of the picture.
void delete_all_friskets(picture* p);
// Deletes the groups left without members, innermost first.
void delete_null_groups(queue* q);

// Copies the path in front of it (head side); the copy is selected, the path no longer.
frisket* clone_frisket(frisket* f);
// Clones every selected path of the queue (and of its open groups).
void copy_selected_friskets(queue* q);

// The window rectangle of the path in the document's view, grown by 5 pixels a side; true when it
// has none.
bool frisket_screen_rect(canvas* doc, frisket* f, Rect* out);
void inval_frisket(frisket* f);
void invalidate_friskets();
void inval_unrendered_friskets(picture* p);

// The union of the bounds of the selection set (16.16).
void set_bounds(Bounds* out);

// Clears the selection mask over `r`, clipped to the picture in place; progress with `progress`.
void clear_friskets(picture* p, Rect* r, bool progress);
// Draws the document's selection mask again from its rendered paths.
void change_friskets(canvas* doc);

// The path the lasso and pen draw into, and the default names of new paths.
struct FrisketSetState {
  bool pick_shift = false;
  bool drf_convert = false;
  bool ar_found = false;
  Bounds my_bounds;
  frisket* entry_frisket = nullptr;
  char* entry_frisket_pressure = nullptr;
  int16_t frisket_ord = 0;
};
extern FrisketSetState frisket_set_state;

// At start-up: the entry path; false when memory runs out.
bool frisket_init();
// The entry path's point and pressure buffers, made when the first point is drawn into it; false
// when there is no entry path or memory runs out.
bool entry_frisket_buffers();
// Frees what frisket_init made (at quit and in tests).
void frisket_term();
// Empties the entry path and names it with the next default name.
void entry_frisket_init();
// The path state of the current document's view follows its paths (nothing with false).
void fri_reset(bool full);
void inval_frisket_commands();
// Another document became current.
void frisket_new_file();
