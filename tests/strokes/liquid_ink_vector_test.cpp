// A bristle's run of liquid-ink metaballs read back from the layer's planes: the spacing along the
// path and the shortfall carried to the next call, a path too short to lay anything, the cap on
// one call's metaballs, the soften argument from the interpolated or the end pressure, and the
// types that lay nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "ScopedRestore.h"
#include "TestHost.h"
#include "brushengine/stores/BristlePoints.h"
#include "raster/RIP.h"
#include "raster/RandomStreams.h"
#include "strokes/MediaLayers.h"

namespace {

constexpr int32_t kOne = 0x10000;

float AsFloat(uint32_t v) {
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}

class InkVector : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(RIP_init()); }
  void SetUp() override {
    ink = liquid_ink_layer::Create(kSide, kSide, 0x00FFFFFF);
    ASSERT_NE(ink, nullptr);
    doc.is_document = true;
    doc.height = doc.width = kSide;
    ASSERT_TRUE(make_picture_plane(&doc, kColourPlane, 0, kTileDataColour));
    host.main_drawing_buffer = &doc;
    host.main_drawing_picture = ink;
    // Hard discs of radius 1 x 2 x 1 = 2, one every 2 x 5 = 10 pixels, at full volume.
    host.bdef.liquid_ink_type = 2;
    host.bdef.volume = 1;
    host.bdef.min_volume = 1;
    host.bdef.volume_animator = kAnimatorNone;
    host.bdef.smoothness = 0;
    host.bdef.bristle_fraction = 1;
    host.bdef.feature_size = 2;
    host.bdef.advance = 5;
    host.bdef.random_size = 0;
    host.bdef.random_volume = 0;
    host.bsr.selection_mode = 1;
    row.assign(kSide + 1, 0);
    scan.assign(kSide + 1, 0);
    soften.assign(30000, 0);
    liquid_ink_layer::gRowVal1 = row.data();
    liquid_ink_layer::gScanBuf = scan.data();
    liquid_ink_layer::gSoftenBuf = soften.data();
    liquid_ink_layer::gSoftenBufSize = 30000;
    bristle.sizeFactor = 1;
    bristle.load = 1;
  }
  void TearDown() override { dispose_picture_scrap(ink); }

  float depth(int x, int y) { return AsFloat(ink->plane(kDepthPlane)->GetPixel(y, x)); }
  // The bristle walks from where its state stands to (x, y) at `pressure`.
  Rect walk(float x, float y, float pressure = 1) {
    point.x = int32_t(std::lround(x * kOne));
    point.y = int32_t(std::lround(y * kOne));
    point.pressure = int32_t(std::lround(pressure * kOne));
    BrushTrackingState bts;
    bts.point = &point;
    Rect changed;
    ink->RenderLiquidInkVector(&state, &bts, &bristle, 0, 0, 0, 0x00336699u, changed);
    return changed;
  }

  static constexpr short kSide = 200;
  TestHost host;
  canvas doc;
  liquid_ink_layer* ink = nullptr;
  std::vector<uint32_t> row, scan, soften;
  TVectorizationState state{20, 50, 1, 0, 0, 0, 0};
  TBristlePoint bristle;
  BrushSavePnt point;
  ScopedRestore<StrokesState> keep{strokes_state};
};

TEST_F(InkVector, MetaballsAreSpacedAlongThePathAndTheShortfallIsCarried) {
  // From x 20 to 45: metaballs at 20 (to_next 0), 30 and 40; 5 pixels short of the next one.
  const Rect r = walk(45, 50);
  for (int x : {20, 30, 40}) EXPECT_EQ(depth(x, 50), 0.5f) << x;
  for (int x : {25, 35, 45}) EXPECT_EQ(depth(x, 50), -0.5f) << x;
  EXPECT_FLOAT_EQ(state.to_next, 5);
  EXPECT_FLOAT_EQ(state.x, 45);
  EXPECT_EQ(r.left, 18);
  EXPECT_EQ(r.right, 42);
  // The next call lays its first metaball 5 pixels on, at 50.
  walk(55, 50);
  EXPECT_EQ(depth(50, 50), 0.5f);
  EXPECT_EQ(depth(55, 50), -0.5f);
}

TEST_F(InkVector, APathShorterThanTheStepLaysNothingAndShortensIt) {
  state.to_next = 8;
  const Rect r = walk(25, 50);
  EXPECT_EQ(r.top, 32767);
  EXPECT_EQ(r.right, -32768);
  EXPECT_FLOAT_EQ(state.to_next, 3);
  EXPECT_EQ(depth(20, 50), -0.5f);
  EXPECT_EQ(depth(25, 50), -0.5f);
}

TEST_F(InkVector, TypesThatLayNothingStillWalkThePath) {
  for (int16_t type : {0, 10}) {
    host.bdef.liquid_ink_type = type;
    state = TVectorizationState{20, 50, 1, 0, 0, 0, 0};
    const Rect r = walk(45, 50);
    EXPECT_EQ(r.left, 32767) << type;
    EXPECT_EQ(depth(20, 50), -0.5f) << type;
    EXPECT_FLOAT_EQ(state.to_next, 5) << type;
  }
}

TEST_F(InkVector, OneCallLaysAtMost10001Metaballs) {
  // A step of 0.001 pixel along 20 pixels: 20000 positions wanted, 10001 laid, each adding
  // 0.001 of ink where the discs overlap; the rest of the path is carried as a debt.
  host.bdef.advance = 0.0005f;
  host.bdef.volume = 0.001f;
  host.bdef.min_volume = 1;
  walk(40, 50);
  // The metaballs reach from 20 to 20 + 10000 x 0.001 = 30: x 35 lies beyond them.
  EXPECT_GT(depth(25, 50), 1.0f);
  EXPECT_EQ(depth(35, 50), -0.5f);
  EXPECT_LT(state.to_next, -9.0f);
  EXPECT_FLOAT_EQ(state.x, 40);
}

TEST_F(InkVector, SoftenFollowsTheInterpolatedOrTheEndPressure) {
  // Stripes of ink under the path; pressure falls from 1 to 0 along it. SoftenInkOnly (5) softens
  // the first metaball by 10 x the pressure there (1.0): the stripes blur. PresoftenedInkPlusColor
  // (9) softens every metaball by 10 x the end pressure (0), which leaves them; its ink is added.
  const struct {
    int16_t type;
    bool first_changes;
  } cases[] = {{5, true}, {9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    for (int y = 0; y < kSide; ++y) {
      std::vector<uint32_t> stripes(kSide);
      for (int x = 0; x < kSide; ++x) {
        const float v = x % 2 ? 1.0f : -0.5f;
        std::memcpy(&stripes[size_t(x)], &v, sizeof v);
      }
      ink->depth_db->pb_put(y, 0, kSide, stripes.data());
    }
    host.bdef.liquid_ink_type = c.type;
    host.bdef.feature_size = 4;  // radius 4, a step of 20
    state = TVectorizationState{21, 51, 1, 0, 0, 0, 0};
    walk(121, 51, 0);
    if (c.first_changes) EXPECT_NE(depth(22, 52), -0.5f) << "softened at full pressure";
    else EXPECT_EQ(depth(22, 52), 0.5f) << "not softened, one metaball's ink added";
  }
}

}  // namespace
