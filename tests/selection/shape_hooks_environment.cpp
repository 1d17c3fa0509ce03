// The selection engine reads the bezier form of paths through the shape engine; the program
// installs that at start-up, and these tests have it for the whole run.
#include <gtest/gtest.h>

#include "selection/hooks/SelectionShapeHooks.h"
#include "shapes/FrisketBezier.h"
#include "shapes/ShapeBezier.h"

namespace {

class ShapeHooksEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    saved_ = selection_shape_hooks();
    init_bez();
    selection_shape_hooks().bezier_to_frisket = bezier_to_frisket;
    selection_shape_hooks().point_inside_bezier = point_inside_bezier;
    selection_shape_hooks().bezier_frisket_bounds = bezier_frisket_bounds;
    selection_shape_hooks().bezier_segments = bezier_segments;
  }
  void TearDown() override { selection_shape_hooks() = saved_; }

 private:
  SelectionShapeHooks saved_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ShapeHooksEnvironment);

}  // namespace
