#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/controls/ScrollBar.h"
#include "base/Clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// A vertical bar 16 wide and 216 tall: arrows of 16, a track of 184.
struct Bar : ScrollBar {
  Bar(int maximum, int viewSize, int value) : ScrollBar(Rect{100, 0, 16, 216}) {
    setMaximum(maximum);
    setViewSize(viewSize);
    setValue(value);
  }
};

TEST(ScrollBar, GeometryAndParts) {
  Bar bar(100, 100, 0);
  EXPECT_TRUE(bar.vertical());
  EXPECT_FALSE(ScrollBar(Rect{0, 0, 200, 16}).vertical());
  EXPECT_EQ(bar.upArrowRect(), (Rect{100, 0, 16, 16}));
  EXPECT_EQ(bar.downArrowRect(), (Rect{100, 200, 16, 16}));
  EXPECT_EQ(bar.trackRect(), (Rect{100, 16, 16, 184}));
  EXPECT_EQ(bar.thumbRect(), (Rect{100, 16, 16, 92}));  // half of everything is in view
  struct Case {
    Point p;
    ControlPart part;
  };
  const Case cases[] = {{{105, 5}, ScrollBar::kUpArrow},
                        {{105, 210}, ScrollBar::kDownArrow},
                        {{105, 20}, ScrollBar::kThumb},
                        {{105, 150}, ScrollBar::kPageDown},
                        {{99, 150}, 0},
                        {{116, 150}, 0}};
  for (const Case& c : cases) EXPECT_EQ(bar.hitPart(c.p), c.part) << c.p.x << "," << c.p.y;
  bar.setValue(100);
  EXPECT_EQ(bar.thumbRect(), (Rect{100, 108, 16, 92}));
  EXPECT_EQ(bar.hitPart({105, 50}), ScrollBar::kPageUp);
}

TEST(ScrollBar, ValueStaysInRangeAndAnEmptyRangeHasNoThumb) {
  Bar bar(50, 10, 80);
  EXPECT_EQ(bar.value(), 50);
  bar.setMaximum(20);
  EXPECT_EQ(bar.value(), 20);
  bar.setMaximum(-5);  // below the minimum: raised to it
  EXPECT_EQ(bar.maximum(), 0);
  EXPECT_EQ(bar.value(), 0);
  EXPECT_EQ(bar.thumbRect().height, 0);
  EXPECT_EQ(bar.hitPart({105, 100}), 0);  // an inactive track takes no press
  EXPECT_EQ(bar.hitPart({105, 5}), ScrollBar::kUpArrow);
}

class ScrollBarTracking : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = &backend_.screen().createWindow(WindowLayer::Document, "w", {0, 0, 300, 300});
    const Rect content = contentRect(*window_);
    origin_ = {content.x, content.y};
  }
  void mouse(EventType type, Point content) {
    Event e;
    e.type = type;
    e.where = {content.x + origin_.x, content.y + origin_.y};
    backend_.inject(e);
  }
  HeadlessBackend backend_{400, 400};
  Window* window_ = nullptr;
  Point origin_;
};

TEST_F(ScrollBarTracking, AnArrowActsAtThePressAndAtEachMoveStillOnIt) {
  Bar bar(100, 100, 50);
  std::vector<ControlPart> calls;
  bar.action = [&](ScrollBar&, ControlPart part) { calls.push_back(part); };
  mouse(EventType::MouseMoved, {106, 208});  // still on the arrow
  mouse(EventType::MouseMoved, {106, 100});  // off it: no action
  mouse(EventType::MouseUp, {106, 100});
  EXPECT_EQ(bar.track(backend_, *window_, {105, 210}), ScrollBar::kDownArrow);
  EXPECT_EQ(calls, (std::vector<ControlPart>{ScrollBar::kDownArrow, ScrollBar::kDownArrow}));
  EXPECT_EQ(bar.heldPart(), 0);
}

TEST_F(ScrollBarTracking, TheThumbFollowsThePointerAndReportsEachChange) {
  Bar bar(100, 100, 0);  // thumb 92 long, travel 92
  std::vector<int> values;
  bar.action = [&](ScrollBar& b, ControlPart part) {
    EXPECT_EQ(part, ScrollBar::kThumb);
    values.push_back(b.value());
  };
  mouse(EventType::MouseMoved, {105, 20 + 46});   // half the travel
  mouse(EventType::MouseMoved, {105, 20 + 46});   // no change: no call
  mouse(EventType::MouseMoved, {105, 20 + 500});  // past the end: the maximum
  mouse(EventType::MouseUp, {105, 20 + 500});
  EXPECT_EQ(bar.track(backend_, *window_, {105, 20}), ScrollBar::kThumb);
  EXPECT_EQ(values, (std::vector<int>{50, 100}));
}

TEST_F(ScrollBarTracking, APressOutsideEveryPartIsNotTracked) {
  Bar bar(0, 0, 0);
  bool called = false;
  bar.action = [&](ScrollBar&, ControlPart) { called = true; };
  mouse(EventType::MouseUp, {105, 100});
  EXPECT_EQ(bar.track(backend_, *window_, {105, 100}), 0);
  EXPECT_FALSE(called);
  EXPECT_EQ(backend_.events().size(), 1u);  // the release is left for whoever comes next
}

// A backend with a user at it: time passes while it waits, and the button comes up after a while.
class HeldButtonBackend final : public Backend {
 public:
  HeldButtonBackend(FakeClock& clock, std::uint64_t releaseAtMs, Point where)
      : Backend(200, 200), clock_(clock), releaseAtMs_(releaseAtMs), where_(where) {}
  const char* name() const override { return "held"; }

 protected:
  void pumpNativeEvents() override {
    if (!released_ && clock_.milliseconds() >= releaseAtMs_) {
      released_ = true;
      Event up;
      up.type = EventType::MouseUp;
      up.where = where_;
      events().post(up);
    }
  }
  void idle(std::uint64_t ms) override { clock_.advance(ms); }
  void showScreen(const Surface&) override {}

 private:
  FakeClock& clock_;
  std::uint64_t releaseAtMs_;
  Point where_;
  bool released_ = false;
};

TEST(ScrollBarRepeat, AHeldArrowRepeatsEveryFewTicks) {
  FakeClock fake;
  ClockOverride use(fake);
  int calls = 0;
  // Held for one second: the press, then one action per repeat interval (3 ticks = 50 ms).
  HeldButtonBackend backend(fake, 1000, {0, 0});
  Window& w = backend.screen().createWindow(WindowLayer::Document, "w", {0, 0, 300, 300});
  Bar bar(100, 100, 50);
  bar.action = [&](ScrollBar&, ControlPart) { ++calls; };
  // The pointer stays on the up arrow: the release comes where the press was.
  bar.track(backend, w, {105, 5});
  EXPECT_GE(calls, 1 + 1000 / 50 - 1);
  EXPECT_LE(calls, 1 + 1000 / 50 + 1);
}

}  // namespace
}  // namespace platform
