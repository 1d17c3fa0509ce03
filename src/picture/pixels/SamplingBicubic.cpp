/*
 * Samples a picture plane at fractional 16.16 positions by blending a 4 x 4 block of pixels with
 * cubic weights. pb_get_tmap_4x4_neighborhood adjusts the position to the picture's edges or wrap,
 * copies the block out and returns the fractions left over; the interpolate functions then reduce
 * the sixteen words to one, each for a different pixel format. Rows and fractions must come from
 * the same fetch, because both derive from the adjusted position. The one-call samplers at the end
 * chain the two steps, with the format fixed for colour and picked from the plane's data type
 * otherwise. The blends share the weight table, which is constant.
 */
#include "picture/pixels/SamplingBicubic.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "picture/model/PictureWrap.h"

namespace {

// The sum over columns of wx[c] x (sum over rows of wy[r] x value(r, c)).
template <typename Value>
double cubic_sum(const uint32_t* const rows[4], unsigned short fx, unsigned short fy, Value value) {
  // Dropping the low four bits maps 0..0xFFFF onto entries 0..4095: 0x8000 selects entry 2048, and
  // so does 0x800F.
  const CubicWeights& wx = cubic_weights(fx >> 4);
  const CubicWeights& wy = cubic_weights(fy >> 4);
  float sum = 0;
  // Each column is reduced vertically first, then the four results are combined horizontally.
  // Float addition depends on order, so interpolate_4x4_neighborhood has to keep the same order to
  // give the same results.
  for (int c = 0; c < 4; ++c) {
    float column = 0;
    for (int r = 0; r < 4; ++r) column += wy[size_t(r)] * value(rows[r][c]);
    sum += wx[size_t(c)] * column;
  }
  return sum;
}

// Every entry's weights sum to 1 apart from float rounding, so a flat area keeps its value. At t =
// 0 they are 0, 1, 0, 0, which returns the second pixel unchanged; at t = 0.5 they are -0.0625,
// 0.5625, 0.5625, -0.0625. The negative outer weights let a blend overshoot its inputs, which is
// why the blends clamp.
constexpr std::array<CubicWeights, kCubicTableSize> BuildTable() {
  std::array<CubicWeights, kCubicTableSize> table{};
  for (int i = 0; i < kCubicTableSize; ++i) {
    const double t = i / double(kCubicTableSize);
    table[size_t(i)] = {
        static_cast<float>(-t * (t - 1) * (t - 2) / 6), static_cast<float>((t + 1) * (t - 1) * (t - 2) / 2),
        static_cast<float>(-(t + 1) * t * (t - 2) / 2), static_cast<float>((t + 1) * t * (t - 1) / 6)};
  }
  return table;
}

}  // namespace

// Worked out by the compiler: the table is there before any code runs.
constinit const std::array<CubicWeights, kCubicTableSize> kCubicWeightTable = BuildTable();

void build_cubic_weights() {}

