#include "app/hooks/BrushToolHooks.h"

#include "app/Alerts.h"
#include "app/VariantActivation.h"
#include "docwindow/BrushTool.h"

namespace app {

void installBrushToolHooks() {
  BrushToolHost& host = brush_tool_host();
  host.stop_alrt = [](short id) { return stop_alrt(id); };
  host.stop_alert = [](short id) { return stop_alert(id); };
  host.caution_alrt = [](short id) { return caution_alrt(id); };
  host.build_current_variant = build_current_variant;
}

}  // namespace app
