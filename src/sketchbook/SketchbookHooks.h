// What the sketchbook needs of the document windows and the screens above it; installed by the
// shell at start-up. An empty slot answers as if there were no window and a default screen.
#pragma once

#include <string>

class canvas;

struct SketchbookHooks {
  // Opens a window on a document; false when it could not.
  bool (*make_edit_window)(canvas* doc) = nullptr;
  // Closes the document's window without asking about changes (the document goes with it).
  void (*close_document_window)(canvas* doc) = nullptr;
  // The active monitor's size in pixels, and monitor 0's resolution in pixels per inch.
  void (*monitor_size)(int* width, int* height) = nullptr;
  double (*screen_resolution)() = nullptr;
  // After a page's window opened: the brush ghost redrawn, the layer controls refreshed.
  void (*page_activated)(canvas* doc) = nullptr;
  // The application's current document.
  canvas* (*current_document)() = nullptr;
  // The page window's title follows the page's name and place.
  void (*update_window_title)(canvas* doc) = nullptr;
  // The Edit menu's Cut, Copy and Paste states follow the current page.
  void (*update_cut_copy_paste_state)() = nullptr;
  // Whether the user stopped the last long operation.
  bool (*last_operation_aborted)() = nullptr;
  // A book was opened or saved under `path`: it goes to the top of the recent documents.
  void (*book_used)(std::wstring const& path) = nullptr;
};
SketchbookHooks& sketchbook_hooks();
