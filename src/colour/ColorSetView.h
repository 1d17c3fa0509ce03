// How the current colour set is shown: the swatch grid of the colour-set palette (cells, hits,
// scrolling, the double press), the commands that change the swatch layout, the search by name,
// and a swatch's varied colour. Drawing lives with the palettes; this is what it computes from.
#pragma once

#include <cstdint>
#include <string_view>

#include "colour/ColorSets.h"
#include "raster/RasterTypes.h"

// The palette view's state.
struct ColorSetViewState {
  short list_area_width = 0;  // the list object's width and height, less 1
  short list_area_height = 0;
  short swatch_row_scroll = 0;     // the first visible row
  short swatch_select_index = -1;  // the selected entry, -1 for none
  long last_click_time = 0;        // ticks
  Point last_click_loc{0, 0};
  short last_click_index = 0;
  // What names and the grid come back with when switched on again.
  short old_textheight = 0;
  short old_spacing = 0;
};
ColorSetViewState& color_set_view();

// The index a press remembers when it hits no entry.
constexpr short kNoSwatchPressed = short(0x8300);
// A cell of the palette with names shown is this high and the whole list wide.
constexpr short kNamedCellHeight = 16;
constexpr short kAreaWhenNoList = 200;

// Names show under swatches when the text height is above 5.
bool color_set_names_shown(const ColorSetLayout& layout);
// How many cells fit in a row of the list.
short GetNumSwatchPerRow(short area_width, short cell_width, bool names);

struct SwatchGrid {
  short cell_width = 0, cell_height = 0, per_row = 1;
};
// The palette's cells for the list area now (`color_set_view()` sizes) and the set's layout.
SwatchGrid swatch_grid();

// The entry under (x, y), relative to the list's inner origin; the count when there is none.
short GetSwatchIndex(short x, short y, short per_row, short cell_width, short cell_height);

// The cells an update rectangle (relative to the list's inner origin) asks to be drawn: grid
// columns and visible rows, both ends included.
struct SwatchRange {
  short first_col = 0, last_col = -1, first_row = 0, last_row = -1;
};
SwatchRange swatch_range(const Rect& update, const SwatchGrid& grid);

// Notes a press on `index` (kNoSwatchPressed for none) and answers whether it is a double press:
// before the last press time plus `double_time`, within 2 pixels both ways, on the same index.
bool note_swatch_press(long when, Point where, short index, long double_time);

// Selects `index` and scrolls so that its row shows; false for an index outside the set.
bool ShowEntry(short index);

// The scroll bar: rows of the set, the first visible row, the rows a page shows.
struct SwatchScroll {
  short minimum = 0, maximum = 0, value = 0, page = 0;
};
SwatchScroll colorset_scroll_values();
// Rows an arrow held on the page part moves: half the maximum, at most the visible rows less 1,
// at least 2.
short colorset_page_step(short maximum, short visible);

// The swatch layout commands, by their dispatcher names ("increment_cs_width" ...); each refuses
// a locked set (alert 287), does nothing at its limit, else changes the value, rebuilds the window
// list, pushes the value into its category, scrolls to the top and marks the set changed.
enum class SwatchDimension { kWidth, kHeight, kCols, kRows };
enum class SwatchStep { kIncrement, kDecrement, kDouble, kHalve };
// The value a step gives within its dimension's limits (1-256 for sizes, 1-1024 for the grid).
short stepped_layout_value(SwatchDimension d, SwatchStep s, short value);
void change_swatch_layout(SwatchDimension d, SwatchStep s);
struct SwatchLayoutCommand {
  const char* name;
  void (*run)();
};
extern const SwatchLayoutCommand kSwatchLayoutCommands[16];

// Names on or off, the grid on or off (the values come back from where the off switch kept them).
void set_cs_text(bool on);
void set_cs_spacing(bool on);
void colorset_toggle_grid();
void colorset_toggle_name();
bool colorset_grid_shown();
bool colorset_name_shown();
// Both swatch sizes, without limits or the lock.
void colorset_set_swatch_size(short width, short height);

// Of the entries whose name holds `text` (case-sensitive), the one with the shortest name, the
// earlier on a tie; -1 for none.
short find_color_by_name(std::string_view text);

// A random variation of the entry's colour by its own variabilities.
uint32_t var_pixel(short index);

// A press that loads the entry: its variabilities become the brush's, its colour the edited one.
void load_swatch(short index);
// A press that stores the brush's colour into the entry (not while locked); the set is marked
// changed either way.
void store_swatch(short index);
