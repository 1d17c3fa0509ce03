/*
 * Works out how the colour-set window shows its swatches and carries out the commands that change
 * the layout or move colours between brush and set. swatch_grid derives the cell size and cells
 * per row from the layout and the list area; hit testing, drawing ranges and scrolling build on
 * its result. The layout belongs to color_set_state(), while scroll position, selection and last
 * click belong to color_set_view(). Layout commands end in after_layout_change, which brings
 * window, categories and scroll position into step and marks the set as changed.
 */
#include "colour/ColorSetView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "colour/ColorSetHooks.h"
#include "colour/ColorSetTokens.h"
#include "colour/ColourHooks.h"
#include "colour/ColourPicker.h"
#include "colour/CurrentColors.h"
#include "raster/colour/ColourModel.h"
#include "raster/RandomStreams.h"

namespace {

constexpr short kAlertLocked = 287;
constexpr const char* kListCategory = "Color Set List";

ColorSetLayout& layout() { return color_set_state().layout; }

void alert(short id) {
  if (auto f = color_set_hooks().stop_alert) f(id, nullptr, nullptr, nullptr, nullptr);
}
void push_short(const char* category, short value) {
  if (auto f = colour_hooks().update_short) f(category, value, true);
}
void push_bool(const char* category, bool value) {
  if (auto f = colour_hooks().update_bool) f(category, value, true);
}
void push_fixed(const char* category, long value) {
  if (auto f = colour_hooks().update_fixed) f(category, value, true);
}
void refresh_list() {
  if (auto f = colour_hooks().update_void) f(kListCategory, true);
}
void redo_window_list() {
  if (auto f = color_set_hooks().redo_window_list) f();
}

// What follows every change of the layout: the window's list, the changed values into their
// categories, the top row, the palette's list.
struct Pushed {
  const char* category;
  short value;
};
// The row scroll goes back to 0 before the refresh because a new layout can have fewer rows than
// the old scroll position. An empty list of values is fine for changes that have no category to
// update.
void after_layout_change(std::initializer_list<Pushed> pushed = {}) {
  redo_window_list();
  for (const Pushed& p : pushed) push_short(p.category, p.value);
  color_set_view().swatch_row_scroll = 0;
  refresh_list();
  color_set_state().color_set_changes = true;
}

struct DimensionRow {
  short ColorSetLayout::*field;
  short limit;
  const char* category;
};
// row_of indexes this table by the enum's value, so the rows must stay in the order of
// SwatchDimension. The limits are the largest values that the step commands reach.
constexpr DimensionRow kDimensions[] = {
    {&ColorSetLayout::width, 256, "Color Set Square Width"},
    {&ColorSetLayout::height, 256, "Color Set Square Height"},
    {&ColorSetLayout::cols, 1024, "Color Set Columns"},
    {&ColorSetLayout::rows, 1024, "Color Set Rows"},
};
const DimensionRow& row_of(SwatchDimension d) { return kDimensions[std::size_t(d)]; }

// Each instantiation is a plain function without parameters, which lets the command table hold
// them as pointers.
template <SwatchDimension D, SwatchStep S>
void layout_command() {
  change_swatch_layout(D, S);
}

}  // namespace

ColorSetViewState& color_set_view() {
  static ColorSetViewState state;
  return state;
}

// A height of 5 or less counts as no names; set_cs_text relies on this by storing 0 to hide them.
bool color_set_names_shown(const ColorSetLayout& l) { return l.textheight > 5; }

// An area 100 wide with cells of 16 holds 6. An area narrower than one cell gives 0, so callers
// that divide by the result must raise it to 1 first.
short GetNumSwatchPerRow(short area_width, short cell_width, bool names) {
  if (names || cell_width < 1) return 1;
  return short(std::max(area_width / cell_width, 0));
}

SwatchGrid swatch_grid() {
  const ColorSetViewState& v = color_set_view();
  const ColorSetLayout& l = layout();
  SwatchGrid g;
  const bool names = color_set_names_shown(l);
  if (names) {
    // With names shown a swatch takes the whole width of the list, one to a row, and the layout's
    // own cell size is not used.
    g.cell_width = v.list_area_width;
    g.cell_height = kNamedCellHeight;
  } else {
    g.cell_width = l.width;
    g.cell_height = l.height;
  }
  const bool too_small = g.cell_width < 1 || g.cell_height < 1;
  g.per_row = too_small ? short(1) : GetNumSwatchPerRow(v.list_area_width, g.cell_width, names);
  return g;
}

