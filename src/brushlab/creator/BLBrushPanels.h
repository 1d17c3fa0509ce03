// The brush-control panels the stroke designer hosts: twenty panels (states) of the brush
// controls palette, each filled with the controls of the score card of the same number while the
// designer is shown.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace palettes {
struct palette_state;
}

namespace BrushLab {

constexpr short kBrushControlsPalette = 4;
constexpr short kPanelWidth = 200;  // a wider card is narrowed to fit the designer
// The panel ids in their default order; each is also the number of the score card that fills it.
constexpr std::array<short, 20> arBLState = {24, 12, 13, 25, 14, 19, 18, 20, 17, 22,
                                             26, 28, 23, 21, 27, 38, 39, 10, 11, 43};

// Appends the brush controls palette's panel of each id (ids without one are passed over); the
// first found becomes the palette's current panel when it has none. Nothing without the palette.
void init_palette_states(std::vector<palettes::palette_state*>& panels);
// Moves each card's controls into its panel (or back), stopping at the first id the palette has
// no panel for.
void move_brush_palettes(bool intoPanels);

}  // namespace BrushLab
