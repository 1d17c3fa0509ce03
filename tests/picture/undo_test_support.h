// Shared set-up of the undo tests: a fresh pool of frames per test, a document made current, a
// tile budget that the test may shrink until planes page, and whole-plane snapshots.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "picture/model/UndoFrame.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture_test_support.h"
#include "raster/RIP.h"
#include "raster/tiles/TileManager.h"
#include "TileBudget.h"

namespace picturetest {

inline void set_tile_budget(uint32_t tiles) { testtiles::SetTileBudget(tiles); }

// A value that names its plane, position and version, so a misplaced or stale pixel shows.
inline uint32_t pattern(int plane, int x, int y, uint32_t version) {
  return (uint32_t(y) * 7919u + uint32_t(x) * 104729u + uint32_t(plane) * 15485863u + version * 2654435761u) |
         1u;
}

inline std::vector<uint32_t> snapshot(IPictureDatabase* d, int height, int width) {
  std::vector<uint32_t> all(size_t(height) * size_t(width));
  for (int v = 0; v < height; ++v) d->pb_get(v, 0, width, all.data() + size_t(v) * size_t(width));
  return all;
}

inline void paint(IPictureDatabase* d, int plane, Rect r, uint32_t version) {
  std::vector<uint32_t> row(size_t(r.right - r.left));
  for (int v = r.top; v < r.bottom; ++v) {
    for (int h = r.left; h < r.right; ++h) row[size_t(h - r.left)] = pattern(plane, h, v, version);
    d->pb_put(v, r.left, r.right - r.left, row.data());
  }
}

class UndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_tile_budget(512);
    ASSERT_TRUE(init_undo_vector(kUndoPoolCapacity));
    doc = make_document(480, 720, 0xFF000000);
  }
  void TearDown() override {
    delete doc;
    for (canvas* d : extra) delete d;
    canvas::main_buffer = nullptr;
    release_undo_vector();
    ITileManager* m = ITileManager::instance();
    m->free_mem(int64_t(1) << 40);
    m->close_temp_file();
    set_tile_budget(512);
  }
  canvas* another_document() {
    canvas* current = canvas::main_buffer;
    extra.push_back(make_document(240, 240, 0));
    canvas::main_buffer = current;
    return extra.back();
  }
  // The frame counts of the two stacks.
  std::pair<int, int> stacks(canvas* d) const {
    return {countqueue(&d->undo_list), countqueue(&d->redo_list)};
  }

  HostLog log;
  canvas* doc = nullptr;
  std::vector<canvas*> extra;
};

}  // namespace picturetest
