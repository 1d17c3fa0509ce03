// The bilinear warp rasterizer with a counting pixel procedure: which pixels a triangle or quad
// covers (top and left edges in, bottom and right out, shared edges once), the source position
// handed for each, the subdivision of a bent quad, wrap-around copies, and the tiles it leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ScopedRestore.h"
#include "StoreFixture.h"
#include "brushengine/core/MixRoutines.h"
#include "brushengine/stores/BilinearWarp.h"

namespace {

struct Written {
  short x, y;
  float u, v;
};
std::vector<Written> written;

// Counts the visits in the pixel's low byte and records where and what it was handed.
void Count(void*, uint32_t* pixel, float u, float v, short x, short y, short, short, picture*) {
  *pixel = (*pixel & 0xFFFFFF00u) | ((*pixel + 1) & 0xFFu);
  written.push_back({x, y, u, v});
}
void Count8(void*, uint8_t* value, float u, float v, short x, short y, short, short, picture*) {
  ++*value;
  written.push_back({x, y, u, v});
}

class BilinearWarp : public storetest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    std::vector<uint32_t> zero(kSide, 0);
    for (int y = 0; y < kSide; ++y) doc->color_db->pb_put(y, 0, kSide, zero.data());
    renderer.SetContext(doc.get(), doc.get(), nullptr, 0.1f);
    renderer.SetPixelProc(nullptr, Count, Count8);
    written.clear();
  }
  // Visits per pixel of the document, from a snapshot when one is given.
  int visits(int x, int y, const std::vector<uint32_t>& all) {
    return int(all[size_t(y) * kSide + size_t(x)] & 0xFF);
  }
  int visits(int x, int y) { return visits(x, y, colour()); }

  CBilinearWarpRenderer renderer;
};

TEST_F(BilinearWarp, TopAndLeftEdgesInBottomAndRightOut) {
  // Triangles of whole-pixel corners: a pixel is drawn when its top-left corner lies inside.
  struct Case {
    CPoint2D a, b, c;
    int pixels;
  };
  const Case cases[] = {
      {{10, 10}, {14, 10}, {10, 14}, 10},       // 4 + 3 + 2 + 1 corners on or inside the hypotenuse
      {{10.5f, 10}, {14, 10}, {10.5f, 14}, 9},  // the left edge at 10.5 leaves column 10 out: 3 + 3 + 2 + 1
      {{10, 10}, {20, 20}, {30, 30}, 0},        // collinear
      {{10, 10.2f}, {20, 10.2f}, {15, 10.8f}, 0},  // no whole row inside
      {{10, 10}, {20, 10}, {15, 10.5f}, 10},       // the top edge's corners are in
  };
  for (const Case& c : cases) {
    written.clear();
    CRect changed;
    renderer.RenderTriangle(c.a, c.b, c.c, c.a, c.b, c.c, changed);
    EXPECT_EQ(int(written.size()), c.pixels) << c.a.x << "," << c.a.y;
  }
}

TEST_F(BilinearWarp, AParallelogramIsTwoTrianglesSharingTheirEdgeOnce) {
  // w = 0: no subdivision; the square's 64 x 64 pixels are each drawn once, the source position
  // handed being the pixel's own corner mapped onto the source square (a scale of 2).
  CPoint2D dst[4] = {{100, 100}, {164, 100}, {164, 164}, {100, 164}};
  CPoint2D src[4] = {{0, 0}, {128, 0}, {128, 128}, {0, 128}};
  CRect changed;
  renderer.Render(dst, src, changed);
  EXPECT_EQ(written.size(), size_t(64 * 64));
  const std::vector<uint32_t> all = colour();
  for (int y = 99; y <= 164; ++y)
    for (int x = 99; x <= 164; ++x) {
      const bool in = x >= 100 && x < 164 && y >= 100 && y < 164;
      ASSERT_EQ(visits(x, y, all), in ? 1 : 0) << x << ", " << y;
    }
  for (const Written& w : written) {
    ASSERT_NEAR(w.u, 2 * (w.x - 100), 1e-3);
    ASSERT_NEAR(w.v, 2 * (w.y - 100), 1e-3);
  }
  EXPECT_EQ(changed.top, 100);
  EXPECT_EQ(changed.left, 100);
  EXPECT_EQ(changed.bottom, 164);
  EXPECT_EQ(changed.right, 164);
}

