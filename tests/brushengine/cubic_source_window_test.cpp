// The soft drop's source window against the host's interpolated read: wherever the window answers
// it gives the host's pixel exactly, over random positions and the seams of tiles and pictures, on
// the document and on layers (whose pure black the host reads as white); it answers everywhere
// well inside; a wrapping picture is left to the host; the reach covers every block a dab reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "StoreFixture.h"
#include "brushengine/stores/CubicSourceWindow.h"
#include "plugins/PictureAccess.h"

namespace {

constexpr int32_t kOne = 0x10000;

class CubicSourceWindowTest : public storetest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    host.functions.kdwGetPictureRow = kdwGetPictureRow;
    host.Install();
  }

  // Every seventh pixel pure black with a full top byte, the value the host treats apart.
  static void add_black(picture* p) {
    std::vector<uint32_t> row(size_t(p->width));
    for (int y = 0; y < p->height; ++y) {
      p->color_db->pb_get(short(y), 0, p->width, row.data());
      for (int x = 0; x < p->width; ++x)
        if ((x + 3 * y) % 7 == 0) row[size_t(x)] = 0xFF000000u;
      p->color_db->pb_put(short(y), 0, p->width, row.data());
    }
  }

  static uint32_t host_read(picture* p, int32_t x, int32_t y) {
    uint32_t pixel = 0x12345678;
    kdwGetPicturePixelInterp(p, kColourPlane, &pixel, x, y);
    return pixel;
  }

  // Positions around `area`: random ones, and ones on the tile seams and the picture's edges,
  // each a little either side.
  static std::vector<std::pair<int32_t, int32_t>> positions(const picture* p, const Rect& area) {
    std::vector<std::pair<int32_t, int32_t>> out;
    std::mt19937 random(int(area.top) * 7919 + area.left);
    std::uniform_int_distribution<int32_t> xs((area.left - 3) * kOne, (area.right + 3) * kOne);
    std::uniform_int_distribution<int32_t> ys((area.top - 3) * kOne, (area.bottom + 3) * kOne);
    for (int i = 0; i < 3000; ++i) out.emplace_back(xs(random), ys(random));
    std::vector<int32_t> xlines{0, 0x18000, int32_t(p->width) * kOne - 0x30000, int32_t(p->width) * kOne};
    std::vector<int32_t> ylines{0, 0x18000, int32_t(p->height) * kOne - 0x30000, int32_t(p->height) * kOne};
    for (int seam = kTileSide; seam < 4 * kTileSide; seam += kTileSide) {
      xlines.push_back(seam * kOne + 0x18000);
      ylines.push_back(seam * kOne + 0x18000);
    }
    for (int32_t line : xlines)
      for (int32_t d : {-0x20001, -0x10000, -1, 0, 1, 0x8000, 0x10000, 0x30000})
        for (int32_t y = (area.top - 2) * kOne; y < (area.bottom + 2) * kOne; y += 0x3001)
          out.emplace_back(line + d, y);
    for (int32_t line : ylines)
      for (int32_t d : {-0x20001, -0x10000, -1, 0, 1, 0x8000, 0x10000, 0x30000})
        for (int32_t x = (area.left - 2) * kOne; x < (area.right + 2) * kOne; x += 0x3001)
          out.emplace_back(x, line + d);
    return out;
  }

  // Checks every answer the window gives; the count of answers.
  static int check(picture* p, const Rect& area, const CubicSourceWindow& window) {
    int answered = 0;
    for (auto [x, y] : positions(p, area)) {
      uint32_t pixel = 0;
      if (!window.Read(x, y, &pixel)) continue;
      ++answered;
      EXPECT_EQ(pixel, host_read(p, x, y)) << "at " << x / 65536.0 << ", " << y / 65536.0;
      if (pixel != host_read(p, x, y)) break;
    }
    return answered;
  }
};

