// The document's composition guides: the angle rule, the flip table, the chunk payloads as the
// canvas fills and takes them, and how the guides follow a padded, resized, rotated or flipped
// picture (worked values, not the code's own formulas).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>

#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kInf = std::numeric_limits<double>::infinity();

// A document of that size; the guides read nothing else of it.
struct Sized {
  // The size given is the one after the operation under test, because the guide methods run once
  // the picture has its new dimensions. Both guides are switched on, since one that is off ignores
  // these calls.
  explicit Sized(short w, short h) {
    doc.width = w;
    doc.height = h;
    doc.golden_grid.enabled = 1;
    doc.layout_grid.enabled = 1;
  }
  canvas doc;
};

TEST(CompositionGrids, AnglesAreBroughtIntoOneTurn) {
  // The range is closed at both ends: exactly 2π stays, while −2π comes up to 0. Infinities and
  // NaN have no place in a turn and become 0.
  struct Case {
    double in, out;
  } const cases[] = {{-0.5, 2 * kPi - 0.5}, {7.0, 7.0 - 2 * kPi}, {1.0, 1.0},  {0.0, 0.0},
                     {2 * kPi, 2 * kPi},    {-2 * kPi, 0.0},      {kInf, 0.0}, {-kInf, 0.0},
                     {std::nan(""), 0.0},   {4 * kPi + 1, 1.0}};
  for (Case const& c : cases) {
    GoldenGridParam g;
    LayoutGridParam l;
    g.set_grid_angle(c.in);
    l.set_grid_angle(c.in);
    EXPECT_NEAR(g.angle, c.out, 1e-12) << c.in;
    EXPECT_NEAR(l.angle, c.out, 1e-12) << c.in;
  }
  // Huge angles, as a damaged chunk can hold, end at once within one turn.
  for (double huge : {1e300, -1e300, 1.7e308}) {
    // Near 1e300 neighbouring doubles lie much further apart than 2π, so taking off one turn at a
    // time would leave the value unchanged and loop without end.
    double const a = wrap_grid_angle(huge);
    EXPECT_GE(a, 0.0) << huge;
    EXPECT_LE(a, 2 * kPi) << huge;
  }
}

TEST(CompositionGrids, FlipsMapTheOrientationAndMirrorTheCentre) {
  // Indexed by orientation, then 0 for a horizontal and 1 for a vertical flip. The same flip twice
  // gives the first orientation back (0 to 4 to 0, or 0 to 6 to 0), and odd stays odd, so a flip
  // does not change which side the guide is sized by.
  int const table[8][2] = {{4, 6}, {5, 7}, {6, 4}, {7, 5}, {0, 2}, {1, 3}, {2, 0}, {3, 1}};
  for (int o = 0; o < 8; ++o)
    for (bool horizontal : {true, false}) {
      Sized s(800, 600);
      s.doc.golden_grid.orientation = int8_t(o);
      // Binary fractions hold 0.25 and −0.125 exactly, so the mirrored offsets can be compared
      // without a tolerance.
      s.doc.golden_grid.offsetX = 0.25;
      s.doc.golden_grid.offsetY = -0.125;
      s.doc.layout_grid.offsetX = 0.25;
      s.doc.layout_grid.offsetY = -0.125;
      s.doc.FlipGoldenGrid(horizontal);
      s.doc.FlipLayoutGrid(horizontal);
      EXPECT_EQ(s.doc.golden_grid.orientation, table[o][horizontal ? 0 : 1]) << o << horizontal;
      EXPECT_EQ(s.doc.golden_grid.offsetX, horizontal ? -0.25 : 0.25);
      EXPECT_EQ(s.doc.golden_grid.offsetY, horizontal ? -0.125 : 0.125);
      EXPECT_EQ(s.doc.layout_grid.offsetX, horizontal ? -0.25 : 0.25);
      EXPECT_EQ(s.doc.layout_grid.offsetY, horizontal ? -0.125 : 0.125);
    }
  // Values outside 0 to 7 have no row in the flip table and must come back untouched rather than
  // index past it.
  for (int8_t odd : {int8_t(8), int8_t(-1)}) {
    Sized s(10, 10);
    s.doc.golden_grid.orientation = odd;
    s.doc.FlipGoldenGrid(true);
    EXPECT_EQ(s.doc.golden_grid.orientation, odd);
  }
}

