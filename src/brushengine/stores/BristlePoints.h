// The state of one bristle of a computed brush, and where its liquid-ink path was last handed on:
// kept by the bristle, spray and knife brushes, read by the liquid-ink layer that lays their
// metaballs.
#pragma once

#include "brushengine/stores/AntiAliasedLine.h"
#include "raster/Pixel.h"

struct TBristlePoint {
  float prevX = 0, prevY = 0;
  float x = 0, y = 0;
  float offsetX = 0, offsetY = 0;  // pixels; radius units for a spray
  float unitX = 0, unitY = 0;      // the offset within the unit disc
  float radial = 0;                // distance from the centre, 0..1 of the layout radius
  CPixel chargeColor{0};
  CPixel color{0};
  CPixel wellColor{0};
  uint32_t depth = 0;
  float load = 0;
  bool hasLineState = false;
  CLineState lastSegment{0, 0, 0, 0};
  float volumeFactor = 1;
  float sizeFactor = 1;
  float contact = 1;  // written by the deformable model
  // The blending bristle's paint: how much it holds (its effective load is this up to 1), and its
  // own leaning between the stroke's mix and pure chance, 0.1 ... 1, drawn anew each stroke.
  float paintAmount = 0;
  float randomness = 0;
};

// Per bristle, for liquid-ink brushes: where its path was last handed on (picture pixels), the
// input point's values there (1.0 full scale), and the path still to go before its next metaball.
struct TVectorizationState {
  float x, y, pressure, tilt, bearing, wheel, to_next;
};
