/*
 * Connects the shape engine to the rest of the program by filling the hook tables through which
 * picture, selection, layer and plug-in code reach it. The install functions assign pointers,
 * while startShapes and startShapeRendering also set up tables and memory and can fail with a
 * message. startShapes builds the template of new shapes before it lays the stored preferences
 * over it. The few functions defined here adapt the engine where a hook needs more than a direct
 * call, such as moving text items or counting rasters.
 */
#include "app/shapes/ShapeHooks.h"

#include <algorithm>
#include <cstdint>

#include "picture/commands/LayerAlign.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/hooks/SelectionPathHooks.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"
#include "picture/records/ShapeHitTestHooks.h"
#include "shapes/pathedit/PathEdit.h"
#include "shapes/selection/ControlPointSelection.h"
#include "shapes/selection/SelectionPath.h"
#include "shapes/ShapeAttributes.h"
#include "shapes/selection/SelectionPathTokens.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeDistance.h"
#include "shapes/ShapeOutline.h"
#include "shapes/ShapeConvert.h"
#include "shapes/selection/SelectionToShapes.h"
#include "shapes/selection/ShapeSelection.h"
#include "picture/tree/LayerCollapseHooks.h"
#include "picture/tree/LayerConvert.h"
#include "shapes/ShapeMemory.h"
#include "shapes/FrisketBezier.h"
#include "selection/hooks/SelectionShapeHooks.h"
#include "app/dialogs/Alerts.h"
#include "shapes/ShapeTransFixed.h"
#include "app/base/AppContext.h"
#include "app/core/Prefs.h"
#include "app/shapes/ShapeBarSwatches.h"
#include "picture/hooks/BandImagingHooks.h"
#include "picture/hooks/LayerCopyHooks.h"
#include "plugins/PluginArt.h"
#include "raster/RIP.h"
#include "shapes/ShapeBezier.h"
#include "shapes/ShapeCopy.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapePluginTouch.h"
#include "shapes/ShapeRender.h"
#include "shapes/float/FloatMemory.h"
#include "kvcore/memory/KVMemorySaver.h"
#include "text/TextObject.h"

