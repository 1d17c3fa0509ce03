/*
 * Runs the floating window that shows the current colour set as a scrollable grid of swatches. One
 * state record holds the window object, the list and the scroll bar: make_csw fills it,
 * init_csw_list rebuilds the list from the set's layout and count, and dispose_csw empties it. A
 * press goes from the mouse handler either to the scroll bar or to the item handler, which loads
 * or stores a swatch and redraws. Scrolling ends in csw_scroll_to, which keeps the bar's value and
 * the list's first row in step. Drawing does nothing without both a window and a made list.
 */
#include "palettes/colorsets/ColorSetWindow.h"

#include <algorithm>
#include <memory>
#include <string>

#include "colour/ColorSetHooks.h"
#include "colour/ColorSetView.h"
#include "palettes/colorsets/ColorSetList.h"
#include "palettes/layouts/PaletteLayouts.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/windows/PaletteWindows.h"
#include "palettes/WindowObjects.h"
#include "platform/backends/Backend.h"
#include "platform/surfaces/Font.h"
#include "platform/windows/Frame.h"
#include "platform/windows/ScreenMetrics.h"

namespace palettes {

namespace {

constexpr short kScreenMargin = 16;
constexpr Rect kDefaultContent{60, 40, 260, 400};  // when the saved layout has no place for it
constexpr short kNameMinHeight = 7, kNameMinWidth = 5;

// Owns the object. The state's `object` is a plain pointer to the same thing, so dispose_csw
// clears both together.
std::unique_ptr<color_set_window_object> window_object;

platform::Window* csw_window() {
  return color_set_window().object ? color_set_window().object->window : nullptr;
}

constexpr short kWatchCursor = 4, kArrowCursor = -1;

void show_cursor(short id) {
  if (auto f = window_object_hooks().set_cursor) f(id);
}

short screen_width() {
  platform::Backend* backend = window_object_hooks().backend;
  return backend ? short(backend->screen().width()) : short(1024);
}

// The window's content in its own coordinates.
Rect port_bounds(platform::Window& w) {
  const platform::Rect c = platform::contentRect(w);
  return Rect{0, 0, short(c.height), short(c.width)};
}

// An item number of 0 or less counts as no menu item, and the call then does nothing.
void set_menu_check(bool on) {
  color_set_window_object* o = color_set_window().object;
  if (o && o->menu && o->menu_item > 0) o->menu->checkItem(o->menu_item, on);
}

void CSW__update_event(window_obj*, const platform::Event*) { color_draw_item_proc(kColorSetListItem); }

void CSW__mouse_down_event(window_obj* obj, const platform::Event& event) {
  WOI__mouse_down_event(obj, event);
  ColorSetWindowState& s = color_set_window();
  // The bar is tried before the list, and a press it tracks returns here, so it can't also select
  // a swatch.
  if (s.scroll_bar && s.scroll_bar->hitPart(event.where))
    if (platform::Backend* backend = window_object_hooks().backend; backend && obj->window) {
      s.scroll_bar->track(*backend, *obj->window, event.where);
      return;
    }
  const Rect& r = s.list.geometry.list;
  // Point takes the vertical coordinate first, so y comes before x.
  const Point p{short(event.where.y), short(event.where.x)};
  if (color_set_window().list_made && p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom)
    if (auto* w = static_cast<windoid_obj*>(obj); w->process_item)
      w->process_item(obj, kColorSetListItem, event);
}

// Replacing the whole list also drops the selection, the scroll row and the remembered press, so a
// rebuilt list starts at row 0 with nothing selected.
void free_list() {
  color_set_window().list = CswList{};
  color_set_window().list_made = false;
  color_set_window().scroll_bar.reset();
}

// Counts whole rows only: a list 100 high with cells of 30 gives 3, and the cut fourth row is left
// out so that scrolling can bring it fully into view. A cell height of 0 gives 0 instead of a
// division by zero.
short visible_rows(const CswListGeometry& g) {
  return g.cell_height > 0 ? short((g.list.bottom - g.list.top) / g.cell_height) : short(0);
}

}  // namespace

ColorSetWindowState& color_set_window() {
  static ColorSetWindowState state;
  return state;
}

// With swatches 16 wide, spacing 2, 20 layout columns, a 300-wide screen and a 16-wide bar, the
// pitch is 18 and (300 - 16 - 16) / 18 lets 14 columns fit. Thirty entries then need (30 + 13) /
// 14 = 3 rows.
CswListGeometry csw_list_geometry(const ColorSetLayout& layout, short count, short screen_width,
                                  short scroll_bar_width, const Rect& port) {
  CswListGeometry g;
  const int pitch = layout.width + layout.spacing;
  const int fit = pitch > 0 ? (screen_width - kScreenMargin - scroll_bar_width) / pitch : layout.cols;
  // A screen narrower than one swatch still gets a column, not a division by zero.
  g.cols = short(std::max(1, std::min<int>(layout.cols, fit)));
  g.rows = short((std::max<int>(count, 0) + g.cols - 1) / g.cols);
  g.cell_width = short(pitch);
  g.cell_height = short(layout.height + layout.spacing + layout.textheight);
  // One pixel is kept free on every side, and the right edge also gives up the scroll bar's width.
  g.list = Rect{short(port.top + 1), short(port.left + 1), short(port.bottom - 1),
                short(port.right - 1 - scroll_bar_width)};
  return g;
}

short CswList::cell_at(Point where) const {
  const CswListGeometry& g = geometry;
  if (g.cell_width < 1 || g.cell_height < 1) return -1;
  if (where.h < g.list.left || where.v < g.list.top || where.h >= g.list.right || where.v >= g.list.bottom)
    return -1;
  const int col = (where.h - g.list.left) / g.cell_width;
  // The strip between the last column and the list's right edge belongs to no cell; without this
  // test it would count as the start of the next row.
  if (col >= g.cols) return -1;
  // The row on screen is offset by the scroll row: with 4 columns and scroll 2, the second visible
  // row's third column is (1 + 2) * 4 + 2 = 14. Past the last entry the answer is -1.
  const long cell = long((where.v - g.list.top) / g.cell_height + scroll) * g.cols + col;
  return cell < long(cells.size()) ? short(cell) : short(-1);
}

// A press outside the cells clears the selection and the remembered cell, so the next press can't
// pair with an earlier one. The time limit is exclusive: after a press at 100, one at 129 on the
// same cell is a double press and one at 130 is not.
bool CswList::click(Point where, long when, short* cell) {
  const short hit = cell_at(where);
  const bool twice = hit >= 0 && hit == last_cell && when < last_time + kSwatchDoubleTime;
  selected = hit;
  last_cell = hit;
  last_time = when;
  if (cell) *cell = hit;
  return twice;
}

void init_csw_list() {
  platform::Window* w = csw_window();
  if (!w) return;
  free_list();
  CswList& list = color_set_window().list;
  const short count = color_count();
  list.geometry = csw_list_geometry(color_set_state().layout, count, screen_width(),
                                    short(platform::kScrollBarWidth), port_bounds(*w));
  // Cell i starts out holding entry i; a negative count is taken as an empty list.
  list.cells.resize(std::size_t(std::max<short>(count, 0)));
  for (short i = 0; i < count; ++i) list.cells[std::size_t(i)] = i;
  color_set_window().list_made = true;
  const Rect port = port_bounds(*w);
  const Rect& r = list.geometry.list;
  // This rectangle is x, y, width, height. The bar starts where the list ends and has the list's
  // height, filling the column the geometry left free.
  auto bar = std::make_unique<platform::ScrollBar>(
      platform::Rect{r.right, port.top + 1, short(platform::kScrollBarWidth), port.bottom - port.top - 2});
  bar->setMaximum(csw_scroll_maximum(list.geometry));
  bar->setViewSize(visible_rows(list.geometry));
  bar->action = csw_scroll_action;
  color_set_window().scroll_bar = std::move(bar);
}

// Ten rows with 4 shown whole give 6; when every row fits the result is 0 and the list stays put.
short csw_scroll_maximum(const CswListGeometry& g) { return short(std::max(0, g.rows - visible_rows(g))); }

void csw_scroll_to(short row) {
  ColorSetWindowState& s = color_set_window();
  if (!s.list_made) return;
  // Callers may pass a row beyond either end, such as the current row less one at the top; the
  // clamp takes care of it.
  const short top = short(std::clamp<int>(row, 0, csw_scroll_maximum(s.list.geometry)));
  // The bar is set before the early return, so it falls back to the kept row even when the list
  // itself does not move.
  if (s.scroll_bar) s.scroll_bar->setValue(top);
  if (top == s.list.scroll) return;
  s.list.scroll = top;
  color_draw_item_proc(kColorSetListItem);
}

void csw_scroll_action(platform::ScrollBar& bar, platform::ControlPart part) {
  const short now = color_set_window().list.scroll;
  // Paging by one row less than is visible keeps one row in view across the jump: 5 visible rows
  // move by 4.
  const short page = short(std::max(1, visible_rows(color_set_window().list.geometry) - 1));
  switch (part) {
    case platform::ScrollBar::kUpArrow:
      return csw_scroll_to(short(now - 1));
    case platform::ScrollBar::kDownArrow:
      return csw_scroll_to(short(now + 1));
    case platform::ScrollBar::kPageUp:
      return csw_scroll_to(short(now - page));
    case platform::ScrollBar::kPageDown:
      return csw_scroll_to(short(now + page));
    case platform::ScrollBar::kThumb:
      return csw_scroll_to(short(bar.value()));
    default:
      return;
  }
}

void redo_csw_list() {
  platform::Window* w = csw_window();
  if (!w) return;
  show_cursor(kWatchCursor);  // a large set takes a moment to lay out
  init_csw_list();
  show_cursor(kArrowCursor);
  w->invalidate();
  color_draw_item_proc(kColorSetListItem);
}

// Only the cell's top left corner is used; the swatch size comes from the layout. An index without
// an entry draws nothing.
void draw_color_thumbnail(cairo_t* cr, short index, const Rect& cell, bool selected) {
  const set_color* entry = color_at(index);
  if (!entry) return;
  const ColorSetLayout& l = color_set_state().layout;
  const Rect swatch{cell.top, cell.left, short(cell.top + l.height), short(cell.left + l.width)};
  // One variability above zero is enough to colour the swatch pixel by pixel through var_pixel
  // instead of with a flat fill.
  const bool varies =
      entry->hue_variability > 0 || entry->sat_variability > 0 || entry->value_variability > 0;
  if (varies && l.width > 0 && l.height > 0) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, l.width, l.height);
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    // Cairo gives the stride in bytes, while `px` steps in 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(s) / 4;
    for (int y = 0; y < l.height; ++y)
      for (int x = 0; x < l.width; ++x) px[y * stride + x] = var_pixel(index);
    // The pixels were written directly, so cairo has to be told before the surface is used as a
    // source.
    cairo_surface_mark_dirty(s);
    cairo_set_source_surface(cr, s, swatch.left, swatch.top);
    cairo_paint(cr);
    cairo_surface_destroy(s);
  } else {
    fill_rect(cr, swatch, entry->color & 0xFFFFFF);
  }
  if (selected) {
    // Flipping the top bit of each channel moves it by 128, so the frame stands out on any swatch:
    // 0x102030 gets 0x90A0B0. The second frame, one pixel further in, makes the line two pixels
    // thick.
    const std::uint32_t xor_colour = (entry->color ^ 0x808080) & 0xFFFFFF;
    frame_rect(cr, swatch, xor_colour);
    frame_rect(cr,
               Rect{short(swatch.top + 1), short(swatch.left + 1), short(swatch.bottom - 1),
                    short(swatch.right - 1)},
               xor_colour);
  }
  if (l.textheight >= kNameMinHeight && l.width >= kNameMinWidth) {
    const platform::FontSpec font = theme_font(kThemeLabelFont);
    const platform::FontMetrics m = platform::fontMetrics(font);
    const std::string name(color_name(index));
    cairo_save(cr);
    // The clip keeps a long name from running into the neighbouring cell.
    cairo_rectangle(cr, swatch.left, swatch.bottom, l.width, l.textheight);
    cairo_clip(cr);
    platform::setUiFont(cr, font);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, name.c_str(), &ext);
    // Centres the name, but never starts left of the swatch, so a name that is too wide loses its
    // end and not its beginning. For a swatch from 10 to 50 and a name 20 wide, (60 - 20 + 1) / 2
    // = 20.5, drawn at 20.
    const double x = std::max<double>(swatch.left, (swatch.left + swatch.right - ext.x_advance + 1) / 2);
    set_rgb(cr, 0x000000);
    cairo_move_to(cr, int(x), swatch.bottom + l.textheight - (m.descent + 1));
    cairo_show_text(cr, name.c_str());
    cairo_restore(cr);
  }
}

