// Layers of wet media: a watercolour layer (colour, depth, wet paint and mask) and a liquid-ink
// layer (colour, ink depth and mask).
#pragma once

#include <cstdint>

#include "picture/model/Picture.h"

// The ink depth of a liquid-ink layer where no ink lies: the float -0.5.
constexpr uint32_t kNoInkDepth = 0xBF000000u;

// The stroke machinery's shared state that the brush engine reaches through its host context:
// the rendering buffers that every liquid-ink layer shares while it is painted.
struct StrokesState {
  uint32_t* gRowVal1 = nullptr;
  uint32_t* gRowVal2 = nullptr;
  uint32_t* gScanBuf = nullptr;
  uint32_t* gSoftenBuf = nullptr;
  long gSoftenBufSize = 0;
};

extern StrokesState strokes_state;

class water_color_layer : public layer {
 public:
  water_color_layer() { kind = kCruiserWatercolour; }
  // A watercolour layer of height x width with its four planes, colour filled with `fill`; none
  // when a size is below 1 or a plane cannot be had.
  static water_color_layer* Create(short height, short width, uint32_t fill);
};

class liquid_ink_layer : public layer {
 public:
  liquid_ink_layer() { kind = kCruiserLiquidInk; }
  static liquid_ink_layer* Create(short height, short width, uint32_t fill);

  float threshold = 0;
  float amount = 0;

  // The rendering buffers that every liquid-ink layer shares while it is painted.
  static inline uint32_t*& gRowVal1 = strokes_state.gRowVal1;
  static inline uint32_t*& gRowVal2 = strokes_state.gRowVal2;
  static inline uint32_t*& gScanBuf = strokes_state.gScanBuf;
  static inline uint32_t*& gSoftenBuf = strokes_state.gSoftenBuf;
  static inline long& gSoftenBufSize = strokes_state.gSoftenBufSize;
};
