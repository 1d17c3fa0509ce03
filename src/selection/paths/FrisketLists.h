// Walks over a picture's selection paths in the order the path list shows them (newest first),
// and what is built on them: counting, deselecting, derendering, the group around a path, and the
// feather radius of the selected path.
#pragma once

#include <cstdint>

class picture;
struct frisket;
class canvas;

// Called for every path a walk reaches with the visit counter and the depth it gives the path;
// zero stops the whole walk.
using fri_list_proc = int16_t (*)(frisket* f, int16_t index, int16_t level);

// The display-order walk: from the tail of the picture's queue to its head, into the members of
// open groups (never into holes). Every path reached gets `level` as its grouplevel.
void fri_list_traverse_init();
void fri_list_traverse(picture* p, fri_list_proc proc, int16_t level);
// How many paths the callback let the walk go past.
int16_t fri_list_traverse_term();
// The top-level path in whose subtree the last walk stopped; none when it stopped at the top
// level or ran to the end.
frisket* fri_list_traverse_outermost_fri();

// The same walk into every group, open or closed, with a counter of its own.
void fri_list_trav_2_init();
void fri_list_trav_2(picture* p, fri_list_proc proc, int16_t level);
int16_t fri_list_trav_2_term();

// The paths of the current document that the path list shows; 0 without a document.
int16_t number_of_friskets();
// Clears selected on every path of the current document, members of closed groups included.
void fri_deselect_all_friskets();
// Clears rendered on every path of the picture that either walk reaches.
void fri_derender_all_friskets(picture* p);
// The top-level path of the current document whose open-group subtree holds `f`; none for a
// top-level path or one the walk does not meet.
frisket* fri_outermost_enclosing_group(frisket* f);

// The feather radius shown in the feather control (16.16).
extern int32_t feather_radius;
// Takes the radius of the first selected path (groups passed over) of the current document into
// `feather_radius` and shows it in the feather control; 0, not shown, when there is none.
void reset_feather();
// With no paths and no raster selection left in the document of an edit area, the marquee goes
// off. True when that is the case.
bool redo_fri_list(canvas* doc);
