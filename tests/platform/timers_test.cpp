/*
 * Exercises timers both on a bare TimerList, where the test passes the time in, and through a
 * headless backend whose event wait or tracking call fires them. Due times come in ticks of a
 * sixtieth of a second or in milliseconds, and one list serves both. A fake clock replaces the
 * real one where the backend runs, so waits take no real time and firing times can be compared
 * exactly.
 */
#include "platform/backends/HeadlessBackend.h"
#include "platform/events/Timers.h"
#include "base/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(TimerList, FiresOnceInTickOrderAndStaysUntilArmedAgain) {
  TimerList timers;
  std::string log;
  const TimerId a = timers.add(10, [&] { log += 'a'; });
  const TimerId b = timers.add(6, [&] { log += 'b'; });
  EXPECT_EQ(timers.nextFire(), 6u);
  EXPECT_EQ(timers.fireDue(5), 0);
  // Both are due by 10, and the earlier due time goes first: b at 6, then a at 10, although a was
  // added first.
  EXPECT_EQ(timers.fireDue(10), 2);
  EXPECT_EQ(log, "ba");
  EXPECT_FALSE(timers.armed(a));
  EXPECT_FALSE(timers.nextFire().has_value());
  EXPECT_EQ(timers.fireDue(100), 0);
  // A fired timer keeps its entry and its action, so its id can be armed again.
  timers.arm(b, 103);
  EXPECT_EQ(timers.fireDue(103), 1);
  EXPECT_EQ(log, "bab");
}

TEST(TimerList, AnActionMayRearmOrRemoveItselfWithoutSpinning) {
  TimerList timers;
  int fired = 0;
  // Declared before add so that the action can capture it by reference; it holds the id by the
  // time the action runs.
  TimerId self = 0;
  self = timers.add(1, [&] {
    ++fired;
    timers.arm(self, 1);  // due again at once: fires on the next call, not in this one
  });
  EXPECT_EQ(timers.fireDue(1), 1);
  EXPECT_EQ(timers.fireDue(1), 1);
  EXPECT_EQ(fired, 2);
  TimerId gone = 0;
  gone = timers.add(1, [&] { timers.remove(gone); });
  // It armed itself again for tick 1, so left in the list it would be fired along with the other
  // one below.
  timers.remove(self);
  EXPECT_EQ(timers.fireDue(2), 1);
  EXPECT_FALSE(timers.nextFire().has_value());
  timers.arm(gone, 5);  // unknown now: ignored
  EXPECT_FALSE(timers.nextFire().has_value());
}

TEST(TimerList, TheEventWaitFiresTimersAndSleepsNoLongerThanTheNextOne) {
  FakeClock fake;
  ClockOverride use(fake);
  HeadlessBackend backend(100, 100);
  std::uint64_t firedAtMs = 0;
  backend.timers().add(6, [&] { firedAtMs = fake.milliseconds(); });  // 6 ticks = 100 ms
  // 60 ticks are 1000 ms. Firing a timer at 100 ms does not end the wait, which returns a Null
  // event only when its own time is up.
  const Event e = backend.waitNextEvent(kEveryEvent & ~maskOf(EventType::Update), 60);
  EXPECT_EQ(e.type, EventType::Null);
  EXPECT_EQ(firedAtMs, 100u);             // the wait woke for the timer, not later
  EXPECT_EQ(fake.milliseconds(), 1000u);  // and still waited out its own time
}

TEST(KeyState, AKeyIsHeldFromItsDownToItsUp) {
  HeadlessBackend backend(100, 100);
  EXPECT_FALSE(backend.isKeyDown(' '));
  Event down;
  down.type = EventType::KeyDown;
  down.keyCode = ' ';
  backend.inject(down);
  // The key counts as down from the injection on; no event has been taken from the queue yet.
  EXPECT_TRUE(backend.isKeyDown(' '));
  EXPECT_FALSE(backend.isKeyDown('a'));
  Event up = down;
  up.type = EventType::KeyUp;
  backend.inject(up);
  EXPECT_FALSE(backend.isKeyDown(' '));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(TimerList, PeriodicTimersKeepTheirPhaseAndSkipWhatTheWaitMissed) {
  TimerList timers;
  std::vector<std::uint64_t> at;
  std::uint64_t now = 0;
  // The action reads now by reference, so the loop below must count in this same variable.
  const TimerId every = timers.addEvery(100, 41, [&] { at.push_back(now); });
  for (now = 0; now <= 250; ++now) timers.fireDueMs(now);
  EXPECT_EQ(at, (std::vector<std::uint64_t>{100, 141, 182, 223}));
  EXPECT_EQ(timers.nextFireMs(), 264u);
  at.clear();
  now = 400;  // a late wait: one firing, then the next due time after now
  EXPECT_EQ(timers.fireDueMs(now), 1);
  // Due times step from the last due time, not from the late call: 264 fires at 400, then 305, 346
  // and 387 are passed over and 428 is next.
  EXPECT_EQ(timers.nextFireMs(), 428u);
  timers.remove(every);

  int once = 0;
  // A period of 0 makes a timer that fires once and then stays in the list unarmed.
  const TimerId single = timers.addEvery(10, 0, [&] { ++once; });
  timers.fireDueMs(10);
  timers.fireDueMs(1000);
  EXPECT_EQ(once, 1);
  EXPECT_TRUE(timers.contains(single));
  EXPECT_FALSE(timers.armed(single));
}

// A loop that follows the pointer itself fires only the timers marked for it; the others stay
// due for the event wait, which fires them all.
TEST(TimerList, ATrackingLoopFiresOnlyTheTimersMarkedToRunWhileItTracks) {
  FakeClock fake(1000);
  ClockOverride use(fake);
  HeadlessBackend backend(100, 100);
  std::string log;
  backend.timers().addEvery(
      1050, 50, [&] { log += 't'; }, true);
  const TimerId waits = backend.timers().addEvery(1050, 0, [&] { log += 'w'; });
  fake.advance(50);
  backend.fireTrackingTimers();
  fake.advance(50);
  backend.fireTrackingTimers();
  EXPECT_EQ(log, "tt");
  EXPECT_TRUE(backend.timers().armed(waits)) << "still due";
  // The clock stands at 1100 and the tracking timer is next due at 1150, so this wait fires only
  // the one left over from 1050.
  backend.waitNextEvent(kEveryEvent & ~maskOf(EventType::Update), 0);
  EXPECT_EQ(log, "ttw");
}

TEST(TimerList, TheEventWaitWakesForAMillisecondTimer) {
  FakeClock fake;
  ClockOverride use(fake);
  HeadlessBackend backend(100, 100);
  std::vector<std::uint64_t> at;
  backend.timers().addEvery(41, 41, [&] { at.push_back(fake.milliseconds()); });
  backend.waitNextEvent(kEveryEvent & ~maskOf(EventType::Update), 6);  // 100 ms
  // The third firing would come at 123 ms, after the 100 ms wait has ended.
  EXPECT_EQ(at, (std::vector<std::uint64_t>{41, 82}));
}

}  // namespace
}  // namespace platform
