// The dispatcher's routing: mouse-downs by window part to recording window
// objects, mouse-ups to the object of the mouse-down, keys, updates and the
// program's activation; the tablet's proximity changes; and the events that
// modal dialogs hand over.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EventBuilders.h"
#include "ShortcutTestSupport.h"
#include "app/hooks/WindowHooks.h"
#include "ScopedRestore.h"

#include "app/base/AppContext.h"
#include "app/base/DispatcherHooks.h"
#include "app/menus/CommandsTable.h"
#include "app/MainDispatcher.h"
#include "app/ModalEvents.h"
#include "app/base/Tablet.h"
#include "app/base/ShellGlobals.h"
#include "docwindow/DocumentWindow.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/input/EditKey.h"
#include "kvcore/KVTablet.h"
#include "palettes/WindowObjects.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/events/EventTargets.h"
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/tablet/PlatformTablet.h"
#include "base/Clock.h"

namespace {

using platform::Event;
using platform::EventType;
using platform::Point;

// One log for all recording objects, in the order of the calls, so a test can compare both who was
// called and when. SetUp empties it, and table tests empty it again before each case.
std::vector<std::string> gCalls;

// The slots are plain functions that get a window_obj*, so the name has to travel in the object
// itself. Record casts back to this type without a check: put the Rec functions only into objects
// that really are RecordingObjects.
struct RecordingObject : compiled_interface_object {
  std::string name;
};

void Record(window_obj* o, const std::string& what) {
  gCalls.push_back(static_cast<RecordingObject*>(o)->name + " " + what);
}
std::string At(const Event& e) { return std::to_string(e.where.x) + "," + std::to_string(e.where.y); }
void RecMouseDown(window_obj* o, const Event& e) {
  // The flag is read during the call. The dispatcher clears it again before it returns, so this
  // suffix is the only trace that it was set while the object ran.
  Record(o, "down " + At(e) + (in_moveable_modal ? " in modal" : ""));
}
void RecMouseUp(window_obj* o, const Event&) { Record(o, "up"); }
void RecDrag(window_obj* o, const Event&) {
  Record(o, std::string("drag") + (in_moveable_modal ? " in modal" : ""));
}
void RecGrow(window_obj* o, const Event&) { Record(o, "grow"); }
void RecGoAway(window_obj* o) { Record(o, "go away"); }
void RecUpdate(window_obj* o, const Event*) { Record(o, "update"); }
void RecActivate(window_obj* o, const Event& e) { Record(o, e.active ? "activate" : "deactivate"); }
void RecTrack(window_obj* o, const Event& e) { Record(o, "track " + At(e)); }

// Sets up a 400 by 400 headless screen with three recording objects, A, B and F, and one window
// without an object. Tests send events through Dispatch or process_modal_event and then compare
// gCalls. A document window is added only by tests that call OpenDocument.
class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window queue has to be there and empty before MakeObject initialises the first object.
    make_window_queue();
    reset_window_queue();
    gCalls.clear();
    active_layer = true;
    in_moveable_modal = false;
    platform::DialogHost::setCurrent(&dialogs);
    // The windows do not overlap, so a point belongs to one of them at most: A covers x 40 to 160
    // and y 40 to 140, and B starts at x 200. The document window lies below them from y 280, and
    // {395, 395} is outside them all, which makes it the desktop.
    a = MakeObject("A", kCompiledInterfaceKind, {40, 40, 120, 100});
    b = MakeObject("B", kCompiledInterfaceKind, {200, 40, 120, 100});
    frames = MakeObject("F", kFrameStackWindowKind, {200, 170, 120, 100});
    plain = &screen().createWindow(platform::WindowLayer::Floating, "plain", {40, 170, 120, 100});
    plain->setFrameBoxes(true, true);
  }
  void TearDown() override {
    // Destroy detaches an object from its window while the backend still exists; the memory is
    // freed later, with the vector. A test that destroys one of these objects itself must
    // initialise it again before it ends.
    for (auto& o : objects) o->Destroy(o.get());
    if (doc) destroy_document_window(doc);
    set_current_document_window(nullptr);
    reset_window_queue();
    // The host is a member of this fixture, so the global pointer must not outlive the test.
    platform::DialogHost::setCurrent(nullptr);
    active_layer = true;
  }

  platform::Screen& screen() { return backend->screen(); }
  RecordingObject* MakeObject(const char* name, std::uint32_t kind, platform::Rect bounds) {
    platform::Window& window = screen().createWindow(platform::WindowLayer::Floating, name, bounds);
    window.setFrameBoxes(true, true);
    auto object = std::make_unique<RecordingObject>();
    // blessD comes first so that nothing it writes into the slots can replace the recorders set
    // below, and Init comes last, when the object is complete.
    blessD(object.get(), kind);
    object->name = name;
    object->mouse_down_event = RecMouseDown;
    object->mouse_up_event = RecMouseUp;
    object->drag = RecDrag;
    object->grow = RecGrow;
    object->go_away = RecGoAway;
    object->update_event = RecUpdate;
    object->activate_event = RecActivate;
    object->track_cursor = RecTrack;
    object->Init(object.get(), &window);
    objects.push_back(std::move(object));
    // The vector owns the object. The returned pointer stays good when the vector grows, because
    // only the unique_ptrs move.
    return objects.back().get();
  }
  void OpenDocument() {
    platform::Window& window =
        screen().createWindow(platform::WindowLayer::Document, "doc", {10, 280, 300, 100});
    doc = make_document_window(&window);
    set_current_document_window(doc);
  }
  // Points in a window's parts, from the platform's own frame layout.
  static Point Content(const platform::Window& w, int dx = 7, int dy = 9) {
    // The content rectangle is in screen coordinates, so the offset added here is just the local
    // point the object should be given: the default 7, 9 is logged as "A down 7,9".
    const platform::Rect c = platform::contentRect(w);
    return {c.x + dx, c.y + dy};
  }
  static Point Title(const platform::Window& w) {
    return {w.bounds().x + w.bounds().width / 2, w.bounds().y + platform::frameStyle(w).titleBarHeight / 2};
  }
  static Point Grow(const platform::Window& w) {
    const platform::Rect c = platform::contentRect(w);
    // Two pixels in from the bottom right corner of the content, which is inside the grow box.
    return {c.x + c.width - 2, c.y + c.height - 2};
  }
  static Point Close(const platform::Window& w) {
    // The close box is measured from the window's corner, unlike contentRect, so the window's
    // position is added.
    const platform::Rect box = platform::frameStyle(w).closeBox;
    return {w.bounds().x + box.x + box.width / 2, w.bounds().y + box.y + box.height / 2};
  }
  static Event Pointer(EventType type, Point where) {
    Event e;
    e.type = type;
    e.where = where;
    e.button = 1;
    return e;
  }
  // Gives 0 when the event was dealt with and 1 when a null event came before the wait had run
  // out.
  int Dispatch(const Event& e) { return MainDispatcher::instance().Dispatch(context, e, &idle, false); }

  // The order of these members matters, as they are built from top to bottom and destroyed in
  // reverse. The clock comes before its override, and the context before the backend that the
  // initialiser moves into it; the hooks and the dialog host need that backend. The raw backend
  // pointer owns nothing.
  platform::FakeClock clock{10'000};
  platform::ClockOverride useClock{clock};
  app::AppContext context;
  platform::HeadlessBackend* backend = [this] {
    auto made = std::make_unique<platform::HeadlessBackend>(400, 400);
    platform::HeadlessBackend* raw = made.get();
    context.backend = std::move(made);
    return raw;
  }();
  ScopedWindowObjectHooks host{{.backend = backend, .fill_edit_slots = fill_document_window_slots}};
  platform::DialogHost dialogs{*backend};
  IdleStateParams idle;
  std::vector<std::unique_ptr<RecordingObject>> objects;
  RecordingObject* a = nullptr;
  RecordingObject* b = nullptr;
  RecordingObject* frames = nullptr;
  platform::Window* plain = nullptr;
  document_window_obj* doc = nullptr;
};

