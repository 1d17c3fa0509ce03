/*
 * Turns a 16.16 position into four neighbouring pixels and two fractions, and blends them.
 * gather_neighborhood does the main work: it moves the position by half a pixel, folds it into the
 * pattern or clamps it to the edge, and reads from tile memory where it can, pixel by pixel
 * otherwise. pb_get_tmap_neighborhood then halves the 16-bit fractions into the 15-bit weights
 * that interpolate_neighborhood expects. The coordinate functions share the same folding, so they
 * agree with the sampler on where a wrapped position lands.
 */
#include "picture/model/Sampling.h"

#include <algorithm>

#include "picture/model/PictureWrap.h"
#include "picture/model/SamplingDetail.h"

namespace {

// The unit is the caller's choice, but all five values and the position must share it: region_of
// fills it in 16.16, wrap_coord in whole pixels.
struct Region {
  int64_t left, top, right, bottom, shift;
};

int64_t floor_div(int64_t a, int64_t b) {
  int64_t q = a / b;
  // Integer division truncates toward zero, so -30 / 100 gives 0; the correction makes it -1,
  // which negative positions need to fold upward.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Brings v into [lo, lo + period); the number of periods taken away (negative when added).
int64_t fold(int64_t& v, int64_t lo, int64_t period) {
  // With lo 0 and period 100, v -30 gives k -1 and becomes 70, while 250 gives k 2 and becomes 50.
  const int64_t k = floor_div(v - lo, period);
  v -= k * period;
  return k;
}

bool wraps(const picture_wrap& w) { return w.enabled && w.mode >= 1 && w.mode <= 3; }

void fold_position(const picture_wrap& w, const Region& r, int64_t& x, int64_t& y) {
  const int64_t width = r.right - r.left, height = r.bottom - r.top;
  // An empty region leaves the position as it is and keeps the fold from dividing by zero.
  if (width <= 0 || height <= 0) return;
  switch (w.mode) {
    case 1:
      fold(y, r.top, height);
      fold(x, r.left, width);
      break;
    case 2:
      // The rows of tiles crossed decide the sideways shift, so y is folded first and x only after
      // shifting. With 100 x 100 tiles and shift 30, (80, 250) crosses two rows: y becomes 50, x
      // becomes 140 and then 40.
      x += fold(y, r.top, height) * r.shift;
      fold(x, r.left, width);
      break;
    case 3:
      // Mode 2 with the axes exchanged: the columns crossed move y, so x has to be folded first.
      y += fold(x, r.left, width) * r.shift;
      fold(y, r.top, height);
      break;
    default:
      break;
  }
}

Region region_of(const picture* p, const picture_wrap& w, const FixRect* bounds, long shift) {
  // Given bounds bring their own shift with them; without bounds the `shift` argument is ignored
  // and the picture's setting, in pixels, is scaled to 16.16.
  if (bounds) return {bounds->left, bounds->top, bounds->right, bounds->bottom, shift};
  return {0, 0, int64_t(p->width) << 16, int64_t(p->height) << 16, int64_t(w.shift) * 65536};
}

int fold_index(int v, int period) {
  // The remainder takes the sign of v, so -1 % 100 is -1 and has to be raised to 99.
  const int r = v % period;
  return r < 0 ? r + period : r;
}

uint32_t read_pixel(IPictureDatabase* db, int row, int col) {
  uint32_t value = 0;
  RIP_pb_get(db, row, col, 1, &value);
  return value;
}

// The common case: the four pixels of an unbroken 2 x 2 square straight from tile memory. False
// (nothing written) when the square crosses a tile column edge or a tile cannot be had.
bool read_square(IPictureDatabase* db, int ix, int iy, uint32_t px[4]) {
  const int tx = ix / kTileSide, ty = iy / kTileSide, inX = ix % kTileSide, inY = iy % kTileSide;
  if (inX == kTileSide - 1) {
    // The pair crosses into the next tile column: two runs of two.
    return RIP_pb_get(db, iy, ix, 2, px) && RIP_pb_get(db, iy + 1, ix, 2, px + 2);
  }
  // Tiles are addressed row first, then column.
  ITile* tile = db->GetLoadTile(short(ty), short(tx), false, nullptr);
  if (!tile || !tile->GetData()) return false;
  const uint32_t* upper = tile->GetData() + inY * kTileSide + inX;
  px[0] = upper[0];
  px[1] = upper[1];
  if (inY < kTileSide - 1) {
    px[2] = upper[kTileSide];
    px[3] = upper[kTileSide + 1];
    return true;
  }
  // The lower pair is row 0 of the tile below; the first stays loaded while it is fetched.
  ITile* below = db->GetLoadTile(short(ty + 1), short(tx), false, tile);
  if (!below || !below->GetData()) return false;
  px[2] = below->GetData()[inX];
  px[3] = below->GetData()[inX + 1];
  return true;
}

// The weight runs from 0 to 32767, so b itself is not quite reached. From 0 to 255 at weight 16384
// the result is 127.
int32_t lerp(int32_t a, int32_t b, int32_t w) { return a + (((b - a) * w) >> 15); }

}  // namespace

void wrap_coord_fixed(picture* p, long& x, long& y) {
  if (!p) return;
  const picture_wrap w = wrap_of(p);
  int64_t fx = x, fy = y;
  // Folds only: in a mode outside 1 to 3 the position comes back unchanged, since no clamp
  // follows.
  fold_position(w, region_of(p, w, nullptr, 0), fx, fy);
  x = static_cast<long>(fx);
  y = static_cast<long>(fy);
}

void wrap_coord(picture* p, short& x, short& y) {
  // An empty picture would give the clamps below an upper limit under the lower one, which
  // std::clamp does not allow.
  if (!p || p->width < 1 || p->height < 1) return;
  const picture_wrap w = wrap_of(p);
  if (wraps(w)) {
    int64_t fx = x, fy = y;
    fold_position(w, Region{0, 0, p->width, p->height, w.shift}, fx, fy);
    x = static_cast<short>(fx);
    y = static_cast<short>(fy);
  } else {
    x = std::clamp<short>(x, 0, static_cast<short>(p->width - 1));
    y = std::clamp<short>(y, 0, static_cast<short>(p->height - 1));
  }
}

void clip_pixel_coords(picture* p, long& x, long& y, const FixRect* bounds, long shift) {
  if (!p) return;
  const picture_wrap w = wrap_of(p);
  const Region r = region_of(p, w, bounds, shift);
  int64_t fx = x, fy = y;
  if (wraps(w)) {
    fold_position(w, r, fx, fy);
  } else {
    // The last position inside is one 16.16 step before the edge, not one pixel: for width 100 it
    // is 6553599.
    fx = fx < r.left ? r.left : (fx >= r.right ? r.right - 1 : fx);
    fy = fy < r.top ? r.top : (fy >= r.bottom ? r.bottom - 1 : fy);
  }
  x = static_cast<long>(fx);
  y = static_cast<long>(fy);
}

bool gather_neighborhood(picture* p, PictureLayerType plane, long x, long y, const FixRect* bounds,
                         long shift, uint32_t px[4], uint32_t& fracX, uint32_t& fracY) {
  if (!p || p->width < 1 || p->height < 1 || !p->plane_valid(plane)) return false;
  IPictureDatabase* db = p->plane(plane);
  if (!bounds && !(p->wrap_enabled && p->wrap_mode >= 1 && p->wrap_mode <= 3) && p->width > 1 &&
      p->height > 1) {
    // The common case: a plain picture whose four pixels lie in one tile, straight from its memory.
    const int64_t cx = clamp_pair(int64_t(x) - 0x8000, 0, int64_t(p->width) << 16);
    const int64_t cy = clamp_pair(int64_t(y) - 0x8000, 0, int64_t(p->height) << 16);
    const int ix = static_cast<int>(cx >> 16), iy = static_cast<int>(cy >> 16);
    const int inX = ix % kTileSide, inY = iy % kTileSide;
    // The right and lower neighbours must lie in the same tile, since the reads below step through
    // this tile's memory alone. Otherwise, or when the tile cannot be had, the general path takes
    // over.
    if (inX < kTileSide - 1 && inY < kTileSide - 1) {
      ITile* tile = db->GetLoadTile(short(iy / kTileSide), short(ix / kTileSide), false, nullptr);
      if (tile && tile->GetData()) {
        const uint32_t* upper = tile->GetData() + inY * kTileSide + inX;
        px[0] = upper[0];
        px[1] = upper[1];
        px[2] = upper[kTileSide];
        px[3] = upper[kTileSide + 1];
        fracX = static_cast<uint32_t>(cx & 0xFFFF);
        fracY = static_cast<uint32_t>(cy & 0xFFFF);
        return true;
      }
    }
  }
  const picture_wrap w = wrap_of(p);
  const Region r = region_of(p, w, bounds, shift);
  // An empty region cannot be folded, so it goes to the clamp instead.
  const bool wrapping = wraps(w) && r.right > r.left && r.bottom > r.top;
  // Pixel centres lie at half positions. Moving back by half makes 3.5 read pixel 3 with fraction
  // 0, while 3.25 becomes 2.75 and blends pixels 2 and 3 with fraction 0.75.
  int64_t fx = int64_t(x) - 0x8000, fy = int64_t(y) - 0x8000;
  if (wrapping) {
    fold_position(w, r, fx, fy);
  } else {
    fx = clamp_pair(fx, r.left, r.right);
    fy = clamp_pair(fy, r.top, r.bottom);
  }
  const int ix = static_cast<int>(fx >> 16), iy = static_cast<int>(fy >> 16);
  const int width = p->width, height = p->height;
  // Columns and rows of the four pixels: top left, top right, bottom left, bottom right.
  int col[4] = {ix, ix + 1, ix, ix + 1};
  int row[4] = {iy, iy, iy + 1, iy + 1};
  if (wrapping) {
    const int s = static_cast<int>(r.shift >> 16);
    // The seam is at the picture's own last column and row, whatever bounds were given.
    const bool lastCol = ix == width - 1, lastRow = iy == height - 1;
    switch (w.mode) {
      case 1:
        if (lastCol) col[1] = col[3] = 0;
        if (lastRow) row[2] = row[3] = 0;
        break;
      case 2:
        if (lastCol) col[1] = col[3] = 0;
        if (lastRow) {
          // The row below the last one belongs to the next row of tiles, shifted sideways as in
          // fold_position. With width 100, shift 30 and ix 80, the lower pair comes from columns
          // 10 and 11 of row 0.
          col[2] = fold_index(ix + s, width);
          col[3] = fold_index(ix + s + 1, width);
          row[2] = row[3] = 0;
        }
        break;
      case 3:
        if (lastRow) row[2] = row[3] = 0;
        if (lastCol) {
          col[1] = col[3] = 0;
          // The same seam for shifted columns: with height 100, shift 30 and iy 90, the right pair
          // comes from rows 20 and 21 of column 0.
          row[1] = fold_index(iy + s, height);
          row[3] = fold_index(iy + s + 1, height);
        }
        break;
    }
  }
  // Whatever the fold or clamp gave, nothing outside the picture is read: an edge pixel repeats.
  for (int i = 0; i < 4; ++i) {
    col[i] = std::clamp(col[i], 0, width - 1);
    row[i] = std::clamp(row[i], 0, height - 1);
  }
  // Pixels repeated at an edge or taken from across a seam no longer form a square, so they cannot
  // be read as adjacent memory.
  const bool square = col[1] == col[0] + 1 && col[2] == col[0] && col[3] == col[1] && row[1] == row[0] &&
                      row[2] == row[0] + 1 && row[3] == row[2];
  // read_square may have filled part of px before failing, so all four are read again.
  if (!square || !read_square(db, col[0], row[0], px)) {
    for (int i = 0; i < 4; ++i) px[i] = read_pixel(db, row[i], col[i]);
  }
  fracX = static_cast<uint32_t>(fx & 0xFFFF);
  fracY = static_cast<uint32_t>(fy & 0xFFFF);
  return true;
}

void pb_get_tmap_neighborhood(picture* p, PictureLayerType plane, long x, long y, uint32_t* top,
                              uint32_t* bottom, unsigned short* fx, unsigned short* fy, const FixRect* bounds,
                              long shift) {
  uint32_t px[4], fracX = 0, fracY = 0;
  // On failure the outputs keep whatever the caller put there.
  if (!gather_neighborhood(p, plane, x, y, bounds, shift, px, fracX, fracY)) return;
  top[0] = px[0];
  top[1] = px[1];
  bottom[0] = px[2];
  bottom[1] = px[3];
  // Halving turns the 16-bit fraction into the 15-bit weight that lerp divides out: a half,
  // 0x8000, becomes 0x4000.
  if (fx) *fx = static_cast<unsigned short>(fracX >> 1);
  if (fy) *fy = static_cast<unsigned short>(fracY >> 1);
}

uint32_t interpolate_neighborhood(const uint32_t* top, const uint32_t* bottom, unsigned short fx,
                                  unsigned short fy) {
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    auto channel = [shift](uint32_t v) { return static_cast<int32_t>((v >> shift) & 0xFF); };
    // Each byte is blended on its own, first down the two columns with fy and then across with fx,
    // so no channel carries into the next.
    const int32_t left = lerp(channel(top[0]), channel(bottom[0]), fy);
    const int32_t right = lerp(channel(top[1]), channel(bottom[1]), fy);
    result |= static_cast<uint32_t>(lerp(left, right, fx) & 0xFF) << shift;
  }
  return result;
}

uint32_t pb_get_tmap_alpha(picture* p, long x, long y) {
  uint32_t top[2], bottom[2];
  unsigned short fx = 0, fy = 0;
  // Tested up front because the neighbourhood call would otherwise leave top and bottom unset. The
  // result holds all four blended bytes, not the top one alone.
  if (!p || !p->plane_valid(kColourPlane)) return 0;
  pb_get_tmap_neighborhood(p, kColourPlane, x, y, top, bottom, &fx, &fy, nullptr, 0);
  return interpolate_neighborhood(top, bottom, fx, fy);
}
