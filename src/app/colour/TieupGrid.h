#pragma once
// The tie-up grid of the Edit Weave dialog: a column per treadle and a row per shaft, numbered 1
// to 8 along the top and the left, a cell black where its treadle lifts its shaft.

#include <array>
#include <cstdint>
#include <optional>

#include <cairo.h>

#include "base/Geometry.h"

// What the grid shows: tie-up[treadle][shaft], 1 where the treadle lifts the shaft.
struct TieupView {
  using Tieup = std::array<std::array<std::uint8_t, 32>, 32>;
  const Tieup* tieup = nullptr;
  int shafts = 0;
  int treadles = 0;
};

struct TieupCell {
  int treadle;
  int shaft;
  bool operator==(const TieupCell&) const = default;
};

// The side of a cell: the item's width less 8, shared by the treadles; 0 without treadles.
int tieup_cell_size(int itemWidth, int treadles);
// The cell under `p` (item coordinates); none outside the cells.
std::optional<TieupCell> tieup_cell_at(int itemWidth, const TieupView& view, platform::Point p);
// Draws the grid into the item's rectangle `item`; without a tie-up the item is only erased.
void draw_tieup_grid(cairo_t* cr, const platform::Rect& item, const TieupView& view);