TEST_F(BilinearWarp, ABentQuadIsDividedSixLevelsDeep) {
  // A square destination onto a bent source: the exact source point of pixel corner (x, y) is the
  // bilinear patch at s = (x - 100) / 64, t = (y - 100) / 64. With the source's cross term of
  // length 1000 and tolerance 0, six levels leave leaves with cross terms of 1000 / 4^6, whose
  // affine triangles stray from the patch by at most a quarter of that (0.06); five would stray
  // four times as far.
  CPoint2D dst[4] = {{100, 100}, {164, 100}, {164, 164}, {100, 164}};
  CPoint2D src[4] = {{0, 0}, {100, 0}, {807.1f, 707.1f}, {0, 100}};
  renderer.SetContext(doc.get(), doc.get(), nullptr, 0.0f);
  CRect changed;
  renderer.Render(dst, src, changed);
  EXPECT_EQ(written.size(), size_t(64 * 64));
  const float wx = 807.1f - 0 + 0 - 100, wy = 707.1f - 100 + 0 - 0;
  float worst = 0;
  for (const Written& w : written) {
    const float s = (w.x - 100) / 64.0f, t = (w.y - 100) / 64.0f;
    const float ex = 100 * s + wx * s * t, ey = 100 * t + wy * s * t;
    worst = std::max(worst, std::hypot(w.u - ex, w.v - ey));
  }
  EXPECT_LT(worst, 0.1f);
  EXPECT_EQ(renderer.level, 0);
}

TEST_F(BilinearWarp, WrapAroundCopiesOnAPatternDocument) {
  // A triangle over the right edge of a rectangular pattern comes back at the left edge.
  doc->wrap_enabled = 1;
  doc->wrap_mode = 1;
  CRect changed;
  renderer.RenderTriangle({490, 10}, {510, 10}, {490, 30}, {0, 0}, {1, 0}, {0, 1}, changed);
  doc->wrap_enabled = 0;
  EXPECT_EQ(visits(495, 12), 1);
  EXPECT_EQ(visits(2, 12), 1);   // 502 - 500
  EXPECT_EQ(changed.left, -10);  // the copy's rectangle enters the union
  EXPECT_EQ(changed.right, 510);
}

// The host's tile touch, refusing the tile of column 1, row 0.
bool RefuseOneTile(IPictureDatabase* db, short column, short row, bool save, IPictureDatabase* undo) {
  if (column == 1 && row == 0) return true;
  return touch_tile(db, column, row, save, undo);
}

TEST_F(BilinearWarp, ATileWhoseUndoCopyFailsIsSkipped) {
  open_stroke_undo();
  const std::vector<uint32_t> before = colour();
  host.functions.touch_tile = RefuseOneTile;
  host.Install();
  CRect changed;
  renderer.RenderTriangle({10, 10}, {400, 10}, {10, 400}, {0, 0}, {1, 0}, {0, 1}, changed);
  EXPECT_EQ(visits(20, 20), 1);   // tile (0, 0)
  EXPECT_EQ(visits(250, 20), 0);  // tile (1, 0): refused
  EXPECT_EQ(visits(20, 250), 1);  // tile (0, 1)
  for (const Written& w : written) ASSERT_FALSE(w.x >= 240 && w.x < 480 && w.y < 240) << w.x << ", " << w.y;
  undo(false);
  EXPECT_EQ(colour(), before);
}

}  // namespace
