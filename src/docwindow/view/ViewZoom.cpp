/*
 * Works out zoom scales and applies them for the menu, the wheel and the magnifier; the wheel can
 * also change brush size, brush opacity, the current layer or its opacity. Scales are 16.16, with
 * 0x10000 for 100 %. A menu choice goes from zoomIndex through zoom_respond_proc() to the
 * document, and update_zoom_menus() carries the document's zoom back. A brush resize gathers
 * notches in HandleMouseWheel() and takes effect in CompleteBrushResizeWheel(). The magnifier
 * follows the pointer in its own loop until the release.
 */
#include "docwindow/view/ViewZoom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "brushlibrary/settings/BrushBuildTest.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/settings/BrushSizeSettings.h"
#include "docwindow/brushtool/BrushSubstitution.h"
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/Documents.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "picture/commands/LayerAttributeOps.h"
#include "picture/commands/LayerSelect.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/tree/LayerVisitors.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/floaters/KillFloater.h"
#include "base/Clock.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "scripting/Recorders.h"

namespace {

constexpr int32_t kFixedOne = 0x10000;
constexpr short kZoomUpdateItem = 23, kZoomMenuUpdateItem = 358;
constexpr short kResizeCursor = 2;
// A magnifier press held this long without dragging zooms on and on.
constexpr std::uint64_t kMagnifierHoldTicks = 20;
constexpr std::int16_t kBrushSizeParameter = 105;
// A ratio such as 1/3 has no exact 16.16 value: it is held as 21845, about 0.33333. The closest
// menu ratios, 1/24 and 1/20, lie 0.008 apart, so no scale can match two items.
constexpr float kMatchTolerance = 0.0005f;

// `index` counts from actual size, 0 being 1:1, while the menu's items count from 0;
// kZoomMenuActualSize is the distance between the two.
struct ZoomRatio {
  short index;
  int numerator, denominator;
};
// The zoom menu, item 0 (index -11) to item 20 (index 9).
constexpr std::array<ZoomRatio, kZoomMenuItems> kZoomMenu{{
    {-11, 1, 24}, {-10, 1, 20}, {-9, 1, 15}, {-8, 1, 12}, {-7, 1, 10}, {-6, 1, 8}, {-5, 1, 6},
    {-4, 1, 5},   {-3, 1, 4},   {-2, 1, 3},  {-1, 1, 2},  {0, 1, 1},   {1, 2, 1},  {2, 3, 1},
    {3, 4, 1},    {4, 5, 1},    {5, 6, 1},   {6, 8, 1},   {7, 10, 1},  {8, 12, 1}, {9, 16, 1},
}};

// A menu item, not a ratio index: kZoomMenuActualSize is subtracted before the table is searched.
short zoomIndex = kZoomMenuActualSize;

// The wheel's brush resize.
bool inBrushResizeScroll = false;
// Notches gathered since the resize began, each worth one window pixel of radius.
long radiusChange = 0;
platform::Point circleCentre{};  // window-local
int circleRadius = -1;           // shown in window pixels; -1 none

// Adding a half before the cut rounds to the nearest step for values of zero and above.
int32_t toFixed(double v) { return int32_t(v * kFixedOne + 0.5); }

void refreshItem(short item) { palettes::update_void_dispatcher(item, true); }

// The brush's radius for the wheel's accumulated steps, in picture pixels, 1 .. 300.
double resizedRadius(TsryEditArea const& area) {
  // Picture pixels to a window pixel. With one_pixel() at a half, a radius of 10 and 6 notches
  // give 10 + 6 * 0.5 = 13.
  const double onePixel = double(area.one_pixel()) / kFixedOne;
  return std::clamp(double(brush_in_use().radius) + double(radiusChange) * onePixel, 1.0, 300.0);
}

// The resize circle (window pixels) inverted over the window: drawn twice, it is gone.
void xorCircle(TsryEditArea& area, platform::Point c, int r) {
  platform::Window* window = area.GetWindow();
  if (!window || r < 0) return;
  std::vector<platform::Point> points;
  platform::Point const origin = platform::contentOrigin(*window);
  // Four points to a pixel of radius, from 8 to 360: a radius of 1 gets 8, 20 gets 80 and 100 gets
  // 360.
  const int steps = std::max(8, std::min(360, r * 4));
  for (int i = 0; i < steps; ++i) {
    const double a = 2 * M_PI * i / steps;
    // The overlay counts from the window's surface, so the content's origin is added. Erasing
    // needs the same centre and radius as drawing, or the two outlines would not cancel.
    points.push_back({origin.x + c.x + int(std::lround(r * std::cos(a))),
                      origin.y + c.y + int(std::lround(r * std::sin(a)))});
  }
  platform::Rect const content = platform::contentRect(*window);
  window->overlay().drawPolyline(points, true,
                                 platform::Rect{origin.x, origin.y, content.width, content.height});
}

void setCursor(int id) {
  if (auto f = docwindow_hooks().set_cursor) f(id);
}

// The view rebuilt at `scale` with the picture point under window point `from` brought under `to`.
void zoomKeeping(TsryEditArea& area, int32_t scale, WinPoint from, WinPoint to) {
  canvas* doc = area.GetCanvas();
  // The picture point under `from` is read with the old transforms, so this must come before the
  // zoom changes.
  int32_t beforeFixed[2] = {};
  Point w = Point(from);
  area.window_point_to_picture_fixed(&w, beforeFixed);
  doc->zoom = scale;
  area.set_view_transform();
  int32_t afterFixed[2] = {};
  w = Point(to);
  area.window_point_to_picture_fixed(&w, afterFixed);
  // The centre moves by the gap between the two readings. If the point was 100 and `to` now shows
  // 130, the centre goes back by 30 and `to` shows 100.
  doc->picture_center[0] += beforeFixed[0] - afterFixed[0];
  doc->picture_center[1] += beforeFixed[1] - afterFixed[1];
  if (TsryDocWindow* dw = area.GetDocWindow()) {
    dw->resize_window();
    // Built again after the resize, so that the transforms take in the window's new size as well
    // as the moved centre.
    area.set_view_transform();
    dw->UpdateScrollBarPositions();
  } else {
    area.set_view_transform();
  }
  area.Invalidate();
  area.UpdateWindowTitle();
  update_zoom_menus();
  refreshItem(kZoomUpdateItem);
}

// The wheel steps the current layer: down to the one below it, up to the one above it (or, with
// none current, to the top of the list).
void stepLayer(canvas* doc, long delta) {
  // The layer list is a ring through its head; a head that points at itself means no layers.
  if (doc->members.next == &doc->members) return;
  cruiser* current = doc->current_layer;
  cruiser* found = nullptr;
  if (delta < 0) {
    if (current) found = find_next_floater(doc, current);
  } else if (current) {
    cruiser_group* list = find_tightest_enclosing_group(doc, current);
    // Reaching the list's head means the layer is already the top one of its group: the step does
    // not leave the group.
    if (list && current->next != &list->members) found = static_cast<cruiser*>(current->next);
  } else {
    // In the ring, the entry before the head is the last one, the top of the list.
    found = static_cast<cruiser*>(doc->members.prev);
  }
  // Nothing has been deselected so far, so a step past either end keeps the current selection.
  if (!found) return;
  if (current) {
    dont_flo_reset = true;
    current->selected = false;
    dont_flo_reset = false;
  }
  doc->selected = false;
  select_floater(doc, found, false, false, false);
  host_mask_list_reset();
  host_flo_reset(true);
  host_menu_update();
}

// The wheel turns the current layer's opacity a hundredth a notch.
void turnLayerOpacity(canvas* doc, long delta) {
  cruiser* item = doc->current_layer;
  if (!item) return;
  // A layer carries its own opacity; for another kind of item the floater's value is used.
  auto const* l = dynamic_cast<layer const*>(item);
  const double was = double(l ? l->opacity : floater_opacity_value()) / kFixedOne;
  const double opacity = std::clamp(was + double(delta) * 0.01, 0.0, 1.0);
  set_floater_opacity(toFixed(opacity));
  opacity_floating_respond_proc();
}

}  // namespace