TEST_F(DispatcherTest, MouseDownsGoByWindowPartToTheObjectUnderThePointer) {
  // The points are worked out once for all cases. That holds because the recorders only log:
  // neither the drag nor the go-away call moves or hides A.
  const platform::Window& wa = *a->window;
  struct Case {
    const char* what;
    Point where;
    std::vector<std::string> calls;
  } cases[] = {
      {"content, with its local point", Content(wa, 7, 9), {"A down 7,9"}},
      {"title bar", Title(wa), {"A drag"}},
      {"grow box", Grow(wa), {"A grow"}},
      {"close box released inside", Close(wa), {"A go away"}},
      {"another window's content", Content(*b->window, 3, 4), {"B down 3,4"}},
      {"a window without an object", Content(*plain), {}},
      {"the desktop", {395, 395}, {}},
  };
  for (const Case& c : cases) {
    gCalls.clear();
    EXPECT_EQ(Dispatch(Pointer(EventType::MouseDown, c.where)), 0) << c.what;
    EXPECT_EQ(gCalls, c.calls) << c.what;
  }
}

TEST_F(DispatcherTest, WhileAScriptPlaysOnlyContentPressesReachTheirObject) {
  // Puts the old value back at the end of the test, also when an expectation fails.
  ScopedRestore<bool> playing(full_playback);
  full_playback = true;
  const platform::Window& wa = *a->window;
  struct Case {
    const char* what;
    Point where;
    std::vector<std::string> calls;
    bool takesMouseUp;
  } cases[] = {
      {"content, with its local point", Content(wa, 7, 9), {"A down 7,9"}, true},
      {"title bar: no drag while playing", Title(wa), {}, false},
      {"grow box", Grow(wa), {}, false},
      {"close box", Close(wa), {}, false},
      {"a window without an object", Content(*plain), {}, false},
      {"the desktop", {395, 395}, {}, false},
  };
  for (const Case& c : cases) {
    gCalls.clear();
    // Cleared so that each case is judged by its own press; otherwise the A left by the first case
    // could be taken for the result of a later one.
    mouse_up_object = nullptr;
    EXPECT_EQ(Dispatch(Pointer(EventType::MouseDown, c.where)), 0) << c.what;
    EXPECT_EQ(gCalls, c.calls) << c.what;
    EXPECT_EQ(mouse_up_object, c.takesMouseUp ? a : nullptr) << c.what;
  }
}

