// The Path and Path Style suites on a shape: segment ranges, coordinates flipped on the page,
// in-controls of open and closed paths, the closed state, a resize that fails for want of memory,
// the default style and styles of groups and other art, and the colour conversions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "picture/model/Shape.h"
#include "picture_test_support.h"
#include "plugins/ArtSuites.h"
#include "plugins/PathSuites.h"
#include "plugins/PluginArt.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/Suites.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapePluginTouch.h"
#include "shapes/ShapesState.h"

namespace {

// 1.0 in 16.16 fixed point, the form of the coordinates, widths and ink amounts in these tests.
constexpr int32_t kOne = 0x10000;

// Takes plain numbers, horizontal before vertical, for the anchor, the in-control and the
// out-control, and turns them into 16.16: 700 becomes 700 * 65536 = 45875200. Values must stay
// below 32768 to fit an int32_t.
AIPathSegment Segment(double h, double v, double in_h, double in_v, double out_h, double out_v,
                      bool corner = false) {
  auto f = [](double x) { return int32_t(x * kOne); };
  return AIPathSegment{{f(h), f(v)}, {f(in_h), f(in_v)}, {f(out_h), f(out_v)}, uint8_t(corner), 0};
}

class PathSuites : public ::testing::Test {
 protected:
  // The suites are checked before the shape is made, so s_ stays null if one is missing. The shape
  // joins the document, and TearDown deletes only the document.
  void SetUp() override {
    doc_ = picturetest::make_document(50, 50, 0xFFFFFF);
    canvas::main_buffer = doc_;
    path_ = static_cast<AIPathSuite*>(get_suite("AI Path Suite", 2));
    style_ = static_cast<AIPathStyleSuite*>(get_suite("AI Path Style Suite", 2));
    ASSERT_NE(path_, nullptr);
    ASSERT_NE(style_, nullptr);
    s_ = picturetest::add(doc_, allocate_shape());
  }
  void TearDown() override {
    // Flush the held touches while the shape still lives.
    plugin_touched_art(nullptr, false, false, true, false);
    delete doc_;
    canvas::main_buffer = nullptr;
  }
  // A path of `n` segments along a line, open or closed.
  void Path(int n, bool closed) {
    // Segment i has its anchor at (10i, 700) with controls one unit to either side, so the
    // segments are true curves and not lines. The flags are set before the write because being
    // open or closed decides what becomes of segment 0's in-control.
    std::vector<AIPathSegment> segs;
    for (int i = 0; i < n; ++i) segs.push_back(Segment(i * 10, 700, i * 10 - 1, 701, i * 10 + 1, 699));
    s_->flags = closed ? kCruiserFilled : (kCruiserFilled | kShapeOpen);
    ASSERT_EQ(path_->kdwSetPathSegments(s_, 0, int16_t(n), segs.data()), 0);
  }

