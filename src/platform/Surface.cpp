/*
 * Owns a cairo image surface and gives direct access to its 32-bit premultiplied pixels. An object
 * without a cairo surface counts as empty and has size 0; moving from a surface leaves it so.
 * Cairo drawing and direct pixel access alternate on the same memory, so code flushes before
 * touching pixels and calls markDirty after writing them.
 */
#include "platform/Surface.h"

#include <algorithm>

#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

Surface::Surface(int width, int height) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("surface size must be positive, got " + std::to_string(width) + "x" +
                                std::to_string(height));
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  const cairo_status_t status = cairo_surface_status(surface_);
  if (status != CAIRO_STATUS_SUCCESS) {
    // Cairo reports failure through an error surface, not a null pointer. The destructor does not
    // run when a constructor throws, so it is released here.
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    throw std::runtime_error(std::string("cannot make a ") + std::to_string(width) + "x" +
                             std::to_string(height) + " surface: " + cairo_status_to_string(status));
  }
  // cairo clears new image surfaces; nothing more to do.
}

Surface::~Surface() {
  if (surface_) cairo_surface_destroy(surface_);
}

Surface::Surface(Surface&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)) {}

Surface& Surface::operator=(Surface&& other) noexcept {
  // Without this test a self-move would destroy the surface it is about to keep.
  if (this != &other) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = std::exchange(other.surface_, nullptr);
  }
  return *this;
}

Surface Surface::clone() const {
  if (empty()) return {};
  Surface copy(width(), height());
  // The const row() used for the source does not flush, so pending drawing is brought into memory
  // once, before the loop.
  cairo_surface_flush(surface_);
  // Copies only the pixels, 4 bytes each, row by row, since a stride may include padding.
  for (int y = 0; y < height(); ++y) std::memcpy(copy.row(y), row(y), static_cast<std::size_t>(width()) * 4);
  copy.markDirty();
  return copy;
}

int Surface::width() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
int Surface::height() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }
int Surface::strideBytes() const { return surface_ ? cairo_image_surface_get_stride(surface_) : 0; }

std::uint32_t* Surface::row(int y) {
  cairo_surface_flush(surface_);
  // The stride counts bytes, so the offset is added before the cast to pixels. The surface must
  // not be empty, and `y` is not checked.
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_) +
                                          static_cast<std::ptrdiff_t>(y) * strideBytes());
}

const std::uint32_t* Surface::row(int y) const {
  return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_) +
                                                static_cast<std::ptrdiff_t>(y) * strideBytes());
}

void Surface::setPixel(int x, int y, std::uint32_t premultipliedArgb) {
  // Neither coordinate is checked; both must lie inside the surface.
  row(y)[x] = premultipliedArgb;
  markDirty();
}

void Surface::fill(std::uint32_t premultipliedArgb) {
  if (empty()) return;
  // One row by hand, the others copied from it: a large screen is filled in
  // milliseconds, also in a build without optimisation.
  const int w = width(), h = height();
  std::fill_n(row(0), w, premultipliedArgb);
  const std::size_t rowBytes = static_cast<std::size_t>(w) * sizeof(std::uint32_t);
  for (int y = 1; y < h; ++y) std::memcpy(row(y), row(0), rowBytes);
  markDirty();
}

void Surface::markDirty() {
  if (surface_) cairo_surface_mark_dirty(surface_);
}

CairoContext::CairoContext(Surface& target) {
  // Checked first because an empty surface has no cairo surface to draw on.
  if (target.empty()) throw std::invalid_argument("cannot draw on an empty surface");
  cr_ = cairo_create(target.cairoSurface());
}

CairoContext::~CairoContext() {
  // Finishes pending drawing so that the pixels can be read directly once the context is gone.
  cairo_surface_flush(cairo_get_target(cr_));
  cairo_destroy(cr_);
}

}  // namespace platform
