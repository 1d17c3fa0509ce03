#include "app/edit/ArrowKeyCommands.h"

#include "documents/FrameNavigation.h"
#include "documents/FrameStack.h"
#include "docwindow/input/EditKeyActions.h"
#include "docwindow/input/EditWindowTokens.h"
#include "docwindow/shapetools/PenTool.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "selection/SelectionQueries.h"
#include "shapes/quickcurve/QuickCurveClose.h"
#include "shapes/selection/ControlPointSelection.h"
#include "shapes/pathedit/PathEdit.h"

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
  // Under direct selection Delete cuts the paths at the selected points; the selection adjuster's
  // paths are deleted by that tool, which keeps none yet.
  const short tool = CToolSelector::GetCurrentTool()->GetToolId();
  if (tool == kDirectSelectionId) {
    kill_control_points(doc, true);
    return;
  }
  if (tool == kSelectionAdjusterId) return;
  if (pen_tools_delete(area)) return;
  if (is_selection(doc, nullptr) || doc->current_layer) {
    do_pixel_delete(doc, false, false);
    rec_backspace(false);
  }
}

namespace {

// The four keys step the selected shape's points under direct selection, else the frames of a
// frame stack.
void step_point_or_frame(void (*step)(), bool (*frame)()) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (!area || !area->GetCanvas()) return;
  if (using_direct_select_tool(CToolSelector::CurrentTool(), true)) step();
  else if (area->GetCanvas()->frame_stack && frame_chan) frame();
}

}  // namespace

void CMDKeyHome(const CMDParams&) { step_point_or_frame(quick_curve_start_point, frame_goto_start); }
void CMDKeyEnd(const CMDParams&) { step_point_or_frame(quick_curve_end_point, frame_goto_end); }
void CMDKeyPageUp(const CMDParams&) {
  step_point_or_frame(quick_curve_prev_point, [] { return frame_page_up(true); });
}
void CMDKeyPageDown(const CMDParams&) { step_point_or_frame(quick_curve_next_point, frame_page_down); }

void CMDClearCurrentCanvas(const CMDParams&) { canvas_clear(canvas::main_buffer); }
