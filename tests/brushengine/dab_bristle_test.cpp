// The speckle dab of the static bristle brush and the point set it is drawn from.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "DabTestSupport.h"
#include "brushengine/BrushEngineInit.h"
#include "base/BigEndian.h"
#include "raster/RIP.h"
#include "raster/RandomStreams.h"

namespace {

constexpr platform::ResType kPst2 = platform::MakeResType("PST2");

// A 'PST2' resource: the count as written, then the records given as (x, y, d2) fractions.
std::vector<uint8_t> PointSet(int16_t count, const std::vector<std::array<uint32_t, 3>>& records) {
  std::vector<uint8_t> data(2 + records.size() * 12);
  platform::storeBE(data.data(), count);
  for (size_t k = 0; k < records.size(); ++k)
    for (int f = 0; f < 3; ++f) platform::storeBE32(data.data() + 2 + 12 * k + 4 * f, records[k][f]);
  return data;
}

// The host with the program's resources as its application resource file and the point set
// installed from them.
class SpeckleHost : public DabHost {
 public:
  SpeckleHost() : resources(kProgramResources) {
    application_rsrcid = resources.ref();
    bdef.dab_type = 2;
    bdef.speckle_scale = 1;
    bdef.scale_size = 1;
    bdef.factor = 1;
    bdef.rand_rad = 0.5f;
  }
  OpenResourceFile resources;
};

TEST(SpecklePoints, TheShippedSetIsWellSpread) {
  SpeckleHost host;
  ASSERT_GT(host.application_rsrcid, 0) << kProgramResources;
  const int16_t before = platform::ResourceStore::Instance().CurrentFile();
  ASSERT_TRUE(install_speckle_fpu());
  EXPECT_EQ(platform::ResourceStore::Instance().CurrentFile(), before);
  EXPECT_GE(npoints, 200);
  EXPECT_LE(npoints, 800);
  EXPECT_DOUBLE_EQ(s_scale, std::sqrt(double(npoints)));
  // Every point in the unit square, none two closer than a fraction of the mean spacing, and the
  // mean nearest-neighbour distance about what an even spread of npoints gives.
  double least = 1;
  for (int k = 0; k < npoints; ++k) {
    ASSERT_GE(pointbuf[2 * k], 0);
    ASSERT_LT(pointbuf[2 * k], 1);
    ASSERT_GE(pointbuf[2 * k + 1], 0);
    ASSERT_LT(pointbuf[2 * k + 1], 1);
    for (int j = 0; j < k; ++j) {
      double dx = std::abs(pointbuf[2 * k] - pointbuf[2 * j]),
             dy = std::abs(pointbuf[2 * k + 1] - pointbuf[2 * j + 1]);
      dx = std::min(dx, 1 - dx), dy = std::min(dy, 1 - dy);
      least = std::min(least, std::hypot(dx, dy));
    }
  }
  const double spacing = 1 / std::sqrt(double(npoints));
  EXPECT_GT(least, 0.5 * spacing);
  EXPECT_GT(avgmindist, 0.7 * spacing);
  EXPECT_LT(avgmindist, 1.3 * spacing);
}

TEST(SpecklePoints, ReadAsUnsignedBigEndianFractions) {
  DabHost host;
  const std::string path = OpenResourceFile::Write(
      "two", kPst2,
      PointSet(2, {{0x80000000u, 0x40000000u, 0x40000000u}, {0xC0000000u, 0x00000000u, 0x10000000u}}));
  OpenResourceFile file(path, true);
  host.application_rsrcid = file.ref();
  ASSERT_TRUE(install_speckle_fpu());
  ASSERT_EQ(npoints, 2);
  EXPECT_DOUBLE_EQ(pointbuf[0], 0.5);
  EXPECT_DOUBLE_EQ(pointbuf[1], 0.25);
  EXPECT_DOUBLE_EQ(pointbuf[2], 0.75);
  EXPECT_DOUBLE_EQ(pointbuf[3], 0);
  EXPECT_DOUBLE_EQ(avgmindist, (0.5 + 0.25) / 2);
  EXPECT_DOUBLE_EQ(s_scale, std::sqrt(2.0));
}

TEST(SpecklePoints, ACountTheRecordsDoNotBearIsRefused) {
  DabHost host;
  const std::array<uint32_t, 3> rec = {1, 2, 3};
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
  } cases[] = {
      {"zero", PointSet(0, {rec})},
      {"negative", PointSet(-1, {rec})},
      {"too-many", PointSet(3, {rec, rec})},
      {"short", {0x00}},
      {"none", {}},  // no resource at all
  };
  for (const Case& c : cases) {
    OpenResourceFile file(OpenResourceFile::Write(c.name, kPst2, c.data), true);
    host.application_rsrcid = file.ref();
    EXPECT_FALSE(install_speckle_fpu()) << c.name;
    EXPECT_EQ(npoints, 0) << c.name;
    EXPECT_EQ(pointbuf, nullptr) << c.name;
  }
  host.application_rsrcid = -1;  // no file
  EXPECT_FALSE(install_speckle_fpu());
  // The bristle dab then stays empty.
  host.bdef.speckle_scale = 1;
  host.bdef.factor = 1;
  DabExtent e;
  DabBuffer dab = compute_bristle_pen_dab(8 * kOne, 0, 0, 0, nullptr, kOne, e);
  ASSERT_TRUE(dab);
  for (int i = 0; i < e.rows * e.cols; ++i) ASSERT_EQ(dab[i], 0);
}

