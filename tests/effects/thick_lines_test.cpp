// Thick lines: a zero-length segment, clipping at the target's edges, hard edges with their
// one-pixel ramp, the 0.5 minimum half-width, coverage that only rises, the round join of two
// queued segments, the start disc that swallows a short segment, and the edge profile tables.
#include <gtest/gtest.h>

#include <vector>

#include "ScopedRestore.h"
#include "brushlibrary/BrushVariables.h"
#include "effect_document.h"
#include "effects/paint/ThickLines.h"
#include "raster/BrushState.h"

namespace effecttest {
namespace {

constexpr short kRows = 40, kCols = 60;
int32_t Fx(double v) { return int32_t(v * 65536.0); }

class ThickLinesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(start_preview_line_rendering(buf.data(), kRows, kCols)); }
  void TearDown() override {
    Rect r;
    render_line_end(&r, false);
    end_line_rendering();
  }
  uint32_t Alpha(int x, int y) const { return buf[size_t(y * kCols + x)] >> 24; }
  // One segment with both caps.
  bool Segment(double x0, double y0, double x1, double y1, double w0, double w1, bool hard, Rect* out) {
    const int32_t a[2] = {Fx(x0), Fx(y0)}, b[2] = {Fx(x1), Fx(y1)};
    Rect r1{}, r2{};
    const bool first = render_line(a, b, Fx(w0), Fx(w1), &r1, hard);
    const bool second = render_line_end(&r2, hard);
    *out = first ? r1 : r2;
    if (first && second)
      *out = Rect{std::min(r1.top, r2.top), std::min(r1.left, r2.left), std::max(r1.bottom, r2.bottom),
                  std::max(r1.right, r2.right)};
    return first || second;
  }
  std::vector<uint32_t> buf = std::vector<uint32_t>(size_t(kRows) * kCols, 0);
};

TEST_F(ThickLinesTest, APreviewStartsWhiteAndClearAndAZeroLengthSegmentDrawsNothing) {
  EXPECT_EQ(buf[0], 0x00FFFFFFu);
  const int32_t p[2] = {Fx(10), Fx(10)};
  Rect r{1, 2, 3, 4};
  EXPECT_FALSE(render_line(p, p, Fx(3), Fx(3), &r, false));
  EXPECT_FALSE(render_line_end(&r, false)) << "nothing was queued";
  EXPECT_EQ(r.top, 1);
  for (uint32_t px : buf) ASSERT_EQ(px, 0x00FFFFFFu);
}

TEST_F(ThickLinesTest, ShapesAreClippedToTheTarget) {
  struct Case {
    double x0, y0, x1, y1;
    bool drawn;
  } const cases[] = {
      {-20, 10, 20, 10, true},      // from outside on the left
      {50, 35, 80, 50, true},       // out past the lower right corner
      {-30, -30, -10, -10, false},  // wholly outside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x0);
    Rect r{};
    EXPECT_EQ(Segment(c.x0, c.y0, c.x1, c.y1, 4, 4, false, &r), c.drawn);
    if (!c.drawn) continue;
    EXPECT_GE(r.top, 0);
    EXPECT_GE(r.left, 0);
    EXPECT_LE(r.bottom, kRows);
    EXPECT_LE(r.right, kCols);
  }
  const int32_t a[2] = {Fx(-30), Fx(-30)}, b[2] = {Fx(-10), Fx(-10)};
  Rect r{};
  EXPECT_FALSE(render_line_rect(a, b, Fx(4), Fx(4), &r, false));
  const int32_t c[2] = {Fx(5), Fx(5)}, d[2] = {Fx(30), Fx(5)};
  ASSERT_TRUE(render_line_rect(c, d, Fx(2), Fx(3), &r, true));
  EXPECT_EQ(r.top, 1);  // 5 - 3.5, floored
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.right, 34);
}

TEST_F(ThickLinesTest, HardEdgesRampOverOnePixelCentredOnTheEdge) {
  Rect r{};
  ASSERT_TRUE(Segment(10, 20, 50, 20, 3, 3, true, &r));
  // Across the line at column 30: full inside, a one-pixel ramp at 3 pixels (half covered), nothing
  // beyond 3.5.
  struct Case {
    int dy;
    uint32_t alpha;
  } const cases[] = {{0, 255}, {1, 255}, {2, 255}, {3, 128}, {4, 0}, {-3, 128}, {-4, 0}};
  for (const Case& c : cases) EXPECT_EQ(Alpha(30, 20 + c.dy), c.alpha) << c.dy;
  // Soft edges fall off over the whole half-width.
  ASSERT_TRUE(Segment(10, 5, 50, 5, 3, 3, false, &r));
  EXPECT_EQ(Alpha(30, 5), 255u);
  EXPECT_EQ(Alpha(30, 6), 170u);  // 1 - 1/3
  EXPECT_EQ(Alpha(30, 8), 0u);
}

