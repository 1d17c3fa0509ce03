// One 240 x 240 tile of 32-bit values in memory (ITile) and the per-position record that knows
// where a tile's pixels live (ITileControl): in memory, in a temp-file slot, or nowhere (constant).
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class IPictureDatabase;
class ITileControl;
class ITileManager;

// Tile flags.
constexpr uint32_t kTileFree = 1;
constexpr uint32_t kTileLocked = 4;
constexpr uint32_t kTileDirty = 8;
constexpr uint32_t kTileExcluded = 32;
constexpr uint32_t kTileGrabbed = 64;
constexpr uint32_t kTileScratch = 128;
constexpr uint32_t kTileConstant = 0x8000;
constexpr uint32_t kTileLost = 0x80000;

// Control flags.
constexpr uint32_t kCtlConstant = 0x8000;
constexpr uint32_t kCtlHasSlot = 0x10000;
constexpr uint32_t kCtlUndone = 0x20000;
constexpr uint32_t kCtlAliased = 0x40000;
constexpr uint32_t kCtlLost = 0x80000;

class ITile {
 public:
  ITileControl* control = nullptr;
  uint32_t flags = kTileFree;
  uint64_t lru = 0;  // use stamp; 0 = not used since freed
  IPictureDatabase* pdb = nullptr;
  Rect rect{0, 0, 0, 0};
  uint32_t constant = 0;     // "const" of a constant tile
  uint32_t* data = nullptr;  // kTileBytes, allocated with the tile

  // Links of the manager's tile list, and the tile's place in it: a key that grows towards the
  // back, so that comparing keys compares places (0 for a record not in the list).
  ITile* list_prev = nullptr;
  ITile* list_next = nullptr;
  int64_t list_key = 0;

  static uint64_t LRU;  // global use counter, starts at 1; 64 bits so it never wraps

  bool GetFlag(uint32_t mask) const { return (flags & mask) != 0; }
  void SetFlag(uint32_t mask) { flags |= mask; }
  void ClearFlag(uint32_t mask) { flags &= ~mask; }
  void SetFlags(uint32_t f) { flags = f; }
  uint32_t GetFlags() const { return flags; }
  void Lock() { flags |= kTileLocked; }
  void Unlock() { flags &= ~kTileLocked; }
  void RLock() { Lock(); }
  void RUnlock() { Unlock(); }
  uint32_t* GetData() const { return data; }
  uint32_t* RGetData() const { return data; }
  ITileControl* GetControl() const { return control; }
  void SetControl(ITileControl* c) { control = c; }
  IPictureDatabase* GetPdb() const { return pdb; }
  void SetPdb(IPictureDatabase* p) { pdb = p; }
  Rect GetRect() const { return rect; }
  void SetRect(Rect const& r) { rect = r; }
  uint64_t GetLRU() const { return lru; }
  // Stamps the tile as just used (and tells the manager, which keeps tiles in order of use).
  void UpdateLRUTime();
  uint32_t GetConstValue() const { return constant; }
  void SetConstantValue(uint32_t v) { constant = v; }
  bool IsDiskFull() const { return GetFlag(kTileLost); }
  // Back to the free state; the constant and the pixels keep their contents.
  void init_tile();
};

// Hooks around direct pixel access by raw temp-file reads and writes; nothing to do here.
inline void LockTile(ITile*) {}
inline void UnlockTile(ITile*) {}
inline bool TileNeedLoad(ITile const* t) { return t == nullptr; }

class ITileControl {
 public:
  ITile* tile = nullptr;
  uint32_t flags = 0;
  uint32_t constant = 0;  // "const" of a constant position
  uint64_t diskaddr = 0;  // byte offset of the owned slot, 0 for none

  ITile* GetTile() const { return tile; }
  ITile* RGetTile() const { return tile; }
  void RSetTile(ITile* t) { tile = t; }
  bool GetFlag(uint32_t mask) const { return (flags & mask) != 0; }
  void SetFlag(uint32_t mask) { flags |= mask; }
  void ClearFlag(uint32_t mask) { flags &= ~mask; }
  void SetFlags(uint32_t f) { flags = f; }
  uint32_t GetFlags() const { return flags; }
  uint32_t GetConstValue() const { return constant; }
  void SetConstantValue(uint32_t v) { constant = v; }
  bool IsConstant() const { return GetFlag(kCtlConstant); }
  bool RIsConstant() const { return IsConstant(); }
  bool IsAliased() const { return GetFlag(kCtlAliased); }
  bool IsUndone() const { return GetFlag(kCtlUndone); }
  bool RIsUndone() const { return IsUndone(); }
  void SetUndone() { SetFlag(kCtlUndone); }
  void ClearUndone() { ClearFlag(kCtlUndone); }
  uint64_t GetDiskAddr() const { return diskaddr; }
  void SetDiskAddr(uint64_t a) { diskaddr = a; }
  void Clear() { *this = ITileControl(); }

  // Called whenever a tile is loaded or touched for writing: it now holds pixels of its own.
  void DirtyTile(ITile* t);
  // Hands the slot holding this (live) position's pixels to the undo control; see TileUndo.
  bool alias_tile_for_undo(ITileControl* undo);
  bool unalias_tile_for_undo(ITileControl* undo);
  // Drops the in-memory tile and the slot of this position.
  void cleanse_undo_tile();
};

// True when all 57,600 words equal the first, which is stored in value in any case.
bool tile_is_constant(ITile const* tile, uint32_t& value);
