// The path editing commands on a document: deleting selected anchors by healing and by cutting,
// adding and removing one point, turning a path round, joining end points, averaging, making and
// releasing compound shapes; each one undo step, and their script steps printed and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "app/shapes/ShapeHooks.h"
#include "picture/hooks/LayerCopyHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/PictureState.h"
#include "picture/tree_fixture.h"
#include "picture/undo_test_support.h"
#include "scripting/script_stream_support.h"
#include "shape_fixture.h"
#include "shapes/pathedit/PathEdit.h"
#include "shapes/pathedit/PathEditTokens.h"
#include "shapes/ShapeBezier.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapesState.h"
#include "transform/StandardXform.h"
#include "shapes/selection/ControlPointSelection.h"

namespace {

using namespace shapetest;

int beeps = 0;

class PathEditTest : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    // The base class goes first, since doc, which becomes cur at the end, comes from it. The
    // geometry hooks and bezier tables must be in place before a test builds or edits a shape.
    UndoTest::SetUp();
    app::install_shape_geometry_hooks();
    ASSERT_TRUE(init_bez());
    // Counts beeps instead of sounding them. The lambda captures nothing and the counter is a
    // global, so the count starts again at zero in each test.
    picture_hooks().sys_beep = [] { ++beeps; };
    beeps = 0;
    ASSERT_TRUE(initialize_scripts(path_edit_script_handlers()));
    reset_script_parse_error();
    cur = doc;
  }
  // A document of its own for each case of a table, current from now on.
  void Fresh() {
    cur = another_document();
    // main_buffer has to follow cur, so that code reading the current document from there and the
    // tests work on the same one.
    canvas::main_buffer = cur;
  }
  void TearDown() override {
    terminate_scripts();
    UndoTest::TearDown();
  }
  // Puts the shape on top of the group's members and computes its bounds, since the tests fill in
  // points by hand. The shape then belongs to the document.
  shape* Add(cruiser_group* g, shape* s) {
    picturetest::add(g, s);
    recompute_shape_bounds(s);
    return s;
  }
  // An open path along y = 0 with anchors at x = 0, 10, 20...
  static shape* line(int anchors, int32_t y = 0) {
    auto* s = new shape;
    for (int i = 0; i < anchors; ++i) {
      pt const a{px(10 * i), y}, b{px(10 * (i + 1)), y};
      // A record holds the anchor, its outgoing wing, and the incoming wing of the next anchor.
      // With the wings on the two ends the segment is straight.
      s->points.push_back(record(a, a, b));
    }
    return finish(s, true);
  }
  // Selection has two levels, a flag on each anchor and one on the shape, and both are set here.
  // Flags already set are kept.
  static void select(shape* s, std::initializer_list<short> anchors) {
    for (short i : anchors) s->points[size_t(i)].flags |= kAnchorSelected;
    s->selected = true;
  }
  // The anchors' x in whole pixels. The loop stops at point_count, so the closing copy at the end
  // of points is left out.
  static std::vector<int32_t> xs(shape const* s) {
    std::vector<int32_t> out;
    for (short i = 0; i < s->point_count; ++i) out.push_back(s->points[size_t(i)].anchor[0] / 65536);
    return out;
  }
  // The shapes directly in the document, bottom layer first. The queue is a ring that ends back at
  // cur->members. Shapes inside groups or held as subshapes are not listed, so a hole shows up
  // here only once it is released.
  std::vector<shape*> shapes() {
    std::vector<shape*> out;
    for (queue* q = cur->members.next; q != &cur->members; q = q->next)
      if (kind_of(static_cast<cruiser*>(q)).shape_item) out.push_back(static_cast<shape*>(q));
    return out;
  }
  // Turns one script line into its stored bytes. An empty result means that the line was refused.
  picturetest::Bytes Parse(std::string const& text) {
    auto writer = open_memory_writer(false);
    bool const ok = picturetest::parse_script_line(writer.get(), text);
    return ok ? picturetest::bytes_of(*writer) : picturetest::Bytes{};
  }
  canvas* cur = nullptr;
  // Empty renderer hooks stand in for the length of a test, and the destructor puts the installed
  // ones back.
  ScopedHook<ShapeRendererHooks> renderer{shape_renderer_hooks(), ShapeRendererHooks{}};
  ScopedRestore<average_settings> averaging{average_state};
};

