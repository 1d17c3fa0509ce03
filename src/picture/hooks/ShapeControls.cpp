/*
 * Sends both values through one helper to the fixed-point dispatcher hook, each under its
 * control's category; without the hook nothing happens.
 */
#include "picture/hooks/ShapeControls.h"

#include "picture/hooks/ToolTrackingHooks.h"

namespace {
void update_fixed(short category, long value) {
  if (auto f = tool_tracking_hooks().update_fixed_dispatcher) f(category, value);
}
}  // namespace

void set_floater_opacity(long opacity) { update_fixed(kFloaterOpacityCategory, opacity); }

void set_shape_linewidth(long width) { update_fixed(kShapeLineWidthCategory, width); }
