#pragma once
// A 32-bit ARGB (premultiplied) image in memory that cairo can draw on.

#include <cairo.h>

#include <cstddef>
#include <cstdint>

namespace platform {

class Surface {
 public:
  Surface() = default;  // empty: no pixels
  // A transparent surface; throws std::runtime_error when cairo cannot make it.
  Surface(int width, int height);
  ~Surface();
  Surface(Surface&& other) noexcept;
  Surface& operator=(Surface&& other) noexcept;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  Surface clone() const;

  bool empty() const { return surface_ == nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  int strideBytes() const { return stride_; }

  // Direct pixel access. After writing through row() call markDirty(), so
  // that cairo sees the change. Cairo draws on the surface only through a
  // CairoContext, which flushes when it goes, so the pixels are current
  // whenever no context is drawing.
  std::uint32_t* row(int y) { return reinterpret_cast<std::uint32_t*>(data_ + std::ptrdiff_t(y) * stride_); }
  const std::uint32_t* row(int y) const {
    return reinterpret_cast<const std::uint32_t*>(data_ + std::ptrdiff_t(y) * stride_);
  }
  std::uint32_t pixel(int x, int y) const { return row(y)[x]; }
  void setPixel(int x, int y, std::uint32_t premultipliedArgb);
  void fill(std::uint32_t premultipliedArgb);
  void markDirty();

  cairo_surface_t* cairoSurface() const { return surface_; }

 private:
  void takeGeometry();  // the cached pixel address and sizes, from surface_

  cairo_surface_t* surface_ = nullptr;
  unsigned char* data_ = nullptr;
  int width_ = 0, height_ = 0, stride_ = 0;
};

// A cairo drawing context on a surface, released (and the surface flushed) when it goes.
class CairoContext {
 public:
  explicit CairoContext(Surface& target);
  ~CairoContext();
  CairoContext(const CairoContext&) = delete;
  CairoContext& operator=(const CairoContext&) = delete;

  cairo_t* get() const { return cr_; }
  operator cairo_t*() const { return cr_; }

 private:
  cairo_t* cr_;
};

}  // namespace platform
