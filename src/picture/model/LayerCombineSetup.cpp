/*
 * Carries composite settings from layers and shapes to the raster engine. The model-level
 * functions read the item's fields, and the RIP_ functions relay the plain values to the object
 * that RIP_instance() returns. The fc_ functions forward their run of pixels and its count
 * unchanged.
 */
#include "picture/model/LayerCombineSetup.h"

#include "picture/model/Picture.h"
#include "picture/model/Shape.h"
#include "raster/combine/CompositeMethods.h"
#include "raster/RIP.h"

void float_combine_setup(layer* l, bool alpha) {
  // Each mask mode is followed by its inverted flag, the item's pair before the background's.
  // These neighbours are all bools, so a swapped pair would still compile.
  RIP_float_combine_setup(l->opacity, l->view_mask, l->layer_composite_method, l->use_mask != 0,
                          l->mask_inverted != 0, l->background_mask != 0, l->background_inverted != 0, alpha);
}

void float_combine_setup_shapes(shape* s, bool stroke) {
  // Fill and stroke keep separate opacities and methods, so one call sets up just one of the two.
  if (stroke) RIP_float_combine_setup_shapes(s->stroke_opacity, s->stroke_method());
  else RIP_float_combine_setup_shapes(s->fill_opacity, s->fill_method());
}

void RIP_float_combine_setup(unsigned short opacity, bool view_mask, short method, bool item_mask,
                             bool item_inverted, bool background_mask, bool background_inverted, bool alpha) {
  RIP_instance()->float_combine_setup(opacity, view_mask, method, item_mask, item_inverted, background_mask,
                                      background_inverted, alpha);
}

void RIP_float_combine_setup_shapes(unsigned short opacity, short method) {
  RIP_instance()->float_combine_setup_shapes(opacity, method);
}

void fc_max_mask_flat(uint32_t* dst, uint32_t* src, short count) { RIP_fc_max_mask_flat(dst, src, count); }
void fc_max_mask_norm(uint32_t* dst, uint32_t* src, short count) { RIP_fc_max_mask_norm(dst, src, count); }
void fc_max_mask_inv(uint32_t* dst, uint32_t* src, short count) { RIP_fc_max_mask_inv(dst, src, count); }
void fc_opacity_mask_flat(uint32_t* dst, uint32_t* src, short count) {
  RIP_fc_opacity_mask_flat(dst, src, count);
}
void fc_opacity_mask_norm(uint32_t* dst, uint32_t* src, short count) {
  RIP_fc_opacity_mask_norm(dst, src, count);
}
void fc_opacity_mask_inv(uint32_t* dst, uint32_t* src, short count) {
  RIP_fc_opacity_mask_inv(dst, src, count);
}