TEST_F(DispatcherTest, TheMouseUpGoesToTheObjectThatTookTheMouseDown) {
  Dispatch(Pointer(EventType::MouseDown, Content(*a->window)));
  EXPECT_EQ(mouse_up_object, a);
  // The point lies in B, yet B logs nothing: the release is routed by mouse_up_object and not by
  // position.
  Dispatch(Pointer(EventType::MouseUp, Content(*b->window)));  // released over another window
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A down 7,9", "A up"}));

  // Any other mouse-down forgets it: a drag's release reaches nobody.
  gCalls.clear();
  Dispatch(Pointer(EventType::MouseDown, Title(*b->window)));
  Dispatch(Pointer(EventType::MouseUp, Content(*a->window)));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"B drag"}));

  // Nor after the object is gone.
  gCalls.clear();
  Dispatch(Pointer(EventType::MouseDown, Content(*a->window)));
  // Destroying the object must also make the dispatcher forget it, or the release would call into
  // a destroyed object. The window itself is still used below, both for the point and for the new
  // Init.
  a->Destroy(a);
  Dispatch(Pointer(EventType::MouseUp, Content(*a->window)));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A down 7,9"}));
  // TearDown destroys every object in the list, so A has to be a live one again by then.
  a->Init(a, a->window);
}

