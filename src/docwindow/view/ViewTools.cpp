/*
 * Turns presses and drags into scrolling, zooming and page rotation. A hand drag runs through
 * hand_down, hand_move and hand_up, either from separate mouse events or inside the single call of
 * UseTool. Its start, last point and press time are shared by every hand, so only one drag can run
 * at a time. The magnifier and the rotation tool pass their press on to routines that carry out
 * the gesture.
 */
#include "docwindow/view/ViewTools.h"

#include <cstdlib>

#include "base/Clock.h"
#include "docwindow/brushtool/BrushToolModifiers.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/input/EditPointer.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/tools/ToolCursors.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/view/ViewZoom.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureWrap.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

// Other modifier bits are masked away, so that the tools can compare for exact key combinations.
constexpr std::uint32_t kViewModifiers = kDocCommandKey | kDocShiftKey | kDocOptionKey | kDocControlKey;
constexpr std::uint64_t kHandClickTicks = 29;
constexpr int kHandClickReach = 2;

// The hand's drag, shared by every hand: where it started, where it last was (window) and when.
WinPoint handPress, handLast;
std::uint64_t handPressTicks = 0;

std::uint32_t viewModifiers(DocEvent const& e) { return e.modifiers & kViewModifiers; }

}  // namespace

bool is_pattern_document(DocEvent const& e) {
  // The event's own document comes first, then the one its area shows; with neither the answer is
  // false.
  canvas* doc = e.doc ? e.doc : (e.area ? e.area->GetCanvas() : nullptr);
  return doc && wrap_of(doc).enabled;
}

bool hand_click(int dx, int dy, std::uint64_t ticks) {
  // The limits themselves still count: 2 pixels after 29 ticks is a click, while 3 pixels or 30
  // ticks is not.
  return std::abs(dx) <= kHandClickReach && std::abs(dy) <= kHandClickReach && ticks <= kHandClickTicks;
}

void center_window(TsryEditArea& area) {
  canvas* doc = area.GetCanvas();
  if (!doc) return;
  // The picture's middle and the view's centre, in the view's raster: their difference scrolls.
  const WinPoint middle = area.picture_point_to_window_point(DocPoint(doc->width / 2, doc->height / 2));
  Point centre{};
  area.picture_fixed_to_window_point(doc->picture_center, &centre);
  // Both points went through the same transforms, so their difference is the scroll. A middle at
  // (500, 400) and a centre at (420, 430) scroll by 80 and -30.
  area.move_window(middle.x - centre.h, middle.y - centre.v);
  if (TsryDocWindow* dw = area.GetDocWindow()) dw->UpdateScrollBarPositions();
  area.Invalidate();
}

void CHandTool::hand_down(DocEvent const& event) {
  handPress = handLast = event.localPoint;
  show_tool_cursor(kHandCursor);
  dragging = true;
  handPressTicks = platform::clock().ticks();
}

void CHandTool::hand_move(DocEvent const& event) {
  if (!event.area || !event.area->GetWindow()) return;
  const WinPoint p = event.localPoint;
  // An event at the same place scrolls and redraws nothing.
  if (p == handLast) return;
  // Last point less new point: moving the pointer 10 right scrolls by -10, so the picture goes
  // along with the hand.
  event.area->move_window(handLast.x - p.x, handLast.y - p.y);
  handLast = p;
  if (TsryDocWindow* dw = event.area->GetDocWindow()) dw->UpdateScrollBarPositions();
  if (auto rulers = docwindow_hooks().redraw_rulers) rulers(event.area);
}

void CHandTool::hand_up(DocEvent const& event) {
  // Cleared before the early return, so that a release without an area still ends the drag.
  dragging = false;
  if (!event.area) return;
  const std::uint64_t held = platform::clock().ticks() - handPressTicks;
  // Only the press point and the last point are compared: a quick drag that comes back to its
  // start also centres the picture.
  if (hand_click(handPress.x - handLast.x, handPress.y - handLast.y, held)) center_window(*event.area);
  if (TsryDocWindow* dw = event.area->GetDocWindow()) dw->UpdateScrollBarPositions();
  event.area->Invalidate();
}

void CHandTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  const std::uint32_t m = viewModifiers(event);
  if (m == kDocCommandKey) mag_tool_hit(event, true);
  else if (m == (kDocCommandKey | kDocOptionKey)) mag_tool_hit(event, false);
  // Returns before hand_down(), so the later moves of this press do not scroll the view.
  if (m == kDocShiftKey && is_pattern_document(event) && edit_pointer_hooks().pattern_shift) {
    edit_pointer_hooks().pattern_shift(event);  // a drag of its own, to the release
    return;
  }
  hand_down(event);
  active = true;
}

void CHandTool::OnMouseMove(DocEvent const& event) {
  if (dragging) hand_move(event);
}

void CHandTool::OnMouseUp(DocEvent const& event) {
  // A release that ends no hand drag skips hand_up(), which would otherwise judge it by an old
  // press point and time.
  if (dragging) hand_up(event);
  CTool::OnMouseUp(event);
}

void CHandTool::OnTrackCursor(DocEvent const& event) {
  const std::uint32_t m = viewModifiers(event);
  show_tool_cursor(m == kDocCommandKey                     ? kZoomInCursor
                   : m == (kDocCommandKey | kDocOptionKey) ? kZoomOutCursor
                                                           : kHandCursor);
}

void CHandTool::UseTool(DocEvent const& event) {
  platform::Backend* backend = window_object_hooks().backend;
  if (!event.area || !event.area->GetWindow() || !backend) return;
  hand_down(event);
  // A copy, since the event passed in is const. Each pointer position is written into it, and
  // hand_up() receives it as the last move left it.
  DocEvent moving = event;
  platform::trackMouse(*backend, platform::Point{event.globalPoint.x, event.globalPoint.y},
                       [&](platform::Point p) {
                         moving.SetFromWindowPoint(WinPoint(p.x, p.y), false);
                         hand_move(moving);
                         // This call keeps control for the whole drag, so each step is presented
                         // here.
                         backend->present();
                       });
  hand_up(moving);
  show_tool_cursor(-1);
  event.area->Invalidate();
}

void CMagnifierTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  const std::uint32_t m = viewModifiers(event);
  const bool brushLab = event.area && event.area->IsBrushLab();
  // Command, alone or with Option, adjusts a layer instead of zooming. Command with Shift does so
  // too, except in the brush lab, where the press goes on to zoom in.
  if (m == kDocCommandKey || m == (kDocCommandKey | kDocOptionKey) ||
      (m == (kDocCommandKey | kDocShiftKey) && !brushLab)) {
    layerAdjust = true;
    AdjustLayer(event);
    return;
  }
  // Option zooms out; what else reaches this line without it zooms in.
  mag_tool_hit(event, (m & kDocOptionKey) == 0);
}

void CMagnifierTool::OnTrackCursor(DocEvent const& event) {
  const std::uint32_t m = viewModifiers(event);
  const bool brushLab = event.area && event.area->IsBrushLab();
  if ((m & kDocCommandKey) && !brushLab && m != kDocOptionKey) {
    layerAdjust = true;
    TrackFloaterAdjuster(event);
    return;
  }
  show_tool_cursor(m & kDocOptionKey ? kZoomOutCursor : kZoomInCursor);
}

void CRotateTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  rotate_page_hit(event);
}

void CRotateTool::OnTrackCursor(DocEvent const&) { show_tool_cursor(kRotateCursor); }
