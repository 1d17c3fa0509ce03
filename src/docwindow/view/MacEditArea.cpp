/*
 * Turns the platform's control callbacks, window events and timers into document events for the
 * current tool. A press runs as one call: mouse down, tracking steps through Track while the
 * button is held, then mouse up with the release point. Drawing and cursor updates share the
 * `drawing` flag and one timer, so that the brush ghost isn't put up in the middle of a redraw.
 * Document windows register themselves in a map by platform window, which FromWindow searches.
 * Timers and callbacks hold plain pointers to these objects, so the destructors have to unhook
 * them.
 */
#include "docwindow/view/MacEditArea.h"

#include <map>

#include "docwindow/brushghost/BrushGhost.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/brushghost/EnhancedBrushGhost.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/Documents.h"
#include "docwindow/input/EditPointer.h"
#include "docwindow/selectiontools/PathAdjuster.h"
#include "docwindow/shapetools/ShapeDisplay.h"
#include "docwindow/tools/ToolHooks.h"
#include "docwindow/tools/ToolSwitch.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/Views.h"
#include "palettes/WindowObjects.h"
#include "palettes/windows/ToolTips.h"
#include "picture/model/Canvas.h"
#include "platform/backends/Backend.h"
#include "platform/controls/Control.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "base/Clock.h"

namespace {

constexpr std::uint64_t kCursorDelayTicks = 6;    // a tenth of a second
constexpr std::uint64_t kCursorRetryTicks = 3;    // while the area draws
constexpr std::uint64_t kToolTipDelayTicks = 10;  // a sixth of a second
constexpr std::uint64_t kTrackRepeatTicks = 1;
constexpr short kBrushTool = 1;

platform::Backend* backend() { return window_object_hooks().backend; }
std::uint64_t now() { return platform::clock().ticks(); }

platform::Rect toPlatform(TKVRect const& r) {
  return platform::Rect{r.left, r.top, int(r.GetWidth()), int(r.GetHeight())};
}

// The pointer as the event queue last saw it, with the modifiers, for the tracking steps.
DocEvent pointerEvent(platform::Window* window) {
  // Without a backend the event is still built, at point 0, 0 with no modifiers.
  platform::Backend* b = backend();
  const platform::Point at = b ? b->events().lastPointer() : platform::Point{};
  const std::uint32_t mods = b ? doc_modifiers(b->events().lastModifiers()) : 0;
  return DocEvent(window, WinPoint(at.x, at.y), false, mods);
}

// The map is built on first use, so it doesn't depend on the order in which globals are set up. It
// doesn't own the windows: the constructor adds an entry and the destructor takes it out.
std::map<platform::Window const*, TsryMacDocWindow*>& docWindows() {
  static std::map<platform::Window const*, TsryMacDocWindow*> map;
  return map;
}

}  // namespace

TsryMacEditArea::TsryMacEditArea(TKVRect const& b, canvas& c, platform::Window* w, bool isScratchPad)
    : TsryEditArea(b, c, w, isScratchPad, backend()) {}

// The timer and the control's callbacks capture `this`, so both must go before the object does.
TsryMacEditArea::~TsryMacEditArea() {
  if (platform::Backend* b = backend(); b && cursorTimer) b->timers().remove(cursorTimer);
  if (window && controlRef) window->removeControl(controlRef);
}

