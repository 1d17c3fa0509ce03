// The wet media's passes on a 2000 x 2000 picture wet everywhere, each against a plain loop written
// here over the same planes doing the same kind of work: the watercolour pass against a
// 16-neighbour diffusion (the largest water difference takes a share of water and dye), one
// digital-wet sweep against an 8-neighbour density transfer (toward the lightest neighbour), and
// the idle step's frame (a pass and the redraw). Every iteration starts from the same fresh
// planes, filled outside the timing; each checks that its work moved paint.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "brushengine/core/DyePixel.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/wet/DigitalWet.h"
#include "brushlibrary/BrushDefinition.h"
#include "outside/lumivane/ColourMixTables.h"
#include "picture/model/Canvas.h"
#include "raster/BrushState.h"
#include "raster/RIP.h"
#include "strokes/MediaLayers.h"
#include "strokes/WaterColorRandom.h"

namespace {

constexpr short kSide = 2000;

// The multiplication wraps modulo 2^32 and nothing else feeds the value, so a pixel index gives
// the same result every time and each refill rebuilds identical planes.
uint32_t hash(uint32_t v) { return v * 2654435761u ^ (v >> 13); }

struct Host {
  // The context handed to BEInit is a local, but it points at the bsr and bdef members, so this
  // object has to outlive all engine use. The tables and wet settings are filled in before that
  // call.
  Host() {
    RIP_init();
    bsr.absorption_table = Lumivane::getAbsorptionTable();
    bsr.density_table = Lumivane::getDensityTable();
    bdef.diffusion_amount = 0.5f;
    bdef.capillary_factor = 0.01f;
    bdef.evaporation_threshold = 0.01f;
    bdef.dry_rate = 0.01f;
    bdef.post_diffuse = 1;
    TessaryGlobalContext c{};
    c.BSR = &bsr;
    c.bdef = &bdef;
    TessaryGlobalFunctions f{};
    BEInit(c, f);
    RandomBuffer::Init(10000);
  }
  BrushStateRec bsr;
  BrushDefinition bdef;
};

// Built on the first call and kept until the process ends. Both fixtures call it first in their
// constructors, so the engine is set up before any layer or canvas exists.
Host& host() {
  static Host h;
  return h;
}

// ---- Watercolour ----

struct WaterColour {
  WaterColour() {
    host();
    layer = water_color_layer::Create(kSide, kSide, 0xFFFFFFFF);
    layer->bounds = Rect{0, 0, kSide, kSide};
    Refill();
  }
  ~WaterColour() { dispose_picture_scrap(layer); }
  // Runs once from the constructor and again before each timed pass, because a pass alters the
  // planes and the next one must meet the same amount of work.
  void Refill() {
    std::vector<uint32_t> dye(kSide);
    std::vector<float> water(kSide);
    for (short y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const uint32_t h = hash(uint32_t(y * kSide + x));
        // Three fields of 10, 10 and 9 bits, at bits 20, 10 and 0.
        dye[size_t(x)] = (h & 0x3FF) << 20 | ((h >> 10) & 0x3FF) << 10 | ((h >> 20) & 0x1FF);
        // Water runs from 0.5 to just under 1.5 (0xFFFF / 65536 is about 0.99998), so no pixel
        // starts dry.
        water[size_t(x)] = 0.5f + float(h & 0xFFFF) / 65536.0f;
      }
      layer->sus_dye_put(y, 0, kSide, dye.data());
      layer->sus_water_put(y, 0, kSide, water.data());
      // The row buffer now serves as an empty row for the paper plane. This has to follow the
      // suspended dye's put; the next row's loop overwrites every element again.
      std::fill(dye.begin(), dye.end(), 0u);
      layer->paper_dye_put(y, 0, kSide, dye.data());
    }
    // The wet state is reset along with the planes, so nothing an earlier pass left in it decides
    // how much the next one covers.
    layer->is_dry = false;
    layer->wet_rect = Rect{0, 0, kSide, kSide};
  }
  // Takes x first, while the plane's getter takes the row first.
  float WaterAt(short x, short y) {
    float w;
    layer->sus_water_get(y, x, 1, &w);
    return w;
  }
  water_color_layer* layer;
};

