// Whole-database operations and unaligned tiles.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "raster/EngineUtils.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/tiles/TileManager.h"

namespace {

// Works on a plane as a whole: assembling tile-sized blocks at any offset, inverting, padding,
// resizing, finding used tiles, clearing and flushing. Constant positions are answered from their
// control where possible, so that no tile is loaded for them. Resizing moves controls between
// arrays and must keep each tile's back pointer in step. FloorDiv rounds down, so coordinate -1
// falls in tile -1 rather than tile 0.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

// Only the top left corner of `r` counts. With left = 300 and top = -20, dx is 60 and dy is 220:
// block columns 0 to 179 come from tile column 1 and the rest from column 2, while rows 0 to 19
// lie above the database and get the fill value.
ITile* IPictureDatabase::load_unaligned_tile(Rect* r, bool copy) {
  if (!valid) return nullptr;
  int tx = FloorDiv(r->left, kTileSide), ty = FloorDiv(r->top, kTileSide);
  int dx = r->left - tx * kTileSide, dy = r->top - ty * kTileSide;
  // Returns the database's own tile, not a scratch copy, and null when the position lies outside
  // the grid.
  if (dx == 0 && dy == 0 && !copy) return load_tile(short(tx), short(ty), false, false);
  ITileManager* mgr = ITileManager::instance();
  ITile* out = mgr->get_free_tile(kGetTileOrdinary);
  if (!out) return nullptr;
  out->SetFlags(kTileScratch | kTileLocked);
  uint32_t* const words = out->Overwrite();  // every word is written below
  bool all_equal = true;
  bool have_first = false;
  uint32_t first = 0;
  // The four source tiles: (tx, ty), (tx + 1, ty), (tx, ty + 1), (tx + 1, ty + 1).
  for (int qy = 0; qy < 2; ++qy) {
    for (int qx = 0; qx < 2; ++qx) {
      int sx = tx + qx, sy = ty + qy;
      // Part of the block this source covers, in block coordinates.
      int bx0 = qx == 0 ? 0 : kTileSide - dx, bx1 = qx == 0 ? kTileSide - dx : kTileSide;
      int by0 = qy == 0 ? 0 : kTileSide - dy, by1 = qy == 0 ? kTileSide - dy : kTileSide;
      // With dx = 0 the right-hand sources would start at column 240, so they drop out here; dy =
      // 0 does the same for the lower ones.
      if (bx0 >= bx1 || by0 >= by1) continue;
      int ox = qx == 0 ? dx : 0, oy = qy == 0 ? dy : 0;  // where in the source it starts
      bool outside = sx < 0 || sy < 0 || sx >= xtiles || sy >= ytiles;
      uint32_t const* src = nullptr;
      uint32_t cval = fill;
      if (!outside) {
        ITileControl* c = ControlAt(sx, sy);
        if (c->IsConstant()) {
          cval = c->constant;
        } else {
          ITile* t = GetLoadTile(short(sy), short(sx), false, out);
          if (!t) {
            out->Unlock();
            out->SetFlags(kTileScratch);
            return nullptr;
          }
          // The pointer is to the start of the tile, not to row oy, which is why oy is added again
          // in the copy.
          src = t->Rows(oy, oy + (by1 - by0) - 1);
        }
      }
      for (int y = by0; y < by1; ++y) {
        uint32_t* d = words + y * kTileSide + bx0;
        int n = bx1 - bx0;
        if (src) std::memcpy(d, src + (oy + y - by0) * kTileSide + ox, size_t(n) * 4);
        else std::fill_n(d, n, cval);
        if (all_equal) {
          if (!have_first) {
            first = d[0];
            have_first = true;
          }
          for (int i = 0; i < n && all_equal; ++i) all_equal = d[i] == first;
        }
      }
    }
  }
  // The first word is stored even for mixed blocks; only the flag says that it holds for the whole
  // tile.
  out->constant = first;
  if (all_equal) out->SetFlag(kTileConstant);
  out->Unlock();
  return out;
}

// Width counts mask bytes, 960 to a tile row. For 1000, last_tx is 1 and its count is 999 % 960 +
// 1 = 40. Constant positions become real tiles, and a tile that cannot be loaded is passed over.
void IPictureDatabase::invert_mask_database(int height, int width) {
  if (!valid || width <= 0) return;
  int last_tx = (width - 1) / kTileRowBytes;
  for (int v = 0; v < height && v < ytiles * kTileSide; ++v) {
    int ty = v / kTileSide, r = v - ty * kTileSide;
    for (int tx = 0; tx <= last_tx && tx < xtiles; ++tx) {
      ITile* t = run_tile(tx, ty, true);
      if (!t) continue;
      int count = tx == last_tx ? (width - 1) % kTileRowBytes + 1 : kTileRowBytes;
      uint8_t* p = reinterpret_cast<uint8_t*>(t->Row(r));
      for (int i = 0; i < count; ++i) p[i] = uint8_t(255 - p[i]);
    }
  }
}

// Overwrites what the edge tiles hold beyond the given size: at width 500 in three tiles, columns
// 500 to 719. One buffer serves columns and rows, hence the longer side.
void IPictureDatabase::FillExtraData(int width, int height, uint32_t f) {
  int ew = xtiles * kTileSide, eh = ytiles * kTileSide;
  if (!valid || (width == ew && height == eh)) return;
  std::vector<uint32_t> buf;
  try {
    buf.assign(size_t(std::max(ew, eh)), f);
  } catch (std::bad_alloc const&) {
    return;
  }
  for (int x = std::max(width, 0); x < ew; ++x) pb_put_column(0, x, eh, buf.data());
  for (int y = std::max(height, 0); y < eh; ++y) pb_put(y, 0, ew, buf.data());
}

// The arguments count whole tiles, positive to add at that edge and negative to cut. If the new
// array cannot be had, the old grid stays in place.
bool IPictureDatabase::resize_database(short top, short left, short bottom, short right) {
  if (!valid) return false;
  // A patched position is rebuilt from the live tile of the same place: resizing moves places.
  if (!unpatch_all()) return false;
  int nx = xtiles + left + right, ny = ytiles + top + bottom;
  constexpr int kMostTiles = (0x7FFF + kTileSide - 1) / kTileSide;  // as new_database allows
  if (nx <= 0 || ny <= 0 || nx > kMostTiles || ny > kMostTiles) return false;
  auto* fresh = new (std::nothrow) ITileControl[size_t(nx) * size_t(ny)];
  if (!fresh) return false;
  ITileControl* old = controls;
  int ox = xtiles, oy = ytiles;
  controls = fresh;
  xtiles = short(nx);
  ytiles = short(ny);
  init_database();
  // Left = -1 gives src_x0 = 1 and dst_x0 = 0, so old column 1 becomes column 0; left = 2 puts old
  // column 0 at column 2.
  int src_y0 = std::max(0, -int(top)), src_x0 = std::max(0, -int(left));
  int dst_y0 = std::max(0, int(top)), dst_x0 = std::max(0, int(left));
  int rows = std::min(oy - src_y0, ny - dst_y0), cols = std::min(ox - src_x0, nx - dst_x0);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      ITileControl& from = old[(src_y0 + y) * ox + src_x0 + x];
      ITileControl& to = ControlAt(dst_x0 + x, dst_y0 + y)[0];
      to = from;
      if (to.tile) {
        // The tile must follow its control, as the old array is deleted below.
        to.tile->control = &to;
        to.tile->rect = TileRect(dst_x0 + x, dst_y0 + y);
      }
      // Emptied so that the detach loop does not release the tile and slot that have just moved;
      // it then frees only what was cut off.
      from.Clear();
    }
  }
  for (int i = 0; i < ox * oy; ++i) detach_position(old[i]);
  delete[] old;
  return true;
}

