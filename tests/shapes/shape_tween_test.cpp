// Blend: the ramp and colour arithmetic, which selections can be blended, the in-between groups
// the command makes (their place, outlines, strokes and colours), matching outlines of unlike
// anchor counts, and the "blend" step printed, parsed and played back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "app/shapes/ShapeHooks.h"
#include "picture/hooks/LayerCopyHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/GroupBounds.h"
#include "picture/tree_fixture.h"
#include "picture/undo_test_support.h"
#include "raster/colour/ColourModel.h"
#include "scripting/ScriptErrors.h"
#include "scripting/script_stream_support.h"
#include "shape_fixture.h"
#include "shapes/ShapeBezier.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeCreate.h"
#include "shapes/tween/ShapeTween.h"
#include "shapes/tween/ShapeTweenToken.h"
#include "shapes/tween/TweenGeometry.h"
#include "shapes/tween/TweenMath.h"

namespace {

using namespace shapetest;

// Checks blending from its arithmetic up to the whole command. The first tests call the fraction,
// colour and outline functions directly. BlendTest puts selected shapes in a document, sets the
// global tween_state, runs tweenproc and reads the copies from the group it inserts, the first
// copy being nearest the later shape. The last tests send such settings through script text,
// stored bytes and playback. BlendTest resets tween_state before each test, since the tests change
// it freely.
TEST(TweenMath, TheRampSpacesTheCopies) {
  struct Case {
    char const* what;
    double f, slope;
    short ramp;
    // Expected values are fractions of 65536. Ease in squares f, 0.5 giving 0.25 or 16384, and
    // ease out mirrors it to 0.75. Ease in and out fits 3f^2 - 2f^3: a quarter gives 0.1875 -
    // 0.03125 = 0.15625, or 10240. Perspective 10 agrees with log10(1 + 9 x 0.5) = 0.7404, or
    // 48520.
    int32_t expected;
  } const cases[] = {
      {"linear, first of three", 0.25, 1.0, kRampLinear, 16384},
      {"linear, middle of three", 0.5, 1.0, kRampLinear, 32768},
      {"linear, last of three", 0.75, 1.0, kRampLinear, 49152},
      {"perspective 10 bends the middle to 0.74", 0.5, 10.0, kRampLinear, 48520},
      {"ease in: the single copy of count 1 lies a quarter of the way", 0.5, 1.0, kRampEaseIn, 16384},
      {"ease out", 0.5, 1.0, kRampEaseOut, 49152},
      {"ease in and out keeps the middle", 0.5, 1.0, kRampEaseInOut, 32768},
      {"ease in and out, a quarter", 0.25, 1.0, kRampEaseInOut, 10240},
  };
  for (Case const& c : cases) EXPECT_EQ(tween_fraction(c.f, c.slope, c.ramp), c.expected) << c.what;
}

TEST(TweenMath, PointsOpacitiesAndChannelsMixAtTheFraction) {
  int32_t const p[2] = {px(10), px(-10)}, q[2] = {px(30), px(10)};
  int32_t out[2];
  // The last argument is the weight of the second point: 16384 is a quarter, so x is 10 + 20 / 4 =
  // 15 and y is -10 + 20 / 4 = -5.
  tween_points(out, p, q, 16384);
  EXPECT_EQ((pt{out[0], out[1]}), (pt{px(15), px(-5)}));
  EXPECT_EQ(tween_opacity(65535, 65535, 32768), 65534) << "two truncated halves";
  EXPECT_EQ(tween_opacity(65535, 0, 32768), 32767);
  // A channel rounds where an opacity truncates: half of 255 is 127.5 and becomes 0x80, while half
  // of 65535 above becomes 32767.
  EXPECT_EQ(tween_color(0xFF0000, 0x0000FF, 32768, kBlendRGB), 0x800080u);
  EXPECT_EQ(tween_color(0x102030, 0x102030, 40000, kBlendRGB), 0x102030u);
  EXPECT_EQ(tween_color(0xFF0000, 0x0000FF, 32768, 7), 0u) << "no such colour space";
}

TEST(TweenMath, TheHueTurnsTheWayTheSpaceSays) {
  // Hue 200 to hue 10: up through 255 and 0, or down through the middle of the circle.
  uint32_t const from = hsv2rgb(200u << 24 | 255u << 16 | 128u << 8);
  uint32_t const to = hsv2rgb(10u << 24 | 255u << 16 | 128u << 8);
  // Going up from 200 to 10 passes the wrap and covers about 66 steps, so a quarter of the way is
  // near 216; going down covers 190, so a quarter is 200 - 47.5, about 152.
  struct Case {
    short space;
    int32_t t;
    int hue;
  } const cases[] = {
      {kBlendHueUp, 16384, 216},  {kBlendHueUp, 32768, 233},   {kBlendHueUp, 49152, 249},
      {kBlendHueUp, 58982, 2},    {kBlendHueDown, 16384, 152}, {kBlendHueDown, 32768, 105},
      {kBlendHueDown, 49152, 57},
  };
  for (Case const& c : cases) {
    int const hue = int(rgb2hsv(tween_color(from, to, c.t, c.space)) >> 24);
    // The difference is taken both ways round the circle and the smaller kept, so hues 255 and 1
    // are 2 apart, not 254. Two steps are allowed because the hue goes through 8-bit RGB and back.
    int const off = std::min((hue - c.hue + 256) % 256, (c.hue - hue + 256) % 256);
    EXPECT_LE(off, 2) << "space " << c.space << " at " << c.t << ": hue " << hue;
  }
}

class TweenGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(init_bez()); }
};

