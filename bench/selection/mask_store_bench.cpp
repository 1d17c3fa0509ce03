// Saving the selection into a mask channel and loading it back with intersect over a 4000 x 3000
// document, against a plain loop that applies the same rule to two flat byte arrays of that size
// (the selection bytes and the channel bytes). Every pass starts from the same values on both
// sides, the two passes alternate so that both meet the same load on the machine, and the first
// pass's results are compared byte for byte. Reported as "ratio": our time over the plain loop's.
// "words_ratio" is a third loop's: the same rule over a flat array of the 32-bit pixels the
// selection lives in, which reads four times the bytes the plain loop reads; it is what the
// picture's layout costs at the least.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "TimedPass.h"
#include "BareDocument.h"
#include "picture/model/Canvas.h"
#include "raster/RIP.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace {

constexpr short kWidth = 4000, kRows = 3000;
constexpr std::size_t kValues = std::size_t(kWidth) * kRows;

uint8_t Selection(int x, int y) { return uint8_t((x * 7 + y * 3) & 255); }
uint8_t Channel(int x, int y) { return uint8_t((x * 5 + y * 11 + 60) & 255); }
uint32_t Pixel(int x, int y) { return uint32_t(Selection(x, y)) << 24 | 0x00808080; }

// Both sides' starting values, made once.
struct Start {
  std::vector<uint8_t> selection, channel;
  std::vector<uint32_t> pixels;
  Start() : selection(kValues), channel(kValues), pixels(kValues) {
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kWidth; ++x) {
        std::size_t const i = std::size_t(y) * kWidth + std::size_t(x);
        selection[i] = Selection(x, y);
        channel[i] = Channel(x, y);
        pixels[i] = Pixel(x, y);
      }
  }
  uint32_t const* PixelRow(int y) const { return pixels.data() + std::size_t(y) * kWidth; }
  uint8_t const* ChannelRow(int y) const { return channel.data() + std::size_t(y) * kWidth; }
};

Start const& TheStart() {
  static Start const s;
  return s;
}

struct Document {
  canvas* doc = nullptr;
  user_mask* channel = nullptr;
  Document() {
    doc = MakeBareDocument(kRows, kWidth, 0);
    channel = new_user_mask(nullptr, doc, nullptr);
    if (!channel) std::abort();
  }
  void Reset() {
    Start const& s = TheStart();
    for (int y = 0; y < kRows; ++y) {
      doc->color_db->pb_put(y, 0, kWidth, s.PixelRow(y));
      channel->database->pb_put_mask_packed(y, 0, kWidth, s.ChannelRow(y));
    }
  }
  // Our values against the plain loop's: the channel's bytes after a save, the selection bytes
  // after a load.
  bool Matches(std::vector<uint8_t> const& want, bool load) {
    std::vector<uint32_t> pixels(kWidth);
    std::vector<uint8_t> bytes(kWidth);
    for (int y = 0; y < kRows; ++y) {
      uint8_t const* expected = want.data() + std::size_t(y) * kWidth;
      if (load) {
        doc->color_db->pb_get(y, 0, kWidth, pixels.data());
        for (int x = 0; x < kWidth; ++x) bytes[std::size_t(x)] = uint8_t(pixels[std::size_t(x)] >> 24);
      } else {
        channel->database->pb_get_mask_packed(y, 0, kWidth, bytes.data(), false);
      }
      if (std::memcmp(bytes.data(), expected, kWidth) != 0) return false;
    }
    return true;
  }
};

Document& TheDocument() {
  static Document d;
  return d;
}

// The plain loops' arrays, and the 32-bit pixels of the third loop.
struct Flat {
  std::vector<uint8_t> selection, channel;
  std::vector<uint32_t> pixels;
  void Reset() {
    Start const& s = TheStart();
    selection = s.selection;
    channel = s.channel;
    pixels = s.pixels;
  }
};

// The plain loops: intersect on amounts, the channel's sense 0 (amount = byte), the selection's
// amount 255 − byte.
void PlainSave(Flat& f) {
  uint8_t const* __restrict s = f.selection.data();
  uint8_t* __restrict m = f.channel.data();
  for (std::size_t i = 0; i < kValues; ++i) m[i] = uint8_t(((255 - s[i]) * m[i] + 127) / 255);
}
// The amount is kept in a byte before it is turned back: written as one expression, the compiler
// divides in 32-bit lanes and the loop runs five times slower than the save's.
void PlainLoad(Flat& f) {
  uint8_t* __restrict s = f.selection.data();
  uint8_t const* __restrict m = f.channel.data();
  for (std::size_t i = 0; i < kValues; ++i) {
    uint8_t const amount = uint8_t(((255 - s[i]) * m[i] + 127) / 255);
    s[i] = uint8_t(255 - amount);
  }
}
void WordsSave(Flat& f) {
  uint32_t const* __restrict p = f.pixels.data();
  uint8_t* __restrict m = f.channel.data();
  for (std::size_t i = 0; i < kValues; ++i) m[i] = uint8_t(((255 - int(p[i] >> 24)) * m[i] + 127) / 255);
}
void WordsLoad(Flat& f) {
  uint32_t* __restrict p = f.pixels.data();
  uint8_t const* __restrict m = f.channel.data();
  for (std::size_t i = 0; i < kValues; ++i) {
    uint8_t const amount = uint8_t(((255 - (p[i] >> 24)) * m[i] + 127) / 255);
    p[i] = (p[i] & 0x00FFFFFFu) | uint32_t(255 - amount) << 24;
  }
}

void Run(benchmark::State& state, bool load) {
  Document& d = TheDocument();
  static Flat flat;
  Rect whole{0, 0, kRows, kWidth};
  double ours = 0, plain = 0, words = 0;
  bool checked = false;
  for (auto _ : state) {
    d.Reset();
    gSaveProc = save_tile_intersect;
    gLoadProc = load_tile_intersect;
    double const t = Seconds([&] {
      if (load) load_user_mask(d.doc, d.channel, &whole);
      else store_user_mask(d.doc, d.channel, &whole);
    });
    flat.Reset();
    double const w = Seconds([&] { load ? WordsLoad(flat) : WordsSave(flat); });
    flat.Reset();
    double const p = Seconds([&] { load ? PlainLoad(flat) : PlainSave(flat); });
    if (!checked && !d.Matches(load ? flat.selection : flat.channel, load)) {
      state.SkipWithError("our bytes differ from the plain loop's");
      return;
    }
    checked = true;
    ours += t;
    plain += p;
    words += w;
    state.SetIterationTime(t);
  }
  double const n = double(state.iterations());
  state.counters["plain_ms"] = plain * 1e3 / n;
  state.counters["words_ms"] = words * 1e3 / n;
  state.counters["ratio"] = plain > 0 ? ours / plain : 0.0;
  state.counters["words_ratio"] = plain > 0 ? words / plain : 0.0;
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kValues));
}

void BM_StoreUserMaskIntersect(benchmark::State& state) { Run(state, false); }
void BM_LoadUserMaskIntersect(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_StoreUserMaskIntersect)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_LoadUserMaskIntersect)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
