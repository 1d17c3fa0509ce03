#include "raster/tiles/TileManager.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "raster/HostInfo.h"
#include "raster/tiles/PictureDatabase.h"

ITileManager* ITileManager::m_instance = nullptr;

namespace {

constexpr uint64_t kReservedForSystem = 201326592;  // 192 MB
constexpr uint64_t kMinimumForTiles = 16777216;     // 16 MB
constexpr uint32_t kMostTiles = 9319;
constexpr uint32_t kFewestTiles = 8;
constexpr uint64_t kGrowSlots = 100;
constexpr int kReserveCap = 136;

}  // namespace

ITileManager::ITileManager() = default;

ITileManager* ITileManager::instance() {
  if (!m_instance) m_instance = new ITileManager();
  return m_instance;
}

uint32_t ITileManager::ComputeMaximumTiles(uint64_t physical_bytes, uint32_t percent) {
  int64_t avail = int64_t(physical_bytes) - int64_t(kReservedForSystem);
  if (avail < int64_t(kMinimumForTiles)) avail = int64_t(kMinimumForTiles);
  uint64_t tiles = uint64_t(avail) / kTileAccountBytes * percent / 100;
  if (tiles > kMostTiles) tiles = kMostTiles;
  if (tiles < kFewestTiles) tiles = kFewestTiles;
  return uint32_t(tiles);
}

uint64_t ITileManager::PhysicalMemory() const {
  if (phys_override_) return phys_override_;
  long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page <= 0) return 0;
  return uint64_t(pages) * uint64_t(page);
}

void ITileManager::SetupMaximumTiles() { max_tiles = ComputeMaximumTiles(PhysicalMemory(), usage); }

bool ITileManager::init_tiles() {
  SetupMaximumTiles();
  // Blocks of half a tile or more (tiles, the display's whole kept tiles, window surfaces) are each
  // mapped on their own and unmapped when freed. Left to itself the allocator raises this bound
  // after the first large block it frees, and from then on freed tiles stay in its heap between
  // smaller blocks, where they can seldom be given back to the system.
  mallopt(M_MMAP_THRESHOLD, int(kTileBytes / 2));
  try {
    slot_map.assign(map_size, 0);
  } catch (std::bad_alloc const&) {
    return false;
  }
  return true;
}

uint64_t ITileManager::SetPhysicalMemoryUsage(int percent) {
  usage = percent < 0 ? 0 : uint32_t(percent);
  SetupMaximumTiles();
  if (n_tiles > max_tiles) return free_mem(int64_t(n_tiles - max_tiles) * int64_t(kTileAccountBytes));
  return n_tiles;
}

// ---- the tile list -------------------------------------------------------------------------

void ITileManager::ListAppend(ITile* t) {
  t->list_next = nullptr;
  t->list_prev = tail_;
  if (tail_) tail_->list_next = t;
  else head_ = t;
  tail_ = t;
  t->list_key = ++back_key_;
  if (t->lru == 0) NoteUnstamped(t);
}

void ITileManager::ListRemove(ITile* t) {
  if (t->list_prev) t->list_prev->list_next = t->list_next;
  else head_ = t->list_next;
  if (t->list_next) t->list_next->list_prev = t->list_prev;
  else tail_ = t->list_prev;
  t->list_prev = t->list_next = nullptr;
  t->list_key = 0;
}

void ITileManager::MoveToListBack(ITile* t) {
  if (!t || tail_ == t) return;
  ListRemove(t);
  ListAppend(t);
}

void ITileManager::MoveToListFront(ITile* t) {
  if (!t || head_ == t) return;
  ListRemove(t);
  t->list_prev = nullptr;
  t->list_next = head_;
  if (head_) head_->list_prev = t;
  else tail_ = t;
  head_ = t;
  t->list_key = --front_key_;
  if (t->lru == 0) NoteUnstamped(t);
}

