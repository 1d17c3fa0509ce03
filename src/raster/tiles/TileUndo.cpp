// Tile-granular undo: saving live tiles into an undo database by aliasing their temp-file slots
// or by copying, giving untouched positions back at the end of a step, and swapping for undo/redo.
#include <algorithm>
#include <cstring>

#include "raster/tiles/PictureDatabase.h"
#include "raster/tiles/TileManager.h"

bool IPictureDatabase::alias_db(bool alias, IPictureDatabase* undo, int top, int left, int bottom,
                                int right) {
  if (!valid || !undo || !undo->valid) return false;
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min({bottom, int(ytiles) - 1, int(undo->ytiles) - 1});
  right = std::min({right, int(xtiles) - 1, int(undo->xtiles) - 1});
  // Aliasing writes nothing (dirty tiles are handed over), so no page-out is needed first.
  if (alias) undo_partner = undo;
  undo->SetLivePartner(this);
  for (int ty = top; ty <= bottom; ++ty) {
    for (int tx = left; tx <= right; ++tx) {
      ITileControl* lc = ControlAt(tx, ty);
      ITileControl* uc = undo->ControlAt(tx, ty);
      // A position is saved once per step: saving again would overwrite the first state. A
      // patched one becomes whole again, since the step goes on writing.
      if (uc->IsUndone()) {
        if (uc->IsPatched() && !undo->unpatch_position(short(tx), short(ty), this)) return false;
        continue;
      }
      if (alias) {
        if (!lc->alias_tile_for_undo(uc)) return false;
      } else if (lc->IsConstant()) {
        undo->detach_position(*uc);
        uc->flags = (uc->flags & kCtlUndone) | kCtlConstant;
        uc->constant = lc->constant;
      } else {
        ITile* lt = load_tile(short(tx), short(ty), false, false);
        if (!lt) return false;
        bool was_locked = lt->GetFlag(kTileLocked);
        lt->Lock();
        ITile* ut = undo->load_tile(short(tx), short(ty), true, true);
        if (!was_locked) lt->Unlock();
        if (!ut || ut->IsDiskFull()) return false;
        ut->CopyPixels(*lt);
      }
      uc->SetUndone();
    }
  }
  return true;
}

void IPictureDatabase::TouchTile(IPictureDatabase* undo, short tx, short ty) {
  // A position of one value throughout (a new layer's, mostly) is saved as that value: no tile
  // to fill and copy for the undo database, nor one to keep.
  if (valid && undo && undo->valid && tx >= 0 && ty >= 0 && tx < xtiles && ty < ytiles && tx < undo->xtiles &&
      ty < undo->ytiles) {
    ITileControl* lc = ControlAt(tx, ty);
    ITileControl* uc = undo->ControlAt(tx, ty);
    if (lc->IsConstant() && !uc->IsUndone()) {
      undo->detach_position(*uc);
      uc->flags = kCtlConstant | kCtlUndone;
      uc->constant = lc->constant;
    }
  }
  ITile* lt = load_tile(tx, ty, true, false);
  if (!lt || !undo || !undo->valid || tx >= undo->xtiles || ty >= undo->ytiles) return;
  ITileControl* uc = undo->ControlAt(tx, ty);
  // Saved already; a patched position becomes whole again, since the step goes on writing.
  if (uc->IsUndone()) {
    if (uc->IsPatched()) undo->unpatch_position(tx, ty, this);
    return;
  }
  bool was_locked = lt->GetFlag(kTileLocked);
  lt->Lock();
  ITile* ut = undo->load_tile(tx, ty, true, true);
  if (!was_locked) lt->Unlock();
  if (!ut || ut->IsDiskFull()) return;
  uc->SetUndone();
  ut->CopyPixels(*lt);
}

int IPictureDatabase::cleanup_aliased_pdb() {
  IPictureDatabase* live = live_partner;
  if (!live || live->undo_partner != this) return 0;
  live->undo_partner = nullptr;
  int failures = 0;
  long others = 0;
  int rows = std::min(ytiles, live->ytiles), cols = std::min(xtiles, live->xtiles);
  for (int ty = 0; ty < rows; ++ty) {
    for (int tx = 0; tx < cols; ++tx) {
      ITileControl* lc = live->ControlAt(tx, ty);
      ITileControl* uc = ControlAt(tx, ty);
      if (lc->IsAliased()) {
        uc->ClearUndone();
        if (!lc->unalias_tile_for_undo(uc)) ++failures;
      } else {
        ++others;
      }
    }
  }
  if (long(ITileManager::instance()->GetNTiles()) < 2 * others) live->flush_database();
  return failures;
}

