// Stored selections read without building paths: the half-open crossing rule at vertices, the
// crossings kept per row, the fit of a preview into its square, the bounds and scaling of both the
// packed and the bare form, and the refusals (untagged items, zero size, damaged offsets).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "frisket_test_support.h"
#include "picture/pixels/PicBuffers.h"
#include "picture/records/Frisket.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/dialogs/DialogHost.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/PackedFrisketUtils.h"
#include "selection/paths/PackedFriskets.h"

namespace {

using namespace frisket_test;

struct Handle {
  char** h;
  explicit Handle(char** handle) : h(handle) {}
  ~Handle() { FullDisposeHandle(h); }
  Handle(Handle const&) = delete;
  Handle& operator=(Handle const&) = delete;
};

// A packed block of the outlines given (each owned by the block's temporary queue).
char** Packed(std::initializer_list<frisket*> paths) {
  queue q;
  initqueue(&q);
  for (frisket* f : paths) insqueue(q.prev, f);
  char** block = pack_frisket_queue(&q, 0, false);
  free_frisket_queue(&q);
  return block;
}

// An older item: the bare points of one closed outline.
char** Bare(std::vector<std::pair<double, double>> pts) {
  pts.push_back(pts.front());
  char** h = FullNewHandle(long(8 * pts.size()));
  auto* p = reinterpret_cast<int32_t*>(*h);
  for (std::size_t i = 0; i < pts.size(); ++i) p[2 * i] = Fx(pts[i].first), p[2 * i + 1] = Fx(pts[i].second);
  return h;
}

std::vector<double> Crossings(char** h, double y) {
  int32_t xs[kPreviewCrossings];
  int const n = frisket_handle_ints(h, xs, Fx(y));
  std::vector<double> out;
  for (int i = 0; i < n; ++i) out.push_back(xs[i] / 65536.0);
  return out;
}

class PackedFrisketUtils : public ::testing::Test {
 protected:
  void SetUp() override { platform::DialogHost::setCurrent(&dialogs); }
  void TearDown() override { platform::DialogHost::setCurrent(nullptr); }
  platform::HeadlessBackend backend{64, 64};
  platform::DialogHost dialogs{backend};
};

// A diamond: the side vertices are passed through, the top one is the low end of both its edges,
// the bottom one the high end of both. Both forms read the same.
TEST_F(PackedFrisketUtils, ScanLinesThroughVerticesFollowTheHalfOpenRule) {
  auto diamond = [] { return Outline({{10, 0}, {20, 10}, {10, 20}, {0, 10}}); };
  Handle packed(Packed({diamond()}));
  Handle bare(Bare({{10, 0}, {20, 10}, {10, 20}, {0, 10}}));
  struct Case {
    char const* what;
    double y;
    std::vector<double> xs;
  } const cases[] = {
      {"through the top vertex: none", 0, {}},
      {"through the side vertices: one each", 10, {20, 0}},
      {"through the bottom vertex: two equal", 20, {10, 10}},
      {"between: one per side", 5, {15, 5}},
      {"below everything", 21, {}},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(Crossings(packed.h, c.y), c.xs) << "packed, " << c.what;
    EXPECT_EQ(Crossings(bare.h, c.y), c.xs) << "bare, " << c.what;
  }
  // A horizontal edge never crosses: the square's top row meets only its two sides' lower ends.
  Handle square(Packed({Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}})}));
  EXPECT_EQ(Crossings(square.h, 0), std::vector<double>{});
  EXPECT_EQ(Crossings(square.h, 10), (std::vector<double>{10, 0}));
}

