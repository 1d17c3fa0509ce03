// The raster engine's facade (one instance, RIP_instance()) and its engine-wide entry points.
// The combine set-up of the compositing core keeps its own header (IRIPCombine); IRIP inherits it.
#pragma once

#include <cstdint>

#include "raster/combine/CombineSetup.h"
#include "raster/HostInfo.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/RandomStreams.h"
#include "raster/tiles/ViewTracing.h"

class ITileManager;

struct RIPInfo {
  int32_t tiles_allocated;
  int32_t tiles_locked;  // locked or grabbed
  int32_t tiles_free;    // free and neither locked nor grabbed
};

class IRIP : public IRIPCombine {  // the combine set-up and state live in CombineSetup.h
 public:
  bool init();
  void SetFreeMemoryRequestCallback(bool (*cb)());
  void SetReportRipErrorCallback(void (*cb)(short, unsigned char*));
  void SetAbsorbtionDensityTables(short* absorption, unsigned char* density);
  void SetSystemPreferences(char const* volume);
  void SetTempFileName(unsigned char const* name);
  int SetPhysicalMemoryUsage(int percent);
  uint64_t GetTotalMemForApp();
  RIPInfo GetRIPInfo();
  view_tracing_proc get_view_tracing(short n);
  // The engine's singletons: the airbrush random data and the tile manager.
  RIP::RRandomData* GetRandomData();
  ITileManager* GetTileManager();

  // A new database on which new_database has run; returned even when not valid.
  IPictureDatabase* CreatePictureDatabase(int w, int h, uint32_t fill, tile_data_type type, double min = 0,
                                          double max = 0);
  IPictureDatabase* CreatePictureDatabase(int w, int h, IPictureDatabase const* model);
};

IRIP* RIP_instance();

bool RIP_init();
void RIP_cleanupTiles();
// Gives back the memory of the tiles no database holds, and the allocator's free pages with it.
void RIP_release_unused_tiles();
void RIP_SetFreeMemoryRequestCallback(bool (*cb)());
void RIP_SetReportRipErrorCallback(void (*cb)(short, unsigned char*));
void RIP_SetAbsorbtionDensityTables(short* absorption, unsigned char* density);
bool RIP_GetDiskError();
void RIP_SetDiskError(bool e);
bool RIP_GetTempFileOpen();
bool RIP_GetTempFileOverflow();
void RIP_SetTempFileOverflow(bool o);
bool RIP_write_dirty_buffer();
bool RIP_memory_prep(unsigned long long bytes);
long RIP_GetDesiredFreeMem();
ITile* RIP_grab_tile();
void RIP_ungrab_tile(ITile* tile);
view_tracing_proc RIP_get_view_tracing(short n);