TEST_F(ThickLinesTest, HalfWidthsBelowAHalfDrawAsAHalf) {
  Rect r{};
  ASSERT_TRUE(Segment(10, 10, 40, 10, 0.1, 0.1, false, &r));
  const std::vector<uint32_t> thin = buf;
  std::fill(buf.begin(), buf.end(), 0x00FFFFFFu);
  ASSERT_TRUE(Segment(10, 10, 40, 10, 0.5, 0.5, false, &r));
  EXPECT_EQ(buf, thin);
  EXPECT_EQ(Alpha(20, 10), 255u);
}

TEST_F(ThickLinesTest, AJoinFillsTheWedgeAndAWideStartCoversAShortSegment) {
  // Right, then down: the outer corner at (30 + 2, 10 - 2) lies outside both bodies, in the wedge.
  const int32_t a[2] = {Fx(10), Fx(10)}, b[2] = {Fx(30), Fx(10)}, c[2] = {Fx(30), Fx(30)};
  Rect r{};
  render_line(a, b, Fx(4), Fx(4), &r, false);
  render_line(b, c, Fx(4), Fx(4), &r, false);
  render_line_end(&r, false);
  EXPECT_GT(Alpha(32, 8), 0u) << "the round join";
  EXPECT_EQ(Alpha(34, 6), 0u) << "past the join's radius";
  // A start half-width larger than the segment's length plus its end half-width: the start disc's
  // front half is drawn as well.
  std::fill(buf.begin(), buf.end(), 0x00FFFFFFu);
  const int32_t d[2] = {Fx(20), Fx(30)}, e[2] = {Fx(21), Fx(30)}, f[2] = {Fx(40), Fx(30)};
  render_line(d, e, Fx(6), Fx(1), &r, false);
  render_line(e, f, Fx(1), Fx(1), &r, false);
  render_line_end(&r, false);
  EXPECT_GT(Alpha(24, 30 - 4), 0u) << "ahead of the start, off the thin line";
}

TEST(ThickLinesPlane, CoverageOnlyRisesAndTheProfileFollowsTheBrush) {
  ASSERT_TRUE(RIP_init());
  layer* l = make_picture_scrap(20, 30, 0xC8123456u);  // alpha 200 everywhere
  ASSERT_NE(l, nullptr);
  ScopedRestore<BrushDefinition> kept(bdef);
  bdef.profile = 3;  // linear edges
  ASSERT_TRUE(start_picture_line_rendering(nullptr, l, &l->color_db, true, false));
  EXPECT_EQ(line_profile_table(), nullptr);
  const int32_t a[2] = {Fx(5), Fx(10)}, b[2] = {Fx(25), Fx(10)};
  Rect r{};
  render_line(a, b, Fx(5), Fx(5), &r, false);
  render_line_end(&r, false);
  for (short y = 0; y < 20; ++y)
    for (short x = 0; x < 30; ++x) {
      const uint32_t p = l->color_db->GetPixel(y, x);
      ASSERT_GE(p >> 24, 200u) << x << "," << y;
      ASSERT_EQ(p & 0xFFFFFF, 0x123456u) << "only the alpha byte changes";
    }
  EXPECT_EQ(l->color_db->GetPixel(10, 15) >> 24, 255u);
  end_line_rendering();

  // Quadratic (1), smoothstep (2) and its mirror (4) tables; kind 0 keeps what was built.
  struct Case {
    short kind;
    uint8_t quarter, half;
  } const cases[] = {{1, 16, 64}, {2, 40, 128}, {4, 112, 191}};
  for (const Case& c : cases) {
    bdef.profile = c.kind;
    compute_profile_table();
    const uint8_t* t = line_profile_table();
    ASSERT_NE(t, nullptr) << c.kind;
    EXPECT_EQ(t[0], c.kind == 4 ? 0 : 0);
    EXPECT_EQ(t[4096], 255);
    EXPECT_EQ(t[1024], c.quarter) << c.kind;
    EXPECT_EQ(t[2048], c.half) << c.kind;
  }
  bdef.profile = 0;
  compute_profile_table();
  ASSERT_NE(line_profile_table(), nullptr);
  EXPECT_EQ(line_profile_table()[2048], 191) << "kind 0 keeps the table";
  bdef.profile = 5;
  compute_profile_table();
  EXPECT_EQ(line_profile_table(), nullptr);
  dispose_picture(l);
}

TEST(ThickLinesRounding, HalvesRoundTowardZero) {
  struct Case {
    double x;
    short floor, ceiling, round;
  } const cases[] = {{2.5, 2, 3, 2}, {-2.5, -3, -2, -2}, {2.6, 2, 3, 3}, {-2.6, -3, -2, -3}, {3.0, 3, 3, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(dfloor(c.x), c.floor) << c.x;
    EXPECT_EQ(dceiling(c.x), c.ceiling) << c.x;
    EXPECT_EQ(dround(c.x), c.round) << c.x;
  }
}

}  // namespace
}  // namespace effecttest
