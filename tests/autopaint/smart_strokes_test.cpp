// Smart strokes apart from the brush: luminance, the disc and its blur against a plain disc sum,
// the gradient, stroke lengths and the automatic radius, the drawing step, and strokes grown from
// start positions (kept or dropped by the detail, their lengths, a cancel).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>

#include "autopaint/SmartStrokes.h"

namespace {

// Follows smart strokes from pixels to drawn strokes on small luminance planes: weighing channels,
// smoothing, finding edges, sizing strokes and growing them. Expected values come from plain sums,
// hand-made edges and simple arithmetic, and random input is seeded or fixed, so results repeat
// exactly. The grower reaches the outside through callbacks; the tests supply ones that record
// each stroke, answer the cancel question and return a constant random number. Start positions are
// x, y pairs given as fractions of the plane's sides.
TEST(SmartStrokes, LuminanceWeighsTheChannels) {
  struct Row {
    std::uint32_t rgb;
    int luma;
  };
  // The three pure channels add up to white: 77 + 150 + 28 is 255.
  const Row rows[] = {{0xFFFFFF, 255}, {0, 0},         {0xFF0000, 77},
                      {0x00FF00, 150}, {0x0000FF, 28}, {0x808080, 128}};
  for (const Row& r : rows) EXPECT_EQ(smart_luminance(r.rgb), r.luma) << std::hex << r.rgb;
}

TEST(SmartStrokes, TheDiscsSpans) {
  EXPECT_EQ(disc_half_widths(4.0f), (std::vector<int>{0, 2, 3, 3, 4, 3, 3, 2, 0}));
  // One entry per row, from top to bottom; an entry s covers 2s + 1 pixels, so this disc has 1 + 5
  // + 5 + 5 + 1 = 17.
  EXPECT_EQ(disc_half_widths(2.5f), (std::vector<int>{0, 2, 2, 2, 0}));
  // A single pixel, whose mean is itself, so this radius leaves a plane unchanged.
  EXPECT_EQ(disc_half_widths(0.5f), (std::vector<int>{0}));
}

// One pass of the disc mean by plain summing, edges repeated.
LumaPlane PlainPass(const LumaPlane& in, float radius) {
  const std::vector<int> half = disc_half_widths(radius);
  // The number of rows is odd, so this index is the centre row and d - r runs from -r to r.
  const int r = int(half.size() / 2);
  long area = 0;
  for (int s : half) area += 2 * s + 1;
  LumaPlane out(in.width, in.height);
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      long sum = 0;
      for (int d = 0; d < int(half.size()); ++d)
        for (int dx = -half[std::size_t(d)]; dx <= half[std::size_t(d)]; ++dx)
          sum += in.at(std::clamp(y + d - r, 0, in.height - 1), std::clamp(x + dx, 0, in.width - 1));
      // Adding half the area rounds to the nearest: with 17 pixels a sum of 42 gives 2 and 43
      // gives 3. The blur is compared exactly, so it has to round the same way.
      out.luma[std::size_t(y * in.width + x)] = std::uint8_t((area / 2 + sum) / area);
    }
  return out;
}

TEST(SmartStrokes, TheBlurIsFourPassesOfTheDiscMean) {
  std::mt19937 random(7);
  for (float radius : {0.5f, 2.5f, 4.0f, 6.0f}) {
    LumaPlane plane(23, 17);
    for (auto& v : plane.luma) v = std::uint8_t(random() & 0xFF);
    LumaPlane expected = plane;
    // Each pass reads the rounded bytes of the one before; rounding only at the end could give
    // other values.
    for (int pass = 0; pass < 4; ++pass) expected = PlainPass(expected, radius);
    ASSERT_TRUE(low_pass(plane, radius));
    EXPECT_EQ(plane.luma, expected.luma) << radius;
  }
  // Radius 4 needs nine rows and the plane has five, so repeated edges must fill in without
  // shifting a flat value.
  LumaPlane flat(9, 5);
  std::fill(flat.luma.begin(), flat.luma.end(), 200);
  ASSERT_TRUE(low_pass(flat, 4.0f));
  for (auto v : flat.luma) EXPECT_EQ(v, 200);
  int calls = 0;
  // The third progress call answers false, and low_pass must report that it was stopped.
  EXPECT_FALSE(low_pass(flat, 2.0f, [&](double) { return ++calls < 3; })) << "stopped by its progress";
}

