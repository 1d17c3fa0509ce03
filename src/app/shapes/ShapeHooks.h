#pragma once
// What the shape engine answers in the picture model's hooks: layer paths of recorded layer
// steps, finding a shape at a point, the shape geometry (bounds, the wing rectangle Align reads,
// the fixed-offset move undo replays) and the hit tests of the composites.

#include <string>

namespace app {

struct AppContext;

// Layer paths (selection_path_hooks()).
void install_selection_path_hooks();
// The shape under a point for the layer queries (layer_ops_hooks()).
void install_shape_finder();
// Bounds (shape_renderer_hooks()), the wing rectangle (align_hooks()), the move (undo_hooks()).
void install_shape_geometry_hooks();
// Filled area and outline (shape_hit_test_hooks()).
void install_shape_hit_tests();
// The screen's drawing of shapes (band_imaging_hooks()).
void install_shape_display();
// Copies of shape items (layer_copy_hooks()).
void install_shape_copies();
// The "vector shapes" step: the bezier areas, the template of new shapes, and the float memory's
// and plug-in art's hooks. Fails with start-up code 10 when memory runs out.
bool startShapes(AppContext& context, std::string& error);
void stopShapes();
// The "shape rendering" step: the run buffer shapes are drawn through. Fails with start-up code
// 11 when memory runs out.
bool startShapeRendering(AppContext& context, std::string& error);
void stopShapeRendering();
// Convert to Layer of shapes (layer_convert_hooks()), and their rasters for collapses and drops
// (layer_collapse_hooks()).
void install_shape_conversions();

}  // namespace app
