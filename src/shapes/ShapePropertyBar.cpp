/*
 * Connects the property bar's shape controls to three stores: the working values, the selected
 * shapes and the defaults for new shapes. A setter for the selection writes the working value,
 * applies it through ApplyToSelected and then tells the palette; a setter for a default writes
 * preferences or shape_defaults by the current tool. UpdateShapePB goes the other way, scanning
 * shapes into the working values and showing those. set_shape_defaults copies the working values
 * into the defaults and saves them.
 */
#include "shapes/ShapePropertyBar.h"

#include "colour/CurrentColors.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "selection/hooks/SelectionViewHooks.h"
#include "shapes/ShapeAttributes.h"
#include "shapes/ShapePrefs.h"
#include "shapes/ShapesState.h"

namespace {

// These two tests decide where a fill or stroke default lives: in the preferences' tool_flags for
// the pen tools, in the flags of shape_defaults for the rectangle tools.
bool PenTool(short tool) { return tool == 9 || tool == 10; }
bool RectTool(short tool) { return tool == 11 || tool == 12; }

// Applies `set` to every selected shape of the current document, redrawing before when the area
// may shrink and after with new bounds; the document is marked changed when there was one. The
// shapes' attributes are saved first in one undo step, so the change is one Ctrl+Z; without that
// step nothing is changed (it could not be taken back).
void ApplyToSelected(void (*set)(cruiser*), bool inval_first) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  // A pass that does nothing, run for its count: with no shape selected no undo step is opened.
  if (for_each_selected_shape_item(doc, [](cruiser*) {}) == 0) return;
  if (!init_other_undo(doc, kUndoShapeAttributes, kUndoTextShapeAttributes, false)) return;
  for_each_selected_shape_item(doc, shape_attr_undo_proc);
  // The callback is a plain function without captures, so its arguments travel in statics, set
  // anew before each pass. An `apply` that called ApplyToSelected again would overwrite them.
  static void (*apply)(cruiser*);
  static bool before;
  apply = set;
  before = inval_first;
  int const shapes = for_each_selected_shape_item(doc, [](cruiser* item) {
    if (before) shape_inval_proc(item);
    apply(item);
    shape_inval_bounds_proc(item);
  });
  if (shapes > 0) doc->changed = true;
}

void SetFlag(std::uint32_t& word, std::uint32_t bits, bool on) {
  if (on) word |= bits;
  else word &= ~bits;
}

}  // namespace

void set_pb_shape_fill(bool on) {
  // The procedure run on each shape receives just the item, so the new value has to be in the
  // working values before ApplyToSelected starts.
  shape_working().sn_has_fill = on ? 1 : 0;
  ApplyToSelected(set_has_fill_proc, false);
  palette_update_bool(kCatShapeFill, on, true);
  // Every shape tool's state has a fill switch: all show the value, not only the one pressed.
  palette_update_bool(kCatShapeFillBox, on, true);
}

void set_pb_shape_stroke(bool on) {
  shape_working().sn_has_stroke = on ? 1 : 0;
  // The stroke's area goes when it is turned off: redrawn before the bounds shrink.
  ApplyToSelected(set_has_stroke_proc, true);
  palette_update_bool(kCatShapeStroke, on, true);
}

void set_pb_shape_fill_color(std::uint32_t rgb) {
  // Keeps the low 24 bits: 0xFF336699 is stored as 0x336699.
  shape_working().sn_fill = rgb & 0xFFFFFF;
  ApplyToSelected(set_fill_proc, false);
  palette_update_void(kCatShapeFillColour, true);
}

void set_pb_shape_stroke_color(std::uint32_t rgb) {
  shape_working().sn_stroke = rgb & 0xFFFFFF;
  ApplyToSelected(set_stroke_proc, false);
  palette_update_void(kCatShapeStrokeColour, true);
}