TEST_F(PathEditTest, DeletingSelectedAnchorsCutsOrHealsThePath) {
  struct Case {
    char const* what;
    bool sever, open;
    int anchors;
    std::initializer_list<short> selected;
    std::vector<std::vector<int32_t>> pieces;  // the shapes' anchor x, bottom layer first
  } const cases[] = {
      {"a closed path cut at one anchor runs round from the one after it",
       true,
       false,
       4,
       {1},
       {{20, 30, 0}}},
      {"an open path cut at both ends is trimmed", true, true, 5, {0, 4}, {{10, 20, 30}}},
      {"an open path cut in the middle: the part before the gap is a new layer above",
       true,
       true,
       5,
       {2},
       {{30, 40}, {0, 10}}},
      {"two gaps give three pieces, first to last upwards", true, true, 7, {2, 4}, {{50, 60}, {0, 10}, {30}}},
      {"healing keeps one path", false, true, 5, {2}, {{0, 10, 30, 40}}},
      {"healing a closed path over its first anchor", false, false, 4, {0}, {{10, 20, 30}}},
      {"every anchor selected deletes the shape", true, true, 3, {0, 1, 2}, {}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // All anchors lie on y 0 at x 0, 10, 20 and so on, so x alone names an anchor. The closed
    // cases use this one polygon, which is why they all give 4 as their number of anchors.
    shape* s = Add(cur, c.open ? line(c.anchors) : polygon({{0, 0}, {px(10), 0}, {px(20), 0}, {px(30), 0}}));
    select(s, c.selected);
    kill_control_points(cur, c.sever);
    std::vector<shape*> const now = shapes();
    ASSERT_EQ(now.size(), c.pieces.size());
    for (size_t k = 0; k < now.size(); ++k) {
      EXPECT_EQ(xs(now[k]), c.pieces[k]) << "piece " << k;
      EXPECT_EQ(now[k]->is_open_path(), c.sever || c.open);
      // Each piece needs its own closing copy after its counted records, new layers just as much
      // as the shape that was cut.
      EXPECT_EQ(now[k]->points.size(), size_t(now[k]->point_count) + 1) << "closing copy";
      if (now[k]->is_open_path()) {
        // No segment leaves the last anchor of an open path, so the kind bits there must be zero.
        EXPECT_EQ(now[k]->points[size_t(now[k]->point_count - 1)].flags & kSegmentKindMask, 0u);
      }
    }
    // One undo has to bring back the removed anchors, take away the added layers and restore the
    // open flag.
    undo(false);
    ASSERT_EQ(shapes().size(), 1u) << "one undo step";
    EXPECT_EQ(shapes()[0]->point_count, c.anchors);
    EXPECT_EQ(shapes()[0]->is_open_path(), c.open) << "undo closes a path the cut opened";
  }
}

TEST_F(PathEditTest, HealingKeepsTheWingsOnEitherSideOfTheGap) {
  shape* s = Add(cur, line(4));
  s->points[0].wing1[1] = px(-5);  // the outgoing wing before the gap
  s->points[1].wing2[1] = px(7);   // the incoming wing of the anchor after it
  select(s, {1});
  kill_control_points(cur, false);
  ASSERT_EQ(s->point_count, 3);
  EXPECT_EQ(s->points[0].wing1[1], px(-5));
  // Record 0 now runs to the anchor at x 20, so it takes over the incoming wing kept in the
  // removed record: x 20 from line() and y 7 as set above. Its own outgoing wing stays.
  EXPECT_EQ((pt{s->points[0].wing2[0], s->points[0].wing2[1]}), (pt{px(20), px(7)}));
}

TEST_F(PathEditTest, AGroupEmptiedOfShapesIsDeletedWithThem) {
  cruiser_group* g = picturetest::add(cur, make_empty_cruiser_group());
  shape* a = Add(g, line(2));
  shape* b = Add(g, line(3, px(20)));
  select(a, {0, 1});
  select(b, {0, 1, 2});
  kill_control_points(cur, true);
  EXPECT_FALSE(cur->has_members());
  undo(false);
  // g is the pointer taken before the deletion, so undo must link the same group back in with both
  // shapes, not a copy of it.
  EXPECT_EQ(countqueue(&g->members), 2);
}

TEST_F(PathEditTest, CuttingWithoutMemoryLeavesTheShapeWhole) {
  // Fail each allocation in turn: the cut is made whole or not at all, never in part.
  ScopedRestore<PictureState> memory{picture_state};
  bool succeeded = false;
  // The round in which nothing is refused ends the loop. The limit of 40 only stops a cut that
  // fails every time.
  for (int fail = 1; fail < 40 && !succeeded; ++fail) {
    SCOPED_TRACE(fail);
    Fresh();
    shape* s = Add(cur, line(7));
    select(s, {2, 4});
    picturetest::HostLog::alerts.clear();
    allocations = 0;
    fail_at = fail;
    // The counting allocator is in place only while the command runs, so setting up the shape uses
    // none of the count and the checks afterwards are not refused memory.
    picture_state.shape_memory = counting;
    kill_control_points(cur, true);
    picture_state.shape_memory = nullptr;
    std::vector<shape*> const now = shapes();
    // Removing anchors 2 and 4 of seven leaves 0 to 10, 30 alone, and 50 to 60, so three shapes
    // mean that the cut went through.
    succeeded = now.size() == 3;
    if (!succeeded) {
      ASSERT_EQ(now.size(), 1u) << "no piece is left behind";
      EXPECT_EQ(now[0]->point_count, 7);
      // Exactly one alert: a failure is reported, and only once, even though two new pieces were
      // wanted.
      EXPECT_EQ(picturetest::HostLog::alerts, std::vector<short>{kAlertOutOfMemory});
    }
  }
  EXPECT_TRUE(succeeded);
}

TEST_F(PathEditTest, AddAndRemoveOnePointUnderThePointer) {
  shape* s = Add(cur, rectangle(0, 0, px(100), px(100)));
  int32_t const on_edge[2] = {0, px(50)}, corner[2] = {0, 0}, nowhere[2] = {px(50), px(50)};
  EXPECT_FALSE(control_point_add(cur, corner, 65536)) << "an anchor is there";
  EXPECT_FALSE(control_point_add(cur, nowhere, 65536));
  // Each refused click beeps once.
  EXPECT_EQ(beeps, 2);
  ASSERT_TRUE(control_point_add(cur, on_edge, 65536));
  ASSERT_EQ(s->point_count, 5);
  // The rectangle's first side runs from (0, 0) to (0, 100), so the anchor added at y 50 goes in
  // right after record 0, and the corner at y 100 moves on to index 2.
  EXPECT_EQ((pt{s->points[1].anchor[0], s->points[1].anchor[1]}), (pt{0, px(50)}));
  EXPECT_TRUE(s->points[1].flags & kAnchorSelected);
  EXPECT_FALSE(control_point_sub(cur, nowhere, 65536));
  ASSERT_TRUE(control_point_sub(cur, corner, 65536));
  EXPECT_EQ(s->point_count, 4);
  EXPECT_EQ(s->points[0].anchor[1], px(50)) << "the new point is now the first";
  // Adding and removing were separate steps, so two undos are needed to get back to the four
  // corners.
  undo(false);
  undo(false);
  EXPECT_EQ(s->point_count, 4);
  EXPECT_EQ(s->points[1].anchor[1], px(100));
  shape* lone = Add(cur, polygon({{px(300), px(300)}}, true));
  int32_t const at[2] = {px(300), px(300)};
  ASSERT_TRUE(control_point_sub(cur, at, 65536));
  // The one shape left is the rectangle; the path made of a single anchor is gone and does not
  // linger empty.
  EXPECT_EQ(shapes().size(), 1u) << "removing the only anchor deletes the shape";
  (void)lone;
}

TEST_F(PathEditTest, ReversingRunsEachSegmentBackwards) {
  shape* s = outline(
      {record({0, 0}, {px(5), px(-5)}, {px(15), px(-5)}),
       record({px(20), 0}, {px(25), px(5)}, {px(35), px(5)}), record({px(40), 0}, {px(40), 0}, {px(40), 0})},
      true);
  reverse_edges(s);
  EXPECT_EQ(xs(s), (std::vector<int32_t>{40, 20, 0}));
  // The segment that ran from x 20 to 40 now runs back, so its two wings change places: (35, 5)
  // leaves the anchor at 40 and (25, 5) arrives at 20.
  EXPECT_EQ((pt{s->points[0].wing1[0], s->points[0].wing1[1]}), (pt{px(35), px(5)}));
  EXPECT_EQ((pt{s->points[0].wing2[0], s->points[0].wing2[1]}), (pt{px(25), px(5)}));
  EXPECT_EQ((pt{s->points[1].wing1[0], s->points[1].wing1[1]}), (pt{px(15), px(-5)}));
  EXPECT_EQ(s->points[0].flags & kSegmentKindMask, kSegmentBezier);
  EXPECT_EQ(s->points[2].flags & kSegmentKindMask, 0u);
  // The last anchor has no segment left to take an outgoing wing from. Its incoming wing is now
  // (5, -5), and mirrored about the anchor at (0, 0) that gives (-5, 5).
  EXPECT_EQ((pt{s->points[2].wing1[0], s->points[2].wing1[1]}), (pt{px(-5), px(5)}))
      << "mirrors its incoming wing";
  EXPECT_EQ(s->points[3].anchor[0], s->points[0].anchor[0]);
  // This shape was not added to a document, so the test has to dispose of it itself.
  dispose_cruiser(s);
}

TEST_F(PathEditTest, JoiningEndPoints) {
  ScopedRestore<shapes_prefs> prefs{shapes_preferences};
  // With only this bit set, closing a path should fill it and not stroke it, which the last part
  // of the test checks.
  shapes_preferences.tool_flags = kClosingFills;
  struct Case {
    char const* what;
    int32_t gap;     // between the first path's end and the second's start
    bool first_end;  // the first path's first anchor is the selected one
    bool one_path;
    std::vector<int32_t> xs;
  } const cases[] = {
      {"touching ends share their anchor", 0, false, false, {0, 10, 20, 30, 40}},
      {"apart, a straight segment bridges them", px(5), false, false, {0, 10, 20, 25, 35, 45}},
      {"the first path turned so its selected end comes last", px(5), true, false, {20, 10, 0, 25, 35, 45}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    shape* a = Add(cur, line(3));
    shape* b = Add(cur, line(3));
    // Anchors and wings have to move together, or the segments would no longer be straight. The
    // loop runs over all of points, so the closing copy moves as well. With a gap of 5 the second
    // path's anchors are at 25, 35 and 45.
    for (control_point& r : b->points)
      for (int32_t* p : {r.anchor, r.wing1, r.wing2}) p[0] += px(20) + c.gap;
    select(a, {short(c.first_end ? 0 : 2)});
    select(b, {0});
    ASSERT_TRUE(join_legal(cur));
    ASSERT_TRUE(join_cpts(cur));
    ASSERT_EQ(shapes().size(), 1u);
    // The first shape takes in the second. With touching ends the two anchors at x 20 become one,
    // giving five; otherwise all six stay.
    EXPECT_EQ(xs(a), c.xs);
    EXPECT_TRUE(a->is_open_path());
    undo(false);
    EXPECT_EQ(shapes().size(), 2u);
    EXPECT_EQ(a->point_count, 3);
  }
  // Both selected ends now belong to one path, so joining closes it. The ends are 20 pixels apart,
  // so no anchor is merged and the count stays at 3.
  Fresh();
  shape* s = Add(cur, line(3));
  select(s, {0, 2});
  ASSERT_TRUE(join_cpts(cur));
  EXPECT_FALSE(s->is_open_path());
  EXPECT_EQ(s->point_count, 3);
  EXPECT_TRUE(s->filled()) << "the closing preferences apply";
  EXPECT_FALSE(s->stroked());
  // The last anchor of the open path had no segment. Closed, it carries the one that leads back to
  // the first anchor.
  EXPECT_EQ(s->points[2].flags & kSegmentKindMask, kSegmentBezier);
  undo(false);
  EXPECT_TRUE(s->is_open_path());
  EXPECT_FALSE(s->filled());
  s->points[0].flags &= ~kAnchorSelected;
  EXPECT_FALSE(join_legal(cur)) << "one anchor";
}

TEST_F(PathEditTest, AveragingYOnlyPutsTheAnchorsOnOneRowAndLeavesTheWings) {
  shape* s = Add(cur, polygon({{0, 0}, {px(10), px(30)}, {px(20), px(60)}, {px(30), 0}}, true));
  select(s, {0, 1, 2});
  // A copy, since the averaging changes the points in place.
  control_points const before = s->points;
  average_state = {false, true};
  ASSERT_TRUE(average_legal(cur));
  ASSERT_TRUE(do_average(cur));
  for (short i = 0; i < 3; ++i) {
    // The mean of 0, 30 and 60. Only the three selected anchors count; the fourth, at y 0, would
    // have pulled it down to 22.5.
    EXPECT_EQ(s->points[size_t(i)].anchor[1], px(30)) << i;
    EXPECT_EQ(s->points[size_t(i)].anchor[0], before[size_t(i)].anchor[0]);
    EXPECT_EQ(s->points[size_t(i)].wing1[1], before[size_t(i)].wing1[1]);
  }
  EXPECT_EQ(s->points[3].anchor[1], 0) << "an unselected anchor stays";
  undo(false);
  EXPECT_EQ(s->points[1].anchor[1], px(30));
  EXPECT_EQ(s->points[2].anchor[1], px(60));
}

TEST_F(PathEditTest, ACompoundIsMadeAndReleasedInOneStepEach) {
  shape* big = Add(cur, rectangle(0, 0, px(100), px(100)));
  shape* hole = Add(cur, rectangle(px(20), px(20), px(40), px(40)));
  big->selected = hole->selected = true;
  EXPECT_FALSE(release_compound_legal(cur));
  ASSERT_TRUE(make_compound_legal(cur));
  ASSERT_TRUE(make_compound(cur));
  EXPECT_EQ(shapes().size(), 1u);
  // The lower of the two shapes stays in the document, and the one above it becomes its subshape.
  EXPECT_EQ(static_cast<shape*>(big->subshapes.next), hole);
  EXPECT_TRUE(shape_is_compound(big));
  big->selected = true;
  ASSERT_TRUE(release_compound_legal(cur));
  ASSERT_TRUE(release_compound(cur));
  // The hole returns to its place just above the shape that held it, so the layer order is the one
  // before the compound was made.
  EXPECT_EQ(shapes(), (std::vector<shape*>{big, hole}));
  EXPECT_FALSE(shape_is_compound(big));
  undo(false);
  EXPECT_TRUE(shape_is_compound(big)) << "undo of the release";
  undo(false);
  EXPECT_EQ(shapes(), (std::vector<shape*>{big, hole})) << "undo of the make";
  // An open shape has no inside to combine, so a single one among the selected shapes is enough to
  // forbid the command.
  hole->flags |= kShapeOpen;
  big->selected = hole->selected = true;
  EXPECT_FALSE(make_compound_legal(cur)) << "an open shape";
}

TEST_F(PathEditTest, ScissorsOpenAClosedCompoundAndCutAnOpenPathInTwo) {
  shape* big = Add(cur, rectangle(0, 0, px(100), px(100)));
  shape* hole = rectangle(px(20), px(20), px(40), px(40));
  // The hole is linked in by hand and not through make_compound, so the cut is the only step to
  // undo. The bounds are then computed here as well.
  insqueue(big->subshapes.prev, hole);
  big->flags |= kCruiserFilled;
  hole->flags |= kCruiserFilled;
  shape_bounds(big);
  int32_t const edge[2] = {0, px(50)};
  ASSERT_TRUE(scissors_click(cur, edge, 65536));
  EXPECT_TRUE(big->is_open_path());
  EXPECT_FALSE(big->filled());
  ASSERT_EQ(big->point_count, 6) << "four corners, the cut, and the cut again at the end";
  // The path starts and ends at the cut, so both end anchors lie on the same spot although the
  // path is open.
  EXPECT_EQ((pt{big->points[0].anchor[0], big->points[0].anchor[1]}), (pt{0, px(50)}));
  EXPECT_EQ((pt{big->points[5].anchor[0], big->points[5].anchor[1]}), (pt{0, px(50)}));
  EXPECT_EQ(big->points[5].flags & kSegmentKindMask, 0u);
  EXPECT_EQ(shapes(), (std::vector<shape*>{big, hole})) << "the hole is released";
  EXPECT_FALSE(hole->filled());
  // The single undo has to put the hole back inside, close the outline, drop the two added anchors
  // and restore both fills.
  undo(false);
  EXPECT_TRUE(shape_is_compound(big));
  EXPECT_FALSE(big->is_open_path());
  EXPECT_EQ(big->point_count, 4);
  EXPECT_TRUE(big->filled());
  EXPECT_TRUE(hole->filled());

  // A cut on the hole's outline takes the hole out and opens it.
  int32_t const on_hole[2] = {px(30), px(40)};
  ASSERT_TRUE(scissors_click(cur, on_hole, 65536));
  EXPECT_FALSE(shape_is_compound(big));
  EXPECT_TRUE(hole->is_open_path());
  EXPECT_FALSE(big->is_open_path());

  Fresh();
  shape* l = Add(cur, line(5));
  int32_t const end[2] = {0, 0}, middle[2] = {px(20), 0};
  EXPECT_FALSE(scissors_click(cur, end, 65536)) << "an end of an open path";
  ASSERT_TRUE(scissors_click(cur, middle, 65536));
  std::vector<shape*> const two = shapes();
  ASSERT_EQ(two.size(), 2u);
  // Cutting at an anchor removes nothing: the anchor at x 20 becomes the end of one piece and the
  // start of the other. The original shape keeps the first part, and the rest is a new layer above
  // it.
  EXPECT_EQ(xs(two[0]), (std::vector<int32_t>{0, 10, 20}));
  EXPECT_EQ(xs(two[1]), (std::vector<int32_t>{20, 30, 40}));
  EXPECT_EQ(two[0], l);
  EXPECT_EQ(l->points[2].flags & kSegmentKindMask, 0u);
  undo(false);
  EXPECT_EQ(shapes().size(), 1u);
  EXPECT_EQ(l->point_count, 5);
}

TEST_F(PathEditTest, DuplicatePlacesTheCopyThroughTheDuplicateTransform) {
  ScopedRestore<ref_trans> saved{dup_transform()};
  // Starts from empty copy hooks, which the next line fills with those for shapes. The earlier set
  // returns when the test ends.
  ScopedHook<LayerCopyHooks> copies{layer_copy_hooks(), LayerCopyHooks{}};
  app::install_shape_copies();
  shape* s = Add(cur, rectangle(px(10), px(20), px(50), px(40)));
  EXPECT_FALSE(duplicate(cur)) << "no current layer";
  s->selected = true;
  // duplicate works on the current layer, and selecting the shape does not make it that, so both
  // are set. They are set again below, after the undo.
  set_floating_picture(cur, s);
  ASSERT_TRUE(duplicate(cur));
  std::vector<shape*> two = shapes();
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], s);
  shape* copy = two[1];
  EXPECT_EQ(cur->current_layer, copy);
  EXPECT_FALSE(s->selected);
  EXPECT_EQ((pt{copy->points[0].anchor[0], copy->points[0].anchor[1]}), (pt{px(110), px(120)}))
      << "100 pixels right and 100 down";
  EXPECT_EQ(copy->points[4].anchor[0], px(110)) << "the closing copy moves too";
  undo(false);
  EXPECT_EQ(shapes().size(), 1u);

  // Twice as wide about the source's centre (30, 30), no offset.
  set_dup_transform(0, 0, 2 * 65536, 65536, 0, 0);
  s->selected = true;
  set_floating_picture(cur, s);
  ASSERT_TRUE(duplicate(cur));
  copy = shapes()[1];
  // Each x moves to 30 + 2 * (x - 30), so 10 becomes -10 and 50 becomes 70, while y keeps its
  // value. Scales are 16.16 fixed point, which makes 2 * 65536 a factor of two.
  EXPECT_NEAR(copy->points[0].anchor[0] / 65536.0, -10, 1e-3);
  EXPECT_NEAR(copy->points[2].anchor[0] / 65536.0, 70, 1e-3);
  EXPECT_NEAR(copy->points[1].anchor[1] / 65536.0, 40, 1e-3);
}

