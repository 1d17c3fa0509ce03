/*
 * Turns clicks and slider values on the lighting preview into changes of the light list, and
 * lights back into markers and slider values. The rectangle from preview_image is the shared
 * frame: a light stores its aim as a fraction of it, and target_x and target_y are the pixel form,
 * refreshed through update_rectangle_dependents. Pointers handed out refer to entries of the list
 * in effects::lights() and end when delete_light erases that entry.
 */
#include "app/effects/surface/LightingEdits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lighting_dialog {

using effects::lighting_record;

Rect preview_image(const Rect& item, short w, short h) {
  const short left = short(item.left + kFrame), top = short(item.top + kFrame);
  const short W = short(item.right - item.left - 2 * kFrame), H = short(item.bottom - item.top - 2 * kFrame);
  short pw = W, ph = H;
  // Adding half the divisor rounds the scaled side: 300 by 400 in a 200 by 200 space gives pw =
  // (300 * 200 + 200) / 400 = 150, set in 25 pixels on each side. A zero size skips the division.
  if (w <= h) pw = h ? short((w * H + h / 2) / h) : H;
  else ph = w ? short((W * h + w / 2) / w) : W;
  const short l = short(left + (W - pw) / 2), t = short(top + (H - ph) / 2);
  return Rect{t, l, short(t + ph), short(l + pw)};
}

short sampled(short top, short i, short n, short h) {
  // A preview of one row or column shows the middle one.
  if (n <= 1) return short(top + (h - 1) / 2);
  // Both ends are hit exactly: with n = 5 and h = 100, i = 0 gives 2 / 4 = 0, i = 2 gives 200 / 4
  // = 50 and i = 4 gives 398 / 4 = 99.
  return short(top + ((n - 1) / 2 + long(i) * (h - 1)) / (n - 1));
}

Markers light_markers(lighting_record& l, const Rect& image) {
  effects::update_rectangle_dependents(&l, &image);
  effects::update_dependents(&l);
  float len = std::sqrt(l.vx * l.vx + l.vy * l.vy);
  // A vertical light has no horizontal part; a length of 1 avoids dividing by zero and puts e on
  // p.
  if (len == 0) len = 1;
  Markers m;
  m.p = Point{short(l.target_y + 0.5f), short(l.target_x + 0.5f)};
  m.e = Point{short(l.target_y + 16 * l.vy / len + 0.5f), short(l.target_x + 16 * l.vx / len + 0.5f)};
  return m;
}

namespace {

// The ovals of the markers: (p - 3 .. p + 4) and (e - 2 .. e + 3).
bool InOval(Point c, short before, short after, Point where) {
  // With 3 and 4 the half-pixel shifts cancel, so a pixel hits when it lies within 3.5 of c.
  const double cx = c.h + (after - before) / 2.0, cy = c.v + (after - before) / 2.0;
  const double r = (after + before) / 2.0;
  const double dx = where.h + 0.5 - cx, dy = where.v + 0.5 - cy;
  return dx * dx + dy * dy <= r * r;
}

}  // namespace

lighting_record* light_at(Point where, const Rect& image, bool* on_position) {
  for (lighting_record& l : effects::lights()) {
    const Markers m = light_markers(l, image);
    // The position marker is tested first, so it wins where the two overlap.
    if (InOval(m.p, 3, 4, where)) {
      *on_position = true;
      return &l;
    }
    if (InOval(m.e, 2, 3, where)) {
      *on_position = false;
      return &l;
    }
  }
  return nullptr;
}

lighting_record* place_light(Point where, const Rect& image, const lighting_record* current,
                             double elevation) {
  const double x = double(where.h - image.left) / double(image.right - image.left);
  const double y = double(where.v - image.top) / double(image.bottom - image.top);
  const float dist = current ? current->dist : 2.0f;
  const float spread = current ? current->spread : float(std::numbers::pi / 2);
  const float brightness = current ? current->brightness : 1.0f;
  const uint32_t color = current ? current->color : 0xFFFFFFFF;
  return effects::create_light(float(x), float(y), dist, float(std::cos(elevation)), 0,
                               float(std::sin(elevation)), spread, brightness, color);
}

void move_light(lighting_record& l, Point where, const Rect& image) {
  // Stopping at right - 1 keeps the fraction below 1: in an image from 100 to 300 the last pixel
  // gives 199 / 200 = 0.995.
  const short h = std::clamp<short>(where.h, image.left, short(image.right - 1));
  const short v = std::clamp<short>(where.v, image.top, short(image.bottom - 1));
  l.x = float(double(h - image.left) / double(image.right - image.left));
  l.y = float(double(v - image.top) / double(image.bottom - image.top));
  effects::update_rectangle_dependents(&l, &image);
}

void turn_light(lighting_record& l, Point where, const Rect& image, double elevation, Direction* direction) {
  effects::update_rectangle_dependents(&l, &image);
  float dx = float(where.h) - l.target_x, dy = float(where.v) - l.target_y;
  float len = std::sqrt(dx * dx + dy * dy);
  if (len == 0) len = 1;
  dx /= len, dy /= len;
  direction->dx = dx, direction->dy = dy;
  const float c = float(std::cos(elevation));
  // vz is not written, so the elevation must match the one vz already holds.
  l.vx = dx * c, l.vy = dy * c;
}

lighting_record* delete_light(lighting_record* current) {
  if (!current) return nullptr;
  std::list<lighting_record>& list = effects::lights();
  for (auto it = list.begin(); it != list.end(); ++it)
    if (&*it == current) {
      list.erase(it);
      break;
    }
  return list.empty() ? nullptr : &list.front();
}

LightSliders light_sliders(const lighting_record* l) {
  LightSliders s;
  if (!l) return s;
  s.brightness = std::lround(double(l->brightness) * kOne);
  s.distance = std::lround(double(l->dist) * kOne);
  s.spread = std::lround(double(l->spread) * kOne);
  const double e = std::asin(std::clamp(double(l->vz), -1.0, 1.0));
  // At vertical the cosine vanishes and no direction can be recovered, so the default one is used.
  if (l->vz == 1.0f) {
    s.direction = Direction{};
  } else {
    s.direction.dx = float(l->vx / std::cos(e));
    s.direction.dy = float(l->vy / std::cos(e));
  }
  s.elevation = std::lround(e * kOne);
  return s;
}

void slider_to_light(lighting_record& l, int item, long value, const Direction& direction) {
  const float v = float(value) / kOne;
  switch (item) {
    case 4:
      l.brightness = v;
      break;
    case 5:
      l.dist = v;
      break;
    case 6:
      // All three components are rebuilt from the kept direction, so a light raised to vertical
      // can come down again the same way.
      l.vz = std::sin(v);
      l.vx = std::cos(v) * direction.dx;
      l.vy = std::cos(v) * direction.dy;
      break;
    case 7:
      l.spread = v;
      break;
    default:
      break;
  }
}

}  // namespace lighting_dialog