void set_pb_shape_default_fill(bool on) {
  short const tool = view_current_tool();
  // The switch for new shapes and the one for closing a shape move together. With a tool of
  // neither kind nothing is stored, though the palette is still told the value.
  if (PenTool(tool)) SetFlag(shapes_preferences.tool_flags, kPenShapesFill | kClosingFills, on);
  else if (RectTool(tool) && shape_defaults) SetFlag(shape_defaults->flags, kCruiserFilled, on);
  palette_update_bool(kCatDefaultFill, on, true);
}

void set_pb_shape_default_stroke(bool on) {
  short const tool = view_current_tool();
  if (PenTool(tool)) SetFlag(shapes_preferences.tool_flags, kPenShapesStroke | kClosingStrokes, on);
  else if (RectTool(tool) && shape_defaults) SetFlag(shape_defaults->flags, kCruiserStroked, on);
  palette_update_bool(kCatDefaultStroke, on, true);
}

void set_pb_shape_default_fill_color(std::uint32_t rgb) {
  // Unlike the switches, the colour does not depend on the tool: pen and rectangle tools share it.
  if (shape_defaults) shape_defaults->fill_color = rgb & 0xFFFFFF;
  palette_update_void(kCatDefaultFillColour, true);
}

void set_pb_shape_default_stroke_color(std::uint32_t rgb) {
  if (shape_defaults) shape_defaults->stroke_color = rgb & 0xFFFFFF;
  palette_update_void(kCatDefaultStrokeColour, true);
}

std::uint32_t GetCurrentShapeFillColor() { return shape_working().sn_fill; }
std::uint32_t GetCurrentShapeStrokeColor() { return shape_working().sn_stroke; }
bool GetCurrentShapeFill() { return shape_working().sn_has_fill != 0; }
bool GetCurrentShapeStroke() { return shape_working().sn_has_stroke != 0; }
std::uint32_t GetDefaultShapeFillColor() { return shape_defaults ? shape_defaults->fill_color : 0; }
std::uint32_t GetDefaultShapeStrokeColor() { return shape_defaults ? shape_defaults->stroke_color : 0; }
bool GetDefaultRectShapeFill() { return shape_defaults && shape_defaults->filled(); }
bool GetDefaultRectShapeStroke() { return shape_defaults && shape_defaults->stroked(); }
bool GetDefaultPenShapeFill() {
  // Either bit is enough to show the switch as on: tool_flags of 4, with kClosingFills alone,
  // reads as true.
  return (shapes_preferences.tool_flags & (kPenShapesFill | kClosingFills)) != 0;
}
bool GetDefaultPenShapeStroke() {
  return (shapes_preferences.tool_flags & (kPenShapesStroke | kClosingStrokes)) != 0;
}

void UpdateShapePB(cruiser* item) {
  // A drawing tool's bar shows the defaults of what it draws.
  if (short const tool = view_current_tool(); PenTool(tool) || RectTool(tool)) UpdateDefaultShapePB();
  // Must come before the scan: shape_scan_first tells afterwards whether a shape was met, and a
  // value left from an earlier scan would mislead `found`.
  begin_shape_scan();
  if (item) shape_common_features_scan(item);
  else for_each_selected_shape_item(canvas::main_buffer, shape_common_features_scan);
  bool const found = !shape_working().shape_scan_first;
  for (short category : {kCatShapeStroke, kCatShapeFillBox, kCatShapeFillColour, kCatShapeStrokeColour})
    palette_enable_category(found, category, true);
  // With no shape found the four categories stay disabled and their values are not refreshed.
  if (!found) return;
  palette_update_bool(kCatShapeStroke, GetCurrentShapeStroke(), true);
  palette_update_bool(kCatShapeFillBox, GetCurrentShapeFill(), true);
  palette_update_void(kCatShapeFillColour, true);
  palette_update_void(kCatShapeStrokeColour, true);
}

void UpdateDefaultShapePB() {
  short const tool = view_current_tool();
  if (PenTool(tool)) {
    palette_update_bool(kCatDefaultStroke, GetDefaultPenShapeStroke(), true);
    palette_update_bool(kCatDefaultFill, GetDefaultPenShapeFill(), true);
  } else if (RectTool(tool)) {
    palette_update_bool(kCatDefaultStroke, GetDefaultRectShapeStroke(), true);
    palette_update_bool(kCatDefaultFill, GetDefaultRectShapeFill(), true);
  }
  // Sent for every tool, since the default colours are not kept per tool.
  palette_update_void(kCatDefaultFillColour, true);
  palette_update_void(kCatDefaultStrokeColour, true);
}

