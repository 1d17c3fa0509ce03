// Shapes made into layers and selections: Convert to Layer of one shape (a layer, or a group of
// fill and stroke named like the shape), the rasters behind it and their failures, the selection
// path of a shape, and Convert to Selection with its open shapes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScopedRestore.h"
#include "picture/model/Shape.h"
#include "picture/records/Frisket.h"
#include "scripting/script_stream_support.h"
#include "picture/undo_test_support.h"
#include "selection/paths/IncrementalSelectionToken.h"
#include "selection/hooks/SelectionViewHooks.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketSet.h"
#include "selection/marquee/MarqueeDrawing.h"
#include "selection/marquee/MarqueeEdges.h"
#include "shape_fixture.h"
#include "shapes/ShapeBezier.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeConvert.h"
#include "shapes/ShapeRender.h"
#include "shapes/selection/ShapeSelection.h"
#include "shapes/ShapesState.h"
#include "text_outline/OutlineState.h"
#include "text_outline/ScanConverter.h"

namespace {

using namespace shapetest;
using picturetest::add;
using picturetest::get_pixel;
using picturetest::name_of;

constexpr uint32_t kBlue = 0x000000FF;
constexpr uint32_t kGreen = 0x0000FF00;

shape* drawn(shape* s, char const* name, bool fill, double stroke_width) {
  s->name = std::string(name);
  if (fill) s->flags |= kCruiserFilled;
  s->fill_color = kBlue;
  if (stroke_width > 0) s->flags |= kCruiserStroked;
  s->stroke_width = px(stroke_width);
  s->stroke_color = kGreen;
  s->selected = true;
  recompute_shape_bounds(s);
  return s;
}

int calls = 0, deny_at = 0;
bool deny_nth(std::size_t) { return ++calls == deny_at; }

class ShapeConvert : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    init_edges(doc);
    ASSERT_TRUE(init_bez());
    ASSERT_TRUE(init_render_shape());
    the_scan_converter = converter_.get();
  }
  void TearDown() override {
    term_render_shape();
    // The selection's outline, traced for its marching ants.
    release_marquee_bitmaps();
    cleanup_edges(doc);
    UndoTest::TearDown();
  }
  int items() const { return countqueue(&doc->members); }
  cruiser* top() const { return static_cast<cruiser*>(doc->members.prev); }

  ScopedRestore<OutlineState> outline_{outline_state};
  ScopedRestore<ShapesState> shapes_{shapes_state};
  std::unique_ptr<CScanConverter> converter_{CScanConverter::Create()};
};

TEST_F(ShapeConvert, FillAndStrokeBecomeAGroupNamedLikeTheShapeStrokeOnTop) {
  shape* s = add(doc, drawn(rectangle(px(20), px(20), px(60), px(50)), "Box", true, 4));
  init_operations_undo(195);
  ASSERT_TRUE(shape_to_floater(s));
  ASSERT_EQ(items(), 1);
  cruiser* made = top();
  ASSERT_TRUE(kind_of(made).group);
  EXPECT_EQ(name_of(made), "Box");
  EXPECT_FALSE(made->open);
  auto* group = static_cast<cruiser_group*>(made);
  ASSERT_EQ(countqueue(&group->members), 2);
  auto* fill = static_cast<layer*>(group->first_member());
  auto* stroke = static_cast<layer*>(group->last_member());
  // The fill layer holds the fill inside, the stroke layer the band on the outline.
  EXPECT_EQ(get_pixel(fill, kColourPlane, 35 - fill->origin_v, 40 - fill->origin_h), kBlue);
  EXPECT_EQ(get_pixel(stroke, kColourPlane, 35 - stroke->origin_v, 20 - stroke->origin_h), kGreen);
  EXPECT_EQ(get_pixel(stroke, kColourPlane, 35 - stroke->origin_v, 40 - stroke->origin_h) >> 24, 255u);
  EXPECT_FALSE(emptyqueue(&fill->friskets)) << "each layer carries its path";
  // One undo brings the shape back; redo the group.
  undo(false);
  ASSERT_EQ(items(), 1);
  EXPECT_EQ(top(), s);
  redo();
  EXPECT_TRUE(kind_of(top()).group);
}

