// The cursor-tracking step shared by the shape tools and the text tool: the
// cursor from the tool and what lies under the pointer, and, while the
// command key is held, palette 3 in the state that fits the selected layers.
#pragma once

struct DocEvent;

constexpr unsigned kCommandKeyModifier = 0x100;
constexpr short kLayerPalette = 3;
constexpr short kPaletteStateLayersSelected = 7;
constexpr short kPaletteStateNoLayers = 14;

void set_floater_cursor_and_palettes(DocEvent const& event);

// The tracking state kept between steps.
bool floater_cmd_key_was_down();
short floater_palette_before_cmd_key();  // 0 when none was remembered
void reset_floater_cursor_tracking();
