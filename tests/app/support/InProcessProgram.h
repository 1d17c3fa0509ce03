// The program started in process as `jotterine` starts, with a backend without a display in
// place of the platform step: a test hands it events one at a time, as the main loop would, and
// strokes sample by sample through the event queue and the tablet's tap.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CardPalettePointing.h"
#include "ColourWheelPointing.h"
#include "EventBuilders.h"
#include "StrokePath.h"
#include "TestPaths.h"
#include "TempDataHome.h"
#include "app/MainDispatcher.h"
#include "app/core/Prefs.h"
#include "app/Quit.h"
#include "app/Startup.h"
#include "app/Subsystems.h"
#include "app/base/AppContext.h"
#include "app/base/ShellGlobals.h"
#include "base/Clock.h"
#include "docwindow/input/EditPointer.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"

namespace inprocess {

using platform::Event;
using platform::EventType;
using strokepath::kScreenHeight;
using strokepath::kScreenWidth;
using strokepath::Sample;

// Milliseconds between two samples of a stroke, as a pen reports at 125 Hz.
inline constexpr std::uint64_t kSampleMs = 8;
// The program reads input faster than a hand moves: between two samples it finds the pointer
// resting this many times less one (then the tool lays what it holds).
inline constexpr int kReadsPerSample = 4;

// A screen in memory whose input pump hands over held pointer samples one at a time, as a user's
// hand delivers them (a new one every few reads), and whose presents note how many had been
// handed over. While it holds samples it counts as live input, so that the stroke waits for the
// rest; otherwise nothing more comes, as with the program's own headless backend.
class TestBackend final : public platform::Backend {
 public:
  TestBackend(platform::FakeClock& clock, int width, int height) : Backend(width, height), clock_(clock) {}
  const char* name() const override { return "headless"; }
  bool deliversLiveInput() const override { return !held_.empty(); }

  void hold(const std::vector<Event>& samples) {
    held_.insert(held_.end(), samples.begin(), samples.end());
    delivered_ = reads_ = 0;
    presentsAt_.clear();
  }
  // For each present since the samples were held: how many of them had been handed over.
  const std::vector<int>& presentsAt() const { return presentsAt_; }
  // Keeps a copy of the first screen presented once `delivered` of the held samples have been
  // handed over (the screen mid-drag); empty until then.
  void captureAfter(int delivered) {
    captureAfter_ = delivered;
    captured_ = platform::Surface();
  }
  const platform::Surface& captured() const { return captured_; }
  // What the presents have put on the display so far: the picture a user sees.
  const platform::Surface& shown() const { return shown_; }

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
  // A stroke's wait for its next sample ends with the next read: each read stands for that wait.
  void waitInput(std::uint64_t) override {}
  void showScreen(const platform::Surface& composed) override {
    presentsAt_.push_back(delivered_);
    if (captureAfter_ > 0 && delivered_ >= captureAfter_ && captured_.empty()) captured_ = composed.clone();
    shown_ = composed.clone();
  }
  void showScreenArea(const platform::Surface& composed, const platform::Rect& area) override {
    if (shown_.width() != composed.width() || shown_.height() != composed.height()) {
      showScreen(composed);
      return;
    }
    presentsAt_.push_back(delivered_);
    if (captureAfter_ > 0 && delivered_ >= captureAfter_ && captured_.empty()) captured_ = composed.clone();
    const int left = std::max(area.x, 0), right = std::min(area.x + area.width, composed.width());
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, composed.height()); ++y)
      std::copy(composed.row(y) + left, composed.row(y) + std::max(left, right), shown_.row(y) + left);
    shown_.markDirty();
  }

 private:
  platform::FakeClock& clock_;
  std::vector<Event> held_;
  int delivered_ = 0;
  int reads_ = 0;
  std::vector<int> presentsAt_;
  int captureAfter_ = 0;
  platform::Surface captured_;
  platform::Surface shown_;
};

// The colour wheel shows on a first run, over the page. Left there, or put away after start-up
// as a user would (its close box), so that the screens the tests compare show the page alone.
enum class ColourWheel { kPutAway, kAsStarted };
// The palette of cards shows on a first run too, along the screen's right edge, over the page and
// the wheel's close box. Put away by its close box unless the test asks for it as started.
enum class CardPalettes { kPutAway, kAsStarted };