// A miss returns color_count(), one past the last entry, so callers compare with the count and not
// with -1. With 6 per row, cells of 16 and 2 rows scrolled away, point (40, 20) is column 2 of row
// 1 + 2 = 3, index 20.
short GetSwatchIndex(short x, short y, short per_row, short cell_width, short cell_height) {
  if (cell_width < 1 || cell_height < 1 || x < 0 || y < 0) return color_count();
  const short column = short(x / cell_width);
  // The strip to the right of the last whole column belongs to no swatch; without this test it
  // would hit an entry of the next row.
  if (column >= per_row) return color_count();
  const long index = column + long(per_row) * (y / cell_height + color_set_view().swatch_row_scroll);
  return index >= color_count() ? color_count() : short(index);
}

SwatchRange swatch_range(const Rect& update, const SwatchGrid& g) {
  // An empty update or an unusable cell size returns the range as default-constructed.
  SwatchRange r;
  if (g.cell_width < 1 || g.cell_height < 1 || update.right <= update.left || update.bottom <= update.top)
    return r;
  // Whole cells: from the cell holding the first pixel to the cell holding the last one.
  r.first_col = short(std::max(update.left, short(0)) / g.cell_width);
  r.first_row = short(std::max(update.top, short(0)) / g.cell_height);
  // The right and bottom edges are exclusive: an update from 0 to 32 with cells of 16 ends in
  // column 31 / 16 = 1, not 2. Columns are held to the grid, but rows are not held to the number
  // of entries.
  r.last_col = short(std::min<int>((update.right - 1) / g.cell_width, g.per_row - 1));
  r.last_row = short((update.bottom - 1) / g.cell_height);
  return r;
}

bool note_swatch_press(long when, Point where, short index, long double_time) {
  ColorSetViewState& v = color_set_view();
  // A second press counts when it comes sooner than double_time, at most 2 pixels away on each
  // axis, and on the same swatch.
  const bool twice = when < v.last_click_time + double_time && std::abs(where.h - v.last_click_loc.h) <= 2 &&
                     std::abs(where.v - v.last_click_loc.v) <= 2 && index == v.last_click_index;
  // The press is remembered even when it completed a double press, so a quick third one pairs with
  // the second.
  v.last_click_time = when;
  v.last_click_loc = where;
  v.last_click_index = index;
  return twice;
}

bool ShowEntry(short index) {
  if (index < 0 || index >= color_count()) return false;
  ColorSetViewState& v = color_set_view();
  v.swatch_select_index = index;
  const SwatchGrid g = swatch_grid();
  const short row = short(index / std::max<short>(g.per_row, 1));
  const short visible = g.cell_height > 0 ? short(v.list_area_height / g.cell_height) : short(0);
  // Scrolls no further than needed: a row above the view becomes the top row, one below becomes
  // the bottom row. With 5 rows visible from row 0, row 7 moves the scroll to 7 - 5 + 1 = 3,
  // showing rows 3 to 7.
  if (row < v.swatch_row_scroll) v.swatch_row_scroll = row;
  else if (row >= v.swatch_row_scroll + visible - 1)
    v.swatch_row_scroll = short(std::max(row - visible + 1, 0));
  refresh_list();
  return true;
}

SwatchScroll colorset_scroll_values() {
  // A zero height is replaced in the layout itself, before the grid is worked out from it.
  if (layout().height == 0) layout().height = 8;
  const SwatchGrid g = swatch_grid();
  SwatchScroll s;
  const short per_row = std::max<short>(g.per_row, 1);
  // Counts a partly filled last row as a row: 20 entries at 6 per row give 25 / 6 = 4.
  s.maximum = short((color_count() + per_row - 1) / per_row);
  s.value = color_set_view().swatch_row_scroll;
  s.page = g.cell_height > 0 ? short(color_set_view().list_area_height / g.cell_height) : short(0);
  return s;
}

