// Per-dab updates of the clone offset (following the stroke, jitter) and of the paper grain's
// phase, and the grain reads of the stores.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

// Ticks of the last clone jitter; 0 before the first.
extern uint32_t last_clone_jitter_time;
// How far the clone source trails the stroke (pixels) while it follows it.
extern double clone_following_amount;
// The engine's clock in ticks (tests set their own).
extern uint32_t (*brush_engine_ticks)();

void update_clone_offsets(Point pt, bool stroke);
void update_grain_offsets();
// `count` grain texels of the grain row through picture point (x, y): straight into the grain
// for fewer than 150, else copied into grain_buf.
uint8_t* brush_get_grain(short x, short y, short count);