TEST_F(TweenGeometryTest, AddPointSplitsStraightAndCurvedSegments) {
  shape* s = rectangle(0, 0, px(100), px(100));  // anchors (0,0) (0,100) (100,100) (100,0)
  // Segment 1 runs from (0, 100) to (100, 100); a quarter along it the new anchor goes in as
  // record 2 and the later records move up by one.
  ASSERT_TRUE(add_point(s, 1, 16384));
  ASSERT_EQ(s->point_count, 5);
  control_point const& fresh = s->points[2];
  EXPECT_EQ((pt{fresh.anchor[0], fresh.anchor[1]}), (pt{px(25), px(100)}));
  EXPECT_EQ(fresh.flags, kSegmentBezier);
  // The straight segment has become two curves that still trace it: the control points checked
  // here lie on the line, at the middles of 0 to 25 and of 25 to 100.
  EXPECT_EQ((pt{s->points[1].wing2[0], s->points[1].wing2[1]}), (pt{px(12.5), px(100)}));
  EXPECT_EQ((pt{fresh.wing1[0], fresh.wing1[1]}), (pt{px(62.5), px(100)}));
  EXPECT_EQ((pt{s->points[3].anchor[0], s->points[3].anchor[1]}), (pt{px(100), px(100)}));
  EXPECT_EQ(s->points[5].anchor[0], s->points[0].anchor[0]) << "closing copy rewritten";
  // The closing segment (last record to record 0).
  ASSERT_TRUE(add_point(s, 4, 32768));
  EXPECT_EQ((pt{s->points[5].anchor[0], s->points[5].anchor[1]}), (pt{px(50), 0}));
  // The outline now has six segments, 0 to 5; record 6 is the closing copy and starts none.
  EXPECT_FALSE(add_point(s, 6, 100)) << "no segment 6";
  dispose_cruiser(s);

  // A quarter circle split in the middle lands on the curve's midpoint.
  shape* c = outline({record({0, px(100)}, {px(55), px(100)}, {px(100), px(55)}),
                      record({px(100), 0}, {px(100), 0}, {0, px(100)})});
  ASSERT_TRUE(add_point(c, 0, 32768));
  // At one half a cubic gives (p0 + 3 p1 + 3 p2 + p3) / 8, here (0 + 165 + 300 + 100) / 8 = 70.625
  // for x, and the same for y by symmetry.
  EXPECT_NEAR(c->points[1].anchor[0] / 65536.0, 70.625, 0.05);
  EXPECT_NEAR(c->points[1].anchor[1] / 65536.0, 70.625, 0.05);
  dispose_cruiser(c);
}

