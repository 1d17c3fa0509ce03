#include "raster/tiles/Tile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "raster/tiles/PictureDatabase.h"
#include "raster/tiles/TileManager.h"

uint64_t ITile::LRU = 1;

void ITile::UpdateLRUTime() {
  lru = LRU++;
  ITileManager::instance()->NoteStamped(this);
}

void ITile::init_tile() {
  control = nullptr;
  flags = kTileFree;
  lru = 0;
  pdb = nullptr;
  rect = Rect{0, 0, 0, 0};
  ITileManager::instance()->NoteUnstamped(this);
}

void ITile::FillLater(uint32_t v) {
  pending_value_ = v;
  pending_rows_[0] = pending_rows_[1] = pending_rows_[2] = ~uint64_t(0);
  pending_rows_[3] = (uint64_t(1) << (kTileSide - 192)) - 1;
  pending_count_ = kTileSide;
}

void ITile::FillRow(int r) const {
  std::fill_n(data_ + r * kTileSide, kTileSide, pending_value_);
  pending_rows_[r >> 6] &= ~(uint64_t(1) << (r & 63));
  --pending_count_;
}

void ITile::FillPending() const {
  if (pending_count_ == uint32_t(kTileSide)) {
    std::fill_n(data_, kTileWords, pending_value_);
  } else {
    for (int w = 0; w < 4; ++w)
      for (uint64_t bits = pending_rows_[w]; bits; bits &= bits - 1)
        std::fill_n(data_ + (w * 64 + std::countr_zero(bits)) * kTileSide, kTileSide, pending_value_);
  }
  pending_rows_[0] = pending_rows_[1] = pending_rows_[2] = pending_rows_[3] = 0;
  pending_count_ = 0;
}

uint32_t* ITile::Rows(int first, int last) const {
  if (pending_count_) {
    first = std::max(first, 0);
    last = std::min(last, kTileSide - 1);
    for (int r = first; r <= last; ++r)
      if (RowPending(r)) FillRow(r);
  }
  return data_;
}

void ITile::CopyPixels(ITile const& src) {
  if (&src == this) return;
  if (!src.pending_count_) {
    DropPending();
    std::memcpy(data_, src.data_, kTileBytes);
    return;
  }
  for (int r = 0; r < kTileSide; ++r)
    if (!src.RowPending(r)) std::memcpy(data_ + r * kTileSide, src.data_ + r * kTileSide, kTileRowBytes);
  std::copy_n(src.pending_rows_, 4, pending_rows_);
  pending_count_ = src.pending_count_;
  pending_value_ = src.pending_value_;
}

bool tile_is_constant(ITile const* tile, uint32_t& value) {
  uint32_t const* d = tile->Storage();
  if (tile->HasPendingRows()) {
    // Pending rows hold their value; the written ones must hold it too.
    uint32_t const v = tile->PendingValue();
    value = v;
    for (int r = 0; r < kTileSide; ++r) {
      if (tile->RowPending(r)) continue;
      uint32_t diff = 0;
      for (int k = 0; k < kTileSide; ++k) diff |= d[r * kTileSide + k] ^ v;
      if (diff) return false;
    }
    return true;
  }
  uint32_t v = d[0];
  value = v;
  // A few spread-out words first: most tiles differ somewhere among them.
  if (d[1] != v || d[239] != v || d[57360] != v || d[57599] != v || d[28800] != v) return false;
  uint32_t diff = 0;
  for (int i = 0; i < kTileWords; i += 8) {
    for (int k = 0; k < 8; ++k) diff |= d[i + k] ^ v;
    if (diff) return false;
  }
  return true;
}

void ITileControl::DirtyTile(ITile* t) {
  ClearFlag(kCtlConstant | kCtlAliased);
  t->ClearFlag(kTileConstant);
  t->SetFlag(kTileDirty);
}

namespace {

void SwapSlots(ITileControl* a, ITileControl* b) {
  uint32_t fa = a->flags & kCtlHasSlot, fb = b->flags & kCtlHasSlot;
  a->flags = (a->flags & ~kCtlHasSlot) | fb;
  b->flags = (b->flags & ~kCtlHasSlot) | fa;
  uint64_t da = a->diskaddr;
  a->diskaddr = b->diskaddr;
  b->diskaddr = da;
}

}  // namespace

// After aliasing, the undo control holds the current pixels and the live control reads through
// to them until its first write. A dirty live tile is not written out: it is handed to the undo
// control as it is, and the live position gets a copy only if it is read again in this step.
bool ITileControl::alias_tile_for_undo(ITileControl* undo) {
  ITileManager* mgr = ITileManager::instance();
  // Saved already in this step: the undo control owns the current pixels.
  if (IsAliased()) return true;
  // The undo stack aliases only while the temp file is open (it copies otherwise): the slot that
  // takes the current pixels over must exist already.
  if (!mgr->GetTempFileOpen()) return false;
  if (GetFlag(kCtlLost) || undo->GetFlag(kCtlLost)) return false;
  if (undo->tile && !mgr->flush_tile(undo->tile, true)) return false;
  // A pinned tile may still be written through a raw pointer: it stays with the live position
  // and its pixels are written out instead.
  if (tile && tile->GetFlag(kTileDirty) && tile->GetFlag(kTileLocked | kTileExcluded)) {
    if (!mgr->write_tile(tile, this)) return false;
  }
  if (tile && tile->GetFlag(kTileDirty)) {
    ITile* t = tile;
    tile = nullptr;
    t->control = undo;
    t->pdb = t->pdb ? t->pdb->GetUndoPartner() : nullptr;
    undo->tile = t;
    undo->ClearFlag(kCtlConstant);
    undo->constant = constant;
    SetFlag(kCtlAliased);
    return true;
  }
  if (GetFlag(kCtlLost) || undo->GetFlag(kCtlLost)) return false;
  SwapSlots(this, undo);
  undo->constant = constant;
  undo->flags = (undo->flags & ~kCtlConstant) | (flags & kCtlConstant);
  SetFlag(kCtlAliased);
  return true;
}

bool ITileControl::unalias_tile_for_undo(ITileControl* undo) {
  ITileManager* mgr = ITileManager::instance();
  if (!mgr->GetTempFileOpen() || !IsAliased()) return false;
  if (ITile* t = undo->tile) {
    // The saved pixels are the current ones: give the tile back rather than writing it.
    undo->tile = nullptr;
    if (tile) {
      if (t->GetFlag(kTileDirty)) tile->SetFlag(kTileDirty);
      t->init_tile();
      mgr->MoveToListFront(t);
    } else {
      t->control = this;
      t->pdb = t->pdb ? t->pdb->GetLivePartner() : nullptr;
      tile = t;
    }
  }
  // The undo control's form of the pixels (constant or a slot) is the current one.
  SwapSlots(this, undo);
  std::swap(constant, undo->constant);
  uint32_t fc = flags & kCtlConstant, uc = undo->flags & kCtlConstant;
  flags = (flags & ~kCtlConstant) | uc;
  undo->flags = (undo->flags & ~kCtlConstant) | fc;
  ClearFlag(kCtlAliased);
  return true;
}

void ITileControl::drop_patch() {
  delete[] patch;
  patch = nullptr;
  ClearFlag(kCtlPatched);
}

void ITileControl::cleanse_undo_tile() {
  drop_patch();
  ITileManager* mgr = ITileManager::instance();
  if (tile) {
    tile->init_tile();
    mgr->MoveToListFront(tile);
    tile = nullptr;
  }
  mgr->free_tile_in_temp_file(this);
}
