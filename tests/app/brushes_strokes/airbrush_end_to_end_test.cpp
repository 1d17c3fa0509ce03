// The shipped airbrushes painted end to end in the program started in process, picked by
// category and variant as the brush selectors pick them: each sprays with its own brush object
// (the cone airbrush or the spatter brush), upright and with the pen tilted, the tilt moving the
// spray. The screens are compared with reviewed references, and undo gives back the screen before
// the stroke exactly; a stroke of a program started before leaves the next spray as it was. Run
// with JOT_WRITE_REFERENCES=1 to write the references anew (then look at them before keeping them).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "SeededGenerators.h"
#include "StrokePath.h"
#include "UnsavedMark.h"
#include "brushes/Brush.h"
#include "brushes/PureAirbrush.h"
#include "brushes/SpatterBrush.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "platform/surfaces/ImageCompare.h"
#include "raster/RandomStreams.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;  // rounding in a particle's or a streak's coverage
constexpr int kSeed = 314159;
// Raw tilt: 7 units a step of 5 degrees, so 48 is about 0.6 radians.
constexpr int16_t kTiltedX = 48;

int Differing(const platform::Surface& a, const platform::Surface& b) {
  return int(platform::countDifferingPixels(a, b, 0));
}

std::vector<Sample> Line(double h0, double v0, double h1, double v1, int samples) {
  std::vector<Sample> path;
  for (int i = 0; i <= samples; ++i) {
    const double t = double(i) / samples;
    path.push_back({std::round(h0 + (h1 - h0) * t), std::round(v0 + (v1 - v0) * t), 1.0});
  }
  return path;
}

class AirbrushEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    program = std::make_unique<Program>();
    ASSERT_TRUE(program->started) << program->failure;
    kept_seeds = {rnd_seed(), eng_rnd_seed()};
  }
  void TearDown() override { rnd_seed() = kept_seeds[0], eng_rnd_seed() = kept_seeds[1]; }

  void Pick(const char* category, const char* variant) {
    goto_brush_by_key(category, variant);
    program->Settle();
    ASSERT_EQ(installed_category, category);
    ASSERT_EQ(installed_variant, variant);
  }
  // A pen that reports its tilt comes near the tablet.
  void PenNear() {
    platform::TabletProximity near = PenProximity(true);
    near.capabilities |= platform::kTabletHasTilt;
    program->backend().events().postProximity(near);
    program->Settle();
  }
  // A pen stroke at full pressure, tilted by tiltX throughout.
  void PenStroke(const std::vector<Sample>& path, int16_t tiltX) {
    std::vector<Event> events = StrokeEvents(*program, path, true);
    for (Event& e : events)
      if (e.tablet) e.tablet->tiltX = tiltX;
    program->Stroke(events);
  }
  static CBrush* CurrentObject() {
    CBrushGlobals* g = brush_globals();
    return g ? g->currentBrush : nullptr;
  }

  std::unique_ptr<Program> program;
  std::array<int32_t, 2> kept_seeds{};
};

TEST_F(AirbrushEndToEnd, EachShippedAirbrushSpraysUprightAndLeaningAndUndoesExactly) {
  Program& p = *program;
  PenNear();
  const struct {
    const char* category;
    const char* variant;
    int16_t dab_type;
    bool cone;
    const char* reference;  // stem: -upright.png and -tilted.png
  } cases[] = {
      {"Airbrushes", "Cone Airbrush", 12, true, "cone-airbrush"},
      {"Airbrushes", "Fine Spray", 9, false, "fine-spray"},
      {"Airbrushes", "Pixel Spatter", 10, false, "pixel-spatter"},
      {"Airbrushes", "Line Spray", 11, false, "line-spray"},
      {"Scrivelle", "Airbrush", 9, false, "scrivelle-airbrush"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    Pick(c.category, c.variant);
    EXPECT_EQ(bdef.dab_type, c.dab_type);
    const platform::Surface blank = p.Screen();
    std::vector<platform::Surface> sprayed;
    for (int16_t tilt : {int16_t(0), kTiltedX}) {
      SCOPED_TRACE(tilt);
      SeedEveryGenerator(kSeed);
      PenStroke(Line(80, 130, 280, 130, 40), tilt);
      CBrush* object = CurrentObject();
      EXPECT_EQ(dynamic_cast<CPureAirbrush*>(object) != nullptr, c.cone) << "the cone's own object";
      EXPECT_EQ(dynamic_cast<CSpatterBrush*>(object) != nullptr, !c.cone) << "the spatter's own object";
      sprayed.push_back(p.Screen());
      EXPECT_GT(Differing(blank, sprayed.back()), 200) << "the airbrush sprays";
      referencescreens::ExpectLikeReference(
          sprayed.back(), std::string(c.reference) + (tilt ? "-tilted.png" : "-upright.png"), kTolerance);
      p.Key('z', platform::kControl);
      EXPECT_TRUE(unsavedmark::UndoneExactly(blank, p.Screen(), p.PageCloseBox()));
    }
    EXPECT_GT(Differing(sprayed[0], sprayed[1]), 100) << "the tilt moves the spray";
  }
}

// A stroke in a program started earlier in the process (its cancel checks timed by that program's
// clock) leaves a spray of the next program as a program started first paints it.
TEST_F(AirbrushEndToEnd, AStrokeOfAnEarlierProgramLeavesTheNextSprayAsItWas) {
  const auto spray = [&] {
    PenNear();
    Pick("Airbrushes", "Fine Spray");
    SeedEveryGenerator(kSeed);
    PenStroke(Line(80, 130, 280, 130, 40), 0);
    return program->Screen();
  };
  const platform::Surface first = spray();
  program.reset();
  program = std::make_unique<Program>();
  ASSERT_TRUE(program->started) << program->failure;
  program->Stroke(StrokeEvents(*program, Line(100, 100, 200, 180, 20), false));
  program.reset();
  program = std::make_unique<Program>();
  ASSERT_TRUE(program->started) << program->failure;
  EXPECT_EQ(Differing(first, spray()), 0);
}

}  // namespace
