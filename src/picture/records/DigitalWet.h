// The digital-wet state of a picture: wet paint laid by the brush engine that has not dried into
// the picture's colour plane yet. The brush engine's wet media implement it; compositors only ask
// whether anything is wet and have the wet plane's values applied to colour runs.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;
class picture_database;

class DigitalWet {
 public:
  virtual ~DigitalWet() = default;
  // The state holds no wet paint.
  virtual bool AllDry() const = 0;
  // Apply n wet-paint values to n colour pixels in place: for a document (opaque) and for a layer.
  virtual void ApplyWetPaint(uint32_t* colour, uint32_t* wet, long n, long fringe) = 0;
  virtual void ApplyWetPaintLayer(uint32_t* colour, uint32_t* wet, long n, long fringe) = 0;
  // Where wet paint lies, in the picture's own coordinates (the display draws a layer over its
  // bounds and this area); empty when nothing is wet or the media do not keep it.
  virtual Rect GetWetRect() const { return Rect{0, 0, 0, 0}; }
  // Dries the wet paint into the picture's colour plane before its pixels are taken elsewhere;
  // false when it could not (nothing changed). Media without a drying step have nothing to do.
  virtual bool DryInto(picture*) { return true; }
  // A new state of the same media for another picture, given a wet-paint plane when `wet_plane`
  // (the transforms carry wet paint to the pictures they make); none when it cannot be made.
  virtual DigitalWet* MakeFor(picture*, bool) const { return nullptr; }
  // Prepares a copy of the picture's wet-paint plane for resampling.
  virtual void PrepareForResampling(picture*, picture_database&) {}
  // Finds again where wet paint lies after the wet-paint plane was written from outside.
  virtual void FindWetRect(picture*) {}

  // Wet paint was laid since the last diffusion: the brush engine's tile walk sets it for the
  // diffusing digital-wet brushes and clears it for the markers.
  bool diffusePending = false;
};

// The fringe setting passed to both; the brush engine sets it from the current variant.
extern long global_wet_fringe;
