// Shared set-up of the raster engine tests: a small tile budget and a clean manager per test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "raster/HostInfo.h"
#include "raster/MemoryHelpers.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/RandomStreams.h"
#include "raster/RIP.h"
#include "raster/tiles/TempFile.h"
#include "raster/tiles/Tile.h"
#include "raster/tiles/TileManager.h"
#include "TileBudget.h"

namespace rastertest {

using testtiles::SetTileBudget;

// Puts one class-wide value back as it was when the scope ends, so a test that changes it cannot
// leak the change into whichever test runs next.
template <class T>
class ScopedRestore {
 public:
  explicit ScopedRestore(T& place) : place_(place), saved_(place) {}
  ~ScopedRestore() { place_ = saved_; }
  ScopedRestore(const ScopedRestore&) = delete;
  ScopedRestore& operator=(const ScopedRestore&) = delete;

 private:
  T& place_;
  T saved_;
};

// Every host-info value (callbacks, colour-mix tables, temp-file folder), put back on scope exit.
class HostInfoSaver {
 public:
  HostInfoSaver() { std::memcpy(location_.data(), HostInfoStorage::tempFileLocation, location_.size()); }
  ~HostInfoSaver() { std::memcpy(HostInfoStorage::tempFileLocation, location_.data(), location_.size()); }
  HostInfoSaver(const HostInfoSaver&) = delete;
  HostInfoSaver& operator=(const HostInfoSaver&) = delete;

 private:
  ScopedRestore<decltype(HostInfoStorage::pfnAppStopAlertCallback)> alert_{
      HostInfoStorage::pfnAppStopAlertCallback};
  ScopedRestore<decltype(HostInfoStorage::pfnAppFreeMemCallback)> free_mem_{
      HostInfoStorage::pfnAppFreeMemCallback};
  ScopedRestore<decltype(HostInfoStorage::pfnPictureSize)> picture_size_{HostInfoStorage::pfnPictureSize};
  ScopedRestore<decltype(HostInfoStorage::absorption_table)> absorption_{HostInfoStorage::absorption_table};
  ScopedRestore<decltype(HostInfoStorage::density_table)> density_{HostInfoStorage::density_table};
  std::array<unsigned char, sizeof HostInfoStorage::tempFileLocation> location_;
};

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
  }

  IPictureDatabase* NewDb(int w, int h, uint32_t fill = 0, tile_data_type type = kTileDataColour) {
    IPictureDatabase* d = RIP_instance()->CreatePictureDatabase(w, h, fill, type);
    dbs_.push_back(d);
    return d;
  }
  void Forget(IPictureDatabase* d) { std::erase(dbs_, d); }

  // Destroyed after TearDown: the host info is back as the case found it.
  HostInfoSaver host_info_;
  std::vector<IPictureDatabase*> dbs_;
};

// A value that names its position, so misplaced pixels show.
inline uint32_t Pattern(int x, int y, uint32_t salt = 0) {
  return (uint32_t(y) * 7919u + uint32_t(x) * 104729u + salt * 2654435761u) | 1u;
}

}  // namespace rastertest
