#include "brushengine/core/BrushStateSetters.h"

#include <cmath>

#include "brushengine/core/HostRecords.h"
#include "brushengine/core/MaskTable.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushObjectHooks.h"

namespace {

// round(value x factor) for a 16.16 value, saturated to 0..65535: a plain 16-bit store would
// wrap from about 3.98 x 16447 up and paint almost nothing.
uint16_t Scaled(int32_t v, double factor) {
  double s = std::round(v / 65536.0 * factor);
  return uint16_t(s < 0 ? 0 : s > 65535 ? 65535 : s);
}
uint16_t Clamped(int32_t v) { return uint16_t(v < 0 ? 0 : v > 65535 ? 65535 : v); }

}  // namespace

void set_brush_state_grain(int32_t g) {
  double lo = 0, hi = 1;
  if (const BrushDefinition* d = glbTessary.bdef) lo = d->min_grain, hi = d->max_grain;
  double m = lo + g / 65536.0 * (hi - lo);
  set_brush_state_grain_forms(int32_t(std::lround(m * 65536)));
}

void set_brush_state_grain_forms(int32_t g) {
  BrushStateRec& s = *pBSR;
  s.grain = g;
  s.grain_x16447 = Scaled(s.grain, 16447);
  s.grain_x516 = Scaled(s.grain, 516);
  s.grain_x258 = Scaled(s.grain, 258);
  s.grain_clamped = Clamped(s.grain);
  s.grain_x257 = Scaled(s.grain, 257);
}

void set_brush_state_opacity(int32_t o) {
  BrushStateRec& s = *pBSR;
  s.opacity = o;
  s.opacity_x16447 = Scaled(o, 16447);
  s.opacity_x516 = Scaled(o, 516);
  s.opacity_x258 = Scaled(o, 258);
  s.opacity_clamped = Clamped(o);
  s.opacity_x257 = Scaled(o, 257);
}

void set_brush_state_cur_color(uint32_t c) { pBSR->cur_color = c; }
void set_brush_state_bkg_color(uint32_t c) { pBSR->bkg_color = c; }

void brush_color_change() {
  // The colourising methods ramp towards the current colour.
  if (const BrushDefinition* d = glbTessary.bdef; d && (d->pen_type == 16 || d->pen_type == 34))
    build_mask_table();
  // The brush objects paint with the foreground colour.
  if (auto f = brush_object_hooks().color_change)
    f(glbTessary.fore_rgb_color ? *glbTessary.fore_rgb_color : pBSR->cur_color);
  if (glbFunc.InvalidateMixerWells) glbFunc.InvalidateMixerWells();
}
