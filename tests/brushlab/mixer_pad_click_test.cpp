// A press in the mixer's pad view: the space bar and the command key zoom (out with the option key
// too), the space bar alone pans, any other press goes to the pad's tool; every press marks the
// mixer changed.
#include <gtest/gtest.h>

#include "ScopedRestore.h"
#include "brushlab/MixerPadClick.h"
#include "colour/MixerFlags.h"
#include "colour_mixer/MixerFixture.h"

namespace {

struct PressCase {
  const char* what;
  short modifiers;
  bool space;
  short cursor;
  float scale;      // after the press
  long tool;        // selected after the press
  uint32_t colour;  // the edited colour after the press
};

class MixerPadClick : public MixerPadTest, public ::testing::WithParamInterface<PressCase> {
 protected:
  ScopedRestore<MixerFlags> flags_{mixer_flags()};
};

TEST_P(MixerPadClick, ZoomsPansOrGoesToTheTool) {
  const PressCase& c = GetParam();
  ASSERT_TRUE(pad().EnsureSetUp());
  pad().SelectTool(kMixSampler);
  pad().SetCanvasColor(0xFF123456);
  colour_state.cur_rgb_color = nullptr;
  colour_state.fore_rgb_color = 0;
  mixer_flags() = {};
  const ColorMixView view = View(200, 200, 10, 20);
  ScriptedPointer::at = {120, 110};
  short cursor = -1;
  EXPECT_TRUE(MixerLButtonDown(view, Point{120, 110}, c.modifiers, c.space, 0, &cursor)) << c.what;
  EXPECT_EQ(cursor, c.cursor) << c.what;
  EXPECT_EQ(pad().Scale(), c.scale) << c.what;
  EXPECT_EQ(pad().SelectedTool(), c.tool) << c.what;
  EXPECT_EQ(EditedColour(), c.colour) << c.what;
  EXPECT_TRUE(mixer_flags().something_changed) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Presses, MixerPadClick,
    ::testing::Values(
        PressCase{"space and command zoom in", kMixerCommandKey, true, 208, 2.0f, kMixSampler, 0},
        PressCase{"with option, out", kMixerCommandKey | kMixerOptionKey, true, 209, 0.5f, kMixSampler, 0},
        PressCase{"space alone pans", 0, true, 205, 1.0f, kMixSampler, 0},
        // A bare pad samples as its background.
        PressCase{"no space: the sampler takes the colour", 0, false, 0, 1.0f, kMixSampler, 0x123456},
        PressCase{"command alone is the tool's", kMixerCommandKey, false, 0, 1.0f, kMixSampler, 0x123456}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
