/*
 * Gathers one mask byte for each pixel of the run, then scales the pixel's opacity by that byte
 * and leaves its colour bytes alone.
 */
#include "picture/LayerMaskRun.h"

#include <algorithm>
#include <vector>

#include "picture/LayerMask.h"
#include "raster/BlendChannels.h"
#include "raster/RIP.h"

void apply_mask_to_run(layer_mask const* lm, int v, int h, int n, uint32_t* px) {
  Rect const r = lm->GetFullRect();
  std::vector<uint8_t> bytes(static_cast<size_t>(n), lm->fill);
  int const mv = v - r.top, mh = h - r.left, w = r.right - r.left;
  if (mv >= 0 && mv < r.bottom - r.top && lm->mask.valid()) {
    // With mh = -3 and n = 10, from is 0 and the plane's bytes land from index 3 on, so the first
    // three keep the fill.
    int const from = std::max(mh, 0), to = std::min(mh + n, w);
    if (from < to) RIP_pb_get_mask_packed(lm->mask, mv, from, to - from, bytes.data() + (from - mh), false);
  }
  for (int i = 0; i < n; ++i) {
    uint32_t const t = px[i] >> 24;
    if (t == 255) continue;
    uint32_t const shown = uint32_t(div255(int(bytes[size_t(i)]) * int(255 - t)));
    px[i] = (px[i] & 0x00FFFFFF) | ((255 - shown) << 24);
  }
}
