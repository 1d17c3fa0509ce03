/*
 * Swaps the global brush bdef, rebuilds the variant through a hook and then tells the listeners,
 * with a nesting count deciding whether the old brush is kept for restoring.
 */
#include "brushlab/BLBrushController.h"

#include "brushlab/BLMessages.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"

namespace {

void rebuild(bool refresh) {
  if (auto build = variant_switch_hooks().build_current_variant) build(refresh);
}

}  // namespace

BLBrushController& BLBrushController::instance() {
  static BLBrushController* controller = new BLBrushController;  // lives until the program ends
  return *controller;
}

BrushDefinition& BLBrushController::currentBrush() { return bdef; }

void BLBrushController::setCurrentBrush(BrushDefinition const& brush, bool keepRadius, float maxRadius) {
  // Only the first change in a scope takes the copy; a second would overwrite the user's brush
  // with a preview.
  if (nesting >= 1 && !saved) {
    savedBrush = bdef;
    saved = true;
  }
  const float oldRadius = bdef.radius;
  bdef = brush;
  if (maxRadius != 0.0f && bdef.radius > maxRadius) bdef.radius = maxRadius;
  if (keepRadius) bdef.radius = oldRadius;
  rebuild(!saved);
  if (nesting == 0) broadcastMessage(kBLMsgBrushChanged, nullptr);
}

int32_t BLBrushController::saveBrush() {
  const int32_t before = nesting++;
  // An inner scope must not clear the flag, or the outer copy would be replaced.
  if (nesting == 1) saved = false;
  return before;
}

void BLBrushController::restoreBrush() {
  --nesting;
  if (nesting == 0 && saved) {
    bdef = savedBrush;
    rebuild(false);
    saved = false;
  }
}

void BLBrushController::currentBrushChanged() {
  if (nesting == 0 && !saved) broadcastMessage(kBLMsgBrushChanged, nullptr);
}
