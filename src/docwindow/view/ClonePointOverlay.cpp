/*
 * Draws the clone source points and destination points into two separate overlay windows and lets
 * the user drag one of them. The visibility and drag flags in the shared state decide which kinds
 * are drawn, and changes end in draw_clone_control_points, which draws or hides both overlays from
 * the global point arrays. A drag runs as start, moves, release: the start remembers the point,
 * the moves only write the arrays, and the release hands the whole distance to move_clone_point.
 */
#include "docwindow/view/ClonePointOverlay.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "brushengine/core/BrushEngineState.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/view/ClonePointMarkers.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/OverlayWindow.h"
#include "strokes/CloneFlags.h"

ClonePointMarkersState& clone_point_markers() {
  static ClonePointMarkersState state;
  return state;
}

namespace {

constexpr int kLabelSize = 2;

platform::Backend* backend() { return window_object_hooks().backend; }

// One overlay for each kind: [0] the destination points, [1] the source points.
std::unique_ptr<platform::OverlayWindow>& overlay(bool source) {
  static std::unique_ptr<platform::OverlayWindow> windows[2];
  return windows[source ? 1 : 0];
}

// Sources are counted directly, destinations as the maximum less those still awaited: 4 with 3
// awaited gives 1. The clamp keeps loops over the points within indexes 0 to 3.
int PlacedCount(bool source) {
  if (source) return std::clamp<int>(clone_cnt, 0, 4);
  return std::clamp<int>(clone_max - clone_awaiting, 0, 4);
}

// The screen each overlay was made on: a program started again has a new one, and the windows
// of the old one went with it.
platform::Screen*& overlay_screen(bool source) {
  static platform::Screen* screens[2] = {nullptr, nullptr};
  return screens[source ? 1 : 0];
}

// Hidden overlays are not kept: the next show makes its window again.
void Hide(bool source) {
  std::unique_ptr<platform::OverlayWindow>& w = overlay(source);
  platform::Backend* b = backend();
  // An overlay made on another screen is released rather than destroyed, so that its destructor
  // does not run against a screen that is gone. The stored pointer is null afterwards.
  if (w && (!b || &b->screen() != overlay_screen(source))) {
    (void)w.release();  // its window went with its screen
    return;
  }
  if (!w) return;
  // Bounds and shown state are read before the reset, because the area still has to be presented
  // once the overlay is gone.
  const platform::Rect was = w->bounds();
  const bool wasShown = w->shown();
  w.reset();
  if (wasShown) b->present(was);
}

// The outline, the numbers and the markers of a kind over its window's image area.
void Draw(bool source) {
  TsryEditArea* area = clone_points_area(source);
  platform::Backend* b = backend();
  const std::vector<Point> points = area ? clone_points_in_window(*area, source) : std::vector<Point>{};
  // Hiding here, and not just returning, takes away an overlay drawn earlier for points or a
  // window that are there no more.
  if (!area || !b || points.empty()) return Hide(source);
  Rect visible{0, 0, 0, 0};
  clip_image_area(*area, &visible);
  if (visible.bottom <= visible.top || visible.right <= visible.left) return Hide(source);
  const platform::Rect content = platform::contentRect(*area->GetWindow());
  std::unique_ptr<platform::OverlayWindow>& w = overlay(source);
  // `w` refers to the stored pointer itself, so after Hide it is null and the next block makes an
  // overlay for the new screen or size.
  if (w && (&b->screen() != overlay_screen(source) || w->bounds().width != content.width ||
            w->bounds().height != content.height))
    Hide(source);
  if (!w) {
    try {
      w = std::make_unique<platform::OverlayWindow>(b->screen(), std::max(content.width, 1),
                                                    std::max(content.height, 1));
      overlay_screen(source) = &b->screen();
    } catch (std::exception const&) {
      // A failed creation leaves no overlay stored, so the next draw tries again.
      w.reset();
      return;
    }
  }
  {
    platform::CairoContext context(w->surface());
    cairo_t* cr = context;
    // The surface is reused between draws. It is cleared before the clip is set, or old markers
    // outside the present clip would stay.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_rectangle(cr, visible.left, visible.top, visible.right - visible.left,
                    visible.bottom - visible.top);
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    // The closed outline: yellow on black.
    for (const auto& [width, r, g] : {std::tuple{5.0, 0.0, 0.0}, std::tuple{2.0, 1.0, 1.0}}) {
      // The 2-pixel yellow pass covers the middle of the 5-pixel black one and leaves 1.5 pixels
      // of black on each side. cairo_stroke empties the path, so each pass builds it again.
      cairo_set_source_rgb(cr, r, g, 0);
      cairo_set_line_width(cr, width);
      for (std::size_t i = 0; i < points.size(); ++i) {
        // Half a pixel moves the coordinate from the pixel's corner to its centre.
        const double h = points[i].h + 0.5, v = points[i].v + 0.5;
        if (i == 0) cairo_move_to(cr, h, v);
        else cairo_line_to(cr, h, v);
      }
      if (points.size() > 1) cairo_close_path(cr);
      cairo_stroke(cr);
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Point at = points[i];
      // The number: white digits outlined in black, away from the neighbouring points.
      const Point o = clone_label_origin(at, clone_label_reference(points, i), kLabelSize);
      const std::vector<DigitStroke> strokes = clone_digit_strokes(int(i) + 1, kLabelSize);
      for (const auto& [width, grey] : {std::pair{4.0, 0.0}, std::pair{1.5, 1.0}}) {
        cairo_set_source_rgb(cr, grey, grey, grey);
        cairo_set_line_width(cr, width);
        for (DigitStroke const& d : strokes) {
          cairo_move_to(cr, o.h + d.h0 + 0.5, o.v + d.v0 + 0.5);
          cairo_line_to(cr, o.h + d.h1 + 0.5, o.v + d.v1 + 0.5);
        }
        cairo_stroke(cr);
      }
      // The marker: a 7-pixel disc framed in black.
      cairo_arc(cr, at.h + 0.5, at.v + 0.5, 3.5, 0, 2 * M_PI);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_fill(cr);
      // The radius is one less than the black disc's, which leaves a ring one pixel wide.
      cairo_arc(cr, at.h + 0.5, at.v + 0.5, 2.5, 0, 2 * M_PI);
      cairo_set_source_rgb(cr, source ? 0 : 1, source ? 1 : 0, 0);
      cairo_fill(cr);
    }
  }
  const bool wasShown = w->shown();
  // The old bounds are taken before moveTo, so that the place the overlay leaves is presented as
  // well as the one it comes to.
  const platform::Rect was = w->bounds();
  w->moveTo(platform::Point{content.x, content.y});
  w->show(true);
  w->drawn();
  if (wasShown) b->present(was);
  b->present(w->bounds());
}

