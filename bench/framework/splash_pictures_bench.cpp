// The splash's pictures at start-up: its 640 x 480 picture and a glory shot read from their packed
// copies (what start-up does) against decoding the PNG and the JPEG, both sides in one iteration
// from the files in the build's resources. The pixels of both sides are compared first.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstdint>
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

// Reads the whole file; one that can't be opened gives an empty vector, not an error.
std::vector<unsigned char> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each side's pixels are then read once, as drawing the splash's background reads them.
void Touch(cairo_surface_t* image) {
  // Cairo wants pending drawing flushed before the pixel memory is read directly.
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const std::size_t n =
      std::size_t(cairo_image_surface_get_stride(image)) * cairo_image_surface_get_height(image);
  std::uint32_t sum = 0;
  // One byte in every 64 is enough to bring the whole image through memory without the sum itself
  // taking much of the time.
  for (std::size_t i = 0; i < n; i += 64) sum += data[i];
  // Without this the sum would be unused and the compiler could drop the loop.
  benchmark::DoNotOptimize(sum);
}

// A null on either side counts as different, so a failed read can't pass the check. Rows are
// compared one at a time because the two strides may differ, and only width * 4 bytes of each,
// which leaves out the padding and takes pixels of four bytes.
bool SameImages(cairo_surface_t* a, cairo_surface_t* b) {
  if (!a || !b) return false;
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
  if (width != cairo_image_surface_get_width(b) || height != cairo_image_surface_get_height(b)) return false;
  for (int y = 0; y < height; ++y)
    if (std::memcmp(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a),
                    cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b),
                    std::size_t(width) * 4))
      return false;
  return true;
}

void BM_SplashPictureFromPackedCopy(benchmark::State& state) {
  std::string error;
  // The check runs once before the loop, so its reads are not timed, though they may leave the
  // files in the system's cache for both sides.
  cairo_surface_t* packedCheck = platform::readPicture(kSplash, error);
  const platform::Surface pngCheck = platform::readPng(kSplash, error);
  const bool same = SameImages(packedCheck, pngCheck.cairoSurface());
  // A raw cairo surface has to be released by hand, and this must come before the throw, which
  // would skip it.
  if (packedCheck) cairo_surface_destroy(packedCheck);
  if (!same) throw std::runtime_error("the packed splash is not its PNG (build jotterine_packed_pictures)");
  // Running totals in seconds, one for each side. An iteration runs both sides, so the benchmark's
  // own time is their sum and only the counters tell them apart.
  double packed = 0, decoded = 0;
  for (auto _ : state) {
    // Releasing the image is part of the timed work on both sides: here by the explicit destroy,
    // below when the Surface goes out of scope.
    packed += Seconds([&] {
      cairo_surface_t* image = platform::readPicture(kSplash, error);
      Touch(image);
      cairo_surface_destroy(image);
    });
    decoded += Seconds([&] {
      const platform::Surface image = platform::readPng(kSplash, error);
      Touch(image.cairoSurface());
    });
  }
  // Total seconds become milliseconds for one iteration.
  state.counters["packed_ms"] = packed * 1000 / double(state.iterations());
  state.counters["png_ms"] = decoded * 1000 / double(state.iterations());
  // Above 1 the packed copy is faster: 12 ms decoded against 3 ms packed gives 4.
  state.counters["ratio"] = decoded / packed;
}

void BM_GloryShotFromPackedCopy(benchmark::State& state) {
  const std::vector<unsigned char> bytes = FileBytes(kShot);
  cairo_surface_t* jpegCheck = Vonti::Tessary::Framework::decodeJpeg(bytes.data(), bytes.size());
  // The packed reader is given the JPEG's bytes along with its path, so the timed pass below must
  // read the file as well.
  cairo_surface_t* packedCheck = platform::readPackedCopy(kShot, bytes.data(), bytes.size());
  const bool same = SameImages(packedCheck, jpegCheck);
  // Both surfaces are released before the result is acted on, and either may be null if its reader
  // failed.
  for (cairo_surface_t* image : {jpegCheck, packedCheck})
    if (image) cairo_surface_destroy(image);
  if (!same)
    throw std::runtime_error("the packed glory shot is not its JPEG (build jotterine_packed_pictures)");
  double packed = 0, decoded = 0;
  for (auto _ : state) {
    // Both sides start from the file, as the splash does.
    packed += Seconds([&] {
      // The file is read again inside each timed pass, so both sides bear the same reading cost
      // and the ratio comes out lower than for decoding alone.
      const std::vector<unsigned char> file = FileBytes(kShot);
      cairo_surface_t* image = platform::readPackedCopy(kShot, file.data(), file.size());
      Touch(image);
      cairo_surface_destroy(image);
    });
    decoded += Seconds([&] {
      const std::vector<unsigned char> file = FileBytes(kShot);
      cairo_surface_t* image = Vonti::Tessary::Framework::decodeJpeg(file.data(), file.size());
      Touch(image);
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