double convert_zoom(short index) {
  for (ZoomRatio const& r : kZoomMenu)
    if (r.index == index) return double(r.numerator) / r.denominator;
  // An index outside the table counts as actual size.
  return 1.0;
}

short current_zoom_item() { return zoomIndex; }

// Only stores the choice; zoom_respond_proc() applies it.
void set_zoom_factor(short item) { zoomIndex = item; }

void update_zoom_menus() {
  canvas* doc = canvas::main_buffer;
  if (!doc) {
    zoomIndex = kZoomMenuActualSize;
    return;
  }
  const float scale = float(doc->zoom) / kFixedOne;
  // A zoom of 0x8000 is 0.5, which matches index -1. A zoom between the menu's ratios matches
  // nothing and leaves the item as it was.
  for (ZoomRatio const& r : kZoomMenu)
    if (std::fabs(float(convert_zoom(r.index)) - scale) <= kMatchTolerance) {
      zoomIndex = short(r.index + kZoomMenuActualSize);
      palettes::update_short_dispatcher(kZoomMenuUpdateItem, zoomIndex, true);
      return;
    }
}

void zoom_respond_proc() {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (!area || !area->GetCanvas()) return;
  const int32_t scale = toFixed(convert_zoom(short(zoomIndex - kZoomMenuActualSize)));
  // A scale equal to the current one is skipped, so choosing the item already in force rebuilds
  // nothing.
  if (scale != area->GetCanvas()->zoom) zoom_window(scale, area, nullptr);
}

