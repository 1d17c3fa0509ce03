// Tiles laid along a path: the walker cuts the path into tiles and gaps of the current sizes,
// each tile is cut back from the outsets of the tiles it meets and painted at once; a finished
// path is recorded as one token and one undo step.
#pragma once

#include <cstdint>
#include <vector>

#include "mosaic/MosaicRecords.h"

class canvas;

constexpr short kUndoTextLayTiles = 157;

// The module state of the laying tools.
struct MosaicToolState {
  bool respect_edge = false;
  mosaic_tile* top_tile = nullptr;
  mosaic_tile* left_tile = nullptr;
  mosaic_tile* bottom_tile = nullptr;
  mosaic_tile* right_tile = nullptr;
  bool point_start = false;
  bool first_tile = false;                // the next tile is a stroke's first
  int tiles_laid = 0;                     // since the last memory clean-up
  std::vector<mosaic_tile*> saved_tiles;  // laid by the path being walked
};
MosaicToolState& mosaic_tool_state();

// A value varied at random by up to tolerance / 2 either way (16.16 both).
int32_t randomize(int32_t value, int32_t tolerance);
// A colour varied by the current brush's colour variability.
uint32_t compute_variable_clone_pixel(uint32_t colour);

void mosaic_first_point(tile_point p);
void mosaic_next_point(canvas* doc, tile_point p, int32_t pressure);
// Draws what is left, records the path's tiles and opens their undo step.
void mosaic_stroke_end(canvas* doc);
// Builds, cuts, stores and paints one tile between two cuts; false when none was laid.
bool lay_tile(canvas* doc, tile_point start, tile_point start_cut, int32_t start_width, tile_point end,
              tile_point end_cut, int32_t end_width, bool record);

// Four tiles just outside the canvas that keep later tiles a grout width from its edge; only on a
// canvas without tiles (else a beep). Off removes them.
bool turn_on_respect_edge(canvas* doc);
void turn_off_respect_edge(canvas* doc);
bool is_edge_tile(mosaic_tile const* t);
// Outsets that no longer fit the current grout width are made again.
void recompute_outsets(canvas* doc);
