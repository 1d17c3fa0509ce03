// What the image-file fuzz targets share: the raster engine made once, the alerts and messages
// answered silently, and a document read freed whole with its mask channels.
#pragma once

#include "picture/model/Canvas.h"
#include "raster/RIP.h"
#include "selection/masks/MaskList.h"

inline bool ImageReadersReady() {
  static const bool ready = RIP_init();
  return ready;
}

inline void FreeImageDocument(canvas* doc) {
  if (!doc) return;
  dispose_mask_params(doc);
  doc->Dispose();
}
