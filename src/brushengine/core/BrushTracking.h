// One point of a stroke as the stroke driver hands it to the engine, and the state of a point
// along the stroke that every per-dab procedure reads.
#pragma once

#include <cstdint>

struct BrushSavePnt {
  int32_t x = 0;  // 16.16 picture coordinates
  int32_t y = 0;
  int32_t ticks = 0;
  int32_t pressure = 0;  // 16.16, 1.0 full
  int32_t tilt = 0;
  int32_t bearing = 0;  // 16.16 turns
  int32_t wheel = 0;
  int32_t rotation = 0;  // 16.16 turns
};

struct BrushTrackingState {
  BrushSavePnt* point = nullptr;
  int32_t velocity = 0;  // 16.16 pixels
  int32_t dir_x = 0;     // the unit direction, 16.16; (0, 0) before one is known
  int32_t dir_y = 0;
};
