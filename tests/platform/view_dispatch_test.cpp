// The views of a window: the handler chain, keyboard focus, tracking regions, click counts and
// drawing through handlers.

#include "platform/events/EventTargets.h"
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/controls/View.h"
#include "platform/events/ViewDispatch.h"
#include "platform/windows/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

// Each handler appends its name to the log and answers as told.
struct Answer {
  std::string name;
  // Left at kEventNotHandled, the event travels on to the next target. A test sets kEventHandled
  // to stop it there, and may do so after installing, because Record reads the field at each call.
  int status = kEventNotHandled;
  // Record follows this pointer without checking it, so it must be set before the handler can run;
  // answer() points it at the fixture's log.
  std::vector<std::string>* log = nullptr;
  std::vector<UiEvent> seen;
};

// The handler's data is the Answer it was installed with. The event is stored as a copy, so what a
// test reads later is the event as it stood at this handler.
int Record(UiEvent& event, void* data) {
  auto* a = static_cast<Answer*>(data);
  a->log->push_back(a->name);
  a->seen.push_back(event);
  return a->status;
}

// One floating window on a headless screen of 400 by 300. Tests install Record with an Answer on
// some target, send an event, then read the shared log for the order and the Answer for the
// details.
class Views : public ::testing::Test {
 protected:
  // The window comes from the backend's screen. Members are initialised in the order they are
  // declared, so backend has to stay above window.
  Views() : window(backend.screen().createWindow(WindowLayer::Floating, "views", {50, 40, 200, 150})) {}
  // Handlers on the application and monitor targets are not tied to this window, so they are
  // removed here. The body runs before the members go, while the Answers those handlers point at
  // still exist.
  ~Views() override {
    for (HandlerRef ref : appHandlers) removeEventHandler(ref);
  }

  // The window takes ownership of the control. The reference returned is good only until
  // removeControl.
  Control& addView(Rect bounds, bool focus = false) {
    Control& c = window.addControl(std::make_unique<ThemeButton>(ThemeButton::Kind::Pane, bounds));
    c.setAcceptsFocus(focus);
    return c;
  }
  // Turns a place in the window's content into a screen place. It asks contentRect for the origin,
  // so no test depends on how thick the frame is.
  Point screen(int cx, int cy) const {
    const Rect content = contentRect(window);
    return {content.x + cx, content.y + cy};
  }
  Event pointer(EventType type, int cx, int cy, std::uint64_t when = 0) {
    Event e;
    e.type = type;
    e.where = screen(cx, cy);
    e.when = when;
    return e;
  }
  // Handlers keep the address of the Answer, so it lives behind a unique_ptr: the vector may grow
  // without moving it. The index in answers is the order of the calls to this method.
  Answer& answer(const std::string& name, int status = kEventNotHandled) {
    answers.push_back(std::make_unique<Answer>(Answer{name, status, &log, {}}));
    return *answers.back();
  }

  HeadlessBackend backend{400, 300};
  Window& window;
  std::vector<std::string> log;
  std::vector<std::unique_ptr<Answer>> answers;
  // A test that installs on the application or monitor target must put the reference in here, or
  // the handler would outlive the Answer it writes to.
  std::vector<HandlerRef> appHandlers;
};

// One press on a control raises both of these, so a handler installed for them on a control is
// called twice, and one on the window once.
const std::vector<UiEventType> kPress = {{kClassControl, kControlClick}, {kClassMouse, kMouseDown}};

TEST_F(Views, APressTravelsControlWindowApplicationAndObjectUntilAnswered) {
  Control& c = addView({10, 10, 40, 20});
  c.eventTarget().install(Record, kPress, &answer("control"));
  window.views().eventTarget().install(Record, kPress, &answer("window"));
  appHandlers.push_back(applicationTarget().install(Record, kPress, &answer("app")));
  // The last stop of the chain. Its kEventHandled is what the dispatch returns, as the three
  // Records before it all declined.
  window.views().objectHandler = [&](UiEvent&) {
    log.push_back("object");
    return kEventHandled;
  };
  EXPECT_EQ(dispatchMouseDown(window, pointer(EventType::MouseDown, 20, 15)), kEventHandled);
  // The control sees the click and then the mouse-down.
  EXPECT_EQ(log, (std::vector<std::string>{"control", "control", "window", "app", "object"}));
  EXPECT_EQ(answers[0]->seen[0].type, (UiEventType{kClassControl, kControlClick}));
  // The location counts from the content's corner, not the control's: within the control at 10, 10
  // the same point would be 10, 5.
  EXPECT_EQ(answers[0]->seen[0].location, (Point{20, 15}));
  EXPECT_EQ(answers[0]->seen[1].clickCount, 1);

  log.clear();
  answers[1]->status = kEventHandled;  // the window takes it
  // 100, 100 lies outside the control, which covers x 10 to 50 and y 10 to 30, so the chain starts
  // at the window. The window answers, and neither the application nor the object handler is
  // asked.
  dispatchMouseDown(window, pointer(EventType::MouseDown, 100, 100, 100));
  EXPECT_EQ(log, (std::vector<std::string>{"window"}));  // no control there
}

