/*
 * Alters the heights of a depth well in place, either by a fixed step or by averaging along the
 * stroke. Settings come from globals, so pBSR must be set before re-saturation, and the pitch and
 * scratch well before smoothing. Smoothing first stores the averages in the scratch well and only
 * then blends them in, so that no average reads an already smoothed height.
 */
#include "brushengine/vectors/DepthWell.h"

#include <algorithm>
#include <cstdlib>

#include "brushengine/core/BrushBuffers.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "raster/BrushState.h"

// While this is 0, smoothing returns early, since the pitch is narrower than any row.
int16_t clone_buf_depth_org_width = 0;

namespace {

constexpr int kPenLimit = 2;
constexpr uint16_t kSubtract = 8;

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

// A negative max counts as 0, because std::clamp requires ordered bounds.
void rangeit(int* value, int max) { *value = std::clamp(*value, 0, std::max(max, 0)); }

void process_depth_well_resat(uint32_t* well, int16_t, int16_t, int16_t count) {
  const int32_t depth = pBSR->depth;
  if (!well || depth <= 0) return;
  const BrushDefinition* bdef = glbTessary.bdef;
  // A depth of 65536 gives a step of 16; below 4096 the step is 0.
  const int64_t step = depth >> 12;
  if (bdef && bdef->z_drawing_type == kPenLimit) {
    for (int i = 0; i < count; ++i) {
      const int64_t h = well[i] & 0xFFFF;
      well[i] =
          uint32_t(h <= 32768 ? std::min<int64_t>(h + step, 32768) : std::max<int64_t>(h - step, 32768));
    }
    return;
  }
  const int64_t signed_step = bdef && (bdef->z_drawing_mask & kSubtract) ? -step : step;
  for (int i = 0; i < count; ++i)
    well[i] = uint32_t(std::clamp<int64_t>((well[i] & 0xFFFF) + signed_step, 0, 65535));
}

namespace {

// The average height of the n entries a Bresenham walk from (r, c) along (drow, dcol) visits,
// the entry itself not included; the walk slides along the well's edges.
int64_t walk_average(const uint32_t* well, int pitch, int rows, int cols, int r, int c, int drow, int dcol) {
  const int ar = std::abs(drow), ac = std::abs(dcol);
  // Each step moves along one axis, so n is the step count. It is also the divisor, so the caller
  // must exclude a zero displacement.
  const int n = ar + ac;
  const int rs = sign(drow), cs = sign(dcol);
  const bool vertical = ac < ar;
  int row = vertical ? r + rs : r;
  int col = vertical ? c : c + cs;
  const int major = vertical ? ar : ac, minor = vertical ? ac : ar;
  const int half = -(major >> 1);
  // For drow 3 and dcol 1, e starts at 0 and the walk goes row, column, row, row.
  int e = minor + (half < 0 ? half : -1);
  rangeit(&row, rows - 1);
  rangeit(&col, cols - 1);
  int64_t sum = well[row * pitch + col] & 0xFFFF;
  for (int k = 1; k < n; ++k) {
    // Below 0 the walk takes its major axis, else its minor one.
    if ((e < 0) == vertical) {
      row += rs;
    } else {
      col += cs;
    }
    e += e < 0 ? minor : -major;
    rangeit(&row, rows - 1);
    rangeit(&col, cols - 1);
    sum += well[row * pitch + col] & 0xFFFF;
  }
  return sum / n;
}

}  // namespace

void process_depth_well_smoothing(uint32_t* well, int16_t rows, int16_t cols, int16_t drow, int16_t dcol) {
  const BrushDefinition* bdef = glbTessary.bdef;
  if ((drow == 0 && dcol == 0) || !bdef || !(bdef->smoothing >= 0.001f)) return;
  const int pitch = clone_buf_depth_org_width;
  uint32_t* scratch = wellbuf2_depth;
  // A pitch narrower than a row would read rows into each other.
  if (!well || !scratch || rows <= 0 || cols <= 0 || pitch < cols) return;

  // The scratch well is packed cols per row, unlike the pitched well.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      scratch[r * cols + c] = uint32_t(walk_average(well, pitch, rows, cols, r, c, drow, dcol));

  // Smoothing 1.0 gives s 32768, an even blend; from 2.0 the average replaces the height.
  int64_t s = int64_t(double(bdef->smoothing) * 0.5 * 65536 + 0.5);
  int64_t kept;
  if (s >= 65536) {
    s = 65535;
    kept = 0;
  } else {
    kept = 65535 - s;
  }
  for (int r = 0; r < rows; ++r) {
    uint32_t* row = well + r * pitch;
    for (int c = 0; c < cols; ++c) {
      const int64_t h = row[c] & 0xFFFF;
      // The weights total 65535, so the result stays within 16 bits.
      const int64_t blended = (h * kept + 32768 + s * int64_t(scratch[r * cols + c])) >> 16;
      row[c] = (row[c] & 0xFFFF0000u) | uint32_t(blended);
    }
  }
}
