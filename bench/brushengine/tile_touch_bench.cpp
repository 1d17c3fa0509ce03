// A tile's first touch in a stroke: the walk finds the tile, loads and locks it, and the store's
// tile procedure has the host's touch_tile copy it into the stroke's undo frame, against a plain
// memcpy of one 240 x 240 tile. Each iteration touches a tile not yet saved in its frame; a new
// frame opens (outside the timing) once every tile of the document has been saved.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/stores/Stores.h"
#include "brushengine/core/TileWalk.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "raster/RIP.h"

namespace {

constexpr int kTilesAcross = 8;
constexpr short kSide = kTilesAcross * kTileSide;
constexpr int kTiles = kTilesAcross * kTilesAcross;

struct Document {
  Document() {
    RIP_init();
    init_undo_vector(kUndoPoolCapacity);
    doc = std::make_unique<canvas>();
    doc->is_document = true;
    doc->height = doc->width = kSide;
    doc->bounds = {0, 0, kSide, kSide};
    make_picture_plane(doc.get(), kColourPlane, 0, kTileDataColour);
    // Pixels of their own in every tile, so that saving one copies it.
    std::vector<uint32_t> row(kSide);
    for (int v = 0; v < kSide; ++v) {
      for (int h = 0; h < kSide; ++h) row[size_t(h)] = uint32_t(v * 31 + h) * 2654435761u;
      doc->color_db->pb_put(v, 0, kSide, row.data());
    }
    canvas::main_buffer = doc.get();
    drawing_picture = doc.get();
    drawing_buffer = doc.get();
    TessaryGlobalContext c{};
    c.main_drawing_picture = &drawing_picture;
    c.main_drawing_buffer = &drawing_buffer;
    c.main_drawing_undo = &drawing_undo;
    c.BSR = &bsr;
    c.bdef = &bdef;
    TessaryGlobalFunctions f{};
    f.touch_tile = touch_tile;
    BEInit(c, f);
    tileproc = nullptr;  // the touch alone: nothing is painted
  }
  ~Document() {
    while (undo_stack_entry* e = top_undo_frame(doc.get())) unlink_and_dispose_undo(e);
    canvas::main_buffer = nullptr;
  }
  // A fresh frame, the earlier ones gone so that their copies do not pile up.
  void open_frame() {
    done_with_undo();
    while (undo_stack_entry* e = top_undo_frame(doc.get())) unlink_and_dispose_undo(e);
    init_undo(doc.get(), false, 1, nullptr);
  }
  // Touches tile `index` through the walk and the pen store's tile procedure.
  void touch(int index) {
    const short top = short(index / kTilesAcross * kTileSide), left = short(index % kTilesAcross * kTileSide);
    Rect r{top, left, short(top + 1), short(left + 1)};
    contextinfo c;
    c.picture = doc.get();
    c.plane_set = kPlaneSetColour;
    c.rect = &r;
    c.brush_state = &bsr;
    for_all_tiles_touching_rect(&c, pen_store_tile_proc);
  }

  std::unique_ptr<canvas> doc;
  picture* drawing_picture = nullptr;
  canvas* drawing_buffer = nullptr;
  uint8_t drawing_undo = 1;
  BrushStateRec bsr;
  BrushDefinition bdef;
};

void BM_TileFirstTouch(benchmark::State& state) {
  static Document d;
  int next = kTiles;
  for (auto _ : state) {
    if (next == kTiles) {
      state.PauseTiming();
      d.open_frame();
      next = 0;
      state.ResumeTiming();
    }
    d.touch(next++);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTileBytes));
}
BENCHMARK(BM_TileFirstTouch);

// The same number of tiles copied from and to distinct places, as the undo copies are.
void BM_TileMemcpy(benchmark::State& state) {
  static std::vector<uint32_t> from(size_t(kTiles) * kTileWords, 1), to(size_t(kTiles) * kTileWords, 0);
  int next = 0;
  for (auto _ : state) {
    std::memcpy(to.data() + size_t(next) * kTileWords, from.data() + size_t(next) * kTileWords, kTileBytes);
    benchmark::DoNotOptimize(to.data());
    next = (next + 1) % kTiles;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTileBytes));
}
BENCHMARK(BM_TileMemcpy);

}  // namespace
