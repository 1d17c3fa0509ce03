// The quick curve joined to the document: a curve starting on the selected last anchor of an open
// shape extends it (one shape, not two), on the selected first anchor it follows the shape's old
// first anchor, and one ending on the shape's other end closes it; a curve elsewhere stays a
// shape of its own; the curve's step prints, reads back and replays to the same shape.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "document_fixture.h"
#include "docwindow/shapetools/PenTool.h"
#include "docwindow/shapetools/QuickCurveTool.h"
#include "picture/model/Shape.h"
#include "scripting/script_stream_support.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptText.h"
#include "shapes/QuickCurveFit.h"
#include "shapes/selection/ControlPointSelection.h"

namespace {

using picturetest::Bytes;
using picturetest::bytes_of;

constexpr int32_t px(double pixels) { return int32_t(pixels * 65536.0); }

class QuickCurveAttach : public OpenDocument {
 protected:
  void SetUp() override {
    OpenDocument::SetUp();
    script_handler const handlers[] = {proc_quick_curve_data};
    ASSERT_TRUE(initialize_scripts(handlers));
    // An open path from (100, 100) to (200, 100) drawn with the pen; its last anchor is selected.
    int32_t const a[2] = {px(100), px(100)}, b[2] = {px(200), px(100)};
    ASSERT_TRUE(do_pen_down(nullptr, a, a));
    ASSERT_TRUE(do_pen_down(nullptr, b, b));
    path = last_shape();
  }
  void TearDown() override {
    terminate_scripts();
    OpenDocument::TearDown();
  }
  shape* last_shape() const { return static_cast<shape*>(doc->members.prev); }
  int shapes() const {
    int n = 0;
    for (queue* q = doc->members.next; q != &doc->members; q = q->next) ++n;
    return n;
  }
  // A curve through the points (pixels), fitted and attached as the tool does on release.
  shape* Draw(std::vector<std::pair<double, double>> const& at) {
    shape* target = nullptr;
    short index = 0;
    bool const has = selected_open_end(doc, &target, &index);
    int32_t anchor[2] = {0, 0};
    if (has)
      anchor[0] = target->points[size_t(index)].anchor[0],
      anchor[1] = target->points[size_t(index)].anchor[1];
    std::vector<int32_t> points;
    for (auto const& [x, y] : at) points.push_back(px(x)), points.push_back(px(y));
    shape* made = points2shape(doc, area->one_pixel(), points.data(), nullptr, int(at.size()));
    if (!made) return nullptr;
    return attach_quick_curve_data(made, has ? target : nullptr, has && index == 0, anchor);
  }
  shape* path = nullptr;
};

TEST_F(QuickCurveAttach, ACurveFromTheSelectedLastAnchorExtendsThePath) {
  shape* result = Draw({{200, 100}, {250, 110}, {300, 150}});
  EXPECT_EQ(result, path);
  EXPECT_EQ(shapes(), 1) << "one shape, not two";
  EXPECT_TRUE(path->is_open_path());
  ASSERT_GE(path->point_count, 3);
  control_point const& end = path->points[size_t(path->point_count - 1)];
  EXPECT_EQ(end.anchor[0], px(300));
  EXPECT_TRUE(end.flags & kAnchorSelected) << "the new end is selected";
}

TEST_F(QuickCurveAttach, FromTheSelectedFirstAnchorThePathIsReversedFirst) {
  clear_all_selected_bits(doc);
  path->points[0].flags |= kAnchorSelected;
  shape* result = Draw({{100, 100}, {60, 120}, {20, 160}});
  EXPECT_EQ(result, path);
  EXPECT_EQ(path->points[0].anchor[0], px(200)) << "the old last anchor comes first";
  EXPECT_EQ(path->points[1].anchor[0], px(100));
  EXPECT_EQ(path->points[size_t(path->point_count - 1)].anchor[0], px(20));
}

TEST_F(QuickCurveAttach, AnExtensionBackToTheOtherEndClosesThePath) {
  shape* result = Draw({{200, 100}, {200, 200}, {100, 200}, {101, 102}});
  EXPECT_EQ(result, path);
  EXPECT_FALSE(path->is_open_path());
  EXPECT_EQ(path->points[size_t(path->point_count)].anchor[0], px(100)) << "the closing copy";
}

TEST_F(QuickCurveAttach, ACurveElsewhereIsAShapeOfItsOwn) {
  shape* result = Draw({{300, 300}, {350, 310}, {400, 350}});
  ASSERT_NE(result, nullptr);
  EXPECT_NE(result, path);
  EXPECT_EQ(shapes(), 2);
  EXPECT_TRUE(result->stroked()) << "new pen shapes are stroked by default";
  EXPECT_FALSE(result->filled());
}

TEST_F(QuickCurveAttach, TheCurveStepReadsBackAndReplaysToTheSameShape) {
  clear_all_selected_bits(doc);
  shape* drawn = Draw({{300, 300}, {350, 310}, {400, 350}, {420, 420}});
  ASSERT_NE(drawn, nullptr);
  auto recording = open_memory_writer(true);
  rec_quick_curve_data(drawn);
  Bytes const token = bytes_of(*recording);
  std::string const printed = picturetest::print_stream(token);
  ASSERT_EQ(printed.rfind("quick_curve_data size ", 0), 0u) << printed;
  std::size_t const end = printed.find('\n');
  std::istringstream rest(printed.substr(end + 1));
  init_scriptin_stream(rest);
  auto writer = open_memory_writer(false);
  EXPECT_TRUE(picturetest::parse_script_line(writer.get(), printed.substr(0, end)))
      << script_parse_error().code;
  term_scriptin_stream();
  EXPECT_EQ(bytes_of(*writer), token);

  clear_all_selected_bits(doc);
  ASSERT_TRUE(picturetest::run_stream(token, kHandlerPlayBack));
  EXPECT_EQ(shapes(), 3);
  shape* replayed = last_shape();
  ASSERT_NE(replayed, drawn);
  ASSERT_EQ(replayed->point_count, drawn->point_count);
  for (int i = 0; i <= drawn->point_count; ++i)
    EXPECT_EQ(replayed->points[size_t(i)].anchor[0], drawn->points[size_t(i)].anchor[0]) << i;

  // Damaged: a size beyond the step.
  Bytes damaged = {0, 187, 0, 0, 0, 0, 0, 14, 0, 0, 0, 9, 1, 2};
  EXPECT_FALSE(picturetest::run_stream(damaged, kHandlerPlayBack));
  EXPECT_EQ(shapes(), 3);
}

TEST_F(QuickCurveAttach, MalformedCurveTextFailsAndWritesNothing) {
  struct Case {
    char const* line;
    char const* data;
  } const cases[] = {
      {"quick_curve_data size 2", "  hex_data  0G\n"},       // not a hex byte
      {"quick_curve_data size 2", "  hex_data  01\n"},       // ends early
      {"quick_curve_data size 2", "  string_data  0102\n"},  // the wrong continuation
      {"quick_curve_data size 1 more", "  hex_data  01\n"},  // text after the size
      {"quick_curve_data", ""},                              // no size
  };
  for (Case const& k : cases) {
    std::istringstream rest(k.data);
    init_scriptin_stream(rest);
    auto writer = open_memory_writer(false);
    reset_script_parse_error();
    EXPECT_FALSE(picturetest::parse_script_line(writer.get(), k.line)) << k.line << " / " << k.data;
    term_scriptin_stream();
    EXPECT_NE(script_parse_error().code, 0) << k.line;
    EXPECT_TRUE(bytes_of(*writer).empty()) << k.line;
  }
}

}  // namespace