ITile* ITileManager::AllocTile() {
  void* data = std::aligned_alloc(64, kTileBytes);
  if (!data) return nullptr;
  ITile* t = nullptr;
  if (!spare_records_.empty()) {
    t = spare_records_.back();
    spare_records_.pop_back();
    *t = ITile();
  } else if (!(t = new (std::nothrow) ITile())) {
    std::free(data);
    return nullptr;
  }
  t->SetStorage(static_cast<uint32_t*>(data));
  t->flags = kTileFree;
  return t;
}

void ITileManager::FreeTile(ITile* t) {
  if (!t) return;
  std::free(t->Storage());
  // The record stays, emptied, for the next AllocTile: index entries may still name it.
  *t = ITile();
  t->flags = 0;
  try {
    spare_records_.push_back(t);
  } catch (std::bad_alloc const&) {
    RebuildIndex();  // no entry names the record any more
    delete t;
  }
}

uint32_t ITileManager::free_tiles() const {
  uint32_t n = 0;
  for (ITile* t = head_; t; t = t->list_next)
    if (t->GetFlag(kTileFree) && !t->GetFlag(kTileLocked | kTileGrabbed)) ++n;
  return n;
}

uint32_t ITileManager::locked_tiles() const {
  uint32_t n = 0;
  for (ITile* t = head_; t; t = t->list_next)
    if (t->GetFlag(kTileLocked | kTileGrabbed)) ++n;
  return n;
}

// ---- choosing a tile -----------------------------------------------------------------------

ITile* ITileManager::get_free_tile(gft_types mode, uint32_t value) {
  // A tile whose pixels cannot be written out keeps them and is stamped as recently used, so
  // that the next walk passes it over for a clean tile; at most one try per tile.
  for (uint32_t tries = 0; tries <= n_tiles; ++tries) {
    ITile* best = ChooseTile(mode, value);
    if ((mode == kGetTileOrdinary || mode == kGetTileOrdinary2) && (!best || best->lru != 0) &&
        n_tiles < max_tiles) {
      if (ITile* t = AllocTile()) {
        ListAppend(t);
        ++n_tiles;
        return t;
      }
    }
    if (!best) return nullptr;
    if (!best->GetFlag(kTileFree)) {
      if (best->GetFlag(kTileScratch)) {
        best->init_tile();
      } else if (!flush_tile(best, true)) {
        best->UpdateLRUTime();
        continue;
      }
    }
    MoveToListBack(best);
    return best;
  }
  return nullptr;
}

ITile* ITileManager::grab_tile() {
  ITile* t = get_free_tile(kGetTileOrdinary);
  if (!t) return nullptr;
  t->SetFlag(kTileGrabbed | kTileLocked);
  t->DropPending();  // scratch memory: nothing of an earlier use is owed to it
  return t;
}

void ITileManager::ungrab_tile(ITile* t) {
  if (!t) return;
  t->init_tile();
  MoveToListFront(t);
}

// ---- paging --------------------------------------------------------------------------------

bool ITileManager::flush_tile(ITile* t, bool detach) {
  if (!t || !t->control) return false;
  if (t->GetFlag(kTileDirty) && !write_tile(t, t->control)) return false;
  // Making room may have disposed of the database the tile served; then it is free already.
  if (detach && t->control) {
    t->control->tile = nullptr;
    t->init_tile();
  }
  return true;
}

