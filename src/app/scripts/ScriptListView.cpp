/*
 * Draws the shown part of the current script as rows, turns clicks and scrolling into editor
 * calls, and offers single-row redraws to the scripting code through hooks. The first row shown,
 * scr_start_index, lives in the list editor and is shared by drawing, hit testing and the scroll
 * bar. A full draw walks the script's elements with a callback that paints those in view, then
 * fills the rest with empty rows. A single-row redraw skips the walk and ends in the same row
 * painters.
 */
#include "app/scripts/ScriptListView.h"

#include <algorithm>
#include <string>

#include "app/commands/CommandsMenuState.h"
#include "app/scripts/ScriptSelector.h"
#include "app/scripts/ScriptValueDialogs.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "palettes/controls/ListScrollTrack.h"
#include "palettes/controls/PaletteScrollBar.h"
#include "palettes/windows/PaletteTheme.h"
#include "platform/backends/Backend.h"
#include "platform/controls/ScrollBar.h"
#include "platform/surfaces/Font.h"
#include "platform/windows/Window.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/listeditor/ScriptListEditor.h"
#include "scripting/listeditor/ScriptListLookups.h"

namespace app {
namespace {

using palettes::palette_obj;

constexpr std::uint32_t kWhite = 0xFFFFFF, kRowFrame = 0x999999, kEndLine = 0x808080, kText = 0x000000;
constexpr std::uint32_t kHighlight = 0xB5D5FF;    // the system's selection colour
// 9 × 96 / 72 gives 12 units for the font size.
constexpr double kLabelSize = 9.0 * 96.0 / 72.0;  // 9 points

palette_obj* list_object() { return palettes::get_qdraw_rect_object(kScriptListCategory); }

short row_top(const Rect& list, std::int32_t index) { return scr_row_top(list.top, index); }

// The row's frame: from its top (a pixel lower for the first row shown) to a pixel below the next
// row's top, a pixel in from each side of the list.
Rect row_frame(const Rect& list, std::int32_t index) {
  // The bottom reaches one pixel into the next row, so neighbouring frames share a border line.
  // With a pitch of 16, a row with its top at 100 ends at 117 while the next begins at 116. The
  // first row shown starts a pixel lower and so stays off the list's own top edge.
  const short top = row_top(list, index);
  const bool first = index == script_list_editor().scr_start_index;
  return Rect{short(first ? top + 1 : top), short(list.left + 1), short(top + scr_v_pitch + 1),
              short(list.right - 1)};
}

void fill_triangle(cairo_t* cr, const double (&x)[3], const double (&y)[3], std::uint32_t fill) {
  // The half-pixel offset puts the corners at pixel centres, as Cairo's whole coordinates fall
  // between pixels.
  cairo_move_to(cr, x[0] + 0.5, y[0] + 0.5);
  cairo_line_to(cr, x[1] + 0.5, y[1] + 0.5);
  cairo_line_to(cr, x[2] + 0.5, y[2] + 0.5);
  cairo_close_path(cr);
  palettes::set_rgb(cr, fill);
  cairo_fill(cr);
}

// The disclosure triangle left of the row's indent, with the line along its indent.
void draw_triangle(cairo_t* cr, const script_list_element& row, short x0, short top, short bottom) {
  using palettes::draw_line;
  // All points hang on the row's indent x0 and its middle. With x0 = 40, top = 100 and bottom =
  // 116 the middle is 108: a closed triangle has its corners at (29,104), (34,109) and (29,114),
  // an open one at (27,107), (37,107) and (32,112).
  const short mid = short((top + bottom) / 2);
  draw_line(cr, short(x0 + 1), short(top + 1), short(x0 + 1), bottom, kRowFrame);
  if (!(row.flags & kSlOpen)) {
    const short ax = short(x0 - 11), ay = short(mid - 4), bx = short(x0 - 6), by = short(mid + 1),
                cy = short(mid + 6);
    fill_triangle(cr, {double(ax), double(bx), double(ax)}, {double(ay), double(by), double(cy)}, 0xA0A0A0);
    // The edges are drawn over the fill in three greys, the lightest on the lower right, which
    // gives the triangle a raised look.
    draw_line(cr, ax, ay, bx, by, 0x808080);
    draw_line(cr, bx, by, ax, cy, 0xE0E0E0);
    draw_line(cr, ax, cy, ax, ay, 0x404040);
  } else {
    const short ax = short(x0 - 13), bx = short(x0 - 3), y = short(mid - 1), cx = short(x0 - 8),
                cy = short(mid + 4);
    fill_triangle(cr, {double(ax), double(bx), double(cx)}, {double(y), double(y), double(cy)}, 0xB0FFB0);
    draw_line(cr, ax, y, bx, y, 0x404040);
    draw_line(cr, bx, y, cx, cy, 0xE0E0E0);
    draw_line(cr, cx, cy, ax, y, 0x808080);
  }
}

void draw_row(cairo_t* cr, const Rect& list, const script_list_element& row, std::int32_t index) {
  const Rect frame = row_frame(list, index);
  const bool selected = (row.flags & kSlSelected) != 0;
  palettes::fill_rect(cr, frame, kWhite);
  palettes::frame_rect(cr, frame, kRowFrame);
  // The highlight is inset by a pixel on all sides so that the frame drawn before it stays
  // visible.
  if (selected)
    palettes::fill_rect(
        cr,
        Rect{short(frame.top + 1), short(frame.left + 1), short(frame.bottom - 1), short(frame.right - 1)},
        kHighlight);
  const short top = row_top(list, index);
  const short x0 = scr_row_x0(list.left, row);
  if (scr_row_has_triangle(row)) draw_triangle(cr, row, x0, top, short(top + scr_v_pitch));
  std::string text;
  const std::string value = script_row_value_text(row);
  // A radio button row shows its value alone; other rows put the label, a Pascal string whose
  // first byte is its length, in front of the value.
  if (row.kind == kSlRadioButtons) text = value;
  else text = std::string(reinterpret_cast<const char*>(row.label + 1), row.label[0]) + value;
  const platform::FontSpec font{kLabelSize,
                                selected ? platform::FontWeight::Bold : platform::FontWeight::Regular};
  const platform::FontMetrics m = platform::fontMetrics(font);
  // The clip keeps long text inside the frame, and the restore lifts it again for the rows painted
  // after this one. The size is held at zero or more in case the list is too narrow for the inset.
  cairo_save(cr);
  cairo_rectangle(cr, frame.left + 1, frame.top + 1, std::max(0, frame.right - frame.left - 2),
                  std::max(0, frame.bottom - frame.top - 2));
  cairo_clip(cr);
  platform::setUiFont(cr, font);
  palettes::set_rgb(cr, kText);
  // Centres ascent and descent together within the pitch. With a pitch of 16, an ascent of 11 and
  // a descent of 3, the baseline lies 24 / 2 + 0.5 = 12.5 below the row's top.
  cairo_move_to(cr, x0 + 3, top + (scr_v_pitch + m.ascent - m.descent) / 2.0 + 0.5);
  cairo_show_text(cr, text.c_str());
  cairo_restore(cr);
}

// An empty row; the one right after the last row (unless it is the first shown) marks the
// script's end with a line along its top.
void draw_empty_row(cairo_t* cr, const Rect& list, std::int32_t index, std::int32_t count) {
  const short top = row_top(list, index);
  // The bottom is cut to a pixel above the list's own, since the last row shown may not fit whole.
  palettes::fill_rect(
      cr,
      Rect{top, short(list.left + 1), short(std::min<int>(top + scr_v_pitch + 1, list.bottom - 1)),
           short(list.right - 1)},
      kWhite);
  if (index == count && index != script_list_editor().scr_start_index)
    palettes::draw_line(cr, short(list.left + 1), top, short(list.right - 2), top, kEndLine);
}

// The walk procedure of a drawing: every shown row.
struct Drawing {
  cairo_t* cr = nullptr;
  Rect list{};
};
// The element walk hands its callback just an element and an index, so the context and rectangle
// travel through this static. It holds one drawing at a time: draw_scr_list sets it before the
// walk and clears it after.
Drawing& drawing_in_progress() {
  static Drawing state;
  return state;
}

short draw_script_list_element(script_list_element* element, short index) {
  const std::int32_t start = script_list_editor().scr_start_index;
  if (index >= start && index < start + scr_n_displayed)
    draw_row(drawing_in_progress().cr, drawing_in_progress().list, *element, index);
  // Rows past the view can't be seen, so the walk is asked to stop. With a start of 10 and 8 rows
  // displayed, rows 10 to 17 are painted and row 18 raises the flag.
  if (index >= start + scr_n_displayed) script_list_model().sl_abort = true;
  return 0;
}

void redraw_list() { palettes::update_void_dispatcher(kScriptListCategory, true); }

void draw_element_hook(const script_list_element* row, short index) {
  // The count of index + 1 matters for a null row: it differs from the index, so the empty row is
  // drawn without the end line.
  draw_script_element_sl(index, short(index + 1), row);
}

}  // namespace

void draw_scr_list(palette_obj* object, Rect*) {
  platform::Window* window = palettes::window_of(object);
  if (!window) return;
  const Rect list = object->rect;
  palettes::PalettePort cr(*window);
  palettes::fill_rect(cr, list, kWhite);
  // With no current script the list stays the plain white just filled.
  if (script_list_model().current_script == kNoCurrentScript) return;
  drawing_in_progress() = Drawing{cr, list};
  short count = number_of_script_elements();
  if (count > 0)
    for_all_script_list_elements(short(script_list_model().current_script), draw_script_list_element, 1,
                                 false);
  // A negative count is taken as zero, so the loop below still paints a full set of empty rows.
  count = std::max<short>(count, 0);
  const std::int32_t start = script_list_editor().scr_start_index;
  // Starts where the script's rows end, or at the first row shown if that is further down. With 5
  // elements, a start of 2 and 8 rows displayed, the walk paints 2 to 4 and this loop 5 to 9, with
  // the end line on 5.
  for (std::int32_t index = std::max<std::int32_t>(count, start); index < start + scr_n_displayed; ++index)
    draw_empty_row(cr, list, index, count);
  // The context belongs to the local port, so the pointer must not outlast this call.
  drawing_in_progress() = Drawing{};
}

void scr_list_hit(palette_obj* object, const platform::Event* event) {
  if (!object || !event) return;
  const Rect& r = object->rect;
  // Palette clicks come in content coordinates.
  const bool control_only =
      (event->modifiers & (platform::kCommand | platform::kShift | platform::kAlt | platform::kControl)) ==
      platform::kControl;
  // Control counts when no other modifier is held with it: Shift and Control together arrive as
  // Shift alone.
  scr_list_click(r.top, r.left, r.bottom, r.right, short(event->where.x), short(event->where.y),
                 (event->modifiers & platform::kShift) != 0, control_only, std::uint32_t(event->when));
}

void scr_scroll_metrics(palette_obj*, short* minimum, short* maximum, short* value, short* page) {
  *minimum = 0;
  *maximum = std::max<short>(number_of_script_elements(), 0);
  *value = short(script_list_editor().scr_start_index);
  *page = scr_n_displayed;
}

void scr_scroll_hit(palette_obj* object, const platform::Event* event) {
  // A page moves one row less than is displayed, which keeps one row in sight from the page
  // before.
  auto page = [](short) { return short(scr_n_displayed - 1); };
  palettes::track_list_scroll(object, event, page, short(script_list_editor().scr_start_index),
                              [](short row) {
                                // The new start must be stored before the redraw, which reads it
                                // to choose the rows.
                                script_list_editor().scr_start_index = row;
                                redraw_list();
                              });
}

void draw_script_element(short index, short count) {
  script_list_element row;
  // The lookup runs just for an index below the count; when it fails, the row is drawn empty as
  // well.
  if (index < count && get_indexed_script_element(index, &row)) draw_script_element_sl(index, count, &row);
  else draw_script_element_sl(index, count, nullptr);
}

void draw_script_element_sl(short index, short count, const script_list_element* row) {
  palette_obj* object = list_object();
  platform::Window* window = palettes::window_of(object);
  const std::int32_t start = script_list_editor().scr_start_index;
  // Rows scrolled out of view are skipped here, so callers may pass an index without checking it
  // against the scroll position.
  if (!window || !window->visible() || index < start || index >= start + scr_n_displayed) return;
  palettes::PalettePort cr(*window);
  if (row) draw_row(cr, object->rect, *row, index);
  else draw_empty_row(cr, object->rect, index, count);
}

void register_script_list_procedures() {
  using palettes::ProcSlot;
  using palettes::register_control_procedure;
  register_control_procedure<ProcSlot::draw_scr_list>(draw_scr_list);
  register_control_procedure<ProcSlot::scr_list_hit>(scr_list_hit);
  register_control_procedure<ProcSlot::scr_scroll_hit>(scr_scroll_hit);
  register_control_procedure<ProcSlot::scr_scroll_metrics>(scr_scroll_metrics);
  // The script selector's procedures are registered along with the list's, so one call sets up
  // both.
  install_script_selector_procedures();
}

void install_script_list_hooks(ScriptSessionHooks& hooks) {
  // Fills these four slots and leaves the other hooks as they are.
  hooks.draw_script_element = draw_element_hook;
  hooks.redraw_script_list = redraw_list;
  hooks.edit_script_value = edit_script_value;
  hooks.menu_update = menu_update;
}

}  // namespace app
