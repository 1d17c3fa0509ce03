// The brush engine's state record as the raster engine's colour routines and the picture's
// brush-time readers see it: the two colour-mix tables of the rendering framework and the flags
// that say how a brush reads the colour under it.
#pragma once

struct BrushStateRec {
  short* absorption_table = nullptr;       // 256 absorptions, one per channel value
  unsigned char* density_table = nullptr;  // channel values, by summed absorption
  // Painting on a layer picks up what lies below the layer where the layer is not opaque.
  unsigned char pick_up_underlying = 0;
  // The target layer's pixels carry the transparency coding; readers decode them to plain colour.
  unsigned char layer_alpha_write = 0;
};

// The brush engine's current state, and the pointer through which the colour
// routines reach it (it points at BSR from program start).
extern BrushStateRec BSR;
extern BrushStateRec* pBSR;
