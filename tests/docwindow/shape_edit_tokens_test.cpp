// The shape edit steps: each one's text form read back to the same bytes, out-of-range flags
// clamped, bad lines refused with nothing written; the wing change's path lines and its refusal
// of a record or wing the shape has not; the pen played back point by point, closing, a cusp,
// and Delete of the end point; the default colour steps on the selected shapes.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "document_fixture.h"
#include "docwindow/shapetools/PenTool.h"
#include "docwindow/shapetools/ShapeEditTokens.h"
#include "docwindow/shapetools/WingChangeToken.h"
#include "picture/model/Shape.h"
#include "scripting/script_stream_support.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptText.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapesState.h"
#include "shapes/pathedit/PathEditTokens.h"
#include "shapes/selection/SelectionPath.h"

namespace {

using picturetest::Bytes;
using picturetest::bytes_of;
// Whole pixels sit in the high 16 bits, so 10.5 is 0xA8000. The values in these tests have exact
// fractions and lose nothing in the cast.
constexpr int32_t px(double pixels) { return int32_t(pixels * 65536.0); }

// A closed rectangle of straight corner segments, with its closing copy.
shape* rectangle(double left, double top, double right, double bottom) {
  // The shape comes back unlinked; a test that wants it drawn into the document's order links it
  // with insqueue before the tail, which makes it the top shape.
  auto* s = new shape;
  double const corners[4][2] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
  for (int i = 0; i < 4; ++i) {
    control_point c;
    c.flags = kSegmentBezier | kCornerPoint;
    for (int k = 0; k < 2; ++k) {
      // A record holds the segment that leaves its anchor: wing1 belongs to this anchor, wing2 to
      // the next one. Both lie on their anchors here, which makes the side straight. Anchor 1 thus
      // has its outgoing wing in record 1 and its incoming wing in record 0.
      c.anchor[k] = c.wing1[k] = px(corners[i][k]);
      c.wing2[k] = px(corners[(i + 1) % 4][k]);
    }
    s->points.push_back(c);
  }
  // The count leaves out the closing copy: four points, five records, with the copy at index 4.
  // Setting it from the vector's size after the next line would give 5.
  s->point_count = 4;
  s->points.push_back(s->points.front());
  return s;
}

// The tests use steps from three sources, and the script reader, printer and player are given one
// list, so all of them are gathered here.
std::vector<script_handler> handlers() {
  std::vector<script_handler> all(shape_edit_script_handlers().begin(), shape_edit_script_handlers().end());
  for (script_handler h : path_edit_script_handlers()) all.push_back(h);
  all.push_back(proc_wing_change);
  return all;
}

// A line and the continuation lines after it, read as the script reader would.
bool parse_line(session_channel* channel, std::string const& line, std::string const& more = "") {
  // The reader works on this local stream, so it has to be detached again before the function
  // returns. The result is therefore kept in a variable instead of being returned directly.
  std::istringstream rest(more);
  init_scriptin_stream(rest);
  bool const ok = picturetest::parse_script_line(channel, line);
  term_scriptin_stream();
  return ok;
}

// The length is big-endian in bytes 4 to 7 and counts the eight bytes of header too: a step
// without values has length 8.
uint32_t length_of(Bytes const& token) {
  return uint32_t(token[4] << 24 | token[5] << 16 | token[6] << 8 | token[7]);
}

class ShapeEditTokens : public OpenDocument {
 protected:
  void SetUp() override {
    OpenDocument::SetUp();
    std::vector<script_handler> const all = handlers();
    ASSERT_TRUE(initialize_scripts(all));
  }
  void TearDown() override {
    terminate_scripts();
    OpenDocument::TearDown();
  }
  // The list is circular with doc->members as its head. In an empty document prev points back at
  // the head, which is no shape and must not be cast to one.
  shape* top_shape() const {
    return doc->members.prev != &doc->members ? static_cast<shape*>(doc->members.prev) : nullptr;
  }
};

// The lengths follow from the values: eight bytes of header, four for each coordinate and two for
// each flag. A pen_point is 8 + 4 * 4 = 24, average_points 8 + 2 * 2 = 12. The lines are written
// with five decimals because the printed text has to match them exactly.
TEST_F(ShapeEditTokens, EveryStepPrintsAndReadsBack) {
  struct Case {
    char const* line;
    uint32_t length;
  } const cases[] = {
      {"make_compound_path", 8},
      {"release_compound_paths", 8},
      {"pen_point p1x 10.50000 p1y 20.00000 p2x -3.25000 p2y 40.00000", 24},
      {"delete_back", 8},
      {"corner_click start_x 11.00000 start_y 12.00000 end_x -13.50000 end_y 14.25000", 24},
      {"control_point_move delta_x 12.00000 delta_y -4.50000", 16},
      {"delete_control_points sever 1", 10},
      {"control_point_add x 10.00000 y 20.00000", 16},
      {"control_point_sub x 10.00000 y 20.00000", 16},
      {"scissors_click x 10.00000 y 20.00000", 16},
      {"join", 8},
      {"duplicate_shapes", 8},
      {"average_points x 1 y 0", 12},
      {"shape_fill_color", 8},
      {"shape_stroke_color", 8},
  };
  for (Case const& k : cases) {
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(parse_line(writer.get(), k.line)) << k.line << " error " << script_parse_error().code;
    Bytes const token = bytes_of(*writer);
    ASSERT_EQ(token.size(), k.length) << k.line;
    EXPECT_EQ(length_of(token), k.length) << k.line;
    EXPECT_EQ(picturetest::print_stream(token), std::string(k.line) + "\n");
  }
}

TEST_F(ShapeEditTokens, FlagsAreClampedAndBadLinesWriteNothing) {
  auto writer = open_memory_writer(false);
  // Flags are limited to 0 and 1 when the text is read, not refused: 5 is stored as 1 and -3 as 0.
  ASSERT_TRUE(parse_line(writer.get(), "average_points x 5 y -3"));
  EXPECT_EQ(picturetest::print_stream(bytes_of(*writer)), "average_points x 1 y 0\n");

  char const* const bad[] = {
      "control_point_move delta_x 1 delta_y",                // a value missing
      "control_point_add x 1 y 2 more",                      // text after the last value
      "pen_point p1x 1 p1y 2 p2x 3",                         // ends early
      "average_points y 1 x 0",                              // keywords out of order
      "corner_click start_x one start_y 2 end_x 3 end_y 4",  // not a number
  };
  for (char const* line : bad) {
    auto refused = open_memory_writer(false);
    // The error code outlives a parse, so it is cleared for each line; otherwise the code left by
    // the previous bad line would satisfy the check below.
    reset_script_parse_error();
    EXPECT_FALSE(parse_line(refused.get(), line)) << line;
    EXPECT_NE(script_parse_error().code, 0) << line;
    EXPECT_TRUE(bytes_of(*refused).empty()) << line;
  }
  // A step whose length is not its values' is not read as values.
  Bytes damaged = {0, 196, 0, 0, 0, 0, 0, 12, 0, 1, 0, 0};
  EXPECT_EQ(picturetest::print_stream(damaged).rfind("(failed)", 0), 0u);
}

TEST_F(ShapeEditTokens, AWingChangePathPrintsInLinesOf64) {
  std::string path;
  // The letters only have to be printable and countable. This text is parsed and printed but not
  // played, so it need not name a real shape.
  for (int i = 0; i < 150; ++i) path += char('A' + i % 26);
  std::string const first =
      "control_point_wing_change delta_x 10.00000 delta_y -2.00000 corner 1 preserve 0 size 150";
  std::string data;
  // substr stops at the end of the string, so 150 characters give pieces of 64, 64 and 22.
  for (std::size_t at = 0; at < path.size(); at += 64) data += "  string_data  " + path.substr(at, 64) + "\n";
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(parse_line(writer.get(), first, data)) << script_parse_error().code;
  Bytes const token = bytes_of(*writer);
  // 22 bytes come before the path text, for the header, the deltas, the flags and the size; the
  // length field must cover both parts, 172 in all.
  EXPECT_EQ(length_of(token), 22u + 150u);
  std::string const printed = picturetest::print_stream(token);
  EXPECT_EQ(printed, first + "\n" + data);
  // The width is the distance from the keyword to the line's end, less 13 for the eleven letters
  // of string_data and the two spaces after it. The path is all capitals, so the search cannot
  // match inside it.
  std::vector<std::size_t> widths;
  for (std::size_t at = printed.find("string_data"); at != std::string::npos;
       at = printed.find("string_data", at + 1))
    widths.push_back(printed.find('\n', at) - at - 13);
  EXPECT_EQ(widths, (std::vector<std::size_t>{64, 64, 22}));

  // A control character in the path: error 22, nothing written.
  auto refused = open_memory_writer(false);
  reset_script_parse_error();
  // The size of 2 agrees with the two characters given, which leaves the control character as the
  // only reason to refuse the line.
  EXPECT_FALSE(parse_line(refused.get(),
                          "control_point_wing_change delta_x 1 delta_y 1 corner 0 preserve 0 size 2",
                          "  string_data  A\x01\n"));
  EXPECT_EQ(script_parse_error().code, 22);
  EXPECT_TRUE(bytes_of(*refused).empty());
}

TEST_F(ShapeEditTokens, AWingChangeNamingNoRecordOrWingOfTheShapeFails) {
  shape* s = rectangle(100, 100, 200, 200);
  insqueue(doc->members.prev, s);
  shape_bounds(s);
  // The snapshot takes in the closing copy as well, so a refused step that touched only that
  // record would still be noticed.
  std::vector<control_point> const before(s->points.begin(), s->points.end());
  auto unchanged = [&] {
    for (std::size_t i = 0; i < before.size(); ++i)
      if (std::memcmp(&before[i], &s->points[i], sizeof(control_point)) != 0) return false;
    return true;
  };
  int32_t const delta[2] = {px(10), 0};
  struct Case {
    int index, wing;
    bool plays;
  } const cases[] = {{4, 2, false}, {7, 3, false}, {1, 4, false}, {1, 1, false}, {1, 2, true}};
  // Index 4 is the closing copy and 7 is past the end, and wings 4 and 1 name no wing of a record;
  // wing 2 stands for wing1. The playable case has to stay last, because unchanged() compares with
  // the shape as it was before the loop.
  for (Case const& k : cases) {
    auto writer = open_memory_writer(false);
    handle_rec_wing_change(writer.get(), control_point_path(doc, s, k.index, k.wing), false, false, delta);
    bool const played = picturetest::run_stream(bytes_of(*writer), kHandlerPlayBack);
    EXPECT_EQ(played, k.plays) << k.index << "." << k.wing;
    if (!k.plays) {
      EXPECT_TRUE(unchanged()) << k.index << "." << k.wing;
    }
  }
  // Record 1's wing1 moved; a corner anchor's partner stays.
  EXPECT_EQ(s->points[1].wing1[0], before[1].wing1[0] + px(10));
  EXPECT_EQ(s->points[0].wing2[0], before[0].wing2[0]);
}

TEST_F(ShapeEditTokens, ThePenPlaysBackPointByPoint) {
  // The pen is not handed this channel: do_pen_down records its steps into the writer opened here,
  // which must therefore exist before the first press.
  auto recording = open_memory_writer(true);
  auto pen = [](double x1, double y1, double x2, double y2) {
    // The first pair is where the button goes down and becomes the anchor, the second where it is
    // released; equal pairs mean a click without a drag.
    int32_t const from[2] = {px(x1), px(y1)}, to[2] = {px(x2), px(y2)};
    return do_pen_down(nullptr, from, to);
  };
  ASSERT_TRUE(pen(100, 100, 100, 100));
  shape* s = top_shape();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->is_open_path());
  EXPECT_EQ(s->point_count, 1);
  // A dragged point: its wing at the pointer, the incoming wing mirrored about it.
  ASSERT_TRUE(pen(200, 100, 250, 150));
  ASSERT_EQ(s->point_count, 2);
  // With the anchor at (200, 100) and the release at (250, 150), the mirrored wing is (2 * 200 -
  // 250, 2 * 100 - 150) = (150, 50). It is the incoming wing, so it is stored in the record
  // before.
  EXPECT_EQ(s->points[1].wing1[0], px(250));
  EXPECT_EQ(s->points[0].wing2[0], px(150));
  EXPECT_EQ(s->points[0].wing2[1], px(50));
  // Again on the last anchor without a drag: a cusp whose outgoing wing lies on it.
  ASSERT_TRUE(pen(200, 100, 200, 100));
  EXPECT_EQ(s->point_count, 2);
  EXPECT_TRUE(s->points[1].flags & kCornerPoint);
  EXPECT_EQ(s->points[1].wing1[0], px(200));
  ASSERT_TRUE(pen(200, 200, 200, 200));
  EXPECT_EQ(s->point_count, 3);
  // On the first anchor: closed, stroked and not filled by default.
  ASSERT_TRUE(pen(100, 100, 100, 100));
  EXPECT_EQ(top_shape(), s);
  EXPECT_FALSE(s->is_open_path());
  // Closing adds no point to the count, as the first anchor is met again and not added.
  EXPECT_EQ(s->point_count, 3);
  EXPECT_TRUE(s->stroked());
  EXPECT_FALSE(s->filled());
  std::string const printed = picturetest::print_stream(bytes_of(*recording));
  EXPECT_EQ(printed.rfind("pen_point p1x 100.00000 p1y 100.00000 p2x 100.00000 p2y 100.00000\n", 0), 0u)
      << printed;
  std::size_t steps = 0;
  for (std::size_t at = printed.find("pen_point"); at != std::string::npos;
       at = printed.find("pen_point", at + 1))
    ++steps;
  // Five presses give five steps although the shape has three points: the cusp and the closing
  // press are recorded too.
  EXPECT_EQ(steps, 5u) << printed;
}

