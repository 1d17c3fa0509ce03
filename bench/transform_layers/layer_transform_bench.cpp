// Turning a 4000 x 3000 layer by 30 degrees and scaling it by 1.37 x 0.73, against pixman's
// transformed composite of the same pixels (bilinear filter, the same matrix, PIXMAN_OP_SRC). Each
// side makes a fresh destination each time; the turned layer is checked against pixman's after
// timing.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"
#include "transform/CubicTables.h"
#include "transform_layers/LayerTransforms.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;
constexpr double kAngle = std::numbers::pi / 6, kScaleX = 1.37, kScaleY = 0.73;

struct Scene {
  canvas* doc = nullptr;
  layer* source = nullptr;
  std::vector<uint32_t> pixels;
  Scene() {
    RIP_init();
    init_cubic_tables();
    doc = make_picture(kHeight, kWidth, TKVStringUTF8(), 0x00FFFFFF, false);
    doc->is_document = true;
    canvas::main_buffer = doc;
    Rect const r{0, 0, kHeight, kWidth};
    source = make_floating_picture(doc, &r, 0xFF000000);
    source->bounds = r;
    source->origin_h = short(-source->content_left);
    source->origin_v = short(-source->content_top);
    pixels.resize(size_t(kWidth) * kHeight);
    // Opaque on both sides: pixman's alpha 255 is the layer's transparency 0.
    std::vector<uint32_t> layer_row(kWidth);
    for (int y = 0; y < kHeight; ++y) {
      uint32_t* row = &pixels[size_t(y) * kWidth];
      for (int x = 0; x < kWidth; ++x) {
        layer_row[size_t(x)] =
            uint32_t((x * 255 / kWidth) << 16) | uint32_t((y * 255 / kHeight) << 8) | uint32_t((x ^ y) & 255);
        row[x] = 0xFF000000u | layer_row[size_t(x)];
      }
      source->color_db->pb_put(y + source->content_top, source->content_left, kWidth, layer_row.data());
    }
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

// The turn's forward matrix as pixman wants it, the inverse: destination (X, Y) reads source
// (X c - (Y - s W) s, X s + (Y - s W) c); and the size of the turned picture.
struct Turn {
  pixman_transform_t inverse;
  int width = 0, height = 0;
  Turn() {
    double const c = std::cos(kAngle), s = std::sin(kAngle);
    width = int(s * kHeight + c * kWidth + 0.5);
    height = int(s * kWidth + c * kHeight + 0.5);
    pixman_transform_init_identity(&inverse);
    inverse.matrix[0][0] = pixman_double_to_fixed(c);
    inverse.matrix[0][1] = pixman_double_to_fixed(-s);
    inverse.matrix[0][2] = pixman_double_to_fixed(s * s * kWidth);
    inverse.matrix[1][0] = pixman_double_to_fixed(s);
    inverse.matrix[1][1] = pixman_double_to_fixed(c);
    inverse.matrix[1][2] = pixman_double_to_fixed(-c * s * kWidth);
  }
};

// pixman's result drawn into a fresh destination of width x height.
std::vector<uint32_t> pixman_draw(pixman_transform_t const& inverse, int width, int height) {
  Scene& s = scene();
  pixman_image_t* src =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, s.pixels.data(), kWidth * 4);
  pixman_image_set_transform(src, &inverse);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  std::vector<uint32_t> out(size_t(width) * height);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, out.data(), width * 4);
  pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, width, height);
  pixman_image_unref(dst);
  pixman_image_unref(src);
  return out;
}

// Empty when the turned layer is pixman's size and agrees with pixman's pixels on the smooth
// channels (red across, green down) at points well inside the turned rectangle; else what differs.
std::string rotation_differs(layer* made) {
  Turn const turn;
  int const width = made->bounds.right - made->bounds.left, height = made->bounds.bottom - made->bounds.top;
  if (width != turn.width || height != turn.height) return "the turned layer is not pixman's size";
  std::vector<uint32_t> const want = pixman_draw(turn.inverse, turn.width, turn.height);
  double const c = std::cos(kAngle), s = std::sin(kAngle);
  int checked = 0;
  for (int Y = 0; Y < height; Y += 37)
    for (int X = 0; X < width; X += 41) {
      double const x = X * c - (Y - s * kWidth) * s, y = X * s + (Y - s * kWidth) * c;
      if (x < 8 || y < 8 || x > kWidth - 8 || y > kHeight - 8) continue;
      uint32_t const ours = made->color_db->GetPixel(made->bounds.top + Y, made->bounds.left + X);
      uint32_t const theirs = want[size_t(Y) * size_t(turn.width) + size_t(X)];
      for (int shift : {16, 8})
        if (std::abs(int(ours >> shift & 255) - int(theirs >> shift & 255)) > 2)
          return "the turned layer differs from pixman's at " + std::to_string(X) + "," + std::to_string(Y);
      ++checked;
    }
  return checked > 1000 ? "" : "too few pixels compared";
}

void BM_RotatePicture(benchmark::State& state) {
  Scene& s = scene();
  layer* made = nullptr;
  for (auto _ : state) {
    if (made) dispose_picture(made);
    made = rotate_picture(s.source, kAngle);
    if (!made) {
      state.SkipWithError("rotate_picture made nothing");
      return;
    }
    benchmark::DoNotOptimize(made);
  }
  std::string const differs = rotation_differs(made);
  dispose_picture(made);
  if (!differs.empty()) state.SkipWithError(differs.c_str());
}

void BM_ScalePicture(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    layer* made = scale_picture(s.source, kScaleX, kScaleY);
    if (!made) {
      state.SkipWithError("scale_picture made nothing");
      return;
    }
    if (made->bounds.right - made->bounds.left != int(kWidth * kScaleX + 0.5) ||
        made->bounds.bottom - made->bounds.top != int(kHeight * kScaleY + 0.5)) {
      dispose_picture(made);
      state.SkipWithError("scale_picture made a layer of the wrong size");
      return;
    }
    benchmark::DoNotOptimize(made);
    dispose_picture(made);
  }
}

// pixman draws the source through the inverse of the forward matrix into a destination of the
// result's size.
void Pixman(benchmark::State& state, pixman_transform_t const& inverse, int width, int height) {
  Scene& s = scene();
  pixman_image_t* src =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, s.pixels.data(), kWidth * 4);
  pixman_image_set_transform(src, &inverse);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  for (auto _ : state) {
    std::vector<uint32_t> out(size_t(width) * height);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, out.data(), width * 4);
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, width, height);
    pixman_image_unref(dst);
    benchmark::DoNotOptimize(out.data());
  }
  pixman_image_unref(src);
}

void BM_PixmanRotate(benchmark::State& state) {
  Turn const turn;
  Pixman(state, turn.inverse, turn.width, turn.height);
}

void BM_PixmanScale(benchmark::State& state) {
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(1 / kScaleX), pixman_double_to_fixed(1 / kScaleY));
  Pixman(state, t, int(kWidth * kScaleX + 0.5), int(kHeight * kScaleY + 0.5));
}

}  // namespace

BENCHMARK(BM_RotatePicture)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanRotate)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScalePicture)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanScale)->Iterations(1)->Unit(benchmark::kMillisecond);
