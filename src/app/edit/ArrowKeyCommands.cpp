#include "app/edit/ArrowKeyCommands.h"

#include "docwindow/input/EditKeyActions.h"
#include "docwindow/input/EditWindowTokens.h"
#include "docwindow/shapetools/PenTool.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "selection/SelectionQueries.h"
#include "shapes/QuickCurveClose.h"
#include "shapes/selection/ControlPointSelection.h"

namespace {

constexpr short kSelectionAdjusterId = 8, kDirectSelectionId = 14;

// One step of the arrow keys to the left, right, up or down.
enum class Way { kLeft, kRight, kUp, kDown };

void move(const CMDParams& params, Way way, bool tenSteps) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (!area || !area->GetCanvas()) return;
  // Layers move by whole pixels: at least one however far the view is zoomed in.
  const long step = area->GetCanvas()->current_layer ? area->at_least_one_pixel() : area->one_pixel();
  const long dx = way == Way::kLeft ? -step : way == Way::kRight ? step : 0;
  const long dy = way == Way::kUp ? -step : way == Way::kDown ? step : 0;
  ProcessArrowKeys(params.keyEvent, dx, dy, tenSteps);
}

}  // namespace

void CMDMoveSelectionLeft(const CMDParams& params) { move(params, Way::kLeft, true); }
void CMDMoveSelectionRight(const CMDParams& params) { move(params, Way::kRight, true); }
void CMDMoveSelectionUp(const CMDParams& params) { move(params, Way::kUp, true); }
void CMDMoveSelectionDown(const CMDParams& params) { move(params, Way::kDown, true); }
void CMDNudgeSelectionLeft(const CMDParams& params) { move(params, Way::kLeft, false); }
void CMDNudgeSelectionRight(const CMDParams& params) { move(params, Way::kRight, false); }
void CMDNudgeSelectionUp(const CMDParams& params) { move(params, Way::kUp, false); }
void CMDNudgeSelectionDown(const CMDParams& params) { move(params, Way::kDown, false); }

void CMDSelectionDelete(const CMDParams&) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  canvas* doc = area ? area->GetCanvas() : nullptr;
  if (!doc) return;
  // The shape tools' points and the selection adjuster's paths are deleted by those tools, which
  // keep none yet: Delete leaves the shapes and the paths alone.
  const short tool = CToolSelector::GetCurrentTool()->GetToolId();
  if (tool == kSelectionAdjusterId || tool == kDirectSelectionId) return;
  if (pen_tools_delete(area)) return;
  if (is_selection(doc, nullptr) || doc->current_layer) {
    do_pixel_delete(doc, false, false);
    rec_backspace(false);
  }
}

namespace {

// The shape branch of the four keys (the frames' branch comes with frame stacks).
void step_point(void (*step)()) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (!area || !area->GetCanvas()) return;
  if (using_direct_select_tool(CToolSelector::CurrentTool(), true)) step();
}

}  // namespace

void CMDKeyHome(const CMDParams&) { step_point(quick_curve_start_point); }
void CMDKeyEnd(const CMDParams&) { step_point(quick_curve_end_point); }
void CMDKeyPageUp(const CMDParams&) { step_point(quick_curve_prev_point); }
void CMDKeyPageDown(const CMDParams&) { step_point(quick_curve_next_point); }

void CMDClearCurrentCanvas(const CMDParams&) { canvas_clear(canvas::main_buffer); }
