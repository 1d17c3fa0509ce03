/*
 * Builds the bicubic weight tables on first call and publishes them through two global pointers,
 * null until then.
 */
#include "transform/CubicTables.h"

#include <cmath>
#include <new>

CubicPhase const* cubic_table = nullptr;
CubicWeights const* cubic_4x4_table = nullptr;

bool init_cubic_4x4_table() {
  if (cubic_4x4_table) return true;
  build_cubic_weights();
  cubic_4x4_table = &cubic_weights(0);
  return true;
}

bool init_cubic_1x1_table() {
  if (cubic_table) return true;
  auto* table = new (std::nothrow) CubicPhase[256];
  if (!table) return false;
  for (int p = 0; p < 256; ++p) {
    const double t = p / 256.0;
    const auto w0 = int16_t(std::trunc(-t * (t - 1) * (t - 2) / 6 * 8192));
    const auto w1 = int16_t(std::trunc((t + 1) * (t - 1) * (t - 2) / 2 * 8192));
    const auto w2 = int16_t(std::trunc(-(t + 1) * t * (t - 2) / 2 * 8192));
    // The last weight absorbs the truncation, so each phase sums to exactly 8192 and flat colour
    // stays unchanged: phase 128 gives -512, 4608, 4608, -512.
    table[p] = {w0, w1, w2, int16_t(8192 - w0 - w1 - w2)};
  }
  // Set only once filled, since a non-null pointer means ready.
  cubic_table = table;
  return true;
}

bool init_cubic_tables() { return init_cubic_4x4_table() && init_cubic_1x1_table(); }