TEST_F(ShapeConvert, WhatIsConvertedAndWhatIsNot) {
  struct Case {
    char const* what;
    shape* s;
    bool converts;
    bool group;
  } const cases[] = {
      {"an open stroked path", drawn(polygon({{0, 0}, {px(40), px(30)}}, true), "Line", false, 3), true,
       false},
      {"a filled closed shape", drawn(rectangle(0, 0, px(10), px(10)), "Fill", true, 0), true, false},
      {"one anchor", drawn(polygon({{px(5), px(5)}}), "Dot", true, 3), false, false},
      {"nothing to draw", drawn(rectangle(0, 0, px(10), px(10)), "Bare", false, 0), false, false},
  };
  for (Case const& c : cases) {
    add(doc, c.s);
    init_operations_undo(195);
    EXPECT_EQ(shape_has_drawing(c.s), c.converts) << c.what;
    EXPECT_EQ(shape_to_floater(c.s), c.converts) << c.what;
    if (c.converts) {
      EXPECT_EQ(kind_of(top()).group, c.group) << c.what;
      EXPECT_EQ(name_of(top()), c.s->name.ToUTF8()) << c.what;
    } else {
      EXPECT_EQ(top(), c.s) << c.what << " stays";
    }
  }
}

TEST_F(ShapeConvert, AFailedConversionLeavesTheShapeAndNothingElse) {
  // Refusing the first layer, the second, or a path: the shape stays and nothing is left over
  // (the sanitizer reports a leak otherwise).
  for (int n = 1; n <= 2; ++n) {
    shape* s = add(doc, drawn(rectangle(px(20), px(20), px(60), px(50)), "Box", true, 4));
    calls = 0, deny_at = 0;
    shapes_state.deny_memory = [](std::size_t bytes) { return bytes == sizeof(layer) && deny_nth(bytes); };
    deny_at = n;
    init_operations_undo(195);
    EXPECT_FALSE(shape_to_floater(s)) << "layer " << n;
    EXPECT_EQ(top(), s);
    EXPECT_EQ(items(), n);  // the shapes of the earlier rounds stay too
  }
}

TEST_F(ShapeConvert, ATileThatCannotBeHadFailsTheRasters) {
  shape* s = add(doc, drawn(rectangle(px(0), px(0), px(700), px(470)), "Big", true, 4));
  // Every tile taken: the layers can be made (their tiles are constant) but not drawn.
  std::vector<ITile*> grabbed;
  while (ITile* t = RIP_grab_tile()) grabbed.push_back(t);
  layer *fill = nullptr, *stroke = nullptr;
  EXPECT_FALSE(shape_convert::rasterize_shape_into_floaters(s, &fill, &stroke));
  EXPECT_EQ(fill, nullptr);
  EXPECT_EQ(stroke, nullptr);
  init_operations_undo(195);
  EXPECT_FALSE(shape_to_floater(s));
  EXPECT_EQ(top(), s) << "the shape stays";
  for (ITile* t : grabbed) RIP_ungrab_tile(t);
}

TEST_F(ShapeConvert, SelectionPathsOfFillAndStroke) {
  shape* hole = rectangle(px(40), px(40), px(60), px(60));
  std::unique_ptr<shape> s(drawn(rectangle(px(20), px(20), px(80), px(80)), "Frame", true, 4));
  insqueue(s->subshapes.prev, hole);
  struct Case {
    bool outline;
    double x, y;
    bool inside;
  } const cases[] = {
      {false, 30, 50, true},
      {false, 50, 50, false},
      {false, 90, 50, false},
      // Of a compound shape the stroke's path is that of its last path, the hole.
      {true, 41, 50, true},
      {true, 50, 50, false},
      {true, 21, 50, false},
  };
  for (Case const& c : cases) {
    frisket* f = shape_to_frisket(s.get(), c.outline);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->name[0], 5);
    int32_t const p[2] = {px(c.x), px(c.y)};
    EXPECT_EQ(pt_in_frisket(p, f), c.inside) << c.outline << " " << c.x;
    freefrisket(f);
  }
}