// The bounds are inclusive tile indexes. A position that is not constant counts as used without a
// look at its pixels. When everything is empty the outputs stay unchanged.
bool IPictureDatabase::FindDatabaseTileBounds(int& top, int& left, int& bottom, int& right, uint32_t mask) {
  auto empty = [&](int tx, int ty) {
    ITileControl const* c = ControlAt(tx, ty);
    return c->IsConstant() && (c->constant & mask) == (fill & mask);
  };
  auto row_has = [&](int ty) {
    for (int tx = 0; tx < xtiles; ++tx)
      if (!empty(tx, ty)) return true;
    return false;
  };
  int t = 0;
  while (t < ytiles && !row_has(t)) ++t;
  if (t >= ytiles) return false;
  int b = ytiles - 1;
  while (b > t && !row_has(b)) --b;
  auto col_has = [&](int tx) {
    // Rows outside t to b are already known to be empty.
    for (int ty = t; ty <= b; ++ty)
      if (!empty(tx, ty)) return true;
    return false;
  };
  int l = 0;
  while (l < xtiles && !col_has(l)) ++l;
  int r = xtiles - 1;
  while (r > l && !col_has(r)) --r;
  top = t;
  bottom = b;
  left = l;
  right = r;
  return true;
}

void IPictureDatabase::ClearTiles() {
  int n = GetPositions();
  for (int i = 0; i < n; ++i) {
    ITileControl& c = controls[i];
    // Such a position is already in the cleared state and holds nothing to release.
    if (c.IsConstant() && c.constant == fill && !c.tile && !c.GetFlag(kCtlHasSlot)) continue;
    c.cleanse_undo_tile();
    c.flags = kCtlConstant;
    c.constant = fill;
  }
}

bool comp_tile_da(void* a, void* b) {
  return static_cast<ITileControl*>(a)->diskaddr > static_cast<ITileControl*>(b)->diskaddr;
}

void IPictureDatabase::flush_database() {
  ITileManager* mgr = ITileManager::instance();
  // A database with fewer positions than the manager has tiles is not flushed.
  if (!valid || !mgr->GetTempFileOpen() || uint32_t(GetPositions()) < mgr->GetNTiles()) return;
  // Copies are sorted because a control's index in the array is its place in the grid. Writing
  // goes through tile->control, so the real control is the one passed on.
  std::vector<ITileControl> dirty;
  int n = GetPositions();
  for (int i = 0; i < n; ++i) {
    ITileControl& c = controls[i];
    if (!c.tile || !c.tile->GetFlag(kTileDirty)) continue;
    // A tile that points back to another control ends the flush before anything is written.
    if (c.tile->control != &c) return;
    dirty.push_back(c);
  }
  lquicksort(reinterpret_cast<char*>(dirty.data()), long(dirty.size()), short(sizeof(ITileControl)),
             comp_tile_da);
  for (ITileControl& copy : dirty)
    if (copy.tile->control) mgr->write_tile(copy.tile, copy.tile->control);
}
