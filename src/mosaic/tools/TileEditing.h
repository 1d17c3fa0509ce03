// The tile editing tools of the mosaic: erasing along a stroke, recolouring by mode, selecting,
// colouring the selected tiles, and the colour search that selects the connected tiles of a
// colour range.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "mosaic/MosaicRecords.h"
#include "mosaic/tools/MosaicTokens.h"
#include "mosaic/tools/StrokeTiles.h"

class canvas;
struct undo_stack_entry;

// How the colour tool changes a tile: the current colour varied, 10% toward black, toward white,
// toward the current colour, or the tile's own colour varied.
enum class TileColourMode : short { kColour = 1, kDarken = 2, kLighten = 3, kTint = 4, kVary = 5 };
// The mode of one click: Shift swaps darken and lighten; Option or Control makes colour darken
// (lighten with Shift).
TileColourMode click_colour_mode(TileColourMode chosen, bool shift, bool option_or_control);
uint32_t tile_colour_by_mode(uint32_t old_colour, TileColourMode mode, uint32_t current);

// The erase tool's stroke: each sample taken (as the lay tool takes them) erases the tile under
// it, edge tiles excepted, all in one undo step; the erased tiles are recorded at the end.
class MosaicEraseStroke {
 public:
  explicit MosaicEraseStroke(canvas* doc) : doc_(doc) {}
  void sample(stroke_sample const& s);
  void finish();
  int erased() const { return int(erased_.size()); }

 private:
  canvas* doc_;
  bool any_ = false;
  stroke_sample last_{};
  undo_stack_entry* frame_ = nullptr;
  std::vector<tile_location> erased_;
};

// The colour tool's drag: every tracking event over a tile changes it again; one undo step, and
// the tiles changed are recorded at mouse-up.
class MosaicColourStroke {
 public:
  MosaicColourStroke(canvas* doc, TileColourMode mode, uint32_t current)
      : doc_(doc), mode_(mode), current_(current) {}
  void track(tile_point at);
  void finish();

 private:
  canvas* doc_;
  TileColourMode mode_;
  uint32_t current_;
  undo_stack_entry* frame_ = nullptr;
  std::vector<mosaic_tile*> changed_;
};

void select_all_tiles(canvas* doc, bool selected);
// Keys c, t and v: every selected tile coloured (the current colour varied), tinted toward the
// current colour, or varied, in one undo step; recorded. False when no tile was selected.
bool colour_selected_tiles(canvas* doc, TileColourMode mode, uint32_t current);

// The selection tool's colour set: marked hues and the saturation and value ranges seen.
struct TileColourSet {
  bool tables = false;
  std::array<bool, 256> hue_marked{};
  int min_sat = 255, max_sat = 0, min_val = 255, max_val = 0;
  std::array<bool, 256> hue_in{}, sat_in{}, val_in{};
  void start(uint32_t colour);
  void add(uint32_t colour);
  // The hues outside the longest run of unmarked ones, and the tables of the three ranges.
  void compute();
  bool contains(uint32_t colour) const;
};
TileColourSet& tile_colour_set();
// Selects the tile under the point and every tile of a colour in the set connected to it through
// overlapping outset boxes; false when no tile lies under the point.
bool tile_seed_search(canvas* doc, tile_point at);
