// Shared set-up of the band imaging tests: a view at 100 % that shows picture pixel (x, y) at
// window pixel (x + dx, y + dy), a band buffer, and the rules the expected bands are built from.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "picture/display/BandImaging.h"
#include "picture/hooks/BandImagingHooks.h"
#include "picture/model/Canvas.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/hooks/ViewAbort.h"
#include "picture/hooks/WindowBackground.h"
#include "picture_test_support.h"

namespace picturetest {

inline CanvasTransforms view_at_100(int dx, int dy) {
  int32_t picture_centre[2] = {0, 0};
  int32_t window_centre[2] = {dx * 65536, dy * 65536};
  int32_t identity[4] = {0x10000, 0, 0, 0x10000};
  CanvasTransforms t;
  t.Init(picture_centre, window_centre, 0x10000, identity);
  return t;
}

// The 8 x 8 checkerboard of a hidden document at window pixel (x, y).
inline uint32_t checker_at(int x, int y) { return ((x >> 3) + (y >> 3)) % 2 ? 0x00FFFFFFu : 0x00CCCCCCu; }

// A band of window pixels and its expected counterpart.
struct Band {
  Rect rect;
  std::vector<uint32_t> pixels;
  explicit Band(Rect r) : rect(r), pixels(size_t(r.bottom - r.top) * size_t(r.right - r.left), 0xDEADBEEF) {}
  int width() const { return rect.right - rect.left; }
  uint32_t& at(int x, int y) {
    return pixels[size_t(y - rect.top) * size_t(width()) + size_t(x - rect.left)];
  }
  // Fills every pixel from a rule of its window position.
  void fill(std::function<uint32_t(int x, int y)> const& rule) {
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) at(x, y) = rule(x, y);
  }
};

// The first pixels where two bands differ, for a readable failure.
inline ::testing::AssertionResult same_band(Band& got, Band& want) {
  int shown = 0;
  ::testing::AssertionResult r = ::testing::AssertionSuccess();
  bool same = true;
  std::string text;
  for (int y = got.rect.top; y < got.rect.bottom; ++y) {
    for (int x = got.rect.left; x < got.rect.right; ++x) {
      if (got.at(x, y) == want.at(x, y)) continue;
      same = false;
      if (shown++ < 8) {
        char line[96];
        std::snprintf(line, sizeof line, " (%d, %d): got %08X want %08X;", x, y, got.at(x, y), want.at(x, y));
        text += line;
      }
    }
  }
  if (same) return r;
  return ::testing::AssertionFailure() << shown << " pixels differ:" << text;
}

// Fills the document's or a layer's colour plane from a rule of its own pixel position.
inline void paint_plane(picture* p, std::function<uint32_t(int x, int y)> const& rule) {
  std::vector<uint32_t> row(size_t(p->width));
  for (int y = 0; y < p->height; ++y) {
    for (int x = 0; x < p->width; ++x) row[size_t(x)] = rule(x, y);
    p->color_db->pb_put(y, 0, p->width, row.data());
  }
}

class ImagingTest : public ::testing::Test {
 protected:
  void TearDown() override {
    delete doc;
    canvas::main_buffer = nullptr;
    drag_delta_x = drag_delta_y = 0;
    release_wet_display_tiles();
  }

  HostLog log;
  ScopedHook<BandImagingHooks> hooks{band_imaging_hooks(), BandImagingHooks{}};
  ScopedHook<ViewAbortHooks> abort_hooks{view_abort_hooks(), ViewAbortHooks{}};
  ScopedHook<PixelRegion const*> visible{pVisRgn, nullptr};
  canvas* doc = nullptr;
};

}  // namespace picturetest