TEST_F(TweenGeometryTest, OrientTopStartsAtTheLowestPoint) {
  // A triangle with its lowest corner third: it becomes record 0.
  shape* t = polygon({{0, 0}, {px(50), px(10)}, {px(20), px(80)}});
  orient_top(t);
  EXPECT_EQ((pt{t->points[0].anchor[0], t->points[0].anchor[1]}), (pt{px(20), px(80)}));
  EXPECT_EQ(t->points[3].anchor[1], px(80)) << "closing copy";
  dispose_cruiser(t);
  // A flat bottom starting the outline: the start moves to the middle of that edge.
  shape* r = polygon({{0, px(50)}, {px(40), px(50)}, {px(40), 0}, {0, 0}});
  orient_top(r);
  // Both ends of the bottom edge share y = 50, so a new anchor is inserted at its middle, x = 20,
  // which raises the count from 4 to 5.
  ASSERT_EQ(r->point_count, 5);
  EXPECT_EQ((pt{r->points[0].anchor[0], r->points[0].anchor[1]}), (pt{px(20), px(50)}));
  dispose_cruiser(r);
  shape* open = polygon({{0, 0}, {px(5), px(90)}, {px(9), 0}}, true);
  orient_top(open);
  EXPECT_EQ(open->points[0].anchor[1], 0) << "open outlines are left alone";
  dispose_cruiser(open);
}

TEST_F(TweenGeometryTest, EqualizeGivesBothOutlinesAnchorsAtTheSameFractions) {
  struct Case {
    char const* what;
    shape* a;
    shape* b;
    short anchors;  // both afterwards; 0: more than either had
  } const cases[] = {
      {"two squares keep their four", rectangle(0, 0, px(10), px(10)), rectangle(px(50), 0, px(90), px(40)),
       4},
      {"a wide rectangle against a square", rectangle(0, 0, px(200), px(50)), rectangle(0, 0, px(50), px(50)),
       0},
      {"four anchors against six", rectangle(0, 0, px(60), px(60)),
       polygon({{0, 0}, {0, px(30)}, {0, px(60)}, {px(60), px(60)}, {px(60), px(30)}, {px(60), 0}}), 0},
  };
  // Measured from record 0, the wide rectangle's corners lie at 0.1, 0.5 and 0.6 of its length of
  // 500 and the square's at 0.25, 0.5 and 0.75, so each needs anchors where the other has them.
  // equalize changes both shapes in place.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    equalize(c.a, c.b);
    EXPECT_EQ(c.a->point_count, c.b->point_count);
    if (c.anchors) EXPECT_EQ(c.a->point_count, c.anchors);
    else EXPECT_GT(c.a->point_count, 4);
    // Anchor k of both lies at the same fraction of length.
    double const la = eq_arc_length(c.a), lb = eq_arc_length(c.b);
    double ra = 0, rb = 0;
    // The loop stops before the last segment, whose end is the start again and so lies at 1 in
    // both. Running sums are compared as shares of each shape's own length, since the sizes
    // differ.
    for (short k = 0; k + 1 < c.a->point_count; ++k) {
      ra += arc_length(&c.a->points[size_t(k)]);
      rb += arc_length(&c.b->points[size_t(k)]);
      EXPECT_NEAR(ra / la, rb / lb, 0.011) << "anchor " << k + 1;
    }
    dispose_cruiser(c.a);
    dispose_cruiser(c.b);
  }
}

