// The Direction slider of the Expression card: one value for the thirteen direction settings at
// once, as "direction_slider" (parameter 110) plays them back. It keeps its own control value,
// which a variant loads from its size direction; a drag moves every direction setting with it
// and a release records parameter 110 once.
#pragma once

struct slider;

extern long global_direction_all;

// Every direction setting takes `value` (their setters, each notifying its own category).
void set_all_directions(long value);
// While the slider is dragged: every direction setting follows the control value, live.
void all_directions_changeproc();
void all_directions_stuffer(slider* s);
// When it is let go: parameter 110 with the control value.
void all_directions_respond_proc();
// The control value a variant shows: its size direction.
void update_all_directions_global();
