// The sketchbook: the book of pages that documents live in. Until book files
// can be read and written, the sketchbook opens one page of an unnamed book at
// start-up and writes nothing: a new white canvas of the default size and
// resolution in a document window.
#pragma once

#include <string>
#include <vector>

#include "kvcore/KVStringUTF8.h"

class canvas;

// What the sketchbook needs of the document windows above it; installed by the shell.
struct SketchbookHooks {
  // Opens a window on a new document; false when it could not.
  bool (*make_edit_window)(canvas* doc) = nullptr;
  // The active monitor's size in pixels and its resolution in pixels per inch.
  void (*monitor_size)(int* width, int* height) = nullptr;
  double (*screen_resolution)() = nullptr;
};
SketchbookHooks& sketchbook_hooks();

class Sketchbook {
 public:
  static Sketchbook& getInstance();

  // Sets the model up at start-up and opens the current page; false ends the start-up.
  bool initInstance(short mode);
  // The page's display name: the book name and the page's place in the book.
  std::wstring getPageName(TKVStringUTF8 const& key) const;
  // The book's own name.
  std::wstring getBookName() const;
  std::vector<TKVStringUTF8> const& getPageKeys() const { return pageKeys; }

  // Pages of a new book: three quarters of the active monitor, at the screen's resolution.
  static void getDefaultPageSize(int* width, int* height, double* resolution);

 private:
  std::vector<TKVStringUTF8> pageKeys;
};
