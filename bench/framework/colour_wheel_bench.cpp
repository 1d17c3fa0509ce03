// A hue drag on the colour wheel: every move renders the colour triangle again and draws the
// wheel. The frame of a 240-pixel wheel (the triangle rendered for a new hue, then the whole
// drawing) against a plain loop converting every pixel of the same square with hsv2rgb.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "framework/DataSource.h"
#include "framework/mac/MacColorWheel.h"
#include "raster/colour/ColourModel.h"

namespace {

using namespace Vonti::Tessary::Framework;

constexpr int kSide = 240;

// A parent whose client area is the wheel's square.
class Square : public Object {
 public:
  Square() : Object(nullptr) {
    x = y = 0;
    width = height = kSide;
  }
};

void BM_WheelHueDragFrame(benchmark::State& state) {
  Square parent;
  auto* wheel = new Mac::ColorWheel(&parent);  // the parent deletes it
  wheel->UpdateBounds();
  DataSource<unsigned long> colour(0x20D88000ul);
  colour.registerForChangeNotifications(wheel, true);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
  cairo_t* cr = cairo_create(surface);
  wheel->OnDraw(cr);  // the rings and the grey triangle are made once
  unsigned long hue = 0;
  for (auto _ : state) {
    hue = (hue + 1) & 0xFF;
    colour = hue << 24 | 0xD88000ul;
    wheel->OnDraw(cr);
    benchmark::ClobberMemory();
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  colour.unregisterForChangeNotifications(wheel);
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
  state.SetLabel("items = pixels of the square");
}

void BM_HsvToRgbEveryPixelBaseline(benchmark::State& state) {
  std::vector<uint32_t> out(std::size_t(kSide) * kSide);
  uint32_t hue = 0;
  for (auto _ : state) {
    hue = (hue + 1) & 0xFF;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        out[std::size_t(y) * kSide + x] =
            hsv2rgb(CPixel{hue << 24 | uint32_t(x) << 16 | uint32_t(y) << 8}).Get();
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
  state.SetLabel("items = pixels of the square");
}

BENCHMARK(BM_WheelHueDragFrame);
BENCHMARK(BM_HsvToRgbEveryPixelBaseline);

}  // namespace