TEST_F(ShapeEditTokens, DeleteTakesBackTheEndPointThenThePath) {
  int32_t const a[2] = {px(50), px(50)}, b[2] = {px(150), px(50)};
  ASSERT_TRUE(do_pen_down(nullptr, a, a));
  ASSERT_TRUE(do_pen_down(nullptr, b, b));
  shape* s = top_shape();
  ASSERT_EQ(s->point_count, 2);
  // Opened after the two pen presses, so that only the deletions are in the recording.
  auto recording = open_memory_writer(true);
  ASSERT_TRUE(delete_last_shapes_point(area));
  // The anchor left over becomes the selected end of the path, and its segment kind is cleared
  // because no segment leaves it any more.
  EXPECT_EQ(s->point_count, 1);
  EXPECT_EQ(s->points[0].anchor[0], px(50));
  EXPECT_TRUE(s->points[0].flags & kAnchorSelected);
  EXPECT_EQ(s->points[0].flags & kSegmentKindMask, 0u);
  // Deleting the only point removes the shape from the document, so s is not used from here on.
  // The third call finds nothing and records nothing, which is why two lines are printed and not
  // three.
  ASSERT_TRUE(delete_last_shapes_point(area));
  EXPECT_EQ(top_shape(), nullptr);
  EXPECT_FALSE(delete_last_shapes_point(area)) << "nothing left to delete";
  EXPECT_EQ(picturetest::print_stream(bytes_of(*recording)), "delete_back\ndelete_back\n");
}

