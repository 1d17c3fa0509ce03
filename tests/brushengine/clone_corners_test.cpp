// The clone source's control points on its corners: a document at its size, a pattern of the
// library at its scale, awaited destination points taking the same corners, no source resetting
// every point, and the clone points' display told each time.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ScopedRestore.h"
#include "brushengine/clone/CloneCorners.h"
#include "brushengine/core/BrushEngineState.h"
#include "picture/hooks/DisplayHooks.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "raster/RIP.h"

namespace {

class RasterEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(RIP_init()); }
};
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new RasterEnvironment);

std::vector<short> refreshed;
picture* pattern = nullptr;
std::int32_t scale = 0x10000;

class CloneCornersTest : public ::testing::Test {
 protected:
  CloneCornersTest() {
    refreshed.clear();
    palette_hooks().update_void_dispatcher = [](short category, bool) { refreshed.push_back(category); };
    display_hooks().current_pattern = [] { return pattern; };
    display_hooks().pattern_scale = [] { return scale; };
    pattern = nullptr;
    clone_max = 4;
  }
  ~CloneCornersTest() override { dispose_picture_scrap(source); }

  layer* source = make_picture_scrap(250, 300, 0);
  ScopedRestore<BrushEngineState> engine{brush_engine_state};
  ScopedRestore<picture*> current{clone_source};
  ScopedRestore<PaletteHooks> palettes{palette_hooks()};
  ScopedRestore<DisplayHooks> display{display_hooks()};
};

// The far corner (index 2) in both forms, for the document and for the library's pattern.
TEST_F(CloneCornersTest, TheFarCornerIsTheSourcesOrThePatternsAtItsScale) {
  struct Case {
    const char* what;
    bool is_pattern;
    std::int32_t scale;
    double x, y;  // the far corner
    short h, v;   // its whole-pixel form
  } const cases[] = {
      {"a document", false, 0x20000, 299, 249, 299, 249},
      {"the pattern at its size", true, 0x10000, 299, 249, 299, 249},
      {"the pattern at half its size", true, 0x20000, 149, 124, 149, 124},
      {"the pattern at twice its size", true, 0x8000, 599, 499, 599, 499},
      {"the pattern at three times, by a scale a little over a third", true, 0x5555, 899.0137, 749.0114, 899,
       749},
      {"the pattern at two thirds: whole pixels rounded", true, 0x18000, 199, 165.6667, 199, 166},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clone_source = source;
    pattern = c.is_pattern ? source : nullptr;
    scale = c.scale;
    set_clone_src_cp_to_corners();
    EXPECT_NEAR(clone_src[2].x, c.x, 1e-3);
    EXPECT_NEAR(clone_src[2].y, c.y, 1e-3);
    EXPECT_EQ(clone_org_h[2], c.h);
    EXPECT_EQ(clone_org_v[2], c.v);
    // Clockwise from the top left.
    EXPECT_EQ(clone_src[0].x, 0.0);
    EXPECT_EQ(clone_src[1].x, clone_src[2].x);
    EXPECT_EQ(clone_src[1].y, 0.0);
    EXPECT_EQ(clone_src[3].y, clone_src[2].y);
    EXPECT_EQ(clone_org_v[3], c.v);
    EXPECT_EQ(clone_cnt, clone_max);
  }
}

// Awaited destination points take the source's corners; points already set stay.
TEST_F(CloneCornersTest, AwaitedDestinationPointsTakeTheCorners) {
  clone_source = source;
  clone_dest_h[2] = 7;
  clone_awaiting = 0;
  set_clone_src_cp_to_corners();
  EXPECT_EQ(clone_dest_h[2], 7) << "not awaited";
  clone_awaiting = 4;
  set_clone_src_cp_to_corners();
  EXPECT_EQ(clone_awaiting, 0);
  EXPECT_EQ(clone_dest_h[2], 299);
  EXPECT_EQ(clone_dest[2].y, 249.0);
}

// Without a source nothing counts as set, every destination point is awaited and the offsets are
// zero; the display of the points is told either way.
TEST_F(CloneCornersTest, WithoutASourceEveryPointIsReset) {
  clone_source = nullptr;
  clone_cnt = 3;
  clone_awaiting = 1;
  clone_delta_h = clone_delta_v = 5;
  master_clone_delta_h = master_clone_delta_v = -6;
  set_clone_src_cp_to_corners();
  EXPECT_EQ(clone_cnt, 0);
  EXPECT_EQ(clone_awaiting, 4);
  EXPECT_EQ(clone_delta_h | clone_delta_v | master_clone_delta_h | master_clone_delta_v, 0);
  clone_source = source;
  set_clone_src_cp_to_corners();
  EXPECT_EQ(refreshed, (std::vector<short>{281, 281}));
}

}  // namespace