  // Tests replace plugin_alert and shape_memory. These members put the state back after TearDown,
  // also when an assertion ends a test early.
  ScopedRestore<PluginShellHooks> shell_{plugin_shell_hooks()};
  ScopedRestore<PictureState> picture_{picture_state};
  ScopedRestore<ShapesState> shapes_{shapes_state};
  canvas* doc_ = nullptr;
  shape* s_ = nullptr;
  AIPathSuite* path_ = nullptr;
  AIPathStyleSuite* style_ = nullptr;
};

TEST_F(PathSuites, SegmentCountsAndRanges) {
  // The rows share one shape and depend on their order: the row that writes at 8190 needs the
  // count of 8190 set by the row before it, and the next one needs the 8191 that results.
  struct Case {
    const char* what;
    int32_t (*call)(AIPathSuite*, shape*);
    int32_t result;
  } const cases[] = {
      {"count 8191", [](AIPathSuite* p, shape* s) { return p->kdwSetPathSegmentCount(s, 8191); },
       kPluginBadSegment},
      {"count -1", [](AIPathSuite* p, shape* s) { return p->kdwSetPathSegmentCount(s, -1); },
       kPluginBadSegment},
      {"count 8190", [](AIPathSuite* p, shape* s) { return p->kdwSetPathSegmentCount(s, 8190); }, 0},
      {"8190 + 1 written",
       [](AIPathSuite* p, shape* s) {
         // First 8190 plus 1 makes 8191 segments. A write may reach that number, though
         // kdwSetPathSegmentCount refuses it.
         AIPathSegment seg = Segment(1, 2, 1, 2, 1, 2);
         return p->kdwSetPathSegments(s, 8190, 1, &seg);
       },
       0},
      {"8191 + 1 written",
       [](AIPathSuite* p, shape* s) {
         // 8191 + 1 = 8192 is past the limit, so the write is refused and the count stays at 8191,
         // as read back below.
         AIPathSegment seg = Segment(1, 2, 1, 2, 1, 2);
         return p->kdwSetPathSegments(s, 8191, 1, &seg);
       },
       kPluginBadSegment},
      {"a negative first",
       [](AIPathSuite* p, shape* s) {
         // A negative start is a bad parameter, while a negative count, in the second row, is a
         // bad segment.
         AIPathSegment seg{};
         return p->kdwSetPathSegments(s, -1, 1, &seg);
       },
       kPluginBadParameter},
      {"null art", [](AIPathSuite* p, shape*) { return p->kdwSetPathSegmentCount(nullptr, 3); },
       kPluginBadParameter},
  };
  for (Case const& c : cases) EXPECT_EQ(c.call(path_, s_), c.result) << c.what;
  int16_t count = 0;
  EXPECT_EQ(path_->kdwGetPathSegmentCount(s_, &count), 0);
  EXPECT_EQ(count, 8191);

  // Emptied first, so that the ranges below are tried on just the four segments that Path writes.
  path_->kdwSetPathSegmentCount(s_, 0);
  Path(4, false);
  AIPathSegment out[4];
  // A known fill, so that a field still reading 0x5A5A5A5A was not written.
  std::memset(out, 0x5A, sizeof out);
  EXPECT_EQ(path_->kdwGetPathSegments(s_, 0, 0, out), 0);
  // The unary + hands EXPECT_EQ a copy of the value instead of a reference to the struct's field;
  // small integer fields are also widened to int and print as numbers.
  EXPECT_EQ(+out[0].p[0], 0x5A5A5A5A) << "count 0 writes nothing";
  EXPECT_EQ(path_->kdwGetPathSegments(s_, 2, 3, out), kPluginBadSegment) << "2 + 3 of 4";
  // 2 + 2 = 4 ends exactly at the last segment, so it is the longest read allowed from there.
  EXPECT_EQ(path_->kdwGetPathSegments(s_, 2, 2, out), 0);
}

// Art y is 792 - picture y both ways; segment 0's in-control is its anchor on an open path, the
// value written for it on a closed one.
TEST_F(PathSuites, SegmentsReadBackAsWritten) {
  for (bool closed : {false, true}) {
    s_->flags = closed ? kCruiserFilled : (kCruiserFilled | kShapeOpen);
    // Both passes use the same shape, so the count is cleared to make the closed path start empty
    // too.
    s_->point_count = 0;
    AIPathSegment const in[3] = {Segment(10, 700, 5, 705, 15, 695, true), Segment(20, 690, 18, 692, 22, 688),
                                 Segment(30, 700, 28, 698, 32, 702)};
    ASSERT_EQ(path_->kdwSetPathSegments(s_, 0, 3, in), 0);
    EXPECT_EQ(s_->point_count, 3);
    EXPECT_EQ(s_->points[0].anchor[0], 10 * kOne);
    // 792 - 700 = 92. Reading flips it again, 792 - 92 = 700, which is why the values come back as
    // written.
    EXPECT_EQ(s_->points[0].anchor[1], 92 * kOne) << "stored on the picture";
    EXPECT_TRUE(s_->points[0].flags & kCornerPoint);
    // Three segments take four records, 0 to 3. Record 3 repeats the first anchor and, on a closed
    // path, holds segment 0's in-control.
    EXPECT_EQ(s_->points[3].anchor[1], s_->points[0].anchor[1])
        << "the record after the last copies the first";
    AIPathSegment out[3];
    ASSERT_EQ(path_->kdwGetPathSegments(s_, 0, 3, out), 0);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(+out[i].p[0], +in[i].p[0]) << i;
      EXPECT_EQ(+out[i].p[1], +in[i].p[1]) << i;
      EXPECT_EQ(+out[i].out[1], +in[i].out[1]) << i;
      EXPECT_EQ(+out[i].corner, +in[i].corner) << i;
      // Segment 0's in-control depends on whether the path is closed, so it is checked separately
      // below: written as 5, it reads back as 5 when closed and as the anchor's 10 when open.
      if (i > 0) {
        EXPECT_EQ(+out[i].in[1], +in[i].in[1]) << i;
      }
    }
    if (closed) {
      EXPECT_EQ(+out[0].in[0], +in[0].in[0]) << "kept in the last record";
      EXPECT_EQ(+out[0].in[1], +in[0].in[1]);
    } else {
      EXPECT_EQ(+out[0].in[0], +in[0].p[0]) << "an open path starts at its anchor";
      EXPECT_EQ(+out[0].in[1], +in[0].p[1]);
    }
  }
}

