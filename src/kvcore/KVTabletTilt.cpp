// The tilt tables and the conversion of a raw tilt into magnitude and bearing.

#include "kvcore/KVTablet.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTurn = 6.28318530717959;
constexpr double kPi = 3.14159265358979323846;
constexpr double kFullTilt = 15.707963267948966;  // 5 pi: with the factor 12, 75 degrees gives 255
constexpr int kRawPerStep = 7;                    // 7 raw units are one step of 5 degrees

int clampByte(double v) {
  if (v < 0) return 0;
  if (v >= 256) return 255;
  return static_cast<int>(v);
}

std::int32_t magnitude(std::uint16_t entry) { return entry >> 8; }
std::int32_t bearing(std::uint16_t entry) { return entry & 0xFF; }

// The bearing of `below` as seen from `above`: a bearing just short of a full
// turn reaching the zero bearing counts it as a full turn, so the
// interpolation runs the short way round.
std::int32_t bearingBelow(std::uint16_t above, std::uint16_t below) {
  return (bearing(below) == 0 && bearing(above) > 128) ? 256 : bearing(below);
}

struct Fixed {
  std::int32_t m;
  std::int32_t br;
};

// Interpolates from `above` towards `below` by fy/65536.
Fixed down(std::uint16_t above, std::uint16_t below, std::int32_t fy) {
  return {magnitude(above) * 65536 + (magnitude(below) - magnitude(above)) * fy,
          bearing(above) * 65536 + (bearingBelow(above, below) - bearing(above)) * fy};
}

std::int32_t across(std::int32_t from, std::int32_t to, std::int32_t fx) {
  return from + static_cast<std::int32_t>(std::trunc(double(to - from) * double(fx) * (1.0 / 65536)));
}

}  // namespace

void TKVTablet::BuildTables() {
  for (int ty = -15; ty <= 15; ++ty) {
    for (int tx = -15; tx <= 15; ++tx) {
      const double ay = (ty * kPi) / 36;
      const double ax = (tx * kPi) / 36;
      double theta = std::atan2(ay, ax);
      if (theta < 0) theta += kTurn;
      if (theta >= kTurn) theta -= kTurn;
      const int bearingByte = clampByte(theta * 255 / kTurn);
      const int magnitudeByte = clampByte(std::sqrt(ax * ax + ay * ay) * 12 * 255 / kFullTilt);
      tilt_table[(ty + 15) * kTiltSteps + tx + 15] =
          static_cast<std::uint16_t>(magnitudeByte * 256 + bearingByte);
    }
  }
  for (int t = -kRawTiltLimit; t <= kRawTiltLimit; ++t) {
    const int i = t + kRawTiltLimit;
    const int r = ((t % kRawPerStep) + kRawPerStep) % kRawPerStep;
    const int q = (t - r) / kRawPerStep;
    if (q < -15) {
      step_column[i] = step_row[i] = step_fraction[i] = 0;
    } else if (q > 15) {
      step_column[i] = 30;
      step_row[i] = 30 * kTiltSteps;
      step_fraction[i] = 0;
    } else {
      step_column[i] = static_cast<std::uint16_t>(q + 15);
      step_row[i] = static_cast<std::uint16_t>(kTiltSteps * (q + 15));
      step_fraction[i] = static_cast<std::uint16_t>(r * 65536 / kRawPerStep);
    }
  }
}

void TKVTablet::ConvertTiltBearing(TKVScaledTabletPacket& p) {
  // Raw tilt beyond the tables' range counts as their edge.
  const int a = std::clamp<std::int32_t>(p.fTiltX, -kRawTiltLimit, kRawTiltLimit) + kRawTiltLimit;
  const int b = std::clamp<std::int32_t>(p.fTiltY, -kRawTiltLimit, kRawTiltLimit) + kRawTiltLimit;
  const std::int32_t fx = step_fraction[a];
  const std::int32_t fy = step_fraction[b];
  const int base = step_row[b] + step_column[a];
  // Within -100..100 a step never reaches the last row or column, so the
  // neighbours below and to the right exist whenever their fraction is used.
  const std::uint16_t e00 = tilt_table[base];
  auto at = [&](int offset) { return tilt_table[base + offset]; };

  Fixed v;
  if (fx == 0 && fy == 0) {
    v = {magnitude(e00) * 65536, bearing(e00) * 65536};
  } else if (fx == 0) {
    v = down(e00, at(kTiltSteps), fy);
  } else if (fy == 0) {
    const std::uint16_t e01 = at(1);
    v = {magnitude(e00) * 65536 + (magnitude(e01) - magnitude(e00)) * fx,
         bearing(e00) * 65536 + (bearing(e01) - bearing(e00)) * fx};
  } else {
    const Fixed left = down(e00, at(kTiltSteps), fy);
    const Fixed right = down(at(1), at(kTiltSteps + 1), fy);
    v = {across(left.m, right.m, fx), across(left.br, right.br, fx)};
  }

  constexpr double kUnit = 1.0 / (1 << 24);
  p.tilt = std::clamp(v.m * kUnit, 0.0, 1.0);
  double br = v.br * kUnit;
  if (br < 0) br += 1;
  if (br >= 1) br -= 1;
  p.bearing = br;
}