int NearestAt(DocEvent const& event, bool source) {
  TsryEditArea* area = clone_points_area(source);
  // The event's local point is measured in its own window, so it can be compared with the markers
  // only when that is the window they show in.
  if (!area || area != event.area) return -1;
  const std::vector<Point> points = clone_points_in_window(*area, source);
  return nearest_clone_marker(points, Point{short(event.localPoint.y), short(event.localPoint.x)});
}

// The dragged point follows the event's picture point (both forms).
void MoveTo(DocEvent const& event, bool source, int index) {
  if (index < 0 || index > 3) return;
  ClonePoint* reals = source ? clone_src : clone_dest;
  short* hs = source ? clone_org_h : clone_dest_h;
  short* vs = source ? clone_org_v : clone_dest_v;
  // Both forms are written together, so the drawing, which reads the shorts, and Finish, which
  // reads the doubles, agree on the place. The mapping is left alone until the release.
  hs[index] = short(event.docPoint.x);
  vs[index] = short(event.docPoint.y);
  reals[index] = ClonePoint{double(event.docPoint.x), double(event.docPoint.y)};
  draw_clone_control_points();
}

// The drag ends: the point goes back to where it began and moves from there as one move, which
// refigures the mapping and is recorded.
void Finish(bool source, int index) {
  if (index < 0 || index > 3) return;
  ClonePoint* reals = source ? clone_src : clone_dest;
  short* hs = source ? clone_org_h : clone_dest_h;
  short* vs = source ? clone_org_v : clone_dest_v;
  ClonePointMarkersState& s = clone_point_markers();
  // The distance must be taken before the point is put back. A point dragged from 100.25 to 130
  // gives 29.75; its whole-pixel form is restored from its own copy, as it cannot hold the
  // fraction.
  const double dx = reals[index].x - s.start_x, dy = reals[index].y - s.start_y;
  reals[index] = ClonePoint{s.start_x, s.start_y};
  hs[index] = s.start_h;
  vs[index] = s.start_v;
  // A press released where it began calls for no move, so none is made.
  if (dx != 0 || dy != 0) move_clone_point(source ? 1 : 0, index, dx, dy);
  draw_clone_control_points();
  if (canvas* doc = canvas::main_buffer) doc->Invalidate();
}

}  // namespace

