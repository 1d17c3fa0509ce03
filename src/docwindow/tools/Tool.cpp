/*
 * Gives tools their shared mouse behaviour and passes clicks and hovers to the layer, selection
 * and dropper code through the record from tool_hooks(). A press ends up in AdjustLayer or
 * DropperDownIfOptionKey, which set active when a drag follows; a hover ends up in one of the two
 * Track methods, which only choose a cursor. layerAdjust links the two paths: it is set just
 * before a call, and tells the adjuster that Command was used to reach it and is not part of the
 * gesture.
 */
#include "docwindow/tools/Tool.h"

#include "docwindow/input/DocEvent.h"
#include "docwindow/tools/ToolAdjusterCursors.h"
#include "docwindow/tools/ToolHooks.h"
#include "framework/MouseOverTracker.h"
#include "picture/hooks/PictureHooks.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(ToolHooks, tool_hooks)

namespace {

constexpr std::uint32_t kCmd = kDocCommandKey, kShift = kDocShiftKey, kOpt = kDocOptionKey,
                        kCtl = kDocControlKey;

// Drops all other modifier bits, so that comparing the result with == means exactly these keys and
// no others of the four.
std::uint32_t modifierSet(DocEvent const& event) { return event.modifiers & (kCmd | kShift | kOpt | kCtl); }

constexpr short kLassoTool = 5;

}  // namespace

void CTool::OnMouseDown(DocEvent const&) {
  using Vonti::Tessary::Framework::MouseOverTracker;
  MouseOverTracker::Instance().SetMode(MouseOverTracker::kHide);
}

void CTool::OnMouseUp(DocEvent const&) {
  using Vonti::Tessary::Framework::MouseOverTracker;
  MouseOverTracker::Instance().SetMode(MouseOverTracker::kActivate);
  MouseOverTracker::Instance().RestoreHiddenObjects();
}

void CTool::EraseGhost(TsryEditArea*, bool) {}

// Works on a copy because the handle hook takes the event by non-const reference and because
// modifier bits are removed further down. Handles come first: a hit ends the click there, whatever
// keys are held.
void CTool::AdjustLayer(DocEvent const& event) {
  DocEvent copy = event;
  ToolHooks const& services = tool_hooks();
  if (services.floater_handles_proc) {
    bool hit = false;
    const bool drag = services.floater_handles_proc(copy, &hit);
    if (hit) {
      active = drag;
      return;
    }
  }
  const std::uint32_t m = modifierSet(copy);
  if (layerAdjust && (m == kCmd || m == (kCmd | kOpt) || m == (kCmd | kShift))) {
    // Command has done its work by bringing the click here, so it is removed: Command+Option goes
    // on as Option alone and ptr_down receives option = true. The flag is used up at the same
    // time.
    copy.modifiers &= ~kCmd;
    layerAdjust = false;
  } else if (m == (kOpt | kShift)) {
    if (services.dropper_down) {
      services.dropper_down(copy, false);
      active = true;
    }
    return;
  }
  // With Control, Option and Shift all held the click goes on as a plain one, so the option
  // argument below is false.
  if (modifierSet(copy) == (kCtl | kOpt | kShift)) copy.modifiers &= ~(kCtl | kOpt | kShift);
  active = services.ptr_down && services.ptr_down(copy, (copy.modifiers & kOpt) != 0, false, false);
}

bool CTool::DropperDownIfOptionKey(DocEvent const& event) {
  if (modifierSet(event) != kOpt || !tool_hooks().dropper_down) return false;
  tool_hooks().dropper_down(event, false);
  active = true;
  return true;
}

void CTool::TrackFloaterAdjuster(DocEvent const& event) {
  const std::uint32_t m = modifierSet(event);
  const short handle = tool_hooks().rt_floater_hotspots
                           ? tool_hooks().rt_floater_hotspots(event.area, Point(event.localPoint))
                           : short(-1);
  // Both cursor tables have eight entries, so this test also guards the indexing below. A missing
  // hook gives -1 and counts as no handle.
  if (handle < 0 || handle > 7) {
    if (layerAdjust) {
      // Follows AdjustLayer: with Command handed over, only Command+Option means duplicate, as
      // Option alone does without the hand-over.
      host_set_cursor(m == (kCmd | kOpt) ? kFloaterDuplicateCursor : kFloaterMoveCursor);
      layerAdjust = false;
    } else if (m == (kOpt | kShift)) {
      host_set_cursor(kFloaterDropperCursor);
    } else {
      host_set_cursor(m == kOpt ? kFloaterDuplicateCursor : kFloaterMoveCursor);
    }
    return;
  }
  // Command picks the second table only if it was not what brought the pointer here; after a
  // hand-over the plain handle cursor shows and the flag is cleared.
  if ((event.modifiers & kCmd) && !layerAdjust) {
    host_set_cursor(kFloaterHandleCommandCursors[handle]);
    return;
  }
  host_set_cursor(kFloaterHandleCursors[handle]);
  layerAdjust = false;
}

void CTool::TrackPathAdjuster(DocEvent const& event) {
  const short handle = tool_hooks().rt_frisket_hotspots
                           ? tool_hooks().rt_frisket_hotspots(event.area, Point(event.docPoint))
                           : short(-1);
  if (handle >= 0 && handle <= 7) {
    host_set_cursor(event.modifiers & kCmd ? kPathHandleCommandCursors[handle] : kPathHandleCursors[handle]);
    return;
  }
  const std::uint32_t m = modifierSet(event);
  // Option counts in any combination, while Shift must be alone; Shift alone leaves the cursor as
  // it is for tools other than the lasso id.
  if (m & kOpt) {
    host_set_cursor(toolId == kLassoTool ? kLassoOptionCursor : kPathOptionCursor);
  } else if (m == kShift) {
    if (toolId == kLassoTool) host_set_cursor(kLassoShiftCursor);
  } else {
    host_set_cursor(kPathPlainCursor);
  }
}
