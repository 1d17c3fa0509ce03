// What the colour and depth compositors share about one run: the part of it an item covers,
// reading a run of a plane along a row or down a column, and drawing a text item into it.
#pragma once

#include <cstdint>

#include "raster/PictureDatabase.h"
#include "raster/RasterTypes.h"

class text_cruiser;

// A run of n pixels: along row v from column h, or down column h from row v.
struct RunGeometry {
  bool column;
  int v, h, n;
  int across() const { return column ? h : v; }  // the row of a row run, the column of a column run
  int along() const { return column ? v : h; }   // where the run starts along its direction
  Rect rect() const {
    return column ? Rect{short(v), short(h), short(v + n), short(h + 1)}
                  : Rect{short(v), short(h), short(v + 1), short(h + n)};
  }
};

// The part of a run that an item covers along the run's direction.
struct Span {
  int src;  // first source position inside the item
  int k;    // output offset
  int m;    // length
};

// Clips a run starting at `start` with `n` pixels to an item whose extent along the run is
// [lo, hi) and whose origin along the run is `origin`; false when nothing is left.
bool clip_span(int start, int n, int lo, int hi, int origin, Span& sp);

// Reads n values of a plane: along row `across` from `along`, or down column `across` from row
// `along`; extended reads give the plane's fill outside it.
void read_run(IPictureDatabase* pdb, bool column, int across, int along, int n, uint32_t* buf, bool extended);

// Draws a text item into the run's buffer where the run meets the item's bounds.
void render_text_run(text_cruiser* t, RunGeometry const& g, uint32_t* out);
