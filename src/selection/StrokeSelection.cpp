#include "selection/StrokeSelection.h"

#include "picture/records/Frisket.h"
#include "picture/model/Picture.h"

bool drop_floater_on_layer(canvas*, picture*, bool) {
  // Layers hold no floating selections of their own yet: nothing floats, nothing changes.
  return false;
}

bool are_rendered_friskets(picture const* p) {
  if (!p) return false;
  for (queue const* q = p->friskets.next; q && q != &p->friskets; q = q->next)
    if (static_cast<frisket const*>(q)->flags & kFrisketRendered) return true;
  return false;
}

bool paints_outside_plain_selection(picture const* p) {
  return p && p->drawing_mode() == 2 && !p->mask_selection;
}
