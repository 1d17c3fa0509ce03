// The layer hit test on shapes, on the program started in process: a shape neither filled nor
// stroked shows only as its path, so a press picks it on the path or an anchor and not inside or
// in the empty corners of its bounds; a filled shape is picked inside.
#include <gtest/gtest.h>

#include <cmath>

#include "InProcessProgram.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/layertools/LayerPointer.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "shapes/ShapeCreate.h"

namespace {

using namespace inprocess;

class ShapeLayerHit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    doc = canvas::main_buffer;
    layersBefore = countqueue(&doc->members);
    rect = create_shape(doc, Rect{40, 60, 100, 140}, kShapeRectangle);
    oval = create_shape(doc, Rect{60, 200, 160, 300}, kShapeOval);  // centre 250,110, radius 50
    ASSERT_TRUE(rect && oval);
    rect->flags |= kCruiserFilled;
    oval->flags &= ~(kCruiserFilled | kCruiserStroked);
    doc->current_layer = nullptr;  // the walk over the layers decides
    program.Settle();
  }
  void TearDown() override {
    for (int i = 0; i < 30 && countqueue(&doc->members) > layersBefore; ++i)
      program.Key('z', platform::kControl);
    program.Settle();
  }
  cruiser* HitAt(double h, double v) {
    platform::Point const at = program.ScreenPoint(h, v);
    DocEvent e(program.Area()->GetWindow(), WinPoint(at.x, at.y), false, 0);
    bool on_shadow = false;
    cruiser_group* group = nullptr;
    return floater_hit_test(e, on_shadow, group);
  }

  Program program;
  canvas* doc = nullptr;
  int layersBefore = 0;
  shape *rect = nullptr, *oval = nullptr;
};

TEST_F(ShapeLayerHit, ABarePathIsPickedOnItsPathAndAnchorsOnly) {
  // Points on the circle through the oval's anchors, 25 degrees below its right anchor.
  double const cs = std::cos(25 * M_PI / 180), sn = std::sin(25 * M_PI / 180);
  struct Case {
    char const* where;
    double h, v;
    bool oval, rect;
  };
  Case const cases[] = {
      {"on the oval's path", 250 + 50 * cs, 110 + 50 * sn, true, false},
      {"on its left anchor", 200, 110, true, false},
      {"three pixels outside its path", 250 + 53 * cs, 110 + 53 * sn, false, false},
      {"its middle", 250, 110, false, false},
      {"a corner of its bounds", 203, 63, false, false},
      {"inside the filled rectangle", 100, 70, false, true},
  };
  for (Case const& c : cases) {
    cruiser* const hit = HitAt(c.h, c.v);
    EXPECT_EQ(hit == oval, c.oval) << c.where;
    EXPECT_EQ(hit == rect, c.rect) << c.where;
  }
}

}  // namespace