// The program from start-up to shut-down, the test handing it events one at a time as the main
// loop would, on a screen of the stroke tests' size unless another is asked for.
class Program {
 public:
  // `sharedHome` keeps the user's folders of an earlier program (a restart); else it has its own.
  explicit Program(int screenWidth = kScreenWidth, int screenHeight = kScreenHeight,
                   std::shared_ptr<TempDataHome> sharedHome = nullptr,
                   ColourWheel wheel = ColourWheel::kPutAway, CardPalettes cards = CardPalettes::kPutAway)
      : keptHome(sharedHome ? std::move(sharedHome) : std::make_shared<TempDataHome>()), home(*keptHome) {
    // A new process holds none of the singletons that tests before may have left filled in.
    finalize_application(false);
    setenv("JOTTERINE_RESOURCES", (BinaryDir() + "/resources").c_str(), 1);
    context.backend = std::make_unique<TestBackend>(clock, screenWidth, screenHeight);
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
    // The brush ghost follows the pointer over a document and would stand in the screens the
    // tests compare: it is switched off, as a user could in the preferences. A test of the ghost
    // switches it on again.
    prefs.brush_ghost = 0;
    Settle();
    if (started) PutAway(wheel, cards);
  }
  ~Program() {
    if (started && !were_done) app::shutDownSubsystems();  // a quit has shut them down already
    finalize_application(false);
    unsetenv("JOTTERINE_RESOURCES");
    gDoneTessary = were_done = can_quit = false;
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  TestBackend& backend() { return static_cast<TestBackend&>(*context.backend); }

  // Hands over what is queued, updates included, until the program idles: a null event with no
  // held sample left to come (the main loop reads on while the hand still moves, so a click's
  // second press held with the first reaches the program too), or an update that a busy tool
  // leaves pending (the dispatcher gives the tool its idle turn then).
  // No idle timing: every null event does its idle work at once, as after a full sleep.
  void Settle() {
    for (int turn = 0; turn < 10000; ++turn) {
      can_quit = true;
      const Event e = context.backend->waitNextEvent(platform::kEveryEvent, 0);
      const bool busy = edit_null_active();
      MainDispatcher::instance().Dispatch(context, e, nullptr, false);
      if (e.type == EventType::Null && !context.backend->deliversLiveInput()) return;
      if (e.type == EventType::Update && busy) return;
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
  // Time passing with nothing from the user, the program's timers (fades among them) firing
  // once every `step` milliseconds.
  void Wait(std::uint64_t ms, std::uint64_t step = kSampleMs) {
    for (std::uint64_t waited = 0; waited < ms; waited += step) {
      clock.advance(step);
      Settle();
    }
  }
  // Waits for the wheel's fade to end, up to two seconds.
  void WaitForTheWheel() {
    for (int step = 0; step < 250 && colourwheel::Fading(); ++step) Wait(kSampleMs);
  }
  // What shows over the page on a first run put away as the test asks: the wheel's fade-in waited
  // out, a click on each palette of cards' close box, then on the wheel's, its fade-out waited
  // out; the pointer then rests where it was. The time this takes is made a whole number of
  // kPhaseMs, so that the clock stands in the same phase against the program's 60 Hz ticks as
  // without them (wet paint spreads by those ticks).
  void PutAway(ColourWheel wheel, CardPalettes cards) {
    if (wheel == ColourWheel::kAsStarted && cards == CardPalettes::kAsStarted) return;
    const std::uint64_t start = clock.milliseconds();
    const platform::Point rest = context.backend->pointerNow();
    if (wheel == ColourWheel::kPutAway) WaitForTheWheel();
    bool clicked = false;
    if (cards == CardPalettes::kPutAway) clicked = PutTheCardsAway();
    if (wheel == ColourWheel::kPutAway) clicked = PutTheWheelAway() || clicked;
    if (!clicked) return;
    Deliver(Pointer(EventType::MouseMoved, rest));
    while ((clock.milliseconds() - start) % kPhaseMs != 0) Wait(kSampleMs);
  }
  // A click on the close box of each palette of cards that shows; whether there was one.
  bool PutTheCardsAway() {
    const std::vector<palettes::palette*> shown = cardpalettes::Shown();
    for (palettes::palette* p : shown) {
      const std::optional<platform::Point> close = cardpalettes::CloseBox(*p);
      if (!close) {
        ADD_FAILURE() << "a palette of cards shows no close box";
        return true;
      }
      Click(*close);
    }
    EXPECT_TRUE(cardpalettes::Shown().empty()) << "the palettes of cards went away";
    return !shown.empty();
  }
  void Click(platform::Point where) {
    Deliver(Pointer(EventType::MouseMoved, where));
    Deliver(Pointer(EventType::MouseDown, where));
    Deliver(Pointer(EventType::MouseUp, where));
  }
  // When the wheel shows, a click on its close box and its fade-out waited out; whether it showed.
  bool PutTheWheelAway() {
    if (!colourwheel::OnScreen()) return false;
    const std::optional<platform::Point> close = colourwheel::CloseBox(context.backend->screen());
    if (!close) {
      ADD_FAILURE() << "the colour wheel shows no close box";
      return true;
    }
    Click(*close);
    WaitForTheWheel();
    return true;
  }
  // Whole samples and whole ticks of 1/60 s.
  static constexpr std::uint64_t kPhaseMs = 200;
  // The left button's press, release or a move with it up, at a screen point.
  static Event Pointer(EventType type, platform::Point where) {
    Event e;
    e.type = type;
    e.where = where;
    e.button = 1;
    e.buttons = type == EventType::MouseDown ? platform::kLeftButton : 0;
    return e;
  }
  // A typed letter: its key code is the unshifted character, as the platform reports it.
  void Key(char32_t letter, std::uint16_t modifiers) {
    const std::uint32_t key = letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter;
    Deliver(testevents::Key(key, modifiers, letter));
  }

  platform::Surface Screen() {
    context.backend->screen().compose();
    return context.backend->screen().surface().clone();
  }

  // The screen rectangle of the current page window's close box, which carries the unsaved mark
  // (UnsavedMark.h); empty without a page.
  platform::Rect PageCloseBox() const {
    TsryEditArea* area = Area();
    if (!area || !area->GetWindow()) return {};
    const platform::Window& window = *area->GetWindow();
    const platform::Rect box = platform::frameStyle(window).closeBox;
    return {window.bounds().x + box.x, window.bounds().y + box.y, box.width, box.height};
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

  std::shared_ptr<TempDataHome> keptHome;
  TempDataHome& home;
  platform::FakeClock clock{1000};
  platform::ClockOverride useClock{clock};
  app::AppContext context;
  bool started = false;
  std::string failure;
};

inline constexpr std::uint16_t kPenDevice = 7;

inline platform::TabletProximity PenProximity(bool entering) {
  platform::TabletProximity p;
  p.deviceId = kPenDevice;
  p.pointerType = platform::kPointerPen;
  p.capabilities = platform::kTabletHasPressure;
  p.entering = entering;
  return p;
}

// The pointer events of a stroke along `path`: a press, drags, a release at the last point.
inline std::vector<Event> StrokeEvents(Program& program, const std::vector<Sample>& path, bool pen) {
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

// A mouse press at `from`, moves by (dx, dy) in `steps` equal steps (screen pixels, the modifiers
// held throughout), a release at the last point.
inline std::vector<Event> StraightDrag(platform::Point from, int dx, int dy, std::uint16_t modifiers,
                                       int steps = 4) {
  std::vector<Event> events;
  for (int step = 0; step <= steps; ++step) {
    Event e;
    e.type = step == 0 ? EventType::MouseDown : EventType::MouseMoved;
    e.where = {from.x + dx * step / steps, from.y + dy * step / steps};
    e.button = 1;
    e.buttons = platform::kLeftButton;
    e.modifiers = modifiers;
    events.push_back(e);
  }
  Event up = events.back();
  up.type = EventType::MouseUp;
  up.buttons = 0;
  events.push_back(up);
  return events;
}

}  // namespace inprocess