int32_t wheel_zoom_scale(int32_t scale, long delta) {
  // Held in 64 bits so that the product with 10 cannot overflow.
  int64_t s = scale;
  // Each notch is cut to a whole number: 65536 goes to 72817, then 80907. One notch down from
  // 72817 gives 65535, not 65536, so steps taken one by one would drift.
  for (long i = 0; i < delta; ++i)
    if (s < kLargestScale) s = s * 10 / 9;
  for (long i = 0; i < -delta; ++i)
    if (s > kSmallestScale) s = s * 9 / 10;
  // The last step can pass the limit and is brought back. Only the limit in the direction of
  // travel is applied, and a delta of 0 returns the scale unchanged.
  if (delta > 0) s = std::min<int64_t>(s, kLargestScale);
  if (delta < 0) s = std::max<int64_t>(s, kSmallestScale);
  return int32_t(s);
}

int32_t wheel_zoom_from(WheelSteps& w, int32_t scale, long delta) {
  // A new run starts when no notches are counted or when something other than the wheel has
  // changed the zoom since.
  if (w.notches == 0 || w.shown != scale) w = {scale, scale, 0};
  // Notches past a limit are not counted: the first notch back leaves the limit.
  for (long i = 0; i < delta && wheel_zoom_scale(w.from, w.notches) < kLargestScale; ++i) ++w.notches;
  for (long i = 0; i < -delta && wheel_zoom_scale(w.from, w.notches) > kSmallestScale; ++i) --w.notches;
  // Worked out afresh from where the run began, not from the last result: one notch up and one
  // down return exactly to the starting scale.
  w.shown = wheel_zoom_scale(w.from, w.notches);
  return w.shown;
}

WheelAction wheel_action(std::uint32_t modifiers) {
  // The whole combination must match; any other, including no key at all, zooms.
  switch (modifiers) {
    case kDocCommandKey | kDocOptionKey:
      return WheelAction::kBrushSize;
    case kDocShiftKey:
      return WheelAction::kLayerStep;
    case kDocCommandKey:
      return WheelAction::kLayerOpacity;
    case kDocCommandKey | kDocShiftKey | kDocOptionKey:
      return WheelAction::kBrushOpacity;
    default:
      return WheelAction::kZoom;
  }
}

bool brush_resize_scrolling() { return inBrushResizeScroll; }

