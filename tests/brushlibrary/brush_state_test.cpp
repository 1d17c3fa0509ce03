// The brush state: the dab area and profile the effects ask for, the sliders' integer report,
// the start-up of the brush system, and the listeners that carry the substitute brush's size and
// opacity.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "brushlibrary/BrushLibraryHooks.h"
#include "brushlibrary/BrushState.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/settings/SubstitutionListeners.h"

namespace {

using Vonti::Tessary::Framework::DataSource;

// Keeps the current variant and the host as they were.
class BrushState : public ::testing::Test {
 protected:
  // The current variant and the hook table outlive a single test, so both are copied here and put
  // back in TearDown, which runs even when an expectation fails.
  void SetUp() override {
    saved_bdef_ = bdef;
    saved_host_ = brush_library_hooks();
  }
  void TearDown() override {
    bdef = saved_bdef_;
    brush_library_hooks() = saved_host_;
  }
  BrushDefinition saved_bdef_;
  BrushLibraryHooks saved_host_;
};

TEST_F(BrushState, TheAreaScalesTheRadiusByTheProfile) {
  constexpr double kPi = 3.141592653589793;
  const struct {
    int32_t profile;
    float radius, thinness;
    double area;
  } cases[] = {
      {1, 10, 1, kPi * 6.25},  {2, 10, 1, kPi * 25},   {3, 10, 1, kPi * 25},
      {4, 10, 1, kPi * 56.25}, {13, 10, 1, kPi * 100}, {0, 10, 0.5f, kPi * 50},
  };
  // The expected area is pi times the squared radius after the profile has scaled that radius.
  // Radius 10 becomes 2.5, 5, 5 and 7.5 for profiles 1 to 4, which gives 6.25, 25, 25 and 56.25;
  // profile 13 keeps the full 10. Thinness multiplies the area once, so profile 0 at 0.5 gives 50.
  for (const auto& c : cases) {
    bdef.profile = c.profile;
    bdef.radius = c.radius;
    bdef.thinness = c.thinness;
    EXPECT_FLOAT_EQ(get_brush_area(), float(c.area)) << "profile " << c.profile;
  }
  // The 7 in the upper half of the field must not reach the answer; the profile number is read
  // from the lower half.
  bdef.profile = 0x00070004;
  EXPECT_EQ(get_brush_profile(), 4);
}

TEST_F(BrushState, TheIntegerReportRoundsTheFixedPointValue) {
  // Halves round upwards, not away from zero: 0x18000 is 1.5 and gives 2, while -1.5 gives -1. The
  // largest 32-bit value lies just under 32768 and must round up to it without wrapping negative.
  const struct {
    long value;
    const char* text;
  } cases[] = {
      {0x18000, "2"}, {0x17FFF, "1"}, {0, "0"}, {-0x18000, "-1"}, {-0x18001, "-2"}, {0x7FFFFFFF, "32768"},
  };
  for (const auto& c : cases) {
    unsigned char out[256];
    int_report_proc(c.value, out, false);
    // The report is a Pascal string: out[0] holds the length and the text follows without a
    // terminator to rely on.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out + 1), out[0]), c.text) << c.value;
  }
}

// The start-up hooks are plain function pointers, so their lambdas cannot capture; they count
// their calls in these globals.
int gEngineStarts, gStrokeStarts;

TEST_F(BrushState, StartUpRunsTheEngineThenTheStrokeDriverAndStopsAtAFailure) {
  const struct {
    bool (*engine)();
    bool (*strokes)();
    bool result;
    int engine_starts, stroke_starts;
  } cases[] = {
      {[] { return ++gEngineStarts > 0; }, [] { return ++gStrokeStarts > 0; }, true, 1, 1},
      {[] { return ++gEngineStarts < 0; }, [] { return ++gStrokeStarts > 0; }, false, 1, 0},
      {[] { return ++gEngineStarts > 0; }, [] { return ++gStrokeStarts < 0; }, false, 1, 1},
      {nullptr, nullptr, false, 0, 0},  // nothing installed: nothing can start
  };
  for (const auto& c : cases) {
    // The counters start again for each case, so a stroke count of 0 after a failed engine proves
    // the second step was never tried.
    gEngineStarts = gStrokeStarts = 0;
    brush_library_hooks().start_engine = c.engine;
    brush_library_hooks().start_strokes = c.strokes;
    EXPECT_EQ(brush_init(), c.result);
    EXPECT_EQ(gEngineStarts, c.engine_starts);
    EXPECT_EQ(gStrokeStarts, c.stroke_starts);
  }
}

BrushDefinition gSubstitute;
// The substitution hook reads this pointer at each call, so a test can give or take away the
// substitute without installing the hook again.
BrushDefinition* gAnswer = nullptr;

TEST_F(BrushState, TheListenersSetTheSubstituteBrushAndNothingWithoutOne) {
  brush_library_hooks().substitution = [] { return gAnswer; };
  DataSource<long> radius("test-radius", 0), opacity("test-opacity", 0);
  // Constructing a listener registers it with its source. The sources are declared first and so
  // are destroyed last, after the listeners have left them.
  Absolutely_Random_ClassName_116 radius_listener(radius);
  Absolutely_Random_ClassName_123 opacity_listener(opacity);
  EXPECT_TRUE(radius.isRegistered(&radius_listener));
  EXPECT_TRUE(opacity.isRegistered(&opacity_listener));

  gAnswer = nullptr;  // no substitute: the change goes nowhere
  radius.setValue(0x10000);
  opacity.setValue(0x8000);

  gSubstitute = BrushDefinition{};
  gAnswer = &gSubstitute;
  radius.setValue(std::lround(std::log(20.0) * 65536));  // the size as a logarithm
  opacity.setValue(0xC000);
  EXPECT_NEAR(gSubstitute.radius, 20.0f, 0.01f);
  EXPECT_FLOAT_EQ(gSubstitute.opacity, 0.75f);
  gAnswer = nullptr;
}

// A destroyed listener leaves its source: the source's later changes reach no dangling object.
TEST_F(BrushState, ADestroyedListenerLeavesItsSource) {
  brush_library_hooks().substitution = [] { return gAnswer; };
  DataSource<long> radius("test-radius", 0), opacity("test-opacity", 0);
  auto radius_listener = std::make_unique<Absolutely_Random_ClassName_116>(radius);
  auto opacity_listener = std::make_unique<Absolutely_Random_ClassName_123>(opacity);
  const std::size_t before = radius.listenerCount();
  radius_listener.reset();
  opacity_listener.reset();
  EXPECT_EQ(radius.listenerCount(), before - 1);
  EXPECT_EQ(opacity.listenerCount(), 0u);
  // A live substitute is put in place before the sources change; a listener still attached would
  // then set the opacity to 1.0 instead of leaving 0.25.
  gAnswer = &gSubstitute;
  gSubstitute.opacity = 0.25f;
  radius.setValue(0x20000);  // under the sanitizers, a dangling listener would show here
  opacity.setValue(0x10000);
  EXPECT_FLOAT_EQ(gSubstitute.opacity, 0.25f);
  gAnswer = nullptr;
}

// The tests above build sources of their own, so the program's two sources still hold their
// starting values here.
TEST_F(BrushState, TheProgramsSourcesHaveTheirNamesAndStartAtZero) {
  EXPECT_EQ(subst_max_radius_log_source().getName(), "brush-substitution-radius");
  EXPECT_EQ(subst_opacity_source().getName(), "brush-substitution-opacity");
  EXPECT_EQ(subst_max_radius_log_source().getValue(), 0);
  EXPECT_EQ(subst_opacity_source().getValue(), 0);
  // Each has its listener from the start.
  EXPECT_EQ(subst_max_radius_log_source().listenerCount(), 1u);
  EXPECT_EQ(subst_opacity_source().listenerCount(), 1u);
}

}  // namespace
