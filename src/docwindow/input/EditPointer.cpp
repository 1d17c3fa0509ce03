/*
 * Hands a window's press, drag step, release and hover to whichever tool the selector holds at
 * that moment, and puts the space bar's shortcuts in front of it. A press and a hover are first
 * tested against the click area; a drag step and a release are not, so a drag may leave the area
 * and still reach its tool. Hovering with the space bar alone enters the hand as the current tool,
 * and the press that follows then lands on the hand without any switching of its own.
 */
#include "docwindow/input/EditPointer.h"
#include "docwindow/view/ViewTools.h"

#include "brushengine/core/BrushUsePredicates.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/tools/ToolCursors.h"
#include "docwindow/tools/ToolHooks.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/view/ViewZoom.h"
#include "framework/controls/BrushListHooks.h"
#include "picture/model/Canvas.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "platform/windows/ScreenMetrics.h"
#include "base/hooks/HooksRegistry.h"

namespace {

constexpr short kBrushTool = 1, kTextTool = 13, kDropperTool = 27, kBucketTool = 28, kHandTool = 30;
// Limits a modifier test to these four keys, so that other bits in an event cannot upset a test
// for equality.
constexpr std::uint32_t kModifierMask = kDocCommandKey | kDocShiftKey | kDocOptionKey | kDocControlKey;

// The last pointer position shown in the Info palette (16.16 picture point).
int32_t last_mouse_pt[2] = {-1, -1};

// With no keyboard query installed the bar counts as up.
bool spaceDown() { return edit_pointer_hooks().space_bar_down && edit_pointer_hooks().space_bar_down(); }

// Where a press or a hover counts as on the picture: the window's content less the scroll bars
// (unless full screen) and less the rulers when they show.
Rect clickArea(TsryEditArea& area, bool forTracking) {
  canvas const* doc = area.GetCanvas();
  EditPad const& pad = area.GetPad();
  Rect r{0, 0, 0, 0};
  if (platform::Window* w = area.GetWindow()) {
    platform::Rect const c = platform::contentRect(*w);
    r = Rect{0, 0, short(c.height), short(c.width)};
  }
  const bool fullScreen = area.isFullScreenMode();
  if (!fullScreen) {
    r.right = short(r.right - (pad.right + platform::kScrollBarWidth));
    r.bottom = short(r.bottom - (pad.bottom + platform::kScrollBarWidth));
  }
  // In full screen a press gives up the ruler strip while a hover keeps it; outside full screen
  // both give it up.
  if (doc->rulers && doc->rulers->shown && (!forTracking || !fullScreen)) {
    r.top = short(r.top + kRulerWidth);
    r.left = short(r.left + kRulerWidth);
  }
  return r;
}

// The right and bottom edges lie outside. Without a window clickArea starts from zeros, and no
// point passes.
bool inside(Rect const& r, WinPoint p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

void showModifiedMark(canvas const* doc) {
  if (doc && !doc->is_scratch_pad && edit_pointer_hooks().set_modified_mark)
    edit_pointer_hooks().set_modified_mark(doc->changed);
}

}  // namespace

JOT_HOOKS_RECORD(EditPointerHooks, edit_pointer_hooks)

bool remove_navigator_window() { return false; }  // no navigator yet

bool edit_null_active() { return CToolSelector::GetCurrentTool()->IsActive(); }

void EDI__mouse_down_event(DocEvent const& e) {
  if (!e.area) return;
  CTool* tool = CToolSelector::GetCurrentTool();
  // A press that arrives while the tool is still active is dropped, so an action under way is not
  // begun twice.
  if (tool->IsActive() || remove_navigator_window()) return;
  Rect const area = clickArea(*e.area, false);
  if (inside(area, e.localPoint)) {
    // The text tool gets its press without a look at the space bar. A press the bar takes ends
    // here: neither the rulers nor the modified mark are reached.
    if (CToolSelector::CurrentTool() != kTextTool && HandleSpaceKey(e)) return;
    CToolSelector::GetCurrentTool()->OnMouseDown(e);
  }
  // Called for presses inside the click area as well, after the tool has had them.
  if (auto rulers = edit_pointer_hooks().ruler_mouse_down) rulers(e);
  showModifiedMark(e.doc);
}

namespace {

bool droppering() {
  auto f = tool_hooks().droppering;
  return f && f();
}

}  // namespace

void EDI__null_event(DocEvent const& e) {
  CToolSelector::GetCurrentTool()->OnMouseMove(e);
  // With multi-colour loading the drag only follows the pointer; no colour is sampled.
  if (droppering() && tool_hooks().dropper_move) tool_hooks().dropper_move(e, use_multi_color_loading());
  if (auto adjust = edit_pointer_hooks().adjust_selection_move) adjust(e);
}

void EDI__mouse_up_event(DocEvent const& e) {
  CTool* tool = CToolSelector::GetCurrentTool();
  // Read before OnMouseUp, which may end the active state that decides below whether the brush is
  // listed.
  const bool wasActive = tool->IsActive();
  tool->OnMouseUp(e);
  // Whatever the active tool did with the press, its brush heads the recent brushes (the list
  // itself refuses a tool's stand-in brush and a brush it already holds).
  if (auto list = Vonti::Tessary::Framework::brush_list_hooks().tracker_list; wasActive && list)
    if (auto* recent = list("main")) recent->addCurrentBrush();
  if (droppering() && tool_hooks().dropper_up) tool_hooks().dropper_up(e, use_multi_color_loading());
  if (auto adjust = edit_pointer_hooks().adjust_selection_end) adjust(e);
  // Asked for anew instead of using `tool`, so that the stop goes to the tool that is current
  // after the calls above.
  CToolSelector::GetCurrentTool()->StopAction();
  showModifiedMark(e.doc);
}

void EDI__track_cursor(DocEvent const& e) {
  if (!e.area) return;
  if (!e.area->IsCurrent()) {
    // Over a window behind: a colour pick would happen on a click there.
    bool pick = false;
    if (platform::Window* w = e.area->GetWindow()) {
      platform::Rect const c = platform::contentRect(*w);
      const bool in = e.localPoint.x >= 0 && e.localPoint.y >= 0 &&
                      e.localPoint.x < c.width - platform::kScrollBarWidth &&
                      e.localPoint.y < c.height - platform::kScrollBarWidth;
      const short tool = CToolSelector::CurrentTool();
      const bool optionAlone = (e.modifiers & kModifierMask) == kDocOptionKey;
      // The dropper picks under any modifiers. The brush and the bucket pick with Option alone:
      // Option and Shift together give no pick.
      pick = in && (tool == kDropperTool || ((tool == kBrushTool || tool == kBucketTool) && optionAlone));
    }
    show_tool_cursor(pick ? kDropperCursor : -1);
    return;
  }
  TsryDocWindow* docWindow = e.area->GetDocWindow();
  if (docWindow && !docWindow->IsHilited()) return;
  Rect const area = clickArea(*e.area, true);
  if (inside(area, e.localPoint)) {
    // When the space bar takes the hover, the Info position is not refreshed either.
    if (CToolSelector::CurrentTool() != kTextTool && TrackSpaceKey(e)) return;
    Point local = e.localPoint;
    int32_t at[2] = {0, 0};
    e.area->window_point_to_picture_fixed(&local, at);
    // The palette is told only when the picture point changes, so repeated hovers over one spot
    // cost no redraw there.
    if (at[0] != last_mouse_pt[0] || at[1] != last_mouse_pt[1]) {
      last_mouse_pt[0] = at[0];
      last_mouse_pt[1] = at[1];
      if (auto show = edit_pointer_hooks().show_position) show(at);
    }
    CToolSelector::GetCurrentTool()->OnTrackCursor(e);
  } else {
    show_tool_cursor(-1);
    CToolSelector::GetCurrentTool()->EraseGhost(e.area, true);
  }
}

bool HandleSpaceKey(DocEvent const& e) {
  if (!spaceDown()) return false;
  // Command is tested before Option because the two together zoom out; in the other order they
  // would rotate the page. TrackSpaceKey tests in the same order, so the cursor shown agrees with
  // what the press does.
  if (e.modifiers & kDocCommandKey) {
    mag_tool_hit(e, (e.modifiers & kDocOptionKey) == 0);
    return true;
  }
  if (e.modifiers & kDocOptionKey) {
    rotate_page_hit(e);
    return true;
  }
  if ((e.modifiers & kDocShiftKey) && is_pattern_document(e) && edit_pointer_hooks().pattern_shift) {
    edit_pointer_hooks().pattern_shift(e);
    CToolSelector::GetCurrentTool()->StopAction();
    return true;
  }
  // Normally the hand by now, entered by TrackSpaceKey during the hover before the press.
  CToolSelector::GetCurrentTool()->OnMouseDown(e);
  return true;
}

bool TrackSpaceKey(DocEvent const& e) {
  CToolSelector& selector = CToolSelector::Instance();
  if (!spaceDown()) {
    // Reached on each hover without the bar, not just on the first after its release.
    selector.LeaveTool();
    return false;
  }
  if (e.modifiers & kDocCommandKey) {
    show_tool_cursor(e.modifiers & kDocOptionKey ? kZoomOutCursor : kZoomInCursor);
    return true;
  }
  if (e.modifiers & kDocOptionKey) {
    show_tool_cursor(kRotateCursor);
    return true;
  }
  // Keeps a run of hovers with the bar held from entering the hand again each time.
  if (CToolSelector::CurrentTool() != kHandTool) selector.EnterTool(kHandTool);
  CToolSelector::GetCurrentTool()->OnTrackCursor(e);
  return true;
}
