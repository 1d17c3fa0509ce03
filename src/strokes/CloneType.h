// The cloners' current mapping type, as the current variant sets it.
#pragma once

#include <cstdint>

extern uint8_t clone_type;  // the variant's clone-type

// Makes `type` the clone type. The control points are not touched here: the caller resets
// them when it asks for that.
void set_clone_type(uint8_t type, bool from_variant, bool reset_points);