namespace app {
namespace {

// Moves one vector item by a 16.16 fixed-point offset. The kind is tested before each cast, since
// the item may be a shape, a text or neither; a text item without its text object stays where it
// is.
void TransFixedItem(cruiser* item, int32_t dh, int32_t dv) {
  if (!item) return;
  if (kind_of(item).shape_item) shape_trans_fixed(static_cast<shape*>(item), dh, dv);
  if (CTextObject* text = kind_of(item).text_item ? text_object(static_cast<text_cruiser*>(item)) : nullptr) {
    Vector2D c;
    text->GetCenter(c);
    // The offset is brought to whole units for the text: 98304 / 65536 moves the centre by 1.5.
    // The bounds are updated afterwards because they depend on the centre.
    text->SetCenter(Vector2D(float(c.x + dh / 65536.0), float(c.y + dv / 65536.0)));
    text->UpdateFloaterBounds();
  }
}

// The stored shape record overrides the built-in template of new shapes.
void ApplyStoredDefaults() {
  shape_default_values const& d = shape_defaults_from_prefs;
  // Without a stored record, or without a template to write to, the built-in values stand.
  if (!d.loaded || !shape_defaults) return;
  shape* s = shape_defaults;
  s->flags = d.flags;
  s->fill_color = d.fill_color;
  s->stroke_color = d.stroke_color;
  s->fill_opacity = d.fill_opacity;
  s->stroke_opacity = d.stroke_opacity;
  s->cap_join = d.cap_join;
  s->miter_limit = d.miter_limit;
  s->stroke_width = d.stroke_width;
  s->flatness = uint16_t(d.flatness);
}

// A shape's fill and stroke rasters, the stroke merged over the fill.
RasterOutcome RasterizeShape(cruiser* item, layer* rasters[2], int* count) {
  *count = 0;
  // The count is already 0 here, so a caller that ignores the outcome still finds no rasters.
  if (!kind_of(item).shape_item) return RasterOutcome::kFailed;
  // Kept apart from failure: an item with nothing to draw is no error.
  if (!shape_has_drawing(item)) return RasterOutcome::kNothingToDraw;
  layer *fill = nullptr, *stroke = nullptr;
  if (!shape_convert::rasterize_shape_into_floaters(static_cast<shape*>(item), &fill, &stroke))
    return RasterOutcome::kFailed;
  // The rasters are packed from the front with the fill before the stroke, so a shape with a
  // stroke alone has it in rasters[0].
  for (layer* made : {fill, stroke})
    if (made) rasters[(*count)++] = made;
  return *count > 0 ? RasterOutcome::kMade : RasterOutcome::kNothingToDraw;
}

// The rasters a shape makes: its fill and its stroke; any other vector item, one.
short CountObjects(cruiser* item) {
  if (!kind_of(item).shape_item) return 1;
  auto const* s = static_cast<shape const*>(item);
  // A stroke of zero width makes no raster. Fill and stroke together give 2, a fill with a
  // zero-width stroke 1, and a shape with neither is still counted as 1.
  return short(std::max(1, int(s->filled()) + int(s->stroked() && s->stroke_width > 0)));
}

}  // namespace

// Lets the picture code create, interpret and record selection paths without calling the shape
// code directly.
void install_selection_path_hooks() {
  selection_path_hooks().create_specific_selection_path = create_specific_selection_path;
  selection_path_hooks().interpret_single_selection_path = interpret_single_selection_path;
  install_control_point_selection();
  layer_ops_hooks().rec_item_selection_path = rec_item_selection_path;
}

void install_shape_finder() {
  layer_ops_hooks().shape_hit_at = shape_hit_at;
  layer_ops_hooks().shape_is_compound = shape_is_compound;
}

void install_shape_geometry_hooks() {
  shape_renderer_hooks().bounds = recompute_shape_bounds;
  shape_renderer_hooks().render = shape_render::render_shape;
  shape_renderer_hooks().rasterize = shape_convert::rasterize_shape_into_floaters;
  align_hooks().shape_wing_rect = shape_wing_rect;
  // Undo gets the local function instead of shape_trans_fixed itself, because the items it moves
  // can be text as well as shapes.
  undo_hooks().shape_trans_fixed = TransFixedItem;
  // Saving and swapping belong together: the saved attributes are what undo and redo exchange with
  // the shape's own.
  layer_ops_hooks().save_shape_attributes = save_shape_attributes;
  undo_hooks().swap_shape_attributes = swap_shape_attributes;
}

void install_shape_hit_tests() {
  shape_hit_test_hooks().in_shape = stroke_outline::pt_in_shape;
  shape_hit_test_hooks().in_outline = stroke_outline::pt_in_outline;
}

void install_shape_display() { band_imaging_hooks().screen_render_shape = shape_render::screen_render_shape; }

void install_shape_conversions() {
  layer_convert_hooks().shape_has_drawing = shape_has_drawing;
  layer_convert_hooks().shape_to_floater = shape_to_floater;
  // RasterizeShape and CountObjects describe the same result, so a change in which rasters a shape
  // makes has to be carried into both.
  layer_collapse_hooks().rasterize_item = RasterizeShape;
  layer_collapse_hooks().count_objects = CountObjects;
}

void install_shape_copies() { layer_copy_hooks().copy_shape = copy_shape_item; }

bool startShapes(AppContext&, std::string& error) {
  // The template is not tried when the curve tables fail. In both cases the tables are released
  // here, and no hook has been set yet.
  if (!init_bez() || !init_shape_defaults()) {
    term_bez();
    error = "not enough memory for the curve tables";
    return false;
  }
  // The float geometry's last resort when memory runs out: room made in the raster memory.
  float_memory_hooks().DSMFreeMemory = [] { return RIP_memory_prep(10000); };
  // The same room for the text placement's masks, characters and glyph contours.
  KVAddCacheRelease(float_memory_hooks().DSMFreeMemory);
  plugin_art_hooks().zadSetPathClosed = zadSetPathClosed;
  // The selection engine reads and flattens the bezier form of paths through the shape engine.
  selection_shape_hooks().bezier_to_frisket = bezier_to_frisket;
  // The hook takes two arguments, so the wrapper supplies the third as false.
  selection_shape_hooks().frisket_to_bezier = [](frisket* f, canvas* doc) {
    frisket_to_bezier(f, doc, false);
  };
  selection_shape_hooks().point_inside_bezier = point_inside_bezier;
  selection_shape_hooks().bezier_frisket_bounds = bezier_frisket_bounds;
  selection_shape_hooks().bezier_segments = bezier_segments;
  selection_shape_hooks().convert_friskets_to_shapes = convert_friskets_to_shapes;
  selection_shape_hooks().shape_to_selection = shape_to_selection;
  selection_shape_hooks().make_shape = make_shape;
  shape_host_hooks().log_message = [](char const* text) { log_alert_message(text); };
  shape_host_hooks().save_shape_prefs = write_shape_prefs_record;
  // Has to follow init_shape_defaults, as it returns without effect while there is no template.
  ApplyStoredDefaults();
  install_shape_bar_swatches();
  return true;
}

// Separate from startShapes, with its own memory and its own stop function.
bool startShapeRendering(AppContext&, std::string& error) {
  if (init_render_shape()) return true;
  error = "not enough memory to draw shapes";
  return false;
}

void stopShapeRendering() { term_render_shape(); }

// Releases in the reverse of the order in which startShapes set them up.
void stopShapes() {
  term_shape_defaults();
  term_bez();
}

}  // namespace app
