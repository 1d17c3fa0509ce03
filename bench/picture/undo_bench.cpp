// One stroke-sized undo step on a 2000 x 2000 and an 8000 x 8000 document: a pixel frame opened
// over the whole document, 16 tiles touched and written, the step ended, undone and redone.
// Opening shares tiles and copies none, so the step should cost about what copying the 16 tiles
// costs; the memcpy of those bytes is measured beside it and the ratio is reported as
// "vs_memcpy" (run in Release; the ratio compares runs of one process).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <vector>

#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "raster/RIP.h"
#include "raster/tiles/TileManager.h"

namespace {

constexpr int kTouched = 16;
constexpr size_t kTouchedBytes = size_t(kTouched) * kTileBytes;

std::map<int, double>& memcpy_seconds() {
  static std::map<int, double> m;
  return m;
}

bool ready() {
  static bool ok = RIP_init() && ITileManager::instance()->open_temp_file();
  return ok;
}

canvas* make_doc(short side) {
  auto* doc = new canvas;
  doc->height = doc->width = side;
  doc->bounds = {0, 0, side, side};
  make_picture_plane(doc, kColourPlane, 0xFF204060, kTileDataColour);
  // The stroke's tiles hold pixels of their own, as painted tiles do.
  std::vector<uint32_t> row(static_cast<size_t>(side));
  for (int v = 0; v < 4 * kTileSide; ++v) {
    for (int h = 0; h < 4 * kTileSide && h < side; ++h) row[size_t(h)] = uint32_t(v * 31 + h);
    doc->color_db->pb_put(v, 0, std::min(4 * kTileSide, int(side)), row.data());
  }
  canvas::main_buffer = doc;
  return doc;
}

void BM_MemcpyOfTouchedTiles(benchmark::State& state) {
  std::vector<uint8_t> from(kTouchedBytes, 1), to(kTouchedBytes);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kTouchedBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  double per = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
               double(state.iterations());
  memcpy_seconds()[int(state.range(0))] = per;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTouchedBytes));
}

void BM_StrokeUndoStep(benchmark::State& state) {
  if (!ready()) {
    state.SkipWithError("raster engine");
    return;
  }
  short side = short(state.range(0));
  canvas* doc = make_doc(side);
  uint32_t value = 1;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    save_for_undo(doc, nullptr, 1);
    for (short ty = 0; ty < 4; ++ty) {
      for (short tx = 0; tx < 4; ++tx) {
        touch_tile(doc->color_db, tx, ty, true, nullptr);
        ++value;
        doc->color_db->pb_put(ty * kTileSide + 7, tx * kTileSide + 7, 1, &value);
      }
    }
    done_with_undo();
    undo(false);
    redo();
  }
  double per = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
               double(state.iterations());
  if (double base = memcpy_seconds()[side]; base > 0) state.counters["vs_memcpy"] = per / base;
  canvas::main_buffer = nullptr;
  delete doc;
}

}  // namespace

BENCHMARK(BM_MemcpyOfTouchedTiles)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrokeUndoStep)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
