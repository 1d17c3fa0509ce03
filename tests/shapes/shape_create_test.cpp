// New shapes: the template, the rectangle and oval outlines, make_shape under a failing allocator,
// create_shape's insertion with undo and its script step (text, print, playback, refusals), and the
// plug-in touches. Expected outlines are worked from the outline rules by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scripting/script_stream_support.h"
#include "picture/undo_test_support.h"
#include "framework/IndexString.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/PictureState.h"
#include "ScopedRestore.h"
#include "scripting/ScriptErrors.h"
#include "scripting/ScriptingHooks.h"
#include "shape_fixture.h"
#include "shapes/MakeShapeToken.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapeOrientation.h"
#include "shapes/ShapePluginTouch.h"
#include "shapes/ShapesState.h"

namespace {

using namespace shapetest;
using picturetest::Bytes;

// The names' formats, as the string table gives them.
unsigned char const* names(short list, short index) {
  // Pascal strings: the first byte is the length, so "Rectangle %d" starts with 12 (\x0c). A
  // changed text needs a new length byte. A hex escape also swallows any hex digit that follows
  // it, so a name beginning with A to F would have to be split from its length.
  static unsigned char const shape_fmt[] = "\x08Shape %d", rect_fmt[] = "\x0cRectangle %d",
                             oval_fmt[] = "\x07Oval %d", line_fmt[] = "\x07Line %d";
  if (list != kShapeNamesList) return nullptr;
  switch (index) {
    case 1:
      return shape_fmt;
    case 2:
      return rect_fmt;
    case 3:
      return oval_fmt;
    case 4:
      return line_fmt;
    default:
      return nullptr;
  }
}

// Reads point_count anchors and so leaves out the closing copy that a shape's points hold after
// the last one. A pt is horizontal first, then vertical, while a Rect is top, left, bottom, right.
std::vector<pt> anchors_of(shape const* s) {
  std::vector<pt> a;
  for (int i = 0; i < s->point_count; ++i)
    a.push_back({s->points[size_t(i)].anchor[0], s->points[size_t(i)].anchor[1]});
  return a;
}

// Gives each test a fresh template and the names' formats. The two ScopedRestore members are built
// before SetUp and destroyed after TearDown, so term_shape_defaults still sees the test's own
// state, and an allocator hook set by a test is gone before the next one.
class ShapeCreation : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    SetIndexStringSource(names);
    ASSERT_TRUE(init_shape_defaults());
  }
  void TearDown() override {
    term_shape_defaults();
    SetIndexStringSource(nullptr);
    UndoTest::TearDown();
  }
  ScopedRestore<ShapesState> restore_shapes{shapes_state};
  ScopedRestore<PictureState> restore_picture{picture_state};
  picturetest::HostLog host;
};

TEST_F(ShapeCreation, TheTemplateOfNewShapes) {
  shape const* d = shape_defaults;
  EXPECT_EQ(d->depth, 1);
  EXPECT_FALSE(d->selected);
  EXPECT_EQ(d->flags, 0x2u) << "filled";
  EXPECT_EQ(d->shape_type, 100);
  EXPECT_EQ(d->cap_join, 0x11);
  // Lengths are 16.16 fixed point: 3 << 16 is a stroke 3 pixels wide. The bounds expected of a
  // stroked shape further down rest on this width.
  EXPECT_EQ(d->stroke_width, 3 << 16);
  EXPECT_EQ(d->miter_limit, 7 << 16);
  EXPECT_EQ(d->flatness, 1);
  EXPECT_EQ(d->fill_opacity, 0xffff);
  EXPECT_EQ(d->stroke_opacity, 0xffff);
  EXPECT_EQ(d->fill_color, 0u);
  EXPECT_EQ(d->stroke_color, 0u);
}

