#include "app/hooks/StrokeHooks.h"

#include "app/hooks/HooksState.h"

#include "app/dialogs/Alerts.h"
#include "app/core/Prefs.h"
#include "app/brushes/VariantActivation.h"
#include "app/base/DispatcherHooks.h"
#include "app/hooks/BrushToolHooks.h"
#include "brushengine/stores/PenTypes.h"
#include "docwindow/brushtool/StrokeWindowHooks.h"
#include "brushengine/clone/CloneMapping.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/CloneMarker.h"
#include "selection/masks/LayerMasks.h"
#include "docwindow/view/TsryEditArea.h"
#include "platform/backends/Backend.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "platform/dialogs/Dialog.h"
#include "scripting/ScriptingState.h"
#include "selection/hooks/SelectionMediaHooks.h"
#include "strokes/BrushCautionIcon.h"
#include "strokes/DrawingTarget.h"
#include "strokes/EmapImpasto.h"
#include "strokes/MediaLayers.h"
#include "strokes/MediaMask.h"
#include "strokes/StrokeBuffer.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokeHooks.h"
#include "strokes/UserCancel.h"
#include "strokes/WaterColorRandom.h"

namespace app {
namespace {

// A stroke point (16.16, the drawing target's coordinates) mapped into the clone source, while a
// brush that clones paints.
void ShowCloneMarkerFor(int32_t x, int32_t y) {
  if (!is_cloning_brush(bdef)) return;
  Point at{short((y >> 16) + GetOrgY(nullptr)), short((x >> 16) + GetOrgX(nullptr))};
  Point source{0, 0};
  map_clone_point(&at, &source);
  update_clone_marker(source.h, source.v);
}

constexpr long kWaterColorRandomValues = 10000;

AppContext*& gContext = hooks_state().stroke_context;

// Takes only the cancel key-down: other input waits for the tool's tracking loop.
bool TakeCancelKey() {
  platform::Backend* b = gContext ? gContext->backend.get() : nullptr;
  if (!b) return false;
  b->pumpInput();
  return takeStrokeCancelKey(b->events());
}

bool IsPeriod(platform::Event const& e) { return e.keyCode == '.' || e.character == U'.'; }

}  // namespace

bool takeStrokeCancelKey(platform::EventQueue& events) {
  return events
      .takeFirst(platform::maskOf(platform::EventType::KeyDown),
                 [](platform::Event const& e) {
                   return platform::isCancelKey(e) || ((e.modifiers & platform::kControl) && IsPeriod(e));
                 })
      .has_value();
}

bool connectStrokeDriver(AppContext& context, std::string& error) {
  gContext = &context;
  if (!init_stroke()) {
    stop_alert(short(11));
    error = "no memory for the stroke buffer";
    return false;
  }
  // The cancel poll starts with the program's clock: a check time kept from an earlier clock
  // (a program started again in the same process) would hold back a stroke's first checks, and
  // with them the input it reads, so that the same stroke painted differently.
  reset_user_cancel_poll();
  StrokeHooks& h = stroke_hooks();
  h.take_cancel_key = TakeCancelKey;
  h.caution_alert = [](short id) { caution_alert(id); };
  h.stop_alrt = stop_alrt;
  h.build_current_variant = build_current_variant;
  h.prefs_byte1 = [] { return prefs.option_bits; };
  // A script playing on its own shows no stroke guides and raises no selection warnings.
  h.full_speed_playback = [] { return scripting_state().full_playback; };
  // The document window's: the current tool and its abort, the marks of a Multi guide path.
  h.current_tool = CToolSelector::CurrentTool;
  h.abort_current_tool = abort_current_tool;
  h.mark_guide_pixel = mark_stroke_guide_pixel;
  h.inval_window_rect = inval_stroke_guide;
  h.erase_brush_ghost = [] {
    if (CTool* tool = CToolSelector::GetCurrentTool()) tool->EraseGhost(TsryEditArea::GetCurrent(), false);
  };
  // The clone marker follows the point of the source a stroke point takes its colour from.
  h.clone_marker_start = [](int32_t x, int32_t y) {
    init_clone_marker();
    ShowCloneMarkerFor(x, y);
  };
  h.clone_marker_move = ShowCloneMarkerFor;
  h.clone_marker_end = remove_clone_marker;
  installBrushToolHooks();
  // The watercolour diffusion's random ring, from the engine's seed, before anything paints.
  RandomBuffer::Init(kWaterColorRandomValues);
  dispatcher_hooks().water_color_step = water_color_step;
  // A fill through the selection thins a wet-media layer's dye, water and ink as well.
  selection_media_hooks().planes_follow_mask = media_planes_follow_mask;
  selection_media_hooks().redraw = media_layer_redraw;
  return true;
}

void install_strokes_hooks() {
  // Every lighting a document holds is made here, as an emap_impasto.
  canvas_hooks().dispose_impasto = [](CEmap* lighting) { delete static_cast<emap_impasto*>(lighting); };
  // A painting preference changed: the target and its brush-state bytes are chosen again.
  layer_ops_hooks().set_drawing_buffer = [] { set_drawing_buffer(); };
  layer_ops_hooks().set_pen_type = [] { set_pen_type(); };
  // The caution icon follows the current layer's composite method.
  layer_ops_hooks().display_brush_caution_icon = display_brush_caution_icon;
}

}  // namespace app