TEST(SpecklePoints, StartUpNeedsThem) {
  SpeckleHost host;
  EXPECT_TRUE(BrushEngine_brush_init(*RIP_instance()));
  EXPECT_GT(npoints, 0);
  host.application_rsrcid = -1;
  EXPECT_FALSE(BrushEngine_brush_init(*RIP_instance()));
}

TEST(BristleDab, BoundsAndRepeatability) {
  SpeckleHost host;
  ASSERT_TRUE(install_speckle_fpu());
  DabExtent e;
  DabBuffer first = compute_bristle_pen_dab(10 * kOne, 0, kOne / 4, kOne / 2, nullptr, kOne, e);
  ASSERT_TRUE(first);
  // xl = floor(-0.25 - 10) = -11, xr = ceil(9.75) = 10; yt = floor(-10.5) = -11, yb = ceil(9.5) = 10.
  EXPECT_EQ(e.left, -12);
  EXPECT_EQ(e.top, -12);
  EXPECT_EQ(e.cols, 23);
  EXPECT_EQ(e.rows, 23);
  int lit = 0;
  for (int i = 0; i < e.rows * e.cols; ++i) lit += first[i] != 0;
  EXPECT_GT(lit, 20);
  // The same dab whatever the shared generator did in between: the seed is set each time.
  rnd();
  rnd_seed() = 12345;
  DabExtent again;
  DabBuffer second = compute_bristle_pen_dab(10 * kOne, 0, kOne / 4, kOne / 2, nullptr, kOne, again);
  ASSERT_TRUE(second);
  ASSERT_EQ(again.rows, e.rows);
  ASSERT_EQ(again.cols, e.cols);
  EXPECT_TRUE(std::equal(first.get(), first.get() + e.rows * e.cols, second.get()));
  // Nothing outside the disc and its cones.
  for (int row = 0; row < e.rows; ++row)
    for (int col = 0; col < e.cols; ++col) {
      if (std::hypot(row + e.top, col + e.left) > 12) {
        EXPECT_EQ(first[row * e.cols + col], 0);
      }
    }
}

TEST(BristleDab, DigitalWetHoldsOnlyTwoValues) {
  SpeckleHost host;
  ASSERT_TRUE(install_speckle_fpu());
  host.bdef.pen_type = 37;
  DabExtent e;
  DabBuffer dab = compute_bristle_pen_dab(12 * kOne, 0, 0, 0, nullptr, kOne, e);
  ASSERT_TRUE(dab);
  std::set<int> values(dab.get(), dab.get() + e.rows * e.cols);
  EXPECT_EQ(values, (std::set<int>{0, 65}));
}

TEST(BristleDab, ADegenerateScaleGivesAnEmptyDab) {
  SpeckleHost host;
  ASSERT_TRUE(install_speckle_fpu());
  struct Case {
    float speckle_scale, scale_size;
    int32_t bristle_scale;
  } cases[] = {
      {0, 1, kOne},    // speckle-scale 0
      {-1, 1, kOne},   // below 0
      {1, 1, 0},       // a bristle scale of 0 with a size exponent
      {NAN, 1, kOne},  // not a number
      {1, -1, 0},      // 0 to a negative power: infinite
  };
  for (const Case& c : cases) {
    host.bdef.speckle_scale = c.speckle_scale;
    host.bdef.scale_size = c.scale_size;
    DabExtent e;
    DabBuffer dab = compute_bristle_pen_dab(6 * kOne, 0, 0, 0, nullptr, c.bristle_scale, e);
    ASSERT_TRUE(dab) << c.speckle_scale;
    EXPECT_EQ(e.rows, 14);
    EXPECT_EQ(e.cols, 14);
    for (int i = 0; i < e.rows * e.cols; ++i) ASSERT_EQ(dab[i], 0) << c.speckle_scale;
  }
}

TEST(BristleDab, RefusedWhenTheRasterEngineHasNoRoom) {
  SpeckleHost host;
  ASSERT_TRUE(install_speckle_fpu());
  host.functions.RIP_memory_prep = [](unsigned long long) { return false; };
  host.Install();
  DabExtent e;
  EXPECT_FALSE(compute_bristle_pen_dab(6 * kOne, 0, 0, 0, nullptr, kOne, e));
}

TEST(BristleDab, SharedGeneratorValues) {
  rnd_seed() = 1;
  const double u = urand_local();
  EXPECT_DOUBLE_EQ(u, 16807 / 2147483647.0);
  for (int i = 0; i < 1000; ++i) {
    const double v = urand_local();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 1);
  }
}

}  // namespace
