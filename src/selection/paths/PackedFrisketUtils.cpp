#include "selection/paths/PackedFrisketUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "picture/records/Frisket.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/dialogs/DialogHost.h"
#include "raster/EngineUtils.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "raster/Queue.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/PackedFriskets.h"

namespace {

constexpr long kWord = 4;
constexpr long kPoint = 8;
constexpr long kPathHead = 12;  // stored count, point offset, children and flags
constexpr int kDeepestNesting = 256;

uint32_t get(uint8_t const* at) {
  uint32_t v;
  std::memcpy(&v, at, kWord);
  return v;
}
void put(uint8_t* at, uint32_t v) { std::memcpy(at, &v, kWord); }

void beep() {
  if (platform::DialogHost* host = platform::DialogHost::current()) host->beep();
}

// trunc(v * f / 65536), formed in double precision.
int32_t tr(double v, double f) { return int32_t(std::trunc(v * f / 65536.0)); }

bool tagged(char** h) {
  return h && *h && GetHandleSize(h) >= 8 && get(reinterpret_cast<uint8_t const*>(*h)) == kPackedFrisketTag;
}

// One block's bytes with the checks every read makes. Children lie behind their parent, so a walk
// always ends.
struct Block {
  uint8_t const* base;
  long size;
  bool fits(long at, long bytes) const { return at >= 0 && bytes >= 0 && at <= size && bytes <= size - at; }
  uint32_t word(long at) const { return get(base + at); }
};

// The stored points of the packed path at r, and its children's offsets; false when damaged.
struct PathView {
  long points = 0;  // offset of the point list
  long count = 0;   // points stored
  long children = 0;
  long child_table = 0;
};
bool view_path(Block const& b, long r, PathView* v) {
  if (r < 8 || r % kWord || !b.fits(r, kPathHead)) return false;
  long const stored = long(b.word(r));
  long const at = long(b.word(r + 4));
  long const c = long(b.word(r + 8) & kPackedChildCount);
  if (!b.fits(r + kPathHead, kWord * c)) return false;
  if (stored > 0 && (stored > (b.size / kPoint) || at % kWord || !b.fits(at, kPoint * stored))) return false;
  *v = PathView{at, stored > 0 ? stored : 0, c, r + kPathHead};
  return true;
}

// Visits the packed path at r and its children, depth first, each with its point view.
template <class Each>
void walk(Block const& b, long r, int depth, Each&& each) {
  PathView v;
  if (depth > kDeepestNesting || !view_path(b, r, &v)) return;
  each(r, v);
  for (long i = 0; i < v.children; ++i) {
    long const child = long(b.word(v.child_table + kWord * i));
    if (child > r) walk(b, child, depth + 1, each);
  }
}

// The top-level offsets of a tagged block, each visited; the count is checked against the size.
template <class Each>
void each_top(Block const& b, Each&& each) {
  long const count = long(b.word(4));
  if (count < 0 || !b.fits(8, kWord * count)) return;
  for (long i = 0; i < count; ++i) each(long(b.word(8 + kWord * i)));
}

// Crossings of the outline of n points (edges i to i + 1) with the scan line at y.
int outline_ints(uint8_t const* pts, long n, int32_t* xs, int32_t y, int capacity) {
  int stored = 0;
  for (long i = 0; i + 1 < n && stored < capacity; ++i) {
    int32_t p[4];
    std::memcpy(p, pts + kPoint * i, sizeof p);
    int32_t x_low = p[0], y_low = p[1], x_high = p[2], y_high = p[3];
    if (y_low > y_high) std::swap(x_low, x_high), std::swap(y_low, y_high);
    if (!(y_low < y && y <= y_high)) continue;
    double const t = std::trunc((double(y) - y_high) / (double(y_low) - y_high) * 65536.0);
    xs[stored++] = int32_t(x_high + tr(double(x_low) - x_high, t));
  }
  return stored;
}

void scale_points(uint8_t* pts, long n, int32_t factor, int32_t old_x, int32_t old_y, int32_t new_x,
                  int32_t new_y) {
  for (long i = 0; i < n; ++i) {
    uint8_t* at = pts + kPoint * i;
    int32_t const x = int32_t(get(at)), y = int32_t(get(at + kWord));
    put(at, uint32_t(tr(double(x) - old_x, factor) + new_x));
    put(at + kWord, uint32_t(tr(double(y) - old_y, factor) + new_y));
  }
}

void extend(Bounds* b, int32_t x, int32_t y) {
  b->min_a = std::min(b->min_a, x);
  b->max_a = std::max(b->max_a, x);
  b->min_b = std::min(b->min_b, y);
  b->max_b = std::max(b->max_b, y);
}

void extend_by_points(uint8_t const* pts, long n, Bounds* b) {
  for (long i = 0; i < n; ++i) {
    int32_t p[2];
    std::memcpy(p, pts + kPoint * i, sizeof p);
    extend(b, p[0], p[1]);
  }
}

long bare_points(char** h) { return h && *h ? GetHandleSize(h) / kPoint : 0; }

// A horizontal run of the pen, columns a..b of row v, clipped to the picture.
void draw_run(char** pic, short v, int a, int b, uint32_t pen) {
  Rect const bounds = pic_bounds(pic);
  int const rows = bounds.bottom - bounds.top, cols = bounds.right - bounds.left;
  if (v < 0 || v >= rows) return;
  a = std::max(a, 0);
  b = std::min(b, cols - 1);
  uint32_t* row = pic_pixels(pic) + std::size_t(v) * std::size_t(cols);
  for (int x = a; x <= b; ++x) row[x] = pen;
}

// The item read and packed again with every point kept (control-point paths flattened): none for
// an untagged or damaged item, with the beep.
char** repacked(char** item) {
  queue temporary;
  initqueue(&temporary);
  if (!unpack_frisket_queue(&temporary, item, false, nullptr)) return nullptr;
  char** copy = pack_frisket_queue(&temporary, 0, false);
  free_frisket_queue(&temporary);
  return copy;
}

}  // namespace