class BlendTest : public picturetest::UndoTest {
 protected:
  // Members are constructed before SetUp and destroyed after TearDown, so tween_state is saved
  // below before it is reset here, and put back once the scripts are shut down.
  void SetUp() override {
    UndoTest::SetUp();
    app::install_shape_geometry_hooks();
    app::install_shape_copies();
    ASSERT_TRUE(init_bez());
    static script_handler const handlers[] = {proc_tween};
    ASSERT_TRUE(initialize_scripts(handlers));
    reset_script_parse_error();
    tween_state = tween_settings{};
  }
  void TearDown() override {
    terminate_scripts();
    UndoTest::TearDown();
  }
  // The shape joins the end of the group's list, so of two added shapes the first is the earlier
  // one, towards which the copies run.
  shape* Add(cruiser_group* g, shape* s, bool selected = true) {
    picturetest::add(g, s);
    recompute_shape_bounds(s);
    s->selected = selected;
    return s;
  }
  static shape* oval(int32_t l, int32_t t, int32_t r, int32_t b) {
    auto* s = new shape;
    EXPECT_EQ(allocate_shape_points(s, 4), 0);
    int32_t const box[4] = {l, t, r, b};
    bounds_to_oval_shape(box, s);
    return s;
  }
  // The list is a ring whose head is the group's own members field, which is not an item, so the
  // walk ends on coming back to it. The cast holds just for groups whose members are all shapes.
  std::vector<shape*> members_of(cruiser_group* g) {
    std::vector<shape*> out;
    for (queue* q = g->members.next; q != &g->members; q = q->next) out.push_back(static_cast<shape*>(q));
    return out;
  }
  // Takes the smallest anchor x rather than a fixed record, so the answer does not depend on which
  // corner an outline starts from. Control points are not looked at, which is enough for straight
  // sides.
  static int32_t leftmost(shape const* s) {
    int32_t x = s->points[0].anchor[0];
    for (short k = 0; k < s->point_count; ++k) x = std::min(x, s->points[size_t(k)].anchor[0]);
    return x;
  }
  picturetest::Bytes Parse(std::string const& line) {
    auto writer = open_memory_writer(false);
    bool const ok = picturetest::parse_script_line(writer.get(), line);
    return ok ? picturetest::bytes_of(*writer) : picturetest::Bytes{};
  }
  ScopedRestore<tween_settings> settings{tween_state};
  ScopedHook<LayerCopyHooks> copies{layer_copy_hooks(), LayerCopyHooks{}};
  ScopedHook<ShapeRendererHooks> renderer{shape_renderer_hooks(), ShapeRendererHooks{}};
};

TEST_F(BlendTest, WhatCanBeBlended) {
  EXPECT_EQ(tween_legal(nullptr), kTweenTooFew);
  shape* a = Add(doc, rectangle(0, 0, px(10), px(10)));
  EXPECT_EQ(tween_legal(doc), kTweenTooFew) << "one item";
  shape* b = Add(doc, polygon({{0, 0}, {px(5), px(9)}, {px(9), 0}}));
  EXPECT_EQ(tween_legal(doc), kTweenLegal) << "the anchor counts do not matter";
  b->flags |= kShapeOpen;
  EXPECT_EQ(tween_legal(doc), kTweenNotBlendable) << "open against closed";
  b->flags &= ~kShapeOpen;
  cruiser_group* g = picturetest::add(doc, make_empty_cruiser_group());
  shape* inner = Add(g, rectangle(0, 0, px(3), px(3)));
  g->open = true;
  EXPECT_EQ(tween_legal(doc), kTweenNotBlendable) << "a shape inside an open group is one level deeper";
  inner->selected = false;
  g->selected = true;
  EXPECT_EQ(tween_legal(doc), kTweenNotBlendable) << "a shape and a group";
  // With both shapes deselected the group is the one selected item left, so the answer goes back
  // to too few.
  a->selected = b->selected = false;
  EXPECT_EQ(tween_legal(doc), kTweenTooFew);
}

