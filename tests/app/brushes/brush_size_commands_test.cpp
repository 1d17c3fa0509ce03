// The size, opacity and grain keys: sizes stay within 1..300 pixels, a run of size keys rebuilds
// the brush once a quarter second after the last, the opacity steps change width around 10 %,
// grain stays within 0..1, and tools that do not paint with brushes ignore opacity and grain.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "RecordedSizes.h"
#include "ScopedRestore.h"
#include "app/brushes/BrushSizeCommands.h"
#include "app/menus/CommandsTable.h"
#include "app/core/Prefs.h"
#include "base/Clock.h"
#include "brushlibrary/settings/BrushBuildTest.h"
#include "brushlibrary/settings/BrushSizeSettings.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "docwindow/tools/Tool.h"
#include "docwindow/tools/ToolSelector.h"
#include "picture/commands/LayerAttributeOps.h"
#include "picture/hooks/ScopedHook.h"
#include "scripting/sessions/SessionChannel.h"

namespace {

int g_builds = 0;
short CountingBuild(bool) {
  ++g_builds;
  built_bdef = bdef;
  return 0;
}

class StillTool : public CTool {};  // paints with no brush

class BrushKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The brush tool, whichever tool an earlier test left current: the keys act only for a
    // tool that paints with brushes.
    CToolSelector::Instance().SwapCurrentTool(nullptr);
    g_builds = 0;
    bdef = BrushDefinition{};
    built_bdef = bdef;
    set_build_brush_enabled(true);
  }
  void TearDown() override {
    set_build_brush_enabled(true);
    CToolSelector::Instance().SwapCurrentTool(nullptr);
  }
  static void Run(const char* key) {
    ASSERT_EQ(execute_command(key, CMDParams(0, 0, true)), CommandStatus::ran) << key;
  }
  static double Radius() { return double(bdef.radius); }
  static int OpacityPercent() { return int(std::lround(get_brush_opacity(false) * 100)); }

  ScopedRestore<BrushDefinition> bdef_{bdef};
  ScopedRestore<BrushDefinition> built_{built_bdef};
  ScopedRestore<long> maxLog_{pdw_max_radius_log};
  ScopedRestore<long> opacity_{global_opacity};
  ScopedRestore<long> grain_{global_grain};
  ScopedRestore<float> step_{prefs.brush_size_step};
  ScopedHook<short (*)(bool)> build_{variant_switch_hooks().build_brush, &CountingBuild};
};

TEST_F(BrushKeysTest, SizeStepsStayWithinOneAndThreeHundredPixels) {
  struct Case {
    double start;
    float step;
    const char* key;
    double size;
  } const cases[] = {
      {299, 5, "MenuOther|Increase_Brush_Size", 300},
      {3, 5, "MenuOther|Decrease_Brush_Size", 1},
      {20, 2, "MenuOther|Increase_Brush_Size_By10", 40},
      {100, 1.5f, "MenuOther|Decrease_Brush_Size_By10", 85},
      {250, 10, "MenuOther|Increase_Brush_Size_By10", 300},
  };
  for (const Case& c : cases) {
    set_max_radius(std::lround(c.start * 65536), false);
    prefs.brush_size_step = c.step;
    Run(c.key);
    EXPECT_NEAR(Radius(), c.size, 0.01) << c.key << " from " << c.start;
  }
}

// Ten presses 0.2 s apart: each applies its step and is recorded; the brush is built once, 15
// ticks after the last press, and the final size is recorded once more.
TEST_F(BrushKeysTest, ARunOfSizeKeysRebuildsOnceAfterTheKeysRest) {
  static platform::TimerList timers;
  platform::FakeClock clock(1000);
  platform::ClockOverride useClock(clock);
  CBrushSizeCMDHelper helper([]() -> platform::TimerList* { return &timers; });
  auto recording = open_memory_writer(true);
  set_max_radius(10 * 65536, false);
  built_bdef = bdef;
  const auto fire = [&] { timers.fireDue(clock.ticks()); };

  for (int press = 1; press <= 10; ++press) {
    helper.ChangeBrushRadiusDelayed(1.0);
    EXPECT_NEAR(Radius(), 10 + press, 0.01);
    EXPECT_FALSE(get_build_brush_enabled());
    if (press < 10) {
      clock.advance(200);
      fire();
    }
  }
  EXPECT_EQ(g_builds, 0);
  const std::uint64_t last = clock.ticks();
  while (clock.ticks() < last + CBrushSizeCMDHelper::kDelayTicks - 1) clock.advance(1);
  fire();
  EXPECT_EQ(g_builds, 0);
  EXPECT_TRUE(helper.armed());
  while (clock.ticks() < last + CBrushSizeCMDHelper::kDelayTicks) clock.advance(1);
  fire();
  EXPECT_EQ(g_builds, 1);
  EXPECT_FALSE(helper.armed());
  EXPECT_TRUE(get_build_brush_enabled());
  const std::vector<std::int32_t> sizes = RecordedSizes(*recording);
  ASSERT_EQ(sizes.size(), 11u);
  EXPECT_EQ(sizes[9], sizes[10]);
  EXPECT_NEAR(sizes[10] / 65536.0, 20, 0.01);
  clock.advance(5000);
  fire();
  EXPECT_EQ(g_builds, 1);
}

