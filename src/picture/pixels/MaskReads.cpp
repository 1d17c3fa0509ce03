#include "picture/pixels/MaskReads.h"

#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/model/Sampling.h"

bool painting_into_mask() {
  if (!main_drawing_mask) return false;
  const uint8_t t = main_drawing_mask->type;
  return t == kMaskChannel || t == kFloaterMask || t == kLayerMaskEntry;
}

uint32_t load_pixel_mask(picture* p, user_mask* mask, short x, short y) {
  if (!p || !mask || p->width < 1 || p->height < 1) return 0;
  wrap_coord(p, x, y);
  if (mask->mask.valid()) return static_cast<IPictureDatabase*>(mask->mask)->GetMaskPixel(y, x);
  // A layer-mask entry without a plane of its own reads its layer mask, which lies over a
  // rectangle of the document and holds its fill value outside it.
  layer_mask* lm = mask->lm;
  if (!lm || !lm->mask.valid()) return 0;
  const Rect r = lm->GetFullRect();
  const int v = y + p->origin_v, h = x + p->origin_h;
  if (v < r.top || v >= r.bottom || h < r.left || h >= r.right) return uint32_t(lm->fill) << 24;
  return static_cast<IPictureDatabase*>(lm->mask)->GetMaskPixel(v - r.top, h - r.left);
}
