// Setting the brush state's colours, opacity and grain, and telling the engine that the current
// colour changed.
#pragma once

#include <cstdint>

// g in 16.16 (0 to 1.0), mapped into the variant's grain range before it is stored.
void set_brush_state_grain(int32_t g);
// The grain and its scaled forms from g itself, outside the variant's grain range.
void set_brush_state_grain_forms(int32_t g);
// o in 16.16, stored as given (above 1.0 too).
void set_brush_state_opacity(int32_t o);
void set_brush_state_cur_color(uint32_t c);
void set_brush_state_bkg_color(uint32_t c);

// The current colour changed in the colour picker.
void brush_color_change();
