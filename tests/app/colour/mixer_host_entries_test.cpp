// The brush engine reaches the colour mixer through its host entries 65 to 70, and asks through
// entry 64 whether the brush tool draws straight segments.

#include <gtest/gtest.h>

#include "app/brushes/BrushEngineHost.h"
#include "colour_mixer/ColorMixCanvas.h"
#include "docwindow/brushtool/BrushTool.h"

namespace {

TEST(MixerHostEntries, TheSixEntriesLeadToTheMixer) {
  const TessaryGlobalFunctions f = brush_engine_host_functions();
  EXPECT_EQ(f.InvalidateMixerWells, &InvalidateMixerWells);
  EXPECT_EQ(f.GetMixerBrushWells, &GetMixerBrushWells);
  EXPECT_EQ(f.CopyToMixerBrushWells, &CopyToMixerBrushWells);
  EXPECT_EQ(f.CopyTo2DMixerBrushWells, &CopyTo2DMixerBrushWells);
  EXPECT_EQ(f.ChargeWellFromMixer, &ChargeWellFromMixer);
  EXPECT_EQ(f.MixerWellColor, &MixerWellColor);
}

TEST(MixerHostEntries, EntrySixtyFourFollowsTheBrushToolsDrawingStyle) {
  const TessaryGlobalFunctions f = brush_engine_host_functions();
  ASSERT_NE(f.get_draw_style_brush_value, nullptr);
  external_set_draw_style_brush(true);
  EXPECT_EQ(f.get_draw_style_brush_value(), 1);
  external_set_draw_style_brush(false);
  EXPECT_EQ(f.get_draw_style_brush_value(), 0);
}

}  // namespace
