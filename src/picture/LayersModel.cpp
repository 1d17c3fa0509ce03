/*
 * Forwards thumbnail requests to the callback in the picture host, if one is set.
 */
#include "picture/LayersModel.h"

#include "picture/PictureHost.h"

Layers* Layers::getInstance() {
  static Layers model;
  return &model;
}

void Layers::UpdateLayerThumb(cruiser* item) {
  if (auto f = picture_host().update_layer_thumb) f(item);
}
