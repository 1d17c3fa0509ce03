/*
 * Splits one fixed-size buffer between the picture band and its optional tracing and depth parts,
 * and mixes a finished tracing band into the picture band. The offsets in the plan count pixels,
 * not bytes.
 */
#include "picture/display/DisplayBands.h"

BandPlan plan_bands(int32_t width, int32_t height, bool impasto, bool tracing) {
  // The product is taken in 64 bits so a large area cannot overflow. An area 1000 by 600 gets 262
  // rows.
  int32_t rows = int64_t(width) * height > kBandBufferPixels ? kBandBufferPixels / width : height;
  // With extra buffers the band is divided among them, unless the whole area fits k times over.
  auto share = [&](int32_t k) {
    // At width 1000 and height 100, k = 2 keeps all 100 rows, but k = 3 cuts them to 33.
    if (!(rows == height && kBandBufferPixels / width > k * rows)) rows /= k;
  };
  BandPlan plan{rows, -1, -1, 0};
  if (impasto) {
    int32_t const k = tracing ? 3 : 2;
    share(k);
    if (tracing) plan.tracing_offset = rows * width;
    plan.depth_offset = (k - 1) * rows * width;
    plan.depth_capacity = kBandBufferPixels - (k - 1) * rows * width;
  } else if (tracing) {
    share(2);
    plan.tracing_offset = rows * width;
  }
  plan.rows = rows;
  return plan;
}

void blend_tracing_paper(uint32_t* band, uint32_t const* tracing, std::size_t count, float opacity) {
  if (opacity == 0.5f) {
    // Clearing each byte's lowest bit stops the shift from carrying it into the byte below.
    for (std::size_t i = 0; i < count; ++i)
      band[i] = ((band[i] & 0xFEFEFEFEu) >> 1) + ((tracing[i] & 0xFEFEFEFEu) >> 1);
    return;
  }
  float const keep = 1.0f - opacity;
  for (std::size_t i = 0; i < count; ++i) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      float const v =
          float(band[i] >> shift & 0xFF) * keep + float(tracing[i] >> shift & 0xFF) * opacity + 0.5f;
      out |= uint32_t(v) << shift;
    }
    band[i] = out;
  }
}
