// The two commonest metaball changes over a run of pixels in one stretch of memory: ink height
// added, colour mixed in. A pixel is changed only where its field weight is at least 0
// (a negative weight marks a pixel outside the field).
#pragma once

#include <cstdint>

// The mixing weight (0 to 65,536 at full amount) of a field weight.
// Held below 2^31: a weight past int32's range would not convert.
inline int32_t InkMixWeight(float w, float amount) {
  float const weight = w * amount * 65536 + 0.5f;
  return weight >= 2147483520.0f ? 2147483520 : int32_t(weight);
}

// pixels[i] (float bits) += sign x weights[i] x amount.
void AddHeightRun(uint32_t* pixels, const float* weights, int count, float sign, float amount);

// pixels[i] = TransMix(colour, pixels[i], InkMixWeight(weights[i], amount)).
void MixColourRun(uint32_t* pixels, const float* weights, int count, uint32_t colour, float amount);
