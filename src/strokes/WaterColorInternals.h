// What the watercolour layer's files share among themselves.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class water_color_layer;

// The stop alert shown when memory runs out.
constexpr short kWaterColorOutOfMemory = 11;

// Which plane a change saves for undo first.
enum WaterColorPlane : short {
  kTouchColour = 0,
  kTouchWater = 1,
  kTouchSuspendedDye = 3,
  kTouchPaperDye = 4,
};

// Saves the tiles of one plane of the layer that r (layer coordinates) touches into the canvas's
// newest undo frame, when undo is being saved for the layer's painting and the frame keeps a copy
// of that plane; otherwise only readies them for writing.
void water_color_touch(water_color_layer* l, WaterColorPlane plane, const Rect& r);
