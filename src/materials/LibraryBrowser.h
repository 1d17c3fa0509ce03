// Choosing a library file of one kind of material: the program's open dialog showing only that
// kind's files, with the selected library's items previewed as a grid, a New Library button and
// a button to the page where more libraries are found. The library buttons and open-library
// commands of every material show it.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "materials/libraries/LibraryGrid.h"
#include "materials/libraries/LibraryKinds.h"

// What the browser asks of the program's open dialog.
struct LibraryDialogRequest {
  std::string title;
  std::string folder;                // where it starts; empty: the dialog's own choice
  std::vector<std::uint32_t> types;  // a file of one of these types, known by either extension
  struct Button {
    std::string caption;
    bool enabled = true;
  };
  std::vector<Button> buttons;  // New Library, then the web button
  // Draws the library at `path` (empty: none selected) into the pane.
  std::function<void(cairo_t* cr, const platform::Rect& pane, const std::string& path)> preview;
  int previewWidth = 0;
};

// The two buttons of the browser's custom area.
constexpr int kBrowserNewLibrary = 0;
constexpr int kBrowserWeb = 1;
// The preview pane's width: five cells and the frame.
constexpr int kBrowserPreviewWidth = 5 * kLibraryCellWidth + 1;

// Lets the user choose a library file of `kind` (1 to 10), starting in the folder of `path`:
// true with the chosen file's path in `path`; true with the new file's path after New Library;
// false (path as it was) when cancelled, after the web button, for another kind or when there is
// no dialog to ask in. The caller opens the file.
bool library_browser(short kind, std::string& path);

// Makes an empty library of `kind` where the save dialog says: true with its path. Resource
// kinds get a resource file (any file of that name goes first), portfolio kinds an empty
// portfolio file.
bool new_library(short kind, std::string& path);

// The library a preview shows, opened for the file selected and closed when another is selected
// (a library the program holds open already stays open).
class LibraryPreview {
 public:
  explicit LibraryPreview(short kind) : kind_(kind) {}
  ~LibraryPreview() { close(); }
  LibraryPreview(const LibraryPreview&) = delete;
  LibraryPreview& operator=(const LibraryPreview&) = delete;

  // Takes the file selected: the same file again opens nothing.
  void take(const std::string& path);
  void close();
  // The grid of the library in `pane`, 15 pixels short at the bottom, and its frame.
  void draw(cairo_t* cr, const platform::Rect& pane);
  const LibrarySource& source() const { return source_; }
  const std::string& path() const { return path_; }
  int opens() const { return opens_; }  // files opened so far

 private:
  short kind_;
  std::string path_;
  LibrarySource source_;
  bool ownsFile_ = false;
  int opens_ = 0;
};

// The dialog of an item a script names and the current library lacks.
constexpr short kLostItemDialog = 152;

// Tells the user that the library item `item` of library kind `kind` (1 papers) is missing and
// asks whether the script goes on: true for the first button, false for the second or when
// there is no dialog to ask in. Mode 0 or 1 chooses the texts.
bool handle_lost_lib_item(short kind, const std::string& item, short mode);
// The message it shows: `format` with its three "%s" filled by the kind's name, the item's name
// and the kind's name again.
std::string lost_item_message(const std::string& format, const std::string& kindName,
                              const std::string& item);