void pb_get_tmap_4x4_neighborhood(picture* p, PictureLayerType plane, long x, long y, uint32_t* row0,
                                  uint32_t* row1, uint32_t* row2, uint32_t* row3, unsigned short* fx,
                                  unsigned short* fy, const FixRect* bounds, long shift) {
  uint32_t* rows[4] = {row0, row1, row2, row3};
  // A block that cannot be read is blended as transparent black, never as whatever the
  // caller's buffers held.
  auto blank = [&rows, fx, fy] {
    for (uint32_t* row : rows) std::memset(row, 0, 4 * sizeof(uint32_t));
    if (fx) *fx = 0;
    if (fy) *fy = 0;
  };
  if (!p || p->width < 1 || p->height < 1 || !p->plane_valid(plane)) return blank();
  const FixRect r = bounds ? *bounds : FixRect{0, 0, int32_t(p->width) << 16, int32_t(p->height) << 16};
  // One and a half pixels back: half because pixel centres lie at .5, and one more to reach the
  // block's first column and row. For x = 10.5 this gives 9.0, so the block covers columns 9 to 12
  // with fraction 0, and the blend returns column 10 exactly.
  long px = x - 0x18000, py = y - 0x18000;
  // Read straight from the picture: this runs for every pixel of an interpolated dab.
  const bool wrapping =
      p->wrap_enabled && p->wrap_mode >= 1 && p->wrap_mode <= 3 && r.right > r.left && r.bottom > r.top;
  if (wrapping) {
    // Without bounds the `shift` argument is ignored and the picture's own wrap shift, scaled to
    // 16.16, is used.
    clip_pixel_coords(p, px, py, &r, bounds ? shift : long(p->wrap_shift) * 65536);
  } else {
    auto keep = [](long v, long lo, long hi) {
      v = std::max(v, lo);
      // Stops just short of three pixels before the end, so that the block's fourth pixel is still
      // within range. With lo = 0 and hi = 100.0, a position of 98.0 becomes 97.0 less 1/65536:
      // the block is 96 to 99 and the fraction 0xFFFF.
      if (v >= hi - 0x30000) v = hi - 0x30001;
      // In a range narrower than the block the previous step can land below lo; this brings it
      // back, and the block then reaches past the far end.
      return std::max(v, lo);
    };
    px = keep(px, r.left, r.right);
    py = keep(py, r.top, r.bottom);
  }
  // The shift rounds down for negative positions too, which matches the fraction taken from the
  // low 16 bits below: -0.5 gives pixel -1 and fraction 0x8000.
  const int ix = static_cast<int>(px >> 16), iy = static_cast<int>(py >> 16);
  IPictureDatabase* db = p->plane(plane);
  // All sixteen pixels must exist before the block is read without folding its coordinates.
  const bool inside = ix >= 0 && iy >= 0 && ix + 3 < p->width && iy + 3 < p->height;
  if (inside && (wrapping ? (ix < p->width - 3 && iy < p->height - 3) : true)) {
    const int inX = ix % kTileSide, inY = iy % kTileSide;
    // A start at kTileSide - 4 still fits, using the tile's last four columns or rows; one further
    // would run into the next tile.
    if (inX <= kTileSide - 4 && inY <= kTileSide - 4) {
      // The block lies in one tile: sixteen words straight from its memory.
      ITile* tile = db->GetLoadTile(short(iy / kTileSide), short(ix / kTileSide), false, nullptr);
      if (!tile || !tile->GetData()) return blank();
      // Tile memory is row after row, kTileSide pixels apart; 16 bytes are four pixels.
      for (int j = 0; j < 4; ++j) std::memcpy(rows[j], tile->GetData() + (inY + j) * kTileSide + inX, 16);
    } else {
      // The block crosses a tile border, so each row is fetched as a run through the database. One
      // failed row blanks the whole block, including rows already filled.
      for (int j = 0; j < 4; ++j)
        if (!RIP_pb_get(db, iy + j, ix, 4, rows[j])) return blank();
    }
  } else {
    // Near a seam, or a picture narrower than the block: each pixel by itself, folded by the
    // picture's wrap or kept inside it.
    for (int j = 0; j < 4; ++j) {
      for (int i = 0; i < 4; ++i) {
        short col = static_cast<short>(ix + i), row = static_cast<short>(iy + j);
        wrap_coord(p, col, row);
        // Preset because the result of the read is not checked: a read that stores nothing leaves
        // this pixel 0, and the other fifteen stand.
        uint32_t value = 0;
        RIP_pb_get(db, row, col, 1, &value);
        rows[j][i] = value;
      }
    }
  }
  if (fx) *fx = static_cast<unsigned short>(px & 0xFFFF);
  if (fy) *fy = static_cast<unsigned short>(py & 0xFFFF);
}

