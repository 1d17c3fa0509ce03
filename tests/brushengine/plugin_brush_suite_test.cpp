// The plug-in brush suite: the engine fills its 32 slots and leaves the host's three; the kinds of
// set_vector_proc install their store and tile procedures (or refuse with 'PARM'); the packed
// brush parameters carry the variant's values at their offsets; a plug-in's general procedures take
// over a stroke's points.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ScopedRestore.h"
#include "TestHost.h"
#include "brushengine/PluginBrushSuite.h"
#include "brushengine/StrokeOutput.h"
#include "brushengine/stores/CloneStores.h"
#include "brushengine/stores/RegularTile.h"
#include "brushengine/stores/Stores.h"
#include "brushengine/stores/TileProcedures.h"

namespace {

constexpr int32_t kParm = 0x5041524D;  // "PARM"

void PluginVector(VectorBrushMessage*, BrushStateRec*) {}
void OtherVector(VectorBrushMessage*, BrushStateRec*) {}
// The host's own three entries, as the plug-in host would fill them.
int32_t AddBrush(_t_AIPluginOpaque*, void const*) { return 7; }
int32_t Track(void const*, canvas*, PluginTrackFirstProc, PluginTrackNextProc, PluginTrackEndProc) {
  return 7;
}
int32_t Enables(void*, int32_t) { return 7; }

struct SuiteTest : ::testing::Test {
  void SetUp() override {
    std::memset(&suite, 0, sizeof suite);
    suite.add_brush = AddBrush;
    suite.track = Track;
    suite.kdwSetBrushEnables = Enables;
    BrushEngine_kdwBrushInit(&suite);
  }
  TestHost host;
  AIBrushSuite suite;
  ScopedRestore<TileProc> keep_tile{tileproc};
  ScopedRestore<VectorProc> keep_vector{vectorproc};
  ScopedRestore<PluginFirstPointProc> keep_first{firstpointproc};
  ScopedRestore<PluginNextPointProc> keep_next{nextpointproc};
  ScopedRestore<PluginEndProc> keep_end{endproc};
};

TEST_F(SuiteTest, TheEngineFillsEverySlotButTheHosts) {
  const auto* slots = reinterpret_cast<void* const*>(&suite);
  for (int i = 0; i < 35; ++i) EXPECT_NE(slots[i], nullptr) << "slot " << i;
  EXPECT_EQ(suite.add_brush, &AddBrush);
  EXPECT_EQ(suite.track, &Track);
  EXPECT_EQ(suite.kdwSetBrushEnables, &Enables);
  EXPECT_EQ(suite.set_wet_undo_context(&suite), 0);
}

TEST_F(SuiteTest, SetVectorProcKinds) {
  struct Case {
    int kind;
    bool with_proc;
    int32_t result;
    StoreProc store;  // none: left as it was
    TileProc tile;
    bool vector_set;
  };
  const Case cases[] = {
      {0, true, kParm, nullptr, nullptr, false},
      {1, true, 0, pen_store, regular_tile, true},
      {2, true, 0, pen_store, grain_tile, true},
      {3, true, 0, clone_store, regular_clone_tile, true},
      {4, true, 0, clone_store, grain_clone_tile, true},
      {5, true, 0, wet_store, grain_wet_tile, true},
      {6, true, 0, pen_mask_store, regular_mask_tile, true},
      {7, true, 0, pen_mask_store, grain_mask_tile, true},
      {8, true, 0, nullptr, nullptr, true},
      {9, true, kParm, nullptr, nullptr, false},
      // Without a procedure: 'PARM', but the store and tile procedures stay changed.
      {1, false, kParm, pen_store, regular_tile, false},
      {8, false, kParm, nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    set_storeproc(eraser_store);
    tileproc = eraser_tile;
    vectorproc = OtherVector;
    EXPECT_EQ(suite.set_vector_proc(c.with_proc ? PluginVector : nullptr, BrushOtherProcTypes(c.kind)),
              c.result)
        << "kind " << c.kind;
    EXPECT_EQ(active_storeproc(), c.store ? c.store : eraser_store) << "kind " << c.kind;
    EXPECT_EQ(tileproc, c.tile ? c.tile : eraser_tile) << "kind " << c.kind;
    EXPECT_EQ(vectorproc, c.vector_set ? PluginVector : OtherVector) << "kind " << c.kind;
    VectorProc got = nullptr;
    suite.get_vector_proc(&got);
    EXPECT_EQ(got, vectorproc);
  }
}

TEST_F(SuiteTest, BrushParamsAtTheirOffsets) {
  // resat 1.0 gives 0 at 110 (round((1 - 1) x 65536)); 0 or below gives 0xFFFF; bleed 1.0 or more
  // gives 0xFFFF at 112, 0.25 gives 16384.
  struct Case {
    float resat, bleed;
    uint16_t at110, at112;
  };
  const Case cases[] = {
      {1.0f, 1.0f, 0, 0xFFFF},
      {0.0f, 0.25f, 0xFFFF, 16384},
      {0.75f, 1.5f, 16384, 0xFFFF},
      {-1, 0, 0xFFFF, 0},
  };
  host.bsr.cur_color = 0x00112233u;
  host.bsr.selection_mode = 3;
  host.bdef.base_angle = 1.5f;
  host.bdef.njitter = 12;
  host.bdef.rank3_animator = kAnimatorSequential;
  host.bdef.stroke_type = 2;
  host.bdef.turn = 0.5f;
  host.bdef.behavior_flags = 0x12345678u;
  for (const Case& c : cases) {
    host.bdef.resat = c.resat;
    host.bdef.bleed = c.bleed;
    uint8_t bytes[138];
    ASSERT_EQ(suite.kdwGetBrushParams(reinterpret_cast<BrushParams*>(bytes)), 0);
    auto at = [&bytes](size_t offset, size_t width) {
      uint32_t v = 0;
      std::memcpy(&v, bytes + offset, width);  // machine byte order
      return v;
    };
    EXPECT_EQ(at(110, 2), c.at110) << c.resat;
    EXPECT_EQ(at(112, 2), c.at112) << c.bleed;
    EXPECT_EQ(at(0, 4), 0x00112233u);
    EXPECT_EQ(at(16, 2), 3u);
    EXPECT_EQ(at(30, 4), 98304u);  // 1.5 x 65536
    EXPECT_EQ(at(66, 2), 0x5678u);
    EXPECT_EQ(at(102, 1), uint32_t(kAnimatorSequential));
    EXPECT_EQ(at(108, 2), 12u);
    EXPECT_EQ(at(132, 4), 32768u);
    EXPECT_EQ(at(136, 2), 2u);
  }
}

std::vector<int> calls;
void First(picture*, BrushTrackingState*) { calls.push_back(1); }
void Next(BrushTrackingState* bts) { calls.push_back(int(bts->velocity >> 16)); }
void End() { calls.push_back(-1); }

TEST_F(SuiteTest, GeneralProceduresTakeOverTheStroke) {
  ASSERT_EQ(suite.set_general_procs(First, Next, End), 0);
  PluginFirstPointProc f = nullptr;
  PluginNextPointProc n = nullptr;
  PluginEndProc e = nullptr;
  suite.get_general_procs(&f, &n, &e);
  EXPECT_EQ(f, First);
  EXPECT_EQ(n, Next);
  EXPECT_EQ(e, End);
  calls.clear();
  StrokeParams params;
  StructuredCloneParams clone;
  BrushSavePnt a, b;
  b.x = 5 << 16;
  BrushEngine_brush_first_point(&a, params, clone, false);
  BrushEngine_brush_next_point(&b, params, clone, false);
  BrushEngine_brush_draw_end();
  // The next point hands the segment's length (5 pixels) as the velocity.
  EXPECT_EQ(calls, (std::vector<int>{1, 5, -1}));
  suite.set_general_procs(nullptr, nullptr, nullptr);
}

}  // namespace
