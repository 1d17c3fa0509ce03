// The water and well settings that do not follow the plain member pattern: the wet fringe, which
// the display of wet paint reads and whose change redraws the picture; the post-diffusion count;
// the resaturation taper on its log scale; and the wind direction with its token and its text.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "scripting/tokens/ScriptHandler.h"

struct slider;

constexpr std::int32_t kNoResatTaper = 0xA0000;  // the taper slider's top: no taper
extern long global_post_diffuse;
extern long global_resat_taper;

void set_fringe(long value);
void wet_fringe_changeproc();
void fringe_respond_proc();
void fringe_stuffer(slider* s);
void set_post_diffuse(long value);
void post_diffuse_changeproc();
void post_diffuse_respond_proc();
void post_diffuse_stuffer(slider* s);
void set_resat_taper(long value);
void resat_taper_changeproc();
void resat_taper_respond_proc();
void resat_taper_stuffer(slider* s);

// The wind direction in radians from a drag to (dx, dy) pixels from the dial's centre (y down);
// false, nothing changed, when the point lies within 3 pixels of the centre.
bool wind_direction_from_drag(double dx, double dy, float& theta);
// One step of a drag on the dial: the direction towards (dx, dy), when it is 3 pixels or more
// from the centre and differs from the current one, becomes the variant's; the dial and its text
// follow at once. Answers whether it changed. Nothing is recorded.
bool wind_direction_drag_to(double dx, double dy);
// The text the wind direction shows: whole degrees 0 .. 359.
short wind_direction_degrees(float theta);
void wind_direction_update_proc(bool flag);
void rec_wind_direction_change();
void rec_wind_direction_change_direct(session_channel* channel);

// The control values of a newly current variant.
void update_digital_water_globals();
void update_brush_well_globals();

std::span<const script_handler> brush_water_script_handlers();
