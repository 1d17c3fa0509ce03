// Creation, disposal and tile loading of picture databases.
#include "raster/tiles/PictureDatabase.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "raster/math/FixedMath.h"
#include "raster/tiles/TileManager.h"

// Manages the grid of tile controls behind one plane of values, from creation to disposal.
// new_database sizes the grid and init_database sets each position to the fill constant, so a new
// plane owns no tiles. load_tile later gives a position memory, filled from its constant, its
// temp-file slot or the undo partner, and GetLoadTile, run_tile and reserve_for_run build on it.
// free_database must run before the control array is deleted, since tiles, slots and partner links
// still refer to it.
IPictureDatabase::~IPictureDatabase() {
  if (controls) {
    free_database();
    delete[] controls;
    controls = nullptr;
  }
}

uint32_t IPictureDatabase::LostValue() const {
  if (type == kTileDataColour) return 0x00FF003F;
  if (type == kTileDataWatercolour) return 0x3FF000FF;
  return fill;
}

// With tx = 136 the left edge is 32640 and the right edge would be 32880, so 32767 is stored and
// the rectangle is narrower than a tile.
Rect IPictureDatabase::TileRect(int tx, int ty) const {
  // The last tile of a plane 32,767 values across reaches past what 16 bits hold.
  auto edge = [](int v) { return short(std::min(v, 32767)); };
  return Rect{edge(ty * kTileSide), edge(tx * kTileSide), edge(ty * kTileSide + kTileSide),
              edge(tx * kTileSide + kTileSide)};
}

bool IPictureDatabase::new_database(int w, int h, uint32_t f, tile_data_type t, double mn, double mx) {
  // The old grid goes first, while xtiles and ytiles still give its size: free_database counts
  // positions from them.
  if (controls) {
    free_database();
    delete[] controls;
    controls = nullptr;
  }
  valid = false;
  type = t;
  // Rounds up to whole tiles: a width of 500 gives (500 + 239) / 240 = 3.
  xtiles = short((w + kTileSide - 1) / kTileSide);
  ytiles = short((h + kTileSide - 1) / kTileSide);
  fill = f;
  // For the two numeric types, zero for both limits stands for no limits given and is widened to
  // the full range; other types keep the zeros.
  if ((t == kTileDataInt || t == kTileDataFloat) && KV_Equal(mn, 0) && KV_Equal(mx, 0)) {
    if (t == kTileDataInt) {
      mn = -2147483647.0;
      mx = 2147483647.0;
    } else {
      mn = -3.4028234663852886e38;
      mx = 3.4028234663852886e38;
    }
  }
  min = mn;
  max = mx;
  if (w <= 0 || h <= 0 || xtiles <= 0 || ytiles <= 0) {
    xtiles = ytiles = 0;
    return false;
  }
  controls = new (std::nothrow) ITileControl[size_t(xtiles) * size_t(ytiles)];
  if (!controls) {
    xtiles = ytiles = 0;
    return false;
  }
  init_database();
  valid = true;
  return true;
}

// Takes over the model's settings only, none of its pixels.
bool IPictureDatabase::new_database(int w, int h, IPictureDatabase const* model) {
  return new_database(w, h, model->fill, model->type, model->min, model->max);
}

// Overwrites flags without releasing anything, so it fits only controls that hold no tile or slot.
void IPictureDatabase::init_database() {
  int n = GetPositions();
  for (int i = 0; i < n; ++i) {
    controls[i].flags = kCtlConstant;
    controls[i].constant = fill;
  }
}

// Gives up the patch, tile and slot without saving pixels. Callers then reset the flags or delete
// the array.
void IPictureDatabase::detach_position(ITileControl& c) {
  c.drop_patch();
  if (c.tile) {
    c.tile->init_tile();
    ITileManager::instance()->MoveToListFront(c.tile);
    c.tile = nullptr;
  }
  ITileManager::instance()->free_tile_in_temp_file(&c);
}

void IPictureDatabase::free_database() {
  if (!controls) return;
  // An undo database still read through by its live database gives the live pixels back first.
  if (live_partner && live_partner->undo_partner == this) cleanup_aliased_pdb();
  // The live side is unlinked while live_partner is still known; the next call forgets it.
  if (live_partner && live_partner->undo_partner == this) live_partner->undo_partner = nullptr;
  SetLivePartner(nullptr);
  // The links are cleared directly because SetLivePartner would erase from saved_into during this
  // loop.
  for (IPictureDatabase* u : saved_into)
    if (u->live_partner == this) u->live_partner = nullptr;
  saved_into.clear();
  undo_partner = nullptr;
  int n = GetPositions();
  for (int i = 0; i < n; ++i) {
    detach_position(controls[i]);
    controls[i].flags = kCtlConstant;
    controls[i].constant = fill;
  }
}

void IPictureDatabase::SetLivePartner(IPictureDatabase* p) {
  if (live_partner == p) return;
  if (live_partner) std::erase(live_partner->saved_into, this);
  live_partner = p;
  if (p) p->saved_into.push_back(this);
}

