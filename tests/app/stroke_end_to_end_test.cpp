// A stroke painted end to end: the program started in process as `jotterine` starts (a backend
// without a display in place of the platform step), a pen and a mouse stroke injected sample by
// sample through the event queue and the tablet's tap, the screen compared with reviewed
// references, and the stroke taken back and forth with Ctrl+Z and Ctrl+Shift+Z.
// Run with JOT_WRITE_REFERENCES=1 to write the references anew (then look at them before keeping
// them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EventBuilders.h"
#include "StrokePath.h"
#include "TempDataHome.h"
#include "app/base/AppContext.h"
#include "app/MainDispatcher.h"
#include "app/Quit.h"
#include "app/base/ShellGlobals.h"
#include "app/Startup.h"
#include "app/Subsystems.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/VariantSwitch.h"
#include "docwindow/EditPointer.h"
#include "docwindow/ToolSelector.h"
#include "docwindow/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "platform/Backend.h"
#include "platform/Frame.h"
#include "platform/ImageCompare.h"
#include "platform/Png.h"
#include "base/Clock.h"
#include "TestPaths.h"

namespace {

using platform::Event;
using platform::EventType;

using strokepath::kScreenHeight;
using strokepath::kScreenWidth;
using strokepath::Sample;
// Premultiplied channels may differ this much from the reference: rounding in the dab's
// coverage, not a misplaced or missing dab.
constexpr int kTolerance = 8;
// Milliseconds between two samples of a stroke, as a pen reports at 125 Hz.
constexpr std::uint64_t kSampleMs = 8;
// The program reads input faster than a hand moves: between two samples it finds the pointer
// resting this many times less one (then the tool lays what it holds).
constexpr int kReadsPerSample = 4;

// A screen in memory whose input pump hands over held pointer samples one at a time, as a user's
// hand delivers them (a new one every few reads), and whose presents note how many had been
// handed over. While it holds samples it counts as live input, so that the stroke waits for the
// rest; otherwise nothing more comes, as with the program's own headless backend.
class TestBackend final : public platform::Backend {
 public:
  explicit TestBackend(platform::FakeClock& clock) : Backend(kScreenWidth, kScreenHeight), clock_(clock) {}
  const char* name() const override { return "headless"; }
  bool deliversLiveInput() const override { return !held_.empty(); }

  void hold(const std::vector<Event>& samples) {
    held_.insert(held_.end(), samples.begin(), samples.end());
    delivered_ = reads_ = 0;
    presentsAt_.clear();
  }
  // For each present since the samples were held: how many of them had been handed over.
  const std::vector<int>& presentsAt() const { return presentsAt_; }

 protected:
  void pumpNativeEvents() override {
    if (held_.empty()) return;
    clock_.advance(kSampleMs / kReadsPerSample);
    if (++reads_ % kReadsPerSample != 0 && delivered_ > 0) return;
    events().post(held_.front());
    held_.erase(held_.begin());
    ++delivered_;
  }
  void idle(std::uint64_t ms) override { clock_.sleep(ms, -1); }
  void showScreen(const platform::Surface&) override { presentsAt_.push_back(delivered_); }

