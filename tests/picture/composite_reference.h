// Per-pixel reference formulas for the compositing tests: the normal method with item masking
// on, layer masks, and the walk over visible image layers.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "picture/model/LayerMask.h"
#include "picture_test_support.h"

namespace picturetest {

// The blend of d towards s by a 16-bit weight, channel by channel.
inline uint32_t ref_mix(uint32_t d, uint32_t s, uint32_t w) {
  int32_t h = int32_t(w >> 1);
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int32_t dc = (d >> shift) & 0xFF, sc = (s >> shift) & 0xFF;
    int32_t v = dc + (((sc - dc) * h + 16383) >> 15);
    out |= uint32_t(v) << shift;
  }
  return out;
}

// A layer pixel over a destination pixel: normal method, item masking on, no background masking.
inline uint32_t ref_normal(uint32_t d, uint32_t s, uint16_t op) {
  uint32_t ts = s >> 24;
  if (ts == 255) return d;
  uint32_t w;
  if (op == 65535) {
    if (ts == 0) return (d & 0xFF000000) | (s & 0x00FFFFFF);
    w = (255 - ts) * 257;
  } else {
    w = ts == 0 ? op : ((255 - ts) * 257 * op) >> 16;
  }
  return (d & 0xFF000000) | ref_mix(d, s, w);
}

// A layer mask byte applied to a layer pixel: 255 keeps it, 0 makes it fully transparent.
inline uint32_t ref_masked(uint32_t s, uint8_t m) {
  uint32_t t = s >> 24;
  if (t == 255) return s;
  uint32_t shown = (uint32_t(m) * (255 - t) + 127) / 255;
  return (s & 0x00FFFFFF) | ((255 - shown) << 24);
}

inline uint8_t ref_mask_byte(layer_mask const* lm, int v, int h) {
  Rect r = lm->GetFullRect();
  if (v < r.top || v >= r.bottom || h < r.left || h >= r.right) return lm->fill;
  uint8_t b = 0;
  lm->database->pb_get_mask_packed(v - r.top, h - r.left, 1, &b, false);
  return b;
}

// The composite of document pixel (v, h) over the given layers in order (hidden ones skipped).
inline uint32_t ref_composite(canvas* doc, std::vector<layer*> const& layers, int v, int h, bool masks) {
  uint32_t d = get_pixel(doc, kColourPlane, v, h);
  for (layer* l : layers) {
    if (l->is_hidden()) continue;
    Rect const& b = l->bounds;
    if (v < b.top || v >= b.bottom || h < b.left || h >= b.right) continue;
    uint32_t s = get_pixel(l, kColourPlane, v - l->origin_v, h - l->origin_h);
    if (masks && l->layer_mask && l->layer_mask->enabled)
      s = ref_masked(s, ref_mask_byte(l->layer_mask, v, h));
    d = ref_normal(d, s, l->opacity);
  }
  return d;
}

// Fills a picture's colour plane from a function of (row, column).
inline void paint(picture* p, std::function<uint32_t(int, int)> f) {
  std::vector<uint32_t> row(size_t(p->width));
  for (int v = 0; v < p->height; ++v) {
    for (int h = 0; h < p->width; ++h) row[size_t(h)] = f(v, h);
    RIP_pb_put(p->plane(kColourPlane), v, 0, p->width, row.data());
  }
}

}  // namespace picturetest
