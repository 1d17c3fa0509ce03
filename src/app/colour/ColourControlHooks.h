#pragma once
// The colour palette's controls and the dropper, joined to the palettes, the platform and the
// document windows.

#include <cstdint>

namespace app {

struct AppContext;

// Text drawing, pointer tracking, keys and cursors for the controls and the dropper.
void installPickerHooks(AppContext& context);
// The swatches', text square's and triangle's named procedures.
void registerColourProcedures();
// The dropper of the tools and the edit area (tool_hooks()).
void installDropperHooks();

// The current variant's colour variability (fractions of 1), as the colour set stores it into a
// swatch and a swatch's press gives it back through the variability sliders.
void brush_colour_variability(float* hue, float* saturation, float* value);
void set_brush_colour_variability(float hue, float saturation, float value);
// The variant's colour-modify procedure as the picker's swatches ask it: 1 works in HLS?, 2 on?,
// 3 vary the colour in place (true when it changed). No procedure: no variability.
bool brush_colour_modifier(short command, uint32_t* colour);

}  // namespace app
