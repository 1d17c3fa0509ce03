// The straight-line style of the brush tool: the first click places an origin, each further click
// lays a straight segment from where the last one ended, and Enter closes the polyline back to
// its origin. While the button is held a rubber band shows the segment to come.
#include <cstdint>
#include <vector>

#include "brushengine/core/BrushTracking.h"
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/brushtool/BrushToolModifiers.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/brushtool/DrawPointProcessor.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ToolTrackingHooks.h"
#include "picture/model/Canvas.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "raster/math/FixedMath.h"
#include "strokes/StrokeDriver.h"

using Vonti::Tessary::Tools::DrawPointProcessor;

namespace {

constexpr short kFreehandCategory = 42, kAlignToPathCategory = 406;
constexpr int32_t kFixedOne = 0x10000;
// Every segment's first point is stamped at this time; the second one length ticks later.
constexpr int32_t kSegmentTicks = 1000;
// The 16.16 angles (radians) between the eight directions: 22.5, 67.5, 112.5 and 157.5 degrees.
constexpr int32_t kSector1 = 25558, kSector2 = 77331, kSector3 = 128450, kSector4 = 180222;
// The origin marker: a 7-pixel oval with a 12-pixel cross, in a 13-pixel square about it.
constexpr int kMarkerReachBefore = 6, kMarkerReachAfter = 7, kMarkerRadius = 3;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

platform::Point surfacePoint(TsryEditArea& area, Point p) {
  platform::Point const origin = platform::contentOrigin(*area.GetWindow());
  return {origin.x + p.h, origin.y + p.v};
}

// Inverts the line between the two window points (drawn twice, it is gone).
void xorLine(TsryEditArea& area, Point from, Point to) {
  if (!area.GetWindow()) return;
  Rect const image = area.GetImageRect();
  platform::Point const origin = platform::contentOrigin(*area.GetWindow());
  platform::Rect const clip{origin.x + image.left, origin.y + image.top, image.right - image.left,
                            image.bottom - image.top};
  area.GetWindow()->overlay().drawPolyline({surfacePoint(area, from), surfacePoint(area, to)}, false, clip);
}

void drawOriginMarker(TsryEditArea& area, Point at) {
  platform::Window* window = area.GetWindow();
  if (!window) return;
  platform::Surface& surface = window->surface();
  platform::Point const c = surfacePoint(area, at);
  auto put = [&](int x, int y, std::uint32_t argb) {
    if (x >= 0 && y >= 0 && x < surface.width() && y < surface.height()) surface.setPixel(x, y, argb);
  };
  for (int dy = -kMarkerRadius; dy <= kMarkerRadius; ++dy)
    for (int dx = -kMarkerRadius; dx <= kMarkerRadius; ++dx) {
      const int d2 = dx * dx + dy * dy;
      if (4 * d2 > 49) continue;  // outside the oval of diameter 7
      put(c.x + dx, c.y + dy, 4 * d2 > 25 ? kBlack : kWhite);
    }
  for (int i = -kMarkerReachBefore; i < kMarkerReachBefore; ++i) {
    put(c.x + i, c.y, kBlack);
    put(c.x, c.y + i, kBlack);
  }
  surface.markDirty();
}

// The window point snapped to the grid (the picture hook decides whether it is on); the 16.16
// picture point in `picture`.
void snapped(TsryEditArea& area, Point& window, int32_t picture[2]) {
  if (canvas* doc = area.GetCanvas()) doc->SnapToGrid(&window, picture, nullptr);
  else area.window_point_to_picture_fixed(&window, picture);
}

void enableCategory(short category, bool enable) {
  if (auto f = picture_hooks().enable_disable_objects_in_updt_cat) f(enable, category, false);
}

void forgetOrigin() {
  BrushStrokeState& s = brush_stroke_state();
  if (TsryEditArea* area = TsryEditArea::GetCurrent()) remove_segment_origin(*area);
  s.originMarkerDrawn = false;
  s.segmentOriginSet = false;
}

}  // namespace

void external_set_draw_style_brush(bool straight) {
  brush_stroke_state().straightLine = straight;
  if (straight) forgetOrigin();
  enableCategory(kAlignToPathCategory, !straight);
  if (auto f = tool_tracking_hooks().update_bool_dispatcher) f(kFreehandCategory, !straight);
  // The brush tool's property-bar buttons: 0 straight lines, 1 freehand.
  if (auto f = tool_tracking_hooks().update_short_dispatcher) f(kFreehandCategory, straight ? 0 : 1);
}

bool get_draw_style_brush_value() { return brush_stroke_state().straightLine; }

