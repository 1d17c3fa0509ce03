// The raster engine's tile budget for tests: exactly `tiles` (at least 8), set by faking the size
// of the machine's physical memory, so a test can make planes page.
#pragma once

#include <cstdint>

#include "raster/tiles/TileManager.h"

namespace testtiles {

inline void SetTileBudget(uint32_t tiles) {
  ITileManager* m = ITileManager::instance();
  constexpr uint64_t kSystem = 201326592, kMin = 16777216;
  if (tiles * kTileAccountBytes >= kMin) {
    m->SetPhysicalMemoryOverride(kSystem + uint64_t(tiles) * kTileAccountBytes);
    m->SetPhysicalMemoryUsage(100);
  } else {
    m->SetPhysicalMemoryOverride(kSystem + kMin);
    m->SetPhysicalMemoryUsage(int((tiles * 100 + 71) / 72));
  }
}

}  // namespace testtiles