// "shape_fill_color" and "shape_stroke_color" played back give the selected shapes the default
// fill or stroke colour of new shapes; the other colour and the shapes not selected stay.
TEST_F(ShapeEditTokens, TheDefaultColourStepsColourTheSelectedShapes) {
  // The defaults are shared by the whole program. They are created here only if absent, and only
  // then torn down at the end; in either case the two colours are put back first.
  bool const made_defaults = !shape_defaults;
  if (made_defaults) {
    ASSERT_TRUE(init_shape_defaults());
  }
  uint32_t const kept_fill = shape_defaults->fill_color, kept_stroke = shape_defaults->stroke_color;
  shape_defaults->fill_color = 0x00AA0000;
  shape_defaults->stroke_color = 0x0000BB00;
  constexpr uint32_t kOwn = 0x00123456;
  shape* picked = rectangle(10, 10, 50, 50);
  shape* other = rectangle(100, 10, 150, 50);
  insqueue(doc->members.prev, picked);
  insqueue(doc->members.prev, other);
  picked->selected = true;
  struct Case {
    char const* line;
    // Pointers to members let one loop body check both steps, with the roles of fill and stroke
    // exchanged.
    uint32_t shape::*changed;
    uint32_t shape::*kept;
    uint32_t to;
  } const cases[] = {
      {"shape_fill_color", &shape::fill_color, &shape::stroke_color, 0x00AA0000},
      {"shape_stroke_color", &shape::stroke_color, &shape::fill_color, 0x0000BB00},
  };
  for (Case const& c : cases) {
    // Both colours of both shapes start afresh in each round, or the fill set by the first step
    // would fail the second round's check that the other colour stays.
    for (shape* s : {picked, other}) s->fill_color = s->stroke_color = kOwn;
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(parse_line(writer.get(), c.line)) << c.line;
    EXPECT_TRUE(picturetest::run_stream(bytes_of(*writer), kHandlerPlayBack)) << c.line;
    EXPECT_EQ(picked->*c.changed, c.to) << c.line;
    EXPECT_EQ(picked->*c.kept, kOwn) << c.line << ": the other colour stays";
    EXPECT_EQ(other->fill_color, kOwn) << c.line << ": not selected";
    EXPECT_EQ(other->stroke_color, kOwn) << c.line;
  }
  shape_defaults->fill_color = kept_fill;
  shape_defaults->stroke_color = kept_stroke;
  if (made_defaults) term_shape_defaults();
}

}  // namespace

