// The checks of a painting press, in order: each refusal shows its alert and leaves no stroke.
#include "brushlibrary/BrushDefinition.h"
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/brushtool/SnapToShape.h"
#include "docwindow/view/TsryEditArea.h"
#include "materials/patterns/NozzleLoad.h"
#include "picture/hooks/BandImagingHooks.h"
#include "picture/model/Canvas.h"
#include "picture/records/CanvasRecords.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Picture.h"
#include "strokes/DrawingTarget.h"
#include "strokes/MediaLayers.h"

namespace {

// Alerts of the checks: plain templates, and templates showing their message.
constexpr short kAlertNoCloneSource = 30;
constexpr short kAlertNotOnWatercolour = 130;
constexpr short kAlertNoNozzle = 136;
constexpr short kAlertWatercolourMask = 218;
constexpr short kAlertGroupLayer = 219;
constexpr short kAlertHiddenMask = 301;
constexpr short kAlertLockedLayer = 606;
constexpr short kAlertLiquidInkMask = 625;
constexpr short kAlertNotOnLiquidInk = 627;
constexpr short kAlertDepthOnWatercolour = 641;
constexpr short kAlertDigitalWetMask = 643;

constexpr uint16_t kDrawsDepth = 0x2;  // z-drawing-mask bit

bool StopTemplate(short id) {
  if (auto f = brush_tool_hooks().stop_alrt) f(id);
  return false;
}
bool StopMessage(short id) {
  if (auto f = brush_tool_hooks().stop_alert) f(id);
  return false;
}

}  // namespace

bool CBrushTool::PaintChecks(DocEvent const& event) {
  canvas* doc = event.doc;
  if (!doc) return false;
  BrushToolHooks const& host = brush_tool_hooks();
  if (host.build_problem && host.build_problem()) return false;
  BrushDefinition const& brush = brush_in_use();
  if (is_cloning_brush(brush) && !clone_source) return StopTemplate(kAlertNoCloneSource);
  if (current_target_kind(doc).shape_item) Vonti::Tessary::Tools::SnapToShape::set_preferred_snap_path();

  const short mask = stroke_mask_kind(doc->selected_mask);
  const bool inPreview = event.area && event.area->IsBrushLab();
  if (brush.is_wet_brush()) {
    if (is_any_mask_kind(mask)) return StopTemplate(kAlertWatercolourMask);
    // A watercolour brush paints into a watercolour layer: a new one when none is current (the
    // layer that cannot be made has said why).
    if (current_target_kind(doc).medium != LayerMedium::kWatercolour) {
      if (!do_new_water_color_layer(true, false)) return false;
      set_drawing_buffer();
    }
  } else if (current_target_kind(doc).medium == LayerMedium::kWatercolour) {
    if (inPreview) {
      activate_proper_layer(doc);
    } else if (!brush.is_eraser()) {
      if (brush.z_drawing_mask & kDrawsDepth) return StopMessage(kAlertDepthOnWatercolour);
      if (mask != 1 && mask != 4) return StopTemplate(kAlertNotOnWatercolour);
    }
  }
  if (!brush.is_eraser()) {
    if (brush.is_liquid_ink_brush()) {
      if (is_any_mask_kind(mask)) return StopMessage(kAlertLiquidInkMask);
      // A liquid-ink brush paints into its own layer: a new one when none is current.
      if (current_target_kind(doc).medium != LayerMedium::kLiquidInk) {
        if (!do_new_liquid_ink_layer(true, false)) return false;
        set_drawing_buffer();
      }
    } else if (current_target_kind(doc).medium == LayerMedium::kLiquidInk && mask != 4) {
      if (!inPreview) return StopMessage(kAlertNotOnLiquidInk);
      activate_proper_layer(doc);
    }
  }
  if (brush.is_digital_wet_brush() && is_any_mask_kind(mask)) return StopMessage(kAlertDigitalWetMask);
  if (mask != 1 && mask != 4 && !stroke_mask_visible(doc, doc->selected_mask))
    return StopMessage(kAlertHiddenMask);
  if (brush.stroke_type == kStrokeImageHose && !nozzle_state.nozzle) {
    // The click only offers to load a nozzle; the next one paints with it.
    if (host.caution_alrt && host.caution_alrt(kAlertNoNozzle) == 1) structured_clone_open();
    return false;
  }
  if (current_target_kind(doc).group) return StopTemplate(kAlertGroupLayer);
  if (IsLayerLocked()) return StopMessage(kAlertLockedLayer);
  return true;
}
