// The perspective grid's settings as the perspective tool's property bar shows them: its line
// switches, spacing and colours, the commands of that bar, and the named 'PGPS' presets (nine
// 32-bit values, the 16-bit fields sign-extended). Every setting lives in global_grid_definition.
#pragma once

#include <cstdint>
#include <span>
#include <string>

struct slider;

namespace perspective_grid_categories {
constexpr short kShowVertical = 359, kShowHorizontal = 360, kVerticalColorButton = 361,
                kHorizontalColorButton = 362, kSpacing = 393, kVerticalColor = 394, kHorizontalColor = 395,
                kPresets = 396, kDeletePreset = 400;
}

constexpr std::size_t kPerspectiveGridPresetSize = 36;

void set_horizontal_grid_color(unsigned long colour);
void set_vertical_grid_color(unsigned long colour);
unsigned long get_horizontal_grid_color();
unsigned long get_vertical_grid_color();

// The spacing slider's value (16.16), bound to the slider by its stuffer.
long& grid_spacing_slider_value();
void grid_spacing_stuffer(slider* s);
// The slider moved: the spacing follows, rounded to the nearest pixel (1 to 32767).
void grid_spacing_changeproc();

// The bar's controls brought in line with the settings.
void PB_update_grid_controls();
// The switches and the spacing pushed to the bar, and the preset pop-up rebuilt.
void init_perspective_grid_palette();

// The bar's commands: the points fitted again to the next picture drawn; a line switch inverted;
// the colours, switches and spacing back to their defaults.
void reset_grid_position();
void toggle_show_vertical_grid();
void toggle_show_horizontal_grid();
void reset_perspective_grid();

void perspective_grid_preset_packer(std::span<std::uint8_t> body);
void perspective_grid_preset_unpacker(std::span<const std::uint8_t> body);
std::int16_t get_PGPS_resid();
void PB_build_grid_preset_menu();
void PB_add_grid_preset();
void PB_delete_grid_preset();
// The preset shown as `name` (a display name is first turned into its key); a missing one changes
// nothing.
void PB_select_grid_preset(const std::string& name);

// The slider's procedures and the tool's bar set-up, installed at start-up.
void install_perspective_grid_hooks();
