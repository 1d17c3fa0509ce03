// The singleton that owns every tile in memory: the budget, the least-recently-used choice of a
// tile to reuse, paging to the temp file, slots and the aliasing used by undo.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "raster/tiles/Tile.h"
#include "raster/tiles/TempFile.h"

enum gft_types {
  kGetTileOrdinary = 0,
  kGetTileReuseOnly = 1,
  kGetTileOrdinary2 = 2,
  kGetTileConstantReuse = 3,
};

class ITileManager {
 public:
  static ITileManager* instance();

  // Budget and slot map; false when the slot map cannot be had.
  bool init_tiles();

  ITile* get_free_tile(gft_types mode, uint32_t value = 0);
  ITile* grab_tile();
  void ungrab_tile(ITile* tile);

  bool flush_tile(ITile* tile, bool detach);
  bool write_tile(ITile* tile, ITileControl* control);
  bool read_tile(ITile* tile, uint64_t diskaddr);
  bool write_dirty_buffer();  // writes the oldest dirty tile; true when one was written

  uint64_t free_mem(int64_t bytes);  // bytes freed; a negative request comes back unchanged
  // Gives the memory of the tiles that no database holds back, down to the fewest tiles kept: once
  // a document has closed, its tiles are not wanted again. The number of tiles given back.
  uint32_t release_unused_tiles();
  bool memory_prep(uint64_t bytes);
  uint64_t SetPhysicalMemoryUsage(int percent);
  void SetupMaximumTiles();
  // The budget for a physical memory size and percentage.
  static uint32_t ComputeMaximumTiles(uint64_t physical_bytes, uint32_t percent);
  // Replaces the physical memory size reported by the system (0: ask the system again).
  void SetPhysicalMemoryOverride(uint64_t bytes) { phys_override_ = bytes; }

  void virtual_reserve_pages(int count);

  void MoveToListFront(ITile* tile);
  void MoveToListBack(ITile* tile);

  bool open_temp_file(bool unused = false);
  bool close_temp_file();
  // Waits until the pages written so far have reached the disk; false when the file is not open.
  bool SyncTempFile() const { return temp_open && temp_file.Sync(); }
  bool cleanupTiles() { return close_temp_file(); }
  bool expand_temp_file(uint64_t last_slot);
  bool allocate_tile_in_temp_file(ITileControl* control);
  void free_tile_in_temp_file(ITileControl* control);

  ITile* AllocTile();
  void FreeTile(ITile* tile);

  short get_n_tiles() const { return short(n_tiles); }
  uint32_t GetNTiles() const { return n_tiles; }
  uint32_t GetMaxTiles() const { return max_tiles; }
  uint64_t GetTotalMemForApp() const { return uint64_t(max_tiles) * kTileAccountBytes; }
  uint64_t GetFreeMem() const {
    return n_tiles < max_tiles ? uint64_t(max_tiles - n_tiles) * kTileAccountBytes : 0;
  }
  long GetDesiredFreeMem() const { return desired_free; }
  bool GetDiskError() const { return disk_error; }
  void SetDiskError(bool e) { disk_error = e; }
  bool GetTempFileOpen() const { return temp_open; }
  bool GetTempFileOverflow() const { return temp_overflow; }
  void SetTempFileOverflow(bool o) { temp_overflow = o; }
  // name: length-prefixed; an empty or missing name changes nothing.
  void SetTempFileName(unsigned char const* name);
  std::string const& GetTempFileName() const { return temp_name; }
  std::string const& GetTempFilePath() const { return temp_file.Path(); }
  uint32_t GetUsage() const { return usage; }
  uint64_t GetSlots() const { return slots; }
  uint64_t GetSlotSize() const { return slot_size; }
  bool SlotInUse(uint64_t slot) const { return slot < slot_map.size() && slot_map[slot] != 0; }
  size_t GetMapSize() const { return slot_map.size(); }

  uint32_t free_tiles() const;
  uint32_t locked_tiles() const;

  // Walking the tile list (front to back).
  ITile* FirstTile() const { return head_; }

  // Called by the tiles: a tile was stamped as used, or went back to the unused state.
  void NoteStamped(ITile* tile);
  void NoteUnstamped(ITile* tile);

 private:
  ITileManager();
  void ListAppend(ITile* tile);
  void ListRemove(ITile* tile);
  uint64_t PhysicalMemory() const;
  bool FindFreeSlot(ITileControl* control);
  // Tells the host, once per episode, that pixels cannot be paged out.
  void ReportOverflow();
  void ReportDiskError();

  // The choice of get_free_tile: the unpinned tile with the smallest use stamp, the one nearer
  // the front of the list among equals (in mode 3 only a tile holding the wanted constant).
  // Kept in indexes that make it a few steps instead of a walk over every tile; each index
  // entry is a hint checked against the tile when it is looked at, and the indexes are rebuilt
  // from the list when they have gathered too many stale entries.
  ITile* ChooseTile(gft_types mode, uint32_t value);
  ITile* WalkForTile(gft_types mode, uint32_t value) const;  // the same choice by a walk
  ITile* FirstUnstamped();
  ITile* OldestStamped();
  ITile* OldestConstant(uint32_t value);
  void NoteConstant(ITile* tile);  // the tile now holds one value throughout
  void RebuildIndex();
  size_t IndexLimit() const { return 2 * size_t(n_tiles) + 256; }

  static ITileManager* m_instance;

  uint32_t max_tiles = 8;
  uint32_t n_tiles = 0;
  uint32_t usage = 75;
  bool temp_open = false;
  bool temp_overflow = false;
  long desired_free = 5000000;
  ITile* head_ = nullptr;
  ITile* tail_ = nullptr;
  TempFile temp_file;
  std::string temp_name;
  std::string failed_open_;       // the place the file could last not be made, already reported
  std::vector<uint8_t> slot_map;  // one byte per slot, 1 = in use; grows with the file
  size_t map_size = 1000;
  uint64_t slots = 0;  // slots the file holds, counting the reserved slot 0
  uint64_t slot_size = 0;
  bool disk_error = false;
  uint64_t phys_override_ = 0;
  uint64_t first_free_ = 1;   // no slot below this one is free
  ITile* writing_ = nullptr;  // the tile write_tile is finding a slot for

  struct StampEntry {
    uint64_t stamp;
    ITile* tile;
  };
  struct KeyEntry {
    int64_t key;
    ITile* tile;
  };
  int64_t front_key_ = 0, back_key_ = 0;
  // Stamped tiles in the order of their stamps (from by_stamp_head_ on).
  std::vector<StampEntry> by_stamp_;
  size_t by_stamp_head_ = 0;
  uint64_t last_stamp_ = 0;
  // Unstamped tiles: a heap with the smallest list key (the front-most tile) on top.
  std::vector<KeyEntry> unstamped_;
  // Stamped constant tiles by their constant: heaps with the oldest stamp on top.
  std::unordered_map<uint32_t, std::vector<StampEntry>> constant_;
  size_t constant_entries_ = 0;
  // False when the indexes cannot answer exactly (the use counter was set back, two tiles share
  // a stamp, or an unstamped tile holds a constant): rebuild them, or walk the list.
  bool index_exact_ = true;
  // Records of freed tiles: kept (without pixels) so that a stale index entry never points to
  // freed memory, and reused by AllocTile.
  std::vector<ITile*> spare_records_;
};
