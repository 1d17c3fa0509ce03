// The document file commands that work on the sketchbook: File > Save saves the open book and its
// page; and the digit test the iterative save numbers files with. The sketchbook stands above the documents:
// it installs what these commands call of it.
#pragma once

#include <string>

#include "kvcore/KVStringUTF8.h"

struct SketchbookHooks {
  // Saves the open book and its current page.
  void (*save_book)(bool notify) = nullptr;
};
SketchbookHooks& sketchbook_hooks();

// File > Save: the open book. The flags are accepted and not used.
void do_file_save(bool, bool, bool);
// Saves the open sketchbook (saveBook(true)).
void save_sketchbook();
// Whether the character at `index` is a decimal digit; false past the end.
bool isDigitAt(TKVStringUTF8 const& text, unsigned long index);
