/*
 * Runs the start-up step runner and the event dispatcher in process, without a real screen. The
 * start-up tests pass small step functions to runStartupSteps and read from the shared gRan which
 * of them ran, so a test empties it before each run. The event loop tests open the start window on
 * a headless backend, then either hand single events to MainDispatcher or inject events for
 * main_loop to take. A quit shows in process-wide flags, which the fixture clears again after each
 * test.
 */
#include "app/MainLoop.h"
#include "app/base/ShellGlobals.h"
#include "app/Startup.h"

#include "base/Clock.h"
#include "platform/backends/HeadlessBackend.h"

#include <gtest/gtest.h>

#include "AlertRecorder.h"
#include "EventBuilders.h"
#include "ShortcutTestSupport.h"
#include "app/hooks/WindowHooks.h"
#include "docwindow/input/EditKey.h"
#include "app/dialogs/Alerts.h"
#include "workspace/ContentsManager.h"

#include <string>
#include <vector>

namespace app {
namespace {

using platform::Event;
using platform::EventType;

std::vector<std::string> gRan;

bool stepA(AppContext&, std::string&) {
  gRan.push_back("a");
  return true;
}
// The text written here has to reach the caller of runStartupSteps, and the false has to keep
// stepC from running.
bool stepB(AppContext&, std::string& error) {
  gRan.push_back("b");
  error = "b broke";
  return false;
}
bool stepC(AppContext&, std::string&) {
  gRan.push_back("c");
  return true;
}

TEST(Startup, StepsRunInOrderAndStopAtTheFirstFailure) {
  const StartupStep steps[] = {{"a", stepA}, {"b", stepB}, {"c", stepC}};
  AppContext context;
  std::string error;
  gRan.clear();
  const StartupStep* failed = runStartupSteps(steps, context, error);
  ASSERT_NE(failed, nullptr);
  EXPECT_STREQ(failed->name, "b");
  EXPECT_EQ(error, "b broke");
  EXPECT_EQ(gRan, (std::vector<std::string>{"a", "b"}));

  gRan.clear();
  // Only stepA is in this span, so nothing fails and the runner answers null, its sign of success.
  EXPECT_EQ(runStartupSteps(std::span(steps).first(1), context, error), nullptr);
  // The flippers come before any step reads a resource.
  EXPECT_STREQ(firstSteps().front().name, "byte order");
  EXPECT_STREQ(firstSteps()[1].name, "platform");
}

// A content folder asked for before the contents manager was set up: the step fails, and the
// user reads why in an alert.
bool stepAsksTooEarly(AppContext&, std::string&) {
  // Noted before the folder is asked for, so the log proves the step was entered. The only return
  // says success, so the expected failure has to come out of the GetFSRef call.
  gRan.push_back("early");
  std::string folder;
  ContentsManager::GetInstance().GetFSRef(kDomainWorkspace, folder);
  return true;
}

TEST(Startup, AContentsErrorEndsStartUpWithItsTextInAnAlert) {
  // Puts the manager back to its uninitialized state, whatever an earlier test left behind.
  ContentsManager::finalize();
  AlertRecorder recorder;
  AlertPresenter* const before = GetAlertPresenter();
  SetAlertPresenter(&recorder);
  const bool wereOff = NoAlerts();
  // With alerts off the message would go to the log and the recorder would see nothing.
  SetNoAlerts(false);
  const StartupStep steps[] = {{"a", stepA}, {"early", stepAsksTooEarly}, {"c", stepC}};
  AppContext context;
  std::string error;
  gRan.clear();
  const StartupStep* failed = runStartupSteps(steps, context, error);
  // The globals are restored before the first ASSERT: a failing one returns at once and would
  // leave the presenter pointing at a local that is gone.
  SetNoAlerts(wereOff);
  SetAlertPresenter(before);
  ContentsManager::finalize();
  ASSERT_NE(failed, nullptr);
  EXPECT_STREQ(failed->name, "early");
  EXPECT_EQ(error, "Uninitialized ContentsManager");
  EXPECT_EQ(gRan, (std::vector<std::string>{"a", "early"}));
  ASSERT_EQ(recorder.shownTexts.size(), 1u);
  EXPECT_EQ(recorder.shownTexts[0][0], "Uninitialized ContentsManager");
}

class EventLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context.backend = std::make_unique<platform::HeadlessBackend>(320, 200);
    openStartWindow(context);
  }
  void TearDown() override { gDoneTessary = were_done = can_quit = false; }
  platform::HeadlessBackend& headless() { return static_cast<platform::HeadlessBackend&>(*context.backend); }
  // As the main loop hands an event over.
  void handleEvent(const Event& event) {
    // Set before each dispatch, so that what an earlier event did to the flag cannot decide this
    // one.
    can_quit = true;
    MainDispatcher::instance().Dispatch(context, event, &idleParams, false);
  }

  // The clock is declared before its override: members are destroyed in reverse order, so the
  // override goes while the clock still exists.
  platform::FakeClock fake;
  platform::ClockOverride use{fake};
  AppContext context;
  // The keys reach their commands through the shipped key table.
  ScopedShippedShortcuts shortcuts;
  ScopedEditKeyHooks keys{app::editKeyHooks()};
};

TEST_F(EventLoopTest, StartsWithOneEmptyDocumentWindowDrawnOnItsFirstUpdate) {
  const platform::Window* doc = context.backend->screen().find(context.documentWindow);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->title(), "Jotterine");
  EXPECT_EQ(doc->layer(), platform::WindowLayer::Document);
  EXPECT_EQ(context.backend->screen().windowsBackToFront().size(), 1u);

  const Event update = context.backend->waitNextEvent(platform::kEveryEvent, 1);
  ASSERT_EQ(update.type, EventType::Update);
  handleEvent(update);
  EXPECT_EQ(headless().presentCount(), 1);
  const platform::Rect b = doc->bounds();
  EXPECT_EQ(context.backend->screen().surface().pixel(b.x + b.width / 2, b.y + b.height / 2), 0xFFFFFFFFu);
}

TEST_F(EventLoopTest, QuitsOnAQuitRequestOrControlQ) {
  // A typed letter with its modifiers.
  auto keyDown = [](char32_t letter, std::uint16_t modifiers) {
    // The letter serves both as the key code and as the typed character.
    return testevents::Key(letter, modifiers, letter);
  };
  Event quit;
  quit.type = EventType::Quit;
  struct Case {
    Event event;
    bool quits;
  } cases[] = {
      {quit, true},
      {keyDown('q', platform::kControl), true},
      {keyDown('q', platform::kControl | platform::kShift), true},
      {keyDown('q', 0), false},
      {keyDown('w', platform::kControl), false},
  };
  for (const Case& c : cases) {
    // The first rows quit; without the reset their flag would still be set for the rows that must
    // not.
    gDoneTessary = were_done = false;
    handleEvent(c.event);
    EXPECT_EQ(gDoneTessary, c.quits) << c.event.keyCode << " " << c.event.modifiers;
  }
}

TEST_F(EventLoopTest, LoopRunsUntilQuit) {
  // The mouse press comes first, so the loop has to survive an event that does not end it before
  // it reaches the quit.
  for (EventType type : {EventType::MouseDown, EventType::Quit}) {
    Event e;
    e.type = type;
    headless().inject(e);
  }
  main_loop(context, false);
  EXPECT_TRUE(gDoneTessary);
  EXPECT_TRUE(context.backend->events().empty());
}

}  // namespace
}  // namespace app
