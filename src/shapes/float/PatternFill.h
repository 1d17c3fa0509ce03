// A pattern fill laid over a target's pixels. Pattern pixel (0, 0) lies on document pixel
// (left, top) of the pattern's rectangle and the pattern repeats every width x height document
// pixels, so a text keeps its pattern where it is in the document whatever the view's zoom.
#pragma once

#include "picture/records/FloatGeometry.h"
#include "raster/Pixel.h"

class CColorPattern;

class PatternFill {
 public:
  PatternFill() = default;
  // `pattern` (null, or a plain colour: no fill) seen through `toTarget`, which maps document
  // pixels to the target's pixels.
  PatternFill(CColorPattern const* pattern, DTAffine2D const& toTarget);

  // False for a plain colour, an empty pattern or a transform that flattens the plane.
  bool Active() const { return pixels_ != nullptr; }
  // Target pixels x .. x + count - 1 of row y: each the pattern pixel under its centre, with the
  // top byte of `base` (the flat colour the pattern stands in for).
  void Row(long x, long y, long count, CPixel base, CPixel* out) const;
  // The pixel one Row of length 1 gives.
  CPixel At(long x, long y, CPixel base) const;
  // The same fill for a target whose pixel (0, 0) is pixel (dx, dy) of this one's.
  PatternFill Shifted(long dx, long dy) const;

 private:
  uint32_t const* pixels_ = nullptr;
  long width_ = 0, height_ = 0;
  // Target pixel centre to pattern space: p = (ia x + ic y + ie, ib x + id y + if).
  double ia_ = 1, ib_ = 0, ic_ = 0, id_ = 1, ie_ = 0, if_ = 0;
};

// One run of `count` target pixels from (x, y) composited with the fill through its coverage
// (16.16 values, or bytes for the second), `line` holding count pixels of room for the fill.
void composite_pattern_run(PatternFill const& fill, short method, int32_t opacity, CPixel* dst, long x,
                           long y, CPixel base, int32_t const* coverage, long count, CPixel* line);
void composite_pattern_run8(PatternFill const& fill, short method, int32_t opacity, CPixel* dst, long x,
                            long y, CPixel base, unsigned char const* coverage, long count, CPixel* line);