TEST(CompositionGrids, PaddingKeepsTheGuidesSizeAndPlaceInPixels) {
  // 800 wide padded by 100 on each side: a width-sized golden grid at 100 % becomes 80 %, centred.
  Sized both(1000, 600);
  // The second and fourth arguments are the columns added at the left and right, the first and
  // third the added rows. The old width is found by subtraction: 1000 − 200 = 800, and 800 / 1000
  // gives 80 %.
  both.doc.PadGoldenGrid(0, 100, 0, 100);
  EXPECT_DOUBLE_EQ(both.doc.golden_grid.size, 80.0);
  EXPECT_DOUBLE_EQ(both.doc.golden_grid.offsetX, 0.0);
  // 200 on the left only: the centre moves to ((800 × 0.5) + 200) / 1000 − 0.5.
  Sized left(1000, 600);
  left.doc.PadGoldenGrid(0, 200, 0, 0);
  left.doc.PadLayoutGrid(0, 200, 0, 0);
  EXPECT_NEAR(left.doc.golden_grid.offsetX, 0.1, 1e-15);
  EXPECT_NEAR(left.doc.layout_grid.offsetX, 0.1, 1e-15);
  EXPECT_DOUBLE_EQ(left.doc.layout_grid.horizontalSize, 80.0);
  // No rows were added, so the vertical size keeps its full share of the height.
  EXPECT_DOUBLE_EQ(left.doc.layout_grid.verticalSize, 100.0);
  // A height-sized golden grid (odd orientation) follows the rows, not the columns.
  Sized tall(1000, 800);
  tall.doc.golden_grid.orientation = 1;
  tall.doc.PadGoldenGrid(100, 200, 100, 0);
  // The old height is 800 − 200 = 600, and 600 / 800 gives 75 %. Equal rows above and below leave
  // the centre where it was; the 200 columns at the left have no bearing on this size.
  EXPECT_DOUBLE_EQ(tall.doc.golden_grid.size, 75.0);
  EXPECT_NEAR(tall.doc.golden_grid.offsetY, 0.0, 1e-15);
}

TEST(CompositionGrids, AResizeOfOneSideClearsTheSizeLock) {
  Sized s(800, 700);
  s.doc.layout_grid.sizesSynced = 1;
  // The old height is 700 − 100 = 600, so only the vertical share changes, to 600 / 700. The two
  // sizes now differ, and a lock that claims they are equal cannot stay on.
  s.doc.ResizeLayoutGrid(100, 0, 0, 0);
  EXPECT_DOUBLE_EQ(s.doc.layout_grid.horizontalSize, 100.0);
  EXPECT_NEAR(s.doc.layout_grid.verticalSize, 600.0 / 7.0, 1e-12);
  EXPECT_EQ(s.doc.layout_grid.sizesSynced, 0);
  // Both sides alike keep it.
  Sized even(1000, 1000);
  even.doc.layout_grid.sizesSynced = 1;
  even.doc.ResizeLayoutGrid(100, 100, 100, 100);
  EXPECT_EQ(even.doc.layout_grid.sizesSynced, 1);
}

TEST(CompositionGrids, ARotationTurnsTheCentreAndAddsTheAngle) {
  // 800 × 600 turned a quarter counter-clockwise into 600 × 800: a guide right of the middle
  // (x 600, y 300) comes above it (x 300, y 200), and a width-sized one keeps its 800 pixels.
  Sized s(600, 800);
  // An offset is a fraction of the side measured from the middle: 0.25 × 800 + 400 puts the centre
  // at x 600. After the turn y is 200 of 800, which is 200 / 800 − 0.5 = −0.25.
  s.doc.golden_grid.offsetX = 0.25;
  s.doc.layout_grid.offsetX = 0.25;
  // Close enough to a full turn that adding π/2 passes 2π, so the sum has to be wrapped.
  s.doc.layout_grid.angle = 2 * kPi - 0.25;
  s.doc.RotateGoldenGrid(kPi / 2, 800, 600);
  s.doc.RotateLayoutGrid(kPi / 2, 800, 600);
  for (auto [x, y] : {std::pair{s.doc.golden_grid.offsetX, s.doc.golden_grid.offsetY},
                      std::pair{s.doc.layout_grid.offsetX, s.doc.layout_grid.offsetY}}) {
    EXPECT_NEAR(x, 0.0, 1e-12);
    EXPECT_NEAR(y, -0.25, 1e-12);
  }
  // The guide's 800 pixels are now measured against a width of 600, so the percentage goes above
  // 100.
  EXPECT_NEAR(s.doc.golden_grid.size, 800.0 / 6.0, 1e-9);
  EXPECT_NEAR(s.doc.golden_grid.angle, kPi / 2, 1e-12);
  EXPECT_NEAR(s.doc.layout_grid.angle, kPi / 2 - 0.25, 1e-12);
  EXPECT_NEAR(s.doc.layout_grid.horizontalSize, 800.0 / 6.0, 1e-9);
  // The layout grid's other side was 600 pixels and is now measured against the height of 800: 75
  // %.
  EXPECT_NEAR(s.doc.layout_grid.verticalSize, 75.0, 1e-9);
}

