// The shipped blending bristles painted end to end in the program started in process, picked by
// category and variant as the brush selectors pick them: each paints with its own brush object,
// blends the pen's stripes on the canvas, lays its own paint on an empty layer, and in dirty mode
// hands its colours to the colour mixer at a stroke's end so that the next stroke starts with
// them. The screens are compared with reviewed references, and undo gives back the screen before
// the stroke exactly.
// Run with JOT_WRITE_REFERENCES=1 to write the references anew (then look at them before keeping
// them).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "StrokePath.h"
#include "UnsavedMark.h"
#include "app/menus/CommandsTable.h"
#include "brushes/BristleBlendBrush.h"
#include "brushes/Brush.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "colour/CurrentColors.h"
#include "colour_mixer/ColorMixCanvas.h"
#include "picture/model/Canvas.h"
#include "platform/surfaces/ImageCompare.h"
#include "raster/RandomStreams.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;  // rounding in a line's coverage, not paint moved elsewhere
constexpr int kSeed = 314159;
constexpr uint32_t kRed = 0x00D02020, kGreen = 0x0020A040, kWhite = 0x00FFFFFF;

int Differing(const platform::Surface& a, const platform::Surface& b) {
  return int(platform::countDifferingPixels(a, b, 0));
}

void SeedGenerators() {
  rnd_seed() = kSeed;
  eng_rnd_seed() = kSeed;
  for (IRandomInitializer* g : RandomResetController::instance()->Initializers()) g->Reset(kSeed);
}

std::vector<Sample> Line(double h0, double v0, double h1, double v1, int samples) {
  std::vector<Sample> path;
  for (int i = 0; i <= samples; ++i) {
    const double t = double(i) / samples;
    path.push_back({std::round(h0 + (h1 - h0) * t), std::round(v0 + (v1 - v0) * t), 1.0});
  }
  return path;
}

// How red the paint in a band lies against how blue: the mean of red less blue over the pixels the
// paint changed from white. White and its mixes with the brush's green stay at or below 0; red
// taken from the stripes raises it.
double RedOverBlue(double v, double h0, double h1) {
  canvas* doc = canvas::main_buffer;
  double sum = 0;
  int n = 0;
  for (int y = int(v) - 12; y <= int(v) + 12; ++y)
    for (int x = int(h0); x <= int(h1); ++x) {
      const uint32_t p = doc->color_db->GetPixel(y, x) & 0x00FFFFFFu;
      if (p == kWhite) continue;
      sum += double((p >> 16) & 0xFF) - double(p & 0xFF);
      ++n;
    }
  return n ? sum / n : 0;
}

class BristleBlendEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    program = std::make_unique<Program>();
    ASSERT_TRUE(program->started) << program->failure;
    kept_seeds = {rnd_seed(), eng_rnd_seed()};
    SeedGenerators();
    InvalidateMixerWells();
  }
  void TearDown() override {
    InvalidateMixerWells();
    rnd_seed() = kept_seeds[0], eng_rnd_seed() = kept_seeds[1];
  }

  void Pick(const char* category, const char* variant) {
    goto_brush_by_key(category, variant);
    program->Settle();
    ASSERT_EQ(installed_category, category);
    ASSERT_EQ(installed_variant, variant);
  }
  void Paint(const std::vector<Sample>& path) { program->Stroke(StrokeEvents(*program, path, false)); }
  // Red stripes of the pen across the upper part of the page, then the brush colour for what
  // follows (a colour change empties the mixer's wells, so it comes first).
  void Stripes(uint32_t then) {
    set_fg_bg_colors(kRed, kWhite);
    Pick("Scrivelle", "Pen");
    for (int h = 80; h <= 300; h += 44) Paint(Line(h, 40, h, 120, 16));
    set_fg_bg_colors(then, kWhite);
    program->Settle();
  }

  static CBrush* CurrentObject() {
    CBrushGlobals* g = brush_globals();
    return g ? g->currentBrush : nullptr;
  }

  std::unique_ptr<Program> program;
  std::array<int32_t, 2> kept_seeds{};
  ScopedRestore<ColourState> colours{colour_state};
};

