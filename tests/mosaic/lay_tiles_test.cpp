// Tiles laid along a path: their sizes at full and zero pressure, the pointed first tile, a click,
// the clone colour without a source, cutting against existing tiles, respect edge, and the undo
// step of a path.
#include <cmath>

#include "brushlibrary/BrushVariables.h"
#include "colour/CurrentColors.h"
#include "mosaic/TileGeometry.h"
#include "mosaic/TileRender.h"
#include "mosaic/tools/LayTiles.h"
#include "mosaic_test_support.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "scripting/sessions/SessionChannel.h"

using namespace mosaictest;

namespace {

// Members are initialised in the order written: the hooks are replaced first, then the document is
// made, then the tool state, colour and parameters are copied so that TearDown can put them back
// whatever a test changed.
struct LayFixture : ::testing::Test {
  Noted noted;
  ScopedHook<UndoHooks> undo_host{undo_hooks(), mosaic_undo_hooks()};
  canvas* doc = make_document(100, 260, 0xFF000000, 0x00808080);
  MosaicToolState saved_state = mosaic_tool_state();
  uint32_t saved_colour = colour_state.fore_rgb_color;
  tile_parameters saved_parameters = mosaic_parameters();
  // The count is static because the hook is a plain function pointer and its lambda can capture
  // nothing. It therefore outlives a test, and SetUp sets it to 0.
  static inline int beeps = 0;
  ScopedHook<void (*)()> beep{picture_hooks().sys_beep, [] { ++beeps; }};