TEST_F(ShapeCreation, ARectangleRunsDownTheLeftThenIsOrientedTheOtherWay) {
  // Dragged from (10, 10) to (20, 30) at 100 %: right and bottom one step further.
  Rect const r{10, 10, 31, 21};
  // The caller owns the shape that make_shape returns; it is in no document yet. Flags of -1 leave
  // the template's flags as they are.
  std::unique_ptr<shape> s(make_shape(doc, &r, kShapeRectangle, 4, -1));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(anchors_of(s.get()),
            (std::vector<pt>{{px(10), px(10)}, {px(10), px(31)}, {px(21), px(31)}, {px(21), px(10)}}));
  for (int i = 0; i < 4; ++i) {
    control_point const& c = s->points[size_t(i)];
    EXPECT_EQ(c.flags, 0x110000u);
    EXPECT_EQ(c.wing1[0], c.anchor[0]) << "straight: wing1 on its anchor";
    // The two wings are the control points of the segment from this anchor to the next, so wing2
    // belongs beside the next anchor. The remainder lets the last segment end at anchor 0.
    EXPECT_EQ(c.wing2[0], s->points[size_t((i + 1) % 4)].anchor[0]) << "wing2 on the next anchor";
    EXPECT_EQ(c.wing2[1], s->points[size_t((i + 1) % 4)].anchor[1]);
  }
  EXPECT_EQ(s->points[4].anchor[1], px(10)) << "the closing copy";
  // Turning the outline reverses the whole list: the old last anchor (21, 10) comes first and the
  // old first one last. The starting point is not kept.
  orient_shape(s.get(), 1);
  EXPECT_EQ(anchors_of(s.get()),
            (std::vector<pt>{{px(21), px(10)}, {px(21), px(31)}, {px(10), px(31)}, {px(10), px(10)}}));
  EXPECT_EQ(s->name.ToUTF8(), "Rectangle 1");
  EXPECT_EQ(s->shape_type, kShapeRectangle);
}

TEST_F(ShapeCreation, OvalWingsLieOnTheBoxAtTheGivenFraction) {
  // l 0, t 0, r 100, b 50 pixels: cx 50, cy 25. k(c, e) = trunc(c 29374 / 65536) + trunc(e 36162 / 65536).
  Rect const r{0, 0, 50, 100};
  std::unique_ptr<shape> s(make_shape(doc, &r, kShapeOval, 4, -1));
  ASSERT_NE(s, nullptr);
  // Both factors add up to 65536, so k is a weighted mean of centre and edge. With whole pixels
  // the division by 65536 is exact: kxr = 1468700 + 3616200 = 5084900, about 77.6 pixels, between
  // cx 50 and r 100.
  int32_t const kxr = 50 * 29374 + 100 * 36162;  // k(cx, r)
  int32_t const kxl = 50 * 29374;                // k(cx, l)
  int32_t const kyb = 25 * 29374 + 50 * 36162;   // k(cy, b)
  int32_t const kyt = 25 * 29374;                // k(cy, t)
  struct Want {
    // The anchors run bottom, right, top, left. Each row holds one quarter: wing1 leaves its
    // anchor along the box's edge, and wing2 lies on the edge through the next anchor. The first
    // row thus goes from (50, 50) to (100, 25).
    pt anchor, wing1, wing2;
  } const want[4] = {
      {{px(50), px(50)}, {kxr, px(50)}, {px(100), kyb}},
      {{px(100), px(25)}, {px(100), kyt}, {kxr, 0}},
      {{px(50), 0}, {kxl, 0}, {0, kyt}},
      {{0, px(25)}, {0, kyb}, {kxl, px(50)}},
  };
  for (int i = 0; i < 4; ++i) {
    control_point const& c = s->points[size_t(i)];
    EXPECT_EQ(c.flags, 0x10000u) << i;
    EXPECT_TRUE((pt{c.anchor[0], c.anchor[1]} == want[i].anchor)) << i;
    EXPECT_TRUE((pt{c.wing1[0], c.wing1[1]} == want[i].wing1)) << i;
    EXPECT_TRUE((pt{c.wing2[0], c.wing2[1]} == want[i].wing2)) << i;
  }
  EXPECT_EQ(s->name.ToUTF8(), "Oval 1");

  // Products truncate toward zero: bounds (-7, -7, -1, -1) in 1/65536 give cx = cy = -4 and
  // k(-4, -7) = trunc(-1.79) + trunc(-3.86) = -1 - 3.
  int32_t const tiny[4] = {-7, -7, -1, -1};
  bounds_to_oval_shape(tiny, s.get());
  // Each product has to be truncated by itself. Truncating the sum, -5.65, would give -5, and
  // rounding each product down would give -2 - 4 = -6. Point 2 is the top anchor, whose wing1 uses
  // the left edge.
  EXPECT_EQ(s->points[2].wing1[0], -4);
  EXPECT_EQ(s->points[2].anchor[0], -4);
}

