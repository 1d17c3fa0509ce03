/*
 * Holds the perspective tool's commands, which edit the one record in global_grid_definition and
 * ask for a redraw. The spacing exists twice, as whole pixels in the record and as a 16.16 slider
 * value, so code that changes one must bring the other along. Presets pass through a packer and an
 * unpacker that copy the record to and from nine 32-bit values; after a preset is loaded, the
 * controls are refreshed from the record. The install function at the end connects the slider, the
 * tool hook and the colour selectors.
 */
#include "docwindow/grids/PerspectiveGridPalette.h"

#include <algorithm>
#include <cstring>

#include "docwindow/grids/PerspectiveGridColorSelectors.h"
#include "base/ResourceStore.h"
#include "docwindow/grids/CompositionGuards.h"
#include "docwindow/tools/ToolHooks.h"
#include "effects/NamedPresets.h"
#include "effects/PresetHooks.h"
#include "palettes/UpdateTable.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/sliders/SliderProcedures.h"
#include "picture/records/GridDefinition.h"

using namespace perspective_grid_categories;
using palettes::update_bool_dispatcher;
using palettes::update_fixed_dispatcher;
using palettes::update_void_dispatcher;

namespace {

constexpr platform::ResType kPresetType = platform::fourCharCode("PGPS");
constexpr long kFixedOne = 0x10000;
constexpr uint32_t kDefaultHorizontalColour = 0x008080FFu, kDefaultVerticalColour = 0x008000FFu;
constexpr int16_t kDefaultSpacing = 100;

grid_def& Grid() { return global_grid_definition; }

// Without a presets_file hook the result is -1, which is passed on to restore_resource as the file
// number.
std::int16_t PresetsFile() {
  auto file = preset_hooks().presets_file;
  return file ? file(false) : std::int16_t(-1);
}

// Does no bounds check of its own: the packer and unpacker compare the body's size first. The
// memcpy works at any alignment and keeps the machine's byte order.
void PutValue(std::span<std::uint8_t> body, std::size_t index, int32_t value) {
  std::memcpy(body.data() + index * 4, &value, 4);
}

int32_t GetValue(std::span<const std::uint8_t> body, std::size_t index) {
  int32_t value;
  std::memcpy(&value, body.data() + index * 4, 4);
  return value;
}

}  // namespace

void set_horizontal_grid_color(unsigned long colour) {
  // Keeps the low 24 bits; a value in the top byte is dropped.
  Grid().horizontalColor = uint32_t(colour & 0x00FFFFFFu);
  force_redraw();
}

void set_vertical_grid_color(unsigned long colour) {
  Grid().verticalColor = uint32_t(colour & 0x00FFFFFFu);
  force_redraw();
}

unsigned long get_horizontal_grid_color() { return Grid().horizontalColor; }
unsigned long get_vertical_grid_color() { return Grid().verticalColor; }

// The static starts at 100 pixels, stored as 100 * 65536, and gives the slider a lasting address
// to point at.
long& grid_spacing_slider_value() {
  static long g_GridSpacingSliderValue = kDefaultSpacing * kFixedOne;
  return g_GridSpacingSliderValue;
}

void grid_spacing_stuffer(slider* s) {
  if (s) s->value = &grid_spacing_slider_value();
}

void grid_spacing_changeproc() {
  // Adding 32768, half a pixel, before the shift rounds: 1.5 is 98304, plus 32768 is 131072, which
  // shifts down to 2. A value of 0 is raised to 1 by the clamp.
  long const value = grid_spacing_slider_value();
  // A spacing under one pixel would be drawn as 10; the field holds 16 bits.
  Grid().perspectiveSpacing = int16_t(std::clamp((value + 32768) >> 16, 1L, 32767L));
  // Sends the slider's own value, not the rounded one, so at 1.5 the control keeps 1.5 while the
  // record holds 2.
  update_fixed_dispatcher(kSpacing, value, true);
  force_redraw();
}

namespace {

void PushSwitchesAndSpacing() {
  grid_def const& g = Grid();
  update_bool_dispatcher(kShowHorizontal, g.horizontalLines != 0, true);
  update_bool_dispatcher(kShowVertical, g.verticalLines != 0, true);
  // The slider value is rebuilt from the record, since loading a preset changes only the record.
  grid_spacing_slider_value() = long(g.perspectiveSpacing) * kFixedOne;
  update_fixed_dispatcher(kSpacing, grid_spacing_slider_value(), true);
}

}  // namespace

void PB_update_grid_controls() {
  PushSwitchesAndSpacing();
  update_void_dispatcher(kVerticalColor, true);
  update_void_dispatcher(kHorizontalColor, true);
}

