// A liquid lens layer over a 3000 x 2000 document of noise whose field holds a smooth twirl,
// rendered from its field (each pixel the composite beneath sampled at its displaced position),
// against libvips' vips_mapim with a bicubic interpolator over the same displacements and the
// same source pixels on one thread. Also one brush dab of radius 50 as a user meets it: the field
// updated under the dab, its rectangle rendered and a redraw asked for.
#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "brushengine/core/BrushTracking.h"
#include "builtins/lens/LensField.h"
#include "builtins/lens/LiquidLens.h"
#include "effects/NoiseDocument.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PictureAccess.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginRegistry.h"

namespace {

constexpr int kWidth = 3000, kHeight = 2000;
constexpr unsigned kSeed = 29;

// The twirl: points turned about the middle by an angle that fades to 0 at the radius.
void Twirl(int x, int y, float& dx, float& dy) {
  double const cx = kWidth / 2.0, cy = kHeight / 2.0, radius = kHeight / 2.0;
  double const ex = x - cx, ey = y - cy, d = std::sqrt(ex * ex + ey * ey);
  double const t = d < radius ? 1.0 - d / radius : 0.0;
  double const a = 1.5 * t * t;
  dx = float(cx + ex * std::cos(a) - ey * std::sin(a) - x);
  dy = float(cy + ex * std::sin(a) + ey * std::cos(a) - y);
}

AI_plugin_instance* Kind() {
  std::string_view const id = LiquidLens::kIdentifier;
  std::basic_string<unsigned char> p(1, static_cast<unsigned char>(id.size()));
  p.append(id.begin(), id.end());
  return lookup_plugin_floater(p.c_str());
}

// A lens layer over the whole document with the twirl in its field, ready to render.
struct TwirlLens {
  benchdoc::NoiseDocument noise{kWidth, kHeight, kSeed};
  cruiser_plugin* layer = nullptr;
  TwirlLens() {
    init_undo_vector(kUndoPoolCapacity);
    before_install_plugins();
    install_plugins();
    plugin_calls().gPcp = Kind();
    if (!plugin_calls().gPcp) return;
    void* made = nullptr;
    kdwNewFloater(nullptr, &made, TKVStringUTF8("lens"), kPluginIsLens | kPluginOwnBase | kPluginResizing, 0,
                  0, nullptr);
    plugin_calls().gPcp = nullptr;
    layer = static_cast<cruiser_plugin*>(made);
    if (!layer || LiquidLens::fetch_layer(layer, false) != 0) return;
    LiquidLens::work().m_buffer = nullptr;
    LiquidLens::allocate_rows();
    kdwAllocateTempLayer(LiquidLens::work().base, true);
    std::vector<uint32_t> xs(kWidth), ys(kWidth);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        float dx = 0, dy = 0;
        Twirl(x, y, dx, dy);
        xs[size_t(x)] = std::bit_cast<uint32_t>(dx);
        ys[size_t(x)] = std::bit_cast<uint32_t>(dy);
      }
      kdwPutPictureRow(LiquidLens::work().base, kColourPlane, short(y), 0, kWidth, xs.data());
      kdwPutPictureRow(LiquidLens::work().base, kWetPlane, short(y), 0, kWidth, ys.data());
    }
  }
  ~TwirlLens() {
    LiquidLens::free_buffers();
    release_undo_vector();
    before_install_plugins();
  }
};

// The composite at a displaced point, bilinear between the pixels' centres, as both sides sample.
float Channel(std::vector<uint32_t> const& pixels, double x, double y, int shift) {
  x = std::clamp(x, 0.0, double(kWidth - 1));
  y = std::clamp(y, 0.0, double(kHeight - 1));
  int const ix = std::min(int(x), kWidth - 2), iy = std::min(int(y), kHeight - 2);
  double const fx = x - ix, fy = y - iy;
  auto at = [&](int u, int v) { return double((pixels[size_t(v) * kWidth + size_t(u)] >> shift) & 0xFF); };
  double const top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * fx;
  double const bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * fx;
  return float(top + (bottom - top) * fy);
}

// Both sides' interpolators differ (bilinear here, bicubic there) and noise is their worst case:
// each sample lies within the range of the four pixels about its displaced point.
bool NearTwirl(std::vector<uint32_t> const& pixels, int x, int y, uint32_t got) {
  float dx = 0, dy = 0;
  Twirl(x, y, dx, dy);
  // Outside the twirl nothing is displaced: the layer is transparent there.
  if (dx == 0 && dy == 0) return got == 0xFF000000u;
  for (int shift : {16, 8, 0}) {
    double const sx = x + dx, sy = y + dy;
    float lo = 255, hi = 0;
    for (int v : {0, 1})
      for (int u : {0, 1}) {
        float const c = Channel(pixels, std::floor(sx) + u, std::floor(sy) + v, shift);
        lo = std::min(lo, c), hi = std::max(hi, c);
      }
    float const c = float((got >> shift) & 0xFF);
    if (c < lo - 2 || c > hi + 2) return false;
  }
  return true;
}