TEST_F(ShapeCreation, MakeShapeTakesTheTemplateAndTheFlags) {
  shape_defaults->flags = kCruiserFilled | kShapeEvenOdd;
  shape_defaults->fill_color = 0x123456;
  std::unique_ptr<shape> plain(make_shape(doc, nullptr, kShapeFreePath, 3, -1));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->flags, kCruiserFilled | kShapeEvenOdd);
  EXPECT_EQ(plain->point_count, 3);
  // One more than point_count, the extra place being for the closing copy.
  EXPECT_EQ(plain->points.size(), 4u);
  EXPECT_EQ(plain->fixed_bounds[2], 0) << "no rectangle: bounds 0";
  EXPECT_EQ(plain->fill_color, 0x123456u);
  EXPECT_EQ(plain->name.ToUTF8(), "Shape 1");
  std::unique_ptr<shape> open(make_shape(doc, nullptr, kShapeLine, 2, kShapeOpen | kCruiserStroked));
  // The flags passed are joined with the template's, not put in their place: the template has no
  // stroke and the call names no fill, yet the shape has both.
  EXPECT_EQ(open->flags, kShapeOpen | kCruiserStroked | kCruiserFilled | kShapeEvenOdd)
      << "the template's fill, stroke and rule bits are kept";
  EXPECT_EQ(open->name.ToUTF8(), "Line 2") << "the document's counter";
  EXPECT_FALSE(open->has_subshapes());
}

TEST_F(ShapeCreation, NothingIsLeftBehindWhenMemoryRunsOut) {
  Rect const r{10, 10, 31, 21};
  picture_state.shape_memory = counting;
  for (fail_at = 1; fail_at <= 2; ++fail_at) {  // the record, then its points
    // The count restarts in each round so that fail_at numbers the requests of a single make_shape
    // call.
    allocations = 0;
    EXPECT_EQ(make_shape(doc, &r, kShapeRectangle, 4, -1), nullptr) << fail_at;  // ASan: no leak
  }
  // The tool's end: the alert, nothing inserted, nothing to undo.
  allocations = 0;
  fail_at = 2;
  picturetest::HostLog::alerts.clear();
  EXPECT_EQ(create_shape(doc, r, kShapeRectangle), nullptr);
  EXPECT_EQ(picturetest::HostLog::alerts, std::vector<short>{kAlertShapeNotMade});
  EXPECT_FALSE(doc->has_members());

  shape s;
  // A count other than 0 beforehand, so that the 0 checked below can only come from the failed
  // call.
  s.point_count = 5;
  allocations = 0;
  fail_at = 1;
  EXPECT_EQ(allocate_shape_points(&s, 8), -1);
  EXPECT_EQ(s.point_count, 0);
}

