// Undo positions that keep only the changed part of their tile: a stroke across a picture saves
// whole tiles while it paints, but changes a band of each; once the step is over the saved tiles
// shrink to the rectangles that differ from the live tiles.
#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "raster/tiles/PictureDatabase.h"
#include "raster/tiles/TileManager.h"

namespace {

// Below this many words a rectangle is kept instead of the tile; above it the tile is worth keeping
// whole (no copy to make, and it can be paged out).
constexpr int kMostPatchWords = kTileWords / 2;

// Keeps a tile from being chosen for reuse while another one is loaded; restores the pin it had.
class TilePin {
 public:
  explicit TilePin(ITile* t) : tile_(t), was_locked_(t && t->GetFlag(kTileLocked)) {
    if (tile_) tile_->Lock();
  }
  ~TilePin() {
    if (tile_ && !was_locked_) tile_->Unlock();
  }
  TilePin(TilePin const&) = delete;
  TilePin& operator=(TilePin const&) = delete;

 private:
  ITile* tile_;
  bool was_locked_;
};

// The bounding rectangle of the words that differ between two tiles, given by their rows; empty
// (top == bottom) when none does.
template <typename RowsA, typename RowsB>
Rect ChangedRect(RowsA const& a, RowsB const& b) {
  Rect r{kTileSide, kTileSide, 0, 0};
  for (int y = 0; y < kTileSide; ++y) {
    uint32_t const* pa = a(y);
    uint32_t const* pb = b(y);
    if (std::memcmp(pa, pb, kTileRowBytes) == 0) continue;
    int first = 0, last = kTileSide - 1;
    while (pa[first] == pb[first]) ++first;
    while (pa[last] == pb[last]) --last;
    r.top = std::min<short>(r.top, short(y));
    r.bottom = short(y + 1);
    r.left = std::min<short>(r.left, short(first));
    r.right = std::max<short>(r.right, short(last + 1));
  }
  if (r.bottom == 0) return Rect{0, 0, 0, 0};
  return r;
}

int RectWords(Rect const& r) { return (r.bottom - r.top) * (r.right - r.left); }

}  // namespace

int IPictureDatabase::compact_undo_tiles(IPictureDatabase* live, bool swapping) {
  if (!valid || !live || !live->valid || live == this) return 0;
  // Tiles still shared with the live database belong to a step not yet over.
  if (live->undo_partner == this) return 0;
  if (live->xtiles != xtiles || live->ytiles != ytiles) return 0;
  SetLivePartner(live);
  int freed = 0;
  for (short ty = 0; ty < ytiles; ++ty) {
    for (short tx = 0; tx < xtiles; ++tx) {
      ITileControl* uc = ControlAt(tx, ty);
      ITileControl* lc = live->ControlAt(tx, ty);
      if (!uc->IsUndone() || uc->IsPatched() || uc->IsAliased() || lc->IsAliased()) continue;
      if (uc->IsConstant()) {
        // A saved value holds no tile: dropped when the live position holds it as well, and made a
        // patch only when a swap follows, which then leaves the live position one value again.
        if (lc->IsConstant() && lc->constant == uc->constant) {
          detach_position(*uc);
          uc->flags = kCtlConstant;
          uc->constant = fill;
          continue;
        }
        if (!swapping || lc->IsConstant()) continue;
      }
      ITile* ut = nullptr;
      if (!uc->IsConstant()) {
        if (uc->tile && uc->tile->GetFlag(kTileLocked | kTileExcluded | kTileGrabbed)) continue;
        ut = load_tile(tx, ty, false, false);
        if (!ut) continue;
      }
      Rect r{0, 0, 0, 0};
      uint32_t* kept = nullptr;
      {
        TilePin pin(ut);
        ITile* lt = live->load_tile(tx, ty, false, false);
        if (!lt) continue;
        std::array<uint32_t, kTileSide> value_row;
        value_row.fill(uc->constant);
        auto saved_row = [&](int y) { return ut ? ut->Row(y) : value_row.data(); };
        r = ChangedRect(saved_row, [&](int y) { return lt->Row(y); });
        int const words = RectWords(r);
        if (words > kMostPatchWords) continue;
        if (words > 0) {
          kept = new (std::nothrow) uint32_t[size_t(words) + ITileControl::kPatchHeadWords];
          if (!kept) continue;
          static_assert(sizeof(Rect) == ITileControl::kPatchHeadWords * sizeof(uint32_t));
          std::memcpy(kept, &r, sizeof r);
          uint32_t* const into = kept + ITileControl::kPatchHeadWords;
          int const w = r.right - r.left;
          for (int y = r.top; y < r.bottom; ++y)
            std::memcpy(into + (y - r.top) * w, saved_row(y) + r.left, size_t(w) * 4);
        }
      }
      detach_position(*uc);
      ++freed;  // the saved tile, or the live one the swap gives up
      if (!kept) {
        uc->flags = kCtlConstant;
        uc->constant = fill;
        continue;
      }
      uc->flags = kCtlUndone | kCtlPatched;
      uc->constant = 0;
      uc->patch = kept;
    }
  }
  return freed;
}

