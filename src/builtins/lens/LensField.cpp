/*
 * Warps what lies beneath a layer through a displacement field that brush dabs build up. The field
 * is kept in the layer's base picture as the bits of floats, x in the colour plane and y in the
 * wet plane. A stroke, a dragged circle or a raindrop makes a Metaball, calc_dependents derives
 * its radii, add_in_metaball changes the field under it, and m2d_draw_R renders and redraws that
 * area. All of them share work() and settings(): fetch_layer must set the layer first, and
 * allocate_rows must follow before anything is rendered or cleared.
 */
#include "builtins/lens/LensField.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "brushengine/PluginBrushSuite.h"
#include "builtins/frame/BuiltinFrame.h"
#include "builtins/frame/BuiltinHooks.h"
#include "builtins/frame/WindowTools.h"
#include "plugins/BlockSuite.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PictureSuite.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginTrack.h"
#include "raster/RandomStreams.h"

namespace LiquidLens {

namespace {

constexpr float kRootTwo = 1.4142135f;
constexpr int kMostDabs = 101;
constexpr uint32_t kTransparent = 0xFF000000u;
constexpr uint16_t kOptionKey = 0x0800;

float as_float(uint32_t bits) { return std::bit_cast<float>(bits); }
uint32_t as_bits(float f) { return std::bit_cast<uint32_t>(f); }

// Rectangles that only touch count as outside. Callers test this before clipped, which would give
// an inverted rectangle for two that do not meet.
bool rect_outside_rect(Rect const& a, Rect const& b) {
  return a.right <= b.left || a.left >= b.right || a.bottom <= b.top || a.top >= b.bottom;
}
Rect clipped(Rect a, Rect const& b) {
  return Rect{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
              std::min(a.right, b.right)};
}

PictureSuite const& pictures() { return *work().frame.suites.picture; }

// The scale is held as 16.16, so 65536 means 1.0.
float scale_k() { return float(double(settings().global_scale) / 65536.0); }

}  // namespace

Settings& settings() {
  static Settings s;
  return s;
}

// There is one Work for the whole process, so only one layer can be worked on at a time.
Work& work() {
  static Work w;
  return w;
}

// The cast drops the fraction towards zero, so negative values need the step down: -1.5 becomes
// -1, then -2. The argument must fit a short.
short myfloor(float f) {
  auto i = short(f);
  if (float(i) > f) --i;
  return i;
}
short myceiling(float f) {
  auto i = short(f);
  if (f > float(i)) ++i;
  return i;
}
short myround(float f) { return myfloor(f + 0.5f); }

Point floater_point_to_window_point(Point p) {
  Work const& w = work();
  return builtin::layer_point_to_window(pictures, w.m_buffer, w.floater_rect, p);
}

Point window_point_to_floater_point(Point p) {
  Work const& w = work();
  return builtin::window_point_to_layer(pictures, w.m_buffer, w.floater_rect, p);
}

// A 16.16 setting of 0 leaves the present radius as it is; 98304 gives 1.5.
void size_changeproc() {
  Settings& s = settings();
  if (s.global_size != 0) s.brush_radius = float(double(s.global_size) / 65536.0);
}
void smoothness_changeproc() {
  Settings& s = settings();
  if (s.global_smoothness != 0) s.brush_smoothness = float(double(s.global_smoothness) / 65536.0);
}

// Smoothness spreads the edge to both sides of the radius: radius 20 with 0.25 gives inner 15,
// outer 25 and inv_band 0.1. Position, radius and smoothness must be set before the call. With
// smoothness 0 the two radii meet, and metaball_weight then answers before it uses inv_band.
void calc_dependents(Metaball& m) {
  double const r = m.radius, s = m.smoothness;
  m.inner_radius = std::max(0.0f, float((1.0 - s) * r));
  m.outer_radius = float((1.0 + s) * r);
  m.inner_radius_sq = m.inner_radius * m.inner_radius;
  m.outer_radius_sq = m.outer_radius * m.outer_radius;
  m.inv_band = 1.0f / (m.outer_radius - m.inner_radius);
  place_metaball(m, floater_point_to_window_point);
}

// Takes the squared distance, so the root is needed only inside the soft band. When it answers
// false, w is left untouched.
bool metaball_weight(Metaball const& m, float d2, float& w) {
  if (d2 > m.outer_radius_sq) return false;
  if (d2 < m.inner_radius_sq || m.outer_radius <= m.inner_radius) {
    w = 1.0f;
  } else {
    auto const t = float((std::sqrt(double(d2)) - m.inner_radius) * double(m.inv_band));
    // t runs from 0 at the inner radius to 1 at the outer. For radii 15 and 25 and a distance of
    // 17.5, t is 0.25: a load dab weighs 0.75 on the straight ramp, the other kinds 0.84375 on the
    // smooth curve.
    w = m.kind == kLoad ? 1.0f - t : 1.0f - (3.0f - 2.0f * t) * t * t;
  }
  if (m.negative) w = -w;
  return true;
}

// Blends the four field values around a point that may lie between pixels. Points outside the
// layer are clamped to its edge, so the border displacement carries on outwards.
void vector_field_value(float x, float y, float& dx, float& dy) {
  Work const& w = work();
  short const W = w.display_ncols, H = w.display_nrows;
  dx = dy = 0;
  if (W <= 0 || H <= 0) return;
  x = std::clamp(x, 0.0f, float(W - 1));
  y = std::clamp(y, 0.0f, float(H - 1));
  short ix = myfloor(x), iy = myfloor(y);
  float fx = x - float(ix), fy = y - float(iy);
  // On the last column the pair is moved back by one and the right pixel gets the full weight:
  // with W = 10, x = 9 gives ix = 8 and fx = 1, so no column 10 is read.
  if (ix >= W - 1) ix = short(W - 2), fx = 1;
  if (iy >= H - 1) iy = short(H - 2), fy = 1;
  // A layer one pixel wide or high has no second pixel to blend with.
  short const x0 = std::max<short>(ix, 0), y0 = std::max<short>(iy, 0);
  short const x1 = std::min<short>(short(ix + 1), short(W - 1)),
              y1 = std::min<short>(short(iy + 1), short(H - 1));
  for (int plane = 0; plane < 2; ++plane) {
    PictureLayerType const kind = plane == 0 ? kColourPlane : kWetPlane;
    uint32_t top[2] = {0, 0}, bottom[2] = {0, 0};
    short const n = short(x1 - x0 + 1);
    pictures().GetPictureRow(w.base, kind, y0, x0, n, top);
    pictures().GetPictureRow(w.base, kind, y1, x0, n, bottom);
    if (n == 1) top[1] = top[0], bottom[1] = bottom[0];
    // The words are float bits and have to be turned back into floats before any blending.
    float const a = as_float(top[0]), b = as_float(top[1]), c = as_float(bottom[0]), d = as_float(bottom[1]);
    float const left = a + (c - a) * fy, right = b + (d - b) * fy;
    (plane == 0 ? dx : dy) = left + (right - left) * fx;
  }
}

// Works on a copy of the field under the dab and writes it back at the end. vector_field_value
// reads the base picture itself, so each lookup sees the field as it was before this dab, whatever
// the pixel order.
void add_in_metaball(Metaball const& m) {
  Work& w = work();
  Rect r{myfloor(m.top), myfloor(m.left), myceiling(m.bottom), myceiling(m.right)};
  if (!w.base || rect_outside_rect(r, w.global_clip_rect)) return;
  r = clipped(r, w.global_clip_rect);
  int const width = r.right - r.left, height = r.bottom - r.top;
  // Two planes of 4 bytes per pixel. The buffer is kept between dabs and replaced only when a
  // larger one is needed.
  long const need = long(width) * height * 8;
  if (!w.dab_buffer || w.dab_buffer_size < need) {
    if (w.dab_buffer) w.frame.suites.block->kdwDisposeBlock(w.dab_buffer);
    w.dab_buffer = nullptr;
    w.dab_buffer_size = 0;
    if (w.frame.suites.block->kdwAllocateBlock(need, &w.dab_buffer) != 0 || !w.dab_buffer) {
      w.dab_buffer = nullptr;
      return;  // the dab is dropped
    }
    w.dab_buffer_size = need;
  }
  auto* xs = static_cast<uint32_t*>(w.dab_buffer);
  uint32_t* ys = xs + size_t(width) * size_t(height);
  for (int v = 0; v < height; ++v) {
    pictures().GetPictureRow(w.base, kColourPlane, short(r.top + v), r.left, short(width),
                             xs + size_t(v) * width);
    pictures().GetPictureRow(w.base, kWetPlane, short(r.top + v), r.left, short(width),
                             ys + size_t(v) * width);
  }
  double const k = scale_k();
  float const opacity = settings().erase_opacity;
  for (int v = 0; v < height; ++v) {
    float const y = float(r.top + v);
    for (int u = 0; u < width; ++u) {
      float const x = float(r.left + u);
      float const ex = x - m.x, ey = y - m.y;
      float wgt = 0;
      // Pixels beyond the outer radius keep the copied value and are written back unchanged.
      if (!metaball_weight(m, ex * ex + ey * ey, wgt)) continue;
      size_t const i = size_t(v) * width + size_t(u);
      float nx = 0, ny = 0;
      if (m.kind == kErase) {
        // Erasing shrinks the displacement towards 0: weight 0.5 at opacity 0.5 leaves 0.75 of it.
        float const f = 1.0f - wgt * opacity;
        nx = as_float(xs[i]) * f;
        ny = as_float(ys[i]) * f;
      } else {
        float tx = x, ty = y;
        if (m.kind == kLoad) {
          tx = x + wgt * m.vx;
          ty = y + wgt * m.vy;
        } else if (m.kind == kTwirlCW || m.kind == kTwirlCCW) {
          auto const a = float(double(wgt) * k);
          float const sign = m.kind == kTwirlCW ? 1.0f : -1.0f;
          // The shift is at right angles to the offset from the centre and grows with it, which
          // approximates a small rotation.
          tx = x + sign * a * ey;
          ty = y - sign * a * ex;
        } else {
          auto const wk = float(double(wgt) * k);
          // A bulge samples nearer the centre and so magnifies; the opposite sign samples farther
          // out. With wk = 0.25, a pixel 8 to the right of the centre looks 6 to the right, which
          // adds -2 to its displacement.
          float const f = m.kind == kBulge ? 1.0f - wk : 1.0f + wk;
          tx = m.x + f * ex;
          ty = m.y + f * ey;
        }
        float dx = 0, dy = 0;
        // The new displacement is the old one found at the shifted point plus the shift itself, so
        // dabs build on one another instead of replacing what was there.
        vector_field_value(tx, ty, dx, dy);
        if (m.kind == kLoad) {
          nx = dx + wgt * m.vx;
          ny = dy + wgt * m.vy;
        } else {
          nx = dx + (tx - x);
          ny = dy + (ty - y);
        }
      }
      xs[i] = as_bits(nx);
      ys[i] = as_bits(ny);
    }
  }
  for (int v = 0; v < height; ++v) {
    pictures().PutPictureRow(w.base, kColourPlane, short(r.top + v), r.left, short(width),
                             xs + size_t(v) * width);
    pictures().PutPictureRow(w.base, kWetPlane, short(r.top + v), r.left, short(width),
                             ys + size_t(v) * width);
  }
}

// Takes layer coordinates and adds the layer's origin before it samples the composite beneath.
uint32_t displace_point(short row, short column, float dx, float dy) {
  // An undisplaced pixel stays transparent instead of holding a copy of what lies beneath.
  if (dx == 0 && dy == 0) return kTransparent;
  Work const& w = work();
  double const x = double(column) + w.floater_rect.left + dx;
  double const y = double(row) + w.floater_rect.top + dy;
  // Converts to 16.16 and adds half a pixel: 10.25 becomes 704512, which is 10.75.
  auto const fx = int32_t(std::trunc(x * 65536 + 0.5)) + 32768;
  auto const fy = int32_t(std::trunc(y * 65536 + 0.5)) + 32768;
  uint32_t c = 0;
  pictures().GetCompositePixelInterp(w.floater, &c, fx, fy);
  return c & 0x00FFFFFFu;
}

void m2d_render(Rect r) {
  Work& w = work();
  if (!w.base || !w.result || !w.rowval1 || rect_outside_rect(r, w.global_clip_rect)) return;
  // Clipping to the layer also keeps n within the length of the three row buffers.
  r = clipped(r, w.global_clip_rect);
  short const n = short(r.right - r.left);
  for (short v = r.top; v < r.bottom; ++v) {
    pictures().GetPictureRow(w.base, kColourPlane, v, r.left, n, w.rowval1);
    pictures().GetPictureRow(w.base, kWetPlane, v, r.left, n, w.rowval2);
    for (short u = 0; u < n; ++u)
      w.scanbuf[u] = displace_point(v, short(r.left + u), as_float(w.rowval1[u]), as_float(w.rowval2[u]));
    pictures().PutPictureRow(w.result, kColourPlane, v, r.left, n, w.scanbuf);
  }
}

// m2d_render clips its own copy of the rectangle, so it is clipped again here for the redraw.
void m2d_draw_R(Rect window_rect) {
  Work& w = work();
  Point const a = window_point_to_floater_point(Point{window_rect.top, window_rect.left});
  Point const b = window_point_to_floater_point(Point{window_rect.bottom, window_rect.right});
  Rect r{a.v, a.h, b.v, b.h};
  m2d_render(r);
  if (rect_outside_rect(r, w.global_clip_rect)) return;
  r = clipped(r, w.global_clip_rect);
  w.frame.suites.floater->Redraw(w.floater, &r);
}

int32_t fetch_layer(void* layer, bool dialog) {
  Work& w = work();
  builtin::FrameSuites const& s = w.frame.suites;
  // The row pointers are dropped, not released, so free_buffers has to run before another layer is
  // fetched.
  w.rowval1 = w.rowval2 = w.scanbuf = nullptr;
  w.floater = layer;
  w.result = w.base = nullptr;
  s.picture->GetFloaterResultPicture(layer, &w.result);
  s.picture->GetFloaterBasePicture(layer, &w.base);
  w.display_nrows = w.display_ncols = 0;
  if (w.result) s.picture->GetPictureSize(w.result, &w.display_nrows, &w.display_ncols);
  if (dialog) s.picture->GetCurrentWindow(&w.doc_window);
  w.m_buffer = nullptr;
  s.picture->GetCurrentCanvas(&w.m_buffer);
  w.floater_rect = Rect{0, 0, 0, 0};
  s.floater->GetGlobalRect(layer, &w.floater_rect);
  w.global_clip_rect = Rect{0, 0, w.display_nrows, w.display_ncols};
  // Both pictures are needed: the base holds the field and the result the rendered pixels.
  return w.result && w.base ? 0 : kPluginBadParameter;
}

// A failure part way leaves the earlier rows allocated; free_buffers releases them, since the
// remaining pointers are still null from fetch_layer.
int32_t allocate_rows() {
  Work& w = work();
  long const bytes = std::max<long>(1, w.display_ncols) * 4;
  for (uint32_t** row : {&w.rowval1, &w.rowval2, &w.scanbuf}) {
    void* block = nullptr;
    if (int32_t e = w.frame.suites.block->kdwAllocateBlock(bytes, &block)) return e;
    if (!block) return kPluginNoMemory;
    *row = static_cast<uint32_t*>(block);
  }
  return 0;
}

void free_buffers() {
  Work& w = work();
  for (uint32_t** row : {&w.rowval1, &w.rowval2, &w.scanbuf}) {
    // Each pointer is cleared once released, so a second call finds nothing to do and m2d_render
    // returns at once.
    if (*row) w.frame.suites.block->kdwDisposeBlock(*row);
    *row = nullptr;
  }
  if (w.dab_buffer) w.frame.suites.block->kdwDisposeBlock(w.dab_buffer);
  w.dab_buffer = nullptr;
  w.dab_buffer_size = 0;
}

int32_t allocate_dab_buffer() {
  Work& w = work();
  Settings const& s = settings();
  if (w.dab_buffer) w.frame.suites.block->kdwDisposeBlock(w.dab_buffer);
  w.dab_buffer = nullptr;
  w.dab_buffer_size = 0;
  // The side covers the outer diameter of a full-pressure dab plus one pixel: radius 20 and
  // smoothness 0.25 give 51, hence 20808 bytes. add_in_metaball replaces the buffer if a dab needs
  // more.
  long const n = myceiling(2 * s.brush_radius * (s.brush_smoothness + 1) + 1);
  if (int32_t e = w.frame.suites.block->kdwAllocateBlock(n * n * 8, &w.dab_buffer)) return e;
  w.dab_buffer_size = n * n * 8;
  return 0;
}

void clear_field() {
  Work const& w = work();
  if (!w.base || !w.result || !w.rowval1) return;
  // Zero bits are the float 0, so one row clears both field planes; the result turns transparent
  // to match what displace_point gives for no displacement.
  std::fill_n(w.rowval1, w.display_ncols, 0u);
  std::fill_n(w.scanbuf, w.display_ncols, kTransparent);
  for (short v = 0; v < w.display_nrows; ++v) {
    pictures().PutPictureRow(w.base, kColourPlane, v, 0, w.display_ncols, w.rowval1);
    pictures().PutPictureRow(w.base, kWetPlane, v, 0, w.display_ncols, w.rowval1);
    pictures().PutPictureRow(w.result, kColourPlane, v, 0, w.display_ncols, w.scanbuf);
  }
}

// Moves the point into layer coordinates in place and lays no dab: the first one comes only after
// the pointer has travelled radius times spacing. The modifiers taken here hold for the whole
// stroke.
void draw_first_point(BrushSavePnt* pt, uint16_t modifiers) {
  Work& w = work();
  w.global_modifiers = modifiers;
  pt->x -= int32_t(w.floater_rect.left) * 65536;
  pt->y -= int32_t(w.floater_rect.top) * 65536;
  w.brush_spacing = float(double(settings().global_spacing) / 65536.0);
  w.left_to_go = settings().brush_radius * w.brush_spacing;
  w.lpt_x = pt->x;
  w.lpt_y = pt->y;
}

// Lays dabs at even distances along the segment from the last point, carrying the unused distance
// over to the next call.
void draw_next_point(BrushSavePnt* pt) {
  Work& w = work();
  Settings const& s = settings();
  pt->x -= int32_t(w.floater_rect.left) * 65536;
  pt->y -= int32_t(w.floater_rect.top) * 65536;
  w.dabs_laid = 0;
  // Without movement there is no direction, and the division by d below would be by zero.
  if (pt->x == w.lpt_x && pt->y == w.lpt_y) return;
  // Pressure is 16.16, so 32768 halves the radius, but never to less than the root of two.
  float r = float(double(s.brush_radius) * pt->pressure / 65536.0);
  if (r < kRootTwo) r = kRootTwo;
  float px = float(w.lpt_x / 65536.0), py = float(w.lpt_y / 65536.0);
  float const ex = float((pt->x - w.lpt_x) / 65536.0), ey = float((pt->y - w.lpt_y) / 65536.0);
  float d = std::sqrt(ex * ex + ey * ey);
  float const ux = ex / d, uy = ey / d;
  auto const k = float(scale_k());
  // The displacement points against the travel: pixels sample from behind the brush, so the image
  // is dragged along with it.
  float const bx = -ux * r, by = -uy * r;
  bool const negative = (w.global_modifiers & kOptionKey) != 0;
  for (int laid = 0;; ++laid) {
    // The cap also ends the loop when the spacing is 0, where d would never shrink.
    if (laid == kMostDabs) {
      w.left_to_go -= d;
      break;
    }
    // With 5 left to go, a spacing distance of 5 and a segment of 12, dabs fall at 5 and 10, and
    // the remaining 2 leave 3 to go for the next segment.
    if (d <= w.left_to_go) {
      w.left_to_go -= d;
      break;
    }
    d -= w.left_to_go;
    px += ux * w.left_to_go;
    py += uy * w.left_to_go;
    Metaball m;
    m.x = px;
    m.y = py;
    m.radius = r;
    m.smoothness = s.brush_smoothness;
    m.vx = bx * k;
    m.vy = by * k;
    m.negative = negative ? 1 : 0;
    m.kind = s.kind;
    w.left_to_go = r * w.brush_spacing;
    calc_dependents(m);
    add_in_metaball(m);
    m2d_draw_R(m.outer_rect);
    ++w.dabs_laid;
  }
  w.lpt_x = pt->x;
  w.lpt_y = pt->y;
}

void draw_end() {}

int32_t metaball_stroke_down(void* event, uint8_t kind) {
  Work const& w = work();
  // The kind is set before tracking starts, as draw_next_point reads it for each dab.
  settings().kind = kind;
  if (!w.brush || !w.brush->track) return kPluginNoSuite;
  return w.brush->track(event, w.m_buffer, draw_first_point, draw_next_point, draw_end);
}

// The drag gives both the dab's radius and its displacement. The dab is of the load kind whatever
// kind is set, and global_scale does not affect it.
void metaball_create_down(void* event, std::function<bool(Point&)> const& mouse) {
  auto& e = *static_cast<AIEventRecord*>(event);
  bool const negative = (e.modifiers & kOptionKey) != 0;
  // The event's own point is overwritten with layer coordinates.
  e.where = window_point_to_floater_point(e.where);
  Point const centre = e.where;
  Point last{};
  float const distance = builtin::drag_circle(mouse, work().doc_window, centre, window_point_to_floater_point,
                                              floater_point_to_window_point, last);
  if (!(distance > 0)) return;
  Metaball m;
  m.x = centre.h;
  m.y = centre.v;
  m.radius = distance;
  m.smoothness = settings().brush_smoothness;
  // Centre minus end point: a drag 10 to the right gives -10, so pixels sample from the left and
  // the image follows the drag.
  m.vx = float(centre.h - last.h);
  m.vy = float(centre.v - last.v);
  m.negative = negative ? 1 : 0;
  m.kind = kLoad;
  calc_dependents(m);
  add_in_metaball(m);
  m2d_draw_R(m.outer_rect);
}

// Lays load dabs at random places until pressed() answers true, which is checked before each drop.
void raindrops(std::function<bool()> const& pressed) {
  Work const& w = work();
  Settings const& s = settings();
  auto const k = float(scale_k());
  while (!pressed || !pressed()) {
    float const u1 = urand(), u2 = urand(), u3 = urand();
    Metaball m;
    m.x = u1 * float(w.display_ncols);
    m.y = u2 * float(w.display_nrows);
    m.vx = 0;
    // Sampling from above moves the image downwards, by the unvaried brush radius times the scale.
    m.vy = -s.brush_radius * k;
    // The random part adds up to 0.6 of the radius in proportion to u3: a radius of 20 with u3 =
    // 0.5 gives 26.
    m.radius = float(double(s.brush_radius) + double(s.brush_radius) * 0.6 * double(u3));
    m.smoothness = s.brush_smoothness;
    m.kind = kLoad;
    calc_dependents(m);
    add_in_metaball(m);
    m2d_draw_R(m.outer_rect);
  }
}

}  // namespace LiquidLens