void color_draw_item_proc(short item) {
  platform::Window* w = csw_window();
  if (item != kColorSetListItem || !w || !color_set_window().list_made) return;
  const CswList& list = color_set_window().list;
  const CswListGeometry& g = list.geometry;
  PalettePort cr(*w);
  const Rect port = port_bounds(*w);
  fill_rect(cr, port, theme_brush_colour(kBrushDialogBackground));
  cairo_save(cr);
  cairo_rectangle(cr, g.list.left, g.list.top, g.list.right - g.list.left, g.list.bottom - g.list.top);
  cairo_clip(cr);
  // Starts at the first cell of the scroll row: with scroll 2 and 4 columns, cell 8 is drawn in
  // row 0.
  for (std::size_t i = std::size_t(list.scroll) * std::size_t(g.cols); i < list.cells.size(); ++i) {
    const short row = short(i / std::size_t(g.cols) - std::size_t(list.scroll));
    const short col = short(i % std::size_t(g.cols));
    const Rect cell{short(g.list.top + row * g.cell_height), short(g.list.left + col * g.cell_width),
                    short(g.list.top + (row + 1) * g.cell_height),
                    short(g.list.left + (col + 1) * g.cell_width)};
    // A row that only partly fits is still drawn and clipped; the first row starting below the
    // list ends the loop.
    if (cell.top >= g.list.bottom) break;
    draw_color_thumbnail(cr, list.cells[i], cell, short(i) == list.selected);
  }
  cairo_restore(cr);
  if (color_set_window().scroll_bar)
    color_set_window().scroll_bar->draw(w->surface(), platform::contentOrigin(*w));
  w->invalidate();
}

