// Chooses the store, tile and vector procedures of the current variant (and those of its depth
// plane, the cloners' warp and the eraser's override) into the procedure slots. Some rows leave a
// slot as it was, so the choice depends on the previous one: call it again after every change of
// the variant, the method or the preferences it reads.
#pragma once

#include <cstdint>

// The watercolour pen types, whose variants are marked wet.
constexpr int16_t kFirstWetPen = 22;
constexpr int16_t kLastWetPen = 24;

void set_pen_type();