// Holes and later top-level paths share the capacity in edge order; past 50 the rest is dropped.
TEST_F(PackedFrisketUtils, ARowKeepsItsFirstFiftyCrossingsInEdgeOrder) {
  // A comb of 30 teeth hanging from a bar: 60 crossings at y = 15, right to left.
  std::vector<std::pair<double, double>> comb{{0, 0}, {300, 0}};
  for (int t = 29; t >= 0; --t)
    comb.insert(comb.end(), {{t * 10.0 + 9, 10}, {t * 10.0 + 8, 20}, {t * 10.0 + 2, 20}, {t * 10.0 + 1, 10}});
  comb.push_back({0, 10});
  Handle bare(Bare(comb));
  std::vector<double> const xs = Crossings(bare.h, 15);
  ASSERT_EQ(xs.size(), std::size_t(kPreviewCrossings));
  EXPECT_DOUBLE_EQ(xs.front(), 298.5) << "the first edge's crossing comes first";
  EXPECT_DOUBLE_EQ(xs.back(), 301.5 - 10 * 25) << "the 50th";

  frisket* outline = WithHole(Outline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}),
                              Outline({{40, 40}, {40, 60}, {60, 60}, {60, 40}}));
  Handle packed(Packed({outline, Outline({{200, 0}, {210, 0}, {210, 100}, {200, 100}})}));
  EXPECT_EQ(Crossings(packed.h, 50), (std::vector<double>{100, 0, 40, 60, 210, 200}))
      << "the outline, its hole, then the next path";
  int32_t xs3[3];
  EXPECT_EQ(packed_frisket_handle_ints(packed.h, xs3, Fx(50), 3), 3) << "a smaller capacity holds";
}

TEST_F(PackedFrisketUtils, BoundsAndScalingOfBothForms) {
  Handle bare(Bare({{3, 4}, {13, 4}, {8, 24}}));
  Bounds b;
  ASSERT_TRUE(frisket_handle_bounds(bare.h, &b));
  EXPECT_EQ(b, (Bounds{Fx(3), Fx(4), Fx(13), Fx(24)}));
  // (3, 4) lands on (100, 200), distances doubled.
  scale_frisket_handle(bare.h, 0x20000, Fx(3), Fx(4), Fx(100), Fx(200));
  ASSERT_TRUE(frisket_handle_bounds(bare.h, &b));
  EXPECT_EQ(b, (Bounds{Fx(100), Fx(200), Fx(120), Fx(240)}));

  // A closed group stores no points: its members' outlines count.
  frisket* group = Group({Outline({{5, 5}, {10, 5}, {10, 8}}), Outline({{-2, 30}, {1, 30}, {1, 31}})});
  Handle packed(Packed({group, Outline({{50, 1}, {60, 1}, {60, 2}})}));
  ASSERT_TRUE(packed_frisket_handle_bounds(packed.h, &b));
  EXPECT_EQ(b, (Bounds{Fx(-2), Fx(1), Fx(60), Fx(31)}));
  scale_frisket_handle(packed.h, 0x8000, Fx(-2), Fx(1), 0, 0);
  ASSERT_TRUE(frisket_handle_bounds(packed.h, &b));
  EXPECT_EQ(b, (Bounds{0, 0, Fx(31), Fx(15)})) << "halved, every member's points too";
}

TEST_F(PackedFrisketUtils, ADoubleWideSelectionFillsTheWidthOfItsSquareAndIsCentred) {
  Handle item(Packed({Outline({{0, 0}, {100, 0}, {100, 50}, {0, 50}})}));
  Handle pic(make_new_pic(40, 40));
  uint32_t* px = pic_pixels(pic.h);
  std::fill(px, px + 40 * 40, 0xFFFFFFFFu);
  ASSERT_TRUE(render_frisket_bw(item.h, Rect{5, 5, 35, 35}, pic.h, 0));
  auto black = [&](int h, int v) { return px[v * 40 + h] == 0; };
  // Fitted: 30 pixels wide, 15 high from 12.5 down: rows 13 to 27.
  struct Case {
    int h, v;
    bool black;
  } const cases[] = {{20, 12, false}, {20, 13, true}, {20, 27, true}, {20, 28, false},
                     {5, 20, true},   {35, 20, true}, {4, 20, false}, {36, 20, false}};
  for (Case const& c : cases) EXPECT_EQ(black(c.h, c.v), c.black) << c.h << "," << c.v;
  Bounds b;
  ASSERT_TRUE(packed_frisket_handle_bounds(item.h, &b));
  EXPECT_EQ(b, (Bounds{0, 0, Fx(100), Fx(50)})) << "the item itself is left as it was";
}