void BM_LensRender(benchmark::State& state) {
  TwirlLens lens;
  if (!lens.layer) {
    state.SkipWithError("no lens layer");
    return;
  }
  for (auto _ : state) LiquidLens::m2d_render(LiquidLens::work().global_clip_rect);
  std::vector<uint32_t> const pixels = benchdoc::Noise(kWidth, kHeight, kSeed);
  std::vector<uint32_t> row(kWidth);
  for (int y = 7; y < kHeight; y += 211) {
    lens.layer->color_db->pb_get(short(y), 0, kWidth, row.data());
    for (int x = 3; x < kWidth; x += 97)
      if (!NearTwirl(pixels, x, y, row[size_t(x)])) {
        state.SkipWithError("the layer does not show the twirl");
        return;
      }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_LensRender)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VipsMapimBicubic(benchmark::State& state) {
  if (VIPS_INIT("bench_builtins")) {
    state.SkipWithError("libvips cannot start");
    return;
  }
  vips_concurrency_set(1);
  std::vector<uint32_t> const pixels = benchdoc::Noise(kWidth, kHeight, kSeed);
  std::vector<unsigned char> rgb(pixels.size() * 3);
  for (size_t i = 0; i < pixels.size(); ++i) {
    rgb[i * 3] = uint8_t(pixels[i] >> 16);
    rgb[i * 3 + 1] = uint8_t(pixels[i] >> 8);
    rgb[i * 3 + 2] = uint8_t(pixels[i]);
  }
  std::vector<float> index(pixels.size() * 2);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      float dx = 0, dy = 0;
      Twirl(x, y, dx, dy);
      size_t const i = size_t(y) * kWidth + size_t(x);
      index[i * 2] = float(x) + dx;
      index[i * 2 + 1] = float(y) + dy;
    }
  VipsImage* in = vips_image_new_from_memory(rgb.data(), rgb.size(), kWidth, kHeight, 3, VIPS_FORMAT_UCHAR);
  VipsImage* map =
      vips_image_new_from_memory(index.data(), index.size() * 4, kWidth, kHeight, 2, VIPS_FORMAT_FLOAT);
  VipsInterpolate* bicubic = vips_interpolate_new("bicubic");
  std::vector<unsigned char> out(rgb.size());
  for (auto _ : state) {
    VipsImage* mapped = nullptr;
    if (vips_mapim(in, &mapped, map, "interpolate", bicubic, nullptr)) {
      state.SkipWithError("vips_mapim failed");
      break;
    }
    size_t size = 0;
    void* bytes = vips_image_write_to_memory(mapped, &size);
    if (bytes && size == out.size()) std::memcpy(out.data(), bytes, size);
    g_free(bytes);
    g_object_unref(mapped);
  }
  g_object_unref(bicubic);
  g_object_unref(map);
  g_object_unref(in);
  // Outside the twirl the map is the identity: the source comes through as it is.
  for (int x = 0; x < 200; x += 7)
    if (out[size_t(x) * 3] != uint8_t(pixels[size_t(x)] >> 16)) {
      state.SkipWithError("libvips does not pass the untwirled corner through");
      break;
    }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
// libvips works on a thread of its own: the time is the wall clock's on both sides.
BENCHMARK(BM_VipsMapimBicubic)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LensBrushDab(benchmark::State& state) {
  TwirlLens lens;
  if (!lens.layer) {
    state.SkipWithError("no lens layer");
    return;
  }
  LiquidLens::Settings& s = LiquidLens::settings();
  s.global_size = 50 * 65536;
  LiquidLens::size_changeproc();
  s.kind = LiquidLens::kLoad;
  float const step = s.brush_radius * float(s.global_spacing / 65536.0) + 0.5f;
  int laid = 0;
  for (auto _ : state) {
    BrushSavePnt first, next;
    first.x = 1000 * 65536, first.y = 1000 * 65536, first.pressure = 65536;
    next = first;
    next.x += int32_t(step * 65536);
    LiquidLens::draw_first_point(&first, 0);
    LiquidLens::draw_next_point(&next);
    laid += LiquidLens::work().dabs_laid;
  }
  if (laid != int(state.iterations())) state.SkipWithError("not one dab a step");
  s = LiquidLens::Settings{};
}
BENCHMARK(BM_LensBrushDab)->Unit(benchmark::kMillisecond);

}  // namespace
