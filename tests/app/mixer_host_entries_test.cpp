// The brush engine reaches the colour mixer through its host entries 65 to 70.

#include <gtest/gtest.h>

#include "app/BrushEngineHost.h"
#include "colour/mixer/ColorMixCanvas.h"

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

}  // namespace
