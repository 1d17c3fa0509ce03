// What the brush objects read of the variant in use as they paint: its definition (defaults while
// none is installed), an expression's fraction at a tracking state, the foreground colour, the
// stroke's depth amount, and a depth pass that makes the line drawing treat pixels as depths.
#pragma once

#include <cstdint>

#include "brushengine/Animation.h"
#include "brushes/Brush.h"

struct BrushDefinition;

namespace brushsettings {

const BrushDefinition& Definition();
// The animator's fraction (0..1) of the setting at the tracking state.
float Fraction(int8_t animator, uint32_t invertBit, float direction, BrushTrackingState* state,
               BrushController controller);
CPixel Foreground(const CBrushGlobals* g);
// The stroke's depth amount from the depth expression at the state.
void SetDepthAmount(BrushTrackingState* state);

// While it lasts the line drawing and the mixes treat pixels as depths.
class DepthPass {
 public:
  DepthPass();
  ~DepthPass();
  DepthPass(const DepthPass&) = delete;
  DepthPass& operator=(const DepthPass&) = delete;
};

}  // namespace brushsettings
