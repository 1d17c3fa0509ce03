/*
 * Reads the installed variant afresh on each call, so no value outlives a change of variant, and
 * passes depth settings to the mixing code through the shared brush state.
 */
#include "brushes/BrushSettingsAccess.h"

#include "brushengine/core/HostRecords.h"
#include "brushengine/core/MixRoutines.h"
#include "brushlibrary/BrushDefinition.h"
#include "raster/BrushState.h"

namespace brushsettings {

const BrushDefinition& Definition() {
  static const BrushDefinition none{};
  return glbTessary.bdef ? *glbTessary.bdef : none;
}

float Fraction(int8_t animator, uint32_t invertBit, float direction, BrushTrackingState* state,
               BrushController controller) {
  const BrushDefinition& d = Definition();
  return float(get_animation_fraction(BrushAnimators(animator), (d.behavior_flags & invertBit) != 0,
                                      direction, kAngleAlignment, state, controller)) /
         65536.0f;
}

CPixel Foreground(const CBrushGlobals* g) {
  if (glbTessary.fore_rgb_color) return CPixel{*glbTessary.fore_rgb_color};
  return g ? g->color : kPixelBlack;
}

void SetDepthAmount(BrushTrackingState* state) {
  const BrushDefinition& d = Definition();
  if (!pBSR) return;
  const int32_t f =
      get_animation_fraction(BrushAnimators(d.depth_animator), (d.behavior_flags & 0x10000) != 0,
                             d.direction_depth, kAngleAlignment, state, kControllerDepth);
  const long amount = long(int64_t(f) * long(d.depth * 65536 + 0.5) / 65536);
  pBSR->depth = int32_t(amount);
  pBSR->depth8 = uint16_t(amount >> 8);
}

DepthPass::DepthPass() {
  override_depth = true;
  if (pBSR) pBSR->depth_drawing = 1;
}

// Both flags are cleared, not put back to earlier values, so an inner pass would also end the one
// around it.
DepthPass::~DepthPass() {
  override_depth = false;
  if (pBSR) pBSR->depth_drawing = 0;
}

}  // namespace brushsettings
