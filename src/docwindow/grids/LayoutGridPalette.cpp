/*
 * Keeps the layout grid's palette card and the active grid record in step. The setters write the
 * record and, for slider settings, the matching position in one shared LayoutGridSliders, then ask
 * for a redraw; a dirty guard spans each change. In the other direction
 * update_layout_grid_controls rebuilds the positions from the record and pushes them to the update
 * categories. The slider procedures at the end bind sliders to those same shared positions, so
 * setters, refresh and sliders all work on one copy.
 */
#include "docwindow/grids/LayoutGridPalette.h"

#include "docwindow/grids/CompositionGuards.h"
#include "docwindow/grids/GridSliderValues.h"
#include "palettes/UpdateTable.h"
#include "palettes/sliders/LegacySlider.h"
#include "picture/model/Canvas.h"

using namespace layout_grid_categories;
using namespace grid_sliders;
using palettes::enable_disable_objects_in_updt_cat;
using palettes::update_fixed_dispatcher;
using palettes::update_short_dispatcher;
using palettes::update_void_dispatcher;

// The function-local static is built on the first call and lives until the program ends, so the
// field addresses that the stuffing procedures store in sliders stay valid.
LayoutGridSliders& layout_grid_sliders() {
  static LayoutGridSliders values;
  return values;
}

// Reads the record and writes only slider positions and controls, so it can run after any change
// to the record. With no canvas open every control is disabled, whatever the record's enabled flag
// says.
void update_layout_grid_controls(bool clearPreset) {
  LayoutGridParam const& l = get_active_layout_grid();
  bool const open = canvas::main_buffer != nullptr;
  bool const on = open && l.enabled;
  // The enable switch depends on an open canvas alone; if it also needed `on`, a grid that was
  // switched off could not be switched on again from the card.
  enable_disable_objects_in_updt_cat(open, kEnable, true);
  for (short c : {kPresets, kAddPreset, kDeletePreset, kVerticalShown, kHorizontalShown, kDivisionsSync,
                  kSizesSync, kOpacity, kVertical, kHorizontal, kSizeVertical, kSizeHorizontal, kAngle})
    enable_disable_objects_in_updt_cat(on, c, true);
  // A colour control needs its own shown flag as well as an enabled grid.
  enable_disable_objects_in_updt_cat(on && l.verticalColorShown, kVerticalColor, true);
  enable_disable_objects_in_updt_cat(on && l.horizontalColorShown, kHorizontalColor, true);
  LayoutGridSliders& s = layout_grid_sliders();
  s.vert = count_to_slider(l.verticalDivisions);
  // Under the lock the horizontal slider takes the vertical position directly, so the two sliders
  // agree even if the record's counts differ. The record's horizontal count is not changed here.
  s.horz = l.divisionsSynced ? s.vert : count_to_slider(l.horizontalDivisions);
  s.opacity = opacity_to_slider(l.opacity);
  update_fixed_dispatcher(kOpacity, s.opacity, false);
  update_fixed_dispatcher(kVertical, s.vert, false);
  update_fixed_dispatcher(kHorizontal, s.horz, false);
  s.size_vert = rounded_size_to_slider(l.verticalSize);
  s.size_horz = l.sizesSynced ? s.size_vert : rounded_size_to_slider(l.horizontalSize);
  s.angle = angle_to_slider(l.angle);
  update_fixed_dispatcher(kAngle, s.angle, false);
  update_fixed_dispatcher(kSizeVertical, s.size_vert, false);
  update_fixed_dispatcher(kSizeHorizontal, s.size_horz, false);
  update_short_dispatcher(kEnable, l.enabled ? 1 : 0, true);
  update_short_dispatcher(kVerticalShown, l.verticalColorShown ? 1 : 0, true);
  update_short_dispatcher(kHorizontalShown, l.horizontalColorShown ? 1 : 0, true);
  update_short_dispatcher(kDivisionsSync, l.divisionsSynced ? 1 : 0, true);
  update_short_dispatcher(kSizesSync, l.sizesSynced ? 1 : 0, true);
  update_void_dispatcher(kVerticalColor, true);
  update_void_dispatcher(kHorizontalColor, true);
  // The value -1 goes to the preset control only on request; set_enable_layout_grid passes false
  // and so leaves the chosen preset showing.
  if (clearPreset) update_short_dispatcher(kPresets, -1, true);
  force_redraw();
}