bool ITileManager::write_tile(ITile* t, ITileControl* c) {
  uint32_t value;
  if (tile_is_constant(t, value)) {
    c->constant = value;
    c->SetFlag(kCtlConstant);
    c->ClearFlag(kCtlLost);
    t->constant = value;
    t->ClearFlag(kTileDirty);
    t->SetFlag(kTileConstant);
    NoteConstant(t);
    free_tile_in_temp_file(c);
    return true;
  }
  if (!c->GetFlag(kCtlHasSlot)) {
    // Making room may call back into the host: the tile is pinned meanwhile so that nothing
    // the host does reuses or frees it.
    bool const was_pinned = t->GetFlag(kTileLocked);
    bool const attached = t->control == c;
    t->Lock();
    ITile* outer = writing_;
    writing_ = t;
    bool got = allocate_tile_in_temp_file(c);
    writing_ = outer;
    // The host disposed of the tile's database while making room; that reset the tile.
    if (attached && t->control != c) return true;
    if (!was_pinned) t->Unlock();
    if (!got) {
      // No room anywhere: the tile stays in memory, dirty, with all its pixels. A temp file
      // that could not be made was reported as such: one cause, one alert, so no full file.
      if (temp_open) ReportOverflow();
      return false;
    }
  }
  c->ClearFlag(kCtlLost);
  LockTile(t);
  bool ok = temp_file.Write(t->GetData(), kTileBytes, c->diskaddr);
  UnlockTile(t);
  // A failed write keeps the tile dirty so its pixels stay in memory; a write that went through
  // succeeds even while an earlier error waits for the host to clear the flag.
  if (!ok) {
    ReportDiskError();
    return false;
  }
  t->ClearFlag(kTileDirty);
  return true;
}

bool ITileManager::read_tile(ITile* t, uint64_t diskaddr) {
  if (!t || diskaddr == 0) return false;
  LockTile(t);
  bool ok = temp_file.Read(t->Overwrite(), kTileBytes, diskaddr);
  UnlockTile(t);
  if (!ok) ReportDiskError();
  return ok;
}

// A full or failing temp file is only flagged here, often from inside a pixel operation: the
// host's idle pass reads the flags, tells the user once and clears them.
void ITileManager::ReportOverflow() { temp_overflow = true; }

void ITileManager::ReportDiskError() { disk_error = true; }

bool ITileManager::write_dirty_buffer() {
  if (!temp_open) return false;
  ITile* best = nullptr;
  for (ITile* t = head_; t; t = t->list_next)
    if (t->GetFlag(kTileDirty) && t->control && (!best || t->lru < best->lru)) best = t;
  if (!best) return false;
  // A tile that cannot be written stays dirty: answering true for it would keep the idle loop
  // retrying at full speed, so only a write that went through counts.
  if (!write_tile(best, best->control)) return false;
  MoveToListBack(best);
  return true;
}

// ---- memory --------------------------------------------------------------------------------

uint64_t ITileManager::free_mem(int64_t bytes) {
  if (bytes < 0) return uint64_t(bytes);
  uint64_t want = (uint64_t(bytes) + kTileAccountBytes - 1) / kTileAccountBytes * kTileAccountBytes;
  uint64_t freed = 0;
  while (freed < want && n_tiles > 1) {
    ITile* t = get_free_tile(kGetTileReuseOnly);
    if (!t) break;
    ListRemove(t);
    FreeTile(t);
    --n_tiles;
    freed += kTileAccountBytes;
  }
  return freed;
}

uint32_t ITileManager::release_unused_tiles() {
  uint32_t released = 0;
  for (ITile* t = head_; t && n_tiles > kFewestTiles;) {
    ITile* const next = t->list_next;
    if (t->GetFlag(kTileFree) && !t->GetFlag(kTileLocked | kTileGrabbed) && !t->control && !t->pdb) {
      ListRemove(t);
      FreeTile(t);
      --n_tiles;
      ++released;
    }
    t = next;
  }
  return released;
}

bool ITileManager::memory_prep(uint64_t bytes) {
  if (n_tiles == 0) return true;
  uint64_t have = GetFreeMem();
  if (have >= bytes) return true;
  uint64_t need = bytes - have;
  return free_mem(int64_t(need)) >= need;
}

void ITileManager::virtual_reserve_pages(int count) {
  if (uint32_t(int64_t(n_tiles) - count) < kFewestTiles) count = int(n_tiles) - int(kFewestTiles);
  if (count > kReserveCap) count = kReserveCap;
  if (count < 2) return;
  ITile* got[kReserveCap];
  int n = 0;
  for (; n < count; ++n) {
    ITile* t = get_free_tile(kGetTileOrdinary);
    if (!t) break;
    t->Lock();
    got[n] = t;
  }
  for (int i = 0; i < n; ++i) got[i]->Unlock();
}

