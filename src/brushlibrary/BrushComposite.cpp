#include "brushlibrary/BrushComposite.h"

#include <algorithm>
#include <array>

#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushVariables.h"

uint8_t layer_needs_gel = 0;
uint8_t layer_needs_lerp = 0;

namespace {

// The subtractive, density and marker methods: they build up toward black.
constexpr std::array<int16_t, 15> kBuildupMethods = {3, 6, 9, 10, 19, 20, 21, 22, 23, 24, 35, 36, 37, 38, 39};
// The methods that cover what lies under them.
constexpr std::array<int16_t, 8> kCoverMethods = {2, 4, 5, 7, 8, 11, 12, 14};

bool In(const auto& methods, int16_t m) {
  return std::find(methods.begin(), methods.end(), m) != methods.end();
}

constexpr int16_t kSourceRendered = 5;
constexpr int32_t kDabRendered = 13;

}  // namespace

bool brush_is_subtractive(const BrushDefinition& d) {
  if (d.stroke_type == kStrokeImageHose) return false;
  if (d.is_computed_brush() && !(d.dab_type == kDabRendered && d.brush_source == kSourceRendered))
    return false;
  return In(kBuildupMethods, d.pen_type);
}

void setup_brush_buildup_cover_flags(const BrushDefinition& d) {
  // The rendered dab's test of the brush source is the opposite of brush_is_subtractive's.
  if (d.stroke_type == kStrokeImageHose ||
      (d.is_computed_brush() && !(d.dab_type == kDabRendered && d.brush_source != kSourceRendered))) {
    layer_needs_gel = 0, layer_needs_lerp = 1;
  } else if (In(kBuildupMethods, d.pen_type)) {
    layer_needs_gel = 1, layer_needs_lerp = 0;
  } else if (In(kCoverMethods, d.pen_type)) {
    layer_needs_gel = 0, layer_needs_lerp = 1;
  } else {
    layer_needs_gel = 0, layer_needs_lerp = 0;
  }
}

bool brush_is_subtractive() { return brush_is_subtractive(bdef); }
void setup_brush_buildup_cover_flags() { setup_brush_buildup_cover_flags(bdef); }
