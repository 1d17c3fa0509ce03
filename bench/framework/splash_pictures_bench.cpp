// The splash's pictures at start-up: its 640 x 480 picture and a glory shot read from their packed
// copies (what start-up does) against decoding the PNG and the JPEG, both sides in one iteration
// from the files in the build's resources. The pixels of both sides are compared first.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "TimedPass.h"
#include "framework/PictureDecoding.h"
#include "platform/surfaces/PackedPicture.h"
#include "platform/surfaces/Png.h"

namespace {

const std::string kLocale = std::string(JOT_BENCH_RESOURCES) + "/locale/en";
const std::string kSplash = kLocale + "/Splash Screen/Default/splash.png";
const std::string kShot = kLocale + "/Welcome/images/GloryShots/shot-01.jpg";

std::vector<unsigned char> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool SamePixels(const platform::Surface& a, cairo_surface_t* b) {
  cairo_surface_flush(b);
  if (a.width() != cairo_image_surface_get_width(b) || a.height() != cairo_image_surface_get_height(b))
    return false;
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.row(y), cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b),
                    std::size_t(a.width()) * 4) != 0)
      return false;
  return true;
}

void BM_SplashPictureFromPackedCopy(benchmark::State& state) {
  std::string error;
  if (!SamePixels(platform::readPicture(kSplash, error), platform::readPng(kSplash, error).cairoSurface()))
    throw std::runtime_error("the packed splash is not its PNG (build jotterine_packed_pictures)");
  double packed = 0, decoded = 0;
  for (auto _ : state) {
    packed += Seconds([&] { benchmark::DoNotOptimize(platform::readPicture(kSplash, error).width()); });
    decoded += Seconds([&] { benchmark::DoNotOptimize(platform::readPng(kSplash, error).width()); });
  }
  state.counters["packed_ms"] = packed * 1000 / double(state.iterations());
  state.counters["png_ms"] = decoded * 1000 / double(state.iterations());
  state.counters["ratio"] = decoded / packed;
}

void BM_GloryShotFromPackedCopy(benchmark::State& state) {
  const std::vector<unsigned char> bytes = FileBytes(kShot);
  cairo_surface_t* check = Vonti::Tessary::Framework::decodeJpeg(bytes.data(), bytes.size());
  const bool same = check && SamePixels(platform::readPackedCopy(kShot, bytes.data(), bytes.size()), check);
  if (check) cairo_surface_destroy(check);
  if (!same)
    throw std::runtime_error("the packed glory shot is not its JPEG (build jotterine_packed_pictures)");
  double packed = 0, decoded = 0;
  for (auto _ : state) {
    // Both sides start from the file, as the splash does.
    packed += Seconds([&] {
      const std::vector<unsigned char> file = FileBytes(kShot);
      benchmark::DoNotOptimize(platform::readPackedCopy(kShot, file.data(), file.size()).width());
    });
    decoded += Seconds([&] {
      const std::vector<unsigned char> file = FileBytes(kShot);
      cairo_surface_t* image = Vonti::Tessary::Framework::decodeJpeg(file.data(), file.size());
      benchmark::DoNotOptimize(image);
      cairo_surface_destroy(image);
    });
  }
  state.counters["packed_ms"] = packed * 1000 / double(state.iterations());
  state.counters["jpeg_ms"] = decoded * 1000 / double(state.iterations());
  state.counters["ratio"] = decoded / packed;
}

BENCHMARK(BM_SplashPictureFromPackedCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GloryShotFromPackedCopy)->Unit(benchmark::kMillisecond);

}  // namespace
