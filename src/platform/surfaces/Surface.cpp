#include "platform/surfaces/Surface.h"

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
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    throw std::runtime_error(std::string("cannot make a ") + std::to_string(width) + "x" +
                             std::to_string(height) + " surface: " + cairo_status_to_string(status));
  }
  // cairo clears new image surfaces; nothing more to do.
  takeGeometry();
}

void Surface::takeGeometry() {
  data_ = surface_ ? cairo_image_surface_get_data(surface_) : nullptr;
  width_ = surface_ ? cairo_image_surface_get_width(surface_) : 0;
  height_ = surface_ ? cairo_image_surface_get_height(surface_) : 0;
  stride_ = surface_ ? cairo_image_surface_get_stride(surface_) : 0;
}

Surface::~Surface() {
  if (surface_) cairo_surface_destroy(surface_);
}

Surface::Surface(Surface&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)) {
  takeGeometry();
  other.takeGeometry();
}

Surface& Surface::operator=(Surface&& other) noexcept {
  if (this != &other) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = std::exchange(other.surface_, nullptr);
    takeGeometry();
    other.takeGeometry();
  }
  return *this;
}

Surface Surface::clone() const {
  if (empty()) return {};
  Surface copy(width(), height());
  cairo_surface_flush(surface_);
  // Same size and format, so the same stride: one copy, padding included.
  std::memcpy(copy.data_, data_, static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_));
  copy.markDirty();
  return copy;
}

void Surface::setPixel(int x, int y, std::uint32_t premultipliedArgb) {
  row(y)[x] = premultipliedArgb;
  markDirty();
}

void Surface::fill(std::uint32_t premultipliedArgb) {
  if (empty()) return;
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * sizeof(std::uint32_t);
  const auto byte = static_cast<unsigned char>(premultipliedArgb);
  if (premultipliedArgb == 0x01010101u * byte) {
    // Four equal bytes (transparent, opaque white): one memset, rows and padding alike.
    std::memset(data_, byte, static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_));
  } else {
    // One row by hand, the others copied from it: memcpy stays fast also in a build without
    // optimisation.
    std::fill_n(row(0), width_, premultipliedArgb);
    for (int y = 1; y < height_; ++y) std::memcpy(row(y), row(0), rowBytes);
  }
  markDirty();
}

void Surface::markDirty() {
  if (surface_) cairo_surface_mark_dirty(surface_);
}

CairoContext::CairoContext(Surface& target) {
  if (target.empty()) throw std::invalid_argument("cannot draw on an empty surface");
  cr_ = cairo_create(target.cairoSurface());
}

CairoContext::~CairoContext() {
  cairo_surface_flush(cairo_get_target(cr_));
  cairo_destroy(cr_);
}

}  // namespace platform
