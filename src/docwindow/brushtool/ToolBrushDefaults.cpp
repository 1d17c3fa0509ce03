#include "docwindow/brushtool/ToolBrushDefaults.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "brushlibrary/files/BrushAttributes.h"
#include "brushlibrary/BrushDefinition.h"

namespace {

// radius-log is the natural logarithm of the radius unless a row gives it.
constexpr double kLogOfRadius = -1;

struct DefaultRow {
  char const* attribute;  // the variant file's name; angles in degrees here
  double eraser, rubberStamp, dodge, burn;
};

// Enumerated values by number: dab-type 4 Eraser, 0 Circular; dab-flags 98 NewFormat,
// SaveRestoreDamping, SaveRestoreMouseParams, 2 NewFormat; pen-type 23 WetRemoveDensity,
// 11 CloneOpacity, 19 RemoveDensity, 20 IncreaseDensity; profile 4 Rounded, 6 Trapezoid;
// oil-profile 7 SoftRound; animators 1 None, 4 Pressure.
constexpr DefaultRow kDefaults[] = {
    {"dab-type", 4, 0, 0, 0},
    {"dab-flags", 0, 0, 98, 2},
    {"pen-type", 23, 11, 19, 20},
    {"liquid-ink-type", 8, 0, 0, 0},
    {"behavior-flags", 0, 0, 1, 1},
    {"radius", 15, 25, 44.96, 44.96},
    {"min-radius-fraction", 0.5, 1, 0.356, 1},
    {"radius-log", kLogOfRadius, 1.05, kLogOfRadius, kLogOfRadius},
    {"base-angle", 0, 0, 24.9, 24.9},
    {"thinness", 1, 1, 1, 1},
    // An unsqueezed dab: with no squeeze at all the engine builds no dab and the stroke would
    // paint with the main brush's.
    {"max-x-squeeze", 1, 1, 1, 1},
    {"max-y-squeeze", 1, 1, 1, 1},
    {"min-x-squeeze", 1, 1, 1, 1},
    {"min-y-squeeze", 1, 1, 1, 1},
    {"spread", 0, 0.7, 0.7, 0.7},
    {"feature-size", 20, 1, 1, 1},
    {"min-feature-size", 0, 1, 1, 1},
    {"profile", 4, 6, 4, 4},
    {"oil-profile", 7, 7, 7, 7},
    {"factor", 0, 0, 0.25, 0.25},
    {"rand-rad", 0, 0, 0.5, 0.5},
    {"speckle-scale", 0, 0, 5, 5},
    {"bristle-fraction", 0.42, 0.42, 0.42, 0.42},
    {"random-size", 0, 0, 0.3, 0.3},
    {"bristle-random-size", 0, 0, 0.7, 0.7},
    {"opacity", 0.3, 1, 0.033, 0.033},
    {"grain", 0, 0.35, 1, 1},
    {"z-drawing-type", 1, 1, 1, 1},
    {"z-drawing-mask", 1, 1, 1, 1},
    {"depth", 1, 1, 1, 1},
    {"smoothing", 0, 0, 1, 1},
    {"plow", 0, 0, 1, 1},
    {"wet", 1, 0, 0, 0},
    {"diffuse-accurate", 0, 0, 1, 1},
    {"smoothness", 0, 0, 1.42, 1.42},
    {"volume", 1.2, 0, 1.2, 1.2},
    {"min-volume", 0, 0, 1, 1},
    {"random-volume", 0, 0, 0.3, 0.3},
    {"bristle-random-volume", 0, 0, 0.6, 0.6},
    {"wetness", 0, 0, 38, 38},
    {"dry-rate", 0, 0, 0.03, 0.03},
    {"evaporation-threshold", 0, 0, 0.53, 0.53},
    {"diffusion-amount", 0, 0, 0.87, 0.87},
    {"diffuse-direction", 0, 0, 270, 270},
    {"advance", 0.1, 0.5, 0.499, 0.499},
    {"min-advance", 1.1, 1, 1, 1},
    {"flow", 0, 0, 400, 400},
    {"damping", 0, 0, 0.5, 0.5},
    {"ncubicintermediates", 0, 0, 3, 3},
    {"njitter", 0, 0, 10, 10},
    {"color-variability-type", 1, 1, 1, 1},
    {"resat", 1, 1, 1, 1},
    {"radius-animator", 1, 0, 4, 1},
    {"opacity-animator", 4, 0, 4, 4},
    {"angle-animator", 1, 0, 1, 1},
    {"feature-size-animator", 1, 0, 1, 1},
    {"jitter-animator", 1, 0, 1, 1},
    {"grain-animator", 1, 0, 1, 1},
    {"bleed-animator", 1, 0, 1, 1},
    {"resat-animator", 1, 0, 1, 1},
    {"depth-animator", 1, 0, 1, 1},
    {"volume-animator", 1, 0, 1, 1},
    {"mouse-pressure", 1, 0, 1, 1},
    {"mouse-wheel", 1, 0, 1, 1},
};

BrushAttribute const* AttributeNamed(std::string_view name) {
  for (BrushAttribute const& a : kBrushAttributes)
    if (a.size != 0 && name == a.name) return &a;
  return nullptr;
}

double ValueFor(DefaultRow const& row, ToolBrushKind kind) {
  switch (kind) {
    case ToolBrushKind::kEraser:
      return row.eraser;
    case ToolBrushKind::kRubberStamp:
      return row.rubberStamp;
    case ToolBrushKind::kDodge:
      return row.dodge;
    case ToolBrushKind::kBurn:
      return row.burn;
  }
  return 0;
}

}  // namespace

void fill_tool_brush_default(ToolBrushKind kind, BrushDefinition& d) {
  d = BrushDefinition{};
  for (DefaultRow const& row : kDefaults) {
    BrushAttribute const* a = AttributeNamed(row.attribute);
    if (!a) continue;  // the table is checked against the vocabulary by the tests
    double value = ValueFor(row, kind);
    if (value == kLogOfRadius) continue;  // after the radius is known
    if (a->degrees) value *= std::numbers::pi / 180.0;
    set_brush_attribute_value(d, *a, value);
  }
  for (DefaultRow const& row : kDefaults)
    if (ValueFor(row, kind) == kLogOfRadius) d.radius_log = std::log(d.radius);
}

int tool_brush_default_row_count() { return int(std::size(kDefaults)); }

char const* tool_brush_default_attribute(int row) {
  return row >= 0 && row < tool_brush_default_row_count() ? kDefaults[row].attribute : nullptr;
}