void CSW__process_item(window_obj*, short item, const platform::Event& event) {
  if (item == kColorSetListItem && color_set_window().list_made) {
    CswList& list = color_set_window().list;
    short cell = -1;
    const bool twice = list.click(Point{short(event.where.y), short(event.where.x)}, long(event.when), &cell);
    // The cells keep the indexes of the time the list was built, so the entry is checked against
    // the present count before use.
    if (cell >= 0 && list.cells[std::size_t(cell)] < color_count()) {
      const short index = list.cells[std::size_t(cell)];
      if (event.modifiers & platform::kAlt) {
        store_swatch(index);
      } else {
        load_swatch(index);
        // Both presses of a double press load the swatch; the rename follows the second load.
        if (twice)
          if (auto f = color_set_hooks().rename_entry) f(index);
      }
    }
    // Redrawn even after a press that hit no cell, because that press cleared the selection.
    color_draw_item_proc(kColorSetListItem);
  }
  show_cursor(kArrowCursor);
}

// Only hides the window: the object stays in the state, so toggle_color_set_palette can show it
// again.
void CSW__go_away(window_obj* obj) {
  auto* m = static_cast<menu_window_obj*>(obj);
  if (m->window) m->window->setVisible(false);
  m->shown = m->open = false;
  set_menu_check(false);
}

