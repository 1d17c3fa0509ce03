#include "selection/SelectionOrigin.h"

#include "picture/Picture.h"

namespace {
cruiser const* OriginHolder(layer* l) {
  if (l) return l;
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