// Takes the stroke colour from the foreground and the fill colour from the background. Pen tools
// then start with a stroke and no fill, rectangle tools with a fill and no stroke; other tools get
// the colours alone.
void ResetShapePB() {
  set_pb_shape_default_stroke_color(fore_rgb_color);
  set_pb_shape_default_fill_color(back_rgb_color);
  short const tool = view_current_tool();
  if (PenTool(tool)) {
    set_pb_shape_default_fill(false);
    set_pb_shape_default_stroke(true);
  } else if (RectTool(tool)) {
    set_pb_shape_default_fill(true);
    set_pb_shape_default_stroke(false);
  }
}

void set_shape_defaults() {
  if (!shape_defaults) return;
  shape_working_values const& w = shape_working();
  shape* d = shape_defaults;
  // These setters follow the current tool: with a pen tool the values go into tool_flags, and the
  // fill and stroke bits of `d` stay as they were.
  set_pb_shape_default_fill(w.sn_has_fill != 0);
  set_pb_shape_default_stroke(w.sn_has_stroke != 0);
  SetFlag(d->flags, kShapeEvenOdd, w.sn_even_odd_fill != 0);
  d->fill_color = w.sn_fill;
  d->stroke_color = w.sn_stroke;
  d->fill_opacity = w.sn_fill_opacity;
  d->stroke_opacity = w.sn_stroke_opacity;
  // Join in the high four bits, cap in the low four: join 1 with cap 2 gives 0x12.
  d->cap_join = std::uint8_t((w.sn_join & 0xF) << 4 | (w.sn_cap & 0xF));
  d->miter_limit = w.sn_miter_limit;
  d->stroke_width = w.sn_stroke_width;
  // Rounds 16.16 to the nearest whole number: 1.5 is 0x18000, plus 0x8000 is 0x20000, which shifts
  // down to 2. The sum is made in 64 bits so that a large value cannot overflow.
  d->flatness = std::uint16_t((std::int64_t(w.sn_flatness) + 0x8000) >> 16);

  shapes_prefs& p = shapes_preferences;
  // Keeps the fill, stroke and even-odd bits and the top twelve; the shape's other flags do not
  // reach the preferences.
  p.flag_word = d->flags & (kCruiserFilled | kCruiserStroked | kShapeEvenOdd | 0xFFF00000u);
  p.fill_color = d->fill_color;
  p.stroke_color = d->stroke_color;
  p.fill_opacity = d->fill_opacity;
  p.stroke_opacity = d->stroke_opacity;
  p.line_cap = std::uint16_t(d->line_cap());
  p.line_join = std::int16_t(d->line_join());
  p.miter_limit = std::uint32_t(d->miter_limit);
  p.stroke_width = std::uint32_t(d->stroke_width);
  p.flatness = d->flatness;
  {
    // The palette's colours follow; its change must not reach the selected shapes as well.
    bool const was = shapes_state.palette_from_defaults;
    shapes_state.palette_from_defaults = true;
    set_fg_bg_colors(d->stroke_color, d->fill_color);
    // Puts back the earlier value instead of false, so a caller that had already set the flag
    // keeps it.
    shapes_state.palette_from_defaults = was;
  }
  // The result is not used: if the write fails, the new defaults still hold in memory.
  save_shape_prefs();
}

void toggle_display_shape_marquee() {
  // Flipped before the areas are invalidated, so their redraw finds the new setting.
  display_shape_marquee = !display_shape_marquee;
  if (canvas* doc = canvas::main_buffer)
    for_each_selected_shape_item(
        doc, [](cruiser* item) { host_inval_floating_selection(canvas::main_buffer, item); });
  palette_update_bool(kCatShapeMarquee, display_shape_marquee, true);
  host_menu_update();
}
