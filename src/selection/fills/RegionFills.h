// Filling a rectangle of a picture with a paint source at an opacity: the whole rectangle, the
// rectangle weighted by the document's selection, or the mask values of the rectangle. Each saves
// the rectangle for undo first unless previewing, when the rows go to the preview sink instead of
// the picture. False only when row buffers cannot be had or the source cannot start.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;

// The paint sources: 0 the current colour, 1 the current gradient, 2 the clone source, 3 the
// current weave.
enum FillWith : short { kFillColour = 0, kFillGradient = 1, kFillClone = 2, kFillWeave = 3 };
constexpr short kFillSourceCount = 4;

struct FillSource {
  short with = kFillColour;
  uint32_t pix = 0;  // the colour, 0x00RRGGBB
};

// Starts the weave over `area` when `with` is the weave, and ends it with the scope; ok() is false
// when it could not start (other sources are always ok).
class WeaveSourceScope {
 public:
  WeaveSourceScope(short with, const Rect& area);
  ~WeaveSourceScope();
  WeaveSourceScope(const WeaveSourceScope&) = delete;
  WeaveSourceScope& operator=(const WeaveSourceScope&) = delete;
  bool ok() const { return ok_; }

 private:
  bool weave_ = false, ok_ = true;
};

// Whether a source can paint now (the gradient and clone source need theirs installed and set).
bool fill_source_available(short with);

// Where a previewing fill sends its rows: start gives the first row of the preview's image,
// next_scan finishes a row of `count` pixels and answers the step to the next, end finishes.
struct FillPreviewSink {
  uint32_t* (*start)() = nullptr;
  short (*next_scan)(uint32_t* row, short count) = nullptr;
  void (*end)(uint32_t* rows, short count) = nullptr;
};
extern FillPreviewSink fill_preview_sink;

// Told after each row a fill writes (a 16.16 fraction of its rows done); true stops the fill,
// which then returns false with `fill_stopped` set, leaving its undo frame to the caller.
extern bool (*fill_row_done)(long fraction);
extern bool fill_stopped;

// The preserve-transparency preference as the fills see it: a layer's transparency stays.
extern bool (*fill_preserve_transparency)();

// Every pixel of `rect` (the picture's coordinates).
bool fillselection(picture* pic, const Rect* rect, double opacity, bool preview, short undo_text,
                   const FillSource& source);
// Every pixel of `rect` weighted by the document's selection mask (its inverse with `outside`).
bool fillfrisket(picture* pic, const Rect* rect, bool outside, double opacity, bool preview, short undo_text,
                 const FillSource& source);
// The mask values of `rect`: of the selected mask channel when there is one, else the top bytes
// of the picture's pixels; with `keep_to_selection` only inside the selection.
bool fillmask(picture* pic, const Rect* rect, double opacity, bool preview, short undo_text,
              bool keep_to_selection, const FillSource& source);