TEST(CompositionGrids, AGuideThatIsOffFollowsNothingAndTheOthersRefreshTheirPalettes) {
  int golden = 0, layout = 0;
  // The hook lambdas capture nothing, so they reach this test's counters through static pointers,
  // set again on each run.
  static int* g_golden;
  static int* g_layout;
  g_golden = &golden;
  g_layout = &layout;
  // A call with clear set adds 1 and one without adds 100, so an expected 1 proves both a single
  // refresh and its argument.
  ScopedHook gh(canvas_hooks().update_golden_grid_controls, [](bool clear) { *g_golden += clear ? 1 : 100; });
  ScopedHook lh(canvas_hooks().update_layout_grid_controls, [](bool clear) { *g_layout += clear ? 1 : 100; });
  std::function<void(canvas&)> const ops[] = {
      [](canvas& d) { d.PadGoldenGrid(10, 10, 10, 10), d.PadLayoutGrid(10, 10, 10, 10); },
      [](canvas& d) { d.ResizeGoldenGrid(10, 10, 10, 10), d.ResizeLayoutGrid(10, 10, 10, 10); },
      [](canvas& d) { d.RotateGoldenGrid(1.0, 500, 300), d.RotateLayoutGrid(1.0, 500, 300); },
      [](canvas& d) { d.FlipGoldenGrid(true), d.FlipLayoutGrid(false); },
  };
  // One entry per operation above, in the same order. Resizing is the one that refreshes no
  // palette.
  int const refreshes[] = {1, 0, 1, 1};
  for (std::size_t i = 0; i < std::size(ops); ++i) {
    Sized off(400, 300);
    off.doc.golden_grid.enabled = 0;
    off.doc.layout_grid.enabled = 0;
    // With a centre in the middle a flip would change no offset, and the comparison below could
    // not tell whether the guide was skipped.
    off.doc.golden_grid.offsetX = off.doc.layout_grid.offsetY = 0.2;
    GoldenGridParam const g = off.doc.golden_grid;
    LayoutGridParam const l = off.doc.layout_grid;
    golden = layout = 0;
    ops[i](off.doc);
    EXPECT_TRUE(off.doc.golden_grid == g) << i;
    EXPECT_TRUE(off.doc.layout_grid == l) << i;
    EXPECT_EQ(golden + layout, 0) << i;
    Sized on(400, 300);
    on.doc.golden_grid.offsetX = on.doc.layout_grid.offsetY = 0.2;
    ops[i](on.doc);
    EXPECT_EQ(golden, refreshes[i]) << i;
    EXPECT_EQ(layout, refreshes[i]) << i;
  }
}

TEST(CompositionGrids, PayloadsWidenFlagsAndTakeBackTheirLowBytes) {
  canvas doc;
  GoldenGridParam& g = doc.golden_grid;
  g.enabled = 1;
  g.orientation = -3;
  g.axisShown = 0;
  g.angle = 1.25;
  RIFF_Golden_Grid golden{};
  // The result is the guide's switch, but the payload is filled in either case, as the layout grid
  // shows further down: it returns false and still stores colour and opacity.
  EXPECT_TRUE(doc.SaveGoldenGridSettings(&golden));
  EXPECT_EQ(golden.enabled, 1u);
  EXPECT_EQ(golden.orientation, -3);
  EXPECT_EQ(golden.show_grid, 1u);
  EXPECT_EQ(golden.show_axis, 0u);
  EXPECT_EQ(golden.grid_color, 0x000176BCu);
  EXPECT_EQ(golden.levels, 15);

  golden.enabled = 0x100;      // any value but 0 is on
  golden.orientation = 0x1FF;  // the low byte
  golden.show_grid = 0x100;    // the low byte: off
  golden.angle = 7.0;          // the golden angle is kept as stored
  // The fields narrow in different ways: enabled is tested against 0, so 0x100 turns the guide on,
  // while show_grid keeps its low byte and the same 0x100 turns it off. Orientation 0x1FF keeps
  // 0xFF, which is −1 as a signed byte.
  doc.RestoreGoldenGridSettings(&golden);
  EXPECT_EQ(g.enabled, 1);
  EXPECT_EQ(g.orientation, -1);
  EXPECT_EQ(g.gridShown, 0);
  EXPECT_EQ(g.angle, 7.0);
  golden.angle = kInf;
  doc.RestoreGoldenGridSettings(&golden);
  // Although 7.0 passed unwrapped, an angle that is not finite is still replaced by 0.
  EXPECT_EQ(g.angle, 0.0);

  RIFF_Layout_Grid layout{};
  EXPECT_FALSE(doc.SaveLayoutGridSettings(&layout)) << "off by default";
  EXPECT_EQ(layout.vertical_color, 0x0045398Cu);
  EXPECT_EQ(layout.opacity, 100);
  layout.angle = -0.5;
  layout.size_sync = 7;
  doc.RestoreLayoutGridSettings(&layout);
  EXPECT_DOUBLE_EQ(doc.layout_grid.angle, 2 * kPi - 0.5);
  // The lock byte is stored as it came, not reduced to 0 or 1.
  EXPECT_EQ(doc.layout_grid.sizesSynced, 7);
  layout.angle = 1e308;
  doc.RestoreLayoutGridSettings(&layout);
  EXPECT_GE(doc.layout_grid.angle, 0.0);
  EXPECT_LE(doc.layout_grid.angle, 2 * kPi);
}

