// What the colour and depth compositors and the kinds' own drawing share about one run: the part of
// it an item covers, reading a run of a plane along a row or down a column, and combining an item's
// pixels into it with the combine procedure that was set up last.
#pragma once

#include <cstdint>

#include "raster/tiles/PictureDatabase.h"
#include "raster/RasterTypes.h"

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

// An item's part of a run as a compositor hands it to the item's kind.
struct ItemRun {
  RunGeometry g;          // the whole run
  Span sp;                // the part of it the item covers
  bool full_row = false;  // the display row: pixels combine at the run's own position
};

// Clips a run starting at `start` with `n` pixels to an item whose extent along the run is
// [lo, hi) and whose origin along the run is `origin`; false when nothing is left.
bool clip_span(int start, int n, int lo, int hi, int origin, Span& sp);

// Reads n values of a plane: along row `across` from `along`, or down column `across` from row
// `along`; extended reads give the plane's fill outside it.
void read_run(IPictureDatabase* pdb, bool column, int across, int along, int n, uint32_t* buf, bool extended);

// Combines m source pixels into dst with the current combine procedure.
void run_combine(uint32_t* dst, uint32_t* src, int m);
// The same down a column whose first pixel stands at (x, y).
void combine_column(uint32_t* dst, uint32_t* src, int m, int x, int y);
// Combines the two pixel pairs of a 2 x 2 neighbourhood whose pattern position is (cx, cy).
void combine_pairs(uint32_t* upper, uint32_t* lower, uint32_t* src_upper, uint32_t* src_lower, int cx,
                   int cy);
// The whole pixel nearest a 16.16 position.
inline int whole_pixel(long fixed) { return int((fixed + 0x8000) >> 16); }