// The press watchers see every press first, wherever it lands, and cannot take it: a press a
// control answers, one on the title bar and one on the desktop.
TEST_F(Views, ThePressWatchersSeeEveryPressFirstAndCannotTakeIt) {
  Control& c = addView({10, 10, 40, 20});
  c.eventTarget().install(Record, kPress, &answer("control", kEventHandled));
  // The watcher answers kEventHandled on purpose. The control still being called after it shows
  // that this answer is ignored.
  appHandlers.push_back(monitorTarget().install(Record, kPress, &answer("watcher", kEventHandled)));
  window.views().eventTarget().install(Record, kPress, &answer("window"));  // never a title-bar press
  EXPECT_EQ(routeMouseDown(backend.screen(), pointer(EventType::MouseDown, 20, 15)), kEventHandled);
  EXPECT_EQ(log, (std::vector<std::string>{"watcher", "control"}));
  // A watcher reads the press in screen coordinates from the event's source.
  EXPECT_EQ(answers[1]->seen[0].source.where, screen(20, 15));

  log.clear();
  const Rect frame = window.bounds(), content = contentRect(window);
  ASSERT_GT(content.y, frame.y) << "the window has a title bar";
  Event title;
  title.type = EventType::MouseDown;
  // Two pixels below the top edge and halfway across is inside the frame but above the content.
  title.where = {frame.x + frame.width / 2, frame.y + 2};
  Event desktop = title;
  desktop.where = {5, 5};
  // Both come back unhandled although the watcher said handled, so its answer does not leak into
  // the result either.
  EXPECT_EQ(routeMouseDown(backend.screen(), title), kEventNotHandled);
  EXPECT_EQ(routeMouseDown(backend.screen(), desktop), kEventNotHandled);
  EXPECT_EQ(log, (std::vector<std::string>{"watcher", "watcher"}));
}

TEST_F(Views, TheLatestHandlerOfATargetHearsFirstAndStaleReferencesAreHarmless) {
  Control& c = addView({0, 0, 10, 10});
  const HandlerRef first = c.eventTarget().install(Record, kPress, &answer("first"));
  const HandlerRef second = c.eventTarget().install(Record, kPress, &answer("second", kEventHandled));
  UiEvent e;
  e.type = {kClassControl, kControlClick};
  // The second handler was installed last and is asked first. It takes the event, so the first one
  // is not called.
  EXPECT_EQ(c.eventTarget().send(e), kEventHandled);
  EXPECT_EQ(log, (std::vector<std::string>{"second"}));
  removeEventHandler(second);
  // Removing the same reference twice must do nothing the second time.
  removeEventHandler(second);
  EXPECT_TRUE(addEventTypesToHandler(first, {{kClassMouse, kMouseUp}}));
  // The two types of kPress plus the mouse-up just added make three.
  EXPECT_EQ(c.eventTarget().typesOf(first).size(), 3u);
  window.removeControl(&c);
  removeEventHandler(first);  // its target went with the control
  // With the target gone the reference finds no handler, and the call says so by returning false.
  EXPECT_FALSE(addEventTypesToHandler(first, {}));
}

// Both limits are inclusive, and the distance is taken on each axis by itself: 4, -4 still counts
// as a double click though the straight line is over 5 pixels. One pixel or one tick more starts
// again at 1.
TEST_F(Views, ClickCountsNeedTheIntervalAndFourPixels) {
  const struct {
    int dx, dy;
    std::uint64_t later;
    int count;
  } cases[] = {
      {0, 0, 10, 2}, {4, -4, kDoubleClickTicks, 2}, {5, 0, 10, 1}, {0, 0, kDoubleClickTicks + 1, 1},
      {0, 5, 1, 1},
  };
  std::uint64_t when = 1000;
  for (const auto& c : cases) {
    // Fresh views for each case, so the count cannot carry over from the case before.
    WindowViews views;
    views.countClick({100, 100}, when);
    EXPECT_EQ(views.countClick({100 + c.dx, 100 + c.dy}, when + c.later), c.count) << c.dx << "," << c.later;
    when += 1000;
  }
  WindowViews triple;
  triple.countClick({1, 1}, 0);
  triple.countClick({1, 1}, 5);
  // The interval runs from the press before, and the count goes on past two: presses at 0, 5 and
  // 10 give 1, 2 and 3.
  EXPECT_EQ(triple.countClick({1, 1}, 10), 3);
}