void constrain45(Point* from, Point* to) {
  const int dx = to->h - from->h, dy = to->v - from->v;
  if (dx == 0 || dy == 0 || dx == dy || dx == -dy) return;
  // Up is positive for the angle; the window's v grows downwards.
  const int32_t angle = FixATan2(dx * kFixedOne, -dy * kFixedOne);
  const int32_t a = angle < 0 ? -angle : angle;
  const bool up = angle > 0;
  if (a < kSector1 || a >= kSector4) {
    to->v = from->v;
    return;
  }
  if (a >= kSector2 && a < kSector3) {
    to->h = from->h;
    return;
  }
  const bool right = a < kSector2;
  const int sx = right ? 1 : -1, sy = up ? -1 : 1;
  // Along the diagonal, half of the run along each axis.
  const int half = (sx * dx + sy * dy) / 2;
  to->h = short(from->h + sx * half);
  to->v = short(from->v + sy * half);
}

void remove_segment_origin(TsryEditArea& area) {
  BrushStrokeState& s = brush_stroke_state();
  if (!s.originMarkerDrawn) return;
  Point const o = s.originWindow;
  area.InvalidateWindow(Rect{short(o.v - kMarkerReachBefore), short(o.h - kMarkerReachBefore),
                             short(o.v + kMarkerReachAfter), short(o.h + kMarkerReachAfter)});
  s.originMarkerDrawn = false;
}

bool CBrushTool::track_down_segmented(DocEvent const& event) {
  BrushStrokeState& s = brush_stroke_state();
  if (!event.area) return false;
  TsryEditArea& area = *event.area;
  if (!s.segmentOriginSet) {
    Point at = Point(event.localPoint);
    snapped(area, at, s.segmentOrigin);
    s.lastSegmentEnd[0] = s.segmentOrigin[0];
    s.lastSegmentEnd[1] = s.segmentOrigin[1];
    s.segmentOriginSet = true;
    s.originWindow = at;
    drawOriginMarker(area, at);
    s.originMarkerDrawn = true;
    // A plug-in layer locked for the stroke is unlocked here once plug-in layers paint.
    return false;
  }
  s.tracking = true;
  active = true;
  s.modifiers = event.modifiers;
  remove_segment_origin(area);
  Point start{};
  area.picture_fixed_to_window_point(s.lastSegmentEnd, &start);
  s.rubber[0] = start;
  s.rubber[1] = Point(event.localPoint);
  xorLine(area, s.rubber[0], s.rubber[1]);
  s.rubberDrawn = true;
  return true;
}

void CBrushTool::track_move_segmented(DocEvent const& event) {
  BrushStrokeState& s = brush_stroke_state();
  if (!event.area) return;
  TsryEditArea& area = *event.area;
  if (s.rubberDrawn) xorLine(area, s.rubber[0], s.rubber[1]);
  Point at = Point(event.localPoint);
  int32_t picture[2] = {};
  snapped(area, at, picture);
  if ((event.modifiers & kBrushModifierMask) == kDocShiftKey) constrain45(&s.rubber[0], &at);
  s.rubber[1] = at;
  xorLine(area, s.rubber[0], s.rubber[1]);
  s.rubberDrawn = true;
}

void CBrushTool::track_up_segmented(DocEvent const& event) {
  BrushStrokeState& s = brush_stroke_state();
  active = false;
  s.tracking = false;
  if (!event.area) return;
  TsryEditArea& area = *event.area;
  if (s.rubberDrawn) xorLine(area, s.rubber[0], s.rubber[1]);
  s.rubberDrawn = false;
  int32_t end[2] = {s.segmentOrigin[0], s.segmentOrigin[1]};
  if (s.segmentOriginSet) {
    Point at = Point(event.localPoint);
    snapped(area, at, end);
    if ((event.modifiers & kBrushModifierMask) == kDocShiftKey) {
      // The release lies where the rubber band showed it.
      constrain45(&s.rubber[0], &at);
      area.window_point_to_picture_fixed(&at, end);
    }
  }
  const int32_t length = FixedVectorLength(end[0] - s.lastSegmentEnd[0], end[1] - s.lastSegmentEnd[1]);
  if (length > 0) {
    BrushSavePnt first{};
    first.x = s.lastSegmentEnd[0];
    first.y = s.lastSegmentEnd[1];
    first.pressure = kFixedOne;
    first.ticks = kSegmentTicks;
    BrushSavePnt second = first;
    second.x = end[0];
    second.y = end[1];
    second.ticks = kSegmentTicks + (length >> 16) + 1;
    DrawPointProcessor& processor = DrawPointProcessor::Instance();
    processor.CheckBrush();
    processor.QueueFirst(&first);
    processor.QueueNext(&second);
    processor.DrawRemaining();
    if (auto f = brush_tool_hooks().stroke_end) f();
    else draw_end();
    s.lastSegmentEnd[0] = end[0];
    s.lastSegmentEnd[1] = end[1];
  }
  // A plug-in layer locked for the stroke is unlocked here once plug-in layers paint.
}

bool CBrushTool::OnEnterKey() {
  BrushStrokeState& s = brush_stroke_state();
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (!s.straightLine || !s.segmentOriginSet || !area || !area->GetWindow()) return false;
  remove_segment_origin(*area);
  s.segmentOriginSet = false;
  DocEvent const event(area->GetWindow());
  track_up_segmented(event);
  return true;
}

void CBrushTool::ResetAction() { forgetOrigin(); }
