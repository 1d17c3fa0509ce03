// The nozzle state the stroke driver hands the image hose: the engine's view is rebuilt for every
// point, yet the sequential rank's counter and the grown row buffers stay with the state from
// point to point; giving the buffers back leaves the next item to grow them again.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ScopedRestore.h"
#include "StoreFixture.h"
#include "brushengine/ImageHose.h"
#include "brushengine/core/BrushEngineState.h"
#include "raster/combine/CombineSetup.h"
#include "strokes/NozzleParams.h"

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int kItem = 8;

class Nozzle : public storetest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    host.functions.fc_max_mask_flat = [](uint32_t* dst, uint32_t* src, short count) {
      for (int i = 0; i < count; ++i) dst[i] = src[i];
    };
    host.Install();
    host.bdef.opacity_animator = kAnimatorNone;
    host.bdef.grain_animator = kAnimatorNone;
    // One row of three items, item k all of colour k + 1.
    state.nozzle = make_picture_scrap(kItem, 3 * kItem, 0);
    layers.push_back(state.nozzle);
    std::vector<uint32_t> row(3 * kItem);
    for (int x = 0; x < 3 * kItem; ++x) row[size_t(x)] = uint32_t(x / kItem + 1);
    for (int y = 0; y < kItem; ++y) state.nozzle->color_db->pb_put(y, 0, 3 * kItem, row.data());
    state.cols = 3;
    state.item_width = state.item_height = kItem;
    state.rank_items[0] = 3;
    state.index_rank = 1;
  }
  void TearDown() override {
    release_nozzle_buffers(state);
    StoreTest::TearDown();
  }
  // One point of a stroke: the driver's fresh view of the state, one sequential item laid.
  int LayAt(int x, int y) {
    StructuredCloneParams params = structured_clone_params(state);
    long pos[2] = {long(x) * kOne, long(y) * kOne};
    Rect laid{};
    EXPECT_TRUE(structured_clone_store(doc.get(), pos, kSequentialRank, 0, 0, 0, kOne, &laid, true, params));
    return int(doc->color_db->GetPixel(y, x) & 0xFF) - 1;
  }

  NozzleState state;
  ScopedRestore<unsigned short> keep_opacity{IRIPCombine::float_combine_opacity};
  ScopedRestore<BrushEngineState> keep_engine{brush_engine_state};
};

TEST_F(Nozzle, TheSequentialCounterAndTheBuffersStayWithTheState) {
  const int want[] = {1, 2, 0, 1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(LayAt(40 + 20 * i, 40), want[i]) << "point " << i;
  EXPECT_EQ(state.last_rank[0], 1);
  EXPECT_GE(state.buffer_width, kItem);
  EXPECT_NE(state.buf, nullptr);
  release_nozzle_buffers(state);
  EXPECT_EQ(state.buf, nullptr);
  EXPECT_EQ(state.buffer_width, 0);
  // The next item grows them again and goes on from the counter.
  EXPECT_EQ(LayAt(40, 80), 2);
  EXPECT_NE(state.buf_3, nullptr);
}

}  // namespace