TEST_F(Views, TrackingRegionsReportLeavingBeforeEntering) {
  // The first region covers x 10 to 30 and the second x 40 to 60, with a gap between, so a jump
  // from 16 to 45 leaves one and enters the other in a single move.
  const TrackingRegionId a = window.views().addTrackingRegion({10, 10, 20, 20}, 1, 1);
  const TrackingRegionId b = window.views().addTrackingRegion({40, 10, 20, 20}, 1, 2);
  window.views().eventTarget().install(Record, {{kClassMouse, kMouseEntered}, {kClassMouse, kMouseExited}},
                                       &answer("window"));
  Answer& w = *answers[0];
  dispatchPointerMoved(window, pointer(EventType::MouseMoved, 15, 15));
  dispatchPointerMoved(window, pointer(EventType::MouseMoved, 16, 15));  // still inside: nothing
  dispatchPointerMoved(window, pointer(EventType::MouseMoved, 45, 15));
  // Three moves give three events: entering the first, then leaving it and entering the second.
  // The move inside the first adds none.
  ASSERT_EQ(w.seen.size(), 3u);
  EXPECT_EQ(w.seen[0].type.kind, std::uint32_t(kMouseEntered));
  EXPECT_EQ(w.seen[0].trackingRegion, a);
  EXPECT_EQ(w.seen[1].type.kind, std::uint32_t(kMouseExited));
  EXPECT_EQ(w.seen[1].trackingRegion, a);
  EXPECT_EQ(w.seen[2].type.kind, std::uint32_t(kMouseEntered));
  EXPECT_EQ(w.seen[2].trackingRegion, b);
  // The pointer is inside this region when it is released. The next move goes outside it and no
  // exit is reported, so a handler must not count on a matching exit.
  window.views().releaseTrackingRegion(b);
  dispatchPointerMoved(window, pointer(EventType::MouseMoved, 100, 100));
  EXPECT_EQ(w.seen.size(), 3u);
}

TEST_F(Views, TabMovesTheFocusThroughTheControlsThatTakeItAndTellsBoth) {
  Control& one = addView({0, 0, 10, 10}, true);
  addView({20, 0, 10, 10}, false);  // a button: no focus
  Control& three = addView({40, 0, 10, 10}, true);
  const std::vector<UiEventType> focus = {{kClassControl, kControlSetFocusPart},
                                          {kClassKeyboard, kRawKeyDown}};
  one.eventTarget().install(Record, focus, &answer("one"));
  three.eventTarget().install(Record, focus, &answer("three", kEventHandled));
  Answer& a1 = *answers[0];
  Answer& a3 = *answers[1];

  Event tab;
  tab.type = EventType::KeyDown;
  tab.keyCode = kKeyTab;
  // Nothing has the focus yet, so Tab gives it to the first control that accepts it. The control's
  // handler declined the focus event and gets the focus all the same.
  EXPECT_EQ(dispatchKey(window, tab), kEventHandled);
  EXPECT_EQ(window.views().focus(), &one);
  ASSERT_EQ(a1.seen.size(), 1u);
  EXPECT_EQ(a1.seen[0].focusPart, kFocusNext);
  dispatchKey(window, tab);
  EXPECT_EQ(window.views().focus(), &three);
  // The handler also listens for raw keys, yet two events are all it has: the focus coming and
  // going. The Tab itself was not passed to the focused control.
  ASSERT_EQ(a1.seen.size(), 2u);
  EXPECT_EQ(a1.seen[1].focusPart, kFocusNone);
  EXPECT_EQ(a3.seen.back().focusPart, kFocusNext);
  dispatchKey(window, tab);  // wraps
  EXPECT_EQ(window.views().focus(), &one);
  tab.modifiers = kShift;
  // Shift turns the direction round. From the first control, going back wraps to the last, which
  // is told kFocusPrevious instead of kFocusNext.
  dispatchKey(window, tab);
  EXPECT_EQ(window.views().focus(), &three);
  EXPECT_EQ(a3.seen.back().focusPart, kFocusPrevious);

  // Other keys go to the focused control first.
  Event key;
  key.type = EventType::KeyDown;
  key.keyCode = 'a';
  const std::size_t before = a3.seen.size();
  // The focused control's handler answers kEventHandled, and that becomes the result of the
  // dispatch.
  EXPECT_EQ(dispatchKey(window, key), kEventHandled);
  EXPECT_EQ(a3.seen.size(), before + 1);
  // A control that goes takes the focus with it.
  window.removeControl(&three);
  // The focus must be cleared with the control, or it would point at a destroyed object.
  EXPECT_EQ(window.views().focus(), nullptr);
}

