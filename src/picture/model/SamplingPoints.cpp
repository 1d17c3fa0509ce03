#include "picture/model/Sampling.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>

#include "picture/model/SamplingDetail.h"
#include "raster/tiles/PictureDatabase.h"

namespace {

#if defined(__SSE2__)

// interpolate_neighborhood of the square, bit for bit, all channels of both columns at once. Each
// step a + ((b - a) * w >> 15) is taken as (a * 32767 + (b - a) * w + a) >> 15: the same floor, never
// negative, and a multiply-add of 16-bit pairs (w stays below 2^15).
// The pairs are read straight where they lie (a tile's memory), not copied first.
uint32_t blend_square(const uint32_t* upper, const uint32_t* lower, uint32_t fx, uint32_t fy) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper)), zero);
  const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower)), zero);
  const __m128i down = _mm_sub_epi16(bottom, top);
  const __m128i wy = _mm_set1_epi32(int(fy << 16 | 0x7FFF));
  // Left and right columns blended down, one channel a lane.
  const __m128i left = _mm_srli_epi32(
      _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(top, down), wy), _mm_unpacklo_epi16(top, zero)), 15);
  const __m128i right = _mm_srli_epi32(
      _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(top, down), wy), _mm_unpackhi_epi16(top, zero)), 15);
  // Then across: pairs of (left, right - left) per channel.
  const __m128i packed = _mm_packs_epi32(left, _mm_sub_epi32(right, left));
  const __m128i pairs = _mm_unpacklo_epi16(packed, _mm_unpackhi_epi64(packed, packed));
  const __m128i wx = _mm_set1_epi32(int(fx << 16 | 0x7FFF));
  const __m128i blended = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(pairs, wx), left), 15);
  const __m128i words = _mm_packs_epi32(blended, blended);
  return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

#else

uint32_t blend_square(const uint32_t* upper, const uint32_t* lower, uint32_t fx, uint32_t fy) {
  return interpolate_neighborhood(upper, lower, static_cast<unsigned short>(fx),
                                  static_cast<unsigned short>(fy));
}

#endif

// How many of the values v + i * d, i from 0, lie in [lo, hi) before the first that does not.
int64_t steps_within(int64_t v, int64_t d, int64_t lo, int64_t hi) {
  if (v < lo || v >= hi) return 0;
  if (d == 0) return INT64_MAX;
  return d > 0 ? (hi - 1 - v) / d + 1 : (v - lo) / -d + 1;
}

}  // namespace

bool pb_get_tmap_points(picture* p, PictureLayerType plane, const long* x, const long* y, int count,
                        uint32_t* out) {
  if (!p || p->width < 1 || p->height < 1 || !p->plane_valid(plane)) return false;
  IPictureDatabase* db = p->plane(plane);
  // Where gather_neighborhood takes its own short cut, so may we: a plain picture, no bounds.
  const bool plain =
      !(p->wrap_enabled && p->wrap_mode >= 1 && p->wrap_mode <= 3) && p->width > 1 && p->height > 1;
  const int64_t right = int64_t(p->width) << 16, bottom = int64_t(p->height) << 16;
  // The memory of the tile the last square came from. Any other read may load tiles and push it out
  // of memory, so it is forgotten then.
  const uint32_t* data = nullptr;
  int dataX = 0, dataY = 0;  // its top-left pixel
  for (int i = 0; i < count; ++i) {
    if (plain) {
      const int64_t cx = clamp_pair(int64_t(x[i]) - 0x8000, 0, right);
      const int64_t cy = clamp_pair(int64_t(y[i]) - 0x8000, 0, bottom);
      const int ix = static_cast<int>(cx >> 16), iy = static_cast<int>(cy >> 16);
      int inX = ix - dataX, inY = iy - dataY;
      if (!data || unsigned(inX) >= unsigned(kTileSide) || unsigned(inY) >= unsigned(kTileSide)) {
        const int tx = ix / kTileSide, ty = iy / kTileSide;
        inX = ix - tx * kTileSide;
        inY = iy - ty * kTileSide;
        if (inX < kTileSide - 1 && inY < kTileSide - 1) {
          ITile* tile = db->GetLoadTile(short(ty), short(tx), false, nullptr);
          data = tile ? tile->GetData() : nullptr;
          dataX = tx * kTileSide;
          dataY = ty * kTileSide;
        }
      }
      if (data && inX < kTileSide - 1 && inY < kTileSide - 1) {
        const uint32_t* upper = data + inY * kTileSide + inX;
        out[i] =
            blend_square(upper, upper + kTileSide, uint32_t(cx & 0xFFFF) >> 1, uint32_t(cy & 0xFFFF) >> 1);
        continue;
      }
    }
    data = nullptr;
    uint32_t px[4], fracX = 0, fracY = 0;
    gather_neighborhood(p, plane, x[i], y[i], nullptr, 0, px, fracX, fracY);
    out[i] = blend_square(px, px + 2, fracX >> 1, fracY >> 1);
  }
  return true;
}

bool pb_get_tmap_line(picture* p, PictureLayerType plane, long x, long y, long dx, long dy, int count,
                      uint32_t* out) {
  if (!p || p->width < 1 || p->height < 1 || !p->plane_valid(plane)) return false;
  IPictureDatabase* db = p->plane(plane);
  const bool plain =
      !(p->wrap_enabled && p->wrap_mode >= 1 && p->wrap_mode <= 3) && p->width > 1 && p->height > 1;
  // Square corners (position less half a pixel) that clamp_pair leaves as they are.
  const int64_t right = (int64_t(p->width) << 16) - 0x10000, bottom = (int64_t(p->height) << 16) - 0x10000;
  int64_t vx = int64_t(x) - 0x8000, vy = int64_t(y) - 0x8000;
  for (int i = 0; i < count;) {
    int64_t run = 0;
    const uint32_t* data = nullptr;
    int64_t tileLeft = 0, tileTop = 0;
    if (plain && vx >= 0 && vy >= 0 && vx < right && vy < bottom) {
      const int tx = int(vx >> 16) / kTileSide, ty = int(vy >> 16) / kTileSide;
      tileLeft = int64_t(tx * kTileSide) << 16;
      tileTop = int64_t(ty * kTileSide) << 16;
      // Squares wholly in the tile start no further right or down than its last column or row but one.
      const int64_t edge = int64_t(kTileSide - 1) << 16;
      run = std::min({steps_within(vx, dx, tileLeft, std::min(right, tileLeft + edge)),
                      steps_within(vy, dy, tileTop, std::min(bottom, tileTop + edge)), int64_t(count - i)});
      if (run > 0) {
        ITile* tile = db->GetLoadTile(short(ty), short(tx), false, nullptr);
        data = tile ? tile->GetData() : nullptr;
      }
    }
    if (!data) {  // one position the long way
      const long px = long(vx + 0x8000), py = long(vy + 0x8000);
      pb_get_tmap_points(p, plane, &px, &py, 1, out + i);
      ++i;
      vx += dx;
      vy += dy;
      continue;
    }
    for (const int end = i + int(run); i < end; ++i, vx += dx, vy += dy) {
      const int64_t inX = vx - tileLeft, inY = vy - tileTop;
      const uint32_t* upper = data + (inY >> 16) * kTileSide + (inX >> 16);
      out[i] =
          blend_square(upper, upper + kTileSide, uint32_t(inX & 0xFFFF) >> 1, uint32_t(inY & 0xFFFF) >> 1);
    }
  }
  return true;
}
