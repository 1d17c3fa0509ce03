/*
 * Maps presses, drags and releases to wand selections. ClickState turns the modifiers into one of
 * the click cases, for the press as well as for the cursor. Most selections go straight from
 * OnMouseDown to magic_wand_mouse_down, which starts the wand, may gather samples during a drag
 * and finishes. The limit rectangle takes longer: wand_down, wand_move and wand_up track it while
 * active is set, then store it in the shared wand state and run the wand without a new sample.
 */
#include "docwindow/selectiontools/MagicWandTool.h"

#include <algorithm>

#include "docwindow/input/DocEvent.h"
#include "docwindow/selectiontools/PathAdjuster.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/shapetools/ShapeMarquee.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "selection/SelectionQueries.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "selection/fills/MagicWand.h"
#include "selection/SelectionCommands.h"

namespace {

constexpr unsigned kCmd = kDocCommandKey, kShift = kDocShiftKey, kOpt = kDocOptionKey;
constexpr unsigned kModifierSet = kDocCommandKey | kDocShiftKey | kDocOptionKey | kDocControlKey;
constexpr short kRectangleShape = 101;

// Shared by every instance of the tool; ClickState reads it when no modifier case applies.
short wand_selection_mode = 2;

void set_cursor(int id) {
  if (auto f = docwindow_hooks().set_cursor) f(id);
}

// The picture's offset in the document (a layer's position; 0 for the document itself).
Point origin_of(canvas* doc, picture* p) {
  if (!p || p == static_cast<picture*>(doc)) return Point{0, 0};
  return Point{p->origin_v, p->origin_h};
}

}  // namespace

short GetWandSelectionMode() { return wand_selection_mode; }
void SetWandSelectionMode(short mode) { wand_selection_mode = mode; }

bool magic_wand_mouse_down(DocEvent const& event, short style, bool new_sample) {
  canvas* doc = event.doc;
  if (!doc) return false;
  if (!magic_wand_start(doc, Point(event.docPoint), style, new_sample)) return false;
  platform::Backend* backend = window_object_hooks().backend;
  // Without a backend or an edit area the drag is skipped, and the selection is finished from the
  // first point alone.
  if (new_sample && backend && event.area) {
    auto follow = [&](platform::Point global) {
      // The tracker reports global points, so a temporary event is built to convert each one to
      // document coordinates.
      DocEvent const at(event.window, WinPoint(global.x, global.y), false, event.modifiers);
      magic_wand_add_sample(doc, Point(at.docPoint));
    };
    platform::trackMouse(*backend, platform::Point{event.globalPoint.x, event.globalPoint.y}, follow);
  }
  // ClickState has no case for Command+Shift; that pair falls through to the property bar's mode
  // and still arrives here with both bits set.
  bool const contiguous = (event.modifiers & kCmd) && (event.modifiers & kShift);
  magic_wand_finish(doc, contiguous);
  return true;
}

short CMagicWandTool::ClickState(unsigned modifiers) {
  unsigned const m = modifiers & kModifierSet;
  if (m == kShift) return 1;
  if (m == kOpt) return 2;
  if (m == kCmd || m == (kCmd | kOpt)) return 3;
  if (m == (kOpt | kShift)) return 4;
  // The mode counts the other way round from the click state: 2 gives 0 (new), 1 gives 1 (add), 0
  // gives 2 (subtract).
  return short(2 - GetWandSelectionMode());
}

void CMagicWandTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  active = false;
  switch (ClickState(event.modifiers)) {
    case 1:
    case 2:
      magic_wand_mouse_down(event, ClickState(event.modifiers), true);
      break;
    case 3:
      layerAdjust = true;
      AdjustLayer(event);
      return;
    case 4:
      wand_down(event);
      break;
    default:
      // A plain press inside the selection moves it; elsewhere it makes a new selection.
      if (event.doc && in_a_selection(event.doc, Point(event.docPoint), nullptr))
        active = frisket_pointer_down(event, false) != 0;
      else magic_wand_mouse_down(event, 0, true);
      break;
  }
}

void CMagicWandTool::OnMouseMove(DocEvent const& event) {
  if (active) wand_move(event);
}

