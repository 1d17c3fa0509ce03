// The metaballs of liquid ink: soft discs laid into a liquid-ink layer's planes, adding, erasing
// or softening ink amount (the depth plane, floats) and ink colour (the mask plane, transparency
// words) as the variant's liquid-ink type says.
#pragma once

#include <cstdint>

#include "raster/math/FixedMath.h"
#include "raster/RasterTypes.h"

// One soft disc; the fields from `left` on are derived (Synchronize).
struct metaball {
  float x = 0, y = 0;    // centre, layer pixels
  float radius = 0;      // nominal radius
  float smoothness = 0;  // the edge falls off from (1 - s) x radius to (1 + s) x radius
  float amount = 0;      // ink added at full weight
  uint8_t negate = 0;    // removes ink instead ("Resist")
  float left = 0, top = 0, right = 0, bottom = 0;
  float inner = 0, outer = 0;
  float inner_sq = 0, outer_sq = 0;
  float band_scale = 0;
  Rect bounds{0, 0, 0, 0};
};

// The truncation made one smaller when above the value, or one larger when below.
inline int16_t TrueFloor(float v) { return truefloor(v); }
inline int16_t TrueCeiling(float v) { return trueceiling(v); }

// What each liquid-ink type does, in order.
enum LiquidInkOperation : uint8_t {
  kInkAmount = 1,
  kInkColour = 2,
  kInkSoftenAmount = 4,
  kInkSoftenColour = 8,
  kInkErase = 16,
};
// What a liquid-ink type (its names are the variant file's vocabulary) does.
struct LiquidInkOperations {
  uint8_t operations[3];
  bool negate;
};
// Types 0 .. 9; others lay nothing, as 0.
extern const LiquidInkOperations kLiquidInkOperations[10];

// The rectangle that holds nothing: top and left 32767, bottom and right -32768.
constexpr Rect kEmptyInkRect{32767, 32767, -32768, -32768};
