// libmypaint's counterpart of the plain round variant, for the comparisons: a brush of radius
// `radius` (radius_logarithmic ln r), hardness 1.0 (hard) or 0.5 (soft, falling off as 1 - r^2),
// opaque 0.5 whatever the pressure, `per_radius` dabs per actual radius (the variant's advance
// 0.25 is 4), colour #336699, and no input mapped to any setting. Include only where libmypaint is.
#pragma once

#include <cmath>

extern "C" {
#include <mypaint-brush.h>
#include <mypaint-surface.h>
}

inline MyPaintBrush* mypaint_plain_brush(double radius, float hardness, double per_radius = 4.0) {
  MyPaintBrush* brush = mypaint_brush_new();
  mypaint_brush_from_defaults(brush);
  for (int s = 0; s < MYPAINT_BRUSH_SETTINGS_COUNT; ++s)
    for (int i = 0; i < MYPAINT_BRUSH_INPUTS_COUNT; ++i)
      mypaint_brush_set_mapping_n(brush, MyPaintBrushSetting(s), MyPaintBrushInput(i), 0);
  auto set = [&](MyPaintBrushSetting s, double v) { mypaint_brush_set_base_value(brush, s, float(v)); };
  set(MYPAINT_BRUSH_SETTING_RADIUS_LOGARITHMIC, std::log(radius));
  set(MYPAINT_BRUSH_SETTING_HARDNESS, hardness);
  set(MYPAINT_BRUSH_SETTING_OPAQUE, 0.5);
  set(MYPAINT_BRUSH_SETTING_OPAQUE_MULTIPLY, 1.0);   // by default pressure drives it; here it is constant
  set(MYPAINT_BRUSH_SETTING_OPAQUE_LINEARIZE, 0.0);  // each dab at 0.5, as the variant lays them
  set(MYPAINT_BRUSH_SETTING_DABS_PER_BASIC_RADIUS, 0.0);
  set(MYPAINT_BRUSH_SETTING_DABS_PER_ACTUAL_RADIUS, per_radius);
  set(MYPAINT_BRUSH_SETTING_DABS_PER_SECOND, 0.0);
  set(MYPAINT_BRUSH_SETTING_COLOR_H, 0.58);
  set(MYPAINT_BRUSH_SETTING_COLOR_S, 0.67);
  set(MYPAINT_BRUSH_SETTING_COLOR_V, 0.6);
  return brush;
}

// A surface that counts the dabs a brush asks for and hands them on to `inner`, or lays none
// when it has no inner surface (to count a stroke's dabs quickly).
struct MyPaintCountingSurface {
  MyPaintSurface base{};
  MyPaintSurface* inner = nullptr;
  long dabs = 0;

  explicit MyPaintCountingSurface(MyPaintSurface* to) : inner(to) {
    base.draw_dab = [](MyPaintSurface* self, float x, float y, float radius, float r, float g, float b,
                       float opaque, float hardness, float eraser, float aspect, float angle,
                       float lock_alpha, float colorize) {
      auto* s = reinterpret_cast<MyPaintCountingSurface*>(self);
      ++s->dabs;
      if (!s->inner) return 1;
      return mypaint_surface_draw_dab(s->inner, x, y, radius, r, g, b, opaque, hardness, eraser, aspect,
                                      angle, lock_alpha, colorize);
    };
    base.get_color = [](MyPaintSurface* self, float x, float y, float radius, float* r, float* g, float* b,
                        float* a) {
      auto* s = reinterpret_cast<MyPaintCountingSurface*>(self);
      if (s->inner) mypaint_surface_get_color(s->inner, x, y, radius, r, g, b, a);
      else *r = *g = *b = *a = 0;
    };
    base.begin_atomic = [](MyPaintSurface* self) {
      auto* s = reinterpret_cast<MyPaintCountingSurface*>(self);
      if (s->inner) mypaint_surface_begin_atomic(s->inner);
    };
    base.end_atomic = [](MyPaintSurface* self, MyPaintRectangle* roi) {
      auto* s = reinterpret_cast<MyPaintCountingSurface*>(self);
      if (s->inner) mypaint_surface_end_atomic(s->inner, roi);
    };
  }
};
