// The file browser as a modal dialog: a folder's pictures as a grid of cells (preview, name, size
// and format), a scroll bar beside it, OK and Cancel under it. A click selects a cell, a double
// click on the selected one or OK chooses it; Return and Enter act as OK once a cell is selected,
// Escape as Cancel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>

#include "documents/files/FileBrowser.h"

constexpr std::int16_t kFileBrowserDialog = 61;
// The dialog's items; a double click on a selected cell ends the dialog as item 20.
constexpr int kBrowseOK = 1;
constexpr int kBrowseCancel = 2;
constexpr int kBrowseGrid = 3;
constexpr int kBrowseScrollBar = 4;
constexpr int kBrowseDoubleClick = 20;

// The browser's grid: the files in rows of `columns` cells, `visibleRows` of them shown from the
// top row on; at most one cell selected.
class BrowseGrid {
 public:
  BrowseGrid(std::vector<BrowseFile> files, int columns, int visibleRows);

  int columns() const { return columns_; }
  int visibleRows() const { return visibleRows_; }
  // ceil(files / columns).
  int rows() const;
  std::vector<BrowseFile> const& files() const { return files_; }

  // The first row shown; kept between 0 and rows − visibleRows.
  int topRow() const { return top_; }
  void scrollTo(int row);
  int lastTopRow() const;

  // The file of the cell under a point of the grid (its top left at 0, 0), taking the scroll
  // into account; −1 for a cell without a file or a point outside the cells.
  int fileAt(int x, int y) const;
  // Where file `index`'s cell lies in the grid now (it may be scrolled out of sight).
  int cellLeft(int index) const { return index % columns_ * kBrowseCellWidth; }
  int cellTop(int index) const { return (index / columns_ - top_) * kBrowseCellHeight; }

  // −1 when no cell with a file is selected.
  int selected() const { return selected_; }
  void select(int index);

 private:
  std::vector<BrowseFile> files_;
  int columns_;
  int visibleRows_;
  int top_ = 0;
  int selected_ = -1;
};

// The preview kept in the native document `path` (its thumbnail) as an image surface the caller
// destroys; null when the file has none or cannot be read.
cairo_surface_t* extract_thumbnail(std::string const& path);

// Draws one cell with its top left at (left, top): grey with the preview (or the no-preview text)
// and the name and size lines for a file, white for none; the frame inverted when selected.
// `preview` may be null.
void draw_browse_thumbnail(cairo_t* cr, int left, int top, BrowseFile const* file, cairo_surface_t* preview,
                           bool selected);

// Runs the browser on `folder` (only native documents with `nativeOnly`): true with the chosen
// file's name in `chosen`, false on Cancel or when there is no screen to show it on.
bool browser(std::string const& folder, std::string& chosen, bool nativeOnly);