void TsryMacEditArea::Create() {
  if (!window) return;
  auto control = std::make_unique<platform::Control>(toPlatform(bounds));
  control->setRefCon(this);
  // The platform gives x before y while Point takes the vertical first, hence the swapped order
  // here and below.
  control->onSetCursor = [this](platform::Point p, std::uint16_t mods) {
    return OnControlSetCursor(Point{short(p.y), short(p.x)}, doc_modifiers(mods));
  };
  control->onClick = [this](platform::Point p, std::uint16_t mods, platform::ControlPart,
                            std::uint64_t when) {
    // A click comes in relative to the window's content but is passed on in screen coordinates.
    // With the content at x 100, y 50, a click at x 10, y 20 becomes h 110, v 70.
    platform::Rect const c = platform::contentRect(*window);
    return OnControlClick(Point{short(p.y + c.y), short(p.x + c.x)}, doc_modifiers(mods),
                          std::uint32_t(when));
  };
  // The control is handed over to the window, and controlRef is just a plain pointer to it. It
  // stays null when there was no window, which is why the other methods test it.
  controlRef = &window->addControl(std::move(control));
  if (platform::Backend* b = backend())
    cursorTimer = b->timers().add(now() + kCursorDelayTicks, [this] { CursorUpdateTimer(this); });
}

void TsryMacEditArea::BoundsChanged() {
  if (controlRef) controlRef->setBounds(toPlatform(bounds));
}

void TsryMacEditArea::Show(bool visible) {
  if (controlRef) controlRef->setShown(visible);
  TsryView::Show(visible);
}

void TsryMacEditArea::UpdateCursor() {
  if (platform::Backend* b = backend(); b && cursorTimer)
    b->timers().arm(cursorTimer, now() + kCursorDelayTicks);
}

CBrushGhost* TsryMacEditArea::getBrushGhost() {
  DocWindowHooks const& h = docwindow_hooks();
  const bool shown = h.brush_ghost_shown && h.brush_ghost_shown();
  // The enhanced setting counts only while a ghost is shown at all, and a hook that isn't set
  // counts as off.
  const bool enhanced = shown && h.enhanced_ghost_shown && h.enhanced_ghost_shown();
  if (brushGhost && (!shown || enhanced != enhancedGhost)) {
    // An outline still drawn is taken off the window before its object goes.
    brushGhost->erase();
    brushGhost.reset();
  }
  if (!shown) return nullptr;
  if (!brushGhost) {
    if (enhanced) brushGhost = std::make_unique<CMacEnhancedBrushGhost>(this);
    else brushGhost = std::make_unique<CMacBrushGhost>(this);
    // Remembers which kind was made, so that the next call can tell when the preference has
    // changed and replace the object.
    enhancedGhost = enhanced;
  }
  return brushGhost.get();
}

// Returns false while edit_null_active() holds, leaving the cursor unhandled. The point is
// relative to the content here, so the event is built with `true`, unlike the screen points of
// clicks and tracking.
bool TsryMacEditArea::OnControlSetCursor(Point local, std::uint32_t modifiers) {
  if (edit_null_active()) return false;
  DocEvent e(window, WinPoint(local.h, local.v), true, modifiers);
  EDI__track_cursor(e);
  return true;
}

// Handles the whole press before it returns. The old ghost is erased and any running action
// stopped before the mouse down reaches the tool, and the cursor timer is armed again once the
// mouse up has been sent.
bool TsryMacEditArea::OnControlClick(Point global, std::uint32_t modifiers, std::uint32_t when) {
  // The click and the drag it starts are local to this window: what turns a local point back
  // into a screen one (the tablet's mouse-down match) reads the current port.
  SavePortHelper port(window);
  CTool* tool = CToolSelector::GetCurrentTool();
  tool->EraseGhost(this, false);
  tool->StopAction();
  DocEvent e(window, WinPoint(global.h, global.v), false, modifiers);
  // The press's own time: the brush tool finds the press among the tablet's samples by it, and
  // the press may be handled a tick or more after it came.
  e.ticks = when;
  EDI__mouse_down_event(e);
  // The tool is looked up again instead of reusing `tool`, so if the press switched tools, the new
  // one is tracked. A tool that isn't active after the press skips the tracking and gets its mouse
  // up at the point of the press.
  if (CToolSelector::GetCurrentTool()->IsActive()) {
    if (CToolSelector::CurrentTool() == kBrushTool) {
      Track(this, platform::Point{global.h, global.v});  // the brush follows the whole stroke itself
      // Track returns when the stroke is over, so the event for the mouse up is built afresh from
      // the last pointer position.
      e = pointerEvent(window);
    } else if (platform::Backend* b = backend()) {
      // Calls Track for each step while the button is held and returns where it was let go. The
      // modifiers are then read again, since keys may have changed during the drag.
      const platform::Point released =
          platform::trackMouseWhileHeld(*b, platform::Point{global.h, global.v}, kTrackRepeatTicks,
                                        [this](platform::Point at) { Track(this, at); });
      e = DocEvent(window, WinPoint(released.x, released.y), false,
                   doc_modifiers(b->events().lastModifiers()));
    }
  }
  EDI__mouse_up_event(e);
  UpdateCursor();
  return true;
}