void HandleMouseWheel(int globalX, int globalY, std::uint32_t modifiers, long delta) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  canvas* doc = canvas::main_buffer;
  CTool* tool = CToolSelector::GetCurrentTool();
  // The wheel is ignored while a tool is in the middle of its work.
  if (!doc || !area || tool->IsActive()) return;
  switch (wheel_action(modifiers)) {
    case WheelAction::kBrushSize: {
      if (!tool->IsBrushingTool() || !area->GetWindow()) return;
      // The first notch opens the resize and fixes the circle's centre at the pointer; later
      // notches change only its radius.
      if (!inBrushResizeScroll) {
        tool->EraseGhost(area, true);
        setCursor(kResizeCursor);
        platform::Rect const content = platform::contentRect(*area->GetWindow());
        circleCentre = {globalX - content.x, globalY - content.y};
        radiusChange = 0;
        inBrushResizeScroll = true;
        circleRadius = -1;
      }
      radiusChange += delta;
      const double onePixel = double(area->one_pixel()) / kFixedOne;
      // Back to window pixels for drawing: a radius of 13 picture pixels with a half to each
      // window pixel is shown as 26.
      const int r = onePixel > 0 ? int(resizedRadius(*area) / onePixel) : 0;
      // The first call takes the old circle away by inverting it again, and does nothing on the
      // first notch, when the radius is -1.
      xorCircle(*area, circleCentre, circleRadius);
      circleRadius = r;
      xorCircle(*area, circleCentre, circleRadius);
      return;
    }
    case WheelAction::kLayerStep:
      stepLayer(doc, delta);
      return;
    case WheelAction::kLayerOpacity:
      turnLayerOpacity(doc, delta);
      return;
    case WheelAction::kBrushOpacity: {
      if (!tool->IsBrushingTool()) return;
      const double opacity = std::clamp(double(brush_in_use().opacity) + double(delta) * 0.01, 0.0, 1.0);
      set_brush_opacity(toFixed(opacity), BrushSubstitution::instance().getSubstitution() != nullptr);
      return;
    }
    case WheelAction::kZoom:
      zoom_window(wheel_zoom_from(area->wheel_steps(), doc->zoom, delta), area, nullptr);
      area->Invalidate();
      return;
  }
}

void CompleteBrushResizeWheel() {
  if (!inBrushResizeScroll) return;
  // Cleared before the area is looked up, so that the resize ends even when no edit area is
  // current.
  inBrushResizeScroll = false;
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (!area) return;
  xorCircle(*area, circleCentre, circleRadius);
  circleRadius = -1;
  // The brush kept its old radius while the wheel turned, so the gathered notches are added to it
  // here, once.
  const double radius = std::max(1.0, resizedRadius(*area));
  const int32_t fixed = toFixed(radius);
  set_max_radius(fixed, BrushSubstitution::instance().getSubstitution() != nullptr);
  rec_long_parameter_change(kBrushSizeParameter, fixed);
  standard_build_test(true);
  setCursor(-1);
}

int32_t magnifier_click_scale(int32_t scale, bool zoomIn, bool brushLab) {
  // The step is added, not multiplied: were magnifier_step 2, it would be 0x10000, and clicks
  // would go from 100 % to 200 % to 300 %.
  const int32_t step = toFixed(magnifier_step) - kFixedOne;
  if (zoomIn) {
    // An unchanged scale tells the callers that there is nothing to zoom.
    if (scale >= kLargestScale) return scale;
    return std::min(scale + step, brushLab ? 8 * kFixedOne : kLargestScale);
  }
  if (scale <= kSmallestScale) return scale;
  return std::max(scale - step, brushLab ? kFixedOne / 4 : kSmallestScale);
}

int32_t magnifier_rect_scale(int w, int h, int pw, int ph) {
  // Zero means the rectangle is too small to zoom to. One side above 14 is enough to pass, so 15
  // by 3 counts.
  if (w <= 14 && h <= 14) return 0;
  // The smaller ratio lets the whole rectangle fit: 200 by 100 in a port of 800 by 600 gives
  // min(4, 6) = 4, which is 0x40000.
  const float scale = std::min(float(pw) / float(std::max(w, 1)), float(ph) / float(std::max(h, 1)));
  return std::min(int32_t(scale * kFixedOne), kLargestScale);
}

