// The cloners' current mapping type, as the current variant sets it.
#pragma once

#include <cstdint>

extern uint8_t clone_type;  // the variant's clone-type

// Makes `type` the clone type. The control points are not touched here: the caller resets
// them when it asks for that.
void set_clone_type(uint8_t type, bool from_variant, bool reset_points);

// While true, building the current variant may put the clone control points back; the rubber
// stamp clears it while its own brush is current, so the points the user placed stay.
extern bool reset_clone_points_on_brush_build;