// The object must have been made with new, and nobody may use it after this call, whatever
// IsValid() said.
void IPictureDatabase::dispose_database() {
  // Deleting releases the tiles and slots of a valid database; an invalid one holds none.
  delete this;
}

// Only tiles in memory need the new back pointer; load_tile sets it for the others.
void IPictureDatabase::database_new_picture() {
  int n = GetPositions();
  for (int i = 0; i < n; ++i)
    if (controls[i].tile) controls[i].tile->pdb = this;
}

// Returns null outside the grid or when no tile or pixels can be had. With `nofill` a newly
// attached tile has undefined contents, so the caller must replace every word.
ITile* IPictureDatabase::load_tile(short tx, short ty, bool write, bool nofill) {
  if (!valid || tx < 0 || ty < 0 || tx >= xtiles || ty >= ytiles) return nullptr;
  ITileManager* mgr = ITileManager::instance();
  ITileControl* c = ControlAt(tx, ty);
  // Whoever reads or writes a patched position gets the whole tile it stands for.
  if (c->IsPatched() && !unpatch_position(tx, ty)) return nullptr;
  if (ITile* t = c->tile) {
    t->UpdateLRUTime();
    if (write) c->DirtyTile(t);
    return t;
  }
  ITile* t = nullptr;
  uint32_t tflags = 0;
  if (c->IsConstant()) {
    if (!write) {
      // A reader can take a tile that already holds this constant, which saves the fill. A writer
      // is about to change the pixels and gets an ordinary tile.
      t = mgr->get_free_tile(kGetTileConstantReuse, c->constant);
      if (t) {
        tflags = kTileConstant;  // it already holds the constant
      } else {
        t = mgr->get_free_tile(kGetTileOrdinary);
        if (t && !nofill) {
          t->FillLater(c->constant);
          tflags = kTileConstant;
        }
      }
    } else {
      t = mgr->get_free_tile(kGetTileOrdinary);
      if (t && !nofill) t->FillLater(c->constant);
    }
  } else {
    t = mgr->get_free_tile(kGetTileOrdinary);
  }
  if (!t) return nullptr;
  if (nofill) t->DropPending();  // the caller writes every word
  t->control = c;
  c->tile = t;
  t->constant = c->constant;
  t->flags = tflags;
  t->pdb = this;
  t->UpdateLRUTime();
  t->rect = TileRect(tx, ty);

  if (!c->IsConstant() && !nofill) {
    bool ok = false;
    if (c->IsAliased()) {
      // The current pixels live in the undo partner's slot (or tile).
      IPictureDatabase* u = undo_partner;
      if (u && u->valid && tx < u->xtiles && ty < u->ytiles) {
        ITileControl* uc = u->ControlAt(tx, ty);
        if (uc->tile) {
          t->CopyPixels(*uc->tile);
          ok = true;
        } else if (uc->IsConstant()) {
          t->FillLater(uc->constant);
          ok = true;
        } else if (uc->GetFlag(kCtlHasSlot)) {
          ok = mgr->read_tile(t, uc->diskaddr);
        }
      }
    } else if (c->GetFlag(kCtlHasSlot)) {
      ok = mgr->read_tile(t, c->diskaddr);
    }
    // The control keeps its flags, so a later call can try the load again; only the tile is
    // detached and handed back.
    if (!ok) {
      t->init_tile();
      c->tile = nullptr;
      mgr->MoveToListFront(t);
      return nullptr;
    }
  }
  if (write) c->DirtyTile(t);
  return t;
}

// Takes the row index before the column index, the reverse of load_tile. `keep` is locked during
// the load so that its memory is not reused, and a lock it already had stays.
ITile* IPictureDatabase::GetLoadTile(short ty, short tx, bool write, ITile* keep) {
  if (!valid || tx < 0 || ty < 0 || tx >= xtiles || ty >= ytiles) return nullptr;
  ITileControl* c = ControlAt(tx, ty);
  if (ITile* t = c->tile) {
    t->UpdateLRUTime();
    if (write) c->DirtyTile(t);
    return t;
  }
  bool was_locked = keep && keep->GetFlag(kTileLocked);
  if (keep) keep->Lock();
  ITile* t = load_tile(tx, ty, write, false);
  if (keep && !was_locked) keep->Unlock();
  return t;
}

// Does no bounds check: the run functions clamp their coordinates first.
ITile* IPictureDatabase::run_tile(int tx, int ty, bool write) {
  ITileControl* c = ControlAt(tx, ty);
  if (ITile* t = c->tile) {
    t->UpdateLRUTime();
    if (write) c->DirtyTile(t);
    return t;
  }
  return load_tile(short(tx), short(ty), write, false);
}

// Constant positions are not counted because reads answer them from the control. Of four positions
// with one in memory and one constant, two pages are reserved.
void IPictureDatabase::reserve_for_run(int fixed, int first, int last, bool column) {
  int missing = 0;
  for (int i = first; i <= last; ++i) {
    ITileControl* c = column ? ControlAt(fixed, i) : ControlAt(i, fixed);
    if (!c->tile && !c->IsConstant()) ++missing;
  }
  if (missing) ITileManager::instance()->virtual_reserve_pages(missing);
}
