#pragma once
// Image memory for pictures: new opaque cairo images filled row by row, and JPEG bytes decoded.

#include <cstddef>
#include <cstdint>

#include <cairo.h>

namespace Vonti::Tessary::Framework {

// The most pixels a picture may have (a larger one is refused before its memory is taken).
inline constexpr std::size_t kPictureMaxPixels = std::size_t{4096} * 4096;  // as for PNG resources

// A new ARGB32 image, premultiplied (one reference, the caller's) whose rows `fill(y, row)` writes; null when
// the size is not above 0, too large or the memory cannot be had.
template <class Fill>
cairo_surface_t* makeImage(int width, int height, Fill fill) {
  if (width <= 0 || height <= 0 || std::size_t(width) * std::size_t(height) > kPictureMaxPixels)
    return nullptr;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < height; ++y)
    fill(y, reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride));
  cairo_surface_mark_dirty(image);
  return image;
}

// JPEG bytes as a new opaque image (the caller's reference); null when they are no JPEG.
cairo_surface_t* decodeJpeg(const unsigned char* bytes, std::size_t size);

}  // namespace Vonti::Tessary::Framework
