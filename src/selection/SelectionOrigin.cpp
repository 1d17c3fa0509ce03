#include "selection/SelectionOrigin.h"

#include "picture/pixels/MaskReads.h"
#include "picture/model/Picture.h"

namespace {
// The layer itself; else the layer whose mask is being painted, or the drawing picture.
cruiser const* OriginHolder(layer* l) {
  if (l) return l;
  if (main_drawing_mask && main_drawing_mask->type == kLayerMaskEntry && main_drawing_mask->owner)
    return main_drawing_mask->owner;
  return main_drawing_picture;
}
}  // namespace

short GetOrgX(layer* l) {
  cruiser const* c = OriginHolder(l);
  return c ? c->origin_h : 0;
}

short GetOrgY(layer* l) {
  cruiser const* c = OriginHolder(l);
  return c ? c->origin_v : 0;
}
