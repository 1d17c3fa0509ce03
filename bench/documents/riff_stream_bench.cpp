// Coding and decoding the 32-bit rows of a 4000 x 3000 painted plane as the
// document writer and reader do (statistics pass, dictionary, every row
// through ro_scan; every row through ri_scan), against zlib's compress2 at
// level 1 and uncompress on the same bytes. Each iteration starts from fresh
// state and its result is checked once the timing is done.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <random>
#include <vector>

#include "documents/riff/RiffStream.h"
#include "kvcore/files/KVByteStreams.h"

namespace {

// Runs one painted plane through the document's row coder and through zlib, in both directions.
// PaintedPlane() makes the pixels once, WriteRiff and Deflate turn them into compressed bytes, and
// the read benchmarks start from those bytes. riff_init must have succeeded before WriteRiff or
// CheckRiff is used, so both row coder benchmarks call it first. A failed step or a mismatch
// aborts the whole run.
constexpr long kWidth = 4000, kRows = 3000;

// Paper with overlapping soft strokes of colour and a little grain.
const std::vector<std::uint32_t>& PaintedPlane() {
  static const std::vector<std::uint32_t> plane = [] {
    std::vector<std::uint32_t> p(std::size_t(kWidth * kRows));
    std::mt19937 random(49);
    for (long y = 0; y < kRows; ++y) {
      for (long x = 0; x < kWidth; ++x) {
        double r = 242, g = 238, b = 228;  // paper
        for (int s = 0; s < 6; ++s) {
          // Each stroke's centre sways by up to 180 pixels around its own column, between 220 and
          // 580 for the first. Neighbours are 500 apart and reach 120 to either side, so they
          // overlap only in places.
          const double centre = 400 + 500 * s + 180 * std::sin((y + 170 * s) / (260.0 + 40 * s));
          const double d = std::abs(x - centre);
          if (d < 120) {
            // The weight is 0.8 at the centre and falls to 0 at 120 pixels; at 60 it is 0.4, which
            // takes a red of 242 towards 73 as far as 174.4. Later strokes blend over earlier
            // ones.
            const double a = 0.8 * (1 - d / 120);
            r += a * ((s * 73) % 256 - r);
            g += a * ((s * 151 + 40) % 256 - g);
            b += a * ((s * 199 + 90) % 256 - b);
          }
        }
        // One draw from -2 to 2 shared by the three colours, so the grain changes brightness and
        // not hue.
        const int grain = int(random() % 5) - 2;
        // Clamped before the conversion: a negative value has no defined unsigned result, and one
        // above 255 would run into the neighbouring colour once shifted.
        const auto c = [grain](double v) { return std::uint32_t(std::min(255.0, std::max(0.0, v + grain))); };
        p[std::size_t(y * kWidth + x)] = 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
      }
    }
    return p;
  }();
  return plane;
}

std::vector<std::uint8_t> WriteRiff() {
  const std::vector<std::uint32_t>& plane = PaintedPlane();
  TKVMemoryStream out;
  RIFF_IO_Block* b = ro_open(&out, kRows, kWidth, 7, 0, false, 0);
  if (!b) std::abort();
  b->header.version = 0x22000;
  b->header.rows = kRows;
  b->header.width = kWidth;
  b->header.flags = kRiffNoLevelTable;
  b->header.kind = 7;
  b->header.levels = 256;
  // An empty header holds the place at the start of the stream, because the dictionary and rows
  // follow it and the number of dictionary entries is not known yet.
  const RIFF_Header placeholder{};
  out.write(reinterpret_cast<const char*>(&placeholder), sizeof placeholder);
  // The counts add up over all rows, and the codes are built from the totals. The first pass must
  // therefore finish before h_build, and the second must code the same rows the codes were made
  // for.
  std::uint32_t counts[256] = {};
  for (long r = 0; r < kRows; ++r) ro_compute(b, plane.data() + r * kWidth, counts);
  const int root = h_build(counts);
  h_bitassign(root);
  const int entries = huff_dict(root);
  write_dictionary(&out, riff_dictionary(), entries);
  b->header.dictionaryEntries = static_cast<std::int16_t>(entries);
  ro_chunk(b, 7, 0);
  for (long r = 0; r < kRows; ++r) ro_scan(b, plane.data() + r * kWidth);
  ro_close(b, false);
  return out.bytes();
}

void CheckRiff(const std::vector<std::uint8_t>& stream) {
  TKVMemoryStream in(stream);
  RIFF_IO_Block* b = ri_open(&in, 256, 0);
  std::vector<std::uint32_t> row(kWidth);
  const std::vector<std::uint32_t>& plane = PaintedPlane();
  // Stops at the first step or row that fails, so nothing is read from a block that did not open.
  bool ok = b && ri_chunk(b, 0);
  for (long r = 0; ok && r < kRows; ++r)
    ok = ri_scan(b, row.data()) == kRiffRowDone &&
         std::memcmp(row.data(), plane.data() + r * kWidth, sizeof(std::uint32_t) * kWidth) == 0;
  ri_close(b);
  if (!ok) {
    std::fprintf(stderr, "the raster stream did not give the plane back\n");
    std::abort();
  }
}

void BM_RiffWrite(benchmark::State& state) {
  if (!riff_init()) std::abort();
  // Paints the plane before the timing; otherwise the first iteration would include it.
  PaintedPlane();
  std::size_t size = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> stream = WriteRiff();
    size = stream.size();
    benchmark::DoNotOptimize(stream.data());
  }
  // Codes the plane once more, untimed, and decodes that stream, so no iteration has to keep its
  // output.
  CheckRiff(WriteRiff());
  // The plane is 48,000,000 bytes, so a stream of 12,000,000 shows as 25.
  state.counters["compressed %"] = 100.0 * double(size) / double(4 * kWidth * kRows);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * 4 * kWidth * kRows);
}
BENCHMARK(BM_RiffWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RiffRead(benchmark::State& state) {
  if (!riff_init()) std::abort();
  const std::vector<std::uint8_t> stream = WriteRiff();
  std::vector<std::uint32_t> row(kWidth);
  // Like uncompress, the reader is handed its bytes: the stream is made once (ri_open seeks to its start).
  TKVMemoryStream in(stream);
  for (auto _ : state) {
    // Every iteration opens the same stream again at offset 0. Each row is decoded over the one
    // before, so only the row statuses are tested here, and CheckRiff compares the pixels
    // afterwards.
    RIFF_IO_Block* b = ri_open(&in, 256, 0);
    if (!b || !ri_chunk(b, 0)) std::abort();
    for (long r = 0; r < kRows; ++r)
      if (ri_scan(b, row.data()) != kRiffRowDone) std::abort();
    benchmark::DoNotOptimize(row.data());
    ri_close(b);
  }
  CheckRiff(stream);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * 4 * kWidth * kRows);
}
BENCHMARK(BM_RiffRead)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<std::uint8_t> Deflate() {
  const std::vector<std::uint32_t>& plane = PaintedPlane();
  // On entry to compress2 size is the room available, here the worst case for this input; on
  // return it is the number of bytes written, to which the vector is then cut. Allocating and
  // clearing that room counts towards the measured time.
  uLongf size = compressBound(uLong(plane.size() * 4));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, reinterpret_cast<const Bytef*>(plane.data()), uLong(plane.size() * 4),
                1) != Z_OK)
    std::abort();
  out.resize(size);
  return out;
}

void BM_ZlibCompressLevel1(benchmark::State& state) {
  PaintedPlane();
  std::size_t size = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> out = Deflate();
    size = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["compressed %"] = 100.0 * double(size) / double(4 * kWidth * kRows);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * 4 * kWidth * kRows);
}
BENCHMARK(BM_ZlibCompressLevel1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZlibUncompress(benchmark::State& state) {
  const std::vector<std::uint8_t> deflated = Deflate();
  const std::vector<std::uint32_t>& plane = PaintedPlane();
  std::vector<std::uint32_t> back(plane.size());
  for (auto _ : state) {
    // Set again in each iteration, because uncompress takes it as the room available and
    // overwrites it with the decoded length.
    uLongf size = uLongf(back.size() * 4);
    if (uncompress(reinterpret_cast<Bytef*>(back.data()), &size, deflated.data(), uLong(deflated.size())) !=
        Z_OK)
      std::abort();
    benchmark::DoNotOptimize(back.data());
  }
  if (back != plane) std::abort();
  state.SetBytesProcessed(std::int64_t(state.iterations()) * 4 * kWidth * kRows);
}
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
