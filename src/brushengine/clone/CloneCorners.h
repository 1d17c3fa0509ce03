// Tying the clone source to a new document: the source control points go to the source's corners.
#pragma once

// No control point set: every destination point is awaited and the clone offsets are zero.
void reset_clone_cp();
// With a clone source, its corners clockwise from the top left become the source points (real and
// whole-pixel) and every pair counts as set; a pattern of the library that is the source gives its
// corners at its scale. Destination points still awaited take the same corners. Without a source,
// reset_clone_cp. Either way the mapping is recomputed and the clone points' display refreshed.
void set_clone_src_cp_to_corners();
