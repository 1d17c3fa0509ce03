// Making the variant read into `bdef` the brush that paints, and the calls the variant switch
// makes of it.
#pragma once

// Activates the variant now in `bdef`: its pen picture, clone type and dab. `interactive` is a
// user's action (the build shows progress); false for playback and automatic switches.
void build_current_variant(bool interactive);

// While a deferral is given, a variant activated hands the build of its dab set to it (a task
// that builds them if they still wait); pdef_modified builds them at their first use if that
// comes first. Start-up shows its brush without painting with it. Null builds at once again.
using DabBuildDeferral = void (*)(char const* name, void (*task)());
void hold_brush_builds(DabBuildDeferral defer);
// The build that waits, now; nothing when none does.
void build_waiting_dabs();

// Makes the colours kept with `bdef` the current colours.
void set_colors_from_variant();

// Builds the dab of `bdef` from `pen_picture`; 0 or the engine's error code.
short build_brush(char** pen_picture, bool show_progress);
