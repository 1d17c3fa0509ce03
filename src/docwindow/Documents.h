// Open documents and their windows: opening a window for a document, switching
// the current document, redrawing one, forgetting a closed one; the screens
// windows go on; and zooming a document's view.
#pragma once

#include <vector>

#include "docwindow/view/DocPoints.h"
#include "raster/RasterTypes.h"

class canvas;
class TsryEditArea;

// The documents that have a window, oldest first.
std::vector<canvas*> const& open_documents();
// Takes a closed document out of the open documents (nothing when it is not there).
void forget_document(canvas* doc);

// Opens the window for a document (full screen, zoomed to fit) and makes it current; false when
// it could not (the document is then disposed).
bool make_edit_window(canvas* doc, bool isScratchPad = false);
// Gives `doc` (a document's embedded clone source, not an open document) a hidden window of its
// size with an edit area, so that it can be painted from as documents are; false when the window
// cannot be made. Closing it (TsryDocWindow::CloseFile) disposes of `doc`.
bool make_hidden_edit_window(canvas* doc);
// The screen took a new size: each window that covers the screen covers it again. The zoom
// and the picture's centre stay, so that a larger window shows more of the picture.
void fit_document_windows_to_screen();
// Makes a document (or none) current, telling both edit areas.
void make_buffer_active(canvas* doc);
void goto_buffer(canvas* doc);
// The current document changed to `doc` (or none): the tool that keeps a state of each document
// follows it; with the crop tool the selection is dropped, no layer stays selected and the
// property bar's numbers show the new document's rectangle.
void document_activated(canvas* doc);
// Redraws a document in its window.
void update_canvas(TsryEditArea& area);

// Zooms a view to `scale` (16.16) about `centre` (a picture point), or its current centre.
void zoom_window(long scale, TsryEditArea* area, DocPoint const* centre);
// Zooms so that the whole picture fits the window; never above 100 % unless `allowEnlarge`.
void zoom_to_fit(TsryEditArea* area, bool allowEnlarge);
void zoom_to_fit(bool allowEnlarge);
// The picture's size after the page rotation at 100 %.
void compute_picture_needed_size(short& height, short& width);

// The screens windows go on: here the one platform screen.
class Monitors {
 public:
  static Monitors& instance();
  void recalculate();
  int getNumber() const { return int(rects.size()); }
  Rect getRect(int i) const;
  // The monitor of the current document's window; the first without one.
  Rect getActive() const;
  // The monitor that holds most of `r`; ties keep the earlier one, none the first.
  Rect findBestMonitor(Rect const& r) const;
  // Moves `r` wholly onto the monitor that holds most of it (its top-left corner first when it is
  // larger than the monitor); true when it moved. Nothing is centred: the flag is unused.
  bool ensureVisible(Rect& r, bool centre);
  // The larger of the screen's horizontal and vertical resolution; an estimate from its width
  // when the system cannot say.
  float getDPI(int i) const;
  static bool queryDPI(float* x, float* y);
  static bool estimateDPI(int width, float* out);

 private:
  std::vector<Rect> rects;
};