int packed_frisket_ints(uint8_t const* block, long size, long offset, int32_t* xs, int32_t y, int capacity) {
  if (!block || !xs || capacity <= 0) return 0;
  Block const b{block, size};
  int stored = 0;
  walk(b, offset, 0, [&](long, PathView const& v) {
    if (v.count) stored += outline_ints(block + v.points, v.count, xs + stored, y, capacity - stored);
  });
  return stored;
}

int packed_frisket_handle_ints(char** handle, int32_t* xs, int32_t y, int capacity) {
  if (!tagged(handle)) {
    beep();
    return 0;
  }
  Block const b{reinterpret_cast<uint8_t const*>(*handle), GetHandleSize(handle)};
  int stored = 0;
  each_top(b, [&](long r) {
    if (stored < capacity)
      stored += packed_frisket_ints(b.base, b.size, r, xs + stored, y, capacity - stored);
  });
  return stored;
}

int frisket_handle_ints(char** handle, int32_t* xs, int32_t y) {
  if (tagged(handle)) return packed_frisket_handle_ints(handle, xs, y, kPreviewCrossings);
  long const n = bare_points(handle);
  return n ? outline_ints(reinterpret_cast<uint8_t const*>(*handle), n, xs, y, kPreviewCrossings) : 0;
}

void scale_packed_frisket(uint8_t* block, long size, long offset, int32_t factor, int32_t old_x,
                          int32_t old_y, int32_t new_x, int32_t new_y) {
  if (!block) return;
  walk(Block{block, size}, offset, 0, [&](long, PathView const& v) {
    if (v.count) scale_points(block + v.points, v.count, factor, old_x, old_y, new_x, new_y);
  });
}

void scale_packed_frisket_handle(char** handle, int32_t factor, int32_t old_x, int32_t old_y, int32_t new_x,
                                 int32_t new_y) {
  if (!tagged(handle)) {
    beep();
    return;
  }
  auto* base = reinterpret_cast<uint8_t*>(*handle);
  long const size = GetHandleSize(handle);
  each_top(Block{base, size},
           [&](long r) { scale_packed_frisket(base, size, r, factor, old_x, old_y, new_x, new_y); });
}

void scale_frisket_handle(char** handle, int32_t factor, int32_t old_x, int32_t old_y, int32_t new_x,
                          int32_t new_y) {
  if (tagged(handle)) return scale_packed_frisket_handle(handle, factor, old_x, old_y, new_x, new_y);
  if (long const n = bare_points(handle))
    scale_points(reinterpret_cast<uint8_t*>(*handle), n, factor, old_x, old_y, new_x, new_y);
}