TEST_F(PathSuites, ClosingAndOpening) {
  Path(3, false);
  bool closed = true;
  EXPECT_EQ(path_->kdwGetPathClosed(s_, &closed), 0);
  EXPECT_FALSE(closed);
  EXPECT_EQ(path_->kdwSetPathClosed(s_, true), 0);
  EXPECT_FALSE(s_->flags & kShapeOpen);
  // With three segments, record 3 is the one after the last, and no segment leaves it. The closing
  // curve leaves record 2.
  EXPECT_EQ(s_->points[3].flags & kSegmentKindMask, 0u);
  EXPECT_EQ(path_->kdwSetPathClosed(s_, false), 0);
  EXPECT_TRUE(s_->flags & kShapeOpen);
  // Opening drops the curve from anchor 2 back to anchor 0 by clearing the kind in record 2. The
  // curve from 1 to 2 is kept, as the next check shows.
  EXPECT_EQ(s_->points[2].flags & kSegmentKindMask, 0u) << "no segment leaves the last anchor";
  EXPECT_EQ(s_->points[1].flags & kSegmentKindMask, kSegmentBezier);
  EXPECT_FALSE(s_->flags & kShapePointsLocked) << "the points are given back";
  // The shapes' notice reaches the same entry.
  zadSetPathClosed(s_, true);
  EXPECT_FALSE(s_->flags & kShapeOpen);
  EXPECT_EQ(path_->kdwSetPathClosed(nullptr, true), kPluginBadParameter);
}