void init_perspective_grid_palette() {
  PushSwitchesAndSpacing();
  PB_build_grid_preset_menu();
}

void reset_grid_position() {
  // Moves nothing yet: enumerate_perspective_grid_lines computes the points from the picture size
  // on its next run and clears the flag.
  Grid().resetToDocument = 1;
  force_redraw();
}

void toggle_show_vertical_grid() {
  Grid().verticalLines = Grid().verticalLines ? 0 : 1;
  force_redraw();
}

void toggle_show_horizontal_grid() {
  Grid().horizontalLines = Grid().horizontalLines ? 0 : 1;
  force_redraw();
}

// Leaves the vanishing point and corner where they are; reset_grid_position deals with those.
void reset_perspective_grid() {
  grid_def& g = Grid();
  g.horizontalColor = kDefaultHorizontalColour;
  g.verticalColor = kDefaultVerticalColour;
  update_void_dispatcher(kVerticalColorButton, true);
  update_void_dispatcher(kHorizontalColorButton, true);
  // The bar's colour selectors show the colours through their own categories.
  update_void_dispatcher(kVerticalColor, true);
  update_void_dispatcher(kHorizontalColor, true);
  g.verticalLines = g.horizontalLines = 1;
  update_bool_dispatcher(kShowVertical, true, true);
  update_bool_dispatcher(kShowHorizontal, true, true);
  g.perspectiveSpacing = kDefaultSpacing;
  grid_spacing_slider_value() = kDefaultSpacing * kFixedOne;
  update_fixed_dispatcher(kSpacing, grid_spacing_slider_value(), true);
  force_redraw();
}

void perspective_grid_preset_packer(std::span<std::uint8_t> body) {
  // A body that is too short is left untouched; in a longer one only the first 36 bytes are
  // written.
  if (body.size() < kPerspectiveGridPresetSize) return;
  grid_def const& g = Grid();
  // The order here is the preset's stored layout. The unpacker reads by the same indexes, 0 to 8,
  // so a change to one needs the same change in the other, and presets already saved would be read
  // differently.
  int32_t const values[] = {g.vanishingX,
                            g.vanishingY,
                            g.cornerX,
                            g.cornerY,
                            g.horizontalLines ? 1 : 0,
                            g.verticalLines ? 1 : 0,
                            g.perspectiveSpacing,
                            int32_t(g.horizontalColor),
                            int32_t(g.verticalColor)};
  for (std::size_t i = 0; i < std::size(values); ++i) PutValue(body, i, values[i]);
}

void perspective_grid_preset_unpacker(std::span<const std::uint8_t> body) {
  // A body of another size (a damaged file) is no preset of this type.
  if (body.size() != kPerspectiveGridPresetSize) return;
  // Only the record is filled here; the slider value and the controls are brought up to date by
  // PB_select_grid_preset afterwards.
  grid_def& g = Grid();
  g.vanishingX = int16_t(GetValue(body, 0));
  g.vanishingY = int16_t(GetValue(body, 1));
  g.cornerX = int16_t(GetValue(body, 2));
  g.cornerY = int16_t(GetValue(body, 3));
  g.horizontalLines = GetValue(body, 4) ? 1 : 0;
  g.verticalLines = GetValue(body, 5) ? 1 : 0;
  g.perspectiveSpacing = int16_t(GetValue(body, 6));
  g.horizontalColor = uint32_t(GetValue(body, 7));
  g.verticalColor = uint32_t(GetValue(body, 8));
}

// Passed to add_preset as a callback, so an ID is requested only when that code calls it.
std::int16_t get_PGPS_resid() { return platform::ResourceStore::Instance().UniqueID(kPresetType); }

void PB_build_grid_preset_menu() { build_preset_popup_menu(kPresets, kPresetType, ""); }

void PB_add_grid_preset() {
  add_preset(kPresets, kPresetType, kPerspectiveGridPresetSize, perspective_grid_preset_packer,
             get_PGPS_resid);
}

void PB_delete_grid_preset() { delete_preset(kPresets, kPresetType); }

void PB_select_grid_preset(const std::string& name) {
  // If the restore fails, the function returns before any control is refreshed or redrawn.
  if (!restore_resource(kPresetType, name, PresetsFile(), perspective_grid_preset_unpacker, true)) return;
  PB_update_grid_controls();
  // The picture is redrawn only while grid_tracing is on; the controls have been updated either
  // way.
  if (grid_tracing) force_redraw();
}

void install_perspective_grid_hooks() {
  palettes::set_slider_procedures("Perspective Grid Spacing", grid_spacing_changeproc, grid_spacing_stuffer);
  tool_hooks().init_perspective_grid_palette = init_perspective_grid_palette;
  install_perspective_grid_color_selectors();
}
