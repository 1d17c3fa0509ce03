// How the paper grain moves from frame to frame while a script or a stroke is applied to every
// frame of a movie: fixed, to a random place, or advancing by a number of rows and columns.
#pragma once

enum FrameGrainMotion : short { kGrainFixed = 0, kGrainRandom = 1, kGrainAdvancing = 2 };

struct FrameGrainState {
  short frame_grain_motion_type = kGrainFixed;
  short grain_row_frame_advance = 0;
  short grain_col_frame_advance = 3;
  // The grain offset of the frame being made.
  short grain_frame_row_org = 0;
  short grain_frame_col_org = 0;
};
// The settings remembered for the run.
FrameGrainState& frame_grain_state();

// Before the first frame: the frame offsets and the paper's grain origin go back to 0.
void reset_frame_grain();
// After a frame: the offsets move as the motion type says and the paper's grain origin follows.
void advance_frame_grain();
