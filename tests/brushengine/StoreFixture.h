// A document with undo for the store and tile-walk tests: the raster engine and a pool of undo
// frames, a 500 x 500 document (3 x 3 tiles) made current and the drawing picture, the host's
// touch_tile and picture size, square dabs of any coverage, and whole-plane snapshots.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "TestHost.h"
#include "TileBudget.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/core/PenSet.h"
#include "brushengine/core/PenSpans.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "raster/RIP.h"
#include "raster/RandomStreams.h"
#include "raster/tiles/TileManager.h"

namespace storetest {

// A dab of nrows x ncols coverage bytes, its hot spot at (hot_row, hot_column).
struct Dab {
  Dab(int nrows, int ncols, int hot_row, int hot_column, uint8_t coverage = 255)
      : bytes(sizeof(pen_header) + size_t(nrows) * size_t(ncols), coverage) {
    pen_header h;
    h.nrows = int16_t(nrows);
    h.ncols = int16_t(ncols);
    h.row_origin = int16_t(hot_row);
    h.col_origin = int16_t(hot_column);
    std::memcpy(bytes.data(), &h, sizeof h);
  }
  pen_header* pen() { return reinterpret_cast<pen_header*>(bytes.data()); }
  uint8_t* coverage() { return pen_coverage(pen()); }
  std::vector<uint8_t> bytes;
};

inline std::vector<uint32_t> snapshot(IPictureDatabase* d, int height, int width) {
  std::vector<uint32_t> all(size_t(height) * size_t(width));
  for (int v = 0; v < height; ++v) d->pb_get(v, 0, width, all.data() + size_t(v) * size_t(width));
  return all;
}

// A value per position and plane, so that a misplaced or stale pixel shows.
inline uint32_t pattern(int plane, int x, int y) {
  return (uint32_t(y) * 7919u + uint32_t(x) * 104729u + uint32_t(plane) * 15485863u) & 0x00FFFFFFu;
}

inline void fill_pattern(IPictureDatabase* d, int plane, int height, int width) {
  std::vector<uint32_t> row(static_cast<size_t>(width));
  for (int v = 0; v < height; ++v) {
    for (int h = 0; h < width; ++h) row[size_t(h)] = pattern(plane, h, v);
    d->pb_put(v, 0, width, row.data());
  }
}

// The vector method of the tests: every covered pixel of the run takes the coverage byte as its
// blue and 0xAB as its red, keeping its top byte.
inline void stamp(VectorBrushMessage* m, BrushStateRec*) {
  auto* dest = static_cast<uint32_t*>(m->dest);
  for (int i = 0; i < m->count; ++i)
    if (m->pen[i]) dest[i] = (dest[i] & 0xFF000000u) | 0x00AB0000u | m->pen[i];
}

class StoreTest : public ::testing::Test {
 protected:
  static constexpr short kSide = 500;

  // The raster engine draws its random tables on first use; an earlier test may have left the
  // generator on a seed of 0, on which it never moves again, so it gets a seed of its own.
  static void SetUpTestSuite() {
    const int32_t kept = rnd_seed();
    rnd_seed() = 12345;
    ASSERT_TRUE(RIP_init());
    rnd_seed() = kept;
  }
  void SetUp() override {
    testtiles::SetTileBudget(512);
    ASSERT_TRUE(init_undo_vector(kUndoPoolCapacity));
    doc = std::make_unique<canvas>();
    doc->is_document = true;
    doc->height = kSide;
    doc->width = kSide;
    doc->bounds = {0, 0, kSide, kSide};
    ASSERT_TRUE(make_picture_plane(doc.get(), kColourPlane, 0, kTileDataColour));
    fill_pattern(doc->color_db, 0, kSide, kSide);
    canvas::main_buffer = doc.get();
    host.main_drawing_picture = doc.get();
    host.main_drawing_buffer = doc.get();
    host.context.main_drawing_undo = &drawing_undo;
    host.functions.touch_tile = touch_tile;
    host.functions.kdwGetPictureSize = [](picture* p, short* rows, short* columns) -> int32_t {
      *rows = p->height;
      *columns = p->width;
      return 0;
    };
    host.functions.kdwTouchCanvas = []() -> int32_t {
      ++touched_canvas;
      return 0;
    };
    host.Install();
    touched_canvas = 0;
    saved_tileproc = tileproc;
    saved_vectorproc = vectorproc;
    saved_impastotileproc = impastotileproc;
    saved_impastovectorproc = impastovectorproc;
    vectorproc = stamp;
    undo_errors_in_operation = 0;
  }
  void TearDown() override {
    tileproc = saved_tileproc;
    vectorproc = saved_vectorproc;
    impastotileproc = saved_impastotileproc;
    impastovectorproc = saved_impastovectorproc;
    while (undo_stack_entry* f = top_undo_frame(doc.get())) unlink_and_dispose_undo(f);
    while (undo_stack_entry* f = top_redo_frame(doc.get())) unlink_and_dispose_undo(f);
    for (picture* l : layers) dispose_picture(l);
    canvas::main_buffer = nullptr;
    doc.reset();
    release_undo_vector();
    ITileManager::instance()->free_mem(int64_t(1) << 40);
  }

  // Opens the stroke's undo frame and turns undo saving on.
  void open_stroke_undo() {
    ASSERT_TRUE(init_undo(doc.get(), false, 1, nullptr));
    drawing_undo = 1;
  }

  std::vector<uint32_t> colour() { return snapshot(doc->color_db, kSide, kSide); }

  // A layer of the given kind at (top, left), with a colour plane of the pattern; freed after the
  // test.
  layer* make_layer(short top, short left, short height, short width, unsigned short kind) {
    layer* l = make_picture_scrap(height, width, 0);
    l->origin_v = top;
    l->origin_h = left;
    l->kind = kind;
    fill_pattern(l->color_db, 0, height, width);
    layers.push_back(l);
    return l;
  }

  static inline int touched_canvas = 0;
  std::vector<picture*> layers;
  TestHost host;
  std::unique_ptr<canvas> doc;
  uint8_t drawing_undo = 0;
  TileProc saved_tileproc = nullptr;
  VectorProc saved_vectorproc = nullptr;
  TileProc saved_impastotileproc = nullptr;
  VectorProc saved_impastovectorproc = nullptr;
};

}  // namespace storetest
