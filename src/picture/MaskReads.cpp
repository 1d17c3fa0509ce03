#include "picture/MaskReads.h"

#include <algorithm>

#include "picture/LayerMask.h"
#include "picture/Picture.h"
#include "picture/Sampling.h"

user_mask* main_drawing_mask = nullptr;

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

bool trans_mask_decode(uint32_t value, short& alpha, short& red, short& green, short& blue) {
  const int t = int(value >> 24);
  alpha = short(t);
  short* out[3] = {&red, &green, &blue};
  const int shifts[3] = {16, 8, 0};
  for (int i = 0; i < 3; ++i) {
    const int c = int((value >> shifts[i]) & 0xFF);
    *out[i] = t == 0 ? short(c) : short(255 - (((255 - c) * ((255 - t) * 257) + 32768) >> 16));
  }
  return t != 0;
}

bool trans_mask_load(uint32_t value, int coverage, short& alpha, short& red, short& green, short& blue) {
  if (coverage <= 0) return false;
  // A weight of exactly 1.0 arrives as 256 (w >> 7); past 255 the union below would go negative.
  const int e = coverage > 255 ? 255 : coverage;
  if (!trans_mask_decode(value, alpha, red, green, blue)) return true;
  const int a = alpha;
  if (e == 255 || a == 255) {
    alpha = short(255 - e);
  } else {
    alpha = short(255 - ((((255 - a) * (255 - e) * 257 + 32768) >> 16) + e));
  }
  return true;
}

uint32_t trans_mask_store(uint32_t* pixel, short alpha, short red, short green, short blue) {
  uint32_t word;
  if (alpha == 0 || alpha == 255) {
    word = uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
  } else {
    // A colour seen through transparency m has no channel below m, so m is the most that can be kept.
    const int m = std::min({int(red), int(green), int(blue), int(alpha)});
    const int k = 0x7F8000 / (255 - m);
    const auto stored = [&](int c) { return uint32_t(((c - m) * k + 0x4000) >> 15); };
    word = uint32_t(m) << 24 | stored(red) << 16 | stored(green) << 8 | stored(blue);
  }
  *pixel = word;
  return word;
}
