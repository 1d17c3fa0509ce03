// One 240 x 240 tile of 32-bit values in memory (ITile) and the per-position record that knows
// where a tile's pixels live (ITileControl): in memory, in a temp-file slot, or nowhere (constant).
#pragma once

#include <cstdint>
#include <cstring>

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
// An undo position that keeps only the rectangle of its tile that differs from the live tile.
constexpr uint32_t kCtlPatched = 0x100000;

class ITile {
 public:
  ITileControl* control = nullptr;
  uint32_t flags = kTileFree;
  uint64_t lru = 0;  // use stamp; 0 = not used since freed
  IPictureDatabase* pdb = nullptr;
  Rect rect{0, 0, 0, 0};
  uint32_t constant = 0;  // "const" of a constant tile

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
  // The tile's words, every row written. A tile may be given one value throughout without its
  // words being written (FillLater): its rows are written when first asked for, so that a first
  // stroke across a new layer writes the rows it paints, not the whole tile.
  uint32_t* GetData() const {
    if (pending_count_) FillPending();
    return data_;
  }
  uint32_t* RGetData() const { return GetData(); }
  // Row r's words (0 <= r < 240), written first when still pending.
  uint32_t* Row(int r) const {
    if (pending_count_ && RowPending(r)) FillRow(r);
    return data_ + r * kTileSide;
  }
  // Row r's words for a caller that writes every one of them: the row is no longer pending, and
  // its value is not written first.
  uint32_t* RowOverwritten(int r) {
    if (pending_count_ && RowPending(r)) {
      pending_rows_[r >> 6] &= ~(uint64_t(1) << (r & 63));
      --pending_count_;
    }
    return data_ + r * kTileSide;
  }
  // The tile's words with rows first..last (clamped to the tile) written.
  uint32_t* Rows(int first, int last) const;
  bool RowPending(int r) const { return (pending_rows_[r >> 6] >> (r & 63)) & 1; }
  bool HasPendingRows() const { return pending_count_ != 0; }
  uint32_t PendingValue() const { return pending_value_; }
  // Every word holds v from now on; none is written until its row is asked for.
  void FillLater(uint32_t v);
  // The words for a caller that writes every one of them: nothing stays pending.
  uint32_t* Overwrite() {
    DropPending();
    return data_;
  }
  void DropPending() {
    pending_count_ = 0;
    pending_rows_[0] = pending_rows_[1] = pending_rows_[2] = pending_rows_[3] = 0;
  }
  // Takes src's pixels; rows pending there stay pending here.
  void CopyPixels(ITile const& src);
  // The memory itself, whatever is pending: for the tile manager, which allocates and frees it.
  uint32_t* Storage() const { return data_; }
  void SetStorage(uint32_t* p) { data_ = p; }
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
  // Back to the free state; the constant and the pixels (pending rows too) keep their contents.
  void init_tile();

 private:
  void FillRow(int r) const;
  void FillPending() const;

  uint32_t* data_ = nullptr;  // kTileBytes, allocated with the tile
  // Rows still to be written with pending_value_, one bit each, and how many there are.
  mutable uint64_t pending_rows_[4] = {};
  mutable uint32_t pending_count_ = 0;
  uint32_t pending_value_ = 0;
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
  // A patched undo position's rectangle (tile coordinates, the first two words) and then its
  // words row after row, owned. One pointer, so that every position of every picture stays small.
  uint32_t* patch = nullptr;
  static constexpr int kPatchHeadWords = 2;
  Rect patch_rect() const {
    Rect r{0, 0, 0, 0};
    if (patch) std::memcpy(&r, patch, sizeof r);
    return r;
  }
  uint32_t* patch_words() const { return patch ? patch + kPatchHeadWords : nullptr; }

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
  bool IsPatched() const { return GetFlag(kCtlPatched); }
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
  // Frees a patched position's words; the position is then no longer patched.
  void drop_patch();
};

// True when all 57,600 words equal the first, which is stored in value in any case (a tile with
// pending rows: their value, and every written word must equal it).
bool tile_is_constant(ITile const* tile, uint32_t& value);
