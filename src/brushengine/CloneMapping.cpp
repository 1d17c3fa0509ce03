/*
 * Carries a point from the drawing layer's document into the clone source and reads the averaged
 * colour there. Missing host values or functions count as a zero offset, origin or colour.
 */
#include "brushengine/CloneMapping.h"

#include "brushengine/HostRecords.h"

void map_clone_point(Point* in, Point* out) {
  // Works on a copy because in and out may be the same point, as clone_luminance passes them.
  Point p = *in;
  const short max = glbTessary.clone_max ? *glbTessary.clone_max : 0;
  if (max > 0 && glbTessary.clone_delta_h && glbTessary.clone_delta_v) {
    p.h = short(p.h + *glbTessary.clone_delta_h);
    p.v = short(p.v + *glbTessary.clone_delta_v);
  }
  *out = p;
}

Point drawing_layer_origin() {
  picture* target = glbTessary.main_drawing_picture ? *glbTessary.main_drawing_picture : nullptr;
  canvas* document = glbTessary.main_drawing_buffer ? *glbTessary.main_drawing_buffer : nullptr;
  // A stroke straight into the document needs no shift.
  if (!target || target == document) return {0, 0};
  layer* l = dynamic_cast<layer*>(target);  // a plain picture (a mask's) lies at the origin
  if (!l) return {0, 0};
  // Point holds v first, hence GetOrgY before GetOrgX.
  return {glbFunc.GetOrgY ? glbFunc.GetOrgY(l) : short(0), glbFunc.GetOrgX ? glbFunc.GetOrgX(l) : short(0)};
}

uint32_t clone_source_average(picture* source, Point p) {
  const int32_t radius = glbTessary.cur_radius ? *glbTessary.cur_radius : 0;
  if (clone_source_composited(source))
    return glbFunc.load_averaged_pixel_composited
               ? glbFunc.load_averaged_pixel_composited(static_cast<canvas*>(source), p.h, p.v, radius)
               : 0;
  return glbFunc.load_averaged_pixel ? glbFunc.load_averaged_pixel(source, p.h, p.v, radius) : 0;
}