TEST(SmartStrokes, TheGradientFindsEdgesAsStrongAsTheThreshold) {
  // Dark left half, light right half from column 10.
  LumaPlane plane(20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 10; x < 20; ++x) plane.luma[std::size_t(y * 20 + x)] = 200;
  struct Row {
    const char* what;
    double fx;
    int step, threshold;
    bool edge;
    double gx;
  };
  // The difference is the pixel minus its neighbour a step away: column 8 looks at column 10, and
  // 0 - 200 is -200. Against a threshold of 201 there is no edge, yet gx is still filled in. From
  // column 19 a step of 5 is held at 19, giving 0.
  const Row rows[] = {
      {"across the edge", 8.5 / 20, 2, 15, true, -200},
      {"too short to reach it", 5.5 / 20, 2, 15, false, 0},
      {"weaker than the threshold", 8.5 / 20, 2, 201, false, -200},
      {"inside the light side", 15.5 / 20, 3, 15, false, 0},
      {"the neighbour clamped at the right edge", 19.5 / 20, 5, 15, false, 0},
  };
  for (const Row& r : rows) {
    // Non-zero at the start, so an expected 0 proves that the value was written.
    double gx = 1, gy = 1;
    EXPECT_EQ(load_gradient(plane, r.fx, 0.5, r.step, r.threshold, gx, gy), r.edge) << r.what;
    EXPECT_EQ(gx, r.gx) << r.what;
    EXPECT_EQ(gy, 0) << r.what;
  }
}

TEST(SmartStrokes, LengthsRadiusAndStep) {
  struct Row {
    double radius, avg, min, max;
    int w, h;
    StrokeLengths l;
  };
  // Each length is the radius times its factor, raised to at least 10: 4 * 2 is 8 and becomes 10.
  // Only the maximum is then cut to half the smaller side, even below 10: 10 * 8 is 80, but a 30
  // by 16 plane leaves 8.
  const Row rows[] = {{1, 5, 2, 8, 300, 200, {10, 10, 10}},
                      {4, 5, 2, 8, 300, 200, {20, 10, 32}},
                      {100, 5, 2, 8, 300, 200, {500, 200, 100}},
                      {10, 5, 2, 8, 30, 16, {50, 20, 8}}};
  for (const Row& r : rows) {
    const StrokeLengths l = stroke_lengths(r.radius, r.avg, r.min, r.max, r.w, r.h);
    EXPECT_DOUBLE_EQ(l.avg, r.l.avg) << r.radius;
    EXPECT_DOUBLE_EQ(l.min, r.l.min) << r.radius;
    EXPECT_DOUBLE_EQ(l.max, r.l.max) << r.radius;
  }
  EXPECT_DOUBLE_EQ(automatic_radius(600, 400, 394, 0.5),
                   std::sqrt(8.0 * 600 * 400 / (394 * 0.5 * std::numbers::pi)));
  EXPECT_EQ(drawing_step(40, 0.25), 10);
  EXPECT_EQ(drawing_step(3, 0.25), 1) << "a step below one draws every point";
  EXPECT_EQ(drawing_step(0, 0.25), 1);
}

TEST(SmartStrokes, TheStrokeHoldsTwelveHundredPoints) {
  SmartStrokeGrower g;
  // An offset is added to the last point, so an empty stroke refuses it.
  EXPECT_FALSE(g.AddOffsetPointToStroke(1, 0)) << "no point to go on from";
  ASSERT_TRUE(g.AddPointToStroke(1.5, 2.25, 65536, 0, 0, 0, 65536));
  EXPECT_EQ(g.Points()[0].x, 98304);
  EXPECT_EQ(g.Points()[0].y, 147456);
  // Ends when the room is full, since the add then returns false.
  while (g.AddOffsetPointToStroke(0.5, -0.25)) {
  }
  EXPECT_EQ(g.Count(), 1200);
  // 0.5 is exactly 32768, so 1199 additions build up no rounding error.
  EXPECT_EQ(g.Points()[1199].x, 98304 + 1199 * 32768);
  EXPECT_EQ(g.Points()[1199].wheel, 65536);
}