TEST_F(DispatcherTest, AClickOnAnotherWindowHidesTheSelectorWindow) {
  selector_window_obj selector;
  blessD(&selector, kSelectorWindowKind);
  platform::Window& window = screen().createWindow(platform::WindowLayer::Floating, "", {300, 300, 80, 80});
  // The selector is a local object on a window that the screen keeps, so it has to be destroyed
  // before the test returns.
  selector.Init(&selector, &window);
  glSelectorWindow = &window;
  Dispatch(Pointer(EventType::MouseDown, Content(window)));
  EXPECT_TRUE(window.visible());  // a click in it keeps it
  Dispatch(Pointer(EventType::MouseDown, Content(*a->window)));
  EXPECT_FALSE(window.visible());
  selector.Destroy(&selector);
}

// A list that takes every key: key_down_event counts the key and returns true, which keeps the
// dispatcher from passing it on to the shortcuts. The other overrides are empty because the base
// class asks for them or because they must not disturb the count.
class TakingControl : public CSelectorWindow {
 public:
  void update_event(const Event*) override {}
  void mouse_down_event(const Event&) override {}
  bool key_down_event(const Event&) override { return ++keys, true; }
  void update_tooltip(const Event&) override {}
  void activate_event(const Event&) override {}
  int keys = 0;
};

std::vector<std::string> gCommands;
// Logs the command in place of quitting, so the test can press the key several times.
void RunQuit(const CMDParams&) { gCommands.push_back("MenuFile|Quit"); }
// Changes nothing in the parameters, so the command's state does not depend on what else is open.
void LeaveEnabled(const CMDUpdateParams&) {}

TEST_F(DispatcherTest, KeysGoToTheShownSelectorWindowElseToTheDocuments) {
  ScopedShippedShortcuts shortcuts;
  ScopedEditKeyHooks keys({});
  // The handler is replaced under the name that the command's own row gives, so the key still
  // takes the whole way from shortcut to row to handler.
  ScopedCommandHandler quit(find_command_row("MenuFile|Quit")->handlerName, &RunQuit);
  ScopedCommandUpdate enabled(find_command_row("MenuFile|Quit")->updateName, &LeaveEnabled);
  gCommands.clear();
  const Event quitKey = testevents::Key('q', platform::kControl, U'q');
  Dispatch(quitKey);
  EXPECT_EQ(gCommands, std::vector<std::string>{"MenuFile|Quit"});

  selector_window_obj selector;
  blessD(&selector, kSelectorWindowKind);
  TakingControl control;
  selector.control = &control;
  platform::Window& window = screen().createWindow(platform::WindowLayer::Floating, "", {300, 300, 80, 80});
  selector.Init(&selector, &window);
  glSelectorWindow = &window;
  // From here the two counts show who got the key. Shown list: keys 1, commands still 1. Hidden
  // list: keys 1, commands 2. Busy tool: commands still 2.
  Dispatch(quitKey);
  EXPECT_EQ(control.keys, 1);
  EXPECT_EQ(gCommands.size(), 1u);  // taken by the list
  // Hiding is enough to give the keys back: glSelectorWindow still points to the window.
  window.setVisible(false);
  Dispatch(quitKey);
  EXPECT_EQ(control.keys, 1);
  EXPECT_EQ(gCommands.size(), 2u);

  // While the tool is busy, keys go nowhere.
  CToolSelector::GetCurrentTool()->SetActive(true);
  Dispatch(quitKey);
  // The current tool is shared with other tests, so it is made idle before anything is checked.
  CToolSelector::GetCurrentTool()->SetActive(false);
  EXPECT_EQ(gCommands.size(), 2u);
  selector.Destroy(&selector);
}

TEST_F(DispatcherTest, UpdatesAndActivationsGoToTheWindowsObject) {
  Event update;
  update.type = EventType::Update;
  // Updates and activations are routed by the window's id; the event's point is left at its
  // default and plays no part.
  update.window = a->window->id();
  Dispatch(update);
  Event activate = testevents::Activation(false);
  activate.window = b->window->id();
  Dispatch(activate);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A update", "B deactivate"}));
}