bool IPictureDatabase::unpatch_position(short tx, short ty, IPictureDatabase* live) {
  ITileControl* uc = ControlAt(tx, ty);
  if (!uc->IsPatched()) return true;
  if (!live) live = live_partner;
  if (!live || !live->valid || live->xtiles != xtiles || live->ytiles != ytiles) return false;
  ITile* lt = live->load_tile(tx, ty, false, false);
  if (!lt) return false;
  TilePin pin(lt);
  ITileManager* mgr = ITileManager::instance();
  ITile* t = mgr->get_free_tile(kGetTileOrdinary);
  if (!t) return false;
  t->DropPending();
  t->CopyPixels(*lt);
  Rect const r = uc->patch_rect();
  uint32_t const* const words = uc->patch_words();
  int const w = r.right - r.left;
  for (int y = r.top; y < r.bottom; ++y)
    std::memcpy(t->Row(y) + r.left, words + (y - r.top) * w, size_t(w) * 4);
  uc->drop_patch();
  uc->flags = kCtlUndone;
  t->control = uc;
  uc->tile = t;
  t->constant = 0;
  t->flags = 0;
  t->pdb = this;
  t->UpdateLRUTime();
  t->rect = TileRect(tx, ty);
  uc->DirtyTile(t);
  return true;
}

bool IPictureDatabase::unpatch_all() {
  bool ok = true;
  for (short ty = 0; ty < ytiles; ++ty)
    for (short tx = 0; tx < xtiles; ++tx)
      if (ControlAt(tx, ty)->IsPatched()) ok &= unpatch_position(tx, ty);
  return ok;
}

bool IPictureDatabase::swap_patch(short tx, short ty, ITileControl& undo) {
  ITile* lt = load_tile(tx, ty, true, false);
  if (!lt) return false;
  Rect const r = undo.patch_rect();
  uint32_t* const words = undo.patch_words();
  int const w = r.right - r.left;
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* row = lt->Row(y) + r.left;
    std::swap_ranges(row, row + w, words + (y - r.top) * w);
  }
  // A tile left one value throughout (a stroke on blank paper undone) gives its pixels up: the
  // patch reads the value back when it is swapped in again.
  uint32_t value = 0;
  if (!lt->GetFlag(kTileLocked | kTileExcluded | kTileGrabbed) && tile_is_constant(lt, value)) {
    ITileControl* lc = ControlAt(tx, ty);
    detach_position(*lc);
    lc->flags = kCtlConstant;
    lc->constant = value;
  }
  return true;
}

size_t IPictureDatabase::PatchedWords() const {
  size_t words = 0;
  for (int i = 0; i < GetPositions(); ++i)
    if (controls[i].IsPatched()) words += size_t(RectWords(controls[i].patch_rect()));
  return words;
}

int IPictureDatabase::PatchedPositions() const {
  int n = 0;
  for (int i = 0; i < GetPositions(); ++i) n += controls[i].IsPatched() ? 1 : 0;
  return n;
}
