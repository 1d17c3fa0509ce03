/*
 * Turns a press in a document's rulers into work on a guide or on the origin. ruler_hit compares
 * the press with the one before to find a double click, then sends it on by band: the top ruler
 * handles vertical guides, the left ruler horizontal ones and the corner box the origin. A drag
 * runs to the release inside the handler, redrawing picture and rulers at each move, and a redraw
 * of the whole document follows.
 */
#include "app/windows/RulerPress.h"

#include <cstdint>
#include <cstdlib>

#include "base/Clock.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/Documents.h"
#include "docwindow/grids/GridToggles.h"
#include "docwindow/grids/GuideEdits.h"
#include "docwindow/grids/RulerDrawing.h"
#include "docwindow/grids/RulerTicks.h"
#include "docwindow/grids/ViewOverlays.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/view/Guides.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "platform/windows/Frame.h"
#include "platform/windows/WindowViews.h"

namespace {

constexpr int kVerticalGuideCursor = 149, kHorizontalGuideCursor = 150, kOriginCursor = 216, kArrow = -1;
constexpr std::uint64_t kOriginDelayTicks = 30;

struct LastClick {
  std::uint32_t ticks = 0;
  Point at{-1000, -1000};
  bool valid = false;
};
LastClick& last_ruler_click() {
  static LastClick click;
  return click;
}

bool Inside(Rect const& r, Point p) {
  return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

// The window point of a screen point of the pointer.
Point WindowPoint(platform::Window const& window, platform::Point screen) {
  platform::Rect const c = platform::contentRect(window);
  // Point takes the vertical value first. With the content at x 100, y 50, the screen point (130,
  // 90) becomes v 40, h 30.
  return Point{short(screen.y - c.y), short(screen.x - c.x)};
}

// The picture and rulers at once, while a drag goes on.
void RedrawNow(TsryEditArea& area) {
  update_canvas(area);
  draw_rulers(area);
}

// Follows the pointer until the release, calling `moved` with each new window coordinate (x for a
// vertical guide, y for a horizontal one).
template <typename Moved>
void Follow(TsryEditArea& area, DocEvent const& e, bool vertical, Moved moved) {
  platform::Backend* backend = window_object_hooks().backend;
  if (!backend || !area.GetWindow()) return;
  // Starting from the press position means that a press without movement across the guide never
  // calls moved, so the guide keeps its place.
  short last = vertical ? e.localPoint.x : e.localPoint.y;
  platform::Point const start{e.globalPoint.x, e.globalPoint.y};
  platform::trackMouse(*backend, start, [&](platform::Point screen) {
    Point const p = WindowPoint(*area.GetWindow(), screen);
    short const c = vertical ? p.h : p.v;
    if (c == last) return;
    last = c;
    moved(c);
  });
}

// Takes the first case that fits: the option key, a guide pressed twice, a guide to drag, or a new
// guide. In the left ruler the option key opens nothing and only uses up the press.
void GuideBand(TsryEditArea& area, canvas& doc, DocEvent const& e, Rect const& band, bool vertical,
               bool twice) {
  if (e.modifiers & kDocOptionKey) {
    if (vertical) {
      do_ruler_options_dialog();
      redraw_document(&doc);
    }
    return;
  }
  Point const p = e.localPoint;
  queue const& list = vertical ? doc.guides->vertical : doc.guides->horizontal;
  // The list is circular with its head as sentinel, so a head that points to itself means no
  // guides. Hidden guides cannot be picked up.
  one_guide_rec* hit =
      doc.guides->shown && list.next != &list ? guide_marker_at(area, vertical, band, p) : nullptr;
  if (hit) {
    if (twice) {
      do_guide_ops_dialog(&doc, hit, vertical);
      redraw_document(&doc);
      return;
    }
    if (hit->locked) return;
    host_set_cursor(vertical ? kVerticalGuideCursor : kHorizontalGuideCursor);
    Follow(area, e, vertical, [&](short c) {
      move_guide(area, hit, vertical, c);
      RedrawNow(area);
    });
    // The test waits for the release, so a guide dragged off the picture and back again survives.
    if (guide_on_picture(doc, *hit, vertical)) readd_guide(&doc, hit, vertical);
    else delete_guide(hit);
    mark_document_changed(&doc);
    host_set_cursor(kArrow);
    redraw_document(&doc);
    return;
  }
  // A new guide: the first one shows the guides; hidden guides with others present add nothing.
  bool const none = doc.guides->vertical.next == &doc.guides->vertical &&
                    doc.guides->horizontal.next == &doc.guides->horizontal;
  if (none) doc.guides->shown = 1;
  if (!doc.guides->shown) return;
  // Only the coordinate across the guide comes from the press. After the conversion q[0] is
  // horizontal and q[1] vertical, which is why a vertical guide takes q[0].
  Point at = vertical ? Point{0, p.h} : Point{p.v, 0};
  int32_t q[2];
  area.window_point_to_picture_fixed(&at, q);
  snap_to_ruler_ticks(*doc.rulers, doc.zoom, doc.rulers->unit, q);
  one_guide_rec* g = add_guide_direct(&doc, vertical ? q[0] : q[1], vertical);
  if (!g) return;
  // Shows the new guide at once, since Follow calls nothing until the pointer moves.
  RedrawNow(area);
  Follow(area, e, vertical, [&](short c) {
    move_guide(area, g, vertical, c);
    RedrawNow(area);
  });
  if (guide_on_picture(doc, *g, vertical)) readd_guide(&doc, g, vertical);
  else delete_guide(g);
  mark_document_changed(&doc);
  redraw_document(&doc);
}

void CornerBox(TsryEditArea& area, canvas& doc, DocEvent const& e, bool twice) {
  if (twice) {
    doc.rulers->origin_h = doc.rulers->origin_v = 0;
    redraw_document(&doc);
    return;
  }
  platform::Backend* backend = window_object_hooks().backend;
  if (!backend || !area.GetWindow()) return;
  host_set_cursor(kOriginCursor);
  show_origin_marker(&doc);
  platform::Point const start{e.globalPoint.x, e.globalPoint.y};
  // A quick click or a slip of the hand in the box leaves the origin: it follows the pointer only
  // once the button has been held for a moment, and only when the pointer has moved.
  std::uint64_t const pressed = platform::clock().ticks();
  // This stays at the press point during the wait, so a move made then is taken up by the first
  // call after it. Pressed at tick 1000, calls up to tick 1030 are ignored and 1031 is the first
  // to count.
  platform::Point last = start;
  platform::trackMouseWhileHeld(*backend, start, 1, [&](platform::Point screen) {
    if (platform::clock().ticks() <= pressed + kOriginDelayTicks) return;
    if (screen.x == last.x && screen.y == last.y) return;
    last = screen;
    Point p = WindowPoint(*area.GetWindow(), screen);
    int32_t q[2];
    area.window_point_to_picture_fixed(&p, q);
    doc.rulers->origin_h = q[0], doc.rulers->origin_v = q[1];
    RedrawNow(area);
  });
  show_origin_marker(nullptr);
  host_set_cursor(kArrow);
  redraw_document(&doc);
}

}  // namespace

void ruler_hit(DocEvent const& e) {
  TsryEditArea* area = e.area;
  canvas* doc = area ? area->GetCanvas() : nullptr;
  if (!doc || !doc->rulers || !doc->rulers->shown || !doc->guides) return;
  Point const p = e.localPoint;
  LastClick& last = last_ruler_click();
  bool const twice = last.valid && e.ticks < last.ticks + platform::kDoubleClickTicks &&
                     std::abs(p.h - last.at.h) < 3 && std::abs(p.v - last.at.v) < 3;
  // Replaced only after the comparison above, and by double clicks too, so a third quick press in
  // the same place counts as double again.
  last = {e.ticks, p, true};
  RulerBands const bands = ruler_bands(area->GetContentRect());
  if (Inside(bands.top, p)) GuideBand(*area, *doc, e, bands.top, true, twice);
  else if (Inside(bands.left, p)) GuideBand(*area, *doc, e, bands.left, false, twice);
  else if (Inside(bands.corner, p)) CornerBox(*area, *doc, e, twice);
}