void set_enable_layout_grid(bool on) {
  // This guard is the document-only one, while the setters for counts, sizes, angle, opacity,
  // locks and colour switches use the guard that covers the preset too.
  CLayoutGridDocumentDirty const guard;
  get_active_layout_grid().enabled = on ? 1 : 0;
  // The record must be written first, because the refresh reads the enabled flag back to decide
  // which controls are available.
  update_layout_grid_controls(false);
}

void toggle_enable_layout_grid() { set_enable_layout_grid(!get_active_layout_grid().enabled); }

namespace {

using Count = uint16_t LayoutGridData::*;
using Size = double LayoutGridData::*;

// One of a locked pair set: the other follows while the lock is on, its slider drawn at once.
void SetCount(long value, long LayoutGridSliders::*mine, Count count, long LayoutGridSliders::*other,
              Count other_count, short other_category) {
  // The guard is a local object declared first, so its destructor runs after all the changes
  // below. The member pointers let this one body serve both directions.
  CLayoutGridDocumentAndPresetDirty const guard;
  LayoutGridParam& l = get_active_layout_grid();
  LayoutGridSliders& s = layout_grid_sliders();
  s.*mine = value;
  l.*count = slider_to_count(int32_t(value));
  // With the lock on, both counts come from the same slider value through the same conversion, so
  // they end up equal. Only the other slider's category is updated here; the one being set is left
  // to its caller.
  if (l.divisionsSynced) {
    s.*other = value;
    l.*other_count = slider_to_count(int32_t(value));
    update_fixed_dispatcher(other_category, value, true);
  }
  force_redraw();
}

// Works as SetCount does, but for the sizes and under sizesSynced. The two locks are independent:
// locked sizes do not tie the division counts together.
void SetSize(long value, long LayoutGridSliders::*mine, Size size, long LayoutGridSliders::*other,
             Size other_size, short other_category) {
  CLayoutGridDocumentAndPresetDirty const guard;
  LayoutGridParam& l = get_active_layout_grid();
  LayoutGridSliders& s = layout_grid_sliders();
  s.*mine = value;
  l.*size = slider_to_size(int32_t(value));
  if (l.sizesSynced) {
    s.*other = value;
    l.*other_size = slider_to_size(int32_t(value));
    update_fixed_dispatcher(other_category, value, true);
  }
  force_redraw();
}

// Changes only the shown flag, not the colour itself, so a colour hidden and shown again is the
// same one.
void SetShown(uint8_t LayoutGridData::*shown, bool on, short colour, short check) {
  CLayoutGridDocumentAndPresetDirty const guard;
  get_active_layout_grid().*shown = on ? 1 : 0;
  enable_disable_objects_in_updt_cat(on, colour, true);
  update_short_dispatcher(check, on ? 1 : 0, true);
  force_redraw();
}

void Follow(short category, long value) {
  update_fixed_dispatcher(category, value, true);
  force_redraw();
}

}  // namespace

// Vertical leads and horizontal follows here; set_layout_grid_horzdiv passes the pairs the other
// way round. With the lock on, either slider therefore drives both counts.
void set_layout_grid_vertdiv(long value) {
  SetCount(value, &LayoutGridSliders::vert, &LayoutGridData::verticalDivisions, &LayoutGridSliders::horz,
           &LayoutGridData::horizontalDivisions, kHorizontal);
}
void set_layout_grid_horzdiv(long value) {
  SetCount(value, &LayoutGridSliders::horz, &LayoutGridData::horizontalDivisions, &LayoutGridSliders::vert,
           &LayoutGridData::verticalDivisions, kVertical);
}
void set_layout_grid_vert_size(long value) {
  SetSize(value, &LayoutGridSliders::size_vert, &LayoutGridData::verticalSize, &LayoutGridSliders::size_horz,
          &LayoutGridData::horizontalSize, kSizeHorizontal);
}
void set_layout_grid_horz_size(long value) {
  SetSize(value, &LayoutGridSliders::size_horz, &LayoutGridData::horizontalSize,
          &LayoutGridSliders::size_vert, &LayoutGridData::verticalSize, kSizeVertical);
}

