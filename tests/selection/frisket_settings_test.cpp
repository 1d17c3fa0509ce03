// The settings around the selection: the draw mode the controls read, clearing with the clear
// button (the draw mode goes to 0 only with the last rendered path), feathering only the selected
// paths and refusing a raster selection, and the mask colour.
#include <gtest/gtest.h>

#include <vector>

#include "ScopedRestore.h"
#include "frisket_test_support.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/paths/FrisketLists.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketSet.h"
#include "selection/paths/FrisketSettings.h"

namespace {

using namespace frisket_test;

class FrisketSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    alerts.clear();
    picture_hooks().stop_alert = [](short id) { alerts.push_back(id); };
    doc = new canvas;
    doc->is_document = true;
    doc->height = 60;
    doc->width = 60;
    doc->bounds = {0, 0, 60, 60};
    ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0xFF000000, kTileDataColour));
    init_edges(doc);
    canvas::main_buffer = doc;
  }
  void TearDown() override {
    free_frisket_queue(&doc->friskets);
    cleanup_edges(doc);
    delete doc;
  }
  frisket* Add(frisket* f) {
    insqueue(doc->friskets.prev, f);
    return f;
  }
  static inline std::vector<short> alerts;
  ScopedRestore<canvas*> current{canvas::main_buffer};
  ScopedRestore<PictureHooks> hooks{picture_hooks()};
  ScopedRestore<int32_t> feather{feather_radius};
  ScopedRestore<uint32_t> colour{frisket_color};
  canvas* doc = nullptr;
};

TEST_F(FrisketSettings, DrawModeZeroKeepsTheInvertedFlag) {
  doc->selection_limits_drawing = 1;
  doc->draw_outside_selection = 1;
  EXPECT_EQ(get_pencil_value(), 2);
  doc->selection_limits_drawing = 0;
  EXPECT_EQ(get_pencil_value(), 0);
  EXPECT_EQ(doc->draw_outside_selection, 1) << "kept for when the selection holds painting again";
  canvas::main_buffer = nullptr;
  EXPECT_EQ(get_pencil_value(), 0);
}

TEST_F(FrisketSettings, ClearingKeepsTheDrawModeUnlessTheLastRenderedPathWent) {
  struct Case {
    char const* what;
    uint16_t picked, other;
    int mode_after;
  } const cases[] = {
      {"an outlined path cleared, a rendered one stays", kFrisketSelected, kFrisketRendered, 2},
      {"the rendered path cleared", kFrisketSelected | kFrisketRendered, 0, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    free_frisket_queue(&doc->friskets);
    Add(Outline({{5, 5}, {20, 5}, {20, 20}, {5, 20}}, c.picked));
    Add(Outline({{30, 30}, {50, 30}, {50, 50}, {30, 50}}, c.other));
    doc->selection_limits_drawing = 1;
    doc->draw_outside_selection = 1;
    frisket_clear_btn_proc();
    ASSERT_EQ(doc->friskets.next, doc->friskets.prev) << "one path left";
    EXPECT_EQ(static_cast<frisket*>(doc->friskets.next)->flags, c.other);
    EXPECT_EQ(doc->drawing_mode(), c.mode_after);
    EXPECT_TRUE(doc->changed);
  }
}

TEST_F(FrisketSettings, FeatheringGoesToTheSelectedPathsOnly) {
  frisket* picked = Add(Outline({{5, 5}, {20, 5}, {20, 20}, {5, 20}}, kFrisketSelected | kFrisketRendered));
  frisket* other = Add(Outline({{30, 30}, {50, 30}, {50, 50}, {30, 50}}, kFrisketRendered));
  other->feather_radius = 1 << 16;
  feather_radius = 3 << 16;
  feather_sel_respond_proc();
  EXPECT_EQ(picked->feather_radius, 3 << 16);
  EXPECT_EQ(other->feather_radius, 1 << 16);
  EXPECT_TRUE(alerts.empty());
  // A selection made of pixels has no paths to feather.
  doc->mask_selection = 1;
  feather_radius = 5 << 16;
  set_feather(doc);
  EXPECT_EQ(alerts, std::vector<short>{kAlertFeatherRaster});
  EXPECT_EQ(feather_radius, 0);
  EXPECT_EQ(picked->feather_radius, 3 << 16);
}

TEST_F(FrisketSettings, TheMaskColourKeepsItsLowThreeBytes) {
  EXPECT_EQ(frisket_color, 0x00FF0000u) << "red at start";
  set_mask_color(0xFF336699u);
  EXPECT_EQ(frisket_color, 0x00336699u);
}

}  // namespace
