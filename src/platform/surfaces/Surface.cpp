#include "platform/surfaces/Surface.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

struct Mapping {
  void* at;
  std::size_t size;
};

const cairo_user_data_key_t kMappingKey{};

void Unmap(void* data) {
  const auto* mapping = static_cast<Mapping*>(data);
  ::munmap(mapping->at, mapping->size);
  delete mapping;
}

// A surface of some megabytes (the screen, a large window) in memory of its own, in huge pages
// where the system hands them out on request: drawing it first would otherwise fault in a
// thousand small pages one by one. The memory comes zeroed from the system, as cairo's own
// would. Null when the surface is small or the memory cannot be had (cairo then makes it).
cairo_surface_t* HugePageSurface(int width, int height) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  if (stride <= 0) return nullptr;
  const std::size_t bytes = std::size_t(stride) * std::size_t(height);
  if (bytes < kHugePage) return nullptr;
  // Whole huge pages: the last one only when the pixels fill most of it, so that little of it is
  // resident for nothing.
  const std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  const std::size_t huge = size - bytes <= kHugePage / 4 ? size : bytes / kHugePage * kHugePage;
  // Mapped a huge page larger, then cut to an aligned start.
  void* mapped =
      ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > start) ::munmap(mapped, aligned - start);
  if (const std::size_t tail = kHugePage - (aligned - start); tail > 0)
    ::munmap(reinterpret_cast<void*>(aligned + size), tail);
  auto* data = reinterpret_cast<unsigned char*>(aligned);
  ::madvise(data, huge, MADV_HUGEPAGE);
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, stride);
  auto* mapping = new Mapping{data, size};
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(surface, &kMappingKey, mapping, Unmap) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    Unmap(mapping);
    return nullptr;
  }
  return surface;
}

}  // namespace

Surface::Surface(int width, int height) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("surface size must be positive, got " + std::to_string(width) + "x" +
                                std::to_string(height));
  surface_ = HugePageSurface(width, height);
  if (!surface_) surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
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
