// The brush-controls palettes: every palette of cards that the saved layout names is built again
// at start-up with its cards; and the two forms of the colour card (standard and small), held by
// cards 1 and 7, which trade places when the user switches forms.
#pragma once

#include <cstdint>

namespace palettes {

constexpr std::uint8_t kColourFormMask = 0x60;
constexpr std::uint8_t kSmallColours = 0x20;
constexpr short kColourCard = 1;
constexpr short kOtherColourCard = 7;

// Builds each saved palette of cards from the layout read at start-up; nothing without one.
void build_new_brush_controls_palette();
// Cards 1 and 7 trade places and numbers; false when either is missing.
bool ToggleColorPalType(bool resize);
bool set_small_colors();
bool set_standard_colors();
// The preference's colour form bits (0 without a preference service).
std::uint8_t colour_form();

}  // namespace palettes
