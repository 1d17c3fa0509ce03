#include "docwindow/view/Guides.h"

#include <cstdlib>
#include <new>

#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"

namespace {

// How near, in window pixels, a guide pulls a point; the same at every zoom.
constexpr int kGuideReach = 6;

}  // namespace

one_guide_rec* add_guide_direct(canvas* doc, int32_t position, bool vertical) {
  if (!doc || !doc->guides) return nullptr;
  auto* g = new (std::nothrow) one_guide_rec;
  if (!g) return nullptr;
  g->position = position;
  queue* list = vertical ? &doc->guides->vertical : &doc->guides->horizontal;
  queue* after = list->prev;  // the last guide at or before the new position
  while (after != list && static_cast<one_guide_rec*>(after)->position > position) after = after->prev;
  insqueue(after, g);
  return g;
}

bool guides_snap(canvas const* doc) { return doc && doc->guides && doc->guides->shown && doc->guides->snap; }

void snap_to_guides(canvas* doc, Point* window_point) {
  TsryEditArea* area = doc ? doc->GetEditArea() : nullptr;
  if (!area || !doc->guides || !window_point) return;
  int32_t q[2];
  Point p = *window_point;
  area->window_point_to_picture_fixed(&p, q);
  // A guide's window position is taken on the pointer's own row or column, so that a turned
  // view measures the reach where the pointer is.
  for (queue* e = doc->guides->vertical.next; e != &doc->guides->vertical; e = e->next) {
    int32_t at[2] = {static_cast<one_guide_rec*>(e)->position, q[1]};
    Point w;
    area->picture_fixed_to_window_point(at, &w);
    if (std::abs(w.h - window_point->h) < kGuideReach) {
      q[0] = at[0];
      break;
    }
  }
  for (queue* e = doc->guides->horizontal.next; e != &doc->guides->horizontal; e = e->next) {
    int32_t at[2] = {q[0], static_cast<one_guide_rec*>(e)->position};
    Point w;
    area->picture_fixed_to_window_point(at, &w);
    if (std::abs(w.v - window_point->v) < kGuideReach) {
      q[1] = at[1];
      break;
    }
  }
  area->picture_fixed_to_window_point(q, window_point);
}