TEST_F(BlendTest, TwoRectanglesGiveThreeCopiesAtQuartersBeforeTheEarlierOne) {
  shape* lower = Add(doc, rectangle(0, 0, px(100), px(100)));
  shape* upper = Add(doc, rectangle(px(200), 0, px(300), px(100)));
  tween_state.count = 3;
  control_points const before = upper->points;
  ASSERT_TRUE(tweenproc(doc));
  auto* group = static_cast<cruiser_group*>(static_cast<cruiser*>(doc->members.next));
  ASSERT_TRUE(kind_of(group).group) << "inserted just before the earlier rectangle";
  EXPECT_EQ(group->members.prev->next, &group->members);
  EXPECT_EQ(static_cast<cruiser*>(group->next), lower);
  EXPECT_TRUE(group->selected);
  std::vector<shape*> const copies = members_of(group);
  ASSERT_EQ(copies.size(), 3u);
  // The copies run from the later shape at 200 towards the earlier one at 0, in steps of a
  // quarter: 200 - 50 = 150, then 100 and 50.
  int32_t const lefts[3] = {px(150), px(100), px(50)};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(copies[size_t(i)]->point_count, 4);
    EXPECT_EQ(leftmost(copies[size_t(i)]), lefts[i]) << "copy " << i;
  }
  EXPECT_EQ(group->bounds.left, 50);
  EXPECT_EQ(group->bounds.right, 250);
  EXPECT_EQ(upper->points.size(), before.size()) << "the selected shapes keep their outlines";
  EXPECT_EQ(upper->points[0].anchor[0], before[0].anchor[0]);
  EXPECT_EQ(stacks(doc).first, 1);
  undo(false);
  EXPECT_EQ(countqueue(&doc->members), 2) << "one undo takes the group away";
}

TEST_F(BlendTest, RampTwoCountOneMovesTheOutlineAQuarterAndTheColoursHalfway) {
  shape* lower = Add(doc, rectangle(px(80), 0, px(180), px(100)));
  shape* upper = Add(doc, rectangle(0, 0, px(100), px(100)));
  for (shape* s : {lower, upper}) s->flags |= kCruiserFilled | kCruiserStroked;
  lower->fill_color = 0x0000FF, upper->fill_color = 0xFF0000;
  lower->stroke_width = px(12), upper->stroke_width = px(4);
  lower->fill_opacity = 0, upper->fill_opacity = 65535;
  tween_state.count = 1;
  tween_state.ramp_kind = kRampEaseIn;
  ASSERT_TRUE(tweenproc(doc));
  shape* copy = members_of(static_cast<cruiser_group*>(static_cast<cruiser*>(doc->members.next)))[0];
  // Outline and stroke width use the ramped fraction, 0.5 squared = 0.25: left is 80 / 4 = 20 and
  // width is 4 + 8 / 4 = 6. Colour and opacity use the plain 0.5.
  EXPECT_EQ(leftmost(copy), px(20)) << "0.25 of the way from the upper to the lower";
  EXPECT_EQ(copy->stroke_width, px(6));
  EXPECT_EQ(copy->fill_color, 0x800080u);
  EXPECT_EQ(copy->fill_opacity, 32767);
}