short colorset_page_step(short maximum, short visible) {
  // One row of the old page stays in view, and a step is at most half the list but at least 2:
  // maximum 20 with 5 visible gives 4, maximum 3 gives 2.
  return std::max<short>(2, std::min<short>(short(maximum / 2), short(visible - 1)));
}

// Steps up by one stop at the limit and steps down at 1. Doubling is done in int and then capped,
// so a width of 200 becomes 256; halving 1 stays at 1 where plain division would give 0.
short stepped_layout_value(SwatchDimension d, SwatchStep s, short value) {
  const short limit = row_of(d).limit;
  switch (s) {
    case SwatchStep::kIncrement:
      return value >= limit ? value : short(value + 1);
    case SwatchStep::kDecrement:
      return value <= 1 ? value : short(value - 1);
    case SwatchStep::kDouble:
      return short(std::min(value * 2, int(limit)));
    case SwatchStep::kHalve:
      return short(std::max(value / 2, 1));
  }
  return value;
}

void change_swatch_layout(SwatchDimension d, SwatchStep s) {
  if (!has_color_set()) return;
  if (color_set_state().color_set_locked) {
    alert(kAlertLocked);
    return;
  }
  const DimensionRow& row = row_of(d);
  short& value = layout().*(row.field);
  const short next = stepped_layout_value(d, s, value);
  // A step that runs into its bound ends here, so it neither marks the set as changed nor resets
  // the scroll.
  if (next == value) return;
  value = next;
  after_layout_change({{row.category, value}});
}

// Pairs each command name with its instantiation; name and template arguments must agree, as
// nothing else ties them together.
const SwatchLayoutCommand kSwatchLayoutCommands[16] = {
    {"increment_cs_width", layout_command<SwatchDimension::kWidth, SwatchStep::kIncrement>},
    {"decrement_cs_width", layout_command<SwatchDimension::kWidth, SwatchStep::kDecrement>},
    {"double_cs_width", layout_command<SwatchDimension::kWidth, SwatchStep::kDouble>},
    {"halve_cs_width", layout_command<SwatchDimension::kWidth, SwatchStep::kHalve>},
    {"increment_cs_height", layout_command<SwatchDimension::kHeight, SwatchStep::kIncrement>},
    {"decrement_cs_height", layout_command<SwatchDimension::kHeight, SwatchStep::kDecrement>},
    {"double_cs_height", layout_command<SwatchDimension::kHeight, SwatchStep::kDouble>},
    {"halve_cs_height", layout_command<SwatchDimension::kHeight, SwatchStep::kHalve>},
    {"increment_cs_cols", layout_command<SwatchDimension::kCols, SwatchStep::kIncrement>},
    {"decrement_cs_cols", layout_command<SwatchDimension::kCols, SwatchStep::kDecrement>},
    {"double_cs_cols", layout_command<SwatchDimension::kCols, SwatchStep::kDouble>},
    {"halve_cs_cols", layout_command<SwatchDimension::kCols, SwatchStep::kHalve>},
    {"increment_cs_rows", layout_command<SwatchDimension::kRows, SwatchStep::kIncrement>},
    {"decrement_cs_rows", layout_command<SwatchDimension::kRows, SwatchStep::kDecrement>},
    {"double_cs_rows", layout_command<SwatchDimension::kRows, SwatchStep::kDouble>},
    {"halve_cs_rows", layout_command<SwatchDimension::kRows, SwatchStep::kHalve>},
};

namespace {

// Names and the grid switch the same way: off keeps the value, on brings it back.
void switch_kept(bool on, short ColorSetLayout::*field, short ColorSetViewState::*kept,
                 const char* category) {
  if (color_set_state().color_set_locked) {
    // The control has already switched by itself, so the opposite value is pushed to put it back
    // before the alert.
    push_bool(category, !on);
    alert(kAlertLocked);
    return;
  }
  short& value = layout().*field;
  short& old = color_set_view().*kept;
  // A text height of 12 switched off is kept as 12 while the layout gets 0; switching on copies
  // the 12 back.
  if (on) {
    value = old;
  } else {
    // The value must be kept before it is cleared, or switching on again would bring back 0.
    old = value;
    value = 0;
  }
  after_layout_change();
}

}  // namespace

