// The brush row of the property bar: after a painting tool's own objects, copies of the size,
// opacity and grain controls and of the few the current brush adds. The row is temporary: it is
// taken out and built again whenever the tool, the variant or the method changes.
#pragma once

#include <cstdint>

namespace palettes {
struct palette;
class palette_obj;
struct palette_state;
}  // namespace palettes

// Marks every object of the row, so that the row is found again by this flag alone.
constexpr std::int32_t kTempBrushObjectFlag = 0x80000;

// Rebuilds the row for the current tool and brush; a tool without brush controls, a bar without
// its state or a state without objects changes nothing.
void UpdateBrushPropBar();

// The placing procedures: each adds one object after `after`, its left edge at `x`, centred in
// the bar's height, and moves `x` past it. A missing palette or state adds nothing.
void AddTempBrushControl(short category, palettes::palette* p, palettes::palette_state* state,
                         palettes::palette_obj* after, short& x);
void AddTempBrushLabel(const unsigned char* text, palettes::palette* p, palettes::palette_state* state,
                       palettes::palette_obj* after, short& x);
void AddTempBrushDivider(palettes::palette* p, palettes::palette_state* state, palettes::palette_obj* after,
                         short& x);
void AddTempBrushObject(palettes::palette_obj* object, palettes::palette* p, palettes::palette_state* state,
                        palettes::palette_obj* after, short& x);
// Takes the row out of the state and deletes it.
void RemoveTempBrushControls(palettes::palette* p, palettes::palette_state* state);
