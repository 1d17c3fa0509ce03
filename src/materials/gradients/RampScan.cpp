/*
 * Turns pixel positions into gradient colours, one row at a time, for an area being filled. The
 * calls have an order: set_ramp_fill_area gives the area and seed, then rectextents or
 * bitsetextents measures how far the gradient must reach, and only then can ramp_scan draw rows.
 * Measuring leaves its results in ramp_scan_state, as a longest radius or as linear coefficients.
 * The type and angle must not change between measuring and scanning, since those results hold for
 * one setting only.
 */
#include "materials/gradients/RampScan.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "materials/gradients/Gradient.h"
#include "raster/math/FixedMath.h"

RampScanState ramp_scan_state;

namespace {

constexpr int32_t kFullTurn = 411776;  // 2 pi in 16.16

// The last row of a linear fill whose colours do not change down the area; a new fill (its
// extents measured) or a new table makes it stale.
struct RowCache {
  bool valid = false;
  uint64_t generation = 0;
  const uint32_t* table = nullptr;
  uint32_t start = 0;
  uint32_t step = 0;
  std::vector<uint32_t> row;
};
RowCache row_cache;

// Resets what add_extents accumulates and fixes the centre or direction, so it must run before the
// first point. For linear types k1 and k2 are the cosine and negated sine scaled by 2^30, negated
// because y grows downwards.
void BeginExtents() {
  RampScanState& s = ramp_scan_state;
  const GradientState& g = gradient_state;
  switch (g.ramp_type_index) {
    case kRampCircular:
      s.ramp_center_x = s.gseedx;
      s.ramp_center_y = s.gseedy;
      s.ramp_angle_offset = int32_t(int64_t(g.ramp_angle) * 65536 / kFullTurn);
      break;
    case kRampRadial:
    case kRampSpiral:
      s.ramp_maxlength = 0;
      s.ramp_center_x = s.gseedx;
      s.ramp_center_y = s.gseedy;
      s.ramp_angle_offset = int32_t(int64_t(g.ramp_angle) * 65536 / kFullTurn);
      break;
    default:
      s.ramp_v_initialized = false;
      s.ramp_k1 = FracCos(g.ramp_angle);
      s.ramp_k2 = -FracSin(g.ramp_angle);
      break;
  }
}

void EndExtents() {
  // Dropped for each newly measured fill, whatever its type, so no row of an earlier area is
  // copied into this one.
  row_cache.valid = false;
  if (gradient_state.ramp_type_index == kRampLinear || gradient_state.ramp_type_index > kRampSpiral ||
      gradient_state.ramp_type_index < 0)
    compute_linear_fractions();
}

// A type outside the known ones counts as linear, matching the default cases in BeginExtents and
// ramp_scan. If these disagreed, a fill would be measured one way and drawn another.
bool IsLinear() {
  const int16_t t = gradient_state.ramp_type_index;
  return t != kRampCircular && t != kRampRadial && t != kRampSpiral;
}

int32_t RadialFraction(int32_t d) {
  const int32_t maxlength = ramp_scan_state.ramp_maxlength;
  // An area with no radius, such as one where only the seed was measured, takes the first colour
  // and avoids dividing by zero.
  if (maxlength <= 0) return 0;
  return int32_t(int64_t(d) * 65536 / maxlength);
}

}  // namespace

void set_ramp_fill_area(const Rect& area, short seedX, short seedY) {
  ramp_scan_state.totrect = area;
  ramp_scan_state.gseedx = seedX;
  ramp_scan_state.gseedy = seedY;
}

void add_extents(int32_t x, int32_t y) {
  RampScanState& s = ramp_scan_state;
  if (IsLinear()) {
    // The position along the gradient in 16.16 pixels, measured from the area's top left. At angle
    // 0, with k1 = 2^30, a point 100 pixels right of the left edge gives 6553600. ramp_scan must
    // count from the same corner.
    const int32_t p = int32_t(int64_t(x - s.totrect.left) * 65536 * s.ramp_k1 / (int64_t(1) << 30) +
                              int64_t(y - s.totrect.top) * 65536 * s.ramp_k2 / (int64_t(1) << 30));
    if (!s.ramp_v_initialized) {
      s.ramp_v1 = s.ramp_v2 = p;
      s.ramp_v_initialized = true;
    } else if (p < s.ramp_v1) {
      s.ramp_v1 = p;
    } else if (p > s.ramp_v2) {
      s.ramp_v2 = p;
    }
    return;
  }
  if (gradient_state.ramp_type_index == kRampCircular) return;
  const int32_t length = FixedVectorLength((x - s.ramp_center_x) * 65536, (y - s.ramp_center_y) * 65536);
  if (length > s.ramp_maxlength) s.ramp_maxlength = length;
}

// Finds c1, c2 and c3 so that c1 * x + c2 * y + c3 is 0 at the lowest measured point and 2^30 at
// the highest. For a 100-pixel area at angle 0, d is 6553600, the scale and c1 are both 10737418,
// and c2 and c3 are 0.
void compute_linear_fractions() {
  RampScanState& s = ramp_scan_state;
  const int64_t d = int64_t(s.ramp_v2) - s.ramp_v1;
  s.ramp_c1 = s.ramp_c2 = s.ramp_c3 = 0;
  // An area without length along the gradient takes the first colour.
  if (d <= 0) return;
  auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
  const int64_t scale = (int64_t(1) << 46) / d;
  // Fails when the length is half a pixel or less, as 2^46 / 32768 is already 2^31. The
  // coefficients stay 0 and the area takes the first colour. They are stored only once all three
  // fit, so they are never mixed.
  if (!fits(scale)) return;
  const int64_t c1 = int64_t(s.ramp_k1) * scale / (int64_t(1) << 30);
  const int64_t c2 = int64_t(s.ramp_k2) * scale / (int64_t(1) << 30);
  const int64_t c3 = -int64_t(s.ramp_v1) * (int64_t(1) << 30) / d;
  if (!fits(c1) || !fits(c2) || !fits(c3)) return;
  s.ramp_c1 = int32_t(c1);
  s.ramp_c2 = int32_t(c2);
  s.ramp_c3 = int32_t(c3);
}

