/*
 * Keeps the golden grid's card and the active record in step, in both directions.
 * update_golden_grid_controls carries the record to the controls and slider variables, while the
 * setters write the record under a guard and ask for a redraw. The sliders work on shared
 * variables: a stuffing procedure hands out a variable's address, and the change procedure sends
 * its value to the update category.
 */
#include "docwindow/grids/GoldenGridPalette.h"

#include "docwindow/grids/CompositionGuards.h"
#include "docwindow/grids/GridSliderValues.h"
#include "palettes/UpdateTable.h"
#include "palettes/sliders/LegacySlider.h"
#include "picture/model/Canvas.h"

using namespace golden_grid_categories;
using namespace grid_sliders;
using palettes::enable_disable_objects_in_updt_cat;
using palettes::update_fixed_dispatcher;
using palettes::update_short_dispatcher;
using palettes::update_void_dispatcher;

// One set for the run, shared by all documents, so it must be refilled from the record when the
// current document changes. Static storage keeps the addresses given to sliders valid.
GoldenGridSliders& golden_grid_sliders() {
  static GoldenGridSliders values;
  return values;
}

// Controls are enabled in three steps: the switch needs an open picture, the other controls also
// need the guide on, and each colour also needs its line shown. With the guide on and gridShown 0,
// the grid's check stays usable while its colour is disabled.
void update_golden_grid_controls(bool clearPreset) {
  GoldenGridParam const& g = get_active_golden_grid();
  bool const open = canvas::main_buffer != nullptr;
  bool const on = open && g.enabled;
  enable_disable_objects_in_updt_cat(open, kEnable, true);
  for (short c : {kPresets, kAddPreset, kDeletePreset, kOrientation, kGridShown, kSpiralShown, kAxisShown,
                  kOpacity, kLevels, kSize, kAngle})
    enable_disable_objects_in_updt_cat(on, c, true);
  enable_disable_objects_in_updt_cat(on && g.gridShown, kGridColor, true);
  enable_disable_objects_in_updt_cat(on && g.spiralShown, kSpiralColor, true);
  enable_disable_objects_in_updt_cat(on && g.axisShown, kAxisColor, true);
  update_short_dispatcher(kOrientation, g.orientation, true);
  // The variables are filled before the dispatches below, since sliders hold pointers to them and
  // would otherwise still see the old values.
  GoldenGridSliders& s = golden_grid_sliders();
  s.size = size_to_slider(g.size);
  s.opacity = opacity_to_slider(g.opacity);
  s.levels = count_to_slider(g.levels);
  s.angle = angle_to_slider(g.angle);
  update_fixed_dispatcher(kSize, s.size, false);
  update_fixed_dispatcher(kOpacity, s.opacity, false);
  update_fixed_dispatcher(kLevels, s.levels, false);
  update_fixed_dispatcher(kAngle, s.angle, false);
  update_short_dispatcher(kEnable, g.enabled ? 1 : 0, true);
  update_short_dispatcher(kGridShown, g.gridShown ? 1 : 0, true);
  update_short_dispatcher(kSpiralShown, g.spiralShown ? 1 : 0, true);
  update_short_dispatcher(kAxisShown, g.axisShown ? 1 : 0, true);
  // The colour controls read their colour from the record, so they are notified without a value.
  for (short c : {kGridColor, kSpiralColor, kAxisColor}) update_void_dispatcher(c, true);
  if (clearPreset) update_short_dispatcher(kPresets, -1, true);
  force_redraw();
}

// A preset does not hold the switch, so the plain document guard is enough and the preset choice
// stays. The whole card is refreshed because nearly every control's enabled state depends on this
// flag.
void set_enable_golden_grid(bool on) {
  CGoldenGridDocumentDirty const guard;
  get_active_golden_grid().enabled = on ? 1 : 0;
  update_golden_grid_controls(false);
}

void toggle_enable_golden_grid() { set_enable_golden_grid(!get_active_golden_grid().enabled); }

