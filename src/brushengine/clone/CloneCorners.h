// Tying the clone source to a new document: the source control points go to the source's corners.
#pragma once

// With a clone source, its corners clockwise from the top left become the source points (real and
// whole-pixel) and every pair counts as set; destination points still awaited take the same
// corners. Without one, no point counts as set. Either way the mapping is recomputed.
void set_clone_src_cp_to_corners();