TEST_F(CubicSourceWindowTest, GivesTheHostsPixelWhereverItAnswers) {
  add_black(doc.get());
  layer* wide = make_layer(10, 20, 300, 260, 0);  // across a tile seam each way
  add_black(wide);
  layer* small = make_layer(0, 0, 6, 5, 0);
  add_black(small);
  struct Case {
    const char* name;
    picture* p;
    Rect area;
  };
  const Case cases[] = {
      {"whole document", doc.get(), {0, 0, 500, 500}},
      {"document tile corner", doc.get(), {225, 228, 257, 251}},
      {"document top left, beyond", doc.get(), {-9, -12, 20, 25}},
      {"document bottom right, beyond", doc.get(), {470, 480, 520, 530}},
      {"layer", wide, {0, 0, 300, 260}},
      {"layer seam", wide, {230, 232, 250, 255}},
      {"layer right edge", wide, {100, 240, 140, 275}},
      {"small layer", small, {-3, -3, 9, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CubicSourceWindow window;
    window.Load(c.p, c.area);
    EXPECT_GT(check(c.p, c.area, window), 0);
  }
}

TEST_F(CubicSourceWindowTest, AnswersEveryBlockWellInsideWindowAndPicture) {
  struct Case {
    Rect area;
    int32_t x, y;  // 16.16
  };
  const Case cases[] = {
      {{0, 0, 500, 500}, 250 * kOne, 250 * kOne},
      {{0, 0, 500, 500}, 0x18000, 0x18000},                              // the first block
      {{0, 0, 500, 500}, 500 * kOne - 0x30001, 500 * kOne - 0x30001},    // the last before the host's clamp
      {{230, 230, 250, 250}, 240 * kOne, 240 * kOne},                    // across four tiles
      {{230, 230, 250, 250}, 231 * kOne + 0x8000, 231 * kOne + 0x8000},  // the window's first block
      {{230, 230, 250, 250}, 247 * kOne + 0x7FFF, 247 * kOne + 0x7FFF},  // and its last
  };
  CubicSourceWindow window;
  for (const Case& c : cases) {
    window.Load(doc.get(), c.area);
    uint32_t pixel = 0;
    ASSERT_TRUE(window.Read(c.x, c.y, &pixel)) << c.x / 65536.0 << ", " << c.y / 65536.0;
    EXPECT_EQ(pixel, host_read(doc.get(), c.x, c.y));
  }
}

TEST_F(CubicSourceWindowTest, LeavesWrappingPicturesAndUnreadablePlanesToTheHost) {
  CubicSourceWindow window;
  uint32_t pixel = 0;
  doc->wrap_enabled = 1;
  doc->wrap_mode = 1;
  window.Load(doc.get(), Rect{0, 0, 500, 500});
  EXPECT_FALSE(window.Read(250 * kOne, 250 * kOne, &pixel));
  doc->wrap_enabled = 0;
  window.Load(doc.get(), Rect{0, 0, 500, 500});
  EXPECT_TRUE(window.Read(250 * kOne, 250 * kOne, &pixel));
  // A later load that cannot read leaves nothing of the earlier one.
  host.functions.kdwGetPictureRow = [](picture*, PictureLayerType, short, short, short,
                                       uint32_t*) -> int32_t { return -1; };
  host.Install();
  window.Load(doc.get(), Rect{0, 0, 500, 500});
  EXPECT_FALSE(window.Read(250 * kOne, 250 * kOne, &pixel));
}

TEST_F(CubicSourceWindowTest, ReachHoldsEveryBlockADabReads) {
  struct Case {
    Rect dab;
    int32_t step_h, step_v, half;
  };
  const Case cases[] = {
      {{100, 100, 141, 141}, 0, 0, 0x8000},
      {{100, 100, 141, 141}, 20 * kOne + 1234, -7 * kOne - 5, 0x8000},
      {{100, 100, 141, 141}, -20 * kOne - 1, 20 * kOne + 1, 0x8000},
      {{-5, -8, 6, 3}, 3 * kOne + 0x7FFF, 3 * kOne + 0x8001, 0x8000},
      {{10, 10, 11, 11}, -kOne + 1, kOne - 1, 0},
  };
  for (const Case& c : cases) {
    const Rect reach = cubic_reach(c.dab, c.step_h, c.step_v, c.half);
    for (int32_t w : {0, 1, 32768, 65025, 65280, 65535}) {
      for (int column : {int(c.dab.left), c.dab.right - 1}) {
        for (int row : {int(c.dab.top), c.dab.bottom - 1}) {
          // As the store places a read: the pixel's position less weight x step.
          const int64_t x = int64_t(column) * kOne + c.half - int64_t(w) * c.step_h / 65536;
          const int64_t y = int64_t(row) * kOne + c.half - int64_t(w) * c.step_v / 65536;
          const int64_t ix = (x - 0x18000) >> 16, iy = (y - 0x18000) >> 16;
          EXPECT_GE(ix, reach.left) << w;
          EXPECT_LE(ix + 4, reach.right) << w;
          EXPECT_GE(iy, reach.top) << w;
          EXPECT_LE(iy + 4, reach.bottom) << w;
        }
      }
    }
  }
}

}  // namespace
