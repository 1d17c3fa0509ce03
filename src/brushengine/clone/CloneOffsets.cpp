/*
 * Sets the clone offset and the grain phase through the shared pointers of glbTessary, and serves
 * grain rows from that phase. update_clone_offsets first settles an awaited clone point, then, for
 * a stroke, writes the trailing offset and after it the jitter. update_grain_offsets has to run
 * before brush_get_grain, which adds the offsets it left there.
 */
#include "brushengine/clone/CloneOffsets.h"

#include <cmath>

#include "brushengine/core/BrushBuffers.h"
#include "brushengine/clone/CloneMapping.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "kvcore/KVPlatformUtilities.h"
#include "raster/RandomStreams.h"

uint32_t last_clone_jitter_time = 0;
double clone_following_amount = 0;
uint32_t (*brush_engine_ticks)() = TKVPlatformUtilities::TickCount;

namespace {

constexpr short kDirectGrainReads = 150;  // reads this long and longer go through grain_buf

// The remainder is brought into 0 to n - 1, where a bare % would keep the sign of v: Wrap(-3, 10)
// is 7. An n of 0 gives 0 instead of a division by zero.
short Wrap(int v, int n) {
  if (n <= 0) return 0;
  int r = v % n;
  return short(r < 0 ? r + n : r);
}

// One jitter step of amount a: r x a / 65536 - a / 2, from -a/2 up to a - 1 - a/2.
short JitterStep(int a) { return short(int64_t(FixRand()) * a / 65536 - a / 2); }

void JitterClone(const BrushDefinition& d) {
  const int a = d.clone_jitter_amount;
  if (a < 1) return;
  const uint32_t now = brush_engine_ticks();
  // Unsigned subtraction keeps the interval right when the tick counter wraps: from 0xFFFFFFFB to
  // 5 is 10 ticks.
  if (last_clone_jitter_time != 0 && now - last_clone_jitter_time < uint32_t(d.clone_jitter_time_threshold))
    return;
  last_clone_jitter_time = now;
  const short dh = JitterStep(a);
  FixRand();  // drawn and discarded, so the two offsets come from alternate draws
  const short dv = JitterStep(a);
  // With fewer than two pairs the step is added to the master offset, not to the last jittered
  // one, so successive steps do not build up into a drift.
  if (*glbTessary.clone_max > 1) {
    *glbTessary.clone_delta_h = dh;
    *glbTessary.clone_delta_v = dv;
  } else {
    *glbTessary.clone_delta_h = short(*glbTessary.master_clone_delta_h + dh);
    *glbTessary.clone_delta_v = short(*glbTessary.master_clone_delta_v + dv);
  }
}

}  // namespace

void update_clone_offsets(Point pt, bool stroke) {
  const BrushDefinition& d = *glbTessary.bdef;
  if (*glbTessary.clone_awaiting) {
    if (d.clone_type == 0) {
      *glbTessary.clone_delta_h = *glbTessary.clone_delta_v = 0;
      *glbTessary.master_clone_delta_h = *glbTessary.master_clone_delta_v = 0;
      *glbTessary.clone_cnt = 0;
      *glbTessary.clone_awaiting = 0;
    } else if (*glbTessary.clone_max < 2 && *glbTessary.clone_cnt == 1 && glbFunc.add_clone_dest_cp) {
      // Adding the origin turns a layer point into a document point. Point takes v before h.
      const Point o = drawing_layer_origin();
      glbFunc.add_clone_dest_cp(Point{short(pt.v + o.v), short(pt.h + o.h)});
    }
  }
  if (!stroke) return;
  if (*glbTessary.clone_following) {
    // A 16.16 angle in radians. The offset points backwards along it: angle 0 and an amount of 10
    // give (-10, 0).
    const double direction = *glbTessary.stroke_direc / 65536.0;
    *glbTessary.clone_delta_h = short(-std::lround(std::cos(direction) * clone_following_amount));
    *glbTessary.clone_delta_v = short(-std::lround(std::sin(direction) * clone_following_amount));
  }
  JitterClone(d);
}

void update_grain_offsets() {
  if (glbTessary.bdef->behavior_flags & kRandomGrainLookup) {
    *glbTessary.grain_x_offset = short(int64_t(FixRand()) * *glbTessary.grain_ncols / 65536);
    *glbTessary.grain_y_offset = short(int64_t(FixRand()) * *glbTessary.grain_nrows / 65536);
  } else {
    *glbTessary.grain_x_offset = *glbTessary.grain_col_org;
    *glbTessary.grain_y_offset = *glbTessary.grain_row_org;
  }
}

// Null when a long read finds no grain_buf or no host reader. A long read's result lasts until the
// next one refills the same buffer.
uint8_t* brush_get_grain(short x, short y, short count) {
  const Point o = drawing_layer_origin();
  const short row = Wrap(y + o.v + *glbTessary.grain_y_offset, *glbTessary.grain_nrows);
  const short column = Wrap(x + o.h + *glbTessary.grain_x_offset, *glbTessary.grain_ncols);
  // This run is not wrapped: 149 texels from column grain_ncols - 1 reach texel grain_ncols + 147,
  // so the stored rows, grain_x_ncols apart, have to carry the repeat themselves.
  if (count < kDirectGrainReads) return *glbTessary.grain_body + row * *glbTessary.grain_x_ncols + column;
  if (!grain_buf || !glbFunc.grain_get) return nullptr;
  // The row and column already carry the offsets; the paper's read only wraps them.
  glbFunc.grain_get(row, column, count, grain_buf);
  return grain_buf;
}
