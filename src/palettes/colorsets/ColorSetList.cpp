/*
 * Draws a colour set as a scrolling grid of swatches inside a palette control and answers its
 * presses, tool tips and scrolling. The handlers share the state behind `color_set_view()`: the
 * list's size, the first row shown and the selected index. Drawing, presses and tool tips first
 * note the list's size, because the cell grid is worked out from it, and then turn cells into
 * entry indexes or points into entries. Presses and scrolling change that state and then ask the
 * update dispatcher for a redraw rather than drawing themselves. `CColorSetBuddy` forwards to the
 * same functions, which are also registered as control procedures.
 */
#include "palettes/colorsets/ColorSetList.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "colour/ColorSetHooks.h"
#include "colour/ColorSetView.h"
#include "colour/ColorSets.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/controls/ListScrollTrack.h"
#include "palettes/controls/PaletteScrollBar.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/layers/ThumbListTessary.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "platform/backends/Backend.h"
#include "platform/surfaces/Font.h"
#include "platform/controls/ScrollBar.h"
#include "raster/math/RectFunctions.h"

namespace palettes {

namespace {

constexpr short kListCategory = 112;  // "Color Set List"
constexpr short kChipWidth = 32;
// Leaves a gap of 5 pixels after the 32-pixel chip.
constexpr short kNameLeft = 37;
constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr std::uint32_t kNamedEdge = 0x000020, kNamedSelection = 0x9090A0;
constexpr std::uint32_t kLightSelection = 0xE0E0E0, kDarkSelection = 0x202020;

// Only a spacing of exactly 1 gives grid lines; any other value draws the cells without them.
bool grid_on() { return color_set_state().layout.spacing == 1; }

// Keeps the list area's size as the view computes its cells.
void note_area(const Rect& list) {
  color_set_view().list_area_width = short(list.right - list.left - 1);
  color_set_view().list_area_height = short(list.bottom - list.top - 1);
}

// A two-pixel frame just inside `r`.
void frame2(cairo_t* cr, const Rect& r, std::uint32_t rgb) {
  frame_rect(cr, r, rgb);
  frame_rect(cr, Rect{short(r.top + 1), short(r.left + 1), short(r.bottom - 1), short(r.right - 1)}, rgb);
}

void draw_name(cairo_t* cr, std::string_view name, const Rect& cell) {
  const platform::FontSpec font = theme_font(kThemeLabelFont);
  const platform::FontMetrics m = platform::fontMetrics(font);
  const short left = short(cell.left + kNameLeft);
  // Places the text by the font's descent so that its tails stay inside the cell: with a bottom of
  // 40 and a descent of 3 the baseline is 40 - 4 - 1 = 35.
  const double baseline = cell.bottom - (m.descent + 1) - 1;
  cairo_save(cr);
  // Cut to the cell's width less 5.
  cairo_rectangle(cr, left, cell.top, std::max(0, cell.right - 5 - left), cell.bottom - cell.top);
  cairo_clip(cr);
  platform::setUiFont(cr, font);
  set_rgb(cr, kBlack);
  cairo_move_to(cr, left, baseline);
  // The view need not end in a zero byte, which cairo requires, hence the copy.
  cairo_show_text(cr, std::string(name).c_str());
  cairo_restore(cr);
}

void redraw_list() { update_void_dispatcher(kListCategory, true); }

// The entry under a point of the palette (the count for none): presses and tool tips agree.
short swatch_under(const Rect& list, Point where) {
  const SwatchGrid g = swatch_grid();
  // The grid starts one pixel inside the list's frame, so the same 1 is taken off here as drawing
  // adds to the cell origin.
  return GetSwatchIndex(short(where.h - list.left - 1), short(where.v - list.top - 1), g.per_row,
                        g.cell_width, g.cell_height);
}

}  // namespace

void draw_color_thumbnail2(cairo_t* cr, short index, const Rect& cell, const Rect& list) {
  // Cells are in the list's own coordinates, and those at the edges may stick out; the clip below
  // keeps them from painting over neighbouring controls.
  if (!rects_overlap(cell, list)) return;
  cairo_save(cr);
  cairo_rectangle(cr, list.left, list.top, list.right - list.left, list.bottom - list.top);
  cairo_clip(cr);
  const set_color* entry = color_at(index);
  // Places past the last entry, and columns that do not fit the width, are painted as background,
  // which also wipes what was drawn there before. A row cut off at the bottom is still drawn,
  // clipped.
  if (!entry || cell.right > list.right) {
    fill_rect(cr, cell, theme_brush_colour(kBrushDialogBackground));
    cairo_restore(cr);
    return;
  }
  const std::uint32_t colour = entry->color & 0xFFFFFF;
  const bool selected = index == color_set_view().swatch_select_index;
  const bool grid = grid_on();
  // Stops one pixel short at the right and bottom, so that the selection frame does not cover the
  // lines along those edges.
  const Rect inner{cell.top, cell.left, short(cell.bottom - 1), short(cell.right - 1)};
  if (color_set_names_shown(color_set_state().layout)) {
    fill_rect(cr, cell, theme_brush_colour(kBrushDialogBackground));
    const Rect chip{cell.top, cell.left, cell.bottom, short(cell.left + kChipWidth)};
    fill_rect(cr, chip, colour);
    if (grid) {
      draw_line(cr, short(chip.right - 1), chip.top, short(chip.right - 1), short(chip.bottom - 1), kWhite);
      draw_line(cr, chip.left, short(chip.bottom - 1), short(chip.right - 1), short(chip.bottom - 1), kWhite);
    }
    draw_name(cr, color_name(index), cell);
    draw_line(cr, chip.right, cell.top, chip.right, short(cell.bottom - 1), kNamedEdge);
    draw_line(cr, cell.left, short(cell.bottom - 1), short(cell.right - 1), short(cell.bottom - 1),
              kNamedEdge);
    if (selected) {
      frame2(cr, inner, kNamedSelection);
      // Without a grid the selection colour also replaces the edge line under the chip, the row
      // that `inner` leaves out.
      if (!grid)
        draw_line(cr, chip.left, short(chip.bottom - 1), short(chip.right - 1), short(chip.bottom - 1),
                  kNamedSelection);
    }
  } else {
    fill_rect(cr, cell, colour);
    if (selected) {
      // The frame must stand out from the swatch itself, so its shade follows the mean of the
      // three channels: 0x336699 gives (51 + 102 + 153) / 3 = 102, below 128, hence the light
      // frame.
      const long mean = (long(colour >> 16 & 0xFF) + long(colour >> 8 & 0xFF) + long(colour & 0xFF)) / 3;
      frame2(cr, grid ? inner : cell, mean < 128 ? kLightSelection : kDarkSelection);
    }
    if (grid) {
      draw_line(cr, short(cell.right - 1), cell.top, short(cell.right - 1), short(cell.bottom - 1), kWhite);
      draw_line(cr, cell.left, short(cell.bottom - 1), short(cell.right - 1), short(cell.bottom - 1), kWhite);
    }
  }
  cairo_restore(cr);
}

void draw_colorset_list(palette_obj* object, Rect* update) {
  platform::Window* window = window_of(object);
  if (!window) return;
  const Rect list = object->rect;
  note_area(list);
  const SwatchGrid g = swatch_grid();
  PalettePort cr(*window);
  // With no update rectangle the whole list is drawn; otherwise only the cells that the rectangle
  // touches are visited.
  const Rect area = update ? *update : list;
  const short ox = short(list.left + 1), oy = short(list.top + 1);
  // The range is asked for relative to the first cell's corner: with the list's left at 10, an
  // area starting at 43 becomes 43 - 11 = 32.
  const SwatchRange r = swatch_range(
      Rect{short(area.top - oy), short(area.left - ox), short(area.bottom - oy), short(area.right - ox)}, g);
  const short scroll = color_set_view().swatch_row_scroll;
  for (short row = r.first_row; row <= r.last_row; ++row)
    for (short col = r.first_col; col <= r.last_col; ++col) {
      // Rows count from the top of the visible part, so the scroll is added to reach the entry: 8
      // per row, scrolled by 2, row 1, column 3 gives 8 * 3 + 3 = 27. The sum is a long and is
      // capped at 0x7FFF below, since a plain cast to short could wrap to a wrong entry.
      const long index = long(g.per_row) * (row + scroll) + col;
      const Rect cell{short(oy + row * g.cell_height), short(ox + col * g.cell_width),
                      short(oy + (row + 1) * g.cell_height), short(ox + (col + 1) * g.cell_width)};
      draw_color_thumbnail2(cr, short(std::min<long>(index, 0x7FFF)), cell, list);
    }
  // Comes last because cells at the edges may have painted over the border.
  frame_rect(cr, list, kBlack);
}

// The event's point must be in the same coordinates as the control's rectangle.
void colorset_list_hit(palette_obj* object, const platform::Event* event) {
  if (!object || !event) return;
  const Rect list = object->rect;
  note_area(list);
  const Point where{short(event->where.y), short(event->where.x)};
  const short index = swatch_under(list, where);
  const bool on_entry = index < color_count();
  // Set for a press on no entry too: the index is then the count, which matches no entry, so the
  // highlight disappears.
  color_set_view().swatch_select_index = index;
  // Noted before the branches, so that command presses and presses on empty space are part of the
  // sequence from which a double press is judged.
  const bool twice =
      note_swatch_press(long(event->when), where, on_entry ? index : kNoSwatchPressed, kSwatchDoubleTime);
  if (on_entry) {
    // With the command key the press stores into the entry; without it the entry is loaded. The
    // second press of a double one loads again and then offers renaming, so a command press never
    // renames.
    if (event->modifiers & platform::kCommand) {
      store_swatch(index);
    } else {
      load_swatch(index);
      if (twice)
        if (auto f = color_set_hooks().rename_entry) f(index);
    }
  }
  redraw_list();
}

// `text` receives a length byte followed by up to 255 bytes, so it needs room for 256. A false
// result leaves it empty, unless it was null.
bool colorset_tool_tip(const Rect& list, const Point& where, unsigned char* text) {
  if (!text) return false;
  text[0] = 0;
  note_area(list);
  const short index = swatch_under(list, where);
  if (index >= color_count()) return false;
  const std::string_view name = color_name(index);
  // The length has to fit in one byte; a name of 300 bytes is cut to 255.
  const std::size_t n = std::min<std::size_t>(name.size(), 255);
  text[0] = static_cast<unsigned char>(n);
  std::memcpy(text + 1, name.data(), n);
  return true;
}

// The size change itself is not needed: drawing measures the list's rectangle afresh.
void colorset_parent_resize(short, short) { redraw_list(); }

void colorset_scroll_metrics(palette_obj* scroll_bar, short* minimum, short* maximum, short* value,
                             short* page) {
  // The scroll bar finds its list by position: the list must be the element directly before it in
  // the queue. Putting another control between them would measure that control instead.
  auto* list = scroll_bar ? dynamic_cast<palette_obj*>(TQueue::Prev(scroll_bar)) : nullptr;
  if (list) {
    note_area(list->rect);
  } else {
    color_set_view().list_area_width = kAreaWhenNoList;
    color_set_view().list_area_height = kAreaWhenNoList;
  }
  const SwatchScroll s = colorset_scroll_values();
  *minimum = s.minimum;
  *maximum = s.maximum;
  *value = s.value;
  *page = s.page;
}

// Does not measure the list, so the page step rests on the area noted last. The step is worked out
// anew at each call, and each row the tracker reports is stored before the redraw, which reads it.
void colorset_scroll_hit(palette_obj* object, const platform::Event* event) {
  auto page = [](short) {
    const SwatchScroll s = colorset_scroll_values();
    return colorset_page_step(s.maximum, s.page);
  };
  track_list_scroll(object, event, page, color_set_view().swatch_row_scroll, [](short row) {
    color_set_view().swatch_row_scroll = row;
    redraw_list();
  });
}

// Packs the press into an event so that it takes the same path as a direct one. Cells are found
// from the list control's own rectangle, not from the bounds passed in, and the press counts as
// handled even when it meets no entry.
bool CColorSetBuddy::OnHit(platform::Window* const&, const Rect&, const Point& where, long when,
                           unsigned short modifiers) {
  platform::Event e;
  e.type = platform::EventType::MouseDown;
  e.where = platform::Point{where.h, where.v};
  e.when = std::uint64_t(when);
  e.modifiers = modifiers;
  colorset_list_hit(list_, &e);
  return true;
}

void CColorSetBuddy::OnDraw(platform::Window* const&, const Rect& bounds) {
  // The bounds serve as the area to refresh, while the cells are laid out from the list's
  // rectangle. The copy is needed because the drawing procedure takes a pointer to a non-const
  // rectangle.
  Rect r = bounds;
  draw_colorset_list(list_, &r);
}

void CColorSetBuddy::OnToolTip(const Rect& bounds, const Point& where, unsigned char* text) {
  colorset_tool_tip(bounds, where, text);
}

void CColorSetBuddy::OnParentResize(short dh, short dv) { colorset_parent_resize(dh, dv); }

namespace {
// Returns a new object that nothing here keeps or deletes; `rect` must outlive it, since the
// buddy's calls go through that control.
CPalettedBuddy* make_color_set_buddy(palette_obj* rect) { return new CColorSetBuddy(rect); }
}  // namespace

void register_color_set_list_procedures() {
  register_control_procedure<ProcSlot::draw_colorset_list>(draw_colorset_list);
  register_control_procedure<ProcSlot::colorset_list_hit>(colorset_list_hit);
  register_control_procedure<ProcSlot::colorset_scroll_hit>(colorset_scroll_hit);
  register_control_procedure<ProcSlot::colorset_scroll_metrics>(colorset_scroll_metrics);
  register_control_procedure<ProcSlot::colorset_parent_resize>(colorset_parent_resize);
  register_control_procedure<ProcSlot::make_CColorSetBuddy>(make_color_set_buddy);
}

}  // namespace palettes