TEST_F(PackedFrisketUtils, RefusalsDrawNothingAndTouchNothing) {
  Handle pic(make_new_pic(10, 10));
  uint32_t* px = pic_pixels(pic.h);
  std::fill(px, px + 100, 0xFFFFFFFFu);
  auto untouched = [&] { return std::all_of(px, px + 100, [](uint32_t v) { return v == 0xFFFFFFFFu; }); };

  Handle bare(Bare({{0, 0}, {10, 0}, {10, 10}}));
  int beeps = dialogs.beepCount();
  EXPECT_FALSE(render_frisket_bw(bare.h, Rect{0, 0, 10, 10}, pic.h, 0)) << "an older item has no preview";
  EXPECT_EQ(dialogs.beepCount(), beeps + 1);
  Bounds kept{1, 2, 3, 4}, b = kept;
  EXPECT_FALSE(packed_frisket_handle_bounds(bare.h, &b));
  EXPECT_EQ(b, kept) << "its packed bounds are refused, untouched";
  EXPECT_EQ(dialogs.beepCount(), beeps + 2);
  EXPECT_TRUE(frisket_handle_bounds(bare.h, &b)) << "its bounds still come from the points";

  Handle flat(Packed({Outline({{0, 5}, {10, 5}, {20, 5}})}));
  EXPECT_FALSE(render_frisket_bw(flat.h, Rect{0, 0, 10, 10}, pic.h, 0)) << "zero height";
  Handle thin(Packed({Outline({{5, 0}, {5, 10}, {5, 20}})}));
  EXPECT_FALSE(render_frisket_bw(thin.h, Rect{0, 0, 10, 10}, pic.h, 0)) << "zero width";
  Handle square(Packed({Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}})}));
  EXPECT_FALSE(render_frisket_bw(square.h, Rect{0, 0, 20, 20}, pic.h, 0)) << "a rectangle past the picture";
  EXPECT_FALSE(render_frisket_bw(square.h, Rect{5, 5, 5, 9}, pic.h, 0)) << "an empty rectangle";
  EXPECT_TRUE(untouched());
  // An outline a few 1/65536 of a pixel across asks for more than any factor: it draws at most a
  // speck, and nothing outside the rectangle.
  Handle speck(Packed({Outline({{1, 1}, {1 + 4e-5, 1}, {1 + 4e-5, 1 + 4e-5}})}));
  render_frisket_bw(speck.h, Rect{2, 2, 6, 6}, pic.h, 0);
  for (int v = 0; v < 10; ++v)
    for (int h = 0; h < 10; ++h) {
      if (v >= 2 && v < 6 && h >= 2 && h < 7) continue;
      EXPECT_EQ(px[v * 10 + h], 0xFFFFFFFFu) << h << "," << v;
    }
  std::fill(px, px + 100, 0xFFFFFFFFu);

  // Offsets past the end of a block are not followed: nothing is read or written there.
  Handle damaged(Packed({Outline({{0, 0}, {10, 0}, {10, 10}})}));
  auto* words = reinterpret_cast<uint32_t*>(*damaged.h);
  words[4] = 0x7FFFFFF0;  // the path's point list
  EXPECT_TRUE(Crossings(damaged.h, 5).empty());
  scale_frisket_handle(damaged.h, 0x20000, 0, 0, 0, 0);
  words[1] = 1000;  // more paths than the block holds offsets for
  EXPECT_TRUE(Crossings(damaged.h, 5).empty());
  ASSERT_TRUE(frisket_handle_bounds(damaged.h, &b));
  EXPECT_EQ(b, Bounds{}) << "empty";
}

}  // namespace