// A resize that fails keeps the count and every record as they were.
TEST_F(PathSuites, ARefusedResizeKeepsThePath) {
  Path(2, false);
  // A copy by value, to compare with after both refused calls.
  std::vector<control_point> const before(s_->points.begin(), s_->points.end());
  // Stands in for the shape allocator and fails every request, so a path that must grow cannot.
  picture_state.shape_memory = [](std::size_t) -> void* { return nullptr; };
  EXPECT_EQ(path_->kdwSetPathSegmentCount(s_, 40), kPluginNoMemory);
  EXPECT_EQ(s_->point_count, 2) << "reads stay within the records";
  AIPathSegment const seg[3] = {Segment(1, 1, 1, 1, 1, 1), Segment(2, 2, 2, 2, 2, 2),
                                Segment(3, 3, 3, 3, 3, 3)};
  // Writing 3 from segment 1 needs 4 segments where there are 2. The call is refused as a whole:
  // segment 1 exists, yet its anchor must still be 92 on the picture, not the 791 that a partial
  // write would have stored.
  EXPECT_EQ(path_->kdwSetPathSegments(s_, 1, 3, seg), kPluginNoMemory);
  EXPECT_EQ(s_->point_count, 2);
  // Null goes back to the normal allocation, so the growth to 40 below can succeed.
  picture_state.shape_memory = nullptr;
  ASSERT_EQ(s_->points.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(s_->points[i].anchor[1], before[i].anchor[1]) << i;
  EXPECT_EQ(path_->kdwSetPathSegmentCount(s_, 1), 0) << "shrinking needs no memory";
  EXPECT_EQ(path_->kdwSetPathSegmentCount(s_, 40), 0);
  // 40 segments need 41 records, because of the one after the last.
  EXPECT_GE(s_->points.size(), 41u);
}

TEST_F(PathSuites, ColourConversions) {
  // Inks run from 0 to 1 and are stored in 16.16, so full ink is kOne.
  auto four = [](double c, double m, double y, double k) {
    AIColor color{};
    color.kind = kFourColor;
    color.c.f = {int32_t(c * kOne), int32_t(m * kOne), int32_t(y * kOne), int32_t(k * kOne)};
    return color;
  };
  struct Case {
    const char* what;
    AIColor color;
    // Red, green and blue from the high byte down, with the top byte 0. For cyan 0.5 over black
    // 0.6, red has 1.1 of ink and is 0, while green and blue keep 0.4 of 255 = 102, or 0x66. Gray
    // 0.5 gives 127.5, cut to 127, or 0x7F.
    uint32_t pixel;
  } const cases[] = {
      {"no ink", four(0, 0, 0, 0), 0x00FFFFFF},
      {"full cyan", four(1, 0, 0, 0), 0x0000FFFF},
      {"cyan 0.5 over black 0.6", four(0.5, 0, 0, 0.6), 0x00006666},
      {"full black", four(0, 0, 0, 1), 0},
      {"gray 0.5",
       [] {
         AIColor g{};
         g.kind = kGrayColor;
         g.c.gray = 0x8000;
         return g;
       }(),
       0x007F7F7F},
  };
  for (Case const& c : cases) EXPECT_EQ(AIColor_to_Pixel(c.color), c.pixel) << c.what;

  // Static so that the hook can reach it without a capture, and cleared because it outlives the
  // test when the test is repeated in one process.
  static std::vector<std::string> notes;
  notes.clear();
  plugin_shell_hooks().plugin_alert = [](short kind, int32_t, const char* text) {
    notes.push_back(std::to_string(kind) + text);
  };
  AIColor other{};
  // A kind that the conversion does not handle: it gives pixel 0 and one alert instead of failing.
  other.kind = 5;
  EXPECT_EQ(AIColor_to_Pixel(other), 0u);
  EXPECT_EQ(notes, (std::vector<std::string>{"8 AIColor_to_Pixel() unimplemented case"}));

  AIColor back{};
  // The top byte, 0xAA, has no effect. Full red means no cyan, and absent green and blue mean full
  // magenta and yellow. Black stays 0, as nothing is moved from the three inks into it.
  Pixel_to_AIColor(0xAAFF0000, &back);
  EXPECT_EQ(+back.kind, kFourColor);
  EXPECT_EQ(+back.c.f.cyan, 0);
  EXPECT_EQ(+back.c.f.magenta, kOne);
  EXPECT_EQ(+back.c.f.yellow, kOne);
  EXPECT_EQ(+back.c.f.black, 0);
  // Black 300 is held to 255. Red then sums to -300 + 255 = -45 and gives 255; green sums to 255
  // and blue to 265, and both give 0.
  EXPECT_EQ(make_RGB_pixel_from_CMYK(-300, 0, 10, 300), 0x00FF0000u)
      << "black held to 255; a sum below 0 is full light";
  // Black -5 is held to 0, which shows in blue: 255 - 10 = 245, or 0xF5. With -5 let through it
  // would be 250.
  EXPECT_EQ(make_RGB_pixel_from_CMYK(-300, 0, 10, -5), 0x00FFFFF5u);
}

TEST_F(PathSuites, StylesOfShapesGroupsAndOtherArt) {
  AIPathStyle d{};
  ASSERT_EQ(style_->kdwGetCurrentPathStyle(&d), 0);
  EXPECT_EQ(+d.fill_paint, 1);
  EXPECT_EQ(+d.stroke_paint, 0);
  EXPECT_EQ(+d.fill_color.kind, kFourColor);
  EXPECT_EQ(+d.stroke_color.c.f.black, kOne);
  EXPECT_EQ(+d.stroke_width, kOne);
  EXPECT_EQ(+d.miter_limit, 4 * kOne);
  // 300.0 in 16.16, as 0x12C is 300.
  EXPECT_EQ(+d.resolution, 0x12C0000);
  EXPECT_EQ(+d.dash_offset, 0) << "not set: zero";
  EXPECT_EQ(+d.name[0], 0);

  s_->name = TKVStringUTF8("Wave");
  // Stroked and not filled, the reverse of the default style, so the values read below must come
  // from the shape.
  s_->flags = kCruiserStroked;
  s_->stroke_color = 0x00FF0000;
  s_->stroke_width = 3 * kOne;
  AIPathStyle st{};
  ASSERT_EQ(style_->kdwGetPathStyle(s_, &st), 0);
  // The name carries its length in byte 0 and its text from byte 1, so the string is built from
  // that length and not from a terminator.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(+st.name + 1), +st.name[0]), "Wave");
  EXPECT_EQ(+st.fill_paint, 0);
  EXPECT_EQ(+st.stroke_paint, 1);
  EXPECT_EQ(+st.stroke_width, 3 * kOne);
  EXPECT_EQ(+st.stroke_color.c.f.magenta, kOne);

  st.fill_paint = 1;
  st.fill_color = d.fill_color;  // four inks: black
  st.stroke_paint = 0;
  ASSERT_EQ(style_->kdwSetPathStyle(s_, &st), 0);
  // Setting a style works both ways: it turns the fill on and also clears the stroke flag that the
  // shape had.
  EXPECT_EQ(s_->flags & (kCruiserFilled | kCruiserStroked), kCruiserFilled);
  EXPECT_EQ(s_->fill_color, 0u);

  // Groups and other art: the name and nothing more.
  cruiser* image = picturetest::add(doc_, picturetest::make_layer(0, 0, 5, 5, 0));
  image->name = TKVStringUTF8("Photo");
  // Kept to show that the paint settings written below, fill off and stroke on, do not reach art
  // that is not a shape.
  uint32_t const flags = image->flags;
  AIPathStyle other{};
  ASSERT_EQ(style_->kdwGetPathStyle(image, &other), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(+other.name + 1), +other.name[0]), "Photo");
  EXPECT_EQ(+other.fill_paint, 1) << "the defaults";
  // The length byte and the four letters are written separately; no terminator is needed.
  other.name[0] = 4;
  std::memcpy(other.name + 1, "Snap", 4);
  other.fill_paint = 0;
  other.stroke_paint = 1;
  ASSERT_EQ(style_->kdwSetPathStyle(image, &other), 0);
  EXPECT_EQ(image->name.ToUTF8(), "Snap");
  EXPECT_EQ(image->flags, flags);
  AIArtHandle g = nullptr;
  auto* art = static_cast<AIArtSuite*>(get_suite("AI Art Suite", 2));
  ASSERT_EQ(art->kdwNewArt(1, 0, nullptr, &g), 0);
  // other still holds the stroke_paint of 1 set above, so reading 0 shows that the call wrote the
  // defaults over it.
  ASSERT_EQ(style_->kdwGetPathStyle(g, &other), 0);
  EXPECT_EQ(+other.stroke_paint, 0) << "the defaults";
  EXPECT_EQ(style_->kdwGetPathStyle(nullptr, &other), kPluginBadParameter);
}

}  // namespace