void set_cs_text(bool on) {
  switch_kept(on, &ColorSetLayout::textheight, &ColorSetViewState::old_textheight, "Color Set Display Text");
}
void set_cs_spacing(bool on) {
  switch_kept(on, &ColorSetLayout::spacing, &ColorSetViewState::old_spacing, "Color Set Display Grid");
}

void colorset_toggle_grid() {
  layout().grid = !layout().grid;
  set_cs_spacing(layout().grid);
  if (auto f = colour_hooks().check_menu_item) f("MenuColorSetPal|Show_Grid", layout().grid);
}
void colorset_toggle_name() {
  layout().names = !layout().names;
  set_cs_text(layout().names);
  if (auto f = colour_hooks().check_menu_item) f("MenuColorSetPal|Display_Name", layout().names);
}
bool colorset_grid_shown() { return layout().grid; }
bool colorset_name_shown() { return layout().names; }

// Stores the sizes as given, without the limits that the step commands apply, and pushes both in
// one layout change.
void colorset_set_swatch_size(short width, short height) {
  layout().width = width;
  layout().height = height;
  after_layout_change({{row_of(SwatchDimension::kWidth).category, width},
                       {row_of(SwatchDimension::kHeight).category, height}});
}

// Picks the shortest name that contains the text, the first one on a tie, and -1 without a match.
// "Red" finds "Red" even when "Dark Red" comes earlier. The comparison is case-sensitive, and an
// empty text matches each name.
short find_color_by_name(std::string_view text) {
  short best = -1;
  std::size_t best_length = 0;
  for (short i = 0; i < color_count(); ++i) {
    const std::string_view name = color_name(i);
    if (name.find(text) == std::string_view::npos) continue;
    if (best < 0 || name.size() < best_length) best = i, best_length = name.size();
  }
  return best;
}

// Gives the entry's colour with random variation, or 0 for a missing entry. Hue is scaled by 256
// because it runs in a circle, the other two by 255 because both of their ends are real values.
uint32_t var_pixel(short index) {
  const set_color* e = color_at(index);
  if (!e) return 0;
  const uint32_t hls = rgb2hsv(e->color);
  double h = double(hls >> 24) / 256.0, s = double(hls >> 16 & 0xFF) / 255.0,
         l = double(hls >> 8 & 0xFF) / 255.0;
  // Centres a draw on zero: 32768 gives 0 and 49152 gives 0.5, so a variability is the reach to
  // either side.
  auto u = [] { return (2.0 * FixRand() - 65536.0) / 65536.0; };
  const double hv = e->hue_variability / 65536.0, sv = e->sat_variability / 65536.0,
               vv = e->value_variability / 65536.0;
  // A component without variability draws no random number and so leaves the random stream where
  // it was.
  if (hv > 0) {
    h += u() * hv;
    h -= std::floor(h);  // wrapped into [0, 1)
  }
  if (sv > 0) s = std::clamp(s + u() * sv, 0.0, 1.0);
  if (vv > 0) l = std::clamp(l + u() * vv, 0.0, 1.0);
  // A hue just below 1 can round up to 256, which the remainder turns into 0, the same point on
  // the circle.
  const uint32_t H = uint32_t(std::lround(h * 256.0)) % 256, S = uint32_t(std::lround(s * 255.0)),
                 L = uint32_t(std::lround(l * 255.0));
  return hsv2rgb(H << 24 | S << 16 | L << 8) & 0xFFFFFF;
}

void load_swatch(short index) {
  const set_color* e = color_at(index);
  if (!e) return;
  // Works on a copy, so the calls below cannot pull the entry away if they change the set.
  const set_color entry = *e;
  if (auto f = color_set_hooks().set_brush_variability)
    f(float(entry.hue_variability / 65536.0), float(entry.sat_variability / 65536.0),
      float(entry.value_variability / 65536.0));
  set_color_rgb(entry.color, false);
  push_fixed("Color Variability Hue", entry.hue_variability);
  push_fixed("Color Variability Saturation", entry.sat_variability);
  push_fixed("Color Variability Value", entry.value_variability);
}

void store_swatch(short index) {
  if (!color_at(index)) return;
  // The lock has to be tested here because add_color_to_color_set_index writes without asking.
  if (!color_set_state().color_set_locked) add_color_to_color_set_index(index);
  color_set_state().color_set_changes = true;
}
