// The edges' geometry on small grids: corners classified and contours counted, holes found only
// when asked, the whole-degree helpers, the bevel's profile and smoothing, and a bevel that
// renders the same pixels twice.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "builtins/edges/BurnAndTear.h"
#include "builtins/edges/EdgeBevel.h"
#include "builtins/edges/EdgeGeometry.h"
#include "builtins/frame/BuiltinFrame.h"

using namespace BurnAndTear;

namespace {

constexpr uint32_t kClear = 0xFF000000u, kOpaque = 0x00808080u;

// A grid from rows of '#' (opaque) and '.' (clear).
EdgeGrid Grid(std::vector<const char*> const& rows) {
  EdgeGrid g;
  g.resize(int(rows.size()), int(std::strlen(rows[0])));
  for (int y = 0; y < g.p_rows; ++y)
    for (int x = 0; x < g.p_cols; ++x)
      g.pixels[std::size_t(y) * std::size_t(g.p_cols) + std::size_t(x)] =
          rows[std::size_t(y)][x] == '#' ? kOpaque : kClear;
  prepare_vertex_array(g);
  return g;
}

TEST(EdgeGeometry, ASinglePixelHasOneContourOfFourCorners) {
  EdgeGrid g = Grid({"...", ".#.", "..."});
  EXPECT_EQ(g.corner(1, 1), 250);
  EXPECT_EQ(g.corner(2, 1), 250);
  EXPECT_EQ(g.corner(1, 2), 250);
  EXPECT_EQ(g.corner(2, 2), 254);
  EXPECT_EQ(g.corner(0, 0), 0);
  int x = -1, y = -1;
  ASSERT_TRUE(find_exterior_contour(g, x, y));
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(count_and_mark_contour(g, x, y), 4);
  EXPECT_EQ(g.corner(2, 2), 250);
  EXPECT_FALSE(find_unvisited_contour(g, x, y));
}

TEST(EdgeGeometry, CornersAreClassifiedByTheirFourPixels) {
  struct Case {
    std::vector<const char*> rows;
    int x, y;
    int value;
  };
  Case const cases[] = {
      {{"#.", ".#"}, 1, 1, 253},  // a diagonal pair: concave, running east
      {{".#", "#."}, 1, 1, 249},  // the other diagonal
      {{"##", ".."}, 1, 1, 252},  // straight, running east
      {{"##", "#."}, 1, 1, 249},  // three inside: concave
      {{"##", "##"}, 1, 1, 0},    // all inside
      {{"#", "#"}, 0, 1, 248},    // straight along the grid's left side
  };
  for (Case const& c : cases) {
    EdgeGrid g = Grid(c.rows);
    EXPECT_EQ(g.corner(c.x, c.y), c.value) << c.rows[0] << "/" << c.rows[1];
  }
}

struct Shaved {
  std::vector<int> counts;
};
Shaved& shaved() {
  static Shaved s;
  return s;
}

TEST(EdgeGeometry, AHoleIsShavedOnlyWhenInteriorEdgesAreAsked) {
  auto const one = [](EdgeGrid& g, int x, int y) {
    shaved().counts.push_back(count_and_mark_contour(g, x, y));
  };
  std::vector<const char*> const rows{".....", ".###.", ".#.#.", ".###.", "....."};
  shaved() = {};
  EdgeGrid outer = Grid(rows);
  shave_contours(outer, false, one);
  EXPECT_EQ(shaved().counts, std::vector<int>{12});
  shaved() = {};
  EdgeGrid all = Grid(rows);
  shave_contours(all, true, one);
  EXPECT_EQ(shaved().counts, (std::vector<int>{12, 4}));
}

TEST(EdgeGeometry, WholeDegreeHelpers) {
  prepare_trigonometry_arrays();
  TrigTables const& t = trig();
  EXPECT_NEAR(t.sin_d[90], 1.f, 1e-4);
  EXPECT_NEAR(t.cos_d[180], -1.f, 1e-4);
  EXPECT_NEAR(t.sin_d[30], 0.5f, 1e-3);
  EXPECT_NEAR(t.cos_d[300], 0.5f, 1e-3);
  EXPECT_NEAR(t.sin_d[225], -0.7071f, 1e-3);
  struct Angle {
    float x, y;
    int degrees;
  };
  Angle const angles[] = {{0, -1, 270}, {0, 0, 0},  {1, 0, 0},    {0, 1, 90},
                          {-1, 0, 180}, {1, 1, 45}, {1, -1, 315}, {-2, -1, 207}};
  for (Angle const& a : angles) EXPECT_EQ(AngleOfXY(a.x, a.y), a.degrees) << a.x << "," << a.y;
  EXPECT_EQ(arcTanD(1.f), 45);
  EXPECT_EQ(arcTanD(0.f), 0);
  EXPECT_EQ(arcTanD(-1.f), 135);
  EXPECT_EQ(arcTanD(1000.f), 89);  // the nearer tangent: 57 lies nearer than 90 degrees' unbounded one
  EXPECT_NEAR(hypotenuse_float(3, 4), 5.f, 1e-3);
  EXPECT_NEAR(hypotenuse_float(-5, 0), 5.f, 1e-3);
  EXPECT_EQ(hypotenuse_float(0, 0), 0.f);
  for (int i = 0; i < 200; ++i) {
    int32_t const n = random_long(3, 7);
    EXPECT_TRUE(n >= 3 && n <= 7) << n;
    float const f = random_float(-1.f, 2.f);
    EXPECT_TRUE(f >= -1.f && f <= 2.f) << f;
  }
}

// A bevel record over a grid of the given side, native order.
std::vector<char> BevelRecord(int side, int32_t cliff_portion) {
  std::vector<char> r(kRecordSize, 0);
  builtin::write_native32(r.data() + kKind, kBevel);
  EXPECT_EQ(set_defaults(r.data()), 0);
  builtin::write_native16(r.data() + 22, int16_t(side));
  builtin::write_native32(r.data() + 72, cliff_portion);
  return r;
}

TEST(EdgeBevel, TheProfileRisesAlongTheCliffAndFlattensOnTheRim) {
  prepare_trigonometry_arrays();
  BevelParams const p = bevel_params(BevelRecord(20, 32768).data());
  EXPECT_EQ(bevel_heightOfR(p, -0.5f), 0.f);
  EXPECT_EQ(bevel_heightOfR(p, 0.f), 0.f);
  EXPECT_NEAR(bevel_heightOfR(p, 0.5f), 0.5f, 1e-4);  // the cliff's top at its portion
  EXPECT_NEAR(bevel_heightOfR(p, 0.4999f), bevel_heightOfR(p, 0.5f), 1e-3);
  EXPECT_EQ(bevel_heightOfR(p, 1.f), bevel_heightOfR(p, 3.f));
  // No rim: the cliff reaches its height at the end and stays there.
  BevelParams const steep = bevel_params(BevelRecord(20, 65536).data());
  EXPECT_NEAR(bevel_heightOfR(steep, 0.9999f), 0.5f, 1e-3);
  EXPECT_EQ(bevel_heightOfR(steep, 1.f), 0.5f);
  EXPECT_EQ(bevel_heightOfR(steep, 2.f), 0.5f);
}

TEST(EdgeBevel, SmoothingKeepsAConstantLineAndSpreadsAnImpulse) {
  std::vector<float> flat(9, 3.f);
  smooth_convolve(flat.data(), 9, 3);
  for (float v : flat) EXPECT_NEAR(v, 3.f, 1e-5);
  std::vector<float> impulse{0, 0, 4, 0, 0};
  smooth_convolve(impulse.data(), 5, 0);
  EXPECT_EQ(impulse, (std::vector<float>{0, 0, 4, 0, 0}));
  smooth_convolve(impulse.data(), 5, 1);
  EXPECT_EQ(impulse, (std::vector<float>{0, 1, 2, 1, 0}));
}

TEST(EdgeBevel, ABevelIsRepeatableLitAtItsEdgeAndLeavesClearPixels) {
  prepare_trigonometry_arrays();
  std::vector<const char*> const rows{"..........", ".########.", ".########.", ".########.",
                                      ".########.", ".########.", ".########.", ".........."};
  BevelParams const p = bevel_params(BevelRecord(10, 32768).data());
  EdgeGrid first = Grid(rows), second = Grid(rows);
  render_bevel(p, first, true);
  render_bevel(p, second, true);
  EXPECT_EQ(first.pixels, second.pixels);
  EXPECT_EQ(first.pixels[0], kClear);
  EXPECT_NE(first.pixels[1 * 10 + 1], first.pixels[4 * 10 + 4]);  // slope and top are lit apart
  EXPECT_EQ(first.pixels[1 * 10 + 1] >> 24, 0u);                  // masks stay
}

}  // namespace