namespace {

// On a document without a window a point edit does nothing and playback goes on; a move stops it.
TEST(ShapeEditTokensWithoutAWindow, AnAddGoesOnAndAMoveStops) {
  std::vector<script_handler> const all = handlers();
  ASSERT_TRUE(initialize_scripts(all));
  // The test depends on there being no current edit area; one left by an earlier test would let
  // the point edits find a window.
  ASSERT_EQ(TsryEditArea::GetCurrent(), nullptr);
  canvas* const before = canvas::main_buffer;
  canvas* doc = make_picture(40, 60, "no window", 0x00FFFFFF, false);
  ASSERT_NE(doc, nullptr);
  // Playback finds its document through main_buffer, so the steps meet a document but no window to
  // work in.
  canvas::main_buffer = doc;
  struct Case {
    char const* line;
    bool goes_on;
  } const cases[] = {{"control_point_add x 10.00000 y 20.00000", true},
                     {"control_point_sub x 10.00000 y 20.00000", true},
                     {"scissors_click x 10.00000 y 20.00000", true},
                     {"delete_back", true},
                     {"control_point_move delta_x 12.00000 delta_y -4.50000", false}};
  for (Case const& k : cases) {
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(parse_line(writer.get(), k.line)) << k.line;
    EXPECT_EQ(picturetest::run_stream(bytes_of(*writer), kHandlerPlayBack), k.goes_on) << k.line;
  }
  // The former buffer is put back before the picture is disposed of, so that main_buffer does not
  // point at a picture that is gone.
  canvas::main_buffer = before;
  doc->Dispose();
  terminate_scripts();
}

}  // namespace
