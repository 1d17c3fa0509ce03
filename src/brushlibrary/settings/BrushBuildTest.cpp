#include "brushlibrary/settings/BrushBuildTest.h"

#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "picture/hooks/PaletteHooks.h"
#include "scripting/Recorders.h"

namespace {
bool g_BuildBrushEnabled = true;
}  // namespace

bool get_build_brush_enabled() { return g_BuildBrushEnabled; }
void set_build_brush_enabled(bool enabled) { g_BuildBrushEnabled = enabled; }

short standard_build_test(bool interactive) {
  if (!g_BuildBrushEnabled) return 1;
  if (!pdef_modified()) {
    palette_enable_category(false, kBuildButtonCategory, true);
    return 0;
  }
  // Without an engine there is nothing to build with: the dab stays as it is.
  auto build = variant_switch_hooks().build_brush;
  const short result = build ? build(interactive) : 0;
  if (build && result == 0) rec_short_parameter_change(kParameterBuild, 0);
  palette_enable_category(false, kBuildButtonCategory, true);
  return result;
}

void draw_brush_preview(bool force) {
  palette_update_void(kBrushPreviewCategory, force);
  if (auto ghost = variant_switch_hooks().invalidate_brush_ghost) ghost();
}
