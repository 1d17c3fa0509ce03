// The shipped palette knife and bristle spray painted end to end in the program started in
// process, picked by category and variant as the brush selectors pick them: each paints with its
// own brush object (not the digital-oil tool the slots once fell through to), the knife smears
// the stripes the pen lays, the spray lays its footprint upright and, with the pen tilted,
// leaning, and started with Alt and Shift held, leaning the other way (Alt and Shift align other
// brushes to a path; the spray takes them for its mirror). The screens are compared with reviewed references,
// and undo gives back the screen before the stroke exactly. Run with JOT_WRITE_REFERENCES=1 to write the
// references anew (then look at them before keeping them).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "StrokePath.h"
#include "UnsavedMark.h"
#include "brushes/Brush.h"
#include "brushes/DigitalOilTool.h"
#include "brushes/KnifeBrush.h"
#include "brushes/SprayBrush.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "platform/surfaces/ImageCompare.h"
#include "raster/RandomStreams.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;  // rounding in a line's coverage, not paint moved elsewhere
constexpr int kSeed = 271828;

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

class KnifeSprayEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    program = std::make_unique<Program>();
    ASSERT_TRUE(program->started) << program->failure;
    kept_seeds = {rnd_seed(), eng_rnd_seed()};
    SeedGenerators();
  }
  void TearDown() override { rnd_seed() = kept_seeds[0], eng_rnd_seed() = kept_seeds[1]; }

  void Pick(const char* category, const char* variant) {
    goto_brush_by_key(category, variant);
    program->Settle();
    ASSERT_EQ(installed_category, category);
    ASSERT_EQ(installed_variant, variant);
  }
  // A pen that reports its tilt comes near the tablet (it takes the variant it had last).
  void PenNear() {
    platform::TabletProximity near = PenProximity(true);
    near.capabilities |= platform::kTabletHasTilt;
    program->backend().events().postProximity(near);
    program->Settle();
  }
  // A pen stroke at full pressure, tilted by tiltX (-64 .. 63) throughout, the modifier keys held.
  void PenStroke(const std::vector<Sample>& path, int16_t tiltX, std::uint16_t modifiers = 0) {
    std::vector<Event> events = StrokeEvents(*program, path, true);
    for (Event& e : events) {
      if (e.tablet) e.tablet->tiltX = tiltX;
      e.modifiers = modifiers;
    }
    program->Stroke(events);
  }
  void Paint(const std::vector<Sample>& path) { program->Stroke(StrokeEvents(*program, path, false)); }

  static CBrush* CurrentObject() {
    CBrushGlobals* g = brush_globals();
    return g ? g->currentBrush : nullptr;
  }

  std::unique_ptr<Program> program;
  std::array<int32_t, 2> kept_seeds{};
};

TEST_F(KnifeSprayEndToEnd, ThePaletteKnifeSmearsThePensStripesAndUndoesExactly) {
  Program& p = *program;
  Pick("Bristles", "Palette Knife");
  const platform::Surface blank = p.Screen();
  Pick("Scrivelle", "Pen");
  for (int h = 80; h <= 280; h += 40) Paint(Line(h, 60, h, 200, 20));
  const platform::Surface stripes = p.Screen();
  ASSERT_GT(Differing(blank, stripes), 500) << "the pen lays the stripes";

  Pick("Bristles", "Palette Knife");
  EXPECT_EQ(bdef.dab_type, 7);
  const platform::Surface picked = p.Screen();
  SeedGenerators();
  Paint(Line(50, 130, 310, 130, 52));
  CBrush* object = CurrentObject();
  EXPECT_NE(dynamic_cast<CKnifeBrush*>(object), nullptr) << "the knife's own object";
  EXPECT_EQ(dynamic_cast<CDigitalOilTool*>(object), nullptr);
  const platform::Surface smeared = p.Screen();
  EXPECT_GT(Differing(picked, smeared), 100) << "the knife moves paint";
  referencescreens::ExpectLikeReference(smeared, "palette-knife-stripes.png", kTolerance);

  p.Key('z', platform::kControl);
  EXPECT_EQ(Differing(picked, p.Screen()), 0) << "undone exactly";
}

TEST_F(KnifeSprayEndToEnd, TheSpraysFootprintLeansWithThePenAndUndoesExactly) {
  Program& p = *program;
  PenNear();
  Pick("Bristles", "Bristle Spray");
  EXPECT_EQ(bdef.dab_type, 8);
  const platform::Surface blank = p.Screen();
  const struct {
    const char* name;
    int16_t tiltX;
    std::uint16_t modifiers;
    const char* reference;
  } cases[] = {{"upright", 0, 0, "bristle-spray-upright.png"},
               {"tilted", 40, 0, "bristle-spray-tilted.png"},
               {"mirrored", 40, platform::kAlt | platform::kShift, "bristle-spray-mirrored.png"}};
  std::vector<platform::Surface> sprayed;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SeedGenerators();
    PenStroke(Line(80, 130, 280, 130, 40), c.tiltX, c.modifiers);
    EXPECT_NE(dynamic_cast<CSprayBrush*>(CurrentObject()), nullptr) << "the spray's own object";
    sprayed.push_back(p.Screen());
    EXPECT_GT(Differing(blank, sprayed.back()), 500) << "the spray paints";
    referencescreens::ExpectLikeReference(sprayed.back(), c.reference, kTolerance);
    p.Key('z', platform::kControl);
    EXPECT_TRUE(unsavedmark::UndoneExactly(blank, p.Screen(), p.PageCloseBox()));
  }
  EXPECT_GT(Differing(sprayed[0], sprayed[1]), 100) << "the tilt changes the footprint";
  EXPECT_GT(Differing(sprayed[1], sprayed[2]), 100) << "the mirror turns the lean";
}

}  // namespace
