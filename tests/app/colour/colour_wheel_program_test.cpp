// The colour wheel in the program started in process, as a user meets it: shown over the page on
// a first run, put away by its close box or the Window menu, and staying away through a stroke.
// Every check looks at what the presents put on the display, not only at the screen composed on
// demand: a palette that draws without being presented is not seen.
#include <gtest/gtest.h>

#include <string>

#include "ColourWheelPointing.h"
#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "app/menus/CommandBarMenus.h"
#include "platform/surfaces/ImageCompare.h"
#include "workspace/PaletteVisibility.h"

namespace {

using namespace inprocess;
using namespace menubar;

constexpr short kColours = 126;

bool WheelSourceShown() { return workspace::PaletteVisibility::instance().isVisible(kColours); }

class ColourWheelProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    program.WaitForTheWheel();
  }
  // After the program has idled: the display shows what the screen holds, pixel for pixel.
  void ExpectDisplayed(const char* when) {
    program.Wait(100);
    const platform::Surface composed = program.Screen();
    const platform::Surface& shown = program.backend().shown();
    ASSERT_FALSE(shown.empty()) << when;
    EXPECT_EQ(platform::countDifferingPixels(shown, composed, 0), 0u)
        << when << ": the display lags the screen";
  }
  // A stroke from left to right across the wheel's middle.
  void StrokeAcross(platform::Point middle) {
    std::vector<Event> events;
    for (int dx = -120; dx <= 120; dx += 20) {
      Event e = Program::Pointer(dx == -120 ? EventType::MouseDown : EventType::MouseMoved,
                                 {middle.x + dx, middle.y});
      e.buttons = platform::kLeftButton;
      events.push_back(e);
    }
    events.push_back(Program::Pointer(EventType::MouseUp, events.back().where));
    program.Stroke(events);
    program.Wait(2000);
  }
  platform::Point WheelMiddle() {
    platform::Window* window = colourwheel::PlatformWindow(colourwheel::Wheel());
    const platform::Rect b = window ? window->bounds() : platform::Rect{};
    return {b.x + b.width / 2, b.y + b.height / 2};
  }

  Program program{1024, 768, nullptr, ColourWheel::kAsStarted};
};

TEST_F(ColourWheelProgram, ShowsOnTheFirstRunAndTheDisplayShowsIt) {
  EXPECT_TRUE(WheelSourceShown());
  ASSERT_TRUE(colourwheel::OnScreen());
  ExpectDisplayed("first run");
  const platform::Point middle = WheelMiddle();
  EXPECT_NE(program.backend().shown().pixel(middle.x, middle.y), program.Screen().pixel(middle.x, 700))
      << "the wheel stands over the page";
}

TEST_F(ColourWheelProgram, PutAwayByItsCloseBoxItStaysAwayThroughAStroke) {
  const platform::Point middle = WheelMiddle();
  const std::optional<platform::Point> close = colourwheel::CloseBox(program.context.backend->screen());
  ASSERT_TRUE(close);
  for (EventType type : {EventType::MouseMoved, EventType::MouseDown, EventType::MouseUp})
    program.Deliver(Program::Pointer(type, *close));
  // On a busy machine the fade's timer comes late: the display shows it half way, then it ends.
  program.Wait(400, 130);
  EXPECT_FALSE(WheelSourceShown());
  EXPECT_FALSE(colourwheel::OnScreen());
  ExpectDisplayed("put away");
  StrokeAcross(middle);
  EXPECT_FALSE(WheelSourceShown()) << "after a stroke";
  EXPECT_FALSE(colourwheel::OnScreen()) << "after a stroke";
  ExpectDisplayed("after a stroke");
}

// Window ▸ Colors with the pointer, as a hand chooses it: the first choice hides the wheel shown
// at start-up, the next shows it again, and the item says what it will do.
TEST_F(ColourWheelProgram, TheWindowMenuHidesAndShowsIt) {
  platform::Backend& backend = *program.context.backend;
  platform::Menu* window = GetMenuInfo("MenuBar|Window").menu;
  ASSERT_NE(window, nullptr);
  const short colours = ItemOf(*window, "MenuWindow|ShowHide_Colors");
  ASSERT_GT(colours, 0);
  const struct {
    bool shownAfter;
    const char* itemAfter;
  } steps[] = {{false, "Show Colors"}, {true, "Hide Colors"}, {false, "Show Colors"}};
  // The titles are set as the menu opens: it is opened and let go off its items.
  auto itemText = [&] {
    QueueChoice(backend, {OnTitle(*window), {5, 400}});
    program.Settle();
    return window->item(colours)->text;
  };
  EXPECT_EQ(itemText(), "Hide Colors") << "at start-up";
  for (const auto& step : steps) {
    QueueChoice(backend, {OnTitle(*window), OnItem(backend, *window, colours)});
    program.Settle();
    program.WaitForTheWheel();
    EXPECT_EQ(WheelSourceShown(), step.shownAfter);
    EXPECT_EQ(colourwheel::OnScreen(), step.shownAfter);
    ExpectDisplayed(step.itemAfter);
    EXPECT_EQ(itemText(), step.itemAfter);
  }
}

}  // namespace
