// Softening planes for liquid ink: [1 2 1] / 4 passes of doubling spacing, the last blended by the
// fractional part of log2(amount), on float heights and on 4-channel pixels. Expected planes come
// from the passes written out here on plain arrays.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brushengine/core/SoftenLayers.h"

namespace {

using Plane = std::vector<double>;

// One [1 2 1] / 4 pass of spacing r over an h x w plane (edges take the first or last value).
Plane Pass(const Plane& p, int h, int w, int r) {
  const auto at = [](const Plane& q, int w, int y, int x) { return q[size_t(y * w + x)]; };
  Plane v(p.size()), out(p.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double a = y < r ? at(p, w, 0, x) : at(p, w, y - r, x);
      const double c = y >= h - r ? at(p, w, h - 1, x) : at(p, w, y + r, x);
      v[size_t(y * w + x)] = (a + 2 * at(p, w, y, x) + c) * 0.25;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double a = x < r ? at(v, w, y, 0) : at(v, w, y, x - r);
      const double c = x >= w - r ? at(v, w, y, w - 1) : at(v, w, y, x + r);
      out[size_t(y * w + x)] = (a + 2 * at(v, w, y, x) + c) * 0.25;
    }
  return out;
}

TEST(SoftenLayers, FloatPlanesFollowThePasses) {
  struct Case {
    short h, w;
    float amount;
  };
  const Case cases[] = {{4, 4, 1.9f}, {4, 4, 2.0f}, {16, 12, 3.0f}, {16, 16, 8.0f}, {6, 6, 16.0f}};
  for (const Case& c : cases) {
    const size_t n = size_t(c.h) * c.w;
    std::vector<float> data(n), scratch(n);
    Plane ref(n);
    for (size_t i = 0; i < n; ++i) ref[i] = data[i] = float((i * 37) % 11) - 3.0f;
    CFloatLayer plane;
    plane.Init(c.h, c.w, data.data(), scratch.data());
    plane.Soften(c.amount);
    if (c.amount >= 2) {
      const int max_levels = int(std::floor(std::log(std::min(c.h, c.w) * 0.5) / std::log(2.0)));
      const double L = std::log2(double(c.amount));
      const int levels = std::min(max_levels, int(std::floor(L)));
      for (int i = 0; i < levels; ++i) ref = Pass(ref, c.h, c.w, 1 << i);
      const Plane last = Pass(ref, c.h, c.w, 1 << levels);
      for (size_t i = 0; i < n; ++i) ref[i] += (last[i] - ref[i]) * (L - levels);
    }
    for (size_t i = 0; i < n; ++i) EXPECT_NEAR(data[i], ref[i], 1e-4) << c.amount << " at " << i;
  }
}

TEST(SoftenLayers, ConstantPlanesStayConstant) {
  for (float amount : {2.0f, 3.0f, 5.5f, 8.0f}) {
    std::vector<float> f(256, 0.75f), fs(256);
    std::vector<CPix> p(256, 0x80FF1203u), ps(256);
    CFloatLayer fl;
    fl.Init(16, 16, f.data(), fs.data());
    fl.Soften(amount);
    CPixelLayer pl;
    pl.Init(16, 16, p.data(), ps.data());
    pl.Soften(amount);
    for (float v : f) ASSERT_FLOAT_EQ(v, 0.75f) << amount;
    for (CPix v : p) ASSERT_EQ(v, 0x80FF1203u) << amount;
  }
}

TEST(SoftenLayers, PixelChannelsRoundTheirAverage) {
  // Rows 0, 255, 0 in every channel: the middle row becomes (0 + 510 + 0 + 2) >> 2 = 128, the
  // edge rows (0 + 0 + 255 + 2) >> 2 = 64.
  std::vector<CPix> p = {0, 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0}, s(9);
  CPixelLayer plane, temp;
  plane.Init(3, 3, p.data(), s.data());
  temp.Init(3, 3, s.data(), nullptr);
  plane.SoftenConvolution(temp, 1);
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(p[size_t(3 + x)], 0x80808080u) << x;
    EXPECT_EQ(p[size_t(x)], 0x40404040u) << x;
    EXPECT_EQ(p[size_t(6 + x)], 0x40404040u) << x;
  }
  // A blended pass by a quarter: old + (((soft - old) x 16384 + 32768) >> 16) per channel.
  std::vector<CPix> q = {0, 0, 0, 0x00FF0000u, 0x00FF0000u, 0x00FF0000u, 0, 0, 0};
  plane.Init(3, 3, q.data(), s.data());
  plane.InterpolatedSoftenConvolution(temp, 1, 0.25);
  EXPECT_EQ((q[4] >> 16) & 0xFF, uint32_t(255 + (((128 - 255) * 16384 + 32768) >> 16)));
  EXPECT_EQ((q[1] >> 16) & 0xFF, uint32_t(0 + (((64 - 0) * 16384 + 32768) >> 16)));
}

}  // namespace
