// The blur kernel of Depth of Field: a square of cells around the centre pixel whose weights fall
// smoothly from 1 at the centre to 0 at the rim (1 - 3d^2 + 2d^3 of the normalised distance),
// normalised to sum to one in 16.16. A pixel is the direct weighted sum over its neighbourhood, so
// its cost grows with the square of the radius; the weights are integers so that the sum runs in
// integer arithmetic, and each row's zero corners are skipped.
#pragma once

#include <cstdint>
#include <memory>

#include "effects/core/RowBuffer.h"
#include "raster/RasterTypes.h"

class picture;
struct user_mask;

namespace effects {

class CAperture {
 public:
  // `radius` in 16.16; the cells run from floor(0.5 - r) to -floor(0.5 - r) on both axes.
  explicit CAperture(long radius);

  void GetRect(Rect& out) const { out = bounds_; }
  long GetMemoryRequired() const { return long(side()) * side() * 4; }
  long radius() const { return radius_; }
  short side() const { return short(bounds_.right - bounds_.left); }
  // Builds the weights; false only when they cannot be had.
  bool Compute();
  // The 16.16 weight of cell (x, y), offsets from the centre; 0 before Compute.
  int32_t weight(short x, short y) const;

  // `count` words of row `row` from column `col` of the picture's colour store, or of `mask`'s
  // store (its value in the low byte). Past an edge a wrapping picture repeats as a tile; any
  // other repeats its edge pixel with the top byte forced to 255 (clear).
  static void PBGetExtended(picture* pic, user_mask* mask, short row, short col, short count, uint32_t* dest);
  // The neighbourhood of pixel (v, h), row after row, side() words each.
  void Load(picture* pic, user_mask* mask, short v, short h, uint32_t* buffer) const;
  // One pixel from a loaded neighbourhood. `masked`: the top bytes are coverage and take part
  // (`inverted`: 255 is opaque); `mask_bytes`: the low bytes are mask values; neither: colour,
  // with a top byte of 0 for the caller to replace.
  uint32_t Integrate(const uint32_t* pixels, bool masked, bool inverted, bool mask_bytes) const {
    return IntegrateRows(pixels, side(), masked, inverted, mask_bytes);
  }
  // The same over a neighbourhood whose rows lie `stride` words apart.
  uint32_t IntegrateRows(const uint32_t* pixels, long stride, bool masked, bool inverted,
                         bool mask_bytes) const;

 private:
  Rect bounds_;
  long radius_;
  std::unique_ptr<RowBuffer> weights_;  // side * side int32 cells, row after row
  // Per row the first and one past the last cell of non-zero weight.
  std::unique_ptr<RowBuffer> spans_;
};

}  // namespace effects