short rectextents() {
  BeginExtents();
  const Rect& r = ramp_scan_state.totrect;
  // The corners suffice: over a rectangle both the position along a direction and the distance
  // from a point are greatest at one of them. A circular gradient depends on the angle alone and
  // needs no extent.
  if (gradient_state.ramp_type_index != kRampCircular) {
    add_extents(r.left, r.top);
    add_extents(r.right, r.top);
    add_extents(r.left, r.bottom);
    add_extents(r.right, r.bottom);
  }
  EndExtents();
  return 1;
}

short bitsetextents(const uint8_t* bits, long rowBytes) {
  if (!bits || rowBytes <= 0) return 0;
  BeginExtents();
  const Rect& r = ramp_scan_state.totrect;
  const int width = r.right - r.left;
  if (gradient_state.ramp_type_index != kRampCircular)
    for (int y = r.top; y < r.bottom; ++y) {
      const uint8_t* row = bits + long(y - r.top) * rowBytes;
      auto set = [&](int c) { return (row[c >> 3] >> (7 - (c & 7))) & 1; };
      // Only the two ends of each run of set bits are measured, since nothing between them lies
      // farther out. Bits run from the highest down: a byte 0x70 has its run from 1 to 4, the end
      // being one past the last set bit.
      for (int c = 0; c < width && c < rowBytes * 8;) {
        if (!set(c)) {
          ++c;
          continue;
        }
        const int first = c;
        while (c < width && c < rowBytes * 8 && set(c)) ++c;
        add_extents(r.left + first, y);
        add_extents(r.left + c, y);
      }
    }
  EndExtents();
  return 1;
}

void ramp_scan(uint32_t* dest, short x, short y, short count) {
  const uint32_t* table = ramp_table();
  if (!table) {
    // The table is built only when there is none yet; if that fails too, `dest` is left as it was.
    test_update_ramp();
    table = ramp_table();
  }
  if (!table || count <= 0) return;
  const RampScanState& s = ramp_scan_state;
  const GradientState& g = gradient_state;
  switch (g.ramp_type_index) {
    case kRampCircular:
      for (short j = 0; j < count; ++j) {
        const uint32_t a = frac_atan2(y - s.ramp_center_y, x + j - s.ramp_center_x);
        // The mask wraps the sum to one turn and the shift gives an index from 0 to 4095. An angle
        // of 0xC000 with an offset of 0x8000 wraps to 0x4000, index 1024.
        dest[j] = table[((a + uint32_t(s.ramp_angle_offset)) & 0xFFFF) >> 4];
      }
      return;
    case kRampRadial:
      for (short j = 0; j < count; ++j) {
        const int32_t f =
            RadialFraction(quick_length(short(x + j - s.ramp_center_x), short(y - s.ramp_center_y)));
        // Clamped because a pixel may lie outside the measured extent, where the fraction passes
        // 65536.
        dest[j] = table[f < 0 ? 0 : f > 65536 ? kRampSteps : f >> 4];
      }
      return;
    case kRampSpiral:
      for (short j = 0; j < count; ++j) {
        const uint32_t a = frac_atan2(y - s.ramp_center_y, x + j - s.ramp_center_x);
        const int32_t f =
            RadialFraction(quick_length(short(x + j - s.ramp_center_x), short(y - s.ramp_center_y)));
        // The extra turn grows with the distance. A spirality of -1.0 at half the radius gives
        // -32768; cast to unsigned and masked, it still lands half a turn away.
        const int64_t turn = int64_t(g.ramp_spirality) * f / 65536;
        const uint32_t sum = uint32_t(turn) + ((a + uint32_t(s.ramp_angle_offset)) & 0xFFFF);
        dest[j] = table[(sum & 0xFFFF) >> 4];
      }
      return;
    default: {
      // The fraction times 2^30, one addition a pixel; wrapping as 32-bit arithmetic does.
      uint32_t q = uint32_t(x - s.totrect.left) * uint32_t(s.ramp_c1) +
                   uint32_t(y - s.totrect.top) * uint32_t(s.ramp_c2) + uint32_t(s.ramp_c3);
      // Rows of a gradient that runs across them are alike: the last one is copied.
      RowCache& last = row_cache;
      const bool same = last.valid && last.generation == g.table_generation && last.table == table &&
                        last.start == q && last.step == uint32_t(s.ramp_c1) &&
                        last.row.size() == size_t(count);
      if (same) {
        std::memcpy(dest, last.row.data(), size_t(count) * sizeof *dest);
        return;
      }
      const uint32_t start = q;
      for (short j = 0; j < count; ++j, q += uint32_t(s.ramp_c1))
        dest[j] = table[(int32_t(q) >> 18) & 0x1FFF];
      // Only with no change down the area does q stay the same from row to row, so only then is
      // keeping the row worthwhile.
      if (s.ramp_c2 == 0) {
        last.row.assign(dest, dest + count);
        last.valid = true;
        last.generation = g.table_generation;
        last.table = table;
        last.start = start;
        last.step = uint32_t(s.ramp_c1);
      }
      return;
    }
  }
}
