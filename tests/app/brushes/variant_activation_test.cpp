// Activating the variant in bdef: a missing plug-in brush stops it with its alert, otherwise the
// old pen picture goes and the clone type follows; the switch gets the calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AlertRecorder.h"
#include "app/dialogs/Alerts.h"
#include "app/brushes/BrushEngineHost.h"
#include "app/brushes/VariantActivation.h"
#include "brushlibrary/variants/BrushCache.h"
#include "brushlibrary/settings/BrushControlsRefresh.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "colour/CurrentColors.h"
#include "raster/MemoryHelpers.h"
#include "strokes/CaptureState.h"
#include "strokes/CloneType.h"
#include "app/brushes/VariantSwitchHooks.h"

namespace {

class VariantActivation : public testing::Test {
 protected:
  void SetUp() override {
    SetAlertPresenter(&recorder_);
    prepare();
  }
  // A computed variant with clone type 4 read into bdef; the previous brush had a pen picture.
  void prepare() {
    zap_penpic();
    recorder_.shown.clear();
    recorder_.shownTexts.clear();
    bdef = BrushDefinition{};
    bdef.radius = 3;
    bdef.thinness = 1;
    bdef.dab_type = 5;
    bdef.clone_type = 4;
    clone_type = 0;
    penpic_body = FullNewHandle(4);
    penpic_nrows = penpic_ncols = 2;
  }
  void TearDown() override {
    zap_penpic();
    installed_variant.clear();
    SetAlertPresenter(nullptr);
  }
  AlertRecorder recorder_;
};

TEST_F(VariantActivation, AMissingPluginBrushStopsWithItsAlert) {
  struct Case {
    int16_t pen_type, stroke_type;
    bool plugin;
  } cases[] = {{99, 9, false}, {100, 0, true}, {0, 10, true}, {-1, -1, false}};
  for (const Case& c : cases) {
    prepare();
    installed_variant = "Ink Pen";
    bdef.pen_type = c.pen_type;
    bdef.stroke_type = c.stroke_type;
    char** picture = penpic_body;
    build_current_variant(true);
    if (c.plugin) {
      EXPECT_EQ(recorder_.shown, std::vector<short>{kAlertPluginBrushMissing});
      ASSERT_EQ(recorder_.shownTexts.size(), 1u);
      EXPECT_EQ(recorder_.shownTexts[0][2], "Ink Pen");
      EXPECT_EQ(penpic_body, picture);  // nothing of the old brush changed
      EXPECT_EQ(clone_type, 0);
    } else {
      EXPECT_TRUE(recorder_.shown.empty());
      EXPECT_EQ(penpic_body, nullptr);
      EXPECT_EQ(penpic_nrows, 0);
      EXPECT_EQ(clone_type, 4);
    }
  }
}

// Only a variant saved with its colours brings them; the colours stay opaque.
TEST_F(VariantActivation, ASaveColorsVariantBringsItsColours) {
  struct Case {
    uint32_t flags;
    bool brings;
  } cases[] = {{kPenSaveColors, true}, {0, false}, {~kPenSaveColors, false}};
  for (const Case& c : cases) {
    prepare();
    set_fg_bg_colors(0x000000, 0xFFFFFF);
    bdef.pen_control_flags = c.flags;
    bdef.foreground_color = 0xFF102030;
    bdef.background_color = 0x00C0B0A0;
    build_current_variant(false);
    EXPECT_EQ(fore_rgb_color, c.brings ? 0x102030u : 0u) << c.flags;
    EXPECT_EQ(back_rgb_color, c.brings ? 0xC0B0A0u : 0xFFFFFFu) << c.flags;
  }
  set_fg_bg_colors(0x000000, 0xFFFFFF);
}

TEST_F(VariantActivation, TheSwitchGetsActivationCacheAndPluginTest) {
  VariantSwitchHooks saved = variant_switch_hooks();
  app::install_variant_activation();
  EXPECT_EQ(variant_switch_hooks().build_current_variant, &build_current_variant);
  EXPECT_EQ(variant_switch_hooks().update_brush_cache, &update_brush_cache);
  ASSERT_NE(variant_switch_hooks().plugin_brush_is_loaded, nullptr);
  EXPECT_EQ(variant_switch_hooks().reset_interface, &reset_interface);
  EXPECT_FALSE(
      variant_switch_hooks().plugin_brush_is_loaded(reinterpret_cast<unsigned char const*>("\x03"
                                                                                           "Ink")));
  variant_switch_hooks() = saved;
  // The engine's builder asks for the pen picture again through its host.
  EXPECT_EQ(brush_engine_host_functions().try_reuse_dab_from_current_variant,
            &try_reuse_dab_from_current_variant);
}

}  // namespace