TEST_F(ShapeCreation, CreateShapeInsertsOnTopWithUndo) {
  // The stroke has to be on, or the bounds would not grow by half its width.
  shape_defaults->flags = kCruiserFilled | kCruiserStroked;
  shape_defaults->stroke_color = 0xff0000;
  Rect const r{10, 10, 31, 21};
  shape* s = create_shape(doc, r, kShapeRectangle);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(doc->last_member(), s);
  EXPECT_TRUE(doc->changed);
  EXPECT_EQ(s->stroke_color, 0xff0000u);
  // create_shape has already turned the outline; make_shape alone leaves a rectangle running the
  // other way.
  EXPECT_EQ(boundary_orientation(s), 1);
  // Bounds: the outline grown by half the stroke (1.5), rounded outward.
  EXPECT_EQ(s->bounds.left, 8);
  // Worked: left and top 10 - 1.5 = 8.5 go down to 8, right 21 + 1.5 = 22.5 up to 23, bottom 31 +
  // 1.5 = 32.5 up to 33.
  EXPECT_EQ(s->bounds.top, 8);
  EXPECT_EQ(s->bounds.right, 23);
  EXPECT_EQ(s->bounds.bottom, 33);
  undo(false);
  EXPECT_FALSE(doc->has_members()) << "undone";
  redo();
  // Redo puts back the same object, not a new one made from the step, so the pointer still
  // matches.
  EXPECT_EQ(doc->last_member(), s) << "redone";
}

// Adds a script system that knows make_shape as its one command. It is started after the template
// exists and ended before the template goes.
class MakeShapeStep : public ShapeCreation {
 protected:
  void SetUp() override {
    ShapeCreation::SetUp();
    static script_handler const handlers[] = {proc_make_shape};
    ASSERT_TRUE(initialize_scripts(handlers));
    reset_script_parse_error();
  }
  void TearDown() override {
    terminate_scripts();
    ShapeCreation::TearDown();
  }
  bool parse_line(session_channel* channel, std::string line) {
    return picturetest::parse_script_line(channel, line);
  }
};

TEST_F(MakeShapeStep, TextTokenAndPrintAgree) {
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(parse_line(writer.get(), "make_shape type 102 top 10 left -5 bottom 31 right 21 flags 0"));
  Bytes const stream = picturetest::bytes_of(*writer);
  // Words of two bytes, high byte first: 0xff 0xfb is left -5. The 20 equals the size of the whole
  // step in bytes; after it come type, top, left, bottom, right and flags in the order of the
  // text.
  EXPECT_EQ(stream, (Bytes{0, 176, 0, 0, 0, 0, 0, 20, 0, 102, 0, 10, 0xff, 0xfb, 0, 31, 0, 21, 0, 0}));
  EXPECT_EQ(picturetest::print_stream(stream),
            "make_shape type 102 top 10 left -5 bottom 31 right 21 flags 0\n");
  // A type out of range, a missing flags field and a word too many: each refuses the line.
  for (char const* bad : {"make_shape type 103 top 1 left 1 bottom 5 right 5 flags 0",
                          "make_shape type 101 top 1 left 1 bottom 5 right 5",
                          "make_shape type 101 top 1 left 1 bottom 5 right 5 flags 0 extra"}) {
    auto refused = open_memory_writer(false);
    EXPECT_FALSE(parse_line(refused.get(), bad)) << bad;
  }
}

TEST_F(MakeShapeStep, APlayedStepMakesTheLiveShapeAndRecordsItAgain) {
  Rect const r{10, 10, 31, 21};
  // A writer opened with true receives what the program records by itself; create_shape is not
  // told about it.
  auto live_recording = open_memory_writer(true);
  shape* live = create_shape(doc, r, kShapeRectangle);
  ASSERT_NE(live, nullptr);
  Bytes const recorded = picturetest::bytes_of(*live_recording);
  EXPECT_EQ(recorded, (Bytes{0, 176, 0, 0, 0, 0, 0, 20, 0, 101, 0, 10, 0, 10, 0, 31, 0, 21, 0, 0}));
  // Ends the first recording before the second writer opens, so that the played step is recorded
  // in the second alone.
  live_recording.reset();

  canvas* other = another_document();
  // The step names no document; playback puts the shape into the main buffer, here a second and
  // empty one.
  canvas::main_buffer = other;
  auto again = open_memory_writer(true);
  ASSERT_TRUE(picturetest::run_stream(recorded, kHandlerPlayBack));
  auto* played = static_cast<shape*>(other->last_member());
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(anchors_of(played), anchors_of(live)) << "the same anchors in the same order";
  EXPECT_EQ(played->flags, live->flags);
  EXPECT_EQ(picturetest::bytes_of(*again), recorded) << "recorded again";
  undo(false);
  EXPECT_FALSE(other->has_members()) << "its own undo step";
}

