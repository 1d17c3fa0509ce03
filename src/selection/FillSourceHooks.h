// The paint sources the fill code draws with besides a flat colour, reached above this library:
// the current gradient, the clone source and the current weave. The art materials install the record at
// start-up; until then a fill has no gradient source.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

struct FillSourceHooks {
  // Brings the gradient's colour table up to date.
  void (*test_update_ramp)() = nullptr;
  // The fill rectangle and the seed point (the click) of the next gradient fill.
  void (*set_gradient_area)(const Rect& area, short seedX, short seedY) = nullptr;
  // Measures the area for the gradient's type: the rectangle's corners, or the runs of a bit set
  // over the rectangle (`rowBytes` a row, high bit first). Nonzero on success.
  short (*rectextents)() = nullptr;
  short (*bitsetextents)(const uint8_t* bits, long rowBytes) = nullptr;
  // `count` gradient colours for pixels x .. x + count - 1 of row y.
  void (*ramp_scan)(uint32_t* dest, short x, short y, short count) = nullptr;
  // `count` pixels of the clone source for document row y from column x, and whether there is one.
  void (*clone_get)(short y, short x, short count, uint32_t* dest) = nullptr;
  bool (*has_clone_source)() = nullptr;
  // Sets the current gradient's angle (16.16 radians) and marks it changed.
  void (*set_gradient_angle)(long angle) = nullptr;
  // The current weave over a rectangle (the caller's coordinates, the weave's origin at its
  // top-left): start answers 1, or 0 without a weave or memory; get gives `count` pixels of row v
  // from column h; end frees what start made. has_weave: whether there is a current weave.
  short (*weave_start)(const Rect& rect) = nullptr;
  void (*weave_get)(short v, short h, short count, uint32_t* out) = nullptr;
  void (*weave_end)() = nullptr;
  bool (*has_weave)() = nullptr;
};

FillSourceHooks& fill_source_hooks();

// Whether a gradient can fill now.
inline bool gradient_fill_available() {
  const FillSourceHooks& f = fill_source_hooks();
  return f.set_gradient_area && f.rectextents && f.ramp_scan;
}

// Whether the weave can fill now.
inline bool weave_fill_available() {
  const FillSourceHooks& f = fill_source_hooks();
  return f.weave_start && f.weave_get && f.weave_end && f.has_weave && f.has_weave();
}