void IPictureDatabase::SwapTileArrays(IPictureDatabase* other, bool packed, Rect& r) {
  int rows = std::min(ytiles, other->ytiles), cols = std::min(xtiles, other->xtiles);
  int const width = packed ? kTileRowBytes : kTileSide;
  auto clamp16 = [](int v) { return short(std::min(v, 32767)); };
  for (int ty = 0; ty < rows; ++ty) {
    for (int tx = 0; tx < cols; ++tx) {
      ITileControl* uc = other->ControlAt(tx, ty);
      if (!uc->IsUndone()) continue;
      // A patched position differs from this tile in its rectangle alone: that is what changes.
      if (uc->IsPatched()) {
        if (!swap_patch(short(tx), short(ty), *uc)) continue;
      } else {
        swap_tile_identities(short(tx), short(ty), other, short(tx), short(ty));
      }
      r.top = std::min<short>(r.top, clamp16(ty * kTileSide));
      r.left = std::min<short>(r.left, clamp16(tx * width));
      r.bottom = std::max<short>(r.bottom, clamp16(ty * kTileSide + kTileSide));
      r.right = std::max<short>(r.right, clamp16(tx * width + width));
    }
  }
}

void IPictureDatabase::swap_tile_identities(short tx, short ty, IPictureDatabase* other, short otx,
                                            short oty) {
  ITileControl* a = ControlAt(tx, ty);
  ITileControl* b = other->ControlAt(otx, oty);
  constexpr uint32_t kMoved = kCtlConstant | kCtlHasSlot;
  std::swap(a->diskaddr, b->diskaddr);
  std::swap(a->constant, b->constant);
  uint32_t fa = a->flags & kMoved, fb = b->flags & kMoved;
  a->flags = (a->flags & ~kMoved) | fb;
  b->flags = (b->flags & ~kMoved) | fa;
  std::swap(a->tile, b->tile);
  if (ITile* t = a->tile) {
    t->control = a;
    t->pdb = this;
    t->rect = TileRect(tx, ty);
  }
  if (ITile* t = b->tile) {
    t->control = b;
    t->pdb = other;
    t->rect = other->TileRect(otx, oty);
  }
}

Rect IPictureDatabase::GetUndoneRect() {
  Rect r{32767, 32767, -32767, -32767};
  int n = GetPositions();
  for (int i = 0; i < n; ++i) {
    if (!controls[i].IsUndone()) continue;
    Rect t = TileRect(i % xtiles, i / xtiles);
    r.top = std::min(r.top, t.top);
    r.left = std::min(r.left, t.left);
    r.bottom = std::max(r.bottom, t.bottom);
    r.right = std::max(r.right, t.right);
  }
  return r;
}

bool IPictureDatabase::pb_get_combined(IPictureDatabase* live, int v, int h, int n, uint32_t* buf) {
  if (n <= 0) return true;
  if (!valid || !live || !live->valid || v < 0 || h < 0 || v >= ytiles * kTileSide ||
      v >= live->ytiles * kTileSide)
    return false;
  int limit = std::min(xtiles, live->xtiles) * kTileSide;
  bool ok = h + n <= limit;
  n = std::min(n, limit - h);
  int const ty = v / kTileSide, r = v - ty * kTileSide;
  for_each_run_tile(h, n, kTileSide, [&](int tx, int start, int len, int done) {
    IPictureDatabase* src = ControlAt(tx, ty)->IsUndone() ? this : live;
    ITileControl* c = src->ControlAt(tx, ty);
    if (c->IsConstant()) {
      std::fill_n(buf + done, len, c->constant);
    } else if (ITile* t = src->GetLoadTile(short(ty), short(tx), false, nullptr)) {
      if (t->RowPending(r)) std::fill_n(buf + done, len, t->PendingValue());
      else std::memcpy(buf + done, t->Storage() + r * kTileSide + start, size_t(len) * 4);
    } else {
      ok = false;
    }
  });
  return ok;
}