TEST_F(ShapeConvert, ConvertToSelectionLeavesOpenShapesAndSaysSo) {
  shape* a = add(doc, drawn(rectangle(px(10), px(10), px(30), px(30)), "A", true, 0));
  shape* b = add(doc, drawn(rectangle(px(50), px(10), px(70), px(30)), "B", true, 0));
  shape* open = add(doc, drawn(polygon({{0, px(40)}, {px(40), px(60)}}, true), "Open", false, 2));
  doc->current_layer = b;
  EXPECT_TRUE(convert_shapes_to_selections_legal());
  picturetest::HostLog::alerts.clear();
  convert_shapes_to_selections();
  EXPECT_EQ(items(), 1);
  EXPECT_EQ(top(), open);
  EXPECT_EQ(picturetest::HostLog::alerts, std::vector<short>{kAlertOpenShapesStayed});
  EXPECT_EQ(countqueue(&doc->friskets), 2);
  EXPECT_EQ(get_pixel(doc, kColourPlane, 20, 20) >> 24, 0u) << "selected inside A";
  EXPECT_EQ(get_pixel(doc, kColourPlane, 20, 40) >> 24, 255u);
  undo(false);
  EXPECT_EQ(items(), 3);
  (void)a;
}

TEST_F(ShapeConvert, ConvertToSelectionHidesTheHotSpotsWhileItWorks) {
  static std::vector<bool> shown;
  shown.clear();
  ScopedRestore keep(selection_view_hooks().set_frisket_hotspot_display);
  selection_view_hooks().set_frisket_hotspot_display = [](canvas*, bool show) { shown.push_back(show); };
  shape* a = add(doc, drawn(rectangle(px(10), px(10), px(30), px(30)), "A", true, 0));
  doc->current_layer = a;
  convert_shapes_to_selections();
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

// A shape made a selection by the selection tools: recorded as the one path and how it joins,
// and taken straight into the mask of a selection kept as pixels alone.
TEST_F(ShapeConvert, AShapeMadeASelectionIsRecordedAndJoinsAMaskSelection) {
  struct Case {
    const char* name;
    short mode;
    bool record;
    bool raster;
    int paths;            // selection paths afterwards
    uint32_t old_inside;  // the mask byte of a pixel of the earlier selection afterwards
    uint32_t new_inside;  // the mask byte of a pixel of the shape afterwards
  } const cases[] = {
      {"replace, recorded", 0, true, false, 1, 255, 0},
      {"add, not recorded", 1, false, false, 2, 0, 0},
      {"add into a mask, recorded", 1, true, true, 0, 0, 0},
      {"subtract from a mask", 2, false, true, 0, 0, 255},
      {"replace a mask", 0, false, true, 1, 255, 0},
  };
  for (Case const& c : cases) {
    delete_all_friskets(doc);
    Rect whole{0, 0, doc->height, doc->width};
    clear_friskets(doc, &whole, false);
    // The earlier selection: 0..40 square in the mask alone or as a path.
    shape* earlier = drawn(rectangle(px(0), px(0), px(40), px(40)), "Earlier", true, 0);
    ASSERT_TRUE(shape_to_selection(doc, earlier, 0, false, false)) << c.name;
    if (c.raster) {
      delete_all_friskets(doc);
      doc->mask_selection = 1;
    }
    auto recording = open_memory_writer(true);
    shape* s = drawn(rectangle(px(30), px(30), px(60), px(60)), "S", true, 0);
    ASSERT_TRUE(shape_to_selection(doc, s, c.mode, false, c.record)) << c.name;
    EXPECT_EQ(countqueue(&doc->friskets), c.paths) << c.name;
    EXPECT_EQ(get_pixel(doc, kColourPlane, 10, 10) >> 24, c.old_inside) << c.name;
    EXPECT_EQ(get_pixel(doc, kColourPlane, 50, 50) >> 24, c.new_inside) << c.name;
    EXPECT_EQ(get_pixel(doc, kColourPlane, 100, 100) >> 24, 255u) << c.name;
    const picturetest::Bytes token = picturetest::bytes_of(*recording);
    if (!c.record) {
      EXPECT_TRUE(token.empty()) << c.name;
      continue;
    }
    ASSERT_GE(token.size(), 10u) << c.name;
    EXPECT_EQ(token[0] * 256 + token[1], kTokenIncrementalFrisketSelection) << c.name;
    EXPECT_EQ(token[8] * 256 + token[9], c.mode) << c.name << ": the op";
  }
}

}  // namespace
