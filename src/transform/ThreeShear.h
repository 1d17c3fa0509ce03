// The geometry of a turn made of three shears (rows sideways, columns up or down, rows again):
// the angle brought within a quarter turn either way, a half turn being done by reading the
// source reversed; the sizes after each pass and where each pass's first line starts.
#pragma once

struct ThreeShear {
  double turn = 0;             // the whole angle reduced into (-pi, pi]
  double theta = 0;            // what the shears turn by, within [-pi/2, pi/2]
  bool half_turn = false;      // the source is read reversed both ways
  double S = 0, T = 0, t = 0;  // sin theta, tan theta/2, tan |theta|/2
  int W1 = 0, W3 = 0, H3 = 0;  // the width after pass 1 and after pass 3, the height after pass 2

  // The first line's offset of each pass; lines then step by T, -S and T.
  double first_offset(int H) const { return theta >= 0 ? 0 : t * (H - 1); }
  double second_offset(int W, int H) const { return theta >= 0 ? S * (W - 1) : S * t * (H - 1); }
  double third_offset(int W) const { return theta >= 0 ? -T * S * (W - 1) : t * (H3 - 1) - T * S * (W - 1); }
};

// The geometry of turning a W x H picture by `angle` radians; false for an angle that is not a
// finite number. Sizes are rounded as the passes round them.
bool three_shear(double angle, int W, int H, ThreeShear& g);
