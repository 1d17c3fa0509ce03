// The circular dab and its profiles, the single pixel and the bar, checked against formulas the
// test evaluates itself and against goldens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "DabTestSupport.h"
#include "brushengine/dabs/DabBuildSteps.h"
#include "brushengine/dabs/DabProfiles.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "TestPaths.h"

namespace {

// The dab's pixel (row, col) lies this far from its centre, in pixels (phases 0).
double PixelDistance(const DabExtent& e, int row, int col) { return std::hypot(row + e.top, col + e.left); }

DabBuffer Circular(int32_t radius, DabExtent& e, int32_t xs = kOne, int32_t ys = kOne, bool squeezed = false,
                   const uint8_t* rim = nullptr, PenPicture picture = nullptr) {
  return compute_circular_pen_dab(picture, radius, 0, xs, ys, 0, 0, rim, 0, e, squeezed);
}

TEST(DabShapes, CircularDabSizes) {
  DabHost host;
  struct Case {
    int32_t radius, xs, ys;
    bool squeezed;
    int16_t size;
  } cases[] = {
      {kOne, kOne, kOne, false, 6},            // radius 1: 2 * 1 + 4
      {20 * kOne, kOne / 2, 52429, true, 36},  // round16(0.8): sized for 16 pixels
      {20 * kOne, kOne / 2, 52429, false, 36},
      {20 * kOne, kOne, kOne, false, 44},
      {kOne / 2, kOne, kOne, false, 4},
      // A factor above 1.0 widens the box with the dab: 13.5 pixels.
      {9 * kOne, 3 * kOne / 2, 3 * kOne / 2, true, 30},
      {9 * kOne, 3 * kOne / 2, kOne, true, 30},
      {9 * kOne, kOne / 2, 3 * kOne / 2, true, 30},
  };
  for (const Case& c : cases) {
    DabExtent e;
    DabBuffer dab = Circular(c.radius, e, c.xs, c.ys, c.squeezed);
    ASSERT_TRUE(dab) << c.radius;
    EXPECT_EQ(e.rows, c.size) << c.radius;
    EXPECT_EQ(e.cols, c.size) << c.radius;
    EXPECT_EQ(e.left, -c.size / 2) << c.radius;
    EXPECT_EQ(e.top, -c.size / 2) << c.radius;
  }
}

// A squeezed dab lies wholly inside its box, so no edge is cut off, and reaches past its radius
// along an axis squeezed above 1.0. Nothing lies on the border; but a phase moves the dab right and
// down by under a pixel, into the box's last column and row, which the box keeps spare for it.
TEST(DabShapes, SqueezedDabsKeepTheirEdgeInsideTheBox) {
  DabHost host;
  struct Case {
    const char* name;
    int profile;
    float xs, ys, angle;  // angle in radians
  } const cases[] = {
      {"linear wide both ways", 3, 1.5f, 1.5f, 0},
      {"trapezoid wide across", 6, 1.5f, 1.0f, 0},
      {"rounded wide along, turned", 4, 1.0f, 1.5f, 0.7f},
      {"cusp narrow and wide, turned", 1, 0.5f, 1.5f, 2.0f},
      {"pencil at its widest", 13, 1.5f, 1.5f, 0},
      {"pencil turned", 13, 1.5f, 1.2f, 0.4f},
  };
  constexpr int kRadius = 9;
  for (const Case& c : cases) {
    host.bdef.profile = c.profile;
    host.bdef.max_x_squeeze = host.bdef.max_y_squeeze = 1.5f;
    host.bdef.min_x_squeeze = host.bdef.min_y_squeeze = 0.5f;
    DabSteps steps;
    steps.squeezed = true;
    const int32_t xs = round16(c.xs), ys = round16(c.ys), angle = round16(c.angle);
    int32_t backward[4];
    compute_dab_matrices(steps, angle, xs, ys, pdef_forwards, backward);
    for (int32_t phase : {0, kOne / 2, 3 * kOne / 4}) {
      SCOPED_TRACE(std::string(c.name) + ", phase " + std::to_string(phase));
      DabExtent e;
      DabBuffer dab =
          compute_circular_pen_dab(nullptr, kRadius * kOne, angle, xs, ys, phase, phase, nullptr, 0, e, true);
      ASSERT_TRUE(dab);
      const int reach = int(std::max(c.xs, c.ys) * kRadius);
      EXPECT_EQ(e.rows, 2 * reach + 4);
      int border = 0, beyond_radius = 0;
      for (int row = 0; row < e.rows; ++row)
        for (int col = 0; col < e.cols; ++col) {
          if (!dab[row * e.cols + col]) continue;
          const bool last = phase == 0 && (row == e.rows - 1 || col == e.cols - 1);
          if (row == 0 || col == 0 || last) ++border;
          if (PixelDistance(e, row, col) > kRadius + 1.5) ++beyond_radius;
        }
      EXPECT_EQ(border, 0);
      EXPECT_GT(beyond_radius, 0);
    }
  }
}

TEST(DabShapes, ProfilesWithoutACircularShapeDrawNothing) {
  DabHost host;
  for (int profile : {0, 7, 8, 9, 10, 11, 12, 13}) {
    host.bdef.profile = profile;
    DabExtent e;
    DabBuffer dab = Circular(16 * kOne, e);
    ASSERT_TRUE(dab);
    for (int i = 0; i < e.rows * e.cols; ++i) ASSERT_EQ(dab[i], 0) << "profile " << profile << " at " << i;
  }
}

TEST(DabShapes, NoRadiusOrThinnessGivesNoDab) {
  DabHost host;
  DabExtent e;
  host.bdef.thinness = 0;
  EXPECT_FALSE(Circular(16 * kOne, e));
  EXPECT_FALSE(compute_single_pixel_pen_dab(nullptr, kOne, 0, kOne, kOne, 0, 0, nullptr, 0, e, false));
  EXPECT_FALSE(compute_bristle_pen_dab(kOne, 0, 0, 0, nullptr, kOne, e));
  host.bdef.thinness = 1e-6f;  // 0 in 16.16
  EXPECT_FALSE(Circular(16 * kOne, e));
  host.bdef.thinness = 1;
  host.bdef.radius = 0;
  EXPECT_FALSE(Circular(16 * kOne, e));
  EXPECT_FALSE(compute_rectangular_pen_dab(4 * kOne, kOne, e));
}

TEST(DabShapes, CurvesFollowTheirFormulas) {
  build_standard_dab();
  ASSERT_TRUE(standard_dab_data());
  // Written out here apart from the code: cusp, Hermite's cubic, linear and the rounded cap.
  auto cusp = [](double t) { return (1 - t) * (1 - t); };
  auto hermite = [](double t) { return 1 - t * t * (3 - 2 * t); };
  auto linear = [](double t) { return 1 - t; };
  auto rounded = [](double t) { return (1 - t) * (1 + t); };
  double (*formulas[])(double) = {cusp, hermite, linear, rounded};
  for (int k = 1; k <= 4; ++k) {
    const uint8_t* curve = standard_dab_curve(k);
    ASSERT_TRUE(curve);
    for (int i = 0; i <= 4096; ++i) {
      const double expected = std::floor(255 * formulas[k - 1](i / 4096.0) + 0.5);
      ASSERT_EQ(curve[i], expected) << "curve " << k << " entry " << i;
    }
  }
  EXPECT_EQ(standard_dab_curve(0), nullptr);
  EXPECT_EQ(standard_dab_curve(5), nullptr);
}

TEST(DabShapes, StandardDistances) {
  build_standard_dab();
  struct Case {
    int32_t u, v;
    int16_t d;
  } cases[] = {
      {0, 0, 0},
      {kOne / 2, 0, 8192},
      {0, -kOne / 2, 8192},
      {65535, 0, 16383},
      {65536, 0, 16384},
      {0, -65536, 16384},
      {-65535, 0, 16383},
      {kOne * 3 / 4, kOne * 3 / 4, 17378},
      {40000, 30000, 12500},
  };
  for (const Case& c : cases) EXPECT_NEAR(standard_dab_lookup(c.u, c.v), c.d, 4) << c.u << "," << c.v;
  // Exactly at the grid's corner and edge.
  EXPECT_EQ(standard_dab_lookup(65535, 0), 16383);
  EXPECT_EQ(standard_dab_lookup(65536, 0), 16384);
}

TEST(DabShapes, LinearEdge) {
  build_standard_dab();
  // d 16383 reads the curve's entry 4095; d 16384 is outside.
  uint8_t marked[4097] = {};
  marked[4095] = 77;
  EXPECT_EQ(GetDabValueAtPosition(65535, 0, 16 * kOne, 0, nullptr, marked, 3, kOne, kOne), 77);
  EXPECT_EQ(GetDabValueAtPosition(65536, 0, 16 * kOne, 0, nullptr, marked, 3, kOne, kOne), 0);
  const uint8_t* linear = standard_dab_curve(3);
  EXPECT_EQ(linear[4095], 0);  // 255 / 4096 rounds to 0
  EXPECT_EQ(GetDabValueAtPosition(65535, 0, 16 * kOne, 0, nullptr, linear, 3, kOne, kOne), 0);
  EXPECT_EQ(GetDabValueAtPosition(0, 0, 16 * kOne, 0, nullptr, linear, 3, kOne, kOne), 255);
}

TEST(DabShapes, WaterColourRim) {
  build_standard_dab();
  uint8_t rim[kRimTableSize];
  fill_rim_table(rim, 6.0);
  // By formula: the rim rises over 1.3 pixels (even), full to 2, falls to 4 (odd), then 65.
  for (int i = 0; i < kRimTableSize; ++i) {
    const double x = i / 16.0;
    int expected = 65;
    if (x <= 1.3) {
      expected = int((std::sin(x / 1.3 * M_PI - M_PI / 2) + 1) * 127.5 + 0.5) & ~1;
    } else if (x < 2) {
      expected = 255;
    } else if (x < 4) {
      const double p = std::pow((x - 2) / 2, 0.6);
      expected = int(((std::cos(p * M_PI) + 1) * 0.375 + 0.25) * 255 + 0.5) | 1;
    }
    ASSERT_EQ(rim[i], expected) << i;
  }
  // A small dab: no full band, no fall.
  EXPECT_EQ(water_profile(1.0, 2.0), water_profile(1.0, 6.0));
  EXPECT_EQ(water_profile(1.5, 2.0), 65);
  EXPECT_EQ(water_profile(-0.1, 6.0), 65);
  // Kind 5 far inside (more than 32 pixels from the edge) and just outside.
  EXPECT_EQ(GetDabValueAtPosition(0, 0, 40 * kOne, 0, rim, nullptr, 5, kOne, kOne), 65);
  EXPECT_EQ(GetDabValueAtPosition(kOne / 2, 0, 100 * kOne, 0, rim, nullptr, 5, kOne, kOne), 65);
  EXPECT_EQ(GetDabValueAtPosition(kOne * 19 / 20, 0, 40 * kOne, 0, rim, nullptr, 5, kOne, kOne), rim[32]);
}

TEST(DabShapes, TrapezoidOfRadiusTen) {
  DabHost host;
  host.bdef.profile = 6;
  DabExtent e;
  DabBuffer dab = Circular(10 * kOne, e);
  ASSERT_TRUE(dab);
  for (int row = 0; row < e.rows; ++row)
    for (int col = 0; col < e.cols; ++col) {
      const double r = PixelDistance(e, row, col);
      const uint8_t v = dab[row * e.cols + col];
      if (r <= 8.99) {
        EXPECT_EQ(v, 255) << row << "," << col;
      } else if (r > 10.01) {
        EXPECT_EQ(v, 0) << row << "," << col;
      } else if (r >= 9.99) {
        EXPECT_LE(v, 2) << row << "," << col;  // the grid's distances are a little short here
      } else if (r > 9.01 && r < 9.99) {
        EXPECT_NEAR(v, 255 * (10 - r), 3) << row << "," << col;
      }
    }
}

TEST(DabShapes, ProfilesAtRadiusSixteenFollowTheirFormulas) {
  DabHost host;
  double (*formulas[])(double) = {
      [](double t) { return (1 - t) * (1 - t); },
      [](double t) { return 1 - t * t * (3 - 2 * t); },
      [](double t) { return 1 - t; },
      [](double t) { return 1 - t * t; },
  };
  for (int profile = 1; profile <= 4; ++profile) {
    host.bdef.profile = profile;
    DabExtent e;
    DabBuffer dab = Circular(16 * kOne, e);
    ASSERT_TRUE(dab);
    for (int row = 0; row < e.rows; ++row)
      for (int col = 0; col < e.cols; ++col) {
        const double t = PixelDistance(e, row, col) / 16;
        const double expected = t >= 1 ? 0 : 255 * formulas[profile - 1](t);
        ASSERT_NEAR(dab[row * e.cols + col], expected, 3) << profile << " at " << row << "," << col;
      }
  }
}

// The goldens were written once from this code (JOT_WRITE_REFERENCES=1) after the formula checks
// above passed and the images were looked at.
TEST(DabShapes, ProfilesAtRadiusSixteenMatchTheirGoldens) {
  DabHost host;
  uint8_t rim[kRimTableSize];
  fill_rim_table(rim, 6.0);
  struct Case {
    int profile;
    const char* name;
    bool squeezed;
  } cases[] = {
      {1, "cusp", false},       {2, "cubic", false},     {3, "linear", false}, {4, "rounded", false},
      {5, "watercolor", false}, {6, "trapezoid", false}, {13, "pencil", true},
  };
  for (const Case& c : cases) {
    host.bdef.profile = c.profile;
    int32_t xs = kOne, ys = kOne;
    if (c.squeezed) {
      // A pencil squeezed across: the matrix of the squeeze (angle 0).
      host.bdef.max_x_squeeze = 1.0f, host.bdef.min_x_squeeze = 0.2f;
      xs = kOne, ys = kOne * 2 / 5;
      DabHost::SetForwards(kOne, 0, 0, int32_t(int64_t(kOne) * kOne / ys));
    }
    DabExtent e;
    DabBuffer dab = Circular(16 * kOne, e, xs, ys, c.squeezed, rim);
    ASSERT_TRUE(dab) << c.name;
    const platform::Surface picture = DabPicture(dab, e);
    const std::string golden = TestDataDir() + "/dab-" + c.name + "-16.png";
    if (std::getenv("JOT_WRITE_REFERENCES")) {
      std::string error;
      ASSERT_TRUE(platform::writePng(picture, golden, error)) << error;
      continue;
    }
    const platform::ImageCompareResult r = platform::compareWithReference(picture, golden);
    EXPECT_TRUE(r.same) << c.name << ": " << r.message;
  }
}

TEST(DabShapes, PencilTip) {
  DabHost host;
  build_standard_dab();
  for (double a : {-0.8, -0.4, 0.0, 0.3}) {
    for (int32_t u = -60000; u <= 60000; u += 7500)
      for (int32_t v : {0, 8000, -20000, 30000}) {
        const double x = u / 65536.0, y = std::abs(v / 65536.0);
        if (x * x + y * y > 0.99) continue;
        // Ramp from the tail at -1 up to a, then a square-root fall to the tip at 1.
        double f = x < a ? (x + 1) / (a + 1) : x > a ? 1 - std::sqrt((x - a) / (1 - a)) : 1;
        double value = 255 * f;
        const double half_width = std::sqrt(1 - x * x) / 2;
        if (y > half_width) value *= (2 * half_width - y) / half_width;
        const int got = GetPencilDabValueAtPosition(u, v, a, a, 1 / (1 - a), 1 / (-1 - a));
        EXPECT_NEAR(got, std::max(0.0, value), 0.51) << a << " " << u << "," << v;
      }
  }
  EXPECT_EQ(GetPencilDabValueAtPosition(65536, 0, -0.8, -0.8, 1 / 1.8, -5), 0);
}

// A narrow pencil's tip lies beyond the tail (A below -1); where the grid's distances let a point
// just outside the half-width in, the fade factor is negative and must give 0, not a wrapped byte.
TEST(DabShapes, PencilEdgeNeverWrapsToBright) {
  build_standard_dab();
  const double a = -2;
  int outside = 0;
  for (int32_t u = -65535; u <= 65535; u += 97)
    for (int32_t v = -65535; v <= 65535; v += 89) {
      if (standard_dab_lookup(u, v) > 16383) continue;
      const double x = u / 65536.0, y = std::abs(v / 65536.0);
      const double half_width = std::sqrt(1 - x * x) / 2;
      if (y <= 2 * half_width) continue;
      ++outside;
      ASSERT_EQ(GetPencilDabValueAtPosition(u, v, a, a, 1 / (1 - a), 1 / (-1 - a)), 0) << u << "," << v;
    }
  EXPECT_GT(outside, 0);
}

TEST(DabShapes, PencilTipPosition) {
  DabHost host;
  host.bdef.max_x_squeeze = 1.0f;
  host.bdef.min_x_squeeze = 0.2f;
  // t = 1 + (0.2 - 1) / 4 = 0.8; below it the tip moves from 0 at the widest along the line
  // through (1, 0) and (0.8, -0.8); from t up it stays at -0.8.
  struct Case {
    double xs, a;
  } cases[] = {{0.9, -0.8}, {0.8, -0.8}, {1.0, -0.8}, {0.7, -1.2}, {0.5, -2.0}};
  for (const Case& c : cases) EXPECT_NEAR(pencil_tip_position(int32_t(c.xs * kOne)), c.a, 1e-4) << c.xs;
}

TEST(DabShapes, CapturedDabStretchesThePicture) {
  DabHost host;
  host.bdef.dab_type = 3;
  uint8_t pixels[4] = {0, 100, 200, 40};
  uint8_t* block = pixels;
  host.penpic_nrows = 2;
  host.penpic_ncols = 2;
  build_standard_dab();
  // The square's corners and centre.
  EXPECT_EQ(GetCapturedDabValueAtPosition(-kOne, -kOne, &block), 0);
  EXPECT_EQ(GetCapturedDabValueAtPosition(kOne, kOne, &block), 40);
  EXPECT_EQ(GetCapturedDabValueAtPosition(0, 0, &block), 85);  // the mean of the four
  EXPECT_EQ(GetCapturedDabValueAtPosition(kOne + 1, 0, &block), 0);
  EXPECT_EQ(GetCapturedDabValueAtPosition(0, -kOne - 1, &block), 0);
  // The whole dab reads the picture, its corners included.
  DabExtent e;
  DabBuffer dab = Circular(8 * kOne, e, kOne, kOne, false, nullptr, &block);
  ASSERT_TRUE(dab);
  const int c = -e.top;
  EXPECT_EQ(dab[c * e.cols + c], 85);
  EXPECT_EQ(dab[(c + 7) * e.cols + c + 7], 40);
}

TEST(DabShapes, ThinDabFollowsItsMatrix) {
  DabHost host;
  host.bdef.thinness = 0.5f;
  host.bdef.profile = 6;
  DabExtent e;
  // Angle 0: the dab is half as high as wide.
  DabBuffer flat = Circular(10 * kOne, e);
  ASSERT_TRUE(flat);
  const int c = -e.top;
  EXPECT_EQ(flat[c * e.cols + c + 8], 255);
  EXPECT_EQ(flat[(c + 8) * e.cols + c], 0);
  EXPECT_EQ(flat[(c + 4) * e.cols + c], 255);
  // A quarter turn through the base matrix: tall instead.
  DabHost::SetForwards(0, -kOne, 2 * kOne, 0);
  DabBuffer tall =
      compute_circular_pen_dab(nullptr, 10 * kOne, 102944, kOne, kOne, 0, 0, nullptr, 0, e, false);
  ASSERT_TRUE(tall);
  EXPECT_EQ(tall[(c + 8) * e.cols + c], 255);
  EXPECT_EQ(tall[c * e.cols + c + 8], 0);
}

TEST(DabShapes, BrushClassChoosesTheProfile) {
  DabHost host;
  uint8_t rim[kRimTableSize];
  fill_rim_table(rim, 6.0);
  host.bdef.profile = 3;  // "Linear": 0.6 of the way out reads 102
  struct Case {
    int dab_type, pen_type;
    uint8_t centre, right, below;  // at the centre and 0.6 of the radius right of and below it
  } cases[] = {
      {0, 0, 255, 102, 102},   // the definition's profile
      {6, 0, 255, 0, 255},     // flat: hard edged, turned a quarter, thinness 0.3
      {7, 0, 255, 255, 0},     // palette knife: turned a half, thinness 0.05
      {24, 0, 255, 0, 255},    // digital oil: turned a quarter, thinness 0.5
      {8, 0, 255, 255, 255},   // bristle spray: hard edged, the variant's own round matrix
      {0, 37, 65, 65, 65},     // digital watercolour: the rim's interior
      {0, 36, 255, 102, 102},  // its density remover keeps the profile
      {0, 38, 255, 102, 102},  // and so do the markers
  };
  for (const Case& c : cases) {
    host.bdef.dab_type = c.dab_type;
    host.bdef.pen_type = int16_t(c.pen_type);
    DabExtent e;
    DabBuffer dab = Circular(40 * kOne, e, kOne, kOne, false, rim);
    ASSERT_TRUE(dab);
    const int mid = -e.top;
    EXPECT_EQ(dab[mid * e.cols + mid], c.centre) << c.dab_type << "/" << c.pen_type;
    EXPECT_NEAR(dab[mid * e.cols + mid + 24], c.right, 1) << c.dab_type << "/" << c.pen_type;
    EXPECT_NEAR(dab[(mid + 24) * e.cols + mid], c.below, 1) << c.dab_type << "/" << c.pen_type;
  }
}

TEST(DabShapes, SinglePixelAndBar) {
  DabHost host;
  DabExtent e;
  DabBuffer pixel =
      compute_single_pixel_pen_dab(nullptr, 5 * kOne, 0, kOne, kOne, 0, 0, nullptr, 0, e, false);
  ASSERT_TRUE(pixel);
  EXPECT_EQ(e.rows, 1);
  EXPECT_EQ(e.cols, 1);
  EXPECT_EQ(e.left, 0);
  EXPECT_EQ(e.top, 0);
  EXPECT_EQ(pixel[0], 255);

  struct Case {
    int profile;
    int32_t width, height;
    int size, w, h;
  } cases[] = {
      {0, 8 * kOne, kOne, 10, 8, 1},
      {3, 8 * kOne, kOne, 9, 7, 1},  // 8 * 0.88 = 7
      {1, 8 * kOne, kOne, 7, 5, 1},
      {6, 3 * kOne, 5 * kOne, 7, 3, 5},
  };
  for (const Case& c : cases) {
    host.bdef.profile = c.profile;
    DabBuffer bar = compute_rectangular_pen_dab(c.width, c.height, e);
    ASSERT_TRUE(bar);
    ASSERT_EQ(e.rows, c.size);
    ASSERT_EQ(e.cols, c.size);
    const int half = c.size / 2;
    EXPECT_EQ(e.left, -half);
    int full = 0;
    for (int row = 0; row < c.size; ++row)
      for (int col = 0; col < c.size; ++col) {
        const uint8_t v = bar[row * c.size + col];
        const bool in = row > half - c.h / 2 && row <= half - c.h / 2 + c.h && col >= half - c.w / 2 &&
                        col < half - c.w / 2 + c.w;
        EXPECT_EQ(v, in ? 255 : 0) << c.profile << " " << row << "," << col;
        full += v == 255;
      }
    EXPECT_EQ(full, c.w * c.h);
  }
  EXPECT_FALSE(compute_rectangular_pen_dab(0, kOne, e));
  EXPECT_FALSE(compute_rectangular_pen_dab(kOne, -kOne, e));
}

}  // namespace