uint32_t interpolate_4x4_neighborhood(const uint32_t* row0, const uint32_t* row1, const uint32_t* row2,
                                      const uint32_t* row3, unsigned short fx, unsigned short fy) {
  // cubic_sum's sums for the four channels side by side, in its order: the same results, and
  // the weights looked up once for all four.
  const uint32_t* rows[4] = {row0, row1, row2, row3};
  // Both fractions are 16-bit, so the indexes stay within 0..4095.
  const CubicWeights& wx = cubic_weights(fx >> 4);
  const CubicWeights& wy = cubic_weights(fy >> 4);
#if defined(__SSE2__)
  // One lane per channel: the same products and sums, in the same order, as the plain loop.
  const __m128i zero = _mm_setzero_si128();
  __m128 total = _mm_setzero_ps();
  for (int c = 0; c < 4; ++c) {
    __m128 column = _mm_setzero_ps();
    for (int r = 0; r < 4; ++r) {
      const __m128i bytes = _mm_cvtsi32_si128(int(rows[r][c]));
      // Interleaving with zeros twice widens the four bytes to four 32-bit integers, lowest byte
      // in lane 0, ready for conversion to float.
      const __m128i lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero);
      column = _mm_add_ps(column, _mm_mul_ps(_mm_set1_ps(wy[size_t(r)]), _mm_cvtepi32_ps(lanes)));
    }
    total = _mm_add_ps(total, _mm_mul_ps(_mm_set1_ps(wx[size_t(c)]), column));
  }
  // Each channel as below: in double, plus a half, kept to 0..255 and truncated.
  const __m128d half = _mm_set1_pd(0.5), low = _mm_setzero_pd(), high = _mm_set1_pd(255.0);
  const __m128d v01 = _mm_min_pd(_mm_max_pd(_mm_add_pd(_mm_cvtps_pd(total), half), low), high);
  // A double register holds two values, so movehl brings the upper two channels down for a second
  // pass.
  const __m128d v23 =
      _mm_min_pd(_mm_max_pd(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(total, total)), half), low), high);
  // The values are already within 0..255, so the saturating packs only narrow them and put the
  // channels back in their original byte order.
  const __m128i ints = _mm_unpacklo_epi64(_mm_cvttpd_epi32(v01), _mm_cvttpd_epi32(v23));
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(ints, zero), zero);
  return uint32_t(_mm_cvtsi128_si32(bytes));
#else
  float sum[4] = {0, 0, 0, 0};
  for (int c = 0; c < 4; ++c) {
    float column[4] = {0, 0, 0, 0};
    for (int r = 0; r < 4; ++r) {
      const uint32_t px = rows[r][c];
      for (int k = 0; k < 4; ++k) column[k] += wy[size_t(r)] * float((px >> (8 * k)) & 0xFF);
    }
    for (int k = 0; k < 4; ++k) sum[k] += wx[size_t(c)] * column[k];
  }
  uint32_t result = 0;
  for (int k = 0; k < 4; ++k) {
    const double v = double(sum[k]) + 0.5;
    // The range test comes before the cast because converting an out-of-range double to an integer
    // is undefined. Halfway between columns of 0, 255, 255, 0 the sum is 286.875 and becomes 255;
    // for 255, 0, 0, 255 it is -31.875 and becomes 0.
    const uint32_t c = v > 255 ? 255u : v < 0 ? 0u : static_cast<uint32_t>(v);
    result |= c << (8 * k);
  }
  return result;
#endif
}

uint32_t interpolate_4x4_neighborhood_dyes(const uint32_t* row0, const uint32_t* row1, const uint32_t* row2,
                                           const uint32_t* row3, unsigned short fx, unsigned short fy) {
  const uint32_t* rows[4] = {row0, row1, row2, row3};
  uint32_t result = 0;
  // The shifts of the three 10-bit fields. The top two bits of the inputs are ignored and those of
  // the result are 0.
  for (int s : {0, 10, 20}) {
    const double v = cubic_sum(rows, fx, fy, [s](uint32_t px) { return float((px >> s) & 0x3FF); }) + 0.5;
    const uint32_t c = v > 1023 ? 1023u : v < 0 ? 0u : static_cast<uint32_t>(v);
    result |= c << s;
  }
  return result;
}

