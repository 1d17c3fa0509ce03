// The shipped Watercolor painted end to end in the program started in process (InProcessProgram.h):
// its stroke makes a watercolour layer, the paint spreads at idle until the layer is dry, and one
// undo takes back the stroke with every pass it spread by. The screens after the stroke and after
// a fixed number of idle passes are compared with reviewed references; the program's generators
// are reset from one seed first, so the spreading is the same on every run.
// Run with JOT_WRITE_REFERENCES=1 to write the references anew (then look at them before keeping
// them).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "InProcessProgram.h"
#include "UnsavedMark.h"
#include "ReferenceScreens.h"
#include "StrokePath.h"
#include "app/commands/CommandsCurrentBrush.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "kvcore/KVRandom.h"
#include "picture/model/Canvas.h"
#include "platform/surfaces/ImageCompare.h"
#include "raster/RandomStreams.h"
#include "strokes/MediaLayers.h"

namespace {

using namespace inprocess;

// Premultiplied channels may differ this much from the reference: rounding in the dye tables,
// not paint that spread elsewhere.
constexpr int kTolerance = 8;
constexpr int kSeed = 271828;
// Idle passes before the second reference: enough for the spreading to show clearly.
constexpr int kIdlePasses = 12;

int Differing(const platform::Surface& a, const platform::Surface& b, int tolerance = 0) {
  return int(platform::countDifferingPixels(a, b, tolerance));
}

// The program's generators from one seed, as a replayed script resets them.
void SeedGenerators() {
  rnd_seed() = kSeed;
  eng_rnd_seed() = kSeed;
  for (IRandomInitializer* g : RandomResetController::instance()->Initializers()) g->Reset(kSeed);
}

water_color_layer* CurrentWatercolourLayer() {
  return canvas::main_buffer ? dynamic_cast<water_color_layer*>(canvas::main_buffer->current_layer) : nullptr;
}

class WatercolourEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    // The shipped Watercolor, as its preset button selects it.
    goto_brush_by_key(std::string(kPresetBrushCategory), "Watercolor");
    program.Settle();
    ASSERT_EQ(installed_variant, "Watercolor");
    ASSERT_EQ(CurrentWatercolourLayer(), nullptr) << "a new page holds no watercolour layer";
    kept_seeds = {rnd_seed(), eng_rnd_seed()};
    SeedGenerators();
  }
  void TearDown() override { rnd_seed() = kept_seeds[0], eng_rnd_seed() = kept_seeds[1]; }
  // One turn of the idle loop after the pen has rested a moment.
  void IdleTurn() {
    program.clock.advance(kSampleMs * 10);
    program.Settle();
  }

  Program program;
  std::array<int32_t, 2> kept_seeds{};
};

TEST_F(WatercolourEndToEnd, AStrokeSpreadsAtIdleAndOneUndoTakesItAllBack) {
  const platform::Surface before = program.Screen();
  program.Stroke(StrokeEvents(program, strokepath::Path(), false));
  water_color_layer* layer = CurrentWatercolourLayer();
  ASSERT_NE(layer, nullptr) << "the watercolour brush made its layer";
  EXPECT_FALSE(layer->is_dry);
  const platform::Surface stroke = program.Screen();
  EXPECT_GT(Differing(before, stroke), 200) << "the stroke paints";
  referencescreens::ExpectLikeReference(stroke, "watercolour-stroke.png", kTolerance);

  // Each idle turn spreads the wet paint: the screen keeps changing while the layer stays wet.
  platform::Surface last = stroke.clone();
  int changedTurns = 0;
  for (int pass = 0; pass < kIdlePasses; ++pass) {
    IdleTurn();
    platform::Surface now = program.Screen();
    if (Differing(last, now) > 0) ++changedTurns;
    last = std::move(now);
  }
  EXPECT_FALSE(layer->is_dry);
  EXPECT_GE(changedTurns, kIdlePasses / 2) << "the paint goes on spreading while the pen rests";
  EXPECT_GT(Differing(stroke, last), 50);
  referencescreens::ExpectLikeReference(last, "watercolour-idle.png", kTolerance);

  // One undo takes back the stroke and its spreading; redo brings the spread stroke back (and the
  // idle turn after the key spreads it one pass further: a little, nowhere far).
  program.Key('z', platform::kControl);
  EXPECT_TRUE(unsavedmark::UndoneExactly(before, program.Screen(), program.PageCloseBox()));
  program.Key('Z', platform::kControl | platform::kShift);
  const platform::Surface redone = program.Screen();
  const int painted = Differing(before, last);
  EXPECT_GT(Differing(before, redone), painted * 9 / 10) << "the stroke is back";
  EXPECT_LT(Differing(last, redone, 4 * kTolerance), painted / 10) << "one pass apart";
}

}  // namespace
