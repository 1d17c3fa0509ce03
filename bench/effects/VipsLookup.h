// The table-lookup baseline of the colour effects' benchmarks: libvips' vips_maplut on one thread
// over the noise as three 8-bit bands, only the lookup timed.
#pragma once

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace benchdoc {

// Maps `pixels` (0x00RRGGBB, width x height) through `table` (256 entries of `bands` bytes; one
// band applies to each channel alike) into `out` as R, G, B bytes. False, with the benchmark's
// error set, when libvips cannot start or map.
inline bool TimeVipsMaplut(benchmark::State& state, const std::vector<uint32_t>& pixels, int width,
                           int height, const unsigned char* table, int bands,
                           std::vector<unsigned char>& out) {
  if (VIPS_INIT("bench_effects")) {
    state.SkipWithError("libvips cannot start");
    return false;
  }
  vips_concurrency_set(1);
  std::vector<unsigned char> rgb(pixels.size() * 3);
  for (size_t i = 0; i < pixels.size(); ++i) {
    rgb[i * 3] = uint8_t(pixels[i] >> 16);
    rgb[i * 3 + 1] = uint8_t(pixels[i] >> 8);
    rgb[i * 3 + 2] = uint8_t(pixels[i]);
  }
  VipsImage* lut = vips_image_new_from_memory(table, size_t(256 * bands), 256, 1, bands, VIPS_FORMAT_UCHAR);
  VipsImage* in = vips_image_new_from_memory(rgb.data(), rgb.size(), width, height, 3, VIPS_FORMAT_UCHAR);
  out.assign(rgb.size(), 0);
  bool ok = true;
  for (auto _ : state) {
    VipsImage* mapped = nullptr;
    if (vips_maplut(in, &mapped, lut, nullptr)) {
      state.SkipWithError("vips_maplut failed");
      ok = false;
      break;
    }
    size_t size = 0;
    void* bytes = vips_image_write_to_memory(mapped, &size);
    benchmark::DoNotOptimize(bytes);
    state.PauseTiming();
    if (bytes && size == out.size()) std::copy_n(static_cast<unsigned char*>(bytes), size, out.data());
    g_free(bytes);
    g_object_unref(mapped);
    state.ResumeTiming();
  }
  g_object_unref(in);
  g_object_unref(lut);
  return ok;
}

}  // namespace benchdoc
