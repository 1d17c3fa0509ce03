// The edges' geometry on small grids: corners classified and contours counted, holes found only
// when asked, the whole-degree helpers, the bevel's profile and smoothing, and a bevel that
// renders the same pixels twice.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "builtins/edges/BurnAndTear.h"
#include "builtins/edges/EdgeBevel.h"
#include "builtins/edges/EdgeGeometry.h"
#include "builtins/edges/EdgeLighting.h"
#include "builtins/edges/EdgeShave.h"
#include "builtins/frame/BuiltinFrame.h"

using namespace BurnAndTear;

namespace {

// The top byte is a mask that runs against the usual alpha: 255 is fully clear and 0 fully opaque.
// The tests read it back with a shift by 24 and treat the low three bytes as colour.
constexpr uint32_t kClear = 0xFF000000u, kOpaque = 0x00808080u;

// A grid from rows of '#' (opaque) and '.' (clear).
EdgeGrid Grid(std::vector<const char*> const& rows) {
  EdgeGrid g;
  // The width comes from the first row, so there must be at least one row and no later row may be
  // shorter, or the loop below reads past a string's end.
  g.resize(int(rows.size()), int(std::strlen(rows[0])));
  for (int y = 0; y < g.p_rows; ++y)
    for (int x = 0; x < g.p_cols; ++x)
      g.pixels[std::size_t(y) * std::size_t(g.p_cols) + std::size_t(x)] =
          rows[std::size_t(y)][x] == '#' ? kOpaque : kClear;
  // Corner codes are worked out from the pixels, so this has to run after they are filled in;
  // g.corner and the contour searches depend on it.
  prepare_vertex_array(g);
  return g;
}

TEST(EdgeGeometry, ASinglePixelHasOneContourOfFourCorners) {
  EdgeGrid g = Grid({"...", ".#.", "..."});
  // corner(x, y) is the grid point at the top left of pixel (x, y), so the single opaque pixel
  // touches (1,1), (2,1), (1,2) and (2,2).
  EXPECT_EQ(g.corner(1, 1), 250);
  EXPECT_EQ(g.corner(2, 1), 250);
  EXPECT_EQ(g.corner(1, 2), 250);
  // In the codes tested here, a corner scores 4 more when the pixel above left is opaque and the
  // one below left is clear: 254 against 250 here, 253 against 249 for the two diagonals.
  EXPECT_EQ(g.corner(2, 2), 254);
  EXPECT_EQ(g.corner(0, 0), 0);
  int x = -1, y = -1;
  // The search hands back its starting corner through x and y. The assertion is fatal because the
  // count below starts from those coordinates.
  ASSERT_TRUE(find_exterior_contour(g, x, y));
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 2);
  // Counting also marks: the start drops from 254 to 250, and after that the search for unvisited
  // contours finds nothing.
  EXPECT_EQ(count_and_mark_contour(g, x, y), 4);
  EXPECT_EQ(g.corner(2, 2), 250);
  EXPECT_FALSE(find_unvisited_contour(g, x, y));
}

