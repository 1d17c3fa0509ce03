/*
 * Sorts a press or a hover by its modifier keys, the selection mode and the brush lab flag, then
 * passes it to the layer adjuster, the dropper, the freehand drag or the selection drag. Press and
 * hover both go through lasso_click_state, so the cursor shown agrees with what a press would do.
 * The plain state is split once more by whether the point lies in the selection.
 */
#include "docwindow/tools/LassoTool.h"

#include "docwindow/input/DocEvent.h"
#include "docwindow/selectiontools/PathAdjuster.h"
#include "docwindow/selectiontools/SelectionModes.h"
#include "docwindow/shapetools/QuickCurveTool.h"
#include "docwindow/tools/ToolAdjusterCursors.h"
#include "docwindow/tools/ToolCursors.h"
#include "docwindow/tools/ToolHooks.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/hooks/UndoHooks.h"
#include "selection/SelectionQueries.h"

namespace {

constexpr std::uint32_t kCmd = kDocCommandKey, kShift = kDocShiftKey, kOpt = kDocOptionKey;
constexpr std::uint32_t kModifierSet = kDocCommandKey | kDocShiftKey | kDocOptionKey | kDocControlKey;
constexpr short kPlainLassoCursor = 212;

bool in_brush_lab(DocEvent const& event) { return event.area && event.area->IsBrushLab(); }

bool inside_selection(DocEvent const& event) {
  return event.doc && in_a_selection(event.doc, Point(event.docPoint), nullptr);
}

}  // namespace

short lasso_click_state(std::uint32_t modifiers, short selection_mode, bool brush_lab) {
  std::uint32_t const m = modifiers & kModifierSet;
  // These are exact matches, so a combination with Control in it, or Command with both Option and
  // Shift, matches none and the selection mode decides. In the brush lab the Command combinations
  // end there too.
  if (!brush_lab && (m == kCmd || m == (kCmd | kOpt) || m == (kCmd | kShift))) return kLassoAdjustLayer;
  if (m == kOpt) return kLassoSubtract;
  if (m == kShift) return kLassoAdd;
  if (m == (kOpt | kShift)) return kLassoPickColour;
  if (selection_mode == 0) return kLassoSubtract;
  if (selection_mode == 1) return kLassoAdd;
  return kLassoNew;
}

void CLassoTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  switch (lasso_click_state(event.modifiers, GetSelectionMode(), in_brush_lab(event))) {
    case kLassoAdjustLayer: {
      layerAdjust = true;
      DocEvent const copy = event;
      AdjustLayer(copy);
      return;
    }
    case kLassoPickColour:
      // Without a dropper hook the press picks nothing and active keeps the value it had.
      if (auto dropper = tool_hooks().dropper_down) {
        dropper(event, false);
        active = true;
      }
      break;
    case kLassoAdd:
    case kLassoSubtract:
      // The selection is not tested here: a Shift press inside it, or a plain press there under
      // mode 0 or 1, starts an outline and does not drag the selection.
      quick_curve_down(event, lasso_click_state(event.modifiers, GetSelectionMode(), in_brush_lab(event)));
      break;
    default:
      if (inside_selection(event)) {
        active = frisket_pointer_down(event, false) != 0;
      } else {
        quick_curve_down(event, kLassoNew);
      }
      break;
  }
  if (auto f = undo_hooks().update_cut_copy_paste_state) f();
}

void CLassoTool::OnTrackCursor(DocEvent const& event) {
  if (auto hide = tool_hooks().set_frisket_hotspot_display) hide(event.area, false);
  switch (lasso_click_state(event.modifiers, GetSelectionMode(), in_brush_lab(event))) {
    case kLassoAdjustLayer:
      layerAdjust = true;
      TrackFloaterAdjuster(event);
      return;
    case kLassoPickColour:
      show_tool_cursor(kDropperCursor);
      return;
    case kLassoAdd:
      show_tool_cursor(kLassoShiftCursor);
      return;
    case kLassoSubtract:
      show_tool_cursor(kLassoOptionCursor);
      return;
    default:
      if (inside_selection(event)) TrackPathAdjuster(event);
      else show_tool_cursor(kPlainLassoCursor);
      return;
  }
}