// A document window is not drawn while the tool is busy: the update stays
// pending and the event counts as a null event.
TEST_F(DispatcherTest, ADocumentUpdateWaitsWhileTheToolIsBusy) {
  OpenDocument();
  Event update;
  update.type = EventType::Update;
  update.window = doc->window->id();
  // Starts with nothing to draw, so that needsUpdate below can only be true because the dispatcher
  // marked the window again.
  doc->window->validate();
  CToolSelector::GetCurrentTool()->SetActive(true);
  // A wait of 30 ticks starts now and the fake clock stands still, so 0 of 30 have passed. Taken
  // as a null event, the update therefore gives 1.
  idle.wait_start_ticks = static_cast<std::uint32_t>(clock.ticks());
  idle.wait_ticks = 30;
  EXPECT_EQ(Dispatch(update), 1);  // the wait had not run out: wait again
  EXPECT_TRUE(doc->window->needsUpdate());
  CToolSelector::GetCurrentTool()->SetActive(false);
  // The same event again, now with the tool idle: the window is drawn and its update is settled.
  Dispatch(update);
  EXPECT_FALSE(doc->window->needsUpdate());
}

TEST_F(DispatcherTest, TheProgramsActivationHilitesTheDocumentWindows) {
  OpenDocument();
  // An activation without a window id is the program's own. It sets active_layer and, when no
  // dialog is in front, the highlight of the document windows as well.
  Dispatch(testevents::Activation(false));
  EXPECT_FALSE(active_layer);
  EXPECT_FALSE(doc->hilited);
  Dispatch(testevents::Activation(true));
  EXPECT_TRUE(active_layer);
  EXPECT_TRUE(doc->hilited);
  // Behind a dialog the document stays inactive on resume.
  Dispatch(testevents::Activation(false));
  Event resume = testevents::Activation(true);
  // The dialog's route still records that the program is active, but leaves the document's
  // highlight alone; that is the one difference from the Dispatch call above.
  process_modal_event(context, resume, nullptr, false);
  EXPECT_TRUE(active_layer);
  EXPECT_FALSE(doc->hilited);
}

// The framework's windows (the brush drawer) hide while another program is in front: whichever
// backend sends the program's activation, its handlers hear it, also behind a dialog.
std::vector<std::uint32_t> gApplicationKinds;
int RecordApplication(platform::UiEvent& event, void*) {
  gApplicationKinds.push_back(event.type.kind);
  // Reports the event as not handled, so that listening here does not keep it from other handlers.
  return platform::kEventNotHandled;
}

TEST_F(DispatcherTest, TheProgramsActivationReachesTheApplicationsHandlers) {
  gApplicationKinds.clear();
  const platform::HandlerRef handler = platform::applicationTarget().install(
      RecordApplication,
      {{platform::kClassApplication, platform::kApplicationActivated},
       {platform::kClassApplication, platform::kApplicationDeactivated}},
      nullptr);
  Dispatch(testevents::Activation(false));
  Dispatch(testevents::Activation(true));
  Event suspend = testevents::Activation(false);
  process_modal_event(context, suspend, nullptr, false);
  Event resume = testevents::Activation(true);
  process_modal_event(context, resume, nullptr, false);
  // This one is sent last and must add nothing to the list, which stays at two pairs of deactivate
  // and activate: one pair from Dispatch, one from the dialog's route.
  Event window = testevents::Activation(false);  // a window's own activation is not the program's
  window.window = b->window->id();
  Dispatch(window);
  // Removed before the check, so that no later test is heard by this handler.
  platform::removeEventHandler(handler);
  EXPECT_EQ(gApplicationKinds, (std::vector<std::uint32_t>{2, 1, 2, 1}));
}

std::vector<int> gProximity;
void RecordProximity(const TKVTabletEventData& data) { gProximity.push_back(data.state); }

