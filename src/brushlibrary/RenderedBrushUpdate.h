// Which brush object paints the current variant, and the brush seed that replays its random
// layout.
#pragma once

// For a computed variant, makes the object of its dab type current, charges it with the
// foreground colour and sets it up; other variants leave the brush objects alone.
void rendered_brush_update();
// Sets the current brush object up again (the gradient or the mixer's wells changed).
void set_up_new_brushes();

// The seed of the brush objects' shared random generator; 0 before they exist.
long get_new_brush_seed();
void set_new_brush_seed(long seed);
