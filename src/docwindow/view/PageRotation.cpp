// Turning the page: only the view turns, never the pixels.
#include <cmath>
#include <cstdlib>

#include "base/Clock.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/tools/ToolCursors.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/view/ViewZoom.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

constexpr double kTwoPi = 2 * M_PI;
// Within this of a whole turn the page is upright.
constexpr double kUprightReach = 0.03 * M_PI;
constexpr short kRotationUpdateItem = 96;
// A press this short and this still is a click.
constexpr std::uint64_t kClickTicks = 30;
constexpr int kClickReach = 2;

// The page angle as the interface shows it, in 16.16 radians. rot_angle_update_proc writes it from
// the document and rotation_changeproc turns the page to it.
int32_t rotationField = 0;

// 16.16, rounded away from zero.
int32_t awayFromZero(double v) { return int32_t(v < 0 ? std::floor(v * 65536) : std::ceil(v * 65536)); }

double wrapTurn(double a) {
  a = std::fmod(a, kTwoPi);
  // fmod keeps the sign of its argument, so a negative rest is moved up by a turn: -pi/2 becomes
  // 3/2 pi.
  return a < 0 ? a + kTwoPi : a;
}

// The pointer's angle about the view centre, from its picture point.
double pointerAngle(TsryEditArea& area, WinPoint p) {
  canvas* doc = area.GetCanvas();
  Point w = Point(p);
  int32_t at[2] = {};
  area.window_point_to_picture_fixed(&w, at);
  return std::atan2(double(at[1] - doc->picture_center[1]), double(at[0] - doc->picture_center[0]));
}

// The area's document turned to `radians`, the view redrawn and the rotation field updated.
void turnTo(TsryEditArea& area, double radians, bool record) {
  // The order matters: the rotation is stored first, the view transform is then set up from the
  // document, and only after that are the scroll bars and the image brought up to date.
  set_page_rotation(area.GetCanvas(), radians);
  area.set_view_transform();
  if (TsryDocWindow* dw = area.GetDocWindow()) dw->UpdateScrollBarPositions();
  area.Invalidate();
  rot_angle_update_proc(record);
}

}  // namespace

double dragged_page_angle(double r0, double a0, double a, bool quarterTurns) {
  double angle = wrapTurn(r0 - (a - a0));
  if (angle < kUprightReach || angle > kTwoPi - kUprightReach) angle = 0;
  if (quarterTurns) {
    if (angle < M_PI / 4 || angle > 7 * M_PI / 4) angle = 0;
    else if (angle < 3 * M_PI / 4) angle = M_PI / 2;
    else if (angle < 5 * M_PI / 4) angle = M_PI;
    else angle = 3 * M_PI / 2;
  }
  return angle;
}

void set_page_rotation(canvas* doc, double radians) {
  if (!doc) return;
  // Rounds to the nearest unit, halves away from zero: pi/2 is stored as 102944.
  doc->rotation = int32_t(radians * 65536 + (radians < 0 ? -0.5 : 0.5));
  const double c = std::cos(radians), s = std::sin(radians);
  // Quarter turns are exact: cosine and sine of 0, 1/2 pi, pi, 3/2 pi are whole.
  auto exact = [](double v) {
    // Needed because awayFromZero enlarges the smallest remainder: the computed cosine of pi/2 is
    // about 6e-17, which would come out as 1 instead of 0.
    return std::fabs(v) < 1e-12 ? 0.0 : std::fabs(std::fabs(v) - 1) < 1e-12 ? std::round(v) : v;
  };
  const int32_t ci = awayFromZero(exact(c)), si = awayFromZero(exact(s));
  doc->rotation_matrix[0] = ci;
  doc->rotation_matrix[1] = si;
  doc->rotation_matrix[2] = -si;
  doc->rotation_matrix[3] = ci;
}

void rotate_canvas(double radians) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (!area || !area->GetCanvas()) return;
  turnTo(*area, radians, true);
}

int32_t rotation_field_angle() { return rotationField; }

void rot_angle_update_proc(bool) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (!area || !area->GetCanvas()) {
    palettes::update_fixed_dispatcher(kRotationUpdateItem, 0, true);
    return;
  }
  // The document may hold an angle below zero, while the field shows 0 to 2 pi. One turn is added
  // or taken off: -102944, a quarter turn back, becomes 308831.
  double a = area->GetCanvas()->rotation / 65536.0;
  if (a < 0) a += kTwoPi;
  else if (a > kTwoPi) a -= kTwoPi;
  rotationField = int32_t(a * 65536 + 0.5);
  palettes::update_fixed_dispatcher(kRotationUpdateItem, rotationField, true);
}

// The turn ends in rot_angle_update_proc, which writes the field again from the angle the document
// now holds.
void rotation_changeproc() { rotate_canvas(rotationField / 65536.0); }

void rotate_page_hit(DocEvent const& e) {
  TsryEditArea* area = e.area;
  platform::Backend* backend = window_object_hooks().backend;
  if (!area || !area->GetWindow() || !backend) return;
  canvas* doc = area->GetCanvas();
  show_tool_cursor(kRotateCursor);
  Point press = Point(e.localPoint);
  int32_t at[2] = {};
  area->window_point_to_picture_fixed(&press, at);
  // A press exactly on the view centre has no direction to measure from, so no drag starts.
  if (at[0] == doc->picture_center[0] && at[1] == doc->picture_center[1]) return;
  const double a0 = pointerAngle(*area, e.localPoint);
  const double r0 = doc->rotation / 65536.0;
  // Shift is read once at the press and holds for the whole drag.
  const bool quarterTurns = (e.modifiers & kDocShiftKey) != 0;
  const std::uint64_t t0 = platform::clock().ticks();
  platform::Rect const content = platform::contentRect(*area->GetWindow());
  // The angles are measured under the view at the press: the drag turns the page from there.
  const CanvasTransforms pressView = doc->transforms;
  const platform::Point released = platform::trackMouse(
      *backend, platform::Point{e.globalPoint.x, e.globalPoint.y}, [&](platform::Point p) {
        // Each turnTo changes the document's transforms. The view of the press is put in just for
        // the measurement and the current one restored before the page is turned; otherwise each
        // step would be measured in a page already turned, and the angle would feed back on
        // itself.
        const CanvasTransforms shown = doc->transforms;
        doc->transforms = pressView;
        const double a = pointerAngle(*area, WinPoint(p.x - content.x, p.y - content.y));
        doc->transforms = shown;
        if (a == a0) return;
        turnTo(*area, dragged_page_angle(r0, a0, a, quarterTurns), true);
        // The tracking call doesn't return until the drag is over, so each step has to put its own
        // result on the screen.
        backend->present();
      });
  const bool still = std::abs(released.x - e.globalPoint.x) <= kClickReach &&
                     std::abs(released.y - e.globalPoint.y) <= kClickReach;
  // A click sets the page upright again: released within 2 pixels in both directions and in under
  // 30 ticks, half a second. A page with rotation 0 is left alone, which saves a redraw.
  if (still && platform::clock().ticks() - t0 < kClickTicks && doc->rotation != 0) turnTo(*area, 0, false);
}
