/*
 * Follows an event from posting to delivery: the queue stamps it with the clock's ticks, shows it
 * to a tap if it is a pointer event, and hands it out by mask, while the backend's wait adds
 * timers, window updates, quit signals and null events. Time comes from a fake clock put in place
 * of the real one, so waits of many ticks pass at once and times can be compared exactly. The last
 * case is the exception: it needs real sleeping and forked processes, since there a signal may end
 * the process.
 */
#include "base/Clock.h"
#include "base/EventQueue.h"
#include "platform/backends/HeadlessBackend.h"
#include "base/QuitSignal.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Fields other than the type and key code keep their defaults; tests that need a position, buttons
// or modifiers set them afterwards.
Event make(EventType type, std::uint32_t key = 0) {
  Event e;
  e.type = type;
  e.keyCode = key;
  return e;
}

// Each take removes the event it returns, so the loop ends once nothing in the mask is left.
// Events outside the mask stay queued, which lets a test drain twice with different masks.
std::vector<EventType> drain(EventQueue& q, EventMask mask) {
  std::vector<EventType> out;
  while (auto e = q.take(mask)) out.push_back(e->type);
  return out;
}

TEST(TickClock, TicksAreSixtyASecond) {
  // Ticks are milliseconds * 60 / 1000, rounded down: 16 ms is 0.96 and gives 0, 17 ms is 1.02 and
  // gives 1.
  struct Case {
    std::uint64_t ms, ticks;
  } cases[] = {{0, 0}, {16, 0}, {17, 1}, {1000, 60}, {999, 59}, {60'000, 3600}};
  for (const Case& c : cases) EXPECT_EQ(ticksFromMilliseconds(c.ms), c.ticks) << c.ms << " ms";
  for (std::uint64_t t : {0u, 1u, 59u, 60u, 61u, 3600u}) {
    // A tick must convert to the first millisecond that belongs to it: tick 1 gives 17 ms, which
    // converts back to 1, while 16 ms gives 0. Tick 0 has no earlier millisecond, so nothing is
    // subtracted and the check becomes 0 < 1.
    EXPECT_EQ(ticksFromMilliseconds(millisecondsFromTicks(t)), t);
    EXPECT_LT(ticksFromMilliseconds(millisecondsFromTicks(t) - (t ? 1 : 0)), t ? t : 1);
  }
}

TEST(TickClock, OverrideReplacesAndRestoresTheClock) {
  FakeClock fake(5000);
  {
    // The override lasts as long as this object; the end of the block puts the former clock back.
    ClockOverride use(fake);
    EXPECT_EQ(clock().milliseconds(), 5000u);
    EXPECT_EQ(clock().ticks(), 300u);
  }
  // The fake still exists here, so a different address shows that the clock was really replaced.
  EXPECT_NE(&clock(), static_cast<Clock*>(&fake));
}

TEST(EventQueue, TakesInOrderAndLeavesUnmatchedEventsInOrder) {
  FakeClock fake;
  ClockOverride use(fake);
  EventQueue q;
  q.post(make(EventType::KeyDown, 'a'));
  q.post(make(EventType::MouseDown));
  q.post(make(EventType::KeyUp, 'a'));
  q.post(make(EventType::MouseUp));
  q.post(make(EventType::KeyDown, 'b'));

  // Taking the mouse events from the middle leaves a down, a up, b down. The next take for KeyDown
  // must return the a, and the last drain finds the remaining two in their posted order.
  EXPECT_EQ(drain(q, kMouseEvents), (std::vector{EventType::MouseDown, EventType::MouseUp}));
  auto first = q.take(maskOf(EventType::KeyDown));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->keyCode, 'a');
  EXPECT_EQ(drain(q, kEveryEvent), (std::vector{EventType::KeyUp, EventType::KeyDown}));
  EXPECT_FALSE(q.take(kEveryEvent));
}

TEST(EventQueue, FlushDropsOnlyMatchingEvents) {
  EventQueue q;
  for (EventType t : {EventType::MouseMoved, EventType::KeyDown, EventType::MouseMoved, EventType::Quit})
    q.post(make(t));
  q.flush(maskOf(EventType::MouseMoved));
  EXPECT_EQ(drain(q, kEveryEvent), (std::vector{EventType::KeyDown, EventType::Quit}));
}

// A tap that records what it saw and drops pointer events at x < 0.
struct RecordingTap : EventTap {
  std::vector<Event> pointers;
  std::vector<TabletProximity> proximities;
  bool tapPointer(Event& e) override {
    // The event is recorded before the verdict, so the list holds dropped events too.
    pointers.push_back(e);
    return e.where.x >= 0;
  }
  void tapProximity(const TabletProximity& p) override { proximities.push_back(p); }
};

TEST(EventQueue, ATapSeesPointerEventsWithTheirQueuedTimeAndMayDropThem) {
  FakeClock clock(5000);
  ClockOverride scope(clock);
  EventQueue q;
  RecordingTap tap;
  TabletProximity prox;
  prox.deviceId = 3;
  q.postProximity(prox);  // no tap yet: lost
  // setTap returns the tap it replaces, here none.
  EXPECT_EQ(q.setTap(&tap), nullptr);

  Event down = make(EventType::MouseDown);
  down.where = {4, 5};
  down.buttons = kLeftButton;
  q.post(down);
  Event dropped = make(EventType::MouseMoved);
  dropped.where = {-1, 0};
  q.post(dropped);
  q.post(make(EventType::KeyDown, 'a'));  // not a pointer event
  q.postProximity(prox);

  // Both pointer events were shown to the tap, the dropped one included, but not the key event.
  // The single proximity is the one posted after the tap was set.
  ASSERT_EQ(tap.pointers.size(), 2u);
  EXPECT_EQ(tap.pointers[0].when, 300u);  // 5000 ms in ticks, as queued
  ASSERT_EQ(tap.proximities.size(), 1u);
  EXPECT_EQ(tap.proximities[0].deviceId, 3);
  EXPECT_EQ(drain(q, kEveryEvent), (std::vector<EventType>{EventType::MouseDown, EventType::KeyDown}));
  EXPECT_EQ(q.lastPointer(), (Point{4, 5}));  // the dropped event left no trace
  EXPECT_EQ(q.lastButtons(), kLeftButton);
  // The tap is declared after the queue and so destroyed before it; taking it out first leaves the
  // queue no pointer to a dead object.
  EXPECT_EQ(q.setTap(nullptr), &tap);
}

TEST(EventQueue, StampsTimeAndRemembersPointerForNullEvents) {
  FakeClock fake(1000);
  ClockOverride use(fake);
  EventQueue q;
  Event move = make(EventType::MouseMoved);
  move.where = {12, 34};
  move.modifiers = kShift;
  q.post(move);
  // The move is queued at 1000 ms, tick 60. The clock then goes to 1500 ms, so the null event
  // carries tick 90 with the remembered position and modifiers, while the queued move keeps its
  // 60.
  fake.advance(500);
  const Event n = q.nullEvent();
  EXPECT_EQ(n.type, EventType::Null);
  EXPECT_EQ(n.when, 90u);
  EXPECT_EQ(n.where, (Point{12, 34}));
  EXPECT_EQ(n.modifiers, kShift);
  EXPECT_EQ(q.take(kEveryEvent)->when, 60u);
}

class WaitNextEventTest : public ::testing::Test {
 protected:
  // The override follows the clock it installs and comes before the backend, so the backend is
  // both created and destroyed while the fake clock is in place.
  FakeClock fake;
  ClockOverride use{fake};
  HeadlessBackend backend{64, 48};
};

TEST_F(WaitNextEventTest, TimesOutWithANullEventAfterTheSleepTime) {
  backend.inject(make(EventType::KeyDown));
  // The queued key is outside the mask and must not end the wait. Sleeping moves the fake clock,
  // so after 30 ticks it reads exactly 30 and no real time is spent.
  const Event e = backend.waitNextEvent(kMouseEvents, 30);
  EXPECT_EQ(e.type, EventType::Null);
  EXPECT_EQ(fake.ticks(), 30u);
  EXPECT_EQ(e.when, 30u);
  EXPECT_EQ(backend.events().size(), 1u) << "the key event must stay queued";
}

TEST_F(WaitNextEventTest, ZeroSleepDoesNotWaitAndTheLargestSleepDoesNotWrapAround) {
  EXPECT_EQ(backend.waitNextEvent(kEveryEvent, 0).type, EventType::Null);
  EXPECT_EQ(fake.sleptMs(), 0u);
  // With the clock past zero, adding the largest sleep to the present time would overflow to a
  // moment already gone, and the wait would return at once. The sum of slept milliseconds shows
  // that it does not.
  fake.advance(1000);
  EXPECT_EQ(backend.waitNextEvent(kEveryEvent, UINT64_MAX).type, EventType::Null);
  EXPECT_GT(fake.sleptMs(), 1'000'000'000u) << "a wait without end must sleep, not return at once";
}

TEST_F(WaitNextEventTest, ReturnsAQueuedMatchAtOnce) {
  backend.inject(make(EventType::KeyDown));
  backend.inject(make(EventType::MouseDown));
  // The mouse event is taken although the key was queued first, and the key is still there for the
  // wider mask.
  EXPECT_EQ(backend.waitNextEvent(kMouseEvents, 600).type, EventType::MouseDown);
  EXPECT_EQ(fake.sleptMs(), 0u);
  EXPECT_EQ(backend.waitNextEvent(kEveryEvent, 600).type, EventType::KeyDown);
}

TEST_F(WaitNextEventTest, ReturnsAnEventThatArrivesWhileItSleeps) {
  bool injected = false;
  // The callback runs when the fake clock moves, which here happens only inside the wait's sleep,
  // so the event arrives in the middle of it. The flag keeps later steps from adding a second
  // event.
  fake.onAdvance([&](std::uint64_t) {
    if (!injected) backend.inject(make(EventType::MouseDown));
    injected = true;
  });
  EXPECT_EQ(backend.waitNextEvent(kEveryEvent, 600).type, EventType::MouseDown);
  EXPECT_TRUE(backend.events().empty());
}

TEST_F(WaitNextEventTest, UpdatesComeAfterQueuedEventsAndOnlyWhenTheMaskTakesThem) {
  Window& w = backend.screen().createWindow(WindowLayer::Document, "doc", {0, 0, 10, 10});
  backend.inject(make(EventType::KeyDown));
  // The new window already wants an update. With updates masked out the key comes alone, and the
  // key mask then gives a null event, but the request survives both waits and is answered by the
  // third.
  EXPECT_EQ(backend.waitNextEvent(kEveryEvent & ~maskOf(EventType::Update), 1).type, EventType::KeyDown);
  EXPECT_EQ(backend.waitNextEvent(kKeyEvents, 1).type, EventType::Null);
  const Event update = backend.waitNextEvent(kEveryEvent, 1);
  EXPECT_EQ(update.type, EventType::Update);
  EXPECT_EQ(update.window, w.id());
  EXPECT_EQ(backend.waitNextEvent(kEveryEvent, 1).type, EventType::Null) << "one update per request";
}

// A window that asks to be drawn again each time it is given its update (a busy tool puts it
// back) leaves no turn without an update: due timers must still fire, ahead of it, and an event
// a timer queues comes before the update.
TEST_F(WaitNextEventTest, DueTimersRunAheadOfAnUpdateThatIsPutBackEveryTurn) {
  Window& w = backend.screen().createWindow(WindowLayer::Document, "doc", {0, 0, 10, 10});
  std::vector<std::uint64_t> ticksAt;
  // The first call is due after 100 ms and the next ones every 100 ms. Thirty turns of 10 ms reach
  // 300 ms, hence three calls.
  backend.timers().addEvery(100, 100, [&] {
    ticksAt.push_back(fake.milliseconds());
    // The second call, at 200 ms, queues a key. That is the twentieth turn, so its index in seen
    // is 19.
    if (ticksAt.size() == 2) backend.inject(make(EventType::KeyDown));
  });
  std::vector<EventType> seen;
  for (int turn = 0; turn < 30; ++turn) {
    fake.advance(10);
    const Event e = backend.waitNextEvent(kEveryEvent, 0);
    seen.push_back(e.type);
    // Asking again right after each update makes one wait at every turn, the situation in which
    // timers could be starved.
    if (e.type == EventType::Update) w.invalidate();
  }
  EXPECT_EQ(ticksAt, (std::vector<std::uint64_t>{100, 200, 300}));
  ASSERT_EQ(std::count(seen.begin(), seen.end(), EventType::KeyDown), 1);
  EXPECT_EQ(std::find(seen.begin(), seen.end(), EventType::KeyDown) - seen.begin(), 19)
      << "the timer's event comes at its turn, before the update";
  EXPECT_EQ(std::count(seen.begin(), seen.end(), EventType::Null), 0) << "the window asks at every turn";
}

TEST_F(WaitNextEventTest, HiddenWindowsAskForAnUpdateWhenShown) {
  // The last argument creates the window hidden, and a hidden window gives no update until it is
  // shown.
  Window& w = backend.screen().createWindow(WindowLayer::Floating, "palette", {0, 0, 10, 10}, false);
  EXPECT_EQ(backend.waitNextEvent(kEveryEvent, 1).type, EventType::Null);
  w.setVisible(true);
  EXPECT_EQ(backend.waitNextEvent(kEveryEvent, 1).window, w.id());
}

TEST_F(WaitNextEventTest, TerminationSignalBecomesAQuitEvent) {
  // The handling of SIGTERM is read before anything is installed, so that the end of the test can
  // compare it with what uninstall puts back.
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGTERM, nullptr, &before), 0);
  struct Uninstall {
    ~Uninstall() { QuitSignal::uninstall(); }
  } uninstall;  // even when a check below stops the case
  std::string error;
  ASSERT_TRUE(QuitSignal::install(error)) << error;
  ASSERT_EQ(std::raise(SIGTERM), 0);
  // The key lies outside the Quit mask, so it must neither be returned nor lost: one event is
  // still queued at the end.
  backend.inject(make(EventType::KeyDown));
  EXPECT_EQ(backend.waitNextEvent(maskOf(EventType::Quit), 60).type, EventType::Quit);
  EXPECT_EQ(backend.waitNextEvent(maskOf(EventType::Quit), 1).type, EventType::Null) << "one quit per signal";
  EXPECT_EQ(backend.events().size(), 1u);

  // Uninstalled, the process handles SIGTERM as before and has no pipe left.
  QuitSignal::uninstall();
  struct sigaction after {};
  ASSERT_EQ(::sigaction(SIGTERM, nullptr, &after), 0);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  EXPECT_EQ(QuitSignal::wakeFd(), -1);
}