TEST_F(PathEditTest, TheStepsPrintAndReadBack) {
  for (char const* line :
       {"make_compound_path", "release_compound_paths", "delete_control_points sever 1",
        "control_point_add x 12.50000 y -3.00000", "control_point_sub x  0.00000 y  7.25000",
        "scissors_click x  1.00000 y  2.00000", "join", "duplicate_shapes", "average_points x 0 y 1"}) {
    SCOPED_TRACE(line);
    picturetest::Bytes const stored = Parse(line);
    ASSERT_FALSE(stored.empty());
    std::string const printed = picturetest::print_stream(stored);
    // The printed text must match to the last blank, including the padding before shorter numbers.
    // The reading back then drops the final newline, because Parse takes a single bare line.
    EXPECT_EQ(printed, std::string(line) + "\n");
    EXPECT_EQ(Parse(printed.substr(0, printed.size() - 1)), stored);
  }
  // Switches are brought to 0 or 1 when read: 5 is stored as 1 for sever, and -3 is stored as 0
  // for x below.
  EXPECT_EQ(picturetest::print_stream(Parse("delete_control_points sever 5")),
            "delete_control_points sever 1\n");
  EXPECT_EQ(picturetest::print_stream(Parse("average_points x -3 y 0")), "average_points x 0 y 0\n");
  // In turn, a value is missing, there is one too many, and the two names come in the wrong order.
  for (char const* bad :
       {"control_point_add x 1", "delete_control_points sever 1 2", "average_points y 1 x 1"}) {
    // Cleared before each line, so that each starts with no error on record.
    reset_script_parse_error();
    EXPECT_TRUE(Parse(bad).empty()) << bad;
  }
}

TEST_F(PathEditTest, PlaybackDeletesTheSelectedPointsAndRecordsAgain) {
  shape* s = Add(cur, line(5));
  select(s, {2});
  picturetest::Bytes const stored = Parse("delete_control_points sever 0");
  // This writer is opened for recording, so the step that playback runs is written down again
  // while it is carried out.
  auto again = open_memory_writer(true);
  ASSERT_TRUE(picturetest::run_stream(stored, kHandlerPlayBack));
  // With sever 0 the path is healed: one shape with four anchors. A cut would have left two
  // anchors on either side of the gap.
  EXPECT_EQ(s->point_count, 4);
  EXPECT_EQ(picturetest::bytes_of(*again), stored);
}

}  // namespace