bool TsryMacEditArea::OnControlClick(Point global, std::uint32_t modifiers) {
  return OnControlClick(global, modifiers, std::uint32_t(now()));
}

// The ghost is erased before the canvas is painted, and the timer armed at the end lets
// CursorUpdateTimer bring it back. `drawing` must be cleared on the way out, or the timer would go
// on retrying and never show the ghost.
void TsryMacEditArea::OnControlDraw() {
  drawing = true;
  CToolSelector::GetCurrentTool()->EraseGhost(this, false);
  update_canvas(*this);
  // The point tools show the shapes' outlines and handles over the current document.
  if (IsCurrent() && shows_control_points(CToolSelector::CurrentTool())) shapes_update(this);
  if (auto handles = tool_hooks().draw_floater_handles) handles(*this);
  refresh_frisket_hotspots(*this);
  UpdateCursor();
  drawing = false;
}

// Reads the modifiers at each step, so a key pressed or released in the middle of a drag takes
// effect.
void TsryMacEditArea::Track(TsryMacEditArea* area, platform::Point global) {
  platform::Backend* b = backend();
  const std::uint32_t mods = b ? doc_modifiers(b->events().lastModifiers()) : 0;
  EDI__null_event(DocEvent(area->window, WinPoint(global.x, global.y), false, mods));
  // Other tools let the window redraw while they drag.
  if (CToolSelector::CurrentTool() != kBrushTool)
    if (auto updates = docwindow_hooks().handle_update_events) updates();
}

// Puts the brush ghost back when the pointer rests and no event would do it. In the cases that
// return at once the timer isn't armed again here; the next UpdateCursor does that.
void TsryMacEditArea::CursorUpdateTimer(TsryMacEditArea* area) {
  if (edit_null_active() || CToolSelector::CurrentTool() != kBrushTool) return;
  CBrushGhost* ghost = area->getBrushGhost();
  if (!ghost || ghost->isGhostVisible()) return;
  // The ghost can't be drawn into a half-painted area, so this tries again three ticks later.
  if (area->drawing) {
    if (platform::Backend* b = backend()) b->timers().arm(area->cursorTimer, now() + kCursorRetryTicks);
    return;
  }
  DocEvent e = pointerEvent(area->window);
  if (e.IsValid()) EDI__track_cursor(e);
}

TsryMacDocWindow::TsryMacDocWindow(platform::Window* w, canvas& c, bool isScratchPad) : TsryDocWindow(w) {
  // Registered before CreateControls runs, so FromWindow already finds this window while its
  // controls are being made.
  docWindows()[w] = this;
  if (platform::Backend* b = backend())
    toolTipTimer = b->timers().add(now() + kToolTipDelayTicks, [this] { ToolTipTimer(this); });
  CreateControls(c, isScratchPad);
}

TsryMacDocWindow::~TsryMacDocWindow() {
  if (platform::Backend* b = backend(); b && toolTipTimer) b->timers().remove(toolTipTimer);
  auto it = docWindows().find(windowRef);
  // The entry is erased only if it still points here; another object registered since for the same
  // platform window keeps its place.
  if (it != docWindows().end() && it->second == this) docWindows().erase(it);
}

