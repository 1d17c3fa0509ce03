// A reference layer's records: its transform and the levels of a source shown small.
#pragma once

#include <cstdint>

class picture;

// A reference layer's transform, every word 16.16: the origin in the source's (reference)
// coordinates, the forward matrix (instance per reference), its inverse, and where the origin lands
// in the layer's (instance) coordinates.
struct ref_trans {
  int32_t source_x = 0, source_y = 0;
  int32_t forwards_xx = 0, forwards_xy = 0, forwards_yx = 0, forwards_yy = 0;
  int32_t backwards_xx = 0, backwards_xy = 0, backwards_yx = 0, backwards_yy = 0;
  int32_t dest_x = 0, dest_y = 0;
  bool operator==(ref_trans const&) const = default;
};

// A source picture at full size and halved again and again: the levels a reference layer shown
// small renders from. Shared by the layers that use it; `references` counts them.
struct pyramid {
  static constexpr int kMaxLevels = 10;
  short levels = 0;
  short references = 0;
  picture* level[kMaxLevels] = {};  // level 0 is the source itself
  short rows[kMaxLevels] = {};
  short columns[kMaxLevels] = {};
};