TEST_F(DispatcherTest, QueuedProximityChangesAreHandedOverInOrder) {
  platform::TPlatformTablet platformTablet(*backend);
  // The global is pointed at a local tablet, so it has to be set back before that one goes out of
  // scope.
  TKVTablet* saved = tablet;
  tablet = &platformTablet;
  set_proximity_handler(RecordProximity);
  gProximity.clear();
  platform::TabletProximity enter;
  enter.entering = true;
  platform::TabletProximity leave;
  // Both changes are queued before anything is dispatched. A single empty event then has to
  // deliver the two of them, entering first.
  backend->injectProximity(enter);
  backend->injectProximity(leave);
  Dispatch(Event{});
  tablet = saved;
  set_proximity_handler(nullptr);
  EXPECT_EQ(gProximity, (std::vector<int>{TKVTabletEventData::kEntered, TKVTabletEventData::kLeft}));
}

// Behind a modal dialog, clicks that are not allowed beep once and change
// nothing; window objects that may be used behind it get theirs with
// in_moveable_modal set.
TEST_F(DispatcherTest, ModalEventsBeepForClicksADialogDoesNotAllow) {
  // The document window is no recording object, so its case can only show that there was no beep;
  // its list of calls stays empty.
  OpenDocument();
  struct Case {
    const char* what;
    Point where;
    int beeps;
    std::vector<std::string> calls;
  } cases[] = {
      {"the desktop", {395, 395}, 1, {}},
      {"a close box", Close(*a->window), 1, {}},
      {"a window without an object", Content(*plain), 1, {}},
      {"the title bar of a window without an object", Title(*plain), 1, {}},
      {"a frame-stack window", Content(*frames->window), 1, {}},
      {"the document window", Content(*doc->window), 0, {}},
      {"a palette's content", Content(*a->window, 5, 6), 0, {"A down 5,6 in modal"}},
      {"a palette's title bar", Title(*a->window), 0, {"A drag in modal"}},
  };
  // Frame-stack window F has the same recorders as A. Its empty list therefore shows that the
  // press was refused before it reached the object, and not that there was nobody to call.
  for (const Case& c : cases) {
    gCalls.clear();
    // The host counts beeps over the whole test, so each case compares the count before and after.
    const int before = dialogs.beepCount();
    Event e = Pointer(EventType::MouseDown, c.where);
    // The result is true for refused and accepted clicks alike; it does not tell whether the
    // dialog let the click through.
    EXPECT_TRUE(process_modal_event(context, e, nullptr, false)) << c.what;
    EXPECT_EQ(dialogs.beepCount() - before, c.beeps) << c.what;
    EXPECT_EQ(gCalls, c.calls) << c.what;
    // The flag must be down again after every click, or a later press outside a dialog would be
    // treated as one behind it.
    EXPECT_FALSE(in_moveable_modal) << c.what;
  }
}

TEST_F(DispatcherTest, BehindADialogOtherWindowsAreDrawnAndKeepTheirCursors) {
  Event update;
  update.type = EventType::Update;
  update.window = b->window->id();
  process_modal_event(context, update, nullptr, false);
  // The pointer is over A while the update was for B: the move is routed by position, the update
  // by window id.
  Event move = Pointer(EventType::MouseMoved, Content(*a->window, 2, 3));
  process_modal_event(context, move, nullptr, false);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"B update", "A track 2,3"}));
}

bool gMarquee = false;
// Set into the dispatcher's hooks below; the answer comes from the global, so each case can switch
// the animation on or off.
bool Marquee(bool) { return gMarquee; }
bool gToolTip = false;
bool ToolTip(bool) { return gToolTip; }