// During start-up a quit signal is a request that an event wait (an alert stopping start-up)
// answers; one that nothing answers while no step ends for a while ends the process, as without
// a handler, and so does a second signal while the first waits. Once start-up is over the
// request waits for the loop.
TEST_F(WaitNextEventTest, WhileStartingAQuitSignalThatIsNotAnsweredEndsTheProcess) {
  // Longer than the one second a request may wait here.
  auto sleepPastTheAnswerTime = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); };
  // The exit codes differ so that a failure message tells the reason: 2 for a failed install or
  // raise, 3 for a process that outlived the signal meant to end it, 4 for a wait that gave no
  // quit, 5 for a request that was no longer pending.
  struct Case {
    const char* what;
    std::function<int()> after;  // runs once SIGTERM is raised; what it returns is the exit code
    int endedBy;                 // the signal that must end the process; 0: it must exit with 0
  } const cases[] = {
      {"nothing answers it",
       [&] {
         sleepPastTheAnswerTime();
         return 3;
       },
       SIGTERM},
      {"a second signal comes", [] { return std::raise(SIGINT) == 0 ? 3 : 2; }, SIGINT},
      {"an event wait answers it",
       [&] {
         // Receiving the quit event counts as the answer, so the real sleep that follows must not
         // end the process. The wait itself runs on the fake clock.
         if (backend.waitNextEvent(kEveryEvent, 60).type != EventType::Quit) return 4;
         sleepPastTheAnswerTime();
         return 0;
       },
       0},
      {"start-up makes progress while it waits",
       [] {
         // The time allowed is raised from one second to two, and each progress call starts it
         // afresh. The request itself must stay pending, which takePending checks at the end.
         QuitSignal::setEndsProcess(true, 2);
         for (int step = 0; step < 3; ++step) {  // 2.4 s in all, never 2 s without progress
           std::this_thread::sleep_for(std::chrono::milliseconds(800));
           QuitSignal::progress();
         }
         return QuitSignal::takePending() ? 0 : 5;
       },
       0},
      {"start-up ends first",
       [&] {
         // From here on no time limit applies, and the request is still there to be taken after
         // the sleep.
         QuitSignal::setEndsProcess(false);
         sleepPastTheAnswerTime();
         return QuitSignal::takePending() ? 0 : 5;
       },
       0},
  };
  for (const Case& c : cases) {
    // Each case runs in a child process, because some are meant to die from a signal and all of
    // them change signal handling, which must not reach the test runner.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string error;
      // The child leaves through _exit, so it runs none of the exit handlers and flushes none of
      // the output buffers it inherited from the test runner.
      if (!QuitSignal::install(error)) ::_exit(2);
      QuitSignal::setEndsProcess(true, 1);
      ::raise(SIGTERM);
      ::_exit(c.after());
    }
    int status = 0;
    // This blocks until the child has ended and collects its status, so no child is left behind
    // when the next case starts.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string how = WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                                              : "signal " + std::to_string(WTERMSIG(status));
    // The signal number has a meaning only if a signal ended the child, so that is tested first.
    // An ordinary exit, whatever its code, fails a case that expects a signal.
    if (c.endedBy) EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.endedBy) << c.what << ": " << how;
    else EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ": " << how;
  }
}

}  // namespace
}  // namespace platform
