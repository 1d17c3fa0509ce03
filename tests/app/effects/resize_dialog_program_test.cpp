// Canvas > Resize typed into as a user does, on the program started in process: a width typed
// brings the height along in proportion (one factor for both sides) and lets go of "Keep pixel
// size"; a height typed does the same the other way; the page stays where the view showed it,
// through the resize and its undo.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EventBuilders.h"
#include "InProcessProgram.h"
#include "app/effects/EffectDialogs.h"
#include "app/menus/CommandsTable.h"
#include "effects/canvas/ResizeImage.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoRedo.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"

namespace {

using namespace inprocess;

constexpr int kWidthItem = 3, kHeightItem = 5;

TEST(ResizeDialogProgram, TheOtherSideFollowsAndThePageStaysInView) {
  struct Case {
    const char* name;
    bool widthTyped;  // else the height
    double factor;
  } const cases[] = {
      {"half the width", true, 0.5},
      {"a height a quarter up", false, 1.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program program(800, 600);
    ASSERT_TRUE(program.started) << program.failure;
    canvas* doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
    const int W0 = doc->width, H0 = doc->height;
    const platform::Point centre = program.ScreenPoint(W0 / 2.0, H0 / 2.0);
    resize_keeps_pixels() = true;  // the typed size lets go of it

    const int typedSide = int(std::lround((c.widthTyped ? W0 : H0) * c.factor));
    const double otherSide = (c.widthTyped ? H0 : W0) * double(typedSide) / (c.widthTyped ? W0 : H0);
    platform::EventQueue& events = program.context.backend->events();
    if (!c.widthTyped) events.post(testevents::Key(platform::kKeyTab, 0, U'\t'));
    for (char digit : std::to_string(typedSide))
      events.post(testevents::Key(char32_t(digit), 0, char32_t(digit)));
    events.post(testevents::Key(platform::kKeyReturn, 0, U'\r'));
    ASSERT_EQ(execute_command("MenuCanvas|Resize", CMDParams(0, 0, true)), CommandStatus::ran);
    program.Settle();

    const platform::DialogRecord* shown = program.context.dialogs->recorder().last();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->editText(c.widthTyped ? kHeightItem : kWidthItem),
              std::to_string(std::lround(otherSide)))
        << "the other side followed in proportion";
    // One factor for both sides: the typed side over the present one.
    const double factor = double(typedSide) / (c.widthTyped ? W0 : H0);
    EXPECT_EQ(doc->width, int(std::trunc(W0 * factor + 0.5)));
    EXPECT_EQ(doc->height, int(std::trunc(H0 * factor + 0.5)));
    EXPECT_FALSE(resize_keeps_pixels());
    const platform::Point after = program.ScreenPoint(doc->width / 2.0, doc->height / 2.0);
    EXPECT_NEAR(after.x, centre.x, 1) << "the page's centre stays where it showed";
    EXPECT_NEAR(after.y, centre.y, 1);

    undo(false);
    program.Settle();
    EXPECT_EQ(doc->width, W0);
    const platform::Point back = program.ScreenPoint(W0 / 2.0, H0 / 2.0);
    EXPECT_NEAR(back.x, centre.x, 1) << "and again after the undo";
    EXPECT_NEAR(back.y, centre.y, 1);
  }
}

}  // namespace