  void SetUp() override {
    beeps = 0;
    ASSERT_TRUE(alloc_td(doc));
  }
  // Undo and redo entries hang from lists inside the document, so they are disposed of while it
  // still exists. Each call unlinks its entry, which is what ends the two loops.
  void TearDown() override {
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    while (!emptyqueue(&doc->redo_list))
      unlink_and_dispose_undo(static_cast<undo_stack_entry*>(doc->redo_list.next));
    mosaic_tool_state() = saved_state;
    mosaic_parameters() = saved_parameters;
    colour_state.fore_rgb_color = saved_colour;
    dispose_document(doc);
  }
  // A straight stroke from (x0, y) to (x1, y) in steps of 3 pixels.
  void stroke(double x0, double x1, double y, int32_t pressure = 65536) {
    // The flag is set before the first point so that each stroke starts anew. From 10 to 250 the
    // loop passes 80 points, 13 to 250; from 10 to 60 it stops at 58, the last step not beyond x1.
    mosaic_tool_state().first_tile = true;
    mosaic_first_point({px(x0), px(y)});
    for (double x = x0 + 3; x <= x1; x += 3) mosaic_next_point(doc, {px(x), px(y)}, pressure);
    mosaic_stroke_end(doc);
  }
  // The list is circular and its head is not a tile, so the walk ends on coming back to the head.
  // The pointers are borrowed; the tiles still belong to the document or its undo entries.
  std::vector<mosaic_tile*> tiles() {
    std::vector<mosaic_tile*> out;
    for (queue* q = tile_list(doc)->next; q != tile_list(doc); q = q->next)
      out.push_back(static_cast<mosaic_tile*>(q));
    return out;
  }
  static UndoHooks mosaic_undo_hooks() {
    // Starting from a copy of the present table keeps every hook that is not replaced below.
    UndoHooks h = undo_hooks();
    // The undo side gives whole pixels and the mosaic wants 16.16, so each edge is multiplied by
    // 65536; an edge at 100 becomes 6553600.
    h.rerender_mosaic_rect = [](picture* p, Rect const& r) {
      rerender_mosaic_rect(static_cast<canvas*>(p),
                           fixed_bounds{r.left * 65536, r.top * 65536, r.right * 65536, r.bottom * 65536},
                           false);
    };
    h.mosaic_tile_bounds = [](queue const* t) {
      return tile_pixel_bounds(static_cast<mosaic_tile const*>(t));
    };
    h.free_mosaic_tile = [](queue* t) { free_mosaic_tile(static_cast<mosaic_tile*>(t)); };
    return h;
  }
};

// The extent is that of the bounding box, in pixels: a difference of 524288 in 16.16 gives 8.0. A
// tilted tile therefore measures more than its own length.
double extent_x(mosaic_tile const* t) {
  return (t->outline->bounds.right - t->outline->bounds.left) / 65536.0;
}
double extent_y(mosaic_tile const* t) {
  return (t->outline->bounds.bottom - t->outline->bounds.top) / 65536.0;
}

TEST_F(LayFixture, DefaultTilesAlongAStraightStroke) {
  struct Case {
    char const* name;
    int32_t pressure;
    double across_low, across_high;  // the tile's size across the stroke
  } const cases[] = {
      {"full pressure: 10 across", 65536, 9.2, 10.5},
      {"zero pressure: half as wide", 0, 4.5, 5.3},
  };
  for (Case const& c : cases) {
    stroke(10, 250, 50, c.pressure);
    std::vector<mosaic_tile*> laid = tiles();
    // Tiles of about 8 and gaps of about 2: 240 pixels take about 24.
    EXPECT_GE(laid.size(), 20u) << c.name;
    EXPECT_LE(laid.size(), 28u) << c.name;
    for (std::size_t i = 0; i < laid.size(); ++i) {
      mosaic_tile const* t = laid[i];
      // Four corners, and a corner cut off where a differently tilted neighbour's outset reaches.
      EXPECT_GE(t->outline->n, 4) << c.name;
      EXPECT_LE(t->outline->n, 6) << c.name;
      EXPECT_GE(extent_y(t), c.across_low) << c.name << " tile " << i;
      EXPECT_LE(extent_y(t), c.across_high) << c.name << " tile " << i;
      // About 8 along, more by the tilt of its cuts (at most 0.125 radian each).
      EXPECT_GE(extent_x(t), 7.0) << c.name << " tile " << i;
      // Each of the two cuts can lean by up to 0.125 radian over about 5.3 pixels, half the width,
      // so the limit is 8.3 + 2 * 5.3 * 0.1247, about 9.6.
      EXPECT_LE(extent_x(t), 8.3 + 2 * 5.3 * std::sin(0.125)) << c.name << " tile " << i;
      ASSERT_NE(find_mosaic_attributes(doc, t->attributes_index), nullptr);
      // The tile stores just an index; the sizes and tolerances it was laid with are found through
      // the document's list of sets.
      EXPECT_EQ(find_mosaic_attributes(doc, t->attributes_index)->values, mosaic_parameters());
      if (i > 0) {
        // The gap is taken between bounding boxes, which leaning cuts bring closer than the tiles
        // themselves, so a slightly negative value is accepted.
        double gap = (t->outline->bounds.left - laid[i - 1]->outline->bounds.right) / 65536.0;
        EXPECT_GT(gap, -1.5) << c.name << " tile " << i;
      }
    }
    // The arguments are row then column, so this is the point at x 30 on the line of the stroke at
    // y 50.
    EXPECT_NE(pixel(doc, 50, 30) & 0xFFFFFF, 0x808080u) << c.name << ": painted";
    EXPECT_EQ(pixel(doc, 50, 30) >> 24, 0xFFu) << c.name << ": the mask byte stays";
    ASSERT_NE(top_undo_frame(doc), nullptr);
    EXPECT_EQ(top_undo_frame(doc)->kind, kUndoMosaicLaid);
    // The undo step holds one record for each tile of this stroke, which is what lets a single
    // undo remove the whole path.
    EXPECT_EQ(std::size_t(countqueue(&top_undo_frame(doc)->mosaic_tiles)), laid.size());
    // The mosaic is emptied between cases, since tiles() returns everything in the document and
    // the counts above are meant for one stroke.
    dispose_mosaic(doc);
  }
}

TEST_F(LayFixture, APointStartMakesTheFirstTileATriangle) {
  mosaic_tool_state().point_start = true;
  stroke(10, 100, 50);
  std::vector<mosaic_tile*> laid = tiles();
  ASSERT_GE(laid.size(), 3u);
  EXPECT_EQ(laid[0]->outline->n, 3);
  EXPECT_GE(laid[1]->outline->n, 4);
}

TEST_F(LayFixture, AClickOrACloningBrushWithoutSourceLaysNothing) {
  mosaic_tool_state().first_tile = true;
  mosaic_first_point({px(20), px(20)});
  // The second point equals the first, so the path has no length on which a tile could be laid.
  mosaic_next_point(doc, {px(20), px(20)}, 65536);
  mosaic_stroke_end(doc);
  EXPECT_EQ(get_tile_count(doc), 0);
  EXPECT_EQ(top_undo_frame(doc), nullptr) << "no tile, no undo step";

  // The cloning flag and the source are globals outside the fixture's saved state, so the test
  // keeps and restores them itself.
  bool const was = bdef.clone_sample;
  picture* const source = clone_source;
  bdef.clone_sample = true;
  clone_source = nullptr;
  stroke(10, 100, 50);
  EXPECT_EQ(get_tile_count(doc), 0);
  bdef.clone_sample = was;
  clone_source = source;
}

TEST_F(LayFixture, ALaterStrokeStaysAGroutWidthFromEarlierTiles) {
  stroke(10, 200, 50);
  std::vector<mosaic_tile*> first = tiles();
  // Across the first row, along a column.
  mosaic_tool_state().first_tile = true;
  // The column at x 100 runs from y 10 to y 94 and so crosses the row laid at y 50, where the new
  // tiles must be cut or dropped.
  mosaic_first_point({px(100), px(10)});
  for (double y = 13; y <= 95; y += 3) mosaic_next_point(doc, {px(100), px(y)}, 65536);
  mosaic_stroke_end(doc);
  std::vector<mosaic_tile*> all = tiles();
  ASSERT_GT(all.size(), first.size());
  // New tiles are appended to the list, so those from first.size() on belong to the second stroke.
  for (std::size_t i = first.size(); i < all.size(); ++i) {
    EXPECT_GE(tile_boundary_area(all[i]->outline), 0x40000) << "pieces under 2 square pixels go";
    for (mosaic_tile const* old : first)
      for (int k = 0; k < all[i]->outline->n; ++k)
        EXPECT_FALSE(pt_in_tile_boundary(all[i]->outline->pts()[k], old->outline))
            << "new tile " << i << " reaches into an earlier tile";
  }
}

TEST_F(LayFixture, UndoTakesAStrokesTilesAwayAndRedoBringsThemBack) {
  // A colour unlike both the grey grout and the black fill makes the painted pixel distinguishable
  // from either.
  colour_state.fore_rgb_color = 0x00C03010;
  stroke(10, 100, 50);
  int const laid = get_tile_count(doc);
  ASSERT_GT(laid, 0);
  // The bounds are copied by value because undo takes the tile out of the document. The sampled
  // pixel is the centre of the first tile.
  fixed_bounds const b = tiles()[0]->outline->bounds;
  // The sum is widened to 64 bits before halving so that two large 16.16 values cannot overflow.
  // Edges at 45.0 and 55.0 give row 50.
  int const v = int((int64_t(b.top) + b.bottom) / 2 >> 16), h = int((int64_t(b.left) + b.right) / 2 >> 16);
  uint32_t const painted = pixel(doc, v, h);
  EXPECT_NE(painted & 0xFFFFFF, 0x808080u);
  undo(false);
  EXPECT_EQ(get_tile_count(doc), 0);
  // Undo renders the area again without the tile, which leaves the grout colour 0x808080 under the
  // unchanged mask byte 0xFF, not the black the document was filled with.
  EXPECT_EQ(pixel(doc, v, h), 0xFF808080u);
  redo();
  EXPECT_EQ(get_tile_count(doc), laid);
  EXPECT_EQ(pixel(doc, v, h), painted);
}

TEST_F(LayFixture, RespectEdgeLaysFourTilesOnlyOnAnEmptyCanvas) {
  ASSERT_TRUE(turn_on_respect_edge(doc));
  EXPECT_EQ(get_tile_count(doc), 4);
  MosaicToolState const& m = mosaic_tool_state();
  for (mosaic_tile* t : {m.top_tile, m.left_tile, m.bottom_tile, m.right_tile}) {
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(is_edge_tile(t));
  }
  // The edge tiles lie outside the canvas and touch it: the top one ends at y 0 and the right one
  // begins at x 260, the document's width.
  EXPECT_EQ(m.top_tile->outline->bounds.bottom, 0);
  EXPECT_EQ(m.right_tile->outline->bounds.left, px(260));
  // Its outset reaches a grout width into the canvas.
  EXPECT_NEAR(m.left_tile->outset->bounds.right / 65536.0, 2.0, 0.01);
  turn_off_respect_edge(doc);
  EXPECT_EQ(get_tile_count(doc), 0);
  EXPECT_EQ(beeps, 0);

  stroke(10, 60, 50);
  int const laid = get_tile_count(doc);
  // With tiles already laid the call is refused: it beeps once, adds nothing and leaves the edge
  // tile pointers null, as turning the option off had left them.
  EXPECT_FALSE(turn_on_respect_edge(doc));
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(get_tile_count(doc), laid);
  EXPECT_EQ(mosaic_tool_state().top_tile, nullptr);
}

TEST_F(LayFixture, OutsetsOfAnotherGroutWidthAreMadeAgain) {
  stroke(10, 60, 50);
  // The same tile is measured before and after. Its outset is read through the tile each time,
  // because recomputing may put another boundary there.
  mosaic_tile* t = tiles()[0];
  double const before = (t->outline->bounds.left - t->outset->bounds.left) / 65536.0;
  EXPECT_NEAR(before, 2.0, 0.3);
  // Changing the parameter alone does not touch outsets already made; the call below applies it to
  // the tiles in the document.
  mosaic_parameters().grout = px(0.5);  // 2.0 is more than three times wider than 0.5
  recompute_outsets(doc);
  EXPECT_NEAR((t->outline->bounds.left - t->outset->bounds.left) / 65536.0, 0.5, 0.1);
}

}  // namespace
