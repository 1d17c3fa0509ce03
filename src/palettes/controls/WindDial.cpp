#include "palettes/controls/WindDial.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/Event.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/settings/BrushWaterSettings.h"
#include "palettes/controls/Masked24Object.h"
#include "palettes/PaletteRecords.h"
#include "palettes/WindowObjects.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/windows/Frame.h"

namespace palettes {

namespace {

constexpr std::uint32_t kDialGrey = 0x808080;
constexpr std::uint32_t kOutside = 0xFF000000;
constexpr double kCentreDisc = 3.0;

struct Vec {
  double x, y;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }

// The arrow as the dial's geometry gives it, in pixels: the axis A runs from the centre to the
// ellipse, B across it (2 pixels long); the shaft is 2 pixels wide and the head 6.
std::vector<Vec> arrow(int w, int h, float theta) {
  // The 16.16 values of the geometry, kept as the integers they are.
  const double cs = std::trunc(double(std::cos(theta)) * 65536.0);
  const double sn = std::trunc(double(std::sin(theta)) * 65536.0);
  const Vec c{double(w / 2), double(h / 2)};
  const Vec a{std::trunc(cs * (w - 1) / 2) / 65536.0, -std::trunc(sn * (h - 1) / 2) / 65536.0};
  const Vec b{2 * sn / 65536.0, 2 * cs / 65536.0};
  return {c + -0.75 * a + -0.5 * b, c + 0.75 * a + -0.5 * b, c + 0.75 * a + -1.5 * b, c + a,
          c + 0.75 * a + 1.5 * b,   c + 0.75 * a + 0.5 * b,  c + -0.75 * a + 0.5 * b};
}

// Where the arrow and the centre disc cover the picture: one byte a pixel, 255 covered.
std::vector<std::uint8_t> arrow_coverage(int w, int h, float theta, int* stride) {
  *stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, w);
  std::vector<std::uint8_t> cover(std::size_t(*stride) * std::size_t(h), 0);
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(cover.data(), CAIRO_FORMAT_A8, w, h, *stride);
  cairo_t* cr = cairo_create(surface);
  // Solid black, as the scan converter fills: a pixel is in or out.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  const std::vector<Vec> points = arrow(w, h, theta);
  cairo_move_to(cr, points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_arc(cr, w / 2, h / 2, kCentreDisc, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return cover;
}

// The screen point's place relative to the palette's content.
Point content_point(palette_obj* object, platform::Point at) {
  int x = at.x, y = at.y;
  if (object->palette && object->palette->window) {
    const platform::Rect content = platform::contentRect(*object->palette->window);
    x -= content.x, y -= content.y;
  }
  return Point{short(y), short(x)};
}

}  // namespace

void paint_wind_dial(char** picture, float theta) {
  if (!picture) return;
  const int h = pic_rows(picture), w = pic_columns(picture);
  if (w <= 0 || h <= 0) return;
  std::uint32_t* pixels = pic_pixels(picture);
  // The shape: the ellipse inscribed in the picture, taken pixel centre by pixel centre.
  const double rx = w / 2.0, ry = h / 2.0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry;
      pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
          dx * dx + dy * dy <= 1.0 ? kDialGrey : kOutside;
    }
  int stride = 0;
  const std::vector<std::uint8_t> cover = arrow_coverage(w, h, theta, &stride);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (cover[std::size_t(y) * std::size_t(stride) + std::size_t(x)] != 0) {
        std::uint32_t& p = pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
        p &= 0xFF000000;  // black, the mask kept
      }
}

void wind_direction_calc(palette_obj* dial) {
  auto* m = dynamic_cast<masked_24_bit_object*>(dial);
  if (!m || !m->picture) return;
  paint_wind_dial(m->picture, bdef.diffuse_direction);
}

void wind_direction_hit(palette_obj* dial, const platform::Event* event) {
  auto* m = dynamic_cast<masked_24_bit_object*>(dial);
  if (!m || !m->picture || !event) return;
  // The shape is the dial's own drawing: made now, in case the dial was never drawn.
  paint_wind_dial(m->picture, bdef.diffuse_direction);
  // The press comes in the palette's content; the drag's moves come on the screen.
  const Point press{short(event->where.y), short(event->where.x)};
  if (!m->in_shape(press)) return;
  const double cx = m->rect.left + pic_columns(m->picture) / 2, cy = m->rect.top + pic_rows(m->picture) / 2;
  auto turn_to = [&](Point p) { wind_direction_drag_to(p.h - cx, p.v - cy); };
  turn_to(press);
  if (platform::Backend* backend = window_object_hooks().backend)
    platform::trackMouse(*backend, event->where, [&](platform::Point at) { turn_to(content_point(m, at)); });
  rec_wind_direction_change();
}

}  // namespace palettes
