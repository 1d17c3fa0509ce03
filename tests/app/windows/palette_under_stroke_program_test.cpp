// A stroke painted under a palette in the program started in process, as a user meets it: the
// colour wheel, shown over the page at a first run, fades out while the brush passes under it and
// comes back once the pen is lifted; a stroke elsewhere leaves it standing. The checks look at
// what the presents put on the display, mid-stroke as well.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ColourWheelPointing.h"
#include "InProcessProgram.h"
#include "workspace/PaletteVisibility.h"

namespace {

using namespace inprocess;

constexpr short kColours = 126;

class PaletteUnderStrokeProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    program.WaitForTheWheel();
    ASSERT_TRUE(colourwheel::OnScreen());
    // Where the wheel's body stands on the screen (its window holds a clear margin around it).
    for (const auto& entry : colourwheel::fw::MouseOverTracker::Instance().GetTrackedObjects())
      if (entry.object == colourwheel::Wheel())
        wheel = {int(entry.region.x), int(entry.region.y), int(entry.region.width), int(entry.region.height)};
    ASSERT_GT(wheel.width, 0);
  }
  platform::Point Middle() const { return {wheel.x + wheel.width / 2, wheel.y + wheel.height / 2}; }
  // A point of the wheel's body away from the strokes' line; what the display shows there.
  platform::Point Probe() const { return {wheel.x + wheel.width / 2, wheel.y + wheel.height / 4}; }
  std::uint32_t Shown(platform::Point p) { return program.backend().shown().pixel(p.x, p.y); }

  // A stroke from left to right at height `y`, 300 pixels long, its samples 5 pixels apart.
  void StrokeAt(int y) {
    std::vector<Event> events;
    for (int dx = -150; dx <= 150; dx += 5) {
      Event e =
          Program::Pointer(dx == -150 ? EventType::MouseDown : EventType::MouseMoved, {Middle().x + dx, y});
      e.buttons = platform::kLeftButton;
      events.push_back(e);
    }
    events.push_back(Program::Pointer(EventType::MouseUp, events.back().where));
    program.Stroke(events);
  }

  Program program{1024, 768, nullptr, ColourWheel::kAsStarted};
  platform::Rect wheel;
};

struct Case {
  const char* what;
  double heightInWheels;  // where the stroke runs: the wheel's middle plus this many wheel heights
  bool hidesIt;
};

TEST_F(PaletteUnderStrokeProgram, TheWheelGivesWayToABrushPassingUnderItAndComesBackAfter) {
  const Case cases[] = {
      {"a stroke across the wheel", 0.0, true},
      {"a stroke below the wheel", 1.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    program.Wait(300);
    const std::uint32_t wheelPixel = Shown(Probe());
    // While the stroke runs: whether the wheel was ever off the screen, and once it was, the
    // display against the screen at the probe (what the user sees where the wheel stood).
    bool everHidden = false;
    std::optional<std::uint32_t> shownMid, screenMid;
    program.clock.onAdvance([&](std::uint64_t) {
      if (colourwheel::OnScreen() || shownMid) return;
      everHidden = true;
      platform::Screen& screen = program.context.backend->screen();
      screen.compose();
      shownMid = Shown(Probe());
      screenMid = screen.surface().pixel(Probe().x, Probe().y);
    });
    StrokeAt(Middle().y + int(c.heightInWheels * wheel.height));
    program.clock.onAdvance(nullptr);
    EXPECT_EQ(everHidden, c.hidesIt);
    if (c.hidesIt) {
      ASSERT_TRUE(shownMid && screenMid);
      EXPECT_EQ(*shownMid, *screenMid) << "the display lags the screen mid-stroke";
      EXPECT_NE(*shownMid, wheelPixel) << "the wheel still shows mid-stroke";
    }
    // Back at once when the pen is lifted, over the brush-up fade of 1.5 s.
    EXPECT_TRUE(colourwheel::OnScreen());
    program.Wait(2000);
    EXPECT_TRUE(workspace::PaletteVisibility::instance().isVisible(kColours));
    EXPECT_TRUE(colourwheel::OnScreen());
    EXPECT_FALSE(colourwheel::Fading());
    EXPECT_EQ(Shown(Probe()), wheelPixel) << "the wheel shows as before";
  }
}

}  // namespace