void BM_WaterColourPass(benchmark::State& state) {
  WaterColour wc;
  for (auto _ : state) {
    state.PauseTiming();
    wc.Refill();
    // Sampled after the refill and outside the timing; one pixel in the middle stands for the
    // whole picture in the check below.
    const float before = wc.WaterAt(1000, 1000);
    state.ResumeTiming();
    Rect changed;
    wc.layer->suspension_loop(changed);
    state.PauseTiming();
    if (wc.WaterAt(1000, 1000) == before) state.SkipWithError("the pass moved nothing");
    state.ResumeTiming();
  }
}
// Wall-clock time is what counts here, so work done on threads other than the benchmark's own
// would be included.
BENCHMARK(BM_WaterColourPass)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain 16-neighbour diffusion: rows read into whole-picture arrays, the neighbour with the
// largest water difference takes a share of the water and of the dye, rows written back.
void BM_PlainSixteenNeighbourDiffusion(benchmark::State& state) {
  WaterColour wc;
  // The border cells of a 5 x 5 square as {dx, dy}, starting at the right. On equal differences
  // the earlier entry wins, since the search replaces its best only on a strictly larger one.
  static const int ring[16][2] = {{2, 0},  {2, -1}, {2, -2}, {1, -2}, {0, -2}, {-1, -2}, {-2, -2}, {-2, -1},
                                  {-2, 0}, {-2, 1}, {-2, 2}, {-1, 2}, {0, 2},  {1, 2},   {2, 2},   {2, 1}};
  const size_t n = size_t(kSide) * kSide;
  std::vector<uint32_t> dye(n), dye_out(n);
  std::vector<float> water(n), water_out(n);
  for (auto _ : state) {
    state.PauseTiming();
    wc.Refill();
    const float before = wc.WaterAt(1000, 1000);
    state.ResumeTiming();
    for (short y = 0; y < kSide; ++y) {
      wc.layer->sus_dye_get(y, 0, kSide, dye.data() + size_t(y) * kSide);
      wc.layer->sus_water_get(y, 0, kSide, water.data() + size_t(y) * kSide);
    }
    // Choices and amounts are read from the untouched input while changes gather in the copies, so
    // the scan order does not affect where a pixel sends its water or how much.
    dye_out = dye;
    water_out = water;
    // The ring reaches two cells out, so a centre closer to the edge would index outside the
    // arrays or into a neighbouring row. Edge pixels can still receive.
    for (int y = 2; y < kSide - 2; ++y) {
      for (int x = 2; x < kSide - 2; ++x) {
        const size_t i = size_t(y) * kSide + size_t(x);
        const float w = water[i];
        // Also guards the division by w below.
        if (!(w > 0)) continue;
        int best = 0;
        float best_v = -1e30f;
        for (int d = 0; d < 16; ++d) {
          // A negative offset, such as -1998 for {2, -1}, wraps when converted to size_t, and
          // adding i wraps it back to the intended index.
          const float v = w - water[i + size_t(ring[d][1] * kSide + ring[d][0])];
          if (v > best_v) best_v = v, best = d;
        }
        const size_t t = i + size_t(ring[best][1] * kSide + ring[best][0]);
        // Half the difference levels the pair: with 1.2 here and 0.7 there, 0.25 moves and both
        // would hold 0.95.
        const float amount = best_v * 0.5f;
        // A pixel with no neighbour below it in water gives nothing away.
        if (!(amount > 0)) continue;
        // The share of this pixel's water that leaves, in 1/65536 units: 0.25 of 1.2 gives 13653.
        // Water is not negative, so the share is at most a half, 32768. A dye component of 600
        // then sends 600 * 13653 >> 16 = 124.
        const int32_t f = int32_t(amount / w * 65536.0f);
        const dyePixel s(dye[i]);
        const uint32_t k[3] = {uint32_t((s.GetCyan() * f) >> 16), uint32_t((s.GetMagenta() * f) >> 16),
                               uint32_t((s.GetYellow() * f) >> 16)};
        // Both ends are reread from the output, which may already hold dye moved by earlier
        // pixels. The ring has no {0, 0} entry, so i and t differ and the two stores cannot
        // overwrite each other.
        dyePixel src(dye_out[i]), dst(dye_out[t]);
        src.StoreLimitLo(std::max<int32_t>(src.GetCyan() - int32_t(k[0]), 0),
                         std::max<int32_t>(src.GetMagenta() - int32_t(k[1]), 0),
                         std::max<int32_t>(src.GetYellow() - int32_t(k[2]), 0));
        dst.StoreLimitHi(dst.GetCyan() + int32_t(k[0]), dst.GetMagenta() + int32_t(k[1]),
                         dst.GetYellow() + int32_t(k[2]));
        dye_out[i] = src.Get(), dye_out[t] = dst.Get();
        // The same amount is taken and added, so total water is kept up to float rounding.
        water_out[i] -= amount, water_out[t] += amount;
      }
    }
    for (short y = 0; y < kSide; ++y) {
      wc.layer->sus_dye_put(y, 0, kSide, dye_out.data() + size_t(y) * kSide);
      wc.layer->sus_water_put(y, 0, kSide, water_out.data() + size_t(y) * kSide);
    }
    state.PauseTiming();
    if (wc.WaterAt(1000, 1000) == before) state.SkipWithError("the loop moved nothing");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlainSixteenNeighbourDiffusion)->Unit(benchmark::kMillisecond)->UseRealTime();

// The idle step's frame: one pass and the redraw of what it changed.
void BM_WaterColourIdleFrame(benchmark::State& state) {
  WaterColour wc;
  for (auto _ : state) {
    state.PauseTiming();
    wc.Refill();
    state.ResumeTiming();
    Rect changed;
    wc.layer->suspension_loop(changed);
    // The redraw takes the rectangle the pass has just reported, so it has to come second.
    wc.layer->draw_R(&changed, false);
    state.PauseTiming();
    // 0xFFFFFFFF is the colour the layer was created with.
    if (wc.layer->color_db->GetPixel(1000, 1000) == 0xFFFFFFFFu) state.SkipWithError("nothing drawn");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WaterColourIdleFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Digital watercolour ----

struct DigitalWash {
  DigitalWash() {
    host();
    doc = std::make_unique<canvas>();
    doc->is_document = true;
    doc->height = doc->width = kSide;
    doc->bounds = {0, 0, kSide, kSide};
    make_picture_plane(doc.get(), kColourPlane, 0x00FFFFFF, kTileDataColour);
    // The wet state has to be ensured before it is fetched, and Refill then writes into the
    // canvas's wet plane.
    brush_wet::ensure_digital_wet(doc.get());
    state = brush_wet::digital_wet_of(doc.get());
    Refill();
  }
  void Refill() {
    std::vector<uint32_t> row(kSide);
    for (short y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const uint32_t h = hash(uint32_t(y * kSide + x));
        // The top byte is the same everywhere; only the three 8-bit channels vary.
        row[size_t(x)] = 0x40000000u | (h & 0x00FFFFFFu);
      }
      doc->wet_db->pb_put(y, 0, kSide, row.data());
    }
  }
  uint32_t At(short x, short y) { return doc->wet_db->GetPixel(y, x); }
  std::unique_ptr<canvas> doc;
  // Borrowed: this struct never frees it.
  brush_wet::DigitalWet* state = nullptr;
};

void BM_DigitalWetSweep(benchmark::State& state) {
  DigitalWash dw;
  for (auto _ : state) {
    state.PauseTiming();
    dw.Refill();
    const uint32_t before = dw.At(1000, 1000);
    state.ResumeTiming();
    // Leaves a margin of two pixels on every side.
    Rect r{2, 2, kSide - 2, kSide - 2};
    dw.state->wet_diffuse(dw.doc.get(), dw.doc.get(), &r, 1, true, false);
    state.PauseTiming();
    if (dw.At(1000, 1000) == before) state.SkipWithError("the sweep moved nothing");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DigitalWetSweep)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain 8-neighbour density transfer: rows read into whole-picture arrays, a share of the
// density difference moves to the lightest adjacent neighbour through the same tables.
void BM_PlainEightNeighbourTransfer(benchmark::State& state) {
  DigitalWash dw;
  const short* A = Lumivane::getAbsorptionTable();
  const unsigned char* D = Lumivane::getDensityTable();
  // As {dx, dy}, the four side neighbours before the diagonals, so a side neighbour wins a tie.
  static const int ring[8][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const size_t n = size_t(kSide) * kSide;
  std::vector<uint32_t> in(n), out(n);
  for (auto _ : state) {
    state.PauseTiming();
    dw.Refill();
    const uint32_t before = dw.At(1000, 1000);
    state.ResumeTiming();
    for (short y = 0; y < kSide; ++y) dw.doc->wet_db->pb_get(y, 0, kSide, in.data() + size_t(y) * kSide);
    out = in;
    for (int y = 1; y < kSide - 1; ++y) {
      for (int x = 1; x < kSide - 1; ++x) {
        const size_t i = size_t(y) * kSide + size_t(x);
        const uint32_t c = in[i];
        // Byte differences never fall below -255, so the first neighbour always replaces this
        // start value.
        int best = 0, best_cost = -1000;
        for (int d = 0; d < 8; ++d) {
          const uint32_t t = in[i + size_t(ring[d][1] * kSide + ring[d][0])];
          // The largest rise in any one channel decides, even if others fall: from 0x204060 to
          // 0x30A050 the differences are 16, 96 and -16, so the cost is 96.
          const int cost =
              std::max({int((t >> 16) & 0xFF) - int((c >> 16) & 0xFF),
                        int((t >> 8) & 0xFF) - int((c >> 8) & 0xFF), int(t & 0xFF) - int(c & 0xFF)});
          if (cost > best_cost) best_cost = cost, best = d;
        }
        const size_t ti = i + size_t(ring[best][1] * kSide + ring[best][0]);
        uint32_t nc = 0, nt = 0;
        // Going from the high channel to the low one, each shift by 8 puts the results back in
        // their original positions.
        for (int k = 16; k >= 0; k -= 8) {
          const int ck = A[(c >> k) & 0xFF], tk = A[(in[ti] >> k) & 0xFF];
          // Six sixteenths of the difference between the table values: 1000 against 600 moves 150.
          // A channel in which the target's value is already as high moves nothing.
          const int s = (std::max(0, ck - tk) * 6) >> 4;
          // The share comes from the input but is applied to the output's current value, so
          // transfers from several pixels to one target add up.
          nt = nt << 8 | D[A[(out[ti] >> k) & 0xFF] + s];
          // The floor at 0 keeps the table index from going negative.
          nc = nc << 8 | D[std::max(0, A[(out[i] >> k) & 0xFF] - s)];
        }
        // nt holds only 24 bits, so this sets the top byte to exactly 0x41, even when no channel
        // moved.
        out[ti] = nt | 0x41000000u;
        out[i] = nc | 0x41000000u;
      }
    }
    for (short y = 0; y < kSide; ++y) dw.doc->wet_db->pb_put(y, 0, kSide, out.data() + size_t(y) * kSide);
    state.PauseTiming();
    if (dw.At(1000, 1000) == before) state.SkipWithError("the loop moved nothing");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlainEightNeighbourTransfer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
