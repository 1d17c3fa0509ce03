/*
 * Gives callers one place to set up and query the raster engine. The setters write to the static
 * fields of HostInfoStorage, while tile and memory calls are passed on to the single ITileManager.
 * The free functions at the end reach the same objects, some through RIP_instance() and others
 * straight through the manager, so both routes see the same state.
 */
#include "raster/RIP.h"

#include <malloc.h>

#include <cstring>
#include <new>

#include "raster/RandomStreams.h"
#include "raster/tiles/TileManager.h"

void (*HostInfoStorage::pfnAppStopAlertCallback)(short, unsigned char*) = nullptr;
bool (*HostInfoStorage::pfnAppFreeMemCallback)() = nullptr;
bool (*HostInfoStorage::pfnPictureSize)(picture*, short*, short*) = nullptr;
short* HostInfoStorage::absorption_table = nullptr;
unsigned char* HostInfoStorage::density_table = nullptr;
unsigned char HostInfoStorage::tempFileLocation[256] = {};

namespace {

// The tracing blends by the number of tiles they read.
struct TracingEntry {
  short tiles;
  view_tracing_proc proc;
};
// Searched from the top by get_view_tracing, so each tile count should appear once; a second entry
// for the same count would not be reached.
constexpr TracingEntry kTracing[] = {
    {2, tile_to_view_tracing},
    {3, tile_to_view_tracing3},
    {4, tile_to_view_tracing4},
    {5, tile_to_view_tracing5},
};

}  // namespace

IRIP* RIP_instance() {
  static IRIP rip;
  return &rip;
}

// The first call may build the airbrush table, which draws from the global rnd stream, so a seed
// meant to shape that table has to be set earlier. The result speaks for the tiles alone: without
// a table the tokens are simply 0.
bool IRIP::init() {
  RIP::RRandomData::instance();
  return ITileManager::instance()->init_tiles();
}

void IRIP::SetFreeMemoryRequestCallback(bool (*cb)()) { HostInfoStorage::pfnAppFreeMemCallback = cb; }

void IRIP::SetReportRipErrorCallback(void (*cb)(short, unsigned char*)) {
  HostInfoStorage::pfnAppStopAlertCallback = cb;
}

// Keeps the pointers and copies nothing, so both tables must stay alive and in place for as long
// as the engine may read them.
void IRIP::SetAbsorbtionDensityTables(short* absorption, unsigned char* density) {
  HostInfoStorage::absorption_table = absorption;
  HostInfoStorage::density_table = density;
}

// A null volume leaves the location cleared. The buffer is wiped before volume is read, so volume
// must not point into it.
void IRIP::SetSystemPreferences(char const* volume) {
  unsigned char* loc = HostInfoStorage::tempFileLocation;
  std::memset(loc, 0, sizeof HostInfoStorage::tempFileLocation);
  if (!volume) return;
  // At most 255 bytes (a length-prefixed name); the last byte always stays 0.
  size_t n = 0;
  while (n < 255 && volume[n] != 0) ++n;
  // The bytes go in unchanged, any length byte included, and a zero byte ends the copy: a name
  // starting with 0 leaves the location empty.
  std::memcpy(loc, volume, n);
  loc[255] = 0;
}

void IRIP::SetTempFileName(unsigned char const* name) { ITileManager::instance()->SetTempFileName(name); }

int IRIP::SetPhysicalMemoryUsage(int percent) {
  return int(ITileManager::instance()->SetPhysicalMemoryUsage(percent));
}

uint64_t IRIP::GetTotalMemForApp() { return ITileManager::instance()->GetTotalMemForApp(); }

RIPInfo IRIP::GetRIPInfo() {
  ITileManager* m = ITileManager::instance();
  return RIPInfo{int32_t(m->GetNTiles()), int32_t(m->locked_tiles()), int32_t(m->free_tiles())};
}

view_tracing_proc IRIP::get_view_tracing(short n) {
  for (auto const& e : kTracing)
    if (e.tiles == n) return e.proc;
  // A count outside the table, such as 1 or 6, gives null, so callers must test the result before
  // calling it.
  return nullptr;
}

RIP::RRandomData* IRIP::GetRandomData() { return RIP::RRandomData::instance(); }

ITileManager* IRIP::GetTileManager() { return ITileManager::instance(); }

// Null means that the object itself could not be allocated. A failure inside new_database is not
// reported here, so the caller must also check that the database is valid. No pointer to it is
// kept here.
IPictureDatabase* IRIP::CreatePictureDatabase(int w, int h, uint32_t fill, tile_data_type type, double min,
                                              double max) {
  auto* pdb = new (std::nothrow) IPictureDatabase();
  if (pdb) pdb->new_database(w, h, fill, type, min, max);
  return pdb;
}

IPictureDatabase* IRIP::CreatePictureDatabase(int w, int h, IPictureDatabase const* model) {
  auto* pdb = new (std::nothrow) IPictureDatabase();
  if (pdb) pdb->new_database(w, h, model);
  return pdb;
}

bool RIP_init() { return RIP_instance()->init(); }
void RIP_cleanupTiles() { ITileManager::instance()->cleanupTiles(); }
void RIP_release_unused_tiles() {
  // Freed blocks can stay in the allocator's heap, so the trim asks it to hand them back to the
  // system; it is skipped when no tile was released.
  if (ITileManager::instance()->release_unused_tiles() > 0) malloc_trim(0);
}
void RIP_SetFreeMemoryRequestCallback(bool (*cb)()) { RIP_instance()->SetFreeMemoryRequestCallback(cb); }
void RIP_SetReportRipErrorCallback(void (*cb)(short, unsigned char*)) {
  RIP_instance()->SetReportRipErrorCallback(cb);
}
void RIP_SetAbsorbtionDensityTables(short* absorption, unsigned char* density) {
  RIP_instance()->SetAbsorbtionDensityTables(absorption, density);
}
bool RIP_GetDiskError() { return ITileManager::instance()->GetDiskError(); }
void RIP_SetDiskError(bool e) { ITileManager::instance()->SetDiskError(e); }
bool RIP_GetTempFileOpen() { return ITileManager::instance()->GetTempFileOpen(); }
bool RIP_GetTempFileOverflow() { return ITileManager::instance()->GetTempFileOverflow(); }
void RIP_SetTempFileOverflow(bool o) { ITileManager::instance()->SetTempFileOverflow(o); }
bool RIP_write_dirty_buffer() { return ITileManager::instance()->write_dirty_buffer(); }
bool RIP_memory_prep(unsigned long long bytes) { return ITileManager::instance()->memory_prep(bytes); }
long RIP_GetDesiredFreeMem() { return ITileManager::instance()->GetDesiredFreeMem(); }
ITile* RIP_grab_tile() { return ITileManager::instance()->grab_tile(); }
void RIP_ungrab_tile(ITile* tile) { ITileManager::instance()->ungrab_tile(tile); }
view_tracing_proc RIP_get_view_tracing(short n) { return RIP_instance()->get_view_tracing(n); }
