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

#include "documents/RiffOpen.h"
#include "documents/RiffStream.h"
#include "documents/RiffWrite.h"
#include "kvcore/KVByteStreams.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "raster/RIP.h"

namespace {

constexpr short kWidth = 4000, kRows = 3000;
constexpr int kPlanes = 4;

// Paper, or a layer's strokes (transparent between them), with a little grain.
std::uint32_t Painted(int seed, long x, long y, std::mt19937& random) {
  double r = 242, g = 238, b = 228, cover = seed == 0 ? 1.0 : 0.0;
  for (int s = 0; s < 6; ++s) {
    double const centre =
        400 + 500 * s + 60 * seed + 180 * std::sin((y + 170 * s + 90 * seed) / (260.0 + 40 * s));
    double const d = std::abs(x - centre);
    if (d < 120) {
      double const a = 0.8 * (1 - d / 120);
      r += a * ((s * 73 + seed * 40) % 256 - r);
      g += a * ((s * 151 + 40 + seed * 20) % 256 - g);
      b += a * ((s * 199 + 90) % 256 - b);
      cover = std::max(cover, a / 0.8);
    }
  }
  int const grain = int(random() % 5) - 2;
  auto const c = [grain](double v) { return std::uint32_t(std::min(255.0, std::max(0.0, v + grain))); };
  std::uint32_t const transparency = 255 - std::uint32_t(255 * cover);
  return (seed == 0 ? 0 : transparency << 24) | c(r) << 16 | c(g) << 8 | c(b);
}

void WritePngBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

std::vector<std::uint8_t> EncodePng(std::vector<std::uint32_t> const& plane) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) std::abort();
  png_set_write_fn(png, &out, WritePngBytes, nullptr);
  png_set_IHDR(png, info, kWidth, kRows, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<std::uint8_t> rgba(std::size_t(kWidth) * 4);
  for (long y = 0; y < kRows; ++y) {
    std::uint32_t const* row = plane.data() + y * kWidth;
    for (long x = 0; x < kWidth; ++x) {
      std::uint32_t const p = row[x];
      rgba[std::size_t(4 * x)] = std::uint8_t(p >> 16);
      rgba[std::size_t(4 * x + 1)] = std::uint8_t(p >> 8);
      rgba[std::size_t(4 * x + 2)] = std::uint8_t(p);
      rgba[std::size_t(4 * x + 3)] = std::uint8_t(255 - (p >> 24));
    }
    png_write_row(png, rgba.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The document's bytes and the four planes as PNG files, made once.
struct Stored {
  std::vector<std::uint8_t> riff;
  std::vector<std::vector<std::uint8_t>> pngs;
  std::uint32_t last_layer_first_pixel = 0;

  Stored() {
    if (!RIP_init() || !composite_init() || !riff_init()) std::abort();
    canvas* doc = make_picture(kRows, kWidth, TKVStringUTF8(), 0x00FFFFFF, false);
    if (!doc) std::abort();
    std::mt19937 random(58);
    std::vector<std::uint32_t> plane(std::size_t(kWidth) * kRows);
    for (int p = 0; p < kPlanes; ++p) {
      picture* target = doc;
      if (p > 0) {
        layer* l = make_picture_scrap(kRows, kWidth, 0xFF000000u);
        if (!l) std::abort();
        l->bounds = {0, 0, kRows, kWidth};
        l->opacity = 65535;
        l->depth = 1;
        insqueue(doc->members.prev, l);
        target = l;
      }
      for (long y = 0; y < kRows; ++y) {
        std::uint32_t* row = plane.data() + y * kWidth;
        for (long x = 0; x < kWidth; ++x) row[x] = Painted(p, x, y, random);
        target->plane(kColourPlane)->pb_put(int(y), 0, kWidth, row);
      }
      pngs.push_back(EncodePng(plane));
      if (p == kPlanes - 1) last_layer_first_pixel = plane[0];
    }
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