template <typename T>
T At(std::uint8_t const* bytes, std::size_t at) {
  T v;
  // Copied byte by byte because the packed bodies hold doubles at offsets such as 2 and 10, where
  // a direct read through a pointer would be misaligned.
  std::memcpy(&v, bytes + at, sizeof v);
  return v;
}

TEST(CompositionGrids, PresetBodiesHoldEverySettingAtItsOffsetButNotTheSwitch) {
  GoldenGridParam g;
  g.orientation = 5, g.size = 61.8, g.angle = 0.5, g.spiralShown = 0, g.spiralColor = 0x00123456;
  g.offsetY = -0.2, g.levels = 9, g.enabled = 1;
  std::uint8_t body[kGoldenGridBodySize];
  pack_golden_grid_data(g, body);
  EXPECT_EQ(At<int8_t>(body, 0), 5);
  EXPECT_EQ(At<double>(body, 2), 61.8);
  EXPECT_EQ(At<double>(body, 10), 0.5);
  EXPECT_EQ(body[24], 0);
  EXPECT_EQ(At<uint32_t>(body, 26), 0x00123456u);
  EXPECT_EQ(At<double>(body, 44), -0.2);
  EXPECT_EQ(At<uint16_t>(body, 54), 9);
  GoldenGridParam back;
  unpack_golden_grid_data(body, back);
  EXPECT_EQ(back.enabled, 0) << "a preset leaves the switch as it was";
  // The body has no place for the switch, so it is set by hand before the whole structures are
  // compared.
  back.enabled = 1;
  EXPECT_TRUE(back == g);

  LayoutGridParam l;
  l.divisionsSynced = 1, l.horizontalDivisions = 7, l.offsetX = 0.3, l.horizontalColor = 0x00ABCDEF;
  l.opacity = 40;
  std::uint8_t lbody[kLayoutGridBodySize];
  pack_layout_grid_data(l, lbody);
  EXPECT_EQ(lbody[0], 1);
  EXPECT_EQ(At<uint16_t>(lbody, 4), 7);
  EXPECT_EQ(At<double>(lbody, 24), 0.3);
  EXPECT_EQ(At<uint32_t>(lbody, 56), 0x00ABCDEFu);
  EXPECT_EQ(At<uint16_t>(lbody, 60), 40);
  LayoutGridParam lback;
  unpack_layout_grid_data(lbody, lback);
  // Here the switch was left at its default on both sides, so nothing needs setting before the
  // comparison.
  EXPECT_TRUE(lback == l);
}

TEST(CompositionGrids, TheRotationHelperTurnsAboutItsCentre) {
  CRotateHelper turn;
  turn.SetRotateAngle(kPi / 2);
  turn.SetRotateCenter(10, 20);
  DPoint const p = turn.Rotate(DPoint{15, 20});
  // With rows counted downward, a positive angle turns counter-clockwise as seen: a point 5 to the
  // right of the centre goes 5 above it, and below, one 5 under it goes 5 to the right. One
  // overload returns the turned point, the other changes its arguments in place.
  EXPECT_NEAR(p.x, 10, 1e-12);
  EXPECT_NEAR(p.y, 15, 1e-12);
  double x = 10, y = 25;
  turn.Rotate(x, y);
  EXPECT_NEAR(x, 15, 1e-12);
  EXPECT_NEAR(y, 20, 1e-12);
}

}  // namespace
