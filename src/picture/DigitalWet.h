// The digital-wet state of a picture: wet paint laid by the brush engine that has not dried into
// the picture's colour plane yet. The brush engine's wet media implement it; compositors only ask
// whether anything is wet and have the wet plane's values applied to colour runs.
#pragma once

#include <cstdint>

class DigitalWet {
 public:
  virtual ~DigitalWet() = default;
  // The state holds no wet paint.
  virtual bool AllDry() const = 0;
  // Apply n wet-paint values to n colour pixels in place: for a document (opaque) and for a layer.
  virtual void ApplyWetPaint(uint32_t* colour, uint32_t* wet, long n, long fringe) = 0;
  virtual void ApplyWetPaintLayer(uint32_t* colour, uint32_t* wet, long n, long fringe) = 0;
};

// The fringe setting passed to both; the brush engine sets it from the current variant.
extern long global_wet_fringe;