void packed_frisket_bounds(uint8_t const* block, long size, long offset, Bounds* bounds) {
  if (!block || !bounds) return;
  walk(Block{block, size}, offset, 0, [&](long r, PathView const& v) {
    if (v.count) {
      extend_by_points(block + v.points, v.count, bounds);
      return;
    }
    // Its outline comes from reading it (a group's members, flattened control points).
    if (frisket* f = unpack_frisket(block, size, r, nullptr, false)) {
      if (f->bounds.min_a <= f->bounds.max_a) add_bounds_to_bounds(f->bounds, bounds);
      freefrisket(f);
    }
  });
}

bool packed_frisket_handle_bounds(char** handle, Bounds* out) {
  if (!out) return false;
  if (!tagged(handle)) {
    beep();
    return false;
  }
  Block const b{reinterpret_cast<uint8_t const*>(*handle), GetHandleSize(handle)};
  Bounds bounds;
  each_top(b, [&](long r) { packed_frisket_bounds(b.base, b.size, r, &bounds); });
  *out = bounds;
  return true;
}

bool frisket_handle_bounds(char** handle, Bounds* out) {
  if (tagged(handle)) return packed_frisket_handle_bounds(handle, out);
  long const n = bare_points(handle);
  if (!n || !out) return false;
  int32_t first[2];
  std::memcpy(first, *handle, sizeof first);
  Bounds b{first[0], first[1], first[0], first[1]};
  extend_by_points(reinterpret_cast<uint8_t const*>(*handle), n, &b);
  *out = b;
  return true;
}

bool fixed_gtr(void* a, void* b) {
  int32_t x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return x > y;
}

bool render_frisket_bw(char** item, Rect const& r, char** pic, uint32_t pen) {
  if (!pic || r.right <= r.left || r.bottom <= r.top) return false;
  Rect const inside = pic_bounds(pic);
  if (r.top < 0 || r.left < 0 || r.bottom > inside.bottom - inside.top ||
      r.right > inside.right - inside.left)
    return false;
  char** copy = repacked(item);
  if (!copy) return false;
  Bounds B;
  bool drawn = false;
  double const bw = packed_frisket_handle_bounds(copy, &B) ? double(B.max_a) - B.min_a : 0;
  double const bh = double(B.max_b) - B.min_b;
  // An outline of zero width or height covers nothing to fit.
  if (bw > 0 && bh > 0) {
    int32_t const W = int32_t(r.right - r.left) << 16, H = int32_t(r.bottom - r.top) << 16;
    // A speck of an outline asks for more than a 16.16 factor holds: the largest one it can have.
    auto const fit = [](double room, double size) {
      return int32_t(std::min(std::trunc(room / size * 65536.0), double(INT32_MAX)));
    };
    int32_t const sx = fit(W, bw), sy = fit(H, bh);
    int32_t factor, ox, oy;
    if (sx <= sy) {
      factor = sx;
      ox = int32_t(r.left) << 16;
      oy = (int32_t(r.top) << 16) + (H - tr(bh, sx)) / 2;
    } else {
      factor = sy;
      oy = int32_t(r.top) << 16;
      ox = (int32_t(r.left) << 16) + (W - tr(bw, sy)) / 2;
    }
    scale_packed_frisket_handle(copy, factor, B.min_a, B.min_b, ox, oy);
    int32_t xs[kPreviewCrossings];
    for (short v = r.top; v < r.bottom; ++v) {
      int n = frisket_handle_ints(copy, xs, int32_t(v) << 16);
      n &= ~1;
      quicksort(reinterpret_cast<char*>(xs), short(n), short(sizeof xs[0]), fixed_gtr);
      for (int i = 0; i + 1 < n; i += 2) {
        int const xa = int((int64_t(xs[i]) + 0x8000) >> 16), xb = int((int64_t(xs[i + 1]) + 0x8000) >> 16);
        if (xa < xb) draw_run(pic, v, xa, xb, pen);
      }
    }
    drawn = true;
  }
  FullDisposeHandle(copy);
  return drawn;
}
