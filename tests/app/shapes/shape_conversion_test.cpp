// Shapes on screen and converted, on the program started in process: a filled and stroked
// rectangle, an open stroked path and an even-odd shape with a hole show their fill and stroke at
// 100 % and 50 %; Shapes > Convert to Layer replaces each by layers that show its pixels, and
// Shapes > Convert to Selection by a selection in their place, its marching ants on screen; each
// undoes and redoes in one step. The screens are compared with reviewed references. Run with
// JOT_WRITE_REFERENCES=1 to write them anew (then look at them before keeping them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandsTable.h"
#include "docwindow/Documents.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Shape.h"
#include "platform/surfaces/ImageCompare.h"
#include "selection/marquee/MarqueeDrawing.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;

constexpr int32_t px(double v) { return int32_t(v * 65536); }

std::vector<std::string> LayerNames() {
  std::vector<std::string> names;
  canvas* doc = canvas::main_buffer;
  for (queue* q = doc->members.next; q != &doc->members; q = q->next)
    names.push_back(static_cast<cruiser*>(q)->name.ToUTF8());
  return names;
}

control_point Corner(double x, double y, double nx, double ny) {
  control_point c;
  c.flags = kSegmentBezier | kCornerPoint;
  c.anchor[0] = c.wing1[0] = px(x), c.anchor[1] = c.wing1[1] = px(y);
  c.wing2[0] = px(nx), c.wing2[1] = px(ny);
  return c;
}

// A straight-sided path through the points; an open one ends on its last anchor.
shape* Path(std::vector<std::pair<double, double>> const& pts, bool open) {
  auto* s = new shape;
  size_t const n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    auto const [x, y] = pts[i];
    auto const [nx, ny] = pts[(i + 1) % n];
    s->points.push_back(Corner(x, y, nx, ny));
  }
  s->point_count = short(n);
  if (open) {
    s->flags |= kShapeOpen;
    control_point& end = s->points.back();
    end.flags &= ~kSegmentKindMask;
    end.wing2[0] = end.anchor[0], end.wing2[1] = end.anchor[1];
    s->points.push_back(control_point{});
  } else {
    s->points.push_back(s->points.front());
  }
  return s;
}

// Adds a shape at the top of the document, the only one selected.
shape* Place(shape* s, char const* name, uint32_t fill, uint32_t stroke, double width, uint8_t cap_join) {
  canvas* doc = canvas::main_buffer;
  s->name = std::string(name);
  if (fill != 0xFFFFFFFF) s->flags |= kCruiserFilled;
  s->fill_color = fill;
  if (width > 0) s->flags |= kCruiserStroked;
  s->stroke_color = stroke;
  s->stroke_width = px(width);
  s->cap_join = cap_join;
  s->miter_limit = px(4);
  shape_bounds(s);
  for (queue* q = doc->members.next; q != &doc->members; q = q->next)
    static_cast<cruiser*>(q)->selected = false;
  insqueue(doc->members.prev, s);
  s->selected = true;
  doc->current_layer = s;
  doc->Invalidate();
  return s;
}

class ShapeConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
  }
  void Look(std::string const& name) {
    program.Settle();
    referencescreens::ExpectLikeReference(program.Screen(), name, kTolerance);
  }
  void Run(char const* command) {
    EXPECT_EQ(execute_command(command, CMDParams(0, 0, true)), CommandStatus::ran) << command;
    program.Settle();
  }

  void ShowAndConvert(long zoom);

  Program program;
};

void ShapeConversion::ShowAndConvert(long zoom) {
  struct Case {
    char const* name;
    shape* (*make)();
    int inside_h, inside_v, outside_h, outside_v;  // document points for the selection
  } const cases[] = {
      {"box",
       [] {
         return Place(Path({{40, 40}, {40, 120}, {160, 120}, {160, 40}}, false), "Box", 0x003366CC,
                      0x00CC3300, 8, 0x00);
       },
       100, 80, 30, 80},
      {"line",
       [] {
         return Place(Path({{30, 160}, {110, 210}, {190, 150}}, true), "Line", 0xFFFFFFFF, 0x00208040, 10,
                      0x11);
       },
       0, 0, 0, 0},
      {"ring",
       [] {
         shape* outer = Path({{220, 40}, {220, 200}, {380, 200}, {380, 40}}, false);
         insqueue(outer->subshapes.prev, Path({{260, 80}, {340, 80}, {340, 160}, {260, 160}}, false));
         outer->flags |= kShapeEvenOdd;
         return Place(outer, "Ring", 0x00AA2288, 0x00000000, 3, 0x20);
       },
       240, 120, 300, 120},
  };
  {
    std::string const at = zoom == 0x10000 ? "-100" : "-50";
    zoom_window(zoom, program.Area(), nullptr);
    program.Settle();
    // The shapes stand apart: each stays when the next is made.
    for (Case const& c : cases) {
      SCOPED_TRACE(std::string(c.name) + at);
      std::vector<std::string> const before = LayerNames();
      c.make();
      std::string const shown = std::string("shape-") + c.name + at + ".png";
      Look(shown);
      std::vector<std::string> const with_shape = LayerNames();
      ASSERT_EQ(with_shape.size(), before.size() + 1);

      Run("MenuShapes|Convert_To_Layer");
      EXPECT_EQ(LayerNames().size(), with_shape.size()) << "one item in the shape's place";
      EXPECT_EQ(LayerNames().back(), with_shape.back());
      EXPECT_FALSE(kind_of(canvas::main_buffer->last_member()).shape_item);
      // The layers hold the shape's pixels, clipped to the document and on whole pixel rows.
      Look(std::string("shape-") + c.name + at + "-layers.png");
      program.Key('z', platform::kControl);
      EXPECT_TRUE(kind_of(canvas::main_buffer->last_member()).shape_item) << "undone";
      program.Key('Z', platform::kControl | platform::kShift);
      EXPECT_FALSE(kind_of(canvas::main_buffer->last_member()).shape_item) << "redone";
      program.Key('z', platform::kControl);

      if (c.name != std::string("line")) {
        Run("MenuShapes|Convert_To_Selection");
        EXPECT_EQ(LayerNames(), before) << "the shape became the selection";
        // The selection mask: 0 where selected. The ring's hole is not.
        canvas* doc = canvas::main_buffer;
        auto mask_at = [doc](int h, int v) { return doc->color_db->GetPixel(v, h) >> 24; };
        EXPECT_EQ(mask_at(c.inside_h, c.inside_v), 0u);
        EXPECT_EQ(mask_at(c.outside_h, c.outside_v), 255u);
        EXPECT_TRUE(doc->selection_active);
        // Where the shape stood, the selection's marching ants, drawn from their first phase.
        release_marquee_bitmaps();
        program.clock.advance(100);
        Look(std::string("shape-") + c.name + at + "-selection.png");
        program.Key('z', platform::kControl);
        EXPECT_EQ(LayerNames(), with_shape) << "undone";
        program.Key('Z', platform::kControl | platform::kShift);
        EXPECT_EQ(LayerNames(), before) << "redone";
        program.Key('z', platform::kControl);
      }
    }
  }
}

TEST_F(ShapeConversion, AtFullSize) { ShowAndConvert(0x10000); }
TEST_F(ShapeConversion, AtHalfSize) { ShowAndConvert(0x8000); }

}  // namespace