// ---- the temp file and its slots -----------------------------------------------------------

void ITileManager::SetTempFileName(unsigned char const* name) {
  if (!name || name[0] == 0) return;
  size_t len = std::min<size_t>(name[0], 63);
  temp_name.assign(reinterpret_cast<char const*>(name + 1), len);
}

bool ITileManager::open_temp_file(bool) {
  if (temp_open) return true;
  if (temp_name.empty()) temp_name = "temp";
  unsigned char const* loc = HostInfoStorage::tempFileLocation;
  std::string volume(reinterpret_cast<char const*>(loc + 1), std::min<size_t>(loc[0], 254));
  std::string folder = TempFile::ChooseFolder(volume);
  if (temp_file.Open(folder, temp_name) != 0) {
    std::string text = volume + "::" + temp_name;
    // Every page-out asks for the file again: tell the user once per place that fails.
    if (text == failed_open_) return false;
    failed_open_ = text;
    unsigned char ptext[256];
    size_t len = std::min<size_t>(text.size(), 255);
    ptext[0] = uint8_t(len);
    std::memcpy(ptext + 1, text.data(), len);
    HostInfoStorage::ReportError(kRipErrTempFileCreate, ptext);
    return false;
  }
  failed_open_.clear();
  slot_size = kTileBytes;
  temp_open = true;
  if (slot_map.size() < map_size) slot_map.resize(map_size);
  std::fill(slot_map.begin(), slot_map.end(), 0);
  slots = 1;  // slot 0 is never given out
  first_free_ = 1;
  return true;
}

bool ITileManager::close_temp_file() {
  if (!temp_open) return true;
  temp_file.Close();  // the file was unlinked when it was made
  temp_open = false;
  slots = 0;
  return true;
}

bool ITileManager::expand_temp_file(uint64_t last) {
  if (slots > last) return true;
  if (!temp_open && !open_temp_file()) return false;
  if (last + 1 > slot_map.size()) {
    size_t grown = std::max<size_t>((last + 1) * 3 / 2, slot_map.size() * 2);
    try {
      slot_map.resize(grown, 0);
    } catch (std::bad_alloc const&) {
      return false;
    }
  }
  uint64_t size = temp_file.Grow((last + 1) * slot_size);
  uint64_t have = size / slot_size;
  if (have >= last + 1) {
    slots = last + 1;
    return true;
  }
  if (have > slots) slots = have;
  return false;
}

bool ITileManager::FindFreeSlot(ITileControl* c) {
  for (uint64_t n = first_free_; n < slots; ++n) {
    if (slot_map[n]) continue;
    slot_map[n] = 1;
    first_free_ = n + 1;
    c->diskaddr = n * slot_size;
    c->SetFlag(kCtlHasSlot);
    return true;
  }
  first_free_ = slots;
  return false;
}

bool ITileManager::allocate_tile_in_temp_file(ITileControl* c) {
  for (;;) {
    if (temp_open && FindFreeSlot(c)) return true;
    if (expand_temp_file(slots + kGrowSlots)) continue;
    if (!temp_open) return false;
    // Near the end of the disk one more slot may still fit.
    if (expand_temp_file(slots)) continue;
    // The host gives up its oldest undo step, which releases slots.
    if (!HostInfoStorage::pfnAppFreeMemCallback || !HostInfoStorage::pfnAppFreeMemCallback()) return false;
    if (writing_ && writing_->control != c) return false;  // c went with the disposed database
  }
}

void ITileManager::free_tile_in_temp_file(ITileControl* c) {
  if (!c->GetFlag(kCtlHasSlot)) return;
  c->ClearFlag(kCtlHasSlot);
  if (slot_size) {
    uint64_t n = c->diskaddr / slot_size;
    if (n >= 1 && n < slot_map.size()) {
      slot_map[n] = 0;
      if (n < first_free_) first_free_ = n;
    }
  }
  c->diskaddr = 0;
}