TEST_F(Views, AViewDrawsThroughItsHandlersAndItsLookOnlyWhenNoneTookTheDraw) {
  Control& plain =
      window.addControl(std::make_unique<ThemeButton>(ThemeButton::Kind::Push, Rect{10, 10, 70, 20}, "OK"));
  int handled = 0;
  // The handler below captures nothing and gets a null data pointer, so it reaches the local count
  // through this static. It is set again on each run because the count it points at is a local.
  static int* counter = nullptr;
  counter = &handled;
  plain.eventTarget().install(
      [](UiEvent& e, void*) {
        ++*counter;
        // The context's origin is the view's corner and it is clipped to the view.
        double x1, y1, x2, y2;
        cairo_clip_extents(e.context, &x1, &y1, &x2, &y2);
        // The clip is checked through the answer: if it is not exactly 0, 0 to 70, 20 the handler
        // declines, the look is drawn, and the pixel check at the end fails.
        return (x1 == 0 && y1 == 0 && x2 == 70 && y2 == 20) ? kEventHandled : kEventNotHandled;
      },
      {{kClassControl, kControlDraw}}, nullptr);
  // Cleared first, so a pixel that is not zero afterwards was put there by drawViews.
  window.surface().fill(0);
  drawViews(window);
  EXPECT_EQ(handled, 1);
  const Point origin = contentOrigin(window);
  // Two pixels inside the button's corner at 10, 10, in the surface's own coordinates;
  // contentOrigin gives the content's place there, where contentRect gives it on the screen.
  EXPECT_EQ(window.surface().pixel(origin.x + 12, origin.y + 12), 0u);  // the look was not drawn
}

TEST_F(Views, RoutesReachThePointersWindowThePressedOneAndTheFocusedOne) {
  Window& other = backend.screen().createWindow(WindowLayer::Document, "under", {250, 200, 100, 80});
  Control& c = addView({10, 10, 40, 20}, true);
  const std::vector<UiEventType> all = {{kClassMouse, kMouseDown},
                                        {kClassMouse, kMouseUp},
                                        {kClassMouse, kMouseEntered},
                                        {kClassMouse, kMouseExited},
                                        {kClassKeyboard, kRawKeyDown}};
  window.views().eventTarget().install(Record, all, &answer("window"));
  other.views().eventTarget().install(Record, all, &answer("other"));
  // With the whole content as one region, moving onto the window enters it. Moving to the desktop
  // has to reach the window the pointer was last over, which is no longer under it.
  window.views().addTrackingRegion({0, 0, 200, 150}, 0, 0);
  routePointerMoved(backend.screen(), pointer(EventType::MouseMoved, 20, 20));
  Event away;
  away.type = EventType::MouseMoved;
  away.where = {5, 5};  // the desktop
  routePointerMoved(backend.screen(), away);
  EXPECT_EQ(log, (std::vector<std::string>{"window", "window"}));  // entered, exited
  EXPECT_EQ(answers[0]->seen[1].type.kind, std::uint32_t(kMouseExited));

  log.clear();
  // The control under the point has no handlers, so the press travels on to the window's.
  routeMouseDown(backend.screen(), pointer(EventType::MouseDown, 20, 20));
  Event up;
  up.type = EventType::MouseUp;
  // This lies 10 pixels inside the other window, whose handler listens for the mouse-up too and
  // must stay out of the log.
  up.where = {260, 210};  // released over the other window: still the pressed one's
  routeMouseUp(backend.screen(), up);
  EXPECT_EQ(log, (std::vector<std::string>{"window", "window"}));

  log.clear();
  Event key;
  key.type = EventType::KeyDown;
  key.keyCode = 'x';
  // The window listens for raw keys but is not asked while nothing has the focus. The press just
  // made on a control that accepts focus did not give it the focus.
  EXPECT_EQ(routeKey(backend.screen(), key), kEventNotHandled);  // no focus anywhere: left alone
  EXPECT_TRUE(log.empty());
  setKeyboardFocus(window, &c);
  routeKey(backend.screen(), key);
  // The focused control has no handler for the key, so it travels up to the window.
  EXPECT_EQ(log, (std::vector<std::string>{"window"}));
}

}  // namespace
}  // namespace platform
