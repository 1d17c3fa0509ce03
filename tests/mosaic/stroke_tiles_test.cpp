// Paths handed to the walker: the pointer stroke's thinning and smoothing, and the ring of tiles
// round a rectangular selection and along a selection path.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "mosaic/TileGeometry.h"
#include "mosaic/TileRender.h"
#include "mosaic/tools/LayTiles.h"
#include "mosaic/tools/StrokeTiles.h"
#include "mosaic_test_support.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/records/Frisket.h"
#include "selection/paths/FrisketGeometry.h"

using namespace mosaictest;

namespace {

// Each test gets its own document, but the tool state is shared by the whole program, so a copy is
// taken when the fixture is built and put back in TearDown. Without that, one test's settings
// would reach the next.
struct StrokeFixture : ::testing::Test {
  Noted noted;
  canvas* doc = make_document(120, 120, 0xFF000000, 0x00FFFFFF);
  MosaicToolState saved_state = mosaic_tool_state();
  void SetUp() override { ASSERT_TRUE(alloc_td(doc)); }
  // Undo frames are unlinked from the top until none is left, while the document whose list they
  // hang on still exists; the document goes last.
  void TearDown() override {
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    mosaic_tool_state() = saved_state;
    dispose_document(doc);
  }
  // Point takes the vertical coordinate first and tile_point the horizontal one, hence the swapped
  // order. Coordinates are 16.16 fixed point: h = 20 becomes 1310720.
  static stroke_sample at(short h, short v, long ticks) {
    return stroke_sample{Point{v, h}, tile_point{h * 65536, v * 65536}, 65536, ticks};
  }
  // Every tile's centre lies near the outline of the rectangle (10, 10)-(100, 100).
  void expect_along_rectangle() {
    // The list is a ring closed by its head, so an empty one passes without a check. Callers test
    // the tile count first.
    for (queue* q = tile_list(doc)->next; q != tile_list(doc); q = q->next) {
      fixed_bounds const& b = static_cast<mosaic_tile*>(q)->outline->bounds;
      // Halves the sum and leaves fixed point in one division: edges at 5 and 15 give 20 * 65536 /
      // 131072 = 10. Adding in double keeps the sum from overflowing 32 bits.
      double x = (b.left + double(b.right)) / 131072.0, y = (b.top + double(b.bottom)) / 131072.0;
      // The far sides count as 99 because the rectangle ends before 100. A centre at (50, 11.5) is
      // 1.5 from the top line and passes.
      double to_edge = std::min({std::abs(x - 10), std::abs(x - 99), std::abs(y - 10), std::abs(y - 99)});
      EXPECT_LT(to_edge, 2.0) << x << "," << y;
    }
  }
};

// Distance and time work together: two pixels are dropped after one tick but taken after three,
// while four pixels are taken with no time passed. The first sample is accepted in each case.
TEST_F(StrokeFixture, SamplesTooCloseOrTooSoonAreDropped) {
  struct Case {
    char const* name;
    std::vector<stroke_sample> samples;
    int accepted;
  } const cases[] = {
      {"a click", {at(20, 20, 0)}, 1},
      {"one pixel away", {at(20, 20, 0), at(21, 20, 10)}, 1},
      {"two pixels away, soon after", {at(20, 20, 0), at(22, 20, 1)}, 1},
      {"two pixels away, three ticks later", {at(20, 20, 0), at(22, 20, 3)}, 2},
      {"four pixels away at once", {at(20, 20, 0), at(24, 20, 0)}, 2},
  };
  for (Case const& c : cases) {
    MosaicStroke stroke(doc);
    for (stroke_sample const& s : c.samples) stroke.sample(s);
    EXPECT_EQ(stroke.accepted(), c.accepted) << c.name;
    stroke.finish();
    // The document is shared by the cases, so this also relies on the earlier ones having laid
    // nothing.
    EXPECT_EQ(get_tile_count(doc), 0) << c.name << ": too short for a tile";
  }
}

TEST_F(StrokeFixture, AStrokeOfSamplesLaysOneUndoableRow) {
  MosaicStroke stroke(doc);
  for (short h = 10; h <= 110; h += 4) stroke.sample(at(h, short(60 + (h / 4) % 2), h));
  stroke.finish();
  EXPECT_GE(get_tile_count(doc), 8);
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(countqueue(&top_undo_frame(doc)->mosaic_tiles), get_tile_count(doc));
  // The top frame is followed directly by the list head, so there is exactly one frame for the
  // whole row.
  EXPECT_EQ(top_undo_frame(doc)->next, &doc->undo_list) << "one step";
}

TEST_F(StrokeFixture, ARectangularSelectionGetsARingOfTiles) {
  doc->selection_active = 1;
  doc->rectangle_selection = 1;
  doc->selection_rect = Rect{10, 10, 100, 100};
  mosaic_stroke_all_selections(doc);
  EXPECT_GE(get_tile_count(doc), 30);  // 356 pixels round, a tile and a gap every 10
  expect_along_rectangle();
}

TEST_F(StrokeFixture, ASelectionPathIsWalkedFromItsSecondPointAndClosed) {
  frisket path;
  path.flags = kFrisketRendered;
  path.npoints = 4;
  // Five points are stored for npoints = 4; the fifth repeats the first and closes the path.
  int32_t const pts[] = {10, 10, 99, 10, 99, 99, 10, 99, 10, 10};
  path.points = static_cast<int32_t*>(std::malloc(sizeof pts));
  for (int i = 0; i < 10; ++i) path.points[i] = pts[i] * 65536 + 32768;  // drawn half a pixel in
  mosaic_stroke_selection(doc, &path, 0);
  int const n = get_tile_count(doc);
  EXPECT_GE(n, 30);
  expect_along_rectangle();
  // The first edge is covered by the closing walk: a tile lies on it.
  EXPECT_NE(pick_tile(doc, {px(50), px(10)}), nullptr);
}

TEST_F(StrokeFixture, AFilledCircleGetsConcentricRingsInsideIt) {
  // A circle of radius 45 round (60, 60): its rows of tiles run inside it, ring within ring, down
  // to its middle; a plain rectangle is not filled.
  frisket path;
  path.flags = kFrisketRendered;
  path.npoints = 72;
  path.points = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * 2 * (path.npoints + 1)));
  // One point more than npoints is written, and the modulo makes it equal to the first exactly,
  // with no rounding gap from cos and sin.
  for (int i = 0; i <= path.npoints; ++i) {
    double const a = 2 * M_PI * (i % path.npoints) / path.npoints;
    path.points[2 * i] = px(60 + 45 * std::cos(a));
    path.points[2 * i + 1] = px(60 + 45 * std::sin(a));
  }
  // False is the good result here.
  ASSERT_FALSE(frisket_bounds(&path)) << "bounds of a path with points";
  mosaic_fill_selection(doc, &path);
  std::vector<double> radii;
  for (queue* q = tile_list(doc)->next; q != tile_list(doc); q = q->next) {
    fixed_bounds const& b = static_cast<mosaic_tile*>(q)->outline->bounds;
    radii.push_back(
        std::hypot((b.left + double(b.right)) / 131072.0 - 60, (b.top + double(b.bottom)) / 131072.0 - 60));
  }
  // Must stop the test on an empty list, since the lines below dereference max_element and
  // min_element.
  ASSERT_GE(radii.size(), 40u);
  EXPECT_LT(*std::max_element(radii.begin(), radii.end()), 45.0) << "every tile inside the circle";
  EXPECT_LT(*std::min_element(radii.begin(), radii.end()), 20.0) << "the rings reach in toward the middle";
  EXPECT_EQ(path.npoints, 72) << "the selection itself is left as it was";

  doc->selection_active = 1;
  doc->rectangle_selection = 1;
  doc->selection_rect = Rect{10, 10, 100, 100};
  int const before = get_tile_count(doc);
  mosaic_fill_all_selections(doc);
  EXPECT_EQ(get_tile_count(doc), before);
}

TEST_F(StrokeFixture, NoSelectionNoTiles) {
  mosaic_stroke_all_selections(doc);
  EXPECT_EQ(get_tile_count(doc), 0);
  // A call that lays nothing must not leave an empty undo step either.
  EXPECT_EQ(top_undo_frame(doc), nullptr);
}

}  // namespace
