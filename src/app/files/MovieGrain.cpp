/*
 * Keeps the paper's grain origin in step with the frames of a movie run: the caller resets it
 * once, then advances it after each stored frame. The offsets live in one shared state, and a
 * moving grain copies them to grain_row_org and grain_col_org.
 */
#include "app/files/MovieGrain.h"

#include <cstdint>

#include "materials/papers/PaperGrain.h"
#include "raster/RandomStreams.h"

FrameGrainState& frame_grain_state() {
  static FrameGrainState state;
  return state;
}

void reset_frame_grain() {
  frame_grain_state().grain_frame_row_org = 0;
  frame_grain_state().grain_frame_col_org = 0;
  grain_row_org = 0;
  grain_col_org = 0;
}

void advance_frame_grain() {
  FrameGrainState& s = frame_grain_state();
  switch (s.frame_grain_motion_type) {
    case kGrainRandom:
      // The product is read as 16.16: a FixRand of 0x8000 with 200 rows gives row 100.
      s.grain_frame_row_org = short((std::int32_t(FixRand()) * grain_nrows) >> 16);
      s.grain_frame_col_org = short((std::int32_t(FixRand()) * grain_ncols) >> 16);
      break;
    case kGrainAdvancing:
      // 16-bit arithmetic: a long run wraps as the offsets do.
      s.grain_frame_row_org = short(std::uint16_t(s.grain_frame_row_org + s.grain_row_frame_advance));
      s.grain_frame_col_org = short(std::uint16_t(s.grain_frame_col_org + s.grain_col_frame_advance));
      break;
    default:
      return;
  }
  grain_row_org = s.grain_frame_row_org;
  grain_col_org = s.grain_frame_col_org;
}
