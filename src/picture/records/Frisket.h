// A selection path as the layer tree sees it: its flag word and whether it holds point data.
#pragma once

#include <cstdint>

#include "raster/Queue.h"

constexpr uint32_t kFrisketOutlined = 0x2;
constexpr uint32_t kFrisketRepresentative = 0x1000;
constexpr uint32_t kFrisketRendered = 0x2000;  // a bezier path

struct frisket : queue {
  frisket() {
    next = prev = nullptr;
    initqueue(&members);
  }
  uint32_t flags = 0;
  void* points = nullptr;  // the outline's point data, none when absent (owned by the path code)
  bool group = false;
  queue members;
  int32_t feather_radius = 0;
};
