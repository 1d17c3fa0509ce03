// The cloners' current mapping type, as the current variant sets it.
#pragma once

#include <cstdint>

extern uint8_t clone_type;  // the variant's clone-type

// Makes `type` the clone type of the current brush. When it differs from the brush's, or with
// `force`, the pairs it needs (clone_max) are taken from the clone-type table, a change of that
// number puts the source and destination points on the clone source's corners, and the offsets are
// cleared and the mapping recomputed.
void set_clone_type(uint8_t type, bool quiet_if_unchanged, bool force);

// While true, building the current variant puts the clone control points back (the user places
// them again); the rubber stamp clears it while its own brush is current, so the points the user
// placed stay.
extern bool reset_clone_points_on_brush_build;
