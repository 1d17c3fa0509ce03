// The shipped Ink Camel painted end to end in the program started in process: on an image layer
// its stroke makes a liquid-ink layer, listed above that layer and current, and lays its ink there;
// the ink shows flat at amount 0 and as a lit relief at amount 2 under three lights, each screen
// like its reviewed reference.
// Run with JOT_WRITE_REFERENCES=1 to write the references anew (then look at them before keeping
// them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "SeededGenerators.h"
#include "StrokePath.h"
#include "app/commands/CommandsCurrentBrush.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "picture/model/Canvas.h"
#include "picture/tree/LayerCreate.h"
#include "picture/tree/LayerQueries.h"
#include "platform/surfaces/ImageCompare.h"
#include "brushes/Brush.h"
#include "kvcore/KVRandom.h"
#include "raster/RandomStreams.h"
#include "strokes/EmapImpasto.h"
#include "strokes/MediaLayers.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;
constexpr int32_t kSeed = 20261219;
constexpr std::size_t kEdgePixels = 1000;  // of the roughly 5,000 the ink covers

// Three lights: warm from the upper left, cool from the right, dim from below.
void ThreeLights(CEmap& e) {
  e.nlights = 3;
  e.lights[0] = illuminant{0, 4, 1.0f, -0.5f, 0.5f, 0.70710678f, 1.0f, 0.9f, 0.7f};
  e.lights[1] = illuminant{0, 5, 0.8f, 0.8f, 0.0f, 0.6f, 0.6f, 0.7f, 1.0f};
  e.lights[2] = illuminant{0, 2, 0.4f, 0.0f, -0.6f, 0.8f, 1.0f, 1.0f, 1.0f};
  e.init_lightvec();
  e.compute_map();
}

class LiquidInkEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    goto_brush_by_key("Liquid Ink", "Ink Camel");
    program.Settle();
    ASSERT_EQ(installed_variant, "Ink Camel");
  }
  // The ink layer drawn again at `amount` and the screen after it.
  platform::Surface At(liquid_ink_layer* ink, float amount) {
    ink->amount = amount;
    ink->m2d_draw_R(nullptr);
    canvas::main_buffer->Invalidate();
    program.Settle();
    return program.Screen();
  }

  Program program;
};

TEST_F(LiquidInkEndToEnd, AStrokeOnAnImageLayerMakesAnInkLayerLitUnderThreeLights) {
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  layer* image = do_new_floater(false, true, kNewLayerFill);
  ASSERT_NE(image, nullptr);
  program.Settle();
  ASSERT_EQ(doc->current_layer, image);
  const platform::Surface before = program.Screen();

  // The bristles' jitter draws from the seeded generators: from one seed, however far earlier
  // tests in this process ran them.
  SeedEveryGenerator(kSeed);
  program.Stroke(StrokeEvents(program, strokepath::Path(), false));
  auto* ink = dynamic_cast<liquid_ink_layer*>(doc->current_layer);
  ASSERT_NE(ink, nullptr) << "the ink brush made its layer";
  EXPECT_EQ(number_of_floating_pictures(doc), 2) << "listed beside the image layer";
  EXPECT_EQ(static_cast<cruiser*>(ink->prev), static_cast<cruiser*>(image)) << "on top of it";
  EXPECT_GT(platform::countDifferingPixels(before, program.Screen(), kTolerance), 1000u)
      << "the ink shows as the stroke lays it";
  ink->m2d_draw_R(nullptr);
  ASSERT_NE(doc->impasto, nullptr) << "drawing the ink gave the document its lighting";
  ThreeLights(*doc->impasto);
  const platform::Surface flat = At(ink, 0);
  // The bristles' edges follow the pen's timing; the stroke itself must be where it was.
  referencescreens::ExpectNearReference(flat, "liquid-ink-amount-0.png", kTolerance, kEdgePixels);
  const platform::Surface lit = At(ink, 2);
  referencescreens::ExpectNearReference(lit, "liquid-ink-amount-2.png", kTolerance, kEdgePixels);
  EXPECT_GT(platform::countDifferingPixels(before, flat, kTolerance), 1000u) << "the ink shows";
  EXPECT_GT(platform::countDifferingPixels(flat, lit, kTolerance), 100u) << "the relief is lit";
  // Lighting changes the ink's colour, not where it lies (a few edge pixels lit past the
  // tolerance aside).
  EXPECT_NEAR(double(platform::countDifferingPixels(before, flat, kTolerance)),
              double(platform::countDifferingPixels(before, lit, kTolerance)), 20);
}

}  // namespace
