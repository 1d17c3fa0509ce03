// The colour-set window: the current colour set as a grid of named swatches in a floating window
// of its own, listed in the Window menu. Item 1 is the list: a press loads the swatch's colour,
// Option-press stores the current colour into it, a double press renames it. The window follows
// every change of the set or its layout (`redo_csw_list`).
#pragma once

#include <cairo.h>

#include <memory>
#include <vector>

#include "base/Event.h"
#include "colour/ColorSets.h"
#include "platform/controls/ScrollBar.h"
#include "raster/RasterTypes.h"

struct window_obj;
struct color_set_window_object;

namespace palettes {

constexpr short kColorSetListItem = 1;
// Window attribute set on the window when it is made.
constexpr long kColorSetWindowAttribute = 0x200000;

// The list's layout: columns fit the screen (less a 16-pixel margin and the scroll bar), cells
// hold the swatch, the spacing and the name, the list fills the window less the scroll bar.
struct CswListGeometry {
  short cols = 1, rows = 0;
  short cell_width = 0, cell_height = 0;
  Rect list{};
};
CswListGeometry csw_list_geometry(const ColorSetLayout& layout, short count, short screen_width,
                                  short scroll_bar_width, const Rect& port);

// A grid of cells each holding an entry index, one cell selected at most, scrolled by rows.
struct CswList {
  CswListGeometry geometry;
  std::vector<short> cells;  // entry index per cell, row by row
  short selected = -1;       // cell
  short scroll = 0;          // first visible row
  long last_time = 0;
  short last_cell = -1;
  // The cell under a point of the window (local); -1 outside the cells.
  short cell_at(Point where) const;
  // A press: selects the cell under the point; true when it is the list's double press (same
  // cell within the double-press time).
  bool click(Point where, long when, short* cell);
};

// The window's state; the window and its object exist once `make_csw` has run.
struct ColorSetWindowState {
  color_set_window_object* object = nullptr;
  CswList list;
  bool list_made = false;
  // Scrolls the list by rows, in the window's right column.
  std::unique_ptr<platform::ScrollBar> scroll_bar;
};

// The rows the list can scroll past: all rows less those the list shows whole.
short csw_scroll_maximum(const CswListGeometry& g);
// Moves the first visible row (kept within 0 and the maximum) and redraws the list.
void csw_scroll_to(short row);
// What a held scroll-bar part does: an arrow moves a row, the track a page of the visible rows
// less one (at least one), the thumb goes where it was dragged.
void csw_scroll_action(platform::ScrollBar& bar, platform::ControlPart part);
ColorSetWindowState& color_set_window();

// Makes the window (hidden unless the saved layout shows it) or, when it exists, takes its list
// down and hides it.
void make_csw();
void init_csw_list();
// Rebuilds the list after the set or its layout changed; nothing without the window.
void redo_csw_list();
void draw_color_thumbnail(cairo_t* cr, short index, const Rect& cell, bool selected);
void color_draw_item_proc(short item);
void CSW__process_item(window_obj* obj, short item, const platform::Event& event);
void CSW__go_away(window_obj* obj);
// Where the window stands (its content, global) and whether it shows, for the saved layout; false,
// nothing changed, without the window.
bool csw_place(Rect& content, bool& shown);
// 1 while the window shows, 0 while it is hidden, 2 (no value) before it is made: the Window
// menu's item follows this.
short csw_shown_value();
// The "Toggle Color Set Palette" command: shows or hides the window.
void toggle_color_set_palette();
// Takes the window and its object down (quit, tests).
void dispose_csw();

}  // namespace palettes