// Without an event loop nothing could turn building back on: the brush is built at once.
TEST_F(BrushKeysTest, WithoutAnEventLoopTheBrushBuildsAtOnce) {
  CBrushSizeCMDHelper helper([]() -> platform::TimerList* { return nullptr; });
  helper.ChangeBrushRadiusDelayed(3.0);
  EXPECT_EQ(g_builds, 1);
  EXPECT_TRUE(get_build_brush_enabled());
  EXPECT_FALSE(helper.armed());
}

TEST_F(BrushKeysTest, OpacityStepsAreFinerBelowTenPercent) {
  struct Case {
    const char* before;  // a Set_Opacity key, or null for the percentage below
    int start;
    const char* key;
    int after;
  } const cases[] = {
      {nullptr, 9, "MenuOther|Increase_Brush_Opacity", 10},
      {"MenuOther|Set_Opacity_to_10%", 10, "MenuOther|Increase_Brush_Opacity", 20},
      {"MenuOther|Set_Opacity_to_10%", 10, "MenuOther|Decrease_Brush_Opacity", 9},
      {"MenuOther|Set_Opacity_to_100%", 100, "MenuOther|Increase_Brush_Opacity", 100},
      {"MenuOther|Set_Opacity_to_50%", 50, "MenuOther|Decrease_Brush_Opacity", 40},
      {nullptr, 1, "MenuOther|Decrease_Brush_Opacity", 0},
      {nullptr, 0, "MenuOther|Decrease_Brush_Opacity", 0},
  };
  for (const Case& c : cases) {
    if (c.before) Run(c.before);
    else SetOpacityTo(float(c.start));
    ASSERT_EQ(OpacityPercent(), c.start) << c.key;
    Run(c.key);
    EXPECT_EQ(OpacityPercent(), c.after) << c.key << " from " << c.start;
  }
}

TEST_F(BrushKeysTest, GrainStaysWithinZeroAndOne) {
  struct Case {
    double start;
    const char* key;
    double after;
  } const cases[] = {
      {0.98, "MenuOther|Increase_Brush_Grain", 1.0},
      {0.02, "MenuOther|Decrease_Brush_Grain", 0.0},
      {0.5, "MenuOther|Increase_Brush_Grain", 0.55},
  };
  for (const Case& c : cases) {
    set_brush_grain(std::lround(c.start * 65536), false);
    Run(c.key);
    EXPECT_NEAR(get_brush_grain(false), c.after, 1e-4) << c.key << " from " << c.start;
  }
}

TEST_F(BrushKeysTest, AToolWithoutABrushIgnoresOpacityAndGrain) {
  SetOpacityTo(30);
  set_brush_grain(0x8000, false);
  auto still = std::make_unique<StillTool>();
  still->SetToolId(11);
  CToolSelector::Instance().SwapCurrentTool(std::move(still));
  for (const char* key : {"MenuOther|Set_Opacity_to_80%", "MenuOther|Increase_Brush_Opacity",
                          "MenuOther|Increase_Brush_Grain", "MenuOther|Decrease_Brush_Grain"})
    Run(key);
  EXPECT_EQ(OpacityPercent(), 30);
  EXPECT_EQ(global_grain, 0x8000);
}

// With the Layer Adjuster current the opacity keys set the layers' opacity instead, stepping
// from the brush's opacity; a layer opacity of 0 is stored as fully opaque.
TEST_F(BrushKeysTest, TheLayerAdjusterTakesTheOpacityKeysForTheLayers) {
  const std::int32_t keptLayerOpacity = floater_opacity_value();
  auto adjuster = std::make_unique<StillTool>();
  adjuster->SetToolId(2);
  CToolSelector::Instance().SwapCurrentTool(std::move(adjuster));
  struct Case {
    double brush;  // the brush's opacity
    const char* key;
    std::int32_t layer;  // 16.16
  } const cases[] = {
      {0.3, "MenuOther|Set_Opacity_to_50%", 0x8000},       {0.3, "MenuOther|Set_Opacity_to_100%", 0x10000},
      {0.01, "MenuOther|Decrease_Brush_Opacity", 0x10000},  // 0 %: opaque
      {0.05, "MenuOther|Decrease_Brush_Opacity", 2621},     // 4 %
      {0.5, "MenuOther|Increase_Brush_Opacity", 39322},     // 60 %, rounded
  };
  for (const Case& c : cases) {
    set_brush_opacity(std::lround(c.brush * 65536), false);
    const long brush = global_opacity;
    set_floater_opacity(0x4000);
    Run(c.key);
    EXPECT_EQ(floater_opacity_value(), c.layer) << c.key << " from " << c.brush;
    EXPECT_EQ(global_opacity, brush) << "the brush keeps its opacity";
  }
  set_floater_opacity(keptLayerOpacity);
}

}  // namespace
