// The mosaic's records: outlines (closed 16.16 polygons), tiles and parameter sets, all taken from
// the one record table; the eight tile parameters of the tools; the coverage plane of a picture.
#pragma once

#include <cstdint>

#include "mosaic/RecordTable.h"
#include "raster/Queue.h"

class canvas;
class picture;

struct tile_point {
  int32_t x;
  int32_t y;
};

// left, top, right, bottom: the minimum and maximum x and y, 16.16.
struct fixed_bounds {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};
constexpr fixed_bounds kEmptyFixedBounds{0x7FFFFFFF, 0x7FFFFFFF, int32_t(0x80000001), int32_t(0x80000001)};

// n distinct vertices and a closing copy of the first behind them.
struct tile_boundary : queue {
  int16_t n;
  fixed_bounds bounds;
  tile_point* pts() { return reinterpret_cast<tile_point*>(this + 1); }
  tile_point const* pts() const { return reinterpret_cast<tile_point const*>(this + 1); }
};
// The largest outline: its record size n * 8 + 36 must stay a 16-bit signed value.
constexpr int kMaxOutlinePoints = 4091;

constexpr uint16_t kTileSelected = 0x1;
constexpr uint16_t kTileFound = 0x2;

struct mosaic_tile : queue {
  tile_boundary* outline;
  tile_boundary* outset;  // the outline widened by its set's grout width
  uint32_t color;         // low 24 bits
  int16_t attributes_index;
  uint16_t flags;
};

// The eight tile parameters in their stored order (16.16 each).
struct tile_parameters {
  int32_t width;
  int32_t length;
  int32_t pressure;
  int32_t grout;
  int32_t angle_spread;
  int32_t length_tolerance;
  int32_t width_tolerance;
  int32_t grout_tolerance;
  bool operator==(tile_parameters const&) const = default;
};
constexpr int kTileParameterCount = 8;

struct mosaic_attributes : queue {
  int16_t index;
  tile_parameters values;
};

// The tools' current settings, kept for the run of the program.
tile_parameters& mosaic_parameters();
tile_parameters default_tile_parameters();

// The mosaic's record table, made at start-up.
bool init_mosaic_allocation();
vlr_tab* mosaic_table();

tile_boundary* alloc_tile_boundary(int n);
tile_boundary* copy_tile_boundary(tile_boundary const* b);
void free_tile_boundary(tile_boundary* b);
mosaic_tile* alloc_mosaic_tile();
// Frees the outline, outset and tile; it must be out of every list.
void free_mosaic_tile(mosaic_tile* t);
mosaic_attributes* alloc_mosaic_attributes();
void free_mosaic_attributes(mosaic_attributes* a);

// A list head that was never made is an empty list: it is made here.
queue* tile_list(canvas* doc);
queue* attributes_list(canvas* doc);

// The index of the set with these values, appended with the next index when there is none; -1
// without memory.
int assign_mosaic_attributes_index(canvas* doc, tile_parameters const& values);
mosaic_attributes* find_mosaic_attributes(canvas* doc, int index);
mosaic_attributes* get_mosaic_attributes(int index);  // of the current document
int get_tile_count(canvas* doc);
// Frees every tile and parameter set of the document.
void dispose_mosaic(canvas* doc);
