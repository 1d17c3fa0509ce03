#include "picture/pixels/MaskReads.h"

#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/model/Sampling.h"
#include "picture/records/CanvasRecords.h"

bool painting_into_mask() {
  return main_drawing_mask && main_drawing_mask->mask && mask_type_has_store(main_drawing_mask->type);
}

uint32_t load_pixel_mask(picture* p, user_mask* mask, short x, short y) {
  if (!p || !mask || p->width < 1 || p->height < 1) return 0;
  IPictureDatabase* store = mask->database;
  // A layer's own layer mask is read in the mask's coordinates, which strokes on it paint in
  // (their origin is the mask's corner); its fill value stands outside the mask's rectangle.
  if (p->layer_mask == mask) {
    auto* lm = p->layer_mask;
    Rect const r = lm->GetFullRect();
    if (x < 0 || y < 0 || x >= r.right - r.left || y >= r.bottom - r.top || !store)
      return uint32_t(lm->fill) << 24;
    return store->GetMaskPixel(y, x);
  }
  if (!store) return 0;
  wrap_coord(p, x, y);
  return store->GetMaskPixel(y, x);
}
