#include "selection/StrokeSelection.h"

#include "picture/records/Frisket.h"
#include "picture/model/Picture.h"

bool drop_floater_on_layer(canvas*, picture*, bool) {
  // Layers hold no floating selections of their own yet: nothing floats, nothing changes.
  return false;
}

bool paints_outside_plain_selection(picture const* p) {
  return p && p->drawing_mode() == 2 && !p->mask_selection;
}