// The most ticks the next sleep may last, by what is under the pointer and
// what animates; the window's object tracks the cursor with the local point.
TEST_F(DispatcherTest, TrackCursorShortensTheSleepForWhatNeedsIt) {
  OpenDocument();
  DispatcherHooks& services = dispatcher_hooks();
  // A copy of all hooks, since services is a reference to the shared ones; it is written back at
  // the end.
  const DispatcherHooks saved = services;
  services.put_marquee = Marquee;
  services.track_tool_tip = ToolTip;
  const platform::Rect content = platform::contentRect(*a->window);
  // Grow returns a point two pixels inside the content's corner, so in local coordinates it is the
  // width and height less 2.
  const std::string growLocal = std::to_string(content.width - 2) + "," + std::to_string(content.height - 2);
  struct Case {
    const char* what;
    Point where;
    bool marquee, toolTip;
    short sleep;
    std::vector<std::string> calls;
  } cases[] = {
      {"the desktop", {395, 395}, false, false, 100, {}},
      {"a palette's content", Content(*a->window, 4, 5), false, false, 100, {"A track 4,5"}},
      {"a palette's grow box", Grow(*a->window), false, false, 100, {"A track " + growLocal}},
      {"a palette's title bar", Title(*a->window), false, false, 100, {}},
      {"the document's paper", Content(*doc->window), false, false, 2, {}},
      {"the desktop while the marquee runs", {395, 395}, true, false, 3, {}},
      {"the desktop while a tool tip shows", {395, 395}, true, true, 1, {}},
  };
  // The shortest need wins: with the marquee and the tool tip both running the sleep is 1, not the
  // marquee's 3. A title bar tracks nothing, while the grow box counts as content and does.
  for (const Case& c : cases) {
    gCalls.clear();
    gMarquee = c.marquee;
    gToolTip = c.toolTip;
    EXPECT_EQ(track_cursor(context, Pointer(EventType::MouseMoved, c.where)), c.sleep) << c.what;
    EXPECT_EQ(gCalls, c.calls) << c.what;
  }
  services = saved;
}

// A dialog in front that the pointer stays over keeps its cursor: nothing is tracked.
TEST_F(DispatcherTest, TrackCursorLeavesADialogInFrontAlone) {
  // The dialog lies over parts of A and B, so a call logged for either of them would mean that the
  // front window was passed over.
  platform::Window& dialog =
      screen().createWindow(platform::WindowLayer::Modal, "dialog", {100, 100, 150, 100});
  RecordingObject object;
  blessD(&object, kCompiledInterfaceKind);
  object.name = "D";
  object.track_cursor = RecTrack;
  object.Init(&object, &dialog);
  const Event over = Pointer(EventType::MouseMoved, Content(dialog, 1, 1));
  track_cursor(context, over);  // the pointer arrives
  EXPECT_EQ(gCalls, std::vector<std::string>{"D track 1,1"});
  // The same point a second time: the pointer has not left the dialog, so no call is added and the
  // sleep is the full 100.
  EXPECT_EQ(track_cursor(context, over), 100);
  EXPECT_EQ(gCalls.size(), 1u);
  // The object lives on the stack and is not in the fixture's list, so TearDown would not destroy
  // it.
  object.Destroy(&object);
}

// Leaves its window needing an update again as soon as it has been drawn, so a flush that ran
// until nothing was pending would not end.
void UpdateAndInvalidate(window_obj* o, const Event*) {
  Record(o, "update");
  o->window->invalidate();  // a window that never validates itself
}

TEST_F(DispatcherTest, PendingUpdatesAreFlushedEachOnceAndAStubbornWindowCannotLoop) {
  MainDispatcher::HandleOldUpdateEvents(context);
  // The order in which windows are flushed is not part of the test, so the log is sorted before it
  // is compared.
  std::sort(gCalls.begin(), gCalls.end());
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A update", "B update", "F update"}));
  // The plain window has no object to log a call, but its update must be settled too.
  EXPECT_FALSE(a->window->needsUpdate() || b->window->needsUpdate() || plain->needsUpdate());

  gCalls.clear();
  a->update_event = UpdateAndInvalidate;
  a->window->invalidate();
  // A is marked again during its own update and is still called just once; that the call returns
  // at all is half of the test.
  MainDispatcher::HandleOldUpdateEvents(context);
  EXPECT_EQ(gCalls, std::vector<std::string>{"A update"});
}

}  // namespace
