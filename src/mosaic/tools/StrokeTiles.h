// Paths given to the tile walker: a pointer stroke's samples (thinned and smoothed), and the
// selection's outline, as a ring of tiles.
#pragma once

#include <cstdint>
#include <vector>

#include "mosaic/MosaicRecords.h"
#include "raster/RasterTypes.h"

class canvas;
struct frisket;

// One sample of a pointer stroke: its window point (whole pixels), its picture position (16.16),
// pressure (16.16) and time (ticks).
struct stroke_sample {
  Point window;
  tile_point at;
  int32_t pressure;
  long ticks;
};

// The lay tool's stroke from its samples: a sample too close to the last one taken is dropped;
// from the third on the middle of the last three is smoothed when it lies near their chord.
class MosaicStroke {
 public:
  explicit MosaicStroke(canvas* doc) : doc_(doc) {}
  void sample(stroke_sample const& s);
  // Passes the last sample on and ends the path; counts the stroke for memory clean-up.
  void finish();
  int accepted() const { return int(taken_.size()); }

 private:
  canvas* doc_;
  std::vector<stroke_sample> taken_;
};

// Tiles along one closed outline of n + 1 points (the last repeating the first); the walk starts
// `offset` along it and goes on past its start to close the ring.
void mosaic_stroke_points(canvas* doc, std::vector<tile_point> const& pts, int32_t offset);
void mosaic_stroke_selection(canvas* doc, frisket* path, int32_t offset);
// Tiles along the document's selection: round a rectangle, or along every rendered path.
void mosaic_stroke_all_selections(canvas* doc);
// A selection path filled with concentric rings of tiles, alternate rings staggered by half a
// tile; the whole selection's rendered paths (not a plain rectangle).
void mosaic_fill_selection(canvas* doc, frisket* path);
void mosaic_fill_all_selections(canvas* doc);
