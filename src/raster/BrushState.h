// The brush engine's state record as the raster engine's colour routines see
// it: the two colour-mix tables of the rendering framework.
#pragma once

struct BrushStateRec {
  short* absorption_table = nullptr;       // 256 absorptions, one per channel value
  unsigned char* density_table = nullptr;  // channel values, by summed absorption
};

// The brush engine's current state, and the pointer through which the colour
// routines reach it (it points at BSR from program start).
extern BrushStateRec BSR;
extern BrushStateRec* pBSR;