TEST_F(BristleBlendEndToEnd, TheBlendDragsTheStripesOnTheCanvasAndUndoesExactly) {
  Program& p = *program;
  Stripes(kGreen);
  Pick("Oils", "Blending Bristle");
  EXPECT_EQ(bdef.dab_type, 24);
  const platform::Surface picked = p.Screen();
  SeedGenerators();
  Paint(Line(50, 80, 330, 80, 70));
  EXPECT_NE(dynamic_cast<CBristleBlendBrush*>(CurrentObject()), nullptr) << "the blend's own object";
  const platform::Surface blended = p.Screen();
  EXPECT_GT(Differing(picked, blended), 500) << "the blend paints";
  referencescreens::ExpectLikeReference(blended, "blending-bristle-canvas.png", kTolerance);
  p.Key('z', platform::kControl);
  EXPECT_EQ(Differing(picked, p.Screen()), 0) << "undone exactly";
}

TEST_F(BristleBlendEndToEnd, OnAnEmptyLayerTheBlendLaysOnlyItsOwnPaint) {
  Program& p = *program;
  Stripes(kGreen);
  ASSERT_EQ(execute_command("MenuLayers|New_Layer", CMDParams(0, 0, true)), CommandStatus::ran);
  auto* l = dynamic_cast<layer*>(canvas::main_buffer->current_layer);
  ASSERT_NE(l, nullptr);
  Pick("Oils", "Blending Bristle");
  const platform::Surface picked = p.Screen();
  SeedGenerators();
  // Above the property bar, which lies across the page's lower part.
  Paint(Line(50, 150, 330, 150, 70));
  const platform::Surface painted = p.Screen();
  EXPECT_GT(Differing(picked, painted), 500) << "the blend paints on the layer";
  // The layer held nothing to take up: every pixel laid is the brush's green, never the stripes'
  // red, which lies on the canvas below.
  int laid = 0;
  for (int y = 130; y <= 170; ++y)
    for (int x = 30; x <= 350; ++x) {
      const uint32_t px =
          l->color_db->GetPixel(y - l->origin_v, x - l->origin_h);  // the layer reaches past the page
      if ((px >> 24) == 0xFF) continue;                             // still transparent
      ++laid;
      EXPECT_LT((px >> 16) & 0xFF, ((px >> 8) & 0xFF)) << x << "," << y;
    }
  EXPECT_GT(laid, 300);
  referencescreens::ExpectLikeReference(painted, "blending-bristle-empty-layer.png", kTolerance);
  p.Key('z', platform::kControl);
  EXPECT_EQ(Differing(picked, p.Screen()), 0) << "undone exactly";
}

// The dirty twin drags through the stripes into a red block and hands its colours, tinted by the
// red it took up, to the mixer; its next stroke, on white, starts charged with them and lays
// redder paint than the clean blend does there.
TEST_F(BristleBlendEndToEnd, TwoDirtyStrokesCarryTheColoursThroughTheMixer) {
  Program& p = *program;
  Stripes(kGreen);
  // A red block for the first stroke to end in: its bristles leave it with red in their wells.
  set_fg_bg_colors(kRed, kWhite);
  Pick("Scrivelle", "Pen");
  for (int v = 60; v <= 100; v += 3) Paint(Line(250, v, 340, v, 12));
  set_fg_bg_colors(kGreen, kWhite);
  program->Settle();
  Pick("Oils", "Dirty Blending Bristle");
  EXPECT_EQ(bdef.dab_type, 24);
  EXPECT_NE(bdef.oil_dirty_mode, 0);
  SeedGenerators();
  Paint(Line(50, 80, 320, 80, 68));
  ASSERT_TRUE(ChargeWellFromMixer()) << "the stroke's grid is in the mixer";
  double red = 0;  // the grid's mean red over the brush's disc
  for (int i = -4; i <= 4; ++i)
    for (int j = -4; j <= 4; ++j) red += double((MixerWellColor(i / 5.0f, j / 5.0f) >> 16) & 0xFF) / 81;
  EXPECT_GT(red, double(kGreen >> 16) + 5) << "the grid holds the brush's colours tinted by the block";
  SeedGenerators();
  // The two strokes lie above and below the property bar, which crosses the page's lower part.
  Paint(Line(50, 150, 330, 150, 70));
  Pick("Oils", "Blending Bristle");
  SeedGenerators();
  Paint(Line(50, 230, 330, 230, 70));
  const double carried = RedOverBlue(150, 50, 330), clean = RedOverBlue(230, 50, 330);
  EXPECT_GT(carried, clean + 1.5) << "the next stroke lays the carried tint";
  referencescreens::ExpectLikeReference(p.Screen(), "dirty-blending-bristle-two-strokes.png", kTolerance);
}

}  // namespace