void set_golden_grid_orientation(short orientation) {
  CGoldenGridDocumentAndPresetDirty const guard;
  // Keeps the low byte as a signed value: -1 stays -1, 256 becomes 0.
  get_active_golden_grid().orientation = int8_t(orientation & 0xFF);
  force_redraw();
}

// The slider variable keeps the value as given and the record gets the converted one. The next
// full refresh recomputes the variable from the record.
void set_golden_grid_size(long value) {
  CGoldenGridDocumentAndPresetDirty const guard;
  golden_grid_sliders().size = value;
  get_active_golden_grid().size = slider_to_size(int32_t(value));
  force_redraw();
}

void set_golden_grid_angle(long value) {
  CGoldenGridDocumentAndPresetDirty const guard;
  golden_grid_sliders().angle = value;
  // Goes through set_grid_angle instead of a plain assignment, so the angle is brought into one
  // turn.
  get_active_golden_grid().set_grid_angle(slider_to_angle(int32_t(value)));
  force_redraw();
}

void set_golden_grid_opacity(long value) {
  CGoldenGridDocumentAndPresetDirty const guard;
  golden_grid_sliders().opacity = value;
  get_active_golden_grid().opacity = slider_to_opacity(int32_t(value));
  force_redraw();
  // Sends the value back to the card, which the size, angle and levels setters leave out.
  update_fixed_dispatcher(kOpacity, value, false);
}

void set_golden_grid_levels(long value) {
  CGoldenGridDocumentAndPresetDirty const guard;
  golden_grid_sliders().levels = value;
  get_active_golden_grid().levels = slider_to_count(int32_t(value));
  force_redraw();
}

namespace {

// `shown` selects which flag is written, so the three lines share the same steps: store the flag
// as 0 or 1, enable or disable the line's colour control, set its check and redraw.
void SetLine(uint8_t GoldenGridData::*shown, bool on, short colour, short check) {
  CGoldenGridDocumentAndPresetDirty const guard;
  GoldenGridParam& g = get_active_golden_grid();
  g.*shown = on ? 1 : 0;
  enable_disable_objects_in_updt_cat(on, colour, true);
  update_short_dispatcher(check, on ? 1 : 0, true);
  force_redraw();
}

// A slider moving: its category follows at once and the document redraws.
void Follow(short category, long value) {
  update_fixed_dispatcher(category, value, true);
  force_redraw();
}

}  // namespace

void set_enable_golden_grid_color(bool on) {
  SetLine(&GoldenGridData::gridShown, on, kGridColor, kGridShown);
}
void set_enable_golden_spiral_color(bool on) {
  SetLine(&GoldenGridData::spiralShown, on, kSpiralColor, kSpiralShown);
}
void set_enable_golden_axis_color(bool on) {
  SetLine(&GoldenGridData::axisShown, on, kAxisColor, kAxisShown);
}
void set_golden_grid_color(short) {}
void set_golden_spiral_color(short) {}
void set_golden_axis_color(short) {}

// Hands over the variable's address, so the slider and golden_grid_sliders() share one value; a
// null slider is ignored.
void golden_grid_size_stuffingproc(slider* s) {
  if (s) s->value = &golden_grid_sliders().size;
}
// Leaves the record alone; the value only goes out through the kSize category.
void golden_grid_size_changeproc() { Follow(kSize, golden_grid_sliders().size); }
void golden_grid_angle_stuffingproc(slider* s) {
  if (s) s->value = &golden_grid_sliders().angle;
}
void golden_grid_angle_changeproc() { Follow(kAngle, golden_grid_sliders().angle); }
void golden_grid_opacity_stuffingproc(slider* s) {
  if (s) s->value = &golden_grid_sliders().opacity;
}
void golden_grid_opacity_changeproc() { Follow(kOpacity, golden_grid_sliders().opacity); }
void golden_grid_levels_stuffingproc(slider* s) {
  if (s) s->value = &golden_grid_sliders().levels;
}
void golden_grid_levels_changeproc() { Follow(kLevels, golden_grid_sliders().levels); }
