// Bilinear and bicubic sampling of a 960 x 960 picture at a million positions against a plain loop
// of the same arithmetic over a flat array, at three kinds of position: inside tiles (every pixel a
// sample reads lies in one tile), on the last column of a tile (the pair or block crosses into the
// next tile column) and on the last row of a tile (it crosses into the tile below). Reports
// nanoseconds per sample; "ratio" is a picture case's time over the flat loop's at the same
// positions, and "edge_cost" a picture case's time on an edge over its time inside tiles.
#include <benchmark/benchmark.h>

#include <time.h>

#include <map>
#include <string>
#include <vector>

#include "picture/model/Picture.h"
#include "picture/model/Sampling.h"
#include "picture/pixels/SamplingBicubic.h"
#include "raster/RIP.h"

namespace {

constexpr int kSide = 960;
constexpr int kSamples = 1 << 20;

struct Fixture {
  layer* pic = nullptr;
  std::vector<uint32_t> flat;
  std::vector<long> positions[3];  // x, y pairs, by Where
};

enum Where { kInside, kColumnEdge, kRowEdge };

Fixture& fixture() {
  static Fixture f = [] {
    Fixture f;
    RIP_init();
    build_cubic_weights();
    f.pic = make_picture_scrap(kSide, kSide, 0);
    f.flat.resize(size_t(kSide) * kSide);
    std::vector<uint32_t> row(kSide);
    for (int v = 0; v < kSide; ++v) {
      for (int h = 0; h < kSide; ++h) row[size_t(h)] = uint32_t(v * 7 + h * 3) * 2654435761u;
      RIP_pb_put(f.pic->plane(kColourPlane), v, 0, kSide, row.data());
      std::copy(row.begin(), row.end(), f.flat.begin() + long(v) * kSide);
    }
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    // A coordinate whose pixel lies at columns 3..235 of a tile, so that the bilinear pair (one
    // pixel on) and the bicubic block (one before, two after) stay in the tile.
    auto inside = [&] { return (long(240 * (next() % 4) + 3 + next() % 233) << 16) + (next() & 0xFFFF); };
    // A coordinate in the last pixel of tile 0, 1 or 2: pairs and blocks reach into the next tile.
    auto edge = [&] { return (long(239 + 240 * (next() % 3)) << 16) + 0x8000 + (next() & 0x7FFF); };
    for (int i = 0; i < kSamples; ++i) {
      const long x = inside(), y = inside();
      f.positions[kInside].insert(f.positions[kInside].end(), {x, y});
      f.positions[kColumnEdge].insert(f.positions[kColumnEdge].end(), {edge(), y});
      f.positions[kRowEdge].insert(f.positions[kRowEdge].end(), {x, edge()});
    }
    return f;
  }();
  return f;
}

uint32_t flat_bilinear(const std::vector<uint32_t>& flat, long x, long y, bool alpha) {
  x -= 0x8000;
  y -= 0x8000;
  const long ix = x >> 16, iy = y >> 16;
  const int32_t fx = int32_t((x & 0xFFFF) >> 1), fy = int32_t((y & 0xFFFF) >> 1);
  const uint32_t* p = flat.data() + iy * kSide + ix;
  uint32_t out = 0;
  for (int s = 0; s < (alpha ? 32 : 24); s += 8) {
    auto c = [s](uint32_t v) { return int32_t((v >> s) & 0xFF); };
    const int32_t l = c(p[0]) + (((c(p[kSide]) - c(p[0])) * fy) >> 15);
    const int32_t r = c(p[1]) + (((c(p[kSide + 1]) - c(p[1])) * fy) >> 15);
    out |= uint32_t((l + (((r - l) * fx) >> 15)) & 0xFF) << s;
  }
  return out;
}

uint32_t flat_bicubic(const std::vector<uint32_t>& flat, long x, long y) {
  x -= 0x18000;
  y -= 0x18000;
  const long ix = x >> 16, iy = y >> 16;
  const uint32_t* p = flat.data() + iy * kSide + ix;
  return interpolate_4x4_neighborhood(p, p + kSide, p + 2 * kSide, p + 3 * kSide,
                                      (unsigned short)(x & 0xFFFF), (unsigned short)(y & 0xFFFF));
}

// The thread's processor time: on a shared machine the wall clock counts other programs' turns too.
double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

enum Form { kTmap, kTransparent, kCubic };
std::map<std::string, double> flat_seconds, inside_seconds;

void BM_Sample(benchmark::State& state) {
  Fixture& f = fixture();
  const auto form = Form(state.range(0));
  const auto where = Where(state.range(1));
  const bool flat = state.range(2) != 0;
  const std::vector<long>& pos = f.positions[where];
  double seconds = 0;
  uint32_t sink = 0;
  for (auto _ : state) {
    const double start = thread_seconds();
    for (size_t i = 0; i < pos.size(); i += 2) {
      const long x = pos[i], y = pos[i + 1];
      if (flat)
        sink +=
            form == kCubic ? flat_bicubic(f.flat, x, y) : flat_bilinear(f.flat, x, y, form == kTransparent);
      else
        sink += form == kTmap          ? pb_get_tmap(f.pic, x, y)
                : form == kTransparent ? pb_get_tmap_alpha_transparent(f.pic, x, y)
                                       : pb_get_cubic_tmap_alpha(f.pic, x, y);
    }
    seconds += thread_seconds() - start;
  }
  benchmark::DoNotOptimize(sink);
  const double per = seconds / double(state.iterations());
  state.counters["ns_per_sample"] = per / double(kSamples) * 1e9;
  const std::string key = std::to_string(form) + "/" + std::to_string(where);
  if (flat) {
    flat_seconds[key] = per;
    return;
  }
  if (flat_seconds.count(key)) state.counters["ratio"] = per / flat_seconds[key];
  const std::string formKey = std::to_string(form);
  if (where == kInside) inside_seconds[formKey] = per;
  else if (inside_seconds.count(formKey)) state.counters["edge_cost"] = per / inside_seconds[formKey];
}

// Each form runs inside tiles first and its flat loop before the picture's, so that both ratios
// have their reference.
void Args(benchmark::internal::Benchmark* b) {
  for (int form : {kTmap, kTransparent, kCubic})
    for (int where : {kInside, kColumnEdge, kRowEdge})
      for (int flat : {1, 0}) b->Args({form, where, flat});
  b->ArgNames({"form", "where", "flat"})->Unit(benchmark::kMillisecond)->Iterations(3);
}
BENCHMARK(BM_Sample)->Apply(Args);

}  // namespace
