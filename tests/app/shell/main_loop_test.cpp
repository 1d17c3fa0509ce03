// The main loop's idle timing and the dispatcher's handling of null, user and
// activation events. Time is a fake clock.

#include <gtest/gtest.h>

#include "EventBuilders.h"

#include "app/base/AppContext.h"
#include "app/MainLoop.h"
#include "app/base/ShellGlobals.h"
#include "base/Clock.h"
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"

namespace {

using platform::Event;
using platform::EventType;

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context.backend = std::make_unique<platform::HeadlessBackend>(320, 200);
    idle = IdleStateParams();
    gDoneTessary = were_done = full_playback = false;
  }
  void TearDown() override {
    gDoneTessary = were_done = full_playback = can_quit = false;
    Activate(true);
  }
  std::uint32_t now() const { return static_cast<std::uint32_t>(clock.ticks()); }
  void advanceTicks(std::uint64_t ticks) { clock.advance(platform::millisecondsFromTicks(ticks)); }
  // Dispatches as the loop does after a wait that started now and slept `slept` ticks.
  int DispatchAfterWait(EventType type, std::uint32_t slept) {
    idle.wait_start_ticks = now();
    idle.wait_ticks = slept;
    advanceTicks(slept);
    Event e;
    e.type = type;
    return MainDispatcher::instance().Dispatch(context, e, &idle, false);
  }
  void Activate(bool active) {
    MainDispatcher::instance().Dispatch(context, testevents::Activation(active), &idle, false);
  }

  platform::FakeClock clock{10'000};
  platform::ClockOverride useClock{clock};
  app::AppContext context;
  IdleStateParams idle;
};

TEST_F(MainLoopTest, IdleWaitsAreThirtyTicksAndAUserEventWakesAtOnce) {
  EXPECT_EQ(DispatchAfterWait(EventType::Null, 30), 0);
  EXPECT_EQ(idle.sleep_ticks, 30u);
  EXPECT_EQ(DispatchAfterWait(EventType::KeyDown, 0), 0);
  EXPECT_EQ(idle.sleep_ticks, 0u);  // one idle pass follows at once
  EXPECT_TRUE(idle.user_event_seen);
  EXPECT_EQ(DispatchAfterWait(EventType::Null, 0), 0);
  EXPECT_EQ(idle.sleep_ticks, 30u);
}

TEST_F(MainLoopTest, ANullEventBeforeTheIntervalEndsWaitsOutTheRest) {
  idle.wait_start_ticks = now();
  idle.wait_ticks = 30;
  advanceTicks(10);
  Event null;
  EXPECT_EQ(MainDispatcher::instance().Dispatch(context, null, &idle, false), 1);
  EXPECT_EQ(idle.sleep_ticks, 20u);
}

TEST_F(MainLoopTest, PlaybackNeverSleeps) {
  full_playback = true;
  EXPECT_EQ(DispatchAfterWait(EventType::Null, 0), 0);
  EXPECT_EQ(idle.sleep_ticks, 0u);
}

TEST_F(MainLoopTest, BackgroundWorkStartsAfter150QuietTicksOrInTheBackground) {
  DispatchAfterWait(EventType::MouseDown, 0);
  // The pass right after a user event still counts as the user's: quiet from here.
  DispatchAfterWait(EventType::Null, 30);
  EXPECT_FALSE(idle.background_ok);
  DispatchAfterWait(EventType::Null, 120);
  EXPECT_FALSE(idle.background_ok);  // 120 quiet ticks
  DispatchAfterWait(EventType::Null, 30);
  EXPECT_FALSE(idle.background_ok);  // exactly 150
  DispatchAfterWait(EventType::Null, 30);
  EXPECT_TRUE(idle.background_ok);  // 180
  DispatchAfterWait(EventType::KeyDown, 0);
  EXPECT_FALSE(idle.background_ok);  // any user event clears it

  Activate(false);  // the program went to the background
  DispatchAfterWait(EventType::Null, 30);
  EXPECT_TRUE(idle.background_ok);
  EXPECT_FALSE(active_layer);
}

TEST_F(MainLoopTest, TheLoopRunsUntilAQuitIsAccepted) {
  auto& headless = static_cast<platform::HeadlessBackend&>(*context.backend);
  for (EventType type : {EventType::MouseDown, EventType::Quit}) {
    Event e;
    e.type = type;
    headless.inject(e);
  }
  main_loop(context, true);
  EXPECT_TRUE(gDoneTessary);
  EXPECT_FALSE(can_quit);
  EXPECT_TRUE(context.backend->events().empty());
}

}  // namespace

namespace {

// Documents named when the program starts come in as one open-documents event;
// until documents can be opened, each is named as not opened, none is dropped.
TEST_F(MainLoopTest, OpenDocumentsEventNamesEveryDocument) {
  Event e;
  e.type = EventType::OpenDocuments;
  e.documents = {"/tmp/first.riff", "/tmp/second page.riff"};
  testing::internal::CaptureStderr();
  EXPECT_EQ(MainDispatcher::instance().Dispatch(context, e, &idle, false), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("/tmp/first.riff: not opened"), std::string::npos) << said;
  EXPECT_NE(said.find("/tmp/second page.riff: not opened"), std::string::npos) << said;
}

}  // namespace

namespace {

// The start window is drawn with its frame, and a press in a frame part moves,
// resizes or closes it.
class StartWindowTest : public MainLoopTest {
 protected:
  void SetUp() override {
    MainLoopTest::SetUp();
    app::openStartWindow(context);
    window = context.backend->screen().find(context.documentWindow);
    ASSERT_NE(window, nullptr);
  }
  void Press(platform::Point from, platform::Point to) {
    Event down = testevents::PressQueuingRelease(context.backend->events(), from, to);
    MainDispatcher::instance().Dispatch(context, down, &idle, false);
  }
  platform::Window* window = nullptr;
};

TEST_F(StartWindowTest, DrawnWithATitleBarAboveWhiteContent) {
  Event update;
  update.type = EventType::Update;
  update.window = window->id();
  MainDispatcher::instance().Dispatch(context, update, &idle, false);
  const platform::Surface& s = window->surface();
  EXPECT_NE(s.pixel(s.width() / 2, 5), 0xFFFFFFFFu);               // title bar
  EXPECT_EQ(s.pixel(s.width() / 2, s.height() / 2), 0xFFFFFFFFu);  // paper
}

TEST_F(StartWindowTest, FramePartsMoveResizeAndClose) {
  const platform::Rect before = window->bounds();
  const platform::Point title{before.x + before.width / 2, before.y + 5};
  Press(title, {title.x + 7, title.y + 3});
  EXPECT_EQ(window->bounds().x, before.x + 7);
  EXPECT_EQ(window->bounds().y, before.y + 3);

  const platform::Rect moved = window->bounds();
  const platform::Point grow{moved.x + moved.width - 3, moved.y + moved.height - 3};
  Press(grow, {grow.x - 20, grow.y - 10});
  EXPECT_EQ(window->bounds().width, moved.width - 20);
  EXPECT_EQ(window->bounds().height, moved.height - 10);

  const platform::Rect frame = window->bounds();
  const platform::Rect close = platform::frameStyle(*window).closeBox;
  const platform::Point box{frame.x + close.x + close.width / 2, frame.y + close.y + close.height / 2};
  Press(box, box);
  EXPECT_FALSE(window->visible());
}

}  // namespace