TEST_F(BlendTest, AStrokeOnlyOneShapeHasGrowsFromWidthZeroInItsColour) {
  shape* lower = Add(doc, rectangle(0, 0, px(10), px(10)));
  shape* upper = Add(doc, rectangle(px(40), 0, px(50), px(10)));
  lower->flags |= kCruiserStroked;
  lower->stroke_width = px(8);
  lower->stroke_color = 0x00FF00;
  upper->stroke_color = 0x123456;
  tween_state.count = 3;
  ASSERT_TRUE(tweenproc(doc));
  std::vector<shape*> const copies =
      members_of(static_cast<cruiser_group*>(static_cast<cruiser*>(doc->members.next)));
  // The missing stroke counts as width 0, and a quarter, a half and three quarters of the way to 8
  // make 2, 4 and 6. The colour of the unstroked shape is not mixed in.
  int32_t const widths[3] = {px(2), px(4), px(6)};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(copies[size_t(i)]->stroked());
    EXPECT_EQ(copies[size_t(i)]->stroke_width, widths[i]);
    EXPECT_EQ(copies[size_t(i)]->stroke_color, 0x00FF00u);
  }
  EXPECT_FALSE(upper->stroked()) << "the unstroked shape stays as it was";
  EXPECT_EQ(upper->stroke_color, 0x123456u);
}

TEST_F(BlendTest, ARectangleAndAnOvalMatchTheirAnchorsByLength) {
  struct Case {
    char const* what;
    int32_t width;  // of the rectangle; the oval is 100 round
    bool added;
  } const cases[] = {{"a square and a circle keep four anchors", px(100), false},
                     {"a wide rectangle and a circle get more", px(300), true}};
  // The square's corners divide its length into quarters, as the circle's anchors do. The wide
  // rectangle's sides are 300 and 100 out of 800, so its corners cannot all meet the circle's and
  // anchors are added.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    shape* r = Add(doc, rectangle(0, 0, c.width, px(100)));
    shape* o = Add(doc, oval(px(400), 0, px(500), px(100)));
    tween_state.count = 3;
    ASSERT_TRUE(tweenproc(doc));
    // The document still holds the shapes of the previous case, so the group is looked for just
    // before r and not at the head of the list.
    auto* group = static_cast<cruiser_group*>(static_cast<cruiser*>(r->prev));
    ASSERT_TRUE(kind_of(group).group);
    for (shape* copy : members_of(group)) {
      if (c.added) EXPECT_GT(copy->point_count, 4);
      else EXPECT_EQ(copy->point_count, 4);
    }
    EXPECT_EQ(r->point_count, 4);
    EXPECT_EQ(o->point_count, 4);
    undo(false);
    // Left selected, these two would join the next case's pair in the blend.
    r->selected = o->selected = false;
  }
}

TEST_F(BlendTest, WithoutMatchingByLengthUnlikeAnchorCountsAreStillMatched) {
  // Either shape may have the more anchors: the copies are given that many, and never written
  // past (the sanitizer sees any write beyond a copy's records).
  struct Case {
    const char* what;
    bool manyFirst;
  } const cases[] = {{"the later shape has fewer anchors", true}, {"the later shape has more", false}};
  tween_state.count = 2;
  tween_state.arc_length = false;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // Nothing is undone between the cases, so the first case's shapes and new group are still in
    // the document; clearing the selection leaves the blend with the two shapes added next.
    for (queue* q = doc->members.next; q != &doc->members; q = q->next)
      static_cast<cruiser*>(q)->selected = false;
    auto many = [] {
      return polygon({{0, 0}, {0, px(30)}, {0, px(60)}, {px(60), px(60)}, {px(60), px(30)}, {px(60), 0}});
    };
    auto few = [] { return rectangle(px(100), 0, px(160), px(60)); };
    shape* earlier = Add(doc, c.manyFirst ? many() : few());
    shape* later = Add(doc, c.manyFirst ? few() : many());
    ASSERT_TRUE(tweenproc(doc));
    auto* made = static_cast<cruiser_group*>(static_cast<cruiser*>(earlier->prev));
    ASSERT_EQ(members_of(made).size(), 2u);
    for (shape* copy : members_of(made)) {
      EXPECT_EQ(copy->point_count, 6);
      // The bound is inclusive so that the closing copy is checked too. The sources span 0 to 60
      // and 100 to 160 in x, so a mix of their anchors has to lie in 0 to 160.
      for (short k = 0; k <= copy->point_count; ++k) {
        EXPECT_GE(copy->points[size_t(k)].anchor[0], 0);
        EXPECT_LE(copy->points[size_t(k)].anchor[0], px(160));
      }
    }
    EXPECT_EQ(earlier->point_count, c.manyFirst ? 6 : 4) << "the shapes keep their own points";
    EXPECT_EQ(later->point_count, c.manyFirst ? 4 : 6);
  }
}

