#include "platform/surfaces/ShadowBlur.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

// One box pass of half-width `r` over `count` samples `stride` apart, for bytes `first` to 3.
void boxPass(std::uint8_t* data, int count, int stride, int r, int first, std::vector<std::uint32_t>& line) {
  line.resize(std::size_t(count) * 4);
  for (int i = 0; i < count; ++i)
    for (int c = first; c < 4; ++c) line[std::size_t(i) * 4 + c] = data[std::ptrdiff_t(i) * stride + c];
  const int window = 2 * r + 1;
  for (int c = first; c < 4; ++c) {
    std::uint32_t sum = 0;
    // Samples outside count as clear.
    for (int i = -r; i <= r; ++i)
      if (i >= 0 && i < count) sum += line[std::size_t(i) * 4 + c];
    for (int i = 0; i < count; ++i) {
      data[std::ptrdiff_t(i) * stride + c] = std::uint8_t((sum + window / 2) / window);
      const int out = i - r, in = i + r + 1;
      if (out >= 0) sum -= line[std::size_t(out) * 4 + c];
      if (in < count) sum += line[std::size_t(in) * 4 + c];
    }
  }
}

// Whether every colour byte is zero: a black shadow, whose colour stays zero under any blur.
bool colourless(const std::uint8_t* data, int w, int h, int stride) {
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
    for (int x = 0; x < w; ++x)
      if (row[x] & 0x00FFFFFFu) return false;
  }
  return true;
}

}  // namespace

void blurImage(cairo_surface_t* image, double radius) {
  if (!image || radius < 1 || cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32) return;
  cairo_surface_flush(image);
  const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  std::uint8_t* data = cairo_image_surface_get_data(image);
  if (!data || w <= 0 || h <= 0) return;
  // Three passes of a box of width about radius / sqrt(3) each way spread like a Gaussian.
  const int r = std::max(1, int(std::lround(radius / 1.732)));
  // Every window's shadow is blurred at start-up: a black one needs only its alpha blurred.
  static_assert(std::endian::native == std::endian::little, "alpha is the last byte of a pixel");
  const int first = colourless(data, w, h, stride) ? 3 : 0;
  std::vector<std::uint32_t> line;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) boxPass(data + std::ptrdiff_t(y) * stride, w, 4, r, first, line);
    for (int x = 0; x < w; ++x) boxPass(data + std::ptrdiff_t(x) * 4, h, stride, r, first, line);
  }
  cairo_surface_mark_dirty(image);
}

void paintPathShadow(cairo_t* cr, double dx, double dy, double blur, double r, double g, double b, double a) {
  double x1, y1, x2, y2;
  cairo_path_extents(cr, &x1, &y1, &x2, &y2);
  if (x2 <= x1 || y2 <= y1) return;
  const double margin = std::ceil(std::max(0.0, blur) * 2 + 2);
  const int left = int(std::floor(x1 - margin)), top = int(std::floor(y1 - margin));
  const int w = int(std::ceil(x2 + margin)) - left, h = int(std::ceil(y2 + margin)) - top;
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(scratch) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(scratch);
    return;
  }
  cairo_path_t* path = cairo_copy_path(cr);
  {
    cairo_t* s = cairo_create(scratch);
    cairo_translate(s, -left, -top);
    cairo_append_path(s, path);
    cairo_set_fill_rule(s, cairo_get_fill_rule(cr));
    cairo_set_source_rgba(s, r, g, b, a);
    cairo_fill(s);
    cairo_destroy(s);
  }
  blurImage(scratch, blur);
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_set_source_surface(cr, scratch, left + dx, top + dy);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
  cairo_surface_destroy(scratch);
}

}  // namespace platform
