// The grid of a library's items that the browser's preview and the mover's two lists show: how
// many cells fit a rectangle, which items a library holds in reading order, and one cell drawn.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/Geometry.h"

struct portfolio_port;
struct scr_file;

// Browser cells carry the icon and its name; mover cells the icon alone.
constexpr int kLibraryCellWidth = 40;
constexpr int kBrowserCellHeight = 55;
constexpr int kMoverCellHeight = 40;

struct LibraryGridShape {
  int columns = 0;      // (width + 1) / 40
  int visibleRows = 0;  // (height + 1) / cell height
  int cellHeight = 0;
  int rows = 0;         // ceil(items / columns)
  platform::Rect view;  // the rectangle's top left, columns x 40 by visibleRows x cell height
};
LibraryGridShape library_grid_shape(const platform::Rect& rect, bool mover, int items);

// Where a library's items come from: a resource file (its reference, -1 for none), one or two
// portfolio files (the second's items follow the first's), or a script data file.
struct LibrarySource {
  std::int16_t file = -1;
  portfolio_port* portA = nullptr;
  portfolio_port* portB = nullptr;
  scr_file* script = nullptr;
  bool open() const { return file != -1 || portA || portB || script; }
};

// One cell of a list: the item's name (empty for a cell past the last item).
struct LibraryGrid {
  LibraryGridShape shape;
  std::vector<std::string> names;
  int top = 0;  // the first row shown (the list scrolled)
  // The cell under a point of the list's rectangle, or -1.
  int cellAt(platform::Point p) const;
  platform::Rect cellRect(int cell) const;
};

// The names of a library's items in reading order: a resource file's items of `itemType` in
// index order (that file alone), the top-level items of portfolio A and then B, or a script data
// file's scripts but the one being recorded into now.
std::vector<std::string> library_item_names(const LibrarySource& source, std::uint32_t itemType);
// A fresh grid of the library in `rect`: an empty one for a closed library.
LibraryGrid redo_list_display(const LibrarySource& source, std::uint32_t itemType, const platform::Rect& rect,
                              bool mover);

// Draws one cell: white when empty, else light grey with a black frame, the item's 30 x 30
// picture (its kind's picture, a portfolio item's or a script's thumbnail; the grey placeholder
// when it cannot be had), its name below unless `noLabel`, a red frame when `selected`.
void draw_library_item_icon(cairo_t* cr, short kind, const LibrarySource& source, const std::string& name,
                            const platform::Rect& cell, bool selected, bool noLabel);
// Every visible cell of a grid, then its frame (the rectangle enlarged by one at the bottom and
// right).
void draw_library_grid(cairo_t* cr, short kind, const LibrarySource& source, const LibraryGrid& grid,
                       int selected, bool noLabel);