TsryMacDocWindow* TsryMacDocWindow::FromWindow(platform::Window const* w) {
  auto it = docWindows().find(w);
  return it == docWindows().end() ? nullptr : it->second;
}

void TsryMacDocWindow::BringWindowToFront() {
  if (platform::Backend* b = backend(); b && windowRef) b->screen().bringToFront(windowRef->id());
  TsryDocWindow::BringWindowToFront();
}

void TsryMacDocWindow::ToolTipTimer(TsryMacDocWindow* window) {
  platform::Backend* b = backend();
  if (!b || !window->windowRef) return;
  platform::Point const at = b->events().lastPointer();
  platform::Rect const c = platform::contentRect(*window->windowRef);
  const Point local{short(at.y - c.y), short(at.x - c.x)};
  // An edit area with a BrushLabEvents object leaves tool tips to that object. The return stands
  // outside the test, so the window's own tip isn't shown even when tips are switched off.
  if (BrushLabEvents* creator = window->editArea ? window->editArea->GetBrushLabEvents() : nullptr) {
    if (palettes::get_tool_tips_on() && !palettes::get_global_tool_tip()) creator->windowToolTip(local);
    return;
  }
  window->ShowToolTip(local);
}

void TsryMacDocWindow::OnActivated(bool on) {
  OnActivate(on);
  if (!on && editArea) CToolSelector::GetCurrentTool()->EraseGhost(editArea, true);
}

void TsryMacDocWindow::OnBoundsChanged(platform::Rect newBounds) {
  // The changes are taken before Resize, while `bounds` still holds the old size, and the same
  // values go to both receivers. From 800 by 600 to 900 by 580 they are 100 and -20.
  const int dw = newBounds.width - int(bounds.GetWidth()), dh = newBounds.height - int(bounds.GetHeight());
  Resize(dw, dh, true, true);
  if (BrushLabEvents* creator = editArea ? editArea->GetBrushLabEvents() : nullptr)
    creator->windowResized(dw, dh);
}

void TsryMacDocWindow::OnCursorChange(Point global, std::uint32_t) {
  if (!LastGlobalMouseLocation(global))
    if (platform::Backend* b = backend(); b && toolTipTimer)
      b->timers().arm(toolTipTimer, now() + kToolTipDelayTicks);
  // Not over a control that set the cursor: the arrow.
  CToolSelector::GetCurrentTool()->EraseGhost(TsryEditArea::GetCurrent(), false);
  if (auto f = docwindow_hooks().set_cursor) f(-1);
}

// Everything the hooks need is copied into locals first, because a successful CloseFile destroys
// this object; no member may be used after it. When CloseFile returns false the window stays and
// no hook is called. The list of open documents is tested last, after window_closed has run.
void TsryMacDocWindow::OnClose() {
  // Noted while the window and its document are still there.
  const bool notCurrent = !(editArea && editArea->IsCurrent());
  const canvas* doc = editArea ? editArea->GetCanvas() : nullptr;
  const TKVStringUTF8 name = doc ? doc->getFileName() : TKVStringUTF8();
  if (!CloseFile(true)) return;  // `this` is gone from here on
  if (auto closed = docwindow_hooks().window_closed) closed(notCurrent, name);
  if (open_documents().empty())
    if (auto closed = docwindow_hooks().last_window_closed) closed();
}

void TsryMacDocWindow::OnContextClick(Point global, std::uint32_t modifiers) {
  if (!editArea) return;
  DocEvent e(windowRef, WinPoint(global.h, global.v), false, modifiers);
  editArea->ContextClick(e);
}

void TsryMacDocWindow::OnPointerLeft() {
  if (editArea) CToolSelector::GetCurrentTool()->EraseGhost(editArea, true);
  if (auto f = docwindow_hooks().set_cursor) f(-1);
}