struct Laid {
  std::vector<int> counts;
  std::vector<int> steps;
};

// Keeps a reference to laid, which must outlive the returned callbacks. A cancelAt of -1 is never
// reached, as the count starts at 1.
SmartStrokeCalls Recording(Laid& laid, int cancelAt = -1) {
  SmartStrokeCalls calls;
  calls.draw = [&laid](const BrushSavePnt*, int count, int every) {
    laid.counts.push_back(count);
    laid.steps.push_back(every);
    return true;
  };
  // Shared, so the count outlives this function and stays common to all copies of the callback.
  auto asked = std::make_shared<int>(0);
  calls.cancelled = [asked, cancelAt] { return ++*asked == cancelAt; };
  calls.urand = [] { return 0.5; };
  return calls;
}

TEST(SmartStrokes, DetailDropsStrokesThatFindNoEdgeNearTheirEnd) {
  const std::vector<double> positions = {0.25, 0.5, 0.5, 0.5, 0.75, 0.5};
  // Radius 8 and average 5: 40-pixel strokes on a 200 x 200 plane.
  SmartLevelParams p;
  p.radius = 8;
  p.avg = 5;
  p.min = 2;
  p.max = 8;
  // No random variation, so each stroke gets exactly the average length.
  p.rand = 0;
  p.detail = 0.5;
  p.dropWeak = true;
  struct Row {
    const char* what;
    int edgeColumn;  // the light side starts here; none beyond the plane
    long kept;
  };
  // The strokes start at columns 50, 100 and 150, looking right and up for 20 pixels.
  const Row rows[] = {{"flat: every stroke dropped", 1000, 0},
                      {"an edge 15 pixels right of the middle one", 115, 1},
                      {"an edge 20 pixels right of the last one", 170, 1},
                      {"an edge 21 pixels right of the last one", 171, 0}};
  // With light from column 115 the middle stroke sees the change, while the last one starts inside
  // the light and finds none. Column 1000 is limited to 200, which leaves the plane dark.
  for (const Row& r : rows) {
    LumaPlane plane(200, 200);
    for (int y = 0; y < 200; ++y)
      for (int x = std::min(r.edgeColumn, 200); x < 200; ++x) plane.luma[std::size_t(y * 200 + x)] = 200;
    Laid laid;
    SmartStrokeGrower g;
    // Starts true, so the check below shows that DoStrokes clears it.
    bool cancelled = true;
    const long count = g.DoStrokes(plane, positions, p, Recording(laid), cancelled);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(count, r.kept) << r.what;
    for (int n : laid.counts) EXPECT_EQ(n, 40) << r.what;
    // The step is a quarter of the 40 points, as drawing_step(40, 0.25) gives.
    for (int s : laid.steps) EXPECT_EQ(s, 10) << r.what;
  }
}

TEST(SmartStrokes, StrokesKeepWithinTheirLengthsAndACancelEndsTheRun) {
  LumaPlane plane(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) plane.luma[std::size_t(y * 64 + x)] = std::uint8_t((x * 7 + y * 3) & 0xFF);
  std::vector<double> positions;
  for (int i = 0; i < 10; ++i) positions.insert(positions.end(), {0.1 * i, 0.05 + 0.09 * i});
  SmartLevelParams p;
  p.radius = 3;
  p.loops = 2;
  p.rand = 1;
  Laid laid;
  SmartStrokeGrower g;
  bool cancelled = false;
  EXPECT_EQ(g.DoStrokes(plane, positions, p, Recording(laid), cancelled), 20) << "two passes of ten";
  for (int n : laid.counts) {
    // 10 is the lowest length stroke_lengths allows for the minimum.
    EXPECT_GE(n, 10);
    EXPECT_LE(n, 24) << "half the smaller side";
  }
  Laid some;
  p.loops = 0;  // endless until cancelled
  // The question comes before each stroke, so the 25th answer leaves 24 drawn: two full passes of
  // ten and four of a third.
  EXPECT_EQ(g.DoStrokes(plane, positions, p, Recording(some, 25), cancelled), 24);
  EXPECT_TRUE(cancelled);
  // The loop count is still endless here, so an empty list has to return at once.
  EXPECT_EQ(g.DoStrokes(plane, {}, p, Recording(some), cancelled), 0) << "no start positions";
}

}  // namespace
