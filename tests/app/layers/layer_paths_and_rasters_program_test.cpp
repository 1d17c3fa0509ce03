// What the program's start-up connects between the picture model and the engines above it, on the
// program started in process: a duplicated layer carries its selection paths to the copy's pixels;
// a shape drops into the document's pixels; with the path adjuster chosen, the feather control
// feathers the document's selection paths; a palette's tip goes once the pointer leaves its
// window; a document rebuilt at another size is shown again at its zoom; the brush caution icon
// follows the current layer's composite method.
#include <gtest/gtest.h>

#include <cstdint>

#include "InProcessProgram.h"
#include "app/MainDispatcher.h"
#include "app/menus/CommandsTable.h"
#include "docwindow/Documents.h"
#include "docwindow/tools/ToolSubtools.h"
#include "palettes/windows/ToolTips.h"
#include "picture/commands/LayerAttributeOps.h"
#include "picture/commands/LayerSelect.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "picture/picture_test_support.h"
#include "picture/tree/LayerDuplicate.h"
#include "selection/floaters/Drop.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/frisket_test_support.h"
#include "strokes/BrushCautionIcon.h"

namespace {

using namespace inprocess;
using frisket_test::Fx;

class LayerPathsAndRasters : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
  }

  Program program;
  canvas* doc = nullptr;
};

TEST_F(LayerPathsAndRasters, ADuplicatedLayerCarriesItsSelectionPathsToItsPixels) {
  layer* source = picturetest::make_layer(20, 30, 40, 40, 0x00102030);
  frisket* path = frisket_test::Outline({{2, 3}, {12, 3}, {12, 13}, {2, 13}});
  frisket_bounds(path);
  insqueue(source->friskets.prev, path);
  insqueue(doc->members.prev, source);
  Rect const where = source->bounds;
  auto* copy = dynamic_cast<layer*>(duplicate_cruiser(source, &where));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->content_left, source->content_left) << "the copy keeps its pixels elsewhere in its store";
  ASSERT_EQ(countqueue(&copy->friskets), 1);
  auto const* moved = static_cast<frisket const*>(copy->friskets.next);
  // Over the same pixels, wherever each layer keeps them.
  EXPECT_EQ(moved->points[0] - (copy->content_left << 16), path->points[0] - (source->content_left << 16));
  EXPECT_EQ(moved->points[1] - (copy->content_top << 16), path->points[1] - (source->content_top << 16));
  EXPECT_EQ(moved->bounds.min_a - (copy->content_left << 16),
            path->bounds.min_a - (source->content_left << 16));
  dispose_picture_scrap(copy);
}

// A filled rectangle, its corners joined by straight segments.
shape* FilledRectangle(double left, double top, double right, double bottom, std::uint32_t colour) {
  auto* s = new shape;
  double const xs[] = {left, right, right, left}, ys[] = {top, top, bottom, bottom};
  for (int i = 0; i < 4; ++i) {
    control_point c;
    c.flags = kSegmentBezier | kCornerPoint;
    c.anchor[0] = c.wing1[0] = Fx(xs[i]), c.anchor[1] = c.wing1[1] = Fx(ys[i]);
    c.wing2[0] = Fx(xs[(i + 1) % 4]), c.wing2[1] = Fx(ys[(i + 1) % 4]);
    s->points.push_back(c);
  }
  s->point_count = 4;
  s->points.push_back(s->points.front());
  s->flags |= kCruiserFilled;
  s->fill_color = colour;
  shape_bounds(s);
  return s;
}

TEST_F(LayerPathsAndRasters, AShapeDropsIntoTheDocumentsPixels) {
  shape* s = FilledRectangle(10, 10, 50, 40, 0x00C01020);
  EXPECT_TRUE(imprint_item_subroutine(doc, s));
  EXPECT_EQ(picturetest::get_pixel(doc, kColourPlane, 25, 30) & 0x00FFFFFF, 0x00C01020u);
  EXPECT_NE(picturetest::get_pixel(doc, kColourPlane, 60, 70) & 0x00FFFFFF, 0x00C01020u)
      << "outside the shape";
  dispose_cruiser(s);
}