void make_csw() {
  ColorSetWindowState& s = color_set_window();
  if (s.object) {
    free_list();
    CSW__go_away(s.object);
    return;
  }
  Rect saved{};
  bool shown = false;
  get_color_set_rect(saved, shown);
  // An empty or inverted saved rectangle means no usable place, and the default one is taken.
  const Rect content = saved.right > saved.left && saved.bottom > saved.top ? saved : kDefaultContent;
  // The saved place is the content area, but the window is made from its outer bounds, so the
  // frame is added here.
  const platform::Rect bounds = platform::structureForContent(
      platform::frameStyle(platform::WindowLayer::Floating, true, true, false),
      {content.left, content.top, content.right - content.left, content.bottom - content.top});
  platform::Window* w = create_floating_palette(bounds, false, kColorSetWindowAttribute, nullptr, false);
  if (!w) return;
  window_object = std::make_unique<color_set_window_object>();
  color_set_window_object* o = window_object.get();
  blessD(o, kColorSetWindowKind);
  o->Init(o, w);
  o->update_event = CSW__update_event;
  o->mouse_down_event = CSW__mouse_down_event;
  o->process_item = CSW__process_item;
  o->go_away = CSW__go_away;
  // Must come before init_csw_list, which finds the window through this pointer and would
  // otherwise return at once.
  s.object = o;
  init_csw_list();
  if (shown) {
    o->shown = o->open = true;
    w->setVisible(true);
    set_menu_check(w->visible());
    color_draw_item_proc(kColorSetListItem);
  }
}

