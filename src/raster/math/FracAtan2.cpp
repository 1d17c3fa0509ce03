/*
 * Finds a vector's direction without calling an arctangent each time. The table covers only the
 * first eighth of a turn; the vector is folded into it by dividing the smaller component by the
 * larger, and the result is added to or taken from the nearest axis angle.
 */
#include <memory>
#include <new>

#include "raster/math/FixedMath.h"

namespace {

constexpr int kSteps = 4096;
constexpr int32_t kFullTurn = 411776;  // 2 pi in 16.16

// 4097 entries: entry k = atan(k / 4096) in 1/65536 turn.
std::unique_ptr<uint16_t[]>& AtanTable() {
  static std::unique_ptr<uint16_t[]> table;
  return table;
}
}  // namespace

bool build_atan_table() {
  std::unique_ptr<uint16_t[]>& table = AtanTable();
  if (table) return true;
  // A failed allocation leaves the pointer null, so the next call tries again.
  table.reset(new (std::nothrow) uint16_t[kSteps + 1]);
  if (!table) return false;
  for (int k = 0; k <= kSteps; ++k) {
    const int32_t radians = FixATan2(65536, k * 16);  // atan(k / 4096) in 16.16 radians
    table[size_t(k)] = uint16_t(int64_t(radians) * 65536 / kFullTurn);
  }
  return true;
}

uint16_t frac_atan2(int32_t dy, int32_t dx) {
  if (!build_atan_table()) return 0;
  const uint16_t* T = AtanTable().get();
  int32_t a = 0;
  if (dy > 0) {
    if (dx > 0) a = dy <= dx ? T[4096LL * dy / dx] : 16384 - T[4096LL * dx / dy];
    else if (dx == 0) a = 16384;
    else {
      const int64_t ax = -int64_t(dx);
      // For (dx, dy) = (-1, 1) this is 32768 - T[4096] = 32768 - 8192 = 24576, or 135 degrees.
      a = dy <= ax ? 32768 - T[4096LL * dy / ax] : 16384 + T[4096 * ax / dy];
    }
  } else if (dy == 0) {
    a = dx < 0 ? 32768 : 0;
  } else {
    // Widened before negating, since the negative of INT32_MIN does not fit 32 bits.
    const int64_t ay = -int64_t(dy);
    if (dx > 0) a = dx < ay ? 49152 + T[4096LL * dx / ay] : 65536 - T[4096 * ay / dx];
    else if (dx == 0) a = 49152;
    else {
      const int64_t ax = -int64_t(dx);
      a = ay > ax ? 49152 - T[4096 * ax / ay] : 32768 + T[4096 * ay / ax];
    }
  }
  // A direction just below +x can come out as 65536 - 0; the mask brings that full turn back to 0.
  return uint16_t(a & 0xFFFF);
}