void set_layout_grid_angle(long value) {
  CLayoutGridDocumentAndPresetDirty const guard;
  layout_grid_sliders().angle = value;
  // The angle is stored through the record's own set_grid_angle, unlike the opacity below, which
  // is a plain field write.
  get_active_layout_grid().set_grid_angle(slider_to_angle(int32_t(value)));
  force_redraw();
}

void set_layout_grid_opacity(long value) {
  CLayoutGridDocumentAndPresetDirty const guard;
  layout_grid_sliders().opacity = value;
  get_active_layout_grid().opacity = slider_to_opacity(int32_t(value));
  force_redraw();
  update_fixed_dispatcher(kOpacity, value, false);
}

void set_enable_layout_div_sync(bool on) {
  CLayoutGridDocumentAndPresetDirty const guard;
  LayoutGridParam& l = get_active_layout_grid();
  LayoutGridSliders& s = layout_grid_sliders();
  l.divisionsSynced = on ? 1 : 0;
  // Turning the lock off copies nothing: both values stay as they are and can differ again from
  // the next slider change.
  if (on) {
    // Position and count are each copied from their vertical twin instead of converting one into
    // the other, so no rounding comes in.
    s.horz = s.vert;
    l.horizontalDivisions = l.verticalDivisions;
    update_fixed_dispatcher(kHorizontal, s.horz, true);
  }
  update_short_dispatcher(kDivisionsSync, l.divisionsSynced, true);
  force_redraw();
}

void set_enable_layout_size_sync(bool on) {
  CLayoutGridDocumentAndPresetDirty const guard;
  LayoutGridParam& l = get_active_layout_grid();
  LayoutGridSliders& s = layout_grid_sliders();
  l.sizesSynced = on ? 1 : 0;
  // Same rule as for the divisions: the vertical size wins when the lock goes on, and switching it
  // off leaves both sizes alone.
  if (on) {
    s.size_horz = s.size_vert;
    l.horizontalSize = l.verticalSize;
    update_fixed_dispatcher(kSizeHorizontal, s.size_horz, true);
  }
  update_short_dispatcher(kSizesSync, l.sizesSynced, true);
  force_redraw();
}

void set_enable_layout_vert_color(bool on) {
  SetShown(&LayoutGridData::verticalColorShown, on, kVerticalColor, kVerticalShown);
}
void set_enable_layout_horz_color(bool on) {
  SetShown(&LayoutGridData::horizontalColorShown, on, kHorizontalColor, kHorizontalShown);
}

// Generates a pair of slider procedures. The first points the slider at the shared field and
// ignores a null slider; the second reads that same field and publishes it under the category
// through Follow. Both must name the same field, which is why one macro argument feeds them.
#define LAYOUT_SLIDER(name, field, category)          \
  void layout_grid_##name##_stuffingproc(slider* s) { \
    if (s) s->value = &layout_grid_sliders().field;   \
  }                                                   \
  void layout_grid_##name##_changeproc() { Follow(category, layout_grid_sliders().field); }
// The first argument only forms the function names and the second picks the field, so vert_size
// goes with size_vert.
LAYOUT_SLIDER(vertdiv, vert, kVertical)
LAYOUT_SLIDER(horzdiv, horz, kHorizontal)
LAYOUT_SLIDER(opacity, opacity, kOpacity)
LAYOUT_SLIDER(angle, angle, kAngle)
LAYOUT_SLIDER(vert_size, size_vert, kSizeVertical)
LAYOUT_SLIDER(horz_size, size_horz, kSizeHorizontal)
#undef LAYOUT_SLIDER
