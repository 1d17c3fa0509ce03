// Pointers into tile memory along a row, with the row's tiles pinned.
#include <algorithm>
#include <cstdlib>

#include "raster/tiles/PictureDatabase.h"
#include "raster/tiles/TileManager.h"

namespace {
uint32_t g_bad_index = 0;
// Targets for the operators when no value lies at the asked place, so the caller still gets a
// pointer it can read or write. All iterators share them, so what they hold means nothing.
uint32_t g_bad_call = 0;
uint32_t g_bad_conv = 0;
}  // namespace

ScanLineIter::~ScanLineIter() {
  ReleaseTiles();
  if (heap) std::free(heap_block);
}

// Undoes the Lock of each listed tile. Init calls it before the list can move to other storage,
// and the count of zero keeps a second call from unlocking again.
void ScanLineIter::ReleaseTiles() {
  if (tiles)
    for (uint32_t i = 0; i < ntiles; ++i) tiles[i]->Unlock();
  ntiles = 0;
  if (tiles) tiles[0] = nullptr;
}

void ScanLineIter::Init(uint32_t n) {
  ReleaseTiles();
  if (capacity < n) {
    // For n = 4 this is 13 pointers: starts in 0 to 3, ends in 4 to 7, tiles in 8 to 12, where the
    // last slot leaves room for the end mark after four tiles.
    size_t need = size_t(n) * 3 + 1;  // starts, ends, and the tile list with its end mark
    void** store;
    if (need <= sizeof inline_store / sizeof inline_store[0]) {
      store = inline_store;
    } else {
      void* block = std::calloc(need, sizeof(void*));
      if (!block) {
        // A capacity of zero makes AddSegment and AddTile do nothing and tells pb_get_scanline
        // that it failed. The old heap block is kept and still freed later.
        capacity = 0;
        nseg = seg = 0;
        cur = cur_end = nullptr;
        return;
      }
      if (heap) std::free(heap_block);
      heap_block = block;
      heap = true;
      store = static_cast<void**>(block);
    }
    starts = reinterpret_cast<uint32_t**>(store);
    ends = reinterpret_cast<uint32_t**>(store + n);
    tiles = reinterpret_cast<ITile**>(store + 2 * n);
    capacity = n;
  }
  nseg = 0;
  seg = 0;
  ntiles = 0;
  tiles[0] = nullptr;
  cur = cur_end = nullptr;
}

void ScanLineIter::AddSegment(uint32_t* start, uint32_t* end) {
  if (nseg >= capacity || start == end) return;
  starts[nseg] = start;
  ends[nseg] = end;
  ++nseg;
}

void ScanLineIter::AddTile(ITile* t) {
  // Checked before locking: a tile locked but not listed would never be unlocked.
  if (ntiles >= capacity) return;
  t->Lock();
  tiles[ntiles++] = t;
  tiles[ntiles] = nullptr;
}

void ScanLineIter::Reset() {
  seg = 0;
  if (nseg) {
    cur = starts[0];
    cur_end = ends[0];
  } else {
    cur = cur_end = nullptr;
  }
}

ScanLineIter& ScanLineIter::operator++(int) {
  if (seg >= nseg) return *this;
  if (++cur >= cur_end) {
    if (++seg < nseg) {
      cur = starts[seg];
      cur_end = ends[seg];
    }
  }
  return *this;
}

// Steps over whole segments. With segments of 3 and 5 values, adding 4 at the start uses up 3 and
// lands on the second value of the next segment.
ScanLineIter& ScanLineIter::operator+=(int k) {
  while (k > 0 && seg < nseg) {
    int left = int(cur_end - cur);
    if (k < left) {
      cur += k;
      return *this;
    }
    k -= left;
    if (++seg < nseg) {
      cur = starts[seg];
      cur_end = ends[seg];
    }
  }
  return *this;
}

// Looks no further than the segment after the current one; an index beyond that gives null even if
// more segments follow.
uint32_t* ScanLineIter::Ahead(int i) {
  if (seg >= nseg) return nullptr;
  int left = int(cur_end - cur);
  if (i < left) return cur + i;
  if (seg + 1 < nseg && i - left < ends[seg + 1] - starts[seg + 1]) return starts[seg + 1] + (i - left);
  return nullptr;
}

uint32_t* ScanLineIter::operator[](int i) {
  uint32_t* p = Ahead(i);
  return p ? p : &g_bad_index;
}

uint32_t* ScanLineIter::operator()(int i) {
  uint32_t* p = Ahead(i);
  return p ? p : &g_bad_call;
}

ScanLineIter::operator uint32_t*() { return seg < nseg ? cur : &g_bad_conv; }

bool IPictureDatabase::pb_get_scanline(int v, int h, int n, uint32_t* buf, ScanLineIter& it) {
  // A run of n values touches at most n / kTileSide + 2 tiles, and the fills left and right of the
  // plane add two segments.
  it.Init(uint32_t(std::max(n, 0)) / kTileSide + 4);
  bool ok = n <= 0 || it.capacity > 0;
  if (n > 0 && it.capacity > 0) {
    // buf receives only fill values, packed from its start; tile pixels are reached in place. So
    // buf must outlive the use of the iterator.
    uint32_t* b = buf;
    if (h < 0) {
      int k = std::min(-h, n);
      std::fill_n(b, k, fill);
      it.AddSegment(b, b + k);
      b += k;
      n -= k;
      h = 0;
    }
    if (n > 0) {
      if (!valid || v < 0 || v / kTileSide >= ytiles || h / kTileSide >= xtiles) {
        std::fill_n(b, n, fill);
        it.AddSegment(b, b + n);
      } else {
        int inside = std::min(n, xtiles * kTileSide - h);
        int ty = v / kTileSide, r = v - ty * kTileSide;
        for_each_run_tile(h, inside, kTileSide, [&](int tx, int start, int len, int) {
          if (!ok) return;  // the row ends at a tile that could not be had
          // A constant position is loaded for writing: it gets pixels of its own, no longer constant.
          ITile* t = run_tile(tx, ty, ControlAt(tx, ty)->IsConstant());
          if (!t) {
            ok = false;
            return;
          }
          // Pinned before its pointers are handed out; the pin lasts until the next Init or the
          // iterator's end.
          it.AddTile(t);
          uint32_t* p = t->Row(r) + start;
          it.AddSegment(p, p + len);
        });
        if (inside < n) {
          // Fill values for the part beyond the last tile column, kept in buf.
          std::fill_n(b, n - inside, fill);
          // Skipped after a failed tile, since the fill would otherwise follow the gap directly
          // and appear at the wrong columns.
          if (ok) it.AddSegment(b, b + (n - inside));
        }
      }
    }
  }
  it.Reset();
  return ok;
}