 private:
  platform::FakeClock& clock_;
  std::vector<Event> held_;
  int delivered_ = 0;
  int reads_ = 0;
  std::vector<int> presentsAt_;
};

// The program from start-up to shut-down, the test handing it events one at a time as the main
// loop would.
class Program {
 public:
  Program() {
    // A new process holds none of the singletons that tests before may have left filled in.
    finalize_application(false);
    setenv("JOTTERINE_RESOURCES", (BinaryDir() + "/resources").c_str(), 1);
    context.backend = std::make_unique<TestBackend>(clock);
    std::string error;
    for (const app::StartupStep& step : app::firstSteps()) {
      if (std::string(step.name) == "platform") continue;  // the backend is ours
      if (!step.run(context, error)) {
        failure = std::string(step.name) + ": " + error;
        return;
      }
    }
    if (!app::main_init2(context)) failure = "main_init2";
    else started = true;
    Settle();
  }
  ~Program() {
    if (started) app::shutDownSubsystems();
    finalize_application(false);
    unsetenv("JOTTERINE_RESOURCES");
    gDoneTessary = were_done = can_quit = false;
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  TestBackend& backend() { return static_cast<TestBackend&>(*context.backend); }

  // Hands over what is queued, updates included, until the program idles: a null event, or an
  // update that a busy tool leaves pending (the dispatcher gives the tool its idle turn then).
  // No idle timing: every null event does its idle work at once, as after a full sleep.
  void Settle() {
    for (int turn = 0; turn < 10000; ++turn) {
      can_quit = true;
      const Event e = context.backend->waitNextEvent(platform::kEveryEvent, 0);
      const bool busy = edit_null_active();
      MainDispatcher::instance().Dispatch(context, e, nullptr, false);
      if (e.type == EventType::Null || (e.type == EventType::Update && busy)) return;
    }
    ADD_FAILURE() << "the program never idles";
  }
  // One event as the system delivers it: queued (the tablet's tap sees it), time passing.
  void Deliver(const Event& e) {
    clock.advance(kSampleMs);
    context.backend->events().post(e);
    Settle();
  }
  // A stroke's samples, handed over one at a time as the program reads input.
  void Stroke(const std::vector<Event>& samples) {
    backend().hold(samples);
    Settle();
  }
  void Key(char32_t letter, std::uint16_t modifiers) { Deliver(testevents::Key(letter, modifiers, letter)); }

  platform::Surface Screen() {
    context.backend->screen().compose();
    return context.backend->screen().surface().clone();
  }

  // The document's edit area and the screen point of a picture point in it.
  TsryEditArea* Area() const { return canvas::main_buffer ? canvas::main_buffer->edit_area : nullptr; }
  platform::Point ScreenPoint(double h, double v) const {
    TsryEditArea* area = Area();
    const platform::Rect content = platform::contentRect(*area->GetWindow());
    int32_t fixed[2] = {int32_t(std::lround(h * 65536)), int32_t(std::lround(v * 65536))};
    Point window{};
    area->picture_fixed_to_window_point(fixed, &window);
    return {content.x + window.h, content.y + window.v};
  }

  TempDataHome home;
  platform::FakeClock clock{1000};
  platform::ClockOverride useClock{clock};
  app::AppContext context;
  bool started = false;
  std::string failure;
};

constexpr std::uint16_t kPenDevice = 7;

platform::TabletProximity PenProximity(bool entering) {
  platform::TabletProximity p;
  p.deviceId = kPenDevice;
  p.pointerType = platform::kPointerPen;
  p.capabilities = platform::kTabletHasPressure;
  p.entering = entering;
  return p;
}

// The pointer events of a stroke along `path`: a press, drags, a release at the last point.
std::vector<Event> StrokeEvents(Program& program, const std::vector<Sample>& path, bool pen) {
  std::vector<Event> events;
  for (std::size_t i = 0; i < path.size(); ++i) {
    Event e;
    e.type = i == 0 ? EventType::MouseDown : EventType::MouseMoved;
    e.where = program.ScreenPoint(path[i].h, path[i].v);
    e.button = 1;
    e.buttons = platform::kLeftButton;
    if (pen) {
      e.pen.pressure = float(path[i].pressure);
      e.pen.source = platform::PointerSource::Pen;
      platform::TabletPoint t;
      t.deviceId = kPenDevice;
      t.buttons = 1;
      t.pressure = std::uint16_t(std::lround(path[i].pressure * 4095));
      t.subX = float(e.where.x), t.subY = float(e.where.y);
      e.tablet = t;
    }
    events.push_back(e);
  }
  Event up = events.back();
  up.type = EventType::MouseUp;
  up.buttons = 0;
  if (up.tablet) up.tablet->buttons = 0, up.tablet->pressure = 0;
  events.push_back(up);
  return events;
}

// The pixels of `after` that differ from `before` farther than `reach` from the path.
int ChangedBeyond(const platform::Surface& before, const platform::Surface& after,
                  const std::vector<Sample>& path, double reach) {
  int beyond = 0;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x)
      if (after.pixel(x, y) != before.pixel(x, y) && strokepath::DistanceToPath(x, y, path) > reach) ++beyond;
  return beyond;
}

// The ink within `reach` of the path's first `samples` samples: how much darker than white.
long InkNearStart(const platform::Surface& screen, const std::vector<Sample>& path, std::size_t samples,
                  double reach) {
  const std::vector<Sample> start(path.begin(), path.begin() + long(samples));
  long ink = 0;
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x)
      if (strokepath::DistanceToPath(x, y, start) <= reach)
        ink += 255 - long((screen.pixel(x, y) >> 16) & 0xFF);
  return ink;
}

int Differing(const platform::Surface& a, const platform::Surface& b, int tolerance = 0) {
  return int(platform::countDifferingPixels(a, b, tolerance));
}

void ExpectLikeReference(const platform::Surface& screen, const std::string& name) {
  const std::string reference = TestDataDir() + "/" + name;
  if (std::getenv("JOT_WRITE_REFERENCES")) {
    std::string error;
    ASSERT_TRUE(platform::writePng(screen, reference, error)) << error;
    GTEST_SKIP() << "reference written anew: " << reference;
  }
  const platform::ImageCompareResult r = platform::compareWithReference(screen, reference, {kTolerance, ""});
  EXPECT_TRUE(r.same) << name << ": " << r.message;
}

class StrokeEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr) << "start-up opens a page in an edit window";
  }
  // How far a dab may reach on the screen: the variant's radius at the view's scale, and two
  // pixels of soft edge.
  // The dab's radius on the screen, plus 2: a squeezed dab (the pencil's) reaches its radius times
  // its largest squeeze.
  double Reach() {
    const platform::Point a = program.ScreenPoint(0, 0), b = program.ScreenPoint(100, 0);
    const double squeeze = std::max({1.0f, bdef.max_x_squeeze, bdef.max_y_squeeze});
    return bdef.radius * squeeze * (b.x - a.x) / 100.0 + 2;
  }

  Program program;
};

TEST_F(StrokeEndToEnd, StartsOnABlankPageWithTheDefaultVariant) {
  // The page at 100 % where the stroke's screen points put it.
  std::vector<Sample> points = strokepath::Path();
  points.push_back({0, 0, 1});
  for (const Sample& s : points) {
    const platform::Point p = program.ScreenPoint(s.h, s.v);
    EXPECT_EQ(p.x, strokepath::ScreenX(s.h)) << s.h;
    EXPECT_EQ(p.y, strokepath::ScreenY(s.v)) << s.v;
  }
  EXPECT_EQ(installed_category, "Scrivelle");
  EXPECT_EQ(installed_variant, "Pencil");
  EXPECT_GT(bdef.radius, 0);
  EXPECT_EQ(CToolSelector::CurrentTool(), 1) << "the brush";
  const platform::Surface screen = program.Screen();
  const platform::Point middle =
      program.ScreenPoint(canvas::main_buffer->width / 2.0, canvas::main_buffer->height / 2.0);
  EXPECT_EQ(screen.pixel(middle.x, middle.y), 0xFFFFFFFFu);
  // Nothing to undo or redo: the keys change nothing.
  program.Key('z', platform::kControl);
  program.Key('Z', platform::kControl | platform::kShift);
  EXPECT_EQ(Differing(screen, program.Screen()), 0);
}

TEST_F(StrokeEndToEnd, APenStrokeShowsWhilePaintingAndUndoesExactly) {
  program.backend().events().postProximity(PenProximity(true));
  program.Settle();
  const platform::Surface before = program.Screen();
  const std::vector<Sample> path = strokepath::Path();
  const std::vector<Event> samples = StrokeEvents(program, path, true);
  program.Stroke(samples);
  program.backend().events().postProximity(PenProximity(false));
  program.Settle();
  // Shown while it paints, again and again before the pen lifts, not only at the release: presents
  // noted while the samples were being handed over, the first of them in the stroke's first half.
  const std::vector<int>& at = program.backend().presentsAt();
  const int last = int(samples.size());
  const auto during = std::count_if(at.begin(), at.end(), [&](int n) { return n > 1 && n < last; });
  EXPECT_GE(during, 5);
  ASSERT_FALSE(at.empty());
  EXPECT_LT(at.front(), last / 2);

  const platform::Surface stroke = program.Screen();
  EXPECT_GT(Differing(before, stroke), 200) << "the stroke paints";
  EXPECT_EQ(ChangedBeyond(before, stroke, path, Reach()), 0);
  ExpectLikeReference(stroke, "pen-stroke.png");
  // Pressed lightly at first, the pencil lays less there than the mouse does.
  std::string error;
  const platform::Surface mouse = platform::readPng(TestDataDir() + "/mouse-stroke.png", error);
  ASSERT_FALSE(mouse.empty()) << error;
  EXPECT_LT(InkNearStart(stroke, path, 4, Reach()), InkNearStart(mouse, path, 4, Reach()) * 9 / 10);

  program.Key('z', platform::kControl);
  EXPECT_EQ(Differing(before, program.Screen()), 0) << "undone exactly";
  program.Key('Z', platform::kControl | platform::kShift);
  EXPECT_EQ(Differing(stroke, program.Screen()), 0) << "redone exactly";
}

TEST_F(StrokeEndToEnd, AMouseStrokeMatchesItsReferenceAndUndoesExactly) {
  const platform::Surface before = program.Screen();
  const std::vector<Sample> path = strokepath::Path();
  program.Stroke(StrokeEvents(program, path, false));
  const platform::Surface stroke = program.Screen();
  EXPECT_GT(Differing(before, stroke), 200) << "the stroke paints";
  EXPECT_EQ(ChangedBeyond(before, stroke, path, Reach()), 0);
  ExpectLikeReference(stroke, "mouse-stroke.png");
  program.Key('z', platform::kControl);
  EXPECT_EQ(Differing(before, program.Screen()), 0) << "undone exactly";
}

}  // namespace