bool csw_place(Rect& content, bool& shown) {
  const color_set_window_object* o = color_set_window().object;
  if (!o || !o->window) return false;
  const platform::Rect c = platform::contentRect(*o->window);
  content = Rect{short(c.y), short(c.x), short(c.y + c.height), short(c.x + c.width)};
  shown = o->window->visible();
  return true;
}

short csw_shown_value() {
  Rect content{};
  bool shown = false;
  if (!csw_place(content, shown)) return 2;
  return shown ? 1 : 0;
}

void toggle_color_set_palette() {
  // The window is made the first time it is asked for; shown by the saved layout, that is all.
  if (!color_set_window().object) {
    make_csw();
    color_set_window_object* made = color_set_window().object;
    // Stops when the window could not be made or is already showing; going on would toggle it
    // straight back.
    if (!made || (made->window && made->window->visible())) return;
  }
  color_set_window_object* o = color_set_window().object;
  if (o->window_menu) o->window_menu(o);
  // Visibility is read after window_menu has run, so the redraw and the menu check follow what the
  // window really did.
  const bool visible = o->window && o->window->visible();
  if (visible) {
    // make_csw frees the list when it hides an existing window, so the list may have to be built
    // again.
    if (!color_set_window().list_made) init_csw_list();
    color_draw_item_proc(kColorSetListItem);
  }
  set_menu_check(visible);
}

void dispose_csw() {
  ColorSetWindowState& s = color_set_window();
  if (!s.object) return;
  // Taken before Destroy, because the window is closed only after the object has been torn down.
  // The object's memory goes next, and the state last, with its list and scroll bar.
  platform::Window* w = s.object->window;
  s.object->Destroy(s.object);
  if (w)
    if (platform::Backend* backend = window_object_hooks().backend) backend->screen().closeWindow(w->id());
  window_object.reset();
  s = ColorSetWindowState{};
}

}  // namespace palettes
