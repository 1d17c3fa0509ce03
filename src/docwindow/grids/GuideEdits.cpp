/*
 * Edits a document's guides, kept as one_guide_rec nodes in two circular lists, vertical and
 * horizontal, whose heads sit in the document's guide record. Positions are 16.16 picture
 * coordinates, and the edit area converts them to and from window points. Moving a guide does not
 * re-sort its list; readd_guide does that afterwards.
 */
#include "docwindow/grids/GuideEdits.h"

#include <cmath>
#include <cstdlib>

#include "docwindow/grids/RulerTicks.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"

namespace {

// The comparison is strict and on whole pixels: 5 away snaps, 6 does not.
constexpr int kSnapReach = 6;   // picture pixels, for dragged rectangles
constexpr int kMarkerHalf = 6;  // a marker's half width in the ruler

queue* ListOf(canvas* doc, bool vertical) {
  if (!doc || !doc->guides) return nullptr;
  return vertical ? &doc->guides->vertical : &doc->guides->horizontal;
}

// Takes the first node until the head points to itself, so no freed node is read again. The head
// belongs to the guide record and is not freed.
void FreeList(queue* list) {
  while (list && list->next != list) {
    queue* q = list->next;
    remqueue(q);
    delete static_cast<one_guide_rec*>(q);
  }
}

// The window x (vertical) or y (horizontal) of a guide, taken on the picture's first row or column.
short WindowAt(TsryEditArea const& area, one_guide_rec const& g, bool vertical) {
  int32_t at[2] = {vertical ? g.position : 0, vertical ? 0 : g.position};
  Point w;
  area.picture_fixed_to_window_point(at, &w);
  return vertical ? w.h : w.v;
}

}  // namespace

RulerBands ruler_bands(Rect const& b) {
  return {Rect{b.top, short(b.left + kRulerWidth), short(b.top + kRulerWidth), b.right},
          Rect{short(b.top + kRulerWidth), b.left, b.bottom, short(b.left + kRulerWidth)},
          Rect{b.top, b.left, short(b.top + kRulerWidth), short(b.left + kRulerWidth)}};
}

void move_guide(TsryEditArea const& area, one_guide_rec* g, bool vertical, short c) {
  canvas* doc = area.GetCanvas();
  if (!g || !doc || !doc->rulers || !doc->guides || !doc->rulers->shown || !doc->guides->shown) return;
  // Point holds v before h, so a vertical guide's coordinate goes second. The other coordinate is
  // a filler, and its result is not used.
  Point p = vertical ? Point{0, c} : Point{c, 0};
  int32_t q[2];
  area.window_point_to_picture_fixed(&p, q);
  snap_to_ruler_ticks(*doc->rulers, doc->zoom, doc->rulers->unit, q);
  g->position = vertical ? q[0] : q[1];
}

void readd_guide(canvas* doc, one_guide_rec* g, bool vertical) {
  queue* list = ListOf(doc, vertical);
  // A guide alone in its list is already in place. Any other must be linked when it comes here, as
  // it is unlinked first.
  if (!list || !g || (list->next == g && g->next == list)) return;
  remqueue(g);
  // Searches back from the end and stops at the first position not greater: among 10, 20, 20 a
  // guide at 15 lands after the 10.
  queue* after = list->prev;
  while (after != list && static_cast<one_guide_rec*>(after)->position > g->position) after = after->prev;
  insqueue(after, g);
}

void delete_guide(one_guide_rec* g) {
  if (!g) return;
  // A record whose `next` is null is in no list and is only freed.
  if (g->next) remqueue(g);
  delete g;
}

void delete_all_guides(canvas* doc) {
  FreeList(ListOf(doc, true));
  FreeList(ListOf(doc, false));
}

void set_all_guide_colors(canvas* doc, uint32_t color) {
  for (bool vertical : {true, false})
    if (queue* list = ListOf(doc, vertical))
      for (queue* e = list->next; e != list; e = e->next) static_cast<one_guide_rec*>(e)->color = color;
}

bool guide_on_picture(canvas const& doc, one_guide_rec const& g, bool vertical) {
  // 64 bits are needed: a width of 40000 gives 2621440000, beyond a 32-bit int.
  int64_t const limit = int64_t(vertical ? doc.width : doc.height) * 65536;
  return g.position >= 0 && g.position <= limit;
}

one_guide_rec* guide_marker_at(TsryEditArea const& area, bool vertical, Rect const& band, Point p) {
  queue* list = ListOf(area.GetCanvas(), vertical);
  if (!list) return nullptr;
  for (queue* e = list->next; e != list; e = e->next) {
    auto* g = static_cast<one_guide_rec*>(e);
    short const at = WindowAt(area, *g, vertical);
    // The marker takes in its first edge and leaves out its last: a guide at window x 100 answers
    // from 94 to 105.
    Rect const marker = vertical ? Rect{short(band.top + 1), short(at - kMarkerHalf), short(band.top + 12),
                                        short(at + kMarkerHalf)}
                                 : Rect{short(at - kMarkerHalf), short(band.left + 1),
                                        short(at + kMarkerHalf), short(band.left + 12)};
    if (p.v >= marker.top && p.v < marker.bottom && p.h >= marker.left && p.h < marker.right) return g;
  }
  return nullptr;
}

void snap_rect_to_guides(TsryEditArea& area, Point* p, Rect const& rect, short dh, short dv) {
  canvas* doc = area.GetCanvas();
  if (!p || !doc || !doc->guides) return;
  // Distances are measured in picture pixels, so the reach on screen follows the zoom.
  DocPoint const at = area.window_point_to_picture_point(WinPoint(p->h, p->v));
  long x = at.x, y = at.y;
  long const W = rect.right - rect.left, H = rect.bottom - rect.top;
  // `before` is the grab offset, so v - before is the near edge and v + size - before the far one.
  // With size 100, grab 30 and v 132, the near edge is 102; a guide at 100 makes v 130. The first
  // guide in list order that fits wins, even if a later one is closer.
  auto const snap = [](queue const& list, long& v, long before, long size) {
    for (queue const* e = list.next; e != &list; e = e->next) {
      long const g = std::lround(static_cast<one_guide_rec const*>(e)->position / 65536.0);
      if (std::labs(v - before - g) < kSnapReach) {
        v = g + before;
        return;
      }
      if (std::labs(v - g) < kSnapReach) {
        v = g;
        return;
      }
      if (std::labs(v + size - before - g) < kSnapReach) {
        v = g - (size - before);
        return;
      }
    }
  };
  snap(doc->guides->vertical, x, dh, W);
  snap(doc->guides->horizontal, y, dv, H);
  // `p` is rewritten even when nothing snapped, with the picture point converted back.
  WinPoint const w = area.picture_point_to_window_point(DocPoint(x, y));
  p->h = short(w.x), p->v = short(w.y);
}