uint32_t interpolate_4x4_neighborhood_float(const IPictureDatabase* db, const uint32_t* row0,
                                            const uint32_t* row1, const uint32_t* row2, const uint32_t* row3,
                                            unsigned short fx, unsigned short fy) {
  const uint32_t* rows[4] = {row0, row1, row2, row3};
  // The words hold float bit patterns, so they are copied into a float rather than converted as
  // numbers. No half is added, as the result is not truncated to an integer.
  float v = static_cast<float>(cubic_sum(rows, fx, fy, [](uint32_t px) {
    float f;
    std::memcpy(&f, &px, sizeof f);
    return f;
  }));
  if (db && db->GetMaxVal() > db->GetMinVal()) {  // a plane without a range is not clamped
    if (v > db->GetMaxVal()) v = static_cast<float>(db->GetMaxVal());
    if (v < db->GetMinVal()) v = static_cast<float>(db->GetMinVal());
  }
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

uint32_t interpolate_4x4_neighborhood_long(const IPictureDatabase* db, const uint32_t* row0,
                                           const uint32_t* row1, const uint32_t* row2, const uint32_t* row3,
                                           unsigned short fx, unsigned short fy) {
  const uint32_t* rows[4] = {row0, row1, row2, row3};
  // Integers are summed in double: a float cannot hold every 32-bit value.
  const CubicWeights& wx = cubic_weights(fx >> 4);
  const CubicWeights& wy = cubic_weights(fy >> 4);
  // Starting at a half makes the final truncation round to nearest: a sum of 2.6 becomes 3.1 and
  // then 3.
  double v = 0.5;
  for (int c = 0; c < 4; ++c) {
    double column = 0;
    for (int r = 0; r < 4; ++r) column += double(wy[size_t(r)]) * double(rows[r][c]);
    v += double(wx[size_t(c)]) * column;
  }
  if (db && db->GetMaxVal() > db->GetMinVal()) {
    if (v > db->GetMaxVal()) v = db->GetMaxVal();
    if (v < db->GetMinVal()) v = db->GetMinVal();
  }
  // Applies even when the plane has no range of its own, since overshoot can leave the 32-bit
  // range and the cast would then be undefined.
  v = std::clamp(v, 0.0, 4294967295.0);
  return static_cast<uint32_t>(v);
}

uint32_t pb_get_cubic_tmap_alpha(picture* p, long x, long y) {
  uint32_t rows[4][4];
  unsigned short fx = 0, fy = 0;
  if (!p || !p->plane_valid(kColourPlane)) return 0;
  // Null bounds select the whole picture and its own wrap shift, so the 0 passed here has no
  // effect. The fetch fills every row and both fractions even when it fails, so the blend reads no
  // uninitialised memory.
  pb_get_tmap_4x4_neighborhood(p, kColourPlane, x, y, rows[0], rows[1], rows[2], rows[3], &fx, &fy, nullptr,
                               0);
  return interpolate_4x4_neighborhood(rows[0], rows[1], rows[2], rows[3], fx, fy);
}

namespace {

uint32_t plane_sample(picture* p, PictureLayerType plane, long x, long y) {
  if (!p || !p->plane_valid(plane)) return 0;
  uint32_t rows[4][4];
  unsigned short fx = 0, fy = 0;
  pb_get_tmap_4x4_neighborhood(p, plane, x, y, rows[0], rows[1], rows[2], rows[3], &fx, &fy, nullptr, 0);
  const IPictureDatabase* db = p->plane(plane);
  // The stored type decides the blend, not which plane was asked for. The caller has to read the
  // result accordingly: for a float plane it is the bits of a float, not a whole number.
  switch (static_cast<int>(db->GetType())) {
    case kTileDataColour:
      return interpolate_4x4_neighborhood(rows[0], rows[1], rows[2], rows[3], fx, fy);
    case kTileDataInt:
      return interpolate_4x4_neighborhood_long(db, rows[0], rows[1], rows[2], rows[3], fx, fy);
    case kTileDataFloat:
      return interpolate_4x4_neighborhood_float(db, rows[0], rows[1], rows[2], rows[3], fx, fy);
    case kTileDataWatercolour:
      return interpolate_4x4_neighborhood_dyes(rows[0], rows[1], rows[2], rows[3], fx, fy);
    default:
      return 0;
  }
}

}  // namespace

uint32_t pb_get_tmap_dd(picture* p, long x, long y) { return plane_sample(p, kDepthPlane, x, y); }
uint32_t pb_get_tmap_fd(picture* p, long x, long y) { return plane_sample(p, kWetPlane, x, y); }
uint32_t pb_get_tmap_wd(picture* p, long x, long y) { return plane_sample(p, kMaskPlane, x, y); }
