/*
 * Holds the session's switch and decides when it may act. Toggling flips the switch alone; a
 * stroke also asks can_align_to_path(), and align_to_path_allowed() turns the switch off when the
 * main document or the brush rules alignment out.
 */
#include "app/brushes/AlignToPathToggle.h"

#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/tools/ToolSelector.h"
#include "palettes/UpdateTable.h"
#include "picture/hooks/AlignToPath.h"
#include "picture/model/Canvas.h"
#include "picture/tree/LayerQueries.h"

namespace {

constexpr short kAlignToPathCategory = 406;
constexpr short kShapeLayers = 2;  // find_layer's kind for shapes

// The switch, kept for the session.
bool& bAlignToPath() {
  static bool on = false;
  return on;
}

}  // namespace

bool get_toggle_to_path() { return bAlignToPath(); }

bool align_to_path_allowed() {
  canvas* doc = canvas::main_buffer;
  if (doc && find_layer(doc, kShapeLayers, nullptr) && !get_draw_style_brush_value()) return true;
  bAlignToPath() = false;
  palettes::update_bool_dispatcher(kAlignToPathCategory, false, false);
  return false;
}

void toggle_align_to_path() {
  const bool was = bAlignToPath();
  bAlignToPath() = !was;
  CTool* tool = CToolSelector::GetCurrentTool();
  // The flip happens whatever tool is current. With a tool that does not paint, the switch becomes
  // true while its controls are told false.
  palettes::update_bool_dispatcher(kAlignToPathCategory, !was && tool && tool->IsBrushingTool(), false);
}

bool brush_aligns_to_path() { return bAlignToPath() && can_align_to_path(); }

void CMDToggleAlignToPath(const CMDParams& params) {
  if (params.flag) toggle_align_to_path();
}
