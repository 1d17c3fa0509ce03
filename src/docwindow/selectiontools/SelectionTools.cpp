/*
 * Turns the modifiers and the selection mode into one click state, and lets press and hover branch
 * on that same state, so the cursor shows what a press would do. A state of "new" splits again by
 * place: inside the selection it moves, elsewhere it draws. The oval tool inherits all of this and
 * replaces just the marquee step.
 */
#include "docwindow/selectiontools/SelectionTools.h"

#include "docwindow/input/DocEvent.h"
#include "docwindow/selectiontools/PathAdjuster.h"
#include "docwindow/selectiontools/SelectionDrag.h"
#include "docwindow/selectiontools/SelectionModes.h"
#include "docwindow/tools/ToolAdjusterCursors.h"
#include "docwindow/tools/ToolCursors.h"
#include "docwindow/tools/ToolHooks.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/UndoHooks.h"
#include "selection/SelectionQueries.h"

namespace {

constexpr std::uint32_t kCmd = kDocCommandKey, kShift = kDocShiftKey, kOpt = kDocOptionKey;
constexpr std::uint32_t kModifierSet = kDocCommandKey | kDocShiftKey | kDocOptionKey | kDocControlKey;
constexpr int kAddCursor = 156, kSubtractCursor = 157, kPlainCursor = 2;

bool in_brush_lab(DocEvent const& event) { return event.area && event.area->IsBrushLab(); }

void refresh_clipboard_commands() {
  if (auto f = undo_hooks().update_cut_copy_paste_state) f();
}

bool inside_selection(DocEvent const& event) {
  return event.doc && in_a_selection(event.doc, Point(event.docPoint), nullptr);
}

}  // namespace

// Combinations are compared exactly after unrelated bits are masked off, so Control with Shift
// matches none of them and falls through to the mode. In the brush lab the Command combinations
// fall through too.
short selection_click_state(std::uint32_t modifiers, short selection_mode, bool brush_lab) {
  std::uint32_t const m = modifiers & kModifierSet;
  if (m == kShift) return kClickAdd;
  if (m == kOpt) return kClickSubtract;
  if (m == (kOpt | kShift)) return kClickPickColour;
  if (!brush_lab && (m == kCmd || m == (kCmd | kOpt) || m == (kCmd | kShift))) return kClickAdjustLayer;
  // The mode counts the opposite way to the state: 2 - 2 = 0 is new and 2 - 0 = 2 is subtract,
  // while mode 5 gives -3 and falls back to new.
  short const state = short(2 - selection_mode);
  return state >= kClickNew && state <= kClickSubtract ? state : short(kClickNew);
}

void CSelRectTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  switch (selection_click_state(event.modifiers, GetSelectionMode(), in_brush_lab(event))) {
    case kClickAdjustLayer: {
      layerAdjust = true;
      DocEvent const copy = event;
      AdjustLayer(copy);
      // Leaves at once, so a layer drag skips the clipboard refresh that ends the other cases.
      return;
    }
    case kClickPickColour:
      // With no dropper hook set, the press picks nothing and leaves active as it was.
      if (auto dropper = tool_hooks().dropper_down) {
        dropper(event, false);
        active = true;
      }
      break;
    case kClickAdd:
      active = Marquee(event, 1) != 0;
      break;
    case kClickSubtract:
      active = Marquee(event, 2) != 0;
      break;
    default:
      // A plain press inside the selection moves it (its paths, or a mask without paths);
      // elsewhere it draws a new selection.
      if (inside_selection(event)) active = frisket_pointer_down(event, false) != 0;
      else active = Marquee(event, 0) != 0;
      break;
  }
  refresh_clipboard_commands();
}

void CSelRectTool::OnTrackCursor(DocEvent const& event) {
  if (auto hide = tool_hooks().set_frisket_hotspot_display) hide(event.area, false);
  switch (selection_click_state(event.modifiers, GetSelectionMode(), in_brush_lab(event))) {
    case kClickAdjustLayer:
      layerAdjust = true;
      TrackFloaterAdjuster(event);
      return;
    case kClickPickColour:
      show_tool_cursor(kFloaterDropperCursor);
      return;
    case kClickAdd:
      show_tool_cursor(kAddCursor);
      return;
    case kClickSubtract:
      show_tool_cursor(kSubtractCursor);
      return;
    default:
      if (inside_selection(event)) TrackPathAdjuster(event);
      else show_tool_cursor(kPlainCursor);
      return;
  }
}

short CSelRectTool::Marquee(DocEvent const& event, short mode) { return sel_down(event, mode); }

// The result is held back so that the menus are updated after the drag has ended and before the
// caller reads it.
short CSelOvalTool::Marquee(DocEvent const& event, short mode) {
  short const result = sel_oval_down(event, mode);
  host_menu_update();
  return result;
}
