// A brightness-and-contrast lens layer rendered over a 3000 x 2000 document of noise through the
// plug-in host ("Plugin Floater Render": the composite beneath read row by row, mapped, written
// into the layer), against libvips' vips_maplut of the same 256-entry table over the same pixels
// on one thread. Both sides' pixels are checked against the table after their runs.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

#include "builtins/brightness/BrightnessContrast.h"
#include "effects/NoiseDocument.h"
#include "effects/VipsLookup.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginRegistry.h"
#include "raster/MemoryHelpers.h"

namespace {

// Table computes the lookup table with the lens's own code and serves both sides: it feeds libvips
// and is the yardstick for both results. The noise comes from one seed, so the source pixels can
// be generated again for checking. BM_PluginFloaterRender registers the plug-ins, makes the layer
// through the host and times pf_render alone; BM_VipsMaplut leaves the timing to a helper and then
// checks the bytes it returns.
constexpr int kWidth = 3000, kHeight = 2000;
constexpr unsigned kSeed = 23;
constexpr int32_t kBrightness = 16384, kContrast = 32768;  // 0.25 and 0.5

std::array<uint8_t, 256> Table() {
  std::array<uint8_t, 256> t;
  BrightnessContrast::compute_transfer_table(t, kBrightness, kContrast);
  return t;
}

// The top byte comes out as 0, which is why the layer's pixels are masked to 24 bits before they
// are compared.
uint32_t Mapped(uint32_t p, std::array<uint8_t, 256> const& t) {
  return uint32_t(t[(p >> 16) & 0xFF]) << 16 | uint32_t(t[(p >> 8) & 0xFF]) << 8 | t[p & 0xFF];
}

// The lookup takes a length-prefixed string, one length byte and then the characters, so the
// identifier can have 255 at most. The caller has to handle a null result.
AI_plugin_instance* Kind() {
  std::string_view const id = BrightnessContrast::kIdentifier;
  std::basic_string<unsigned char> p(1, static_cast<unsigned char>(id.size()));
  p.append(id.begin(), id.end());
  return lookup_plugin_floater(p.c_str());
}

void BM_PluginFloaterRender(benchmark::State& state) {
  benchdoc::NoiseDocument noise(kWidth, kHeight, kSeed);
  init_undo_vector(kUndoPoolCapacity);
  before_install_plugins();
  install_plugins();
  AI_plugin_instance* kind = Kind();
  if (!kind) {
    state.SkipWithError("the brightness-and-contrast kind is not registered");
    return;
  }
  // The record stored big-endian: brightness, contrast, dialog position.
  char** data = FullNewHandle(BrightnessContrast::kRecordSize);
  // 0x00004000 is 16384 and 0x00008000 is 32768, the values of kBrightness and kContrast; the
  // check uses those constants, so these bytes must change with them.
  uint8_t const record[] = {0, 0, 0x40, 0, 0, 0, 0x80, 0, 0, 100, 0, 100};
  std::memcpy(*data, record, sizeof record);
  // gPcp holds the kind while the layer is made and is cleared straight after.
  plugin_calls().gPcp = kind;
  void* made = nullptr;
  kdwNewFloater(nullptr, &made, TKVStringUTF8("lens"), kPluginIsLens, 0, 0, data);
  plugin_calls().gPcp = nullptr;
  auto* layer = static_cast<cruiser_plugin*>(made);
  if (!layer) {
    state.SkipWithError("no layer");
    return;
  }
  Rect whole{0, 0, kHeight, kWidth};
  for (auto _ : state) benchmark::DoNotOptimize(pf_render(layer, &whole));

  std::vector<uint32_t> const pixels = benchdoc::Noise(kWidth, kHeight, kSeed);
  auto const table = Table();
  std::vector<uint32_t> row(kWidth);
  // One row in 97 is compared, 21 in all; the break leaves only the current row, so later rows are
  // still read.
  for (short v = 0; v < kHeight; v += 97) {
    layer->color_db->pb_get(v, 0, kWidth, row.data());
    for (int h = 0; h < kWidth; ++h)
      if ((row[size_t(h)] & 0x00FFFFFF) != Mapped(pixels[size_t(v) * kWidth + size_t(h)], table)) {
        state.SkipWithError("the layer does not show the table's mapping");
        break;
      }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
  release_undo_vector();
  before_install_plugins();
}
BENCHMARK(BM_PluginFloaterRender)->Unit(benchmark::kMillisecond);

void BM_VipsMaplut(benchmark::State& state) {
  std::vector<uint32_t> const pixels = benchdoc::Noise(kWidth, kHeight, kSeed);
  auto const table = Table();
  std::vector<unsigned char> out;
  if (!benchdoc::TimeVipsMaplut(state, pixels, kWidth, kHeight, table.data(), 1, out)) return;
  // Every 977th pixel is checked; out holds three bytes a pixel in the order red, green, blue,
  // hence i * 3 and the shifts of m.
  for (size_t i = 0; i < pixels.size(); i += 977) {
    uint32_t const m = Mapped(pixels[i], table);
    if (out[i * 3] != uint8_t(m >> 16) || out[i * 3 + 1] != uint8_t(m >> 8) || out[i * 3 + 2] != uint8_t(m)) {
      state.SkipWithError("libvips does not show the table's mapping");
      break;
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_VipsMaplut)->Unit(benchmark::kMillisecond);

}  // namespace
