// The file browser: a folder's image files as a grid of cells, each with its preview, name, size
// and format, chosen with a double click or OK. The scan, the sort, the grid's layout and the
// scaling of previews are here; the dialog draws and runs them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kvcore/strings/KVStringUTF8.h"

// A cell's size in pixels.
void get_browse_size(short& width, short& height);
constexpr short kBrowseCellWidth = 127;
constexpr short kBrowseCellHeight = 161;
constexpr short kBrowseThumbnail = 120;

// What a cell shows of one file.
struct BrowseFile {
  std::uint32_t type = 0;
  short width = 0;
  short height = 0;
  std::string name;  // the file's name as the file system holds it
};

// Name order of the browser: bytes compared as signed values up to the shorter length; with
// equal starts the shorter name first.
bool file_gtr(std::string const& a, std::string const& b);

// The folder's files of the types the browser lists ('RIFF' only with nativeOnly), each with its
// size from its format's header (0 × 0 when it cannot be read), sorted by file_gtr.
std::vector<BrowseFile> scan_browse_folder(std::string const& folder, bool nativeOnly);

// Where the dialog and its grid go on a screen area (the usable area: the screen less the menu
// bar, inset by 8): columns, visible rows and the window's rectangle.
struct BrowseLayout {
  int columns = 0;
  int visibleRows = 0;
  int left = 0, top = 0, width = 0, height = 0;
};
BrowseLayout browse_layout(int usableLeft, int usableTop, int usableWidth, int usableHeight);

// A preview of width × height scaled so its longer side fills the square (less 1 on each side),
// centred along the shorter side: its rectangle in the square's coordinates.
struct PreviewPlace {
  int left = 0, top = 0, width = 0, height = 0;
};
PreviewPlace place_preview(int width, int height, int square = kBrowseThumbnail);

// The text of a cell's second line: height, width and the type's name.
std::string browse_size_line(BrowseFile const& file);
