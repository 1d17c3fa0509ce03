// Periodic timers and fades on the fake clock.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ControlsFixture.h"
#include "framework/controls/AnimationTimer.h"
#include "framework/controls/Timer.h"
#include "framework/mac/MacTimer.h"

namespace Vonti::Tessary::Framework {
namespace {

// Notes the clock's time at each tick. It keeps only a reference to the clock, which therefore has
// to outlive the log.
class TickLog : public ITimerClient {
 public:
  explicit TickLog(platform::FakeClock& c) : clock(c) {}
  void Tick() override { at.push_back(clock.milliseconds()); }
  platform::FakeClock& clock;
  std::vector<std::uint64_t> at;
};

// The target of a fade. Values and times are kept in parallel vectors, so entry i of one belongs
// to entry i of the other. What step() returns decides whether the fade goes on.
class Faded {
 public:
  bool step(float v) {
    steps.push_back(v);
    stepTimes.push_back(platform::clock().milliseconds());
    return keepGoing;
  }
  bool done(float v) {
    finals.push_back(v);
    finalTimes.push_back(platform::clock().milliseconds());
    return true;
  }
  std::vector<float> steps, finals;
  std::vector<std::uint64_t> stepTimes, finalTimes;
  bool keepGoing = true;
};

using Fade = AnimationTimer<Faded, float>;

class Timers : public ControlsTest {};

TEST_F(Timers, ATimerTicksEveryIntervalUntilDestroyed) {
  TickLog log(clock);
  auto timer = std::make_unique<Timer>(log, 1000);
  advance(3500);
  // The first tick comes a full interval after construction, not at once. The advance ends at
  // 4500, so the tick due at 5000 is not reached.
  EXPECT_EQ(log.at, (std::vector<std::uint64_t>{2000, 3000, 4000}));  // the clock started at 1000
  timer.reset();
  advance(3000);
  EXPECT_EQ(log.at.size(), 3u);
  // The timer must be gone from the backend, not merely silent.
  EXPECT_TRUE(backend.timers().nextFireMs() == std::nullopt);
}

TEST_F(Timers, WithoutAnEventLoopNoTimerIsInstalled) {
  // Has to happen before the timer is constructed, as that is when it is installed.
  framework_host_hooks().backend = nullptr;
  TickLog log(clock);
  Mac::Timer timer(log, 100);
  EXPECT_FALSE(timer.isInstalled());
}

// Ticks come 41 ms apart and each value follows from the elapsed time: 41 / 250 = 0.164 at the
// first, 246 / 250 = 0.984 at the sixth. The seventh, at 287 ms, is past the duration, so it makes
// the final call with the exact end value.
TEST_F(Timers, AQuarterSecondFadeMakesSixStepsThenTheEnd) {
  Faded object;
  Fade fade(0, &Faded::step, &Faded::done, &object);
  EXPECT_TRUE(fade.Animate(0.0f, 1.0f, 0.25f));
  advance(400);
  ASSERT_EQ(object.steps.size(), 6u);
  const std::uint64_t start = 1000;
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(object.stepTimes[i], start + 41 * (i + 1)) << i;
    EXPECT_NEAR(object.steps[i], 41.0f * float(i + 1) / 250.0f, 1e-5f) << i;
  }
  ASSERT_EQ(object.finals.size(), 1u);
  EXPECT_EQ(object.finals[0], 1.0f);
  EXPECT_EQ(object.finalTimes[0], start + 287);
  EXPECT_FALSE(fade.IsAnimating());
}

TEST_F(Timers, AZeroDurationFinishesAtOnceOnlyWithFlagTwo) {
  Faded direct;
  Fade immediate(2, &Faded::step, &Faded::done, &direct);
  EXPECT_TRUE(immediate.Animate(0.3f, 0.7f, 0));
  EXPECT_EQ(direct.finals, (std::vector<float>{0.7f}));
  EXPECT_FALSE(immediate.IsAnimating());

  Faded timed;
  Fade later(0, &Faded::step, &Faded::done, &timed);
  // Without the flag even a zero duration waits for the first tick, which then makes the final
  // call and no step.
  later.Animate(0.3f, 0.7f, 0);
  EXPECT_TRUE(timed.finals.empty());
  advance(41);
  EXPECT_EQ(timed.finals, (std::vector<float>{0.7f}));
  EXPECT_TRUE(timed.steps.empty());
}

TEST_F(Timers, AnimateDuringAFadeDropsItsFinalCallAndTerminateMakesNone) {
  Faded object;
  Fade fade(3, &Faded::step, &Faded::done, &object);  // both routed through the dispatcher
  fade.Animate(0, 1, 0.5f);
  advance(100);
  // Starts 100 ms into a fade of 500 ms. Had the first fade still ended normally, its 1.0 would
  // show up in finals.
  fade.Animate(1, 0, 0.1f);
  advance(200);
  EXPECT_EQ(object.finals, (std::vector<float>{0.0f}));
  fade.Animate(0, 1, 1.0f);
  advance(100);
  fade.Terminate();
  // Longer than the whole fade of one second, so a final call that was merely late would be
  // caught.
  advance(2000);
  EXPECT_EQ(object.finals.size(), 1u);
}

TEST_F(Timers, AStepThatSaysStopEndsTheFadeWithTheFinalCall) {
  Faded object;
  object.keepGoing = false;
  Fade fade(0, &Faded::step, &Faded::done, &object);
  fade.Animate(0, 10, 1.0f);
  advance(41);
  EXPECT_EQ(object.steps.size(), 1u);
  // The final call gets the end value of 10, not the 0.41 reached at the first tick.
  EXPECT_EQ(object.finals, (std::vector<float>{10.0f}));
}

TEST_F(Timers, AFadeThatCannotGetATimerEndsAtOnce) {
  framework_host_hooks().backend = nullptr;
  Faded object;
  Fade fade(0, &Faded::step, &Faded::done, &object);
  // The final call comes from within Animate(), although the duration is a full second and no flag
  // asks for it.
  fade.Animate(0, 5, 1.0f);
  EXPECT_EQ(object.finals, (std::vector<float>{5.0f}));
}

TEST(CallDispatcher, HandsEachCallOnAndRefusesNull) {
  // The two methods return different values, so the results below show that call() passes on the
  // callback's own answer. The false for the final call is that answer and no refusal, as the
  // counts confirm.
  struct Callback : ICallDispatcherCallback {
    bool dispatcherCallbackTick() override { return ++ticks, true; }
    bool dispatcherCallbackFinal() override { return ++finals, false; }
    int ticks = 0, finals = 0;
  } callback;
  BaseCallDispatcher dispatcher;
  EXPECT_FALSE(dispatcher.call(nullptr, false));
  EXPECT_TRUE(dispatcher.call(&callback, false));
  EXPECT_FALSE(dispatcher.call(&callback, true));
  EXPECT_EQ(callback.ticks, 1);
  EXPECT_EQ(callback.finals, 1);
  // Nothing is checked after these three; they only have to return.
  SkipAnimation(true);
  SuspendAnimation();
  ResumeAnimation();
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
