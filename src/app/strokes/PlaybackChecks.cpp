/*
 * Decides whether a stroke may be laid on the current layer with the current brush, and prepares
 * the target where it can. The checks run from brush to mask to layer, and the first that fails
 * shows its message and returns false. Some checks act as well: they may build the brush, add a
 * watercolour or liquid ink layer, open a nozzle or commit an item layer. Later checks therefore
 * ask for the layer kind afresh instead of keeping an earlier answer.
 */
#include "app/strokes/PlaybackChecks.h"

#include "app/dialogs/Alerts.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushVariables.h"
#include "materials/patterns/NozzleLoad.h"
#include "materials/patterns/NozzleState.h"
#include "picture/hooks/BandImagingHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/records/CanvasRecords.h"
#include "selection/masks/LayerMasks.h"
#include "strokes/DrawingTarget.h"
#include "strokes/MediaLayers.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokeHooks.h"

namespace {

// Templates, and messages of the messages list.
constexpr short kAlertNoCloneSource = 30;
constexpr short kAlertNotOnWatercolour = 130;
constexpr short kAlertNoNozzle = 136;
constexpr short kAlertBrushChanged = 3;
constexpr short kAlertWatercolourMask = 218;
constexpr short kAlertGroupLayer = 219;
constexpr short kMessageHiddenMask = 301;
constexpr short kMessageLockedLayer = 606;
constexpr short kMessageLiquidInkMask = 625;
constexpr short kMessageNotOnLiquidInk = 627;
constexpr short kMessageDigitalWetMask = 643;

// Returns false so that a check can show its alert and refuse in one return statement.
bool refuse_template(short id) {
  stop_alrt(id);
  return false;
}

bool refuse_message(short index) {
  stop_alert(index);
  return false;
}

}  // namespace

bool media_layer_checks(canvas* doc) {
  if (!doc) return false;
  // This asks only for the layer a wet or liquid ink brush needs. Other brushes, and liquid ink
  // erasers, pass whatever the layer is; stroke_selection_checks is stricter.
  const short mask = stroke_mask_kind(doc->selected_mask);
  if (bdef.is_wet_brush()) {
    if (is_any_mask_kind(mask)) return refuse_template(kAlertWatercolourMask);
    if (current_target_kind(doc).medium != LayerMedium::kWatercolour &&
        !do_new_water_color_layer(true, false))
      return false;
  } else if (bdef.is_liquid_ink_brush() && !bdef.is_eraser()) {
    if (is_any_mask_kind(mask)) return refuse_message(kMessageLiquidInkMask);
    if (current_target_kind(doc).medium != LayerMedium::kLiquidInk && !do_new_liquid_ink_layer(true, false))
      return false;
  }
  return true;
}

bool image_hose_ready() {
  if (bdef.stroke_type != kStrokeImageHose || nozzle_state.nozzle) return true;
  if (caution_alrt(kAlertNoNozzle) != 1) return false;
  structured_clone_open();
  // Agreeing to the alert does not ensure that a nozzle was loaded, so the state is read again.
  return nozzle_state.nozzle != nullptr;
}

void reset_clone_offsets() {
  if (!is_cloning_brush(bdef) || !clone_source) return;
  clone_delta_h = clone_delta_v = 0;
  master_clone_delta_h = master_clone_delta_v = 0;
  clone_awaiting = 0;
}

bool stroke_selection_checks(canvas* doc) {
  if (!doc) return false;
  // A brush changed since it was built is built first, when the user agrees.
  if (pdef_modified()) {
    if (caution_alrt(kAlertBrushChanged) != 1) return false;
    if (auto build = stroke_hooks().build_current_variant) build(false);
    // Asked again, because the build may be unavailable or may not have cleared the change; the
    // stroke is then refused.
    if (pdef_modified()) return false;
  }
  if (is_cloning_brush(bdef) && !clone_source) return refuse_template(kAlertNoCloneSource);
  const short mask = stroke_mask_kind(doc->selected_mask);
  if (bdef.is_wet_brush()) {
    if (is_any_mask_kind(mask)) return refuse_template(kAlertWatercolourMask);
    if (current_target_kind(doc).medium != LayerMedium::kWatercolour &&
        !do_new_water_color_layer(true, false))
      return false;
  } else if (current_target_kind(doc).medium == LayerMedium::kWatercolour) {
    // The rule works both ways: a wet brush gets a watercolour layer, and any other brush, erasers
    // included, is refused on one.
    return refuse_template(kAlertNotOnWatercolour);
  }
  // Erasers skip both liquid ink rules, so they may work on a liquid ink layer and never cause one
  // to be made.
  if (!bdef.is_eraser()) {
    if (bdef.is_liquid_ink_brush()) {
      if (is_any_mask_kind(mask)) return refuse_message(kMessageLiquidInkMask);
      if (current_target_kind(doc).medium != LayerMedium::kLiquidInk && !do_new_liquid_ink_layer(true, false))
        return false;
    } else if (current_target_kind(doc).medium == LayerMedium::kLiquidInk) {
      return refuse_message(kMessageNotOnLiquidInk);
    }
  }
  if (bdef.is_digital_wet_brush() && is_any_mask_kind(mask)) return refuse_message(kMessageDigitalWetMask);
  // Kind 1 is exempt from the visibility test; a hidden mask of another kind refuses the stroke.
  if (mask != 1 && !stroke_mask_visible(doc, doc->selected_mask)) return refuse_message(kMessageHiddenMask);
  if (!image_hose_ready()) return false;
  if (current_target_kind(doc).group) return refuse_template(kAlertGroupLayer);
  if (!set_drawing_buffer()) return refuse_message(kMessageLockedLayer);
  const LayerKind& target = current_target_kind(doc);
  if (target.shape_item || target.text_item || target.plugin_item) {
    auto commit = stroke_hooks().commit_current_layer;
    // Committing can change what the layer is, so the drawing target chosen above is set again.
    // Without a commit hook, strokes on shape, text and plug-in items are refused.
    if (!commit || !commit(doc) || !set_drawing_buffer()) return false;
  }
  return true;
}