void mag_tool_hit(DocEvent const& e, bool zoomIn) {
  TsryEditArea* area = e.area;
  platform::Backend* backend = window_object_hooks().backend;
  if (!area || !area->GetWindow() || !backend) return;
  platform::Window& window = *area->GetWindow();
  platform::Point const origin = platform::contentOrigin(window);  // in the window's surface
  platform::Rect const content = platform::contentRect(window);    // on the screen
  WinPoint const press = e.localPoint;
  bool dragging = false, held = false;
  std::vector<platform::Point> shown;
  platform::Rect const clip{origin.x, origin.y, content.width, content.height};
  // Inverts the outline last stored in `shown`: a first call draws it, a second removes it. It is
  // empty until a drag has begun.
  auto toggle = [&] {
    if (!shown.empty()) window.overlay().drawPolyline(shown, true, clip);
  };
  const std::uint64_t t0 = e.ticks ? e.ticks : platform::clock().ticks();
  WinPoint lastStep = press;
  // Each pointer position while the button is down, at tick `now`.
  auto follow = [&](platform::Point p, std::uint64_t now) {
    const int x = p.x - content.x, y = p.y - content.y;
    const bool stillHeld = now - t0 >= kMagnifierHoldTicks;
    // A drag has to start before the hold time is up and more than 3 pixels away. After that the
    // press stays one kind: `held` rules out a drag, and a drag rules out the hold.
    if (!dragging && !held && !stillHeld && (std::abs(x - press.x) > 3 || std::abs(y - press.y) > 3)) {
      dragging = true;
      setCursor(kResizeCursor);
    }
    if (!dragging && stillHeld) {
      // Held still: zoom on, the picture following the pointer.
      held = true;
      // The steps of a held press are a click's, without the scratch pad's limits.
      const int32_t scale = magnifier_click_scale(area->GetCanvas()->zoom, zoomIn, false);
      // The picture point under the pointer at the previous step is brought under its present
      // position.
      if (scale != area->GetCanvas()->zoom) zoomKeeping(*area, scale, lastStep, WinPoint(x, y));
      // Kept up to date even at the zoom limit, where no zoom is made.
      lastStep = WinPoint(x, y);
      backend->present();
      return;
    }
    if (!dragging) return;
    toggle();
    // Sorted so that the drag may go in any direction; the added 1 takes in the last pixel.
    const int l = std::min(x, press.x), r = std::max(x, press.x) + 1;
    const int t = std::min(y, press.y), b = std::max(y, press.y) + 1;
    shown = {{origin.x + l, origin.y + t},
             {origin.x + r, origin.y + t},
             {origin.x + r, origin.y + b},
             {origin.x + l, origin.y + b}};
    toggle();
    backend->present();
  };
  // Starts at the press, so that a loop ending without any event leaves a valid point.
  platform::Point released{e.globalPoint.x, e.globalPoint.y};
  const bool live = backend->deliversLiveInput();
  for (;;) {
    const platform::Event ev = backend->waitNextEvent(platform::kMouseEvents, live ? 1 : 0);
    if (ev.type == platform::EventType::Null) {
      // With live input an empty wait lets the hold time pass under a still pointer. Otherwise it
      // means that no more events are coming, and the loop must end.
      if (!live) break;
      follow(released, platform::clock().ticks());
      continue;
    }
    if (ev.type == platform::EventType::MouseDown) continue;
    released = ev.where;
    if (ev.type == platform::EventType::MouseUp) break;
    // The event's own time is used, not the clock's, so the hold is measured by when the input
    // happened.
    follow(released, ev.when);
  }
  // A held press has already zoomed while the button was down.
  if (held) return;
  canvas* doc = area->GetCanvas();
  if (dragging) {
    // The outline is taken off before the view changes beneath it.
    toggle();
    const int x = released.x - content.x, y = released.y - content.y;
    // Both end pixels count: from 10 to 24 is 15 pixels, just above the limit of
    // magnifier_rect_scale().
    const int w = std::abs(x - press.x) + 1, h = std::abs(y - press.y) + 1;
    Rect const port = area->GetImageRect();
    const int32_t scale = magnifier_rect_scale(w, h, port.right - port.left, port.bottom - port.top);
    if (!scale) return;
    const DocPoint a = area->window_point_to_picture_point(press);
    const DocPoint b = area->window_point_to_picture_point(WinPoint(x, y));
    // The middle of the dragged rectangle in picture coordinates, read while the old zoom still
    // holds.
    const DocPoint centre((a.x + b.x) / 2, (a.y + b.y) / 2);
    zoom_window(scale, area, &centre);
    area->Invalidate();
    return;
  }
  const int32_t scale = magnifier_click_scale(doc->zoom, zoomIn, area->IsBrushLab());
  if (scale == doc->zoom) return;
  // With the same point given twice, what was under the pointer stays there.
  zoomKeeping(*area, scale, press, press);
}
