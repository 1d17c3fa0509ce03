// The shipped blenders and the rake painted end to end in the program started in process
// (InProcessProgram.h), picked by category and variant as the brush selectors pick them: a drag
// across stripes laid with the pen moves their paint along the stroke, the rake lays its bristles'
// tracks through a half circle. The screens are compared with reviewed references, and one undo
// gives back the screen before the stroke exactly. A program started after another in the same
// process paints as the first program of a new process would.
// Run with JOT_WRITE_REFERENCES=1 to write the references anew (then look at them before keeping
// them).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "UnsavedMark.h"
#include "ReferenceScreens.h"
#include "StrokePath.h"
#include "app/Quit.h"
#include "app/commands/CommandsCurrentBrush.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "raster/RandomStreams.h"

namespace {

using namespace inprocess;

// Premultiplied channels may differ this much from the reference: rounding in a dab's coverage,
// not paint moved elsewhere.
constexpr int kTolerance = 8;
constexpr int kSeed = 314159;

int Differing(const platform::Surface& a, const platform::Surface& b, int tolerance = 0) {
  return int(platform::countDifferingPixels(a, b, tolerance));
}

void SeedGenerators() {
  rnd_seed() = kSeed;
  eng_rnd_seed() = kSeed;
  for (IRandomInitializer* g : RandomResetController::instance()->Initializers()) g->Reset(kSeed);
}

// A straight run of samples, whole pixels, at full pressure.
std::vector<Sample> Line(double h0, double v0, double h1, double v1, int samples) {
  std::vector<Sample> path;
  for (int i = 0; i <= samples; ++i) {
    const double t = double(i) / samples;
    path.push_back({std::round(h0 + (h1 - h0) * t), std::round(v0 + (v1 - v0) * t), 1.0});
  }
  return path;
}

// The upper half of a circle from left to right.
std::vector<Sample> HalfCircle(double h, double v, double radius, int samples) {
  std::vector<Sample> path;
  for (int i = 0; i <= samples; ++i) {
    const double a = 3.14159265358979 * (1 - double(i) / samples);
    path.push_back({std::round(h + radius * std::cos(a)), std::round(v - radius * std::sin(a)), 1.0});
  }
  return path;
}

class BlenderRakeEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    Start();
    kept_seeds = {rnd_seed(), eng_rnd_seed()};
    SeedGenerators();
  }
  void TearDown() override { rnd_seed() = kept_seeds[0], eng_rnd_seed() = kept_seeds[1]; }
  void Start() {
    program = std::make_unique<Program>();
    ASSERT_TRUE(program->started) << program->failure;
    ASSERT_NE(program->Area(), nullptr);
  }
  // The user quits (no question asked, the changed page dropped) and starts the program again in
  // the same process.
  void Restart() {
    can_quit = true;  // the main loop between two events
    ASSERT_TRUE(quit_check_unattended());
    program.reset();
    Start();
  }
  void Pick(const char* category, const char* variant) {
    goto_brush_by_key(category, variant);
    program->Settle();
    ASSERT_EQ(installed_category, category);
    ASSERT_EQ(installed_variant, variant);
  }
  void Paint(const std::vector<Sample>& path) { program->Stroke(StrokeEvents(*program, path, false)); }

  // The rake lays several parallel tracks through the half circle, one per bristle in contact,
  // exactly as on the reviewed screen, and undo gives back the blank page.
  void ExpectTheRakesTracksAndUndo() {
    // Picked first: the preset brushes show that no preset is in use, before and after.
    Pick("Bristles", "Rake");
    const platform::Surface blank = program->Screen();
    EXPECT_EQ(bdef.stroke_type, 2);
    SeedGenerators();
    // Clear of the property bar, which lies across the page's lower part.
    Paint(HalfCircle(190, 150, 100, 60));
    const platform::Surface raked = program->Screen();
    EXPECT_GT(Differing(blank, raked), 500) << "the rake paints";
    // Across the top of the half circle the tracks cross a vertical line as separate runs of paint.
    const platform::Point top = program->ScreenPoint(190, 50);
    int runs = 0;
    bool inside = false;
    for (int y = top.y - 30; y <= top.y + 30; ++y) {
      const bool painted = raked.pixel(top.x, y) != blank.pixel(top.x, y);
      runs += painted && !inside;
      inside = painted;
    }
    EXPECT_GE(runs, 2) << "separate bristle tracks";
    referencescreens::ExpectLikeReference(raked, "rake-half-circle.png", 0);
    program->Key('z', platform::kControl);
    EXPECT_TRUE(unsavedmark::UndoneExactly(blank, program->Screen(), program->PageCloseBox()));
  }

  std::unique_ptr<Program> program;
  std::array<int32_t, 2> kept_seeds{};
};

// The pen lays upright stripes; each blender drags across them. The dragged paint reaches past
// the stripes' edges in the stroke's direction, and undo gives back the stripes.
TEST_F(BlenderRakeEndToEnd, TheBlendersDragTheStripesAlongAndUndoExactly) {
  const struct {
    const char* variant;
    const char* reference;
  } cases[] = {{"Drag", "drag-stripes.png"}, {"Grainy Drag", "grainy-drag-stripes.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    Program& p = *program;
    // The blender picked first, so that the preset brushes show no preset here as at the end.
    Pick("Blenders", c.variant);
    const platform::Surface blank = p.Screen();
    Pick("Scrivelle", "Pen");
    for (int h = 80; h <= 280; h += 40) Paint(Line(h, 60, h, 200, 20));
    const platform::Surface stripes = p.Screen();
    ASSERT_GT(Differing(blank, stripes), 500) << "the pen lays the stripes";

    Pick("Blenders", c.variant);
    const platform::Surface picked = p.Screen();  // the Pen's preset no longer on
    SeedGenerators();
    Paint(Line(50, 130, 310, 130, 52));
    const platform::Surface dragged = p.Screen();
    EXPECT_GT(Differing(picked, dragged), 100) << "the drag moves paint";
    referencescreens::ExpectLikeReference(dragged, c.reference, kTolerance);

    p.Key('z', platform::kControl);
    EXPECT_EQ(Differing(picked, p.Screen()), 0) << "undone exactly";
    // Back to the blank page for the next case.
    for (int stroke = 0; stroke < 6; ++stroke) p.Key('z', platform::kControl);
    EXPECT_TRUE(unsavedmark::UndoneExactly(blank, p.Screen(), p.PageCloseBox()));
  }
}

TEST_F(BlenderRakeEndToEnd, TheRakeLaysItsTracksThroughAHalfCircleAndUndoesExactly) {
  ExpectTheRakesTracksAndUndo();
}

// Each brush paints in one program, which quits; the rake in the next program lays the same tracks
// as in a new process. The blenders leave their grain and opacity in the brush state, which the
// bristles' first dabs read.
TEST_F(BlenderRakeEndToEnd, TheRakeInTheNextProgramPaintsAsInANewProcess) {
  const struct {
    const char* category;
    const char* variant;
  } before[] = {{"Blenders", "Drag"}, {"Blenders", "Grainy Drag"}, {"Scrivelle", "Pen"}};
  for (const auto& c : before) {
    SCOPED_TRACE(c.variant);
    Pick(c.category, c.variant);
    SeedGenerators();
    Paint(Line(50, 130, 310, 130, 52));
    Restart();
    ExpectTheRakesTracksAndUndo();
  }
}

}  // namespace