TEST(EdgeGeometry, CornersAreClassifiedByTheirFourPixels) {
  struct Case {
    std::vector<const char*> rows;
    // A corner, not a pixel. In the last case its two left neighbours lie outside the grid and
    // count as clear.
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

// Carries results out of the callback below, which captures nothing and is given a null pointer as
// its user data.
struct Shaved {
  std::vector<int> counts;
};
Shaved& shaved() {
  static Shaved s;
  return s;
}

TEST(EdgeGeometry, AHoleIsShavedOnlyWhenInteriorEdgesAreAsked) {
  // The count marks the contour as visited too, so one call both records its length and retires
  // it.
  auto const one = [](EdgeGrid& g, int x, int y, void*) {
    shaved().counts.push_back(count_and_mark_contour(g, x, y));
  };
  std::vector<const char*> const rows{".....", ".###.", ".#.#.", ".###.", "....."};
  shaved() = {};
  EdgeGrid outer = Grid(rows);
  shave_contours(outer, false, one, nullptr);
  // The ring is 3 pixels long on each side and every pixel step has a corner, straight ones
  // included, so the count is 4 × 3 = 12.
  EXPECT_EQ(shaved().counts, std::vector<int>{12});
  shaved() = {};
  // A new grid is needed because the first pass has already marked the corners of the other one.
  EdgeGrid all = Grid(rows);
  shave_contours(all, true, one, nullptr);
  // The hole is one pixel, hence 4 corners. The comparison also fixes the order: the outer contour
  // first, then the hole.
  EXPECT_EQ(shaved().counts, (std::vector<int>{12, 4}));
}

TEST(EdgeGeometry, WholeDegreeHelpers) {
  // Fills the tables that trig() returns, so it comes before any lookup; the tests that build
  // bevel or shave parameters begin the same way.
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
  // Angles come back as whole degrees counted up from 0, so (1, -1) is 315 and not -45, and (0, 0)
  // gives 0. They round to the nearest degree: (-2, -1) lies at 180 + 26.57, hence 207.
  Angle const angles[] = {{0, -1, 270}, {0, 0, 0},  {1, 0, 0},    {0, 1, 90},
                          {-1, 0, 180}, {1, 1, 45}, {1, -1, 315}, {-2, -1, 207}};
  for (Angle const& a : angles) EXPECT_EQ(AngleOfXY(a.x, a.y), a.degrees) << a.x << "," << a.y;
  EXPECT_EQ(arcTanD(1.f), 45);
  EXPECT_EQ(arcTanD(0.f), 0);
  // A negative tangent is answered in the second quadrant, 135 rather than -45.
  EXPECT_EQ(arcTanD(-1.f), 135);
  // The true angle is about 89.94, which plain rounding would turn into 90. Choosing by the
  // closest tangent gives 89, whose tangent is about 57.3.
  EXPECT_EQ(arcTanD(1000.f), 89);  // the nearer tangent: 57 lies nearer than 90 degrees' unbounded one
  EXPECT_NEAR(hypotenuse_float(3, 4), 5.f, 1e-3);
  EXPECT_NEAR(hypotenuse_float(-5, 0), 5.f, 1e-3);
  EXPECT_EQ(hypotenuse_float(0, 0), 0.f);
  // Both ends of each range are allowed. The values are random, so the loop can check bounds but
  // no particular result.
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
  // The kind goes in first because set_defaults chooses its values by it and returns an error for
  // a kind it does not know.
  builtin::write_native32(r.data() + kKind, kBevel);
  EXPECT_EQ(set_defaults(r.data()), 0);
  builtin::write_native16(r.data() + 22, int16_t(side));
  // A portion is a fraction of 65536, so 32768 is one half and 65536 the whole width. It is
  // written after the defaults, which would otherwise replace it.
  builtin::write_native32(r.data() + 72, cliff_portion);
  return r;
}

TEST(EdgeBevel, TheProfileRisesAlongTheCliffAndFlattensOnTheRim) {
  prepare_trigonometry_arrays();
  // The record is a temporary that is gone after this statement, so the parameters must not keep a
  // pointer into it.
  BevelParams const p = bevel_params(BevelRecord(20, 32768).data());
  // The argument is the distance in from the edge as a fraction of the bevel's width. Below 0 lies
  // outside the shape, where the height is 0.
  EXPECT_EQ(bevel_heightOfR(p, -0.5f), 0.f);
  EXPECT_EQ(bevel_heightOfR(p, 0.f), 0.f);
  EXPECT_NEAR(bevel_heightOfR(p, 0.5f), 0.5f, 1e-4);  // the cliff's top at its portion
  // Cliff and rim are separate pieces of the profile; values just before and at their join must
  // agree, or a visible step would run round the bevel.
  EXPECT_NEAR(bevel_heightOfR(p, 0.4999f), bevel_heightOfR(p, 0.5f), 1e-3);
  // Past the full width the height holds its last value, so the middle of a large shape is flat.
  EXPECT_EQ(bevel_heightOfR(p, 1.f), bevel_heightOfR(p, 3.f));
  // No rim: the cliff reaches its height at the end and stays there.
  BevelParams const steep = bevel_params(BevelRecord(20, 65536).data());
  // With the whole width given to the cliff, the same height of 0.5 is reached at 1 instead of at
  // 0.5.
  EXPECT_NEAR(bevel_heightOfR(steep, 0.9999f), 0.5f, 1e-3);
  EXPECT_EQ(bevel_heightOfR(steep, 1.f), 0.5f);
  EXPECT_EQ(bevel_heightOfR(steep, 2.f), 0.5f);
}

TEST(EdgeBevel, SmoothingKeepsAConstantLineAndSpreadsAnImpulse) {
  std::vector<float> flat(9, 3.f);
  smooth_convolve(flat.data(), 9, 3);
  // The ends must hold at 3 as well, so places beyond the line cannot be averaged in as zeros.
  for (float v : flat) EXPECT_NEAR(v, 3.f, 1e-5);
  std::vector<float> impulse{0, 0, 4, 0, 0};
  smooth_convolve(impulse.data(), 5, 0);
  // A radius of 0 has to leave the line exactly as it was.
  EXPECT_EQ(impulse, (std::vector<float>{0, 0, 4, 0, 0}));
  smooth_convolve(impulse.data(), 5, 1);
  // Radius 1 weighs the neighbours 1/4, 1/2, 1/4, so 4 becomes 1, 2, 1 and the sum stays 4. These
  // fractions are exact in binary, which is why the comparison can be exact.
  EXPECT_EQ(impulse, (std::vector<float>{0, 1, 2, 1, 0}));
}

TEST(EdgeBevel, ABevelIsRepeatableLitAtItsEdgeAndLeavesClearPixels) {
  prepare_trigonometry_arrays();
  std::vector<const char*> const rows{"..........", ".########.", ".########.", ".########.",
                                      ".########.", ".########.", ".########.", ".........."};
  BevelParams const p = bevel_params(BevelRecord(10, 32768).data());
  // Rendering writes into the grid it is given, so the two runs need separate grids with equal
  // contents.
  EdgeGrid first = Grid(rows), second = Grid(rows);
  render_bevel(p, first, true);
  render_bevel(p, second, true);
  EXPECT_EQ(first.pixels, second.pixels);
  EXPECT_EQ(first.pixels[0], kClear);
  // The default bevel width is a quarter of the side, 2.5 pixels here. Pixel (1, 1) sits in the
  // shape's corner, while the centre of (4, 4) is 2.5 pixels from the nearest edge.
  EXPECT_NE(first.pixels[1 * 10 + 1], first.pixels[4 * 10 + 4]);  // slope and top are lit apart
  EXPECT_EQ(first.pixels[1 * 10 + 1] >> 24, 0u);                  // masks stay
}

// A burn or tear record, native order, over a grid of the given side.
std::vector<char> EdgeRecord(int32_t kind, int side) {
  std::vector<char> r(kRecordSize, 0);
  builtin::write_native32(r.data() + kKind, kind);
  EXPECT_EQ(set_defaults(r.data()), 0);
  builtin::write_native16(r.data() + 22, int16_t(side));
  return r;
}

// A side × side grid, opaque but for a clear border of one pixel.
EdgeGrid Square(int side) {
  EdgeGrid g;
  g.resize(side, side);
  // Unlike Grid, this sets pixels alone and does not prepare the corner codes; its grids go to the
  // renderers or to a single stamp.
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      g.pixels[std::size_t(y * side + x)] =
          (x == 0 || y == 0 || x == side - 1 || y == side - 1) ? kClear : kOpaque;
  return g;
}

TEST(EdgeShave, KernelsRemoveTheCoreAndFallToNothingAtTheMarginsEnd) {
  prepare_trigonometry_arrays();
  ShaveParams const p = shave_params(EdgeRecord(kTear, 40).data());
  // With a radius below 2 the kernel would be too small for its corner and its centre to show
  // different things.
  ASSERT_GE(p.edger_radius, 2);
  // A kernel is a square of 2 × radius + 1 values a side, stored row by row, with its centre at
  // (radius, radius).
  int const span = 2 * p.edger_radius + 1, centre = p.edger_radius;
  std::vector<float> const core = edger_core_only(p);
  // The value -1 stands for removal and is stored exactly, so it is compared without a tolerance.
  EXPECT_EQ(core[std::size_t(centre * span + centre)], -1.f);
  EXPECT_EQ(core[0], 0.f);
  std::vector<float> const ski = edger_ski_slope(p, 1.f);
  EXPECT_EQ(ski[std::size_t(centre * span + centre)], -1.f);
  EXPECT_EQ(ski[0], 0.f);  // the corner lies past the margin
  // A slope value is either the removal mark or a strength from 0 to 1, with a little room for
  // rounding; nothing may fall between -1 and 0.
  for (float v : ski) EXPECT_TRUE(v == -1.f || (v >= 0.f && v <= 1.0001f)) << v;
}

TEST(EdgeShave, AStampIsClippedAtTheBorderAndRemovalIsFinal) {
  prepare_trigonometry_arrays();
  EdgeGrid g = Square(6);
  // Filled by hand in place of a full render. It points at the grid, which must outlive it, holds
  // one z value per pixel, and its span must match the size of the kernel.
  ShaveWork w;
  w.p = shave_params(EdgeRecord(kBurn, 6).data());
  w.grid = &g;
  w.z.assign(g.pixels.size(), 0.f);
  w.edger = edger_core_only(w.p);
  w.span = 2 * w.p.edger_radius + 1;
  // Centred on the grid's first corner, the kernel hangs over the top and left borders, and those
  // parts must be dropped rather than written out of range.
  shave_vertex(w, 0, 0, 3);
  EXPECT_EQ(w.z[0], -1.f);
  // Every kernel value now adds strength, so a pixel that could be brought back from -1 would show
  // it here.
  w.edger.assign(w.edger.size(), 0.5f);
  shave_vertex(w, 0, 0, 3);
  EXPECT_EQ(w.z[0], -1.f);  // stays removed
  // The far corner is still 0 after both stamps, so nothing wrapped round to the other end of the
  // array.
  EXPECT_EQ(w.z[std::size_t(6 * 6 - 1)], 0.f);
}

TEST(EdgeShave, BlendsFollowTheirSwitches) {
  prepare_trigonometry_arrays();
  struct Case {
    int32_t kind;
    int32_t outer_margin;
    bool tear_color;
    bool colours_change, masks_change, turn_clear;
  };
  Case const cases[] = {
      {kTear, 0, false, false, true, true},     // transparency only
      {kBurn, 0, false, true, false, false},    // blackened, nothing eaten away
      {kBurn, 3276, false, true, false, true},  // the innermost band eaten away
  };
  for (Case const& c : cases) {
    std::vector<char> r = EdgeRecord(c.kind, 24);
    // Margins are fractions of the side: 3276 of 65536 is 0.05, or 1.2 pixels of 24. The default
    // margin of 13107 is 0.2, or 4.8 pixels, far short of the centre.
    builtin::write_native32(r.data() + 32, c.outer_margin);
    r[25] = c.tear_color ? 1 : 0;
    EdgeGrid g = Square(24);
    std::vector<uint32_t> const before = g.pixels;
    render_burn_tear(shave_params(r.data()), g, true, nullptr);
    bool colours = false, masks = false, clear = false;
    for (std::size_t i = 0; i < g.pixels.size(); ++i) {
      if (before[i] == kClear) {
        EXPECT_EQ(g.pixels[i], kClear) << c.kind;  // clear pixels are never blended
        // Skipping these keeps the border's own mask of 255 from being counted as a pixel the
        // effect turned clear.
        continue;
      }
      if ((g.pixels[i] & 0x00FFFFFFu) != (before[i] & 0x00FFFFFFu)) colours = true;
      uint32_t const mask = g.pixels[i] >> 24;
      // A mask of 255 means eaten away and one between 0 and 255 partly transparent, so the two
      // are recorded apart.
      if (mask == 255) clear = true;
      else if (mask != 0) masks = true;
    }
    EXPECT_EQ(colours, c.colours_change) << c.kind << " " << c.outer_margin;
    EXPECT_EQ(clear, c.turn_clear) << c.kind << " " << c.outer_margin;
    // Partial masks are checked where the case rules them out; a case that allows them does not
    // require any.
    if (!c.masks_change) {
      EXPECT_FALSE(masks) << c.kind;
    }
    // The centre lies beyond every margin.
    EXPECT_EQ(g.pixels[std::size_t(12 * 24 + 12)], kOpaque) << c.kind;
  }
}

TEST(EdgeShave, TheSameTearTwiceGivesTwoEdges) {
  prepare_trigonometry_arrays();
  ShaveParams const p = shave_params(EdgeRecord(kTear, 40).data());
  EdgeGrid first = Square(40), second = Square(40);
  render_burn_tear(p, first, true, nullptr);
  render_burn_tear(p, second, true, nullptr);
  // Parameters and grids are equal, so the difference comes from state that carries on between
  // calls. A tear therefore cannot be checked against stored pixels, as a bevel could be against a
  // second run.
  EXPECT_NE(first.pixels, second.pixels);
}

TEST(EdgeBevel, ReflectionZeroIgnoresThePatternAndOneReplacesTheColour) {
  prepare_trigonometry_arrays();
  std::vector<uint32_t> const blue(4 * 4, 0x000000FFu);
  // The pattern borrows the pixels, so the vector must outlive it. The two numbers are rows, then
  // columns, as the 1 × 2 pattern further down shows.
  BevelPattern const pattern{blue.data(), 4, 4};
  struct Case {
    int32_t reflection;
    bool red_left, blue_seen;
  };
  Case const cases[] = {{0, true, false}, {65536, false, true}};
  for (Case const& c : cases) {
    std::vector<char> r = BevelRecord(10, 32768);
    builtin::write_native32(r.data() + kReflection, c.reflection);
    BevelParams const p = bevel_params(r.data());
    EdgeGrid g = Square(10);
    for (uint32_t& px : g.pixels)
      if (px != kClear) px = 0x00FF0000u;
    // Copied before rendering, so both grids start from the same red square and differ in the
    // pattern alone.
    EdgeGrid plain = g;
    render_bevel(p, g, true, pattern);
    render_bevel(p, plain, true);
    uint32_t const centre = g.pixels[std::size_t(5 * 10 + 5)];
    // Lighting changes the brightness, so a channel counts as present above a quarter of full
    // strength instead of at an exact value.
    EXPECT_EQ(((centre >> 16) & 0xFF) > 0x40, c.red_left) << c.reflection;
    EXPECT_EQ((centre & 0xFF) > 0x40, c.blue_seen) << c.reflection;
    if (c.reflection == 0) {
      EXPECT_EQ(g.pixels, plain.pixels);
    }
  }
  // The pattern wraps on every side.
  std::vector<uint32_t> const two{0x00FF0000u, 0x00000000u};
  float rgb[3];
  // Column -1 wraps to column 1, which is black, so red is 0.
  pattern_pixel(BevelPattern{two.data(), 1, 2}, -1.f, 0.f, rgb);
  EXPECT_NEAR(rgb[0], 0.f, 1e-5);
  // 1.5 is halfway between column 1, black, and column 2, which wraps to the red column 0, so the
  // blend is 0.5.
  pattern_pixel(BevelPattern{two.data(), 1, 2}, 1.5f, 0.f, rgb);
  EXPECT_NEAR(rgb[0], 0.5f, 1e-5);
}

TEST(EdgeBevel, TheOuterBandTakesTheBevelColourOutsideTheEdge) {
  prepare_trigonometry_arrays();
  std::vector<char> r = BevelRecord(12, 32768);
  builtin::write_native32(r.data() + kOutsidePortion, 32768);  // 3 pixels wide, half outside
  BevelParams const p = bevel_params(r.data());
  // The bevel is 0.25 × 12 = 3 pixels wide and half of it overhangs, 1.5 pixels. The pixel tested
  // below has its centre half a pixel outside the edge, well within that.
  ASSERT_GT(p.overhang_d, 1.f);
  std::vector<const char*> const rows{"............", "............", "............", "...######...",
                                      "...######...", "...######...", "...######...", "...######...",
                                      "...######...", "............", "............", "............"};
  EdgeGrid g = Grid(rows);
  render_bevel(p, g, true);
  uint32_t const band = g.pixels[std::size_t(5 * 12 + 2)];  // just outside the left edge
  EXPECT_LT(band >> 24, 255u);
  EXPECT_GT((band >> 16) & 0xFF, (band >> 8) & 0xFF);  // the bevel colour is red
  EXPECT_EQ(g.pixels[0], kClear);                      // beyond the band
}

TEST(EdgeLighting, TheLightDraggedOnTheSphereSetsDirectionAndHeight) {
  prepare_trigonometry_arrays();
  struct Case {
    float x, y;
    int direction, height;
  };
  // The height follows from a reflection, which doubles the tilt of the sphere: 0.7071 is the sine
  // of 45 degrees, and twice 45 takes the light from overhead down to the horizon.
  Case const cases[] = {
      {0, 0, 0, 90},          // the centre: straight above
      {0.7071f, 0, 0, 0},     // 0.7071 of the radius: on the horizon
      {0, 0.7071f, 90, 0},    // up the box
      {-0.7071f, 0, 180, 0},  // to the left
      {0.3827f, 0, 0, 45},    // sin 22.5 degrees: halfway up the sky
  };
  for (Case const& c : cases) {
    int direction = -1, height = -1;
    light_angles(light_from_xy(c.x, c.y), direction, height);
    EXPECT_EQ(table_degree(direction), c.direction) << c.x << "," << c.y;
    EXPECT_NEAR(height, c.height, 1) << c.x << "," << c.y;
  }
  // Beyond the rim the light goes below the horizon.
  int direction = 0, height = 0;
  light_angles(light_from_xy(2.f, 0.f), direction, height);
  // Heights below the horizon are written as positive angles from 270 up, so a test for a negative
  // height would miss them.
  EXPECT_GE(height, 270);
  // The box's corners and centre.
  float x = 0, y = 0;
  // Point first, then the box's left and top, then its size. A 65-pixel box has an exact middle:
  // (42 - 10) / 32 - 1 = 0. The vertical axis is flipped, so the top is +1.
  box_xy(10, 20, 10, 20, 65, 65, x, y);
  EXPECT_EQ(x, -1.f);
  EXPECT_EQ(y, 1.f);
  box_xy(42, 52, 10, 20, 65, 65, x, y);
  EXPECT_EQ(x, 0.f);
  EXPECT_EQ(y, 0.f);
  box_xy(500, 500, 10, 20, 65, 65, x, y);  // clamped
  EXPECT_EQ(x, 1.f);
  EXPECT_EQ(y, -1.f);
}

TEST(EdgeLighting, TheMapIsBrightestWhereTheSphereFacesTheLight) {
  EmapLight light;
  light.l = LightVector{0, 0, 1};
  std::vector<EmapEntry> map;
  compute_map(light, map);
  // Fatal, because the lines below index into the map.
  ASSERT_EQ(map.size(), std::size_t(kEmapSide * kEmapSide));
  EmapEntry const centre = map[std::size_t(32 * kEmapSide + 32)], rim = map[0];
  // Entries are 16-bit fixed point in which 4096 stands for 1 before the exposure is applied.
  // Index 0 is the highlight and the diffuse terms follow it.
  EXPECT_EQ(centre[1], int16_t(4096 * kOverallExposure));  // diffuse 1 at the top of the sphere
  EXPECT_GT(centre[0], 0);                                 // and the highlight
  EXPECT_EQ(rim[1], 0);                                    // the rim faces away
  // A coloured light colours only the diffuse terms.
  light.g = 0;
  // Index 2 is the green diffuse term and falls to 0 with the light's green, while the highlight
  // at index 0 stays.
  EXPECT_EQ(emap_compute_lighting(light, 0, 0, 1)[2], 0);
  EXPECT_GT(emap_compute_lighting(light, 0, 0, 1)[0], 0);
}

}  // namespace