TEST_F(MakeShapeStep, AStoredStepOfAnotherTypeIsRefusedWithAMessage) {
  std::vector<short> errors;
  static std::vector<short>* seen = nullptr;
  // The hook is a plain function pointer, so its lambda can capture nothing and reaches the local
  // list through this static pointer. It is set by assignment because a static's initializer would
  // run once only, and a repeated test would keep the old list.
  seen = &errors;
  ScopedHook<void (*)(short)> hook(scripting_hooks().error_scripting,
                                   [](short code) { seen->push_back(code); });
  for (uint8_t type : {100, 103, 0}) {
    Bytes const stream{0, 176, 0, 0, 0, 0, 0, 20, 0, type, 0, 10, 0, 10, 0, 31, 0, 21, 0, 0};
    EXPECT_FALSE(picturetest::run_stream(stream, kHandlerPlayBack)) << int(type);
  }
  EXPECT_EQ(errors, (std::vector<short>{kScriptErrorBadShapeType, kScriptErrorBadShapeType,
                                        kScriptErrorBadShapeType}));
  EXPECT_FALSE(doc->has_members()) << "no shape without points";
  // Ends after top: 12 bytes, although the length in it still says 20.
  Bytes const cut{0, 176, 0, 0, 0, 0, 0, 20, 0, 101, 0, 10};
  EXPECT_FALSE(picturetest::run_stream(cut, kHandlerPlayBack)) << "a damaged step";
  EXPECT_FALSE(doc->has_members());
}

std::vector<std::pair<void const*, bool>> notices;
void note_closed(void const* art, bool closed) { notices.emplace_back(art, closed); }

TEST_F(ShapeCreation, PluginTouchesAreBatchedAndTheThirdProcessesThePending) {
  notices.clear();
  ScopedHook<void (*)(void const*, bool)> hook(plugin_art_hooks().zadSetPathClosed, note_closed);
  std::unique_ptr<shape> a(rectangle(0, 0, px(10), px(10)));
  std::unique_ptr<shape> b(polygon({{0, 0}, {px(30), px(40)}}, true));
  std::unique_ptr<shape> c(rectangle(px(5), px(5), px(6), px(6)));
  // Emptied so that a right edge of 30 later proves the bounds were computed anew.
  b->bounds = Rect{0, 0, 0, 0};
  plugin_touched_art(a.get(), false, true, false, true);
  plugin_touched_art(a.get(), true, false, false, true);  // a pending shape takes the new flags
  plugin_touched_art(b.get(), true, false, false, true);
  EXPECT_TRUE(notices.empty());
  // Three calls but two pending shapes: the second touch of a was merged into its first.
  EXPECT_EQ(shapes_state.touch_count, 2);
  doc->changed = false;
  plugin_touched_art(c.get(), false, false, false, true);
  ASSERT_EQ(notices.size(), 2u) << "the third touch processed the two pending";
  EXPECT_EQ(notices[0], std::make_pair(static_cast<void const*>(a.get()), true));
  EXPECT_EQ(notices[1], std::make_pair(static_cast<void const*>(b.get()), false)) << "an open path";
  EXPECT_EQ(b->bounds.right, 30) << "its bounds were recomputed";
  EXPECT_EQ(a->bounds.right, 10);
  EXPECT_TRUE(doc->changed);
  // The shape whose touch set off the processing is not part of that batch; it waits as the new
  // first one.
  EXPECT_EQ(shapes_state.touch_count, 1);
  // The third argument processes whatever is pending, without a new shape. It also has to come
  // before the end of the test, where c is freed while it would still be waiting.
  plugin_touched_art(nullptr, false, false, true, false);
  EXPECT_EQ(notices.size(), 3u) << "a flush";
  EXPECT_EQ(shapes_state.touch_count, 0);
}

}  // namespace
