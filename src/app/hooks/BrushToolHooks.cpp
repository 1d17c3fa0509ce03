#include "app/hooks/BrushToolHooks.h"

#include "app/dialogs/Alerts.h"
#include "app/VariantActivation.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/BrushTool.h"
#include "strokes/StrokeDriver.h"

namespace app {

void installBrushToolHooks() {
  BrushToolHooks& host = brush_tool_hooks();
  host.stop_alrt = [](short id) { return stop_alrt(id); };
  host.stop_alert = [](short id) { return stop_alert(id); };
  host.caution_alrt = [](short id) { return caution_alrt(id); };
  host.build_current_variant = build_current_variant;
  // A variant changed since its dab set was built is built now; a build that failed or was
  // cancelled (its alert already shown) leaves it unbuilt, and the press paints nothing.
  host.build_problem = [] {
    if (pdef_modified()) build_current_variant(true);
    return pdef_modified();
  };
  // The stroke driver ends the stroke (tests record the end here instead).
  host.stroke_end = draw_end;
}

}  // namespace app
