// The picture model's own small pixmaps: a block of 32-bit pixels with its size. Two are kept for
// the display: one tile to render into and an empty one to redraw through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

// Storage from calloc, whose fresh pages read as zero until something writes them, and elements
// made without a write: the display's tile, made at start and first drawn into long after, costs
// no page until then. A vector grown back over values it shrank from keeps them; every user sizes
// a pixmap once, or again to the same size.
template <class T>
struct ZeroedPages {
  using value_type = T;
  ZeroedPages() = default;
  template <class U>
  ZeroedPages(const ZeroedPages<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t) noexcept { std::free(p); }
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
  }
  template <class U>
  bool operator==(const ZeroedPages<U>&) const noexcept {
    return true;
  }
};

struct PixelMap {
  short height = 0;
  short width = 0;
  std::vector<uint32_t, ZeroedPages<uint32_t>> pixels;  // rows top first
};

// One tile (240 x 240) and an empty pixmap, made by picture_init.
extern PixelMap* tr_pixmap;
extern PixelMap* redraw_pixmap;

// Makes the two pixmaps; false when either cannot be had (start-up then stops).
bool picture_init();
// Frees them at quit.
void picture_term();
