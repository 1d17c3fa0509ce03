// Shared set-up of the raster engine tests: a small tile budget and a clean manager per test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "raster/HostInfo.h"
#include "raster/MemoryHelpers.h"
#include "raster/PictureDatabase.h"
#include "raster/RandomStreams.h"
#include "raster/RIP.h"
#include "raster/TempFile.h"
#include "raster/TileManager.h"

namespace rastertest {

// Makes the tile budget exactly `tiles` (at least 8) by faking the physical memory size.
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

struct ErrorLog {
  static inline std::vector<short> errors;
  static void Record(short e, unsigned char*) { errors.push_back(e); }
};

class RasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ErrorLog::errors.clear();
    HostInfoStorage::pfnAppStopAlertCallback = ErrorLog::Record;
    HostInfoStorage::pfnAppFreeMemCallback = nullptr;
    SetTileBudget(64);
  }
  void TearDown() override {
    for (IPictureDatabase* d : dbs_) d->dispose_database();
    dbs_.clear();
    TempFile::SetIO(nullptr);
    ITileManager* m = ITileManager::instance();
    for (ITile* t = m->FirstTile(); t; t = t->list_next)
      if (t->GetFlag(kTileGrabbed)) m->ungrab_tile(t);
    m->SetDiskError(false);
    m->SetTempFileOverflow(false);
    m->free_mem(int64_t(1) << 40);
    // The next case starts with no temp file, none of this one's slots, and the default name and place.
    m->close_temp_file();
    unsigned char plain[] = "\x04temp";
    RIP_instance()->SetTempFileName(plain);
    RIP_instance()->SetSystemPreferences("");
    HostInfoStorage::pfnAppStopAlertCallback = nullptr;
    HostInfoStorage::pfnAppFreeMemCallback = nullptr;
  }

  IPictureDatabase* NewDb(int w, int h, uint32_t fill = 0, tile_data_type type = kTileDataColour) {
    IPictureDatabase* d = RIP_instance()->CreatePictureDatabase(w, h, fill, type);
    dbs_.push_back(d);
    return d;
  }
  void Forget(IPictureDatabase* d) { std::erase(dbs_, d); }

  std::vector<IPictureDatabase*> dbs_;
};

// A value that names its position, so misplaced pixels show.
inline uint32_t Pattern(int x, int y, uint32_t salt = 0) {
  return (uint32_t(y) * 7919u + uint32_t(x) * 104729u + salt * 2654435761u) | 1u;
}

}  // namespace rastertest
