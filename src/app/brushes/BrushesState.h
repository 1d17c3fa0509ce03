// What the brush commands keep between calls: the capture dialog's crossfade and the brush size
// keys' pending rebuild. One record, reached through brushes_state(); a test that must start
// afresh assigns it a default record.
#pragma once

#include "app/brushes/BrushSizeCommands.h"
#include "materials/papers/PaperCapture.h"

struct BrushesState {
  // Capture Paper: the crossfade the dialog starts from, and its slider while it is open.
  int capture_crossfade = kFirstCrossfade;
  int slider_value = kFirstCrossfade;

  // The size keys' timer that rebuilds the dab once they rest.
  CBrushSizeCMDHelper brush_size;
};

BrushesState& brushes_state();