// With the path adjuster chosen, the feather control feathers the selected paths; with none
// selected, every path of the document.
TEST_F(LayerPathsAndRasters, WithThePathAdjusterTheFeatherControlFeathersTheSelectionPaths) {
  struct Case {
    const char* what;
    bool first_selected, second_selected;
    int32_t first, second;  // the radii after
  } const cases[] = {
      {"none selected: every path", false, false, Fx(4), Fx(4)},
      {"the selected path alone", false, true, 0, Fx(4)},
      {"both selected", true, true, Fx(4), Fx(4)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    auto flags = [](bool selected) { return uint32_t(kFrisketRendered | (selected ? kFrisketSelected : 0)); };
    frisket* first = frisket_test::Outline({{10, 10}, {60, 10}, {60, 50}, {10, 50}}, flags(c.first_selected));
    frisket* second =
        frisket_test::Outline({{80, 10}, {120, 10}, {120, 50}, {80, 50}}, flags(c.second_selected));
    for (frisket* path : {first, second}) {
      frisket_bounds(path);
      insqueue(doc->friskets.prev, path);
    }
    short const kept = tool_state().subtool[kPointerGroup];
    tool_state().subtool[kPointerGroup] = 1;
    set_floater_feather(Fx(4));
    feather_floating_respond_proc();
    tool_state().subtool[kPointerGroup] = kept;
    EXPECT_EQ(first->feather_radius, c.first);
    EXPECT_EQ(second->feather_radius, c.second);
    if (!c.first_selected && !c.second_selected) {
      EXPECT_EQ(doc->feather, Fx(4)) << "the document's own feather with it";
    }
    // One undo step gives the paths their old radii back.
    execute_command("MenuEdit|Undo", CMDParams(0, 0, true));
    program.Settle();
    first = static_cast<frisket*>(doc->friskets.next);
    second = static_cast<frisket*>(first->next);
    EXPECT_EQ(first->feather_radius, 0);
    EXPECT_EQ(second->feather_radius, 0);
    free_frisket_queue(&doc->friskets);
    set_floater_feather(0);
  }
}

TEST_F(LayerPathsAndRasters, APalettesTipGoesOnceThePointerLeavesItsWindow) {
  TsryEditArea* area = program.Area();
  ASSERT_NE(area, nullptr);
  platform::Rect const content = platform::contentRect(*area->GetWindow());
  Event over;
  over.type = EventType::Null;
  over.where = {content.x + 20, content.y + 20};
  track_cursor(program.context, over);
  palettes::set_global_tool_tip(palettes::create_popup_window(Rect{5, 5, 20, 80}));
  ASSERT_NE(palettes::get_global_tool_tip(), nullptr);
  track_cursor(program.context, over);
  EXPECT_NE(palettes::get_global_tool_tip(), nullptr) << "the pointer stays in its window";
  Event away = over;
  away.where = {-5, -5};  // off the screen: over no window
  track_cursor(program.context, away);
  EXPECT_EQ(palettes::get_global_tool_tip(), nullptr);
}

TEST_F(LayerPathsAndRasters, ADocumentRebuiltAtAnotherSizeIsShownAgainAtItsZoom) {
  platform::Window* window = program.Area()->GetWindow();
  ASSERT_EQ(revert_picture(short(doc->height / 2), short(doc->width / 2), true), doc);
  platform::Rect const shown = window->bounds();
  // As the window would be were the zoom set anew now.
  zoom_window(doc->zoom, program.Area(), nullptr);
  platform::Rect const fitted = window->bounds();
  EXPECT_EQ(shown.width, fitted.width);
  EXPECT_EQ(shown.height, fitted.height);
}

TEST_F(LayerPathsAndRasters, TheCautionIconFollowsTheCurrentLayersCompositeMethod) {
  layer* l = picturetest::make_layer(10, 10, 20, 20, 0x00102030);
  insqueue(doc->members.prev, l);
  doc->current_layer = l;
  for (short method : {1, 0, 1}) {
    SCOPED_TRACE(method);
    l->layer_composite_method = method;
    flo_reset(false);
    EXPECT_FALSE(update_show_brush_caution_icon()) << "the icon was brought up to date already";
  }
}

}  // namespace