TsryEditArea* clone_points_area(bool source) {
  if (source) {
    // A null clone source, or one that is not a canvas, comes out of the cast as null and falls
    // through to the current document.
    auto* doc = dynamic_cast<canvas*>(clone_source);
    if (TsryEditArea* area = doc ? doc->GetEditArea() : nullptr; area && area->GetWindow()) return area;
  }
  canvas* doc = canvas::main_buffer;
  TsryEditArea* area = doc ? doc->GetEditArea() : nullptr;
  return area && area->GetWindow() ? area : nullptr;
}

std::vector<Point> clone_points_in_window(TsryEditArea const& area, bool source) {
  const short* hs = source ? clone_org_h : clone_dest_h;
  const short* vs = source ? clone_org_v : clone_dest_v;
  std::vector<Point> points;
  for (int i = 0; i < PlacedCount(source); ++i) {
    // Whole pixels become 16.16, horizontal first: 100 becomes 6553600. Every 16-bit value fits in
    // 32 bits this way.
    int32_t fixed[2] = {int32_t(hs[i]) * 65536, int32_t(vs[i]) * 65536};
    Point at{0, 0};
    area.picture_fixed_to_window_point(fixed, &at);
    points.push_back(at);
  }
  return points;
}

int cursor_near_clone_source(DocEvent const& event) { return NearestAt(event, true); }
int cursor_near_clone_dest(DocEvent const& event) { return NearestAt(event, false); }

void show_clone_control_points(bool source, bool dest) {
  ClonePointMarkersState& s = clone_point_markers();
  s.source_visible = source;
  s.dest_visible = dest;
  draw_clone_control_points();
}

void draw_clone_control_points() {
  ClonePointMarkersState const& s = clone_point_markers();
  // A running drag keeps its kind on screen even when the visible flag has been cleared meanwhile.
  if (s.source_visible || s.dragging_source) Draw(true);
  else Hide(true);
  if (s.dest_visible || s.dragging_dest) Draw(false);
  else Hide(false);
}

void clone_point_drag_start(bool source, int index) {
  if (index < 0 || index >= PlacedCount(source)) return;
  ClonePointMarkersState& s = clone_point_markers();
  const ClonePoint p = (source ? clone_src : clone_dest)[index];
  // One set of start values serves both kinds, so only one drag may be under way at a time.
  s.start_x = p.x;
  s.start_y = p.y;
  s.start_h = (source ? clone_org_h : clone_dest_h)[index];
  s.start_v = (source ? clone_org_v : clone_dest_v)[index];
  (source ? s.dragging_source : s.dragging_dest) = true;
  (source ? s.source_index : s.dest_index) = index;
  draw_clone_control_points();
}

void clone_source_move(DocEvent const& event) {
  if (clone_point_markers().dragging_source) MoveTo(event, true, clone_point_markers().source_index);
}

void clone_dest_move(DocEvent const& event) {
  if (clone_point_markers().dragging_dest) MoveTo(event, false, clone_point_markers().dest_index);
}

void clone_source_up() {
  ClonePointMarkersState& s = clone_point_markers();
  if (!s.dragging_source) return;
  // The flag is cleared before Finish, so that the redraw there follows the visible flag alone and
  // hides the overlay if its kind is no longer asked for.
  s.dragging_source = false;
  Finish(true, s.source_index);
}

void clone_dest_up() {
  ClonePointMarkersState& s = clone_point_markers();
  if (!s.dragging_dest) return;
  s.dragging_dest = false;
  Finish(false, s.dest_index);
}
