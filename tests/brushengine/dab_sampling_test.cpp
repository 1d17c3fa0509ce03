// Grain texels wrapped into the paper, the bilinear sample of a captured dab picture, and the base
// dab matrices.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "TestHost.h"
#include "brushengine/dabs/DabSampling.h"
#include "brushengine/core/PenSet.h"

namespace {

constexpr int32_t kOne = 0x10000;

TEST(GrainLoadPixel, WrapsBothCoordinatesIntoThePaper) {
  TestHost host;
  // 5 columns, 3 rows, rows 8 bytes apart; texel = row x 16 + column, padding 0xEE.
  std::vector<uint8_t> body(3 * 8, 0xEE);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) body[size_t(y * 8 + x)] = uint8_t(y * 16 + x);
  host.grain_body = body.data();
  host.grain_ncols = 5;
  host.grain_nrows = 3;
  host.grain_x_ncols = 8;
  struct Case {
    short x, y;
    int column, row;
  };
  const Case cases[] = {
      {0, 0, 0, 0},         {4, 2, 4, 2},     {-1, 0, 4, 0},   {9 * 5 + 2, 0, 2, 0},  {0, -1, 0, 2},
      {0, 9 * 3 + 1, 0, 1}, {-46, -25, 4, 2}, {-40, 24, 0, 0}, {32767, -32768, 2, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(grain_load_pixel(c.x, c.y), c.row * 16 + c.column) << c.x << ", " << c.y;
}

TEST(GrainLoadPixel, NoPaperReadsZero) {
  TestHost host;
  EXPECT_EQ(grain_load_pixel(3, 3), 0);
  uint8_t texel = 9;
  host.grain_body = &texel;
  host.grain_ncols = 0;
  EXPECT_EQ(grain_load_pixel(0, 0), 0);
}

struct PenPicture {
  PenPicture(TestHost& host, short rows, short cols, std::vector<uint8_t> values) : bytes(std::move(values)) {
    host.context.penpic_nrows = &nrows;
    host.context.penpic_ncols = &ncols;
    host.Install();
    nrows = rows;
    ncols = cols;
    data = bytes.data();
  }
  uint8_t Sample(double x, double y) { return penpic_get_tmap(&data, int32_t(x * kOne), int32_t(y * kOne)); }
  std::vector<uint8_t> bytes;  // exactly rows x cols, so a read outside shows
  uint8_t* data = nullptr;
  short nrows = 0, ncols = 0;
};

TEST(PenpicGetTmap, InterpolatesBetweenPixelCentres) {
  TestHost host;
  PenPicture pic(host, 3, 4, {0, 40, 80, 120, 100, 140, 180, 220, 200, 240, 250, 254});
  struct Case {
    double x, y;
    int want;
  };
  const Case cases[] = {
      {0, 0, 0},        // the top-left byte
      {0.5, 0.5, 0},    // its centre
      {1.5, 1.5, 140},  // another centre
      {1.0, 0.5, 20},   // halfway across
      {0.5, 1.0, 50},   // halfway down
      {1.0, 1.0, 70},   // the four around
      // From the last centres on, the position stops a 65536th short of them: between 180, 220,
      // 250 and 254 at fractions 32767 / 32768 down and across, 249 to 253 gives 252.
      {3.5, 2.5, 252},
      {9, 9, 252},
      {-5, 1.5, 100},    // left of the picture: the first column
      {3.75, 0.5, 119},  // 80 towards 120 by 65534 / 65536
  };
  for (const Case& c : cases) EXPECT_EQ(pic.Sample(c.x, c.y), c.want) << c.x << ", " << c.y;
}

TEST(PenpicGetTmap, OnePixelWideOrHighStaysInside) {
  struct Case {
    short rows, cols;
    std::vector<uint8_t> values;
    double x, y;
    int want;
  };
  const Case cases[] = {
      {3, 1, {10, 30, 50}, 0.5, 1.0, 20},  // one column: rows still interpolate
      {3, 1, {10, 30, 50}, 7, 9, 49},  // 30 towards 50, a 65536th short     {1, 3, {10, 30, 50}, 1.0, 0.5,
                                       // 20},  // one row: columns still interpolate
      {1, 3, {10, 30, 50}, 2.9, -3, 49},
      {1, 1, {77}, 0.5, 0.5, 77},
      {1, 1, {77}, 5, 5, 77},
  };
  for (const Case& c : cases) {
    TestHost host;
    PenPicture pic(host, c.rows, c.cols, c.values);
    EXPECT_EQ(pic.Sample(c.x, c.y), c.want) << c.rows << " x " << c.cols << " at " << c.x << ", " << c.y;
  }
}

TEST(PenpicGetTmap, NoPictureReadsZero) {
  TestHost host;
  PenPicture pic(host, 0, 4, {1, 2, 3, 4});
  EXPECT_EQ(pic.Sample(0.5, 0.5), 0);
  EXPECT_EQ(penpic_get_tmap(nullptr, 0, 0), 0);
}

TEST(UpdateTransform, MatricesFromAngleAndThinness) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    float angle, thinness;
    int32_t forwards[4], backwards[4];
  };
  const Case cases[] = {
      {0, 1, {kOne, 0, 0, kOne}, {kOne, 0, 0, kOne}},
      // cos a hair below 0 rounds to 0; -1 x 65536 + 0.5 truncates to -65535.
      {float(std::numbers::pi / 2), 0.5f, {0, -65535, 2 * kOne, 0}, {0, kOne / 2, -65535, 0}},
      {0, 0.25f, {kOne, 0, 0, 4 * kOne}, {kOne, 0, 0, kOne / 4}},
      // No thinness: the infinite coefficient saturates, 0 / 0 gives 0.
      {0, 0, {kOne, 0, 0, kMax}, {kOne, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    TestHost host;
    host.bdef.base_angle = c.angle;
    host.bdef.thinness = c.thinness;
    update_transform();
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(pdef_forwards[i], c.forwards[i]) << c.angle << " " << c.thinness << " forwards " << i;
      EXPECT_EQ(pdef_backwards[i], c.backwards[i]) << c.angle << " " << c.thinness << " backwards " << i;
    }
  }
}

}  // namespace
