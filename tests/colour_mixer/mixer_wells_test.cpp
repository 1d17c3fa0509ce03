// The wells the brush takes from the mixer: the host entries, spreading a load over the grid,
// flattening the grid, the brush loader over the pad, and the colour at a dab position.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "MixerFixture.h"

namespace {

using WellsTest = MixerPadTest;

MixWells Ramp() {
  MixWells w{};
  for (int i = 0; i < kMixWells; ++i) w[size_t(i)] = 0xFF000000u | uint32_t(i);
  return w;
}

TEST_F(WellsTest, BrushEntriesAnswerOnlyWhatIsLoaded) {
  uint32_t a[kMixWells] = {7}, b[kMixWells] = {7};
  bool reversed = false;
  EXPECT_FALSE(GetMixerBrushWells(a, b, &reversed));
  EXPECT_EQ(a[0], 7u);
  MixWells load = Ramp();
  CopyToMixerBrushWells(load.data(), true);  // brush loading is off: nothing
  EXPECT_FALSE(pad().MixerBrushLoaded());
  pad().ToggleUseMixerBrushLoading();
  CopyToMixerBrushWells(load.data(), true);
  EXPECT_TRUE(pad().MixerBrushLoaded());
  EXPECT_FALSE(GetMixerBrushWells(a, nullptr, &reversed));
  EXPECT_EQ(a[0], 7u);
  ASSERT_TRUE(GetMixerBrushWells(a, b, &reversed));
  EXPECT_TRUE(reversed);
  EXPECT_EQ(a[42], 0xFF00002Au);
  EXPECT_EQ(b[99], 0xFF000063u);
  EXPECT_FALSE(ChargeWellFromMixer());
  InvalidateMixerWells();
  EXPECT_FALSE(pad().MixerBrushLoaded());
}

TEST_F(WellsTest, TheBristleGridIsReadRowByRowWithEveryCellKept) {
  std::vector<uint32_t> sent(kMixWells * kMixWells);
  for (int r = 0; r < kMixWells; ++r)
    for (int c = 0; c < kMixWells; ++c) sent[size_t(r * 100 + c)] = uint32_t(r << 8 | c);
  CopyTo2DMixerBrushWells(sent.data());
  EXPECT_TRUE(ChargeWellFromMixer());
  std::set<uint32_t> distinct;
  for (int r = 0; r < kMixWells; ++r)
    for (int c = 0; c < kMixWells; ++c) {
      ASSERT_EQ(pad().Grid()[size_t(r)][size_t(c)], 0xFF000000u | uint32_t(r << 8 | c)) << r << "," << c;
      distinct.insert(pad().Grid()[size_t(r)][size_t(c)]);
    }
  EXPECT_EQ(distinct.size(), size_t(kMixWells * kMixWells));
  EXPECT_FALSE(pad().MixerBrushLoaded());  // flattened only while brush loading is on
  pad().ToggleUseMixerBrushLoading();
  CopyTo2DMixerBrushWells(sent.data());
  EXPECT_TRUE(pad().MixerBrushLoaded());
}

TEST_F(WellsTest, ALoadSpreadsAlongTheStrokesCrossAxisMirroredByDirection) {
  const MixWells load = Ramp();
  struct Case {
    gCRPoint direction;
    bool reversed;
    bool mirrored, along_first;
  };
  const Case cases[] = {
      {{0, -1}, false, true, true},   // vertical, going up: mirrored along the first index
      {{0, 1}, false, false, true},   // going down: as it is
      {{0, -1}, true, false, true},   // reversed and going up cancel
      {{1, 0}, false, false, false},  // horizontal: along the second index
      {{-1, 0.5f}, false, true, false},
  };
  for (const Case& c : cases) {
    pad().Set2DWells(load.data(), c.reversed, c.direction);
    const uint32_t corner = pad().Grid()[0][0];
    const uint32_t next = c.along_first ? pad().Grid()[1][0] : pad().Grid()[0][1];
    const uint32_t across = c.along_first ? pad().Grid()[0][57] : pad().Grid()[57][0];
    EXPECT_EQ(corner & 0xFF, c.mirrored ? 99u : 0u) << c.direction.x << "," << c.direction.y;
    EXPECT_EQ(next & 0xFF, c.mirrored ? 98u : 1u);
    EXPECT_EQ(across, corner);  // the same along the other index
    EXPECT_TRUE(ChargeWellFromMixer());
  }
}

TEST_F(WellsTest, FlatteningAveragesTowardsTheCentreOrCopiesOneCell) {
  // Cell (i, j) holds 2j in blue, so an average over columns (a whole number) shows which
  // columns it took.
  std::vector<uint32_t> flat(kMixWells * kMixWells);
  for (int i = 0; i < kMixWells; ++i)
    for (int j = 0; j < kMixWells; ++j) flat[size_t(i * 100 + j)] = 0xFF000000u | uint32_t(2 * j);
  pad().ToggleUseMixerBrushLoading();
  CopyTo2DMixerBrushWells(flat.data());
  const gCRandom noise(0);
  for (int i = 0; i < kMixWells; ++i) {
    const long c =
        std::clamp(TrueRoundReal(float(noise.Noise((unsigned long)(i)*65535)) * 50 / 65535) + 25, 25L, 75L);
    const long m = std::labs(c - 50);
    // Columns c .. towards 50 (m of them): their mean; within 5 of the centre, column c itself.
    const long twice_mean = m > 5 ? (c < 50 ? 2 * c + (m - 1) : 2 * c - (m - 1)) : 2 * c;
    EXPECT_EQ(pad().FlatWells()[size_t(i)], 0xFF000000u | uint32_t(twice_mean)) << i;
  }
}

TEST_F(WellsTest, TheLoaderOverBarePadGivesTransparentWells) {
  ASSERT_TRUE(pad().EnsureSetUp());
  pad().SelectTool(kMixLoader);
  ColorMixView v = View(200, 200);
  EXPECT_EQ(Drag(v, {100, 100}, {}), kMixOk);
  EXPECT_TRUE(ChargeWellFromMixer());
  EXPECT_TRUE(pad().MixerBrushLoaded());
  for (const auto& row : pad().Grid())
    for (uint32_t cell : row) ASSERT_EQ(cell, 0u);
  for (uint32_t w : pad().FlatWells()) ASSERT_EQ(w, 0u);
}

TEST_F(WellsTest, TheLoaderSamplesASquareAroundThePen) {
  ASSERT_TRUE(pad().EnsureSetUp());
  // Left half of the pad red, right half blue; the loader at the border with radius 12.
  for (long y = 0; y < 800; ++y)
    for (long x = 0; x < 800; ++x) pad().Row(y)[x] = x < 400 ? 0xFFFF0000 : 0xFF0000FF;
  pad().MultiColourSampleAroundPoint2D(CColorMixTabletPoint(400, 400, 0, 0, 0), 12);
  EXPECT_EQ(pad().Grid()[0][50], 0xFFFF0000u);   // x = 388: red
  EXPECT_EQ(pad().Grid()[99][50], 0xFF0000FFu);  // x = 411.76: blue
  EXPECT_EQ(pad().MixerWellColor(-1, 0), 0xFFFF0000u);
  EXPECT_EQ(pad().MixerWellColor(1, 0), 0xFF0000FFu);
}

TEST_F(WellsTest, BilinearFilterWeighsColourByPaint) {
  struct Case {
    uint32_t p1, p2, p3, p4;
    float fx, fy;
    uint32_t want;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0.5f, 0.5f, 0},
      {0xFF00FF00, 0, 0, 0, 0.5f, 0.5f, 0x3F00FF00},  // bare pad does not darken the colour
      {0, 0, 0xFF123456, 0, 0, 0, 0xFF123456},
      {0xFF000000, 0xFFFFFFFF, 0, 0, 0.5f, 1, 0xFF7F7F7F},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BilinearFilter(c.p1, c.p2, c.p3, c.p4, c.fx, c.fy), c.want) << std::hex << c.want;
}

TEST_F(WellsTest, WellColourAtTheDabsCornersReadsTheCornerCells) {
  std::vector<uint32_t> sent(kMixWells * kMixWells, 0xFF808080);
  sent[0] = 0xFF112233;
  sent[size_t(99 * 100 + 99)] = 0xFF445566;
  CopyTo2DMixerBrushWells(sent.data());
  EXPECT_EQ(MixerWellColor(-1, -1), 0xFF112233u);
  EXPECT_EQ(MixerWellColor(1, 1), 0xFF445566u);
  MixWells bare{};
  bare[0] = 0xFF00FF00;
  pad().Set2DWells(bare.data(), false, {1, 0});
  EXPECT_EQ(MixerWellColor(1, 1), 0u);
  EXPECT_EQ(MixerWellColor(-1, -1), 0xFF00FF00u);
}

}  // namespace