TEST_F(BlendTest, TheStepPrintsParsesBackClampsAndRefusesBadText) {
  picturetest::Bytes const stored =
      Parse("blend perspective 10 count 3 ramp_kind 2 color_space 3 arc_length 0 align_starts 1");
  ASSERT_EQ(stored.size(), kTweenTokenLength);
  EXPECT_EQ(stored[1], kTokenTween);
  std::string const text = picturetest::print_stream(stored);
  EXPECT_EQ(text,
            "blend perspective 10.00000 count 3 ramp_kind 2 color_space 3 arc_length 0 align_starts 1\n");
  // The printed text ends in a newline, which is cut off before parsing; getting the same bytes
  // back shows that printing loses nothing of these settings.
  EXPECT_EQ(Parse(text.substr(0, text.size() - 1)), stored);
  // Out-of-range numbers are brought to the nearest limit instead of being refused: 500 copies
  // become 100, ramp 9 becomes 4, and -1 for align_starts becomes 0, not 1.
  EXPECT_EQ(picturetest::print_stream(Parse(
                "blend perspective 0 count 500 ramp_kind 9 color_space -3 arc_length 5 align_starts -1")),
            "blend perspective  0.01000 count 100 ramp_kind 4 color_space 1 arc_length 1 align_starts 0\n");
  for (char const* bad :
       {"blend perspective x count 3 ramp_kind 1 color_space 1 arc_length 1 align_starts 1",
        "blend perspective 1 count 3 ramp_kind 1 color_space 1 arc_length 1",
        "blend perspective 1 count 3 ramp_kind 1 color_space 1 arc_length 1 align_starts 1 7"}) {
    SCOPED_TRACE(bad);
    // Cleared for each line, so that the code checked below can come only from this parse.
    reset_script_parse_error();
    EXPECT_TRUE(Parse(bad).empty());
    EXPECT_NE(script_parse_error().code, 0);
  }
}

TEST_F(BlendTest, PlaybackBlendsWithTheStoredSettingsAndRefusesAnUnblendableSelection) {
  picturetest::Bytes const stored =
      Parse("blend perspective 1 count 2 ramp_kind 1 color_space 1 arc_length 1 align_starts 1");
  shape* a = Add(doc, rectangle(0, 0, px(10), px(10)));
  cruiser_group* g = picturetest::add(doc, make_empty_cruiser_group());
  Add(g, rectangle(px(20), 0, px(30), px(10)), false);
  compute_group_rect(g);
  g->selected = true;
  EXPECT_FALSE(picturetest::run_stream(stored, kHandlerPlayBack)) << "a shape and a group";
  EXPECT_EQ(countqueue(&doc->members), 2);
  EXPECT_EQ(stacks(doc).first, 0) << "no undo frame";

  g->selected = false;
  Add(doc, rectangle(px(40), 0, px(50), px(10)));
  // Set to a value unlike the stored one, so that the 2 read back can come only from the step.
  tween_state.count = 9;
  // Opened after the refused run, so it holds nothing but the step that succeeds.
  auto again = open_memory_writer(true);
  ASSERT_TRUE(picturetest::run_stream(stored, kHandlerPlayBack));
  EXPECT_EQ(tween_state.count, 2);
  auto* made = static_cast<cruiser*>(a->prev);
  ASSERT_TRUE(kind_of(made).group) << "the group stands just before the earlier shape";
  EXPECT_EQ(countqueue(&as_group(made)->members), 2);
  EXPECT_EQ(picturetest::bytes_of(*again), stored) << "recorded again as it plays";
}

}  // namespace
