// Opening a 4000 x 3000 document with three image layers of painted content (four planes) from a
// memory stream, against libpng reading the same four planes from PNG bytes (written once with
// its default settings) into RGBA rows. One run each; the opened document is checked after.

#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "documents/riff/RiffOpen.h"
#include "PaintedPlanes.h"
#include "documents/riff/RiffStream.h"
#include "documents/riff/RiffWrite.h"
#include "kvcore/files/KVByteStreams.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "raster/RIP.h"

namespace {

using namespace paintedplanes;

// The document's bytes and the four planes as PNG files, made once.
struct Stored {
  std::vector<std::uint8_t> riff;
  std::vector<std::vector<std::uint8_t>> pngs;
  std::uint32_t last_layer_first_pixel = 0;

  Stored() {
    if (!RIP_init() || !composite_init() || !riff_init()) std::abort();
    std::vector<std::vector<std::uint32_t>> planes;
    canvas* doc = MakePaintedDocument(planes, 58);
    for (std::vector<std::uint32_t> const& plane : planes) pngs.push_back(EncodePng(plane));
    last_layer_first_pixel = planes.back()[0];
    TKVMemoryStream out;
    if (write_RIFF(&out, doc, false, false, false)) std::abort();
    riff = out.bytes();
    doc->Dispose();
  }
};

Stored& Files() {
  static Stored stored;
  return stored;
}

void BM_OpenRiff(benchmark::State& state) {
  Stored& f = Files();
  canvas* doc = nullptr;
  for (auto _ : state) {
    TKVMemoryStream in(f.riff);
    doc = open_RIFF(&in, TKVStringUTF8(), false, true, false, false, false);
    if (!doc) state.SkipWithError("the document did not open");
    benchmark::DoNotOptimize(doc);
    state.PauseTiming();
    if (doc) doc->Dispose();
    doc = nullptr;
    state.ResumeTiming();
  }
  // Checked: the last layer's first pixel is what was written.
  TKVMemoryStream in(f.riff);
  doc = open_RIFF(&in, TKVStringUTF8(), false, true, false, false, false);
  picture* last = nullptr;
  if (doc && !emptyqueue(&doc->members))
    last = dynamic_cast<picture*>(static_cast<cruiser*>(doc->members.prev));
  std::uint32_t first = 0;
  if (!last || !last->plane(kColourPlane) || !last->plane(kColourPlane)->pb_get(0, 0, 1, &first) ||
      first != f.last_layer_first_pixel)
    state.SkipWithError("the opened document differs");
  if (doc) doc->Dispose();
  state.counters["MB"] = double(f.riff.size()) / 1e6;
}
BENCHMARK(BM_OpenRiff)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_LibpngReadFourPlanes(benchmark::State& state) {
  Stored& f = Files();
  std::vector<std::uint8_t> rgba(std::size_t(kWidth) * kRows * 4);
  for (auto _ : state) {
    for (std::vector<std::uint8_t> const& bytes : f.pngs) {
      png_image image{};
      image.version = PNG_IMAGE_VERSION;
      if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        state.SkipWithError("no PNG");
      image.format = PNG_FORMAT_RGBA;
      if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) state.SkipWithError("PNG unread");
      benchmark::DoNotOptimize(rgba.data());
    }
  }
  std::uint32_t const p = f.last_layer_first_pixel;
  if (rgba[0] != std::uint8_t(p >> 16) || rgba[2] != std::uint8_t(p)) state.SkipWithError("the PNG differs");
}
BENCHMARK(BM_LibpngReadFourPlanes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