void CMagicWandTool::OnMouseUp(DocEvent const& event) {
  if (active) wand_up(event);
  CTool::OnMouseUp(event);
}

void CMagicWandTool::OnTrackCursor(DocEvent const& event) {
  switch (ClickState(event.modifiers)) {
    case 1:
      set_cursor(kWandAddCursor);
      break;
    case 2:
      set_cursor(kWandSubtractCursor);
      break;
    case 3:
      layerAdjust = true;
      TrackFloaterAdjuster(event);
      break;
    default:
      set_cursor(kWandCursor);
      break;
  }
}

bool CMagicWandTool::ChangePaletteState() {
  CTool::ChangePaletteState();
  if (canvas* doc = canvas::main_buffer) {
    do_selection_none(doc);
    doc->rectangle_selection = 0;
  }
  reset_wand_internals();
  update_wand_info(GetWandSelectionMode());
  return true;
}

// Choosing the tool runs the same reset as a palette change, so the main buffer's selection is
// given up here too.
void CMagicWandTool::BeginTool(short) { ChangePaletteState(); }

void CMagicWandTool::wand_down(DocEvent const& event) {
  canvas* doc = event.doc;
  picture* target = wand_picture(doc);
  if (!doc || !target) return;
  Point const o = origin_of(doc, target);
  // Document coordinates less the layer's offset: a press at x 120, y 80 on a layer at h 100, v 50
  // starts at h 20, v 30.
  start = Point{short(event.docPoint.y - o.v), short(event.docPoint.x - o.h)};
  limit = Rect{start.v, start.h, start.v, start.h};
  set_cursor(kWandLimitCursor);
  active = true;
  shown = false;
}

void CMagicWandTool::wand_move(DocEvent const& event) {
  canvas* doc = event.doc;
  picture* target = wand_picture(doc);
  if (!doc || !target) return;
  Point const o = origin_of(doc, target);
  short const x = short(event.docPoint.x - o.h), y = short(event.docPoint.y - o.v);
  // Taking the minimum and maximum keeps the rectangle upright whichever way the drag goes from
  // start.
  limit = Rect{std::min(start.v, y), std::min(start.h, x), std::max(start.v, y), std::max(start.h, x)};
  screen = Rect{short(limit.top + o.v), short(limit.left + o.h), short(limit.bottom + o.v),
                short(limit.right + o.h)};
  // A rectangle without width or height is not framed; the marquee then gets the same true flag
  // that wand_up passes to end it.
  bool const drawable = limit.right > limit.left && limit.bottom > limit.top;
  if (event.area) shape_xor_marquee(event.area, screen, !drawable, kRectangleShape);
  shown = drawable;
}

void CMagicWandTool::wand_up(DocEvent const& event) {
  active = false;
  if (shown && event.area) shape_xor_marquee(event.area, screen, true, kRectangleShape);
  shown = false;
  canvas* doc = event.doc;
  picture* target = wand_picture(doc);
  if (!doc || !target) return;
  Rect window = screen;
  if (event.area) event.area->picture_rect_to_window_rect(&screen, &window);
  WandState& wand = wand_state();
  // Both sides must be short for the limit to be dropped: 10 by 10 window pixels resets it to the
  // whole picture, 10 by 40 still limits. Measuring in the window makes the test depend on the
  // zoom.
  if (window.right - window.left < kWandLimitMinimum && window.bottom - window.top < kWandLimitMinimum) {
    wand.wand_rt_limit = Rect{0, 0, target->height, target->width};
    wand.wand_rt_limited = false;
  } else {
    // The drag may run past the picture's edges, so the limit is cut to it: a left of -5 becomes
    // 0, and a right beyond the width becomes the width.
    wand.wand_rt_limit = Rect{std::max<short>(limit.top, 0), std::max<short>(limit.left, 0),
                              std::min(limit.bottom, target->height), std::min(limit.right, target->width)};
    wand.wand_rt_limited = true;
  }
  // The limit is stored before the wand runs; passing false for the new sample also means that no
  // second drag is tracked.
  magic_wand_mouse_down(event, 0, false);
}
