// The settings with more than the common member pattern: size on its logarithmic scale (a mean and
// a variance), opacity and grain of the main or the substitute brush, colour variability with its
// slider titles; and the procedure that brings every control global in line with `bdef`.
#pragma once

#include <cstdint>
#include <span>

#include "scripting/tokens/ScriptHandler.h"

struct slider;

// Size globals, 16.16: ln of the mean radius, half the logarithmic spread, ln of the largest
// radius (pdw_max_radius_log, BrushVariantFile.h), the smallest over the largest radius, the size
// step.
extern long mean_radius_log;
extern long radius_variance;
extern long global_min_radius_fraction;
extern long global_radius_log;
extern long global_opacity;
extern long global_grain;
extern long subst_grain;
// Set while the property bar builds the controls of a tool that paints with a substitute brush:
// the size, opacity and grain stuffers then bind to the substitute's values.
extern bool subst_controls_on;
extern long global_h_jitter;
extern long global_s_jitter;
extern long global_v_jitter;

// Size.
double GetRadiusValue();
void change_radius(bool rebuild);
void size_stuffer(slider* s);
void size_changeproc();
void size_respond_proc();
void set_max_radius(long r, bool substitution);
void set_max_radius_log(long L, bool substitution);
void set_radius(long L);
void set_radius_variance(long V);
void set_min_radius_fraction(long F);
void plus_minus_size_stuffer(slider* s);
void plus_minus_size_changeproc();
void plus_minus_size_respond_proc();
void size_delta_stuffer(slider* s);
void size_delta_changeproc();
void size_delta_respond_proc();
void set_radius_log(long v);

// Opacity and grain.
double get_brush_opacity(bool substitution);
double get_brush_grain(bool substitution);
void set_brush_opacity(long v, bool substitution);
void set_brush_grain(long v, bool substitution);
void opacity_stuffer(slider* s);
void grain_stuffer(slider* s);
void opacity_changeproc();
void grain_changeproc();
void opacity_respond_proc();
void grain_respond_proc();

// Colour variability: 0 HSV, 1 RGB, 2 Gradient, 3 ColorSet.
void set_color_variability_type(short type);
// The same without recording the type: what a variant change shows.
void show_color_variability_type(short type);
void set_cvar_h(long v);
void set_cvar_s(long v);
void set_cvar_v(long v);
void cvar_h_respond();
void cvar_s_respond();
void cvar_v_respond();
void pp_cvar_h_stuffer(slider* s);
void pp_cvar_s_stuffer(slider* s);
void pp_cvar_v_stuffer(slider* s);

// The script handlers of these settings.
std::span<const script_handler> brush_size_script_handlers();

// Every control global, the derived size values and the engine's globals from `bdef`.
void update_brush_globals();
