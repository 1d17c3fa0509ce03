// Window objects: the kinds and their slots, the queue and its order, and the
// window's typed pointer to its object.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "palettes/WindowObjects.h"
#include "platform/backends/HeadlessBackend.h"

namespace {

class WindowObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    make_window_queue();
    reset_window_queue();
  }
  void TearDown() override { reset_window_queue(); }

  platform::Window& NewWindow(platform::WindowLayer layer = platform::WindowLayer::Floating) {
    return backend.screen().createWindow(layer, "w", {10, 10, 100, 80});
  }
  // The queue from front to back.
  std::vector<Queue*> Order() const {
    std::vector<Queue*> order;
    for (Queue* q = windows->next; q != windows; q = q->next) order.push_back(q);
    return order;
  }

  platform::HeadlessBackend backend{320, 200};
  ScopedWindowObjectHooks host{{.backend = &backend}};
};

// The kind bits of each object that blessD makes: its own bit and those of its ancestry.
TEST_F(WindowObjectsTest, BlessSetsTheBitsOfTheWholeAncestry) {
  struct Case {
    std::uint32_t kind;
    std::uint32_t bits;
  } cases[] = {
      {0x1, 0x1},                                          // queue head
      {0x8, 0x8 | 0x1},                                    // document window: not of the window kind
      {0x100, 0x100 | 0x2 | 0x1},                          // selector window
      {0x20000, 0x20000 | 0x10 | 0x4 | 0x2 | 0x1},         // colour-set window
      {0x100000, 0x100000 | 0x10 | 0x4 | 0x2 | 0x1},       // frame-stack window
      {0x80000000, 0x80000000u | 0x10 | 0x4 | 0x2 | 0x1},  // palette
  };
  for (const Case& c : cases) {
    compiled_interface_object object;  // the largest record
    blessD(&object, c.kind);
    EXPECT_EQ(object.kind, c.bits) << std::hex << c.kind;
    EXPECT_NE(object.InsQueue, nullptr) << std::hex << c.kind;
  }
}

// Kinds that are only parents, and unknown ones, make nothing: kind 0, slots untouched.
TEST_F(WindowObjectsTest, KindsThatCannotStandAloneLeaveTheObjectUntouched) {
  auto sentinel = [](window_obj*, const platform::Event&) {};
  for (std::uint32_t kind : {0x2u, 0x4u, 0x10u, 0x40u, 0u}) {
    windoid_obj object;
    object.kind = 0x55;
    object.mouse_down_event = sentinel;
    blessD(&object, kind);
    EXPECT_EQ(object.kind, 0u) << kind;
    EXPECT_EQ(object.mouse_down_event, sentinel) << kind;
    EXPECT_EQ(object.InsQueue, nullptr) << kind;
    for (std::uint32_t bit = 1; bit != 0; bit <<= 1) EXPECT_FALSE(member(&object, bit)) << kind << " " << bit;
  }
}

TEST_F(WindowObjectsTest, EachKindPutsItsOwnMethodsOverItsParents) {
  selector_window_obj selector;
  selector.list = 7;
  blessD(&selector, kSelectorWindowKind);
  EXPECT_EQ(selector.Init, SRW__Init);
  EXPECT_EQ(selector.mouse_down_event, SRW__mouse_down_event);
  EXPECT_EQ(selector.drag, WIN__drag);  // the window kind's
  EXPECT_EQ(selector.list, 0u);

  frame_stack_object frames;
  blessD(&frames, kFrameStackWindowKind);
  EXPECT_EQ(frames.Init, MWN__Init);
  EXPECT_EQ(frames.go_away, MWN__go_away);
  EXPECT_EQ(frames.update_event, WOI__update_event);
  EXPECT_EQ(frames.process_item, WOI__process_item);
  EXPECT_EQ(frames.track_cursor, WIN__track_cursor);
}

void DocumentDrag(window_obj*, const platform::Event&) {}
void FillDocumentSlots(window_obj* obj) {
  obj->drag = DocumentDrag;
  obj->Destroy = nullptr;  // the document window cannot take Destroy over
}

TEST_F(WindowObjectsTest, DocumentWindowsTakeTheHostsMethodsButInitAndDestroyStayTheQueues) {
  WindowObjectHooks withDocuments = window_object_hooks();
  withDocuments.fill_edit_slots = FillDocumentSlots;
  ScopedWindowObjectHooks scoped(withDocuments);
  edit_obj doc;
  blessD(&doc, kEditWindowKind);
  EXPECT_EQ(doc.drag, DocumentDrag);
  EXPECT_EQ(doc.Init, EDI__Init);
  EXPECT_EQ(doc.Destroy, WIN__Destroy);
  EXPECT_EQ(doc.grow, WIN__grow);  // none of its own yet
}

TEST_F(WindowObjectsTest, QueueMethods) {
  Queue head, a, b, c;
  blessD(&head, kQueueKind);
  head.InitQueue(&head, &head);
  EXPECT_TRUE(head.EmptyQueue(&head, &head));
  EXPECT_EQ(head.CountQueue(&head, &head), 0);
  head.InsQueue(&head, &head, &a);
  head.InsQueue(&head, &a, &c);
  head.InsQueue(&head, &a, &b);
  EXPECT_EQ(head.CountQueue(&head, &head), 3);
  EXPECT_EQ(head.next, &a);
  EXPECT_EQ(a.next, &b);
  EXPECT_EQ(c.next, &head);
  EXPECT_EQ(head.prev, &c);
  EXPECT_EQ(head.RemQueue(&head, &b), &c);
  EXPECT_EQ(a.next, &c);
  EXPECT_EQ(c.prev, &a);
  EXPECT_FALSE(head.EmptyQueue(&head, &head));
}

// New objects go to the tail; a document window goes in front of the first document window.
TEST_F(WindowObjectsTest, DocumentWindowsKeepTheirOwnOrder) {
  compiled_interface_object palette1, palette2;
  edit_obj doc1, doc2;
  blessD(&palette1, kCompiledInterfaceKind);
  blessD(&palette2, kCompiledInterfaceKind);
  blessD(&doc1, kEditWindowKind);
  blessD(&doc2, kEditWindowKind);
  palette1.Init(&palette1, &NewWindow());
  doc1.Init(&doc1, &NewWindow(platform::WindowLayer::Document));
  EXPECT_EQ(Order(), (std::vector<Queue*>{&palette1, &doc1}));  // the first goes to the tail
  doc2.Init(&doc2, &NewWindow(platform::WindowLayer::Document));
  EXPECT_EQ(Order(), (std::vector<Queue*>{&palette1, &doc2, &doc1}));
  palette2.Init(&palette2, &NewWindow());
  EXPECT_EQ(Order(), (std::vector<Queue*>{&palette1, &doc2, &doc1, &palette2}));

  // Brought to the front: behind the first element.
  move_behind_first(&palette2);
  EXPECT_EQ(Order(), (std::vector<Queue*>{&palette1, &palette2, &doc2, &doc1}));
  for (window_obj* o : std::initializer_list<window_obj*>{&palette1, &palette2, &doc2}) o->Destroy(o);
  EXPECT_EQ(Order(), (std::vector<Queue*>{&doc1}));
  move_behind_first(&doc1);  // alone: first
  EXPECT_EQ(Order(), (std::vector<Queue*>{&doc1}));
  doc1.Destroy(&doc1);
}

// The window's typed pointer stands where a reference constant stood: only an
// object that belongs to that very window is found.
TEST_F(WindowObjectsTest, FindObjectReadsTheWindowsTypedPointer) {
  platform::Window& first = NewWindow();
  platform::Window& second = NewWindow();
  EXPECT_EQ(find_object(nullptr), nullptr);
  EXPECT_EQ(first.object(), nullptr);
  EXPECT_EQ(find_object(&first), nullptr);  // a window without an object has none

  selector_window_obj object;
  blessD(&object, kSelectorWindowKind);
  object.Init(&object, &first);
  EXPECT_EQ(first.object(), &object);
  EXPECT_EQ(find_object(&first), &object);

  second.setObject(&object);  // an object of another window
  EXPECT_EQ(find_object(&second), nullptr);
  second.setObject(nullptr);

  // A second object over the first keeps it, and gives the window back on Destroy.
  selector_window_obj over;
  blessD(&over, kSelectorWindowKind);
  over.Init(&over, &first);
  EXPECT_EQ(over.saved_refcon, &object);
  EXPECT_EQ(find_object(&first), &over);
  over.Destroy(&over);
  EXPECT_EQ(find_object(&first), &object);
  object.Destroy(&object);
  EXPECT_EQ(find_object(&first), nullptr);
}

TEST_F(WindowObjectsTest, DestroyingTheMouseDownsObjectClearsTheMouseUpTarget) {
  selector_window_obj a, b;
  blessD(&a, kSelectorWindowKind);
  blessD(&b, kSelectorWindowKind);
  a.Init(&a, &NewWindow());
  b.Init(&b, &NewWindow());
  mouse_up_object = &a;
  b.Destroy(&b);
  EXPECT_EQ(mouse_up_object, &a);
  a.Destroy(&a);
  EXPECT_EQ(mouse_up_object, nullptr);
}

TEST_F(WindowObjectsTest, MenuWindowGoesAwayAndComesBackByItsMenuItem) {
  platform::Menu menu(1, "Window");
  menu.appendItem("Colours");
  color_set_window_object palette;
  blessD(&palette, kColorSetWindowKind);
  platform::Window& window = NewWindow();
  window.setVisible(false);
  palette.Init(&palette, &window);
  palette.menu = &menu;
  palette.menu_item = 1;

  palette.window_menu(&palette);  // hidden: shown, checked by the owner, open
  EXPECT_TRUE(window.visible());
  EXPECT_TRUE(palette.open && palette.shown);
  menu.checkItem(1, true);
  palette.window_menu(&palette);  // visible: goes away
  EXPECT_FALSE(window.visible());
  EXPECT_FALSE(palette.open || palette.shown);
  EXPECT_FALSE(menu.isItemChecked(1));
  palette.Destroy(&palette);
}

class RecordingControl : public CSelectorWindow {
 public:
  void update_event(const platform::Event*) override { calls.push_back("update"); }
  void mouse_down_event(const platform::Event&) override { calls.push_back("mouse down"); }
  bool key_down_event(const platform::Event&) override {
    calls.push_back("key");
    return takesKeys;
  }
  void update_tooltip(const platform::Event&) override { calls.push_back("tool tip"); }
  void activate_event(const platform::Event& e) override {
    calls.push_back(e.active ? "activate" : "deactivate");
  }
  bool takesKeys = true;
  std::vector<std::string> calls;
};

TEST_F(WindowObjectsTest, SelectorWindowHandsItsEventsToItsControl) {
  selector_window_obj selector;
  blessD(&selector, kSelectorWindowKind);
  platform::Window& window = NewWindow();
  selector.Init(&selector, &window);
  platform::Event key;
  key.type = platform::EventType::KeyDown;
  EXPECT_FALSE(SRW__key_down_event(nullptr, key));
  EXPECT_FALSE(SRW__key_down_event(&selector, key));  // no control yet

  RecordingControl control;
  selector.control = &control;
  selector.list = 3;
  EXPECT_TRUE(SRW__key_down_event(&selector, key));
  control.takesKeys = false;
  EXPECT_FALSE(SRW__key_down_event(&selector, key));
  selector.mouse_down_event(&selector, key);
  platform::Event deactivate;
  deactivate.type = platform::EventType::Activate;
  deactivate.window = window.id();
  selector.activate_event(&selector, deactivate);
  EXPECT_FALSE(window.visible());
  EXPECT_EQ(selector.list, 0u);
  EXPECT_EQ(control.calls, (std::vector<std::string>{"key", "key", "tool tip", "mouse down", "deactivate"}));
  selector.Destroy(&selector);
}

int gUpdates = 0;
void CountUpdate(window_obj*, const platform::Event*) { ++gUpdates; }
bool gBusy = false;
bool Busy() { return gBusy; }

// In modal loops an update is drawn by the window's object, except a document
// window's while the tool is busy: that one stays pending.
TEST_F(WindowObjectsTest, UpdatesInModalLoopsWaitWhileTheToolIsBusy) {
  WindowObjectHooks busyHost = window_object_hooks();
  busyHost.edit_null_active = Busy;
  ScopedWindowObjectHooks scoped(busyHost);
  struct Case {
    std::uint32_t kind;
    bool busy;
    int drawn;
  } cases[] = {{kEditWindowKind, false, 1}, {kEditWindowKind, true, 0}, {kSelectorWindowKind, true, 1}};
  for (const Case& c : cases) {
    selector_window_obj object;  // large enough for either kind
    blessD(&object, c.kind);
    object.update_event = CountUpdate;
    platform::Window& window = NewWindow(platform::WindowLayer::Document);
    object.Init(&object, &window);
    gUpdates = 0;
    gBusy = c.busy;
    platform::Event update;
    update.type = platform::EventType::Update;
    update.window = window.id();
    DoUpdateEvent(update);
    EXPECT_EQ(gUpdates, c.drawn) << c.kind << " " << c.busy;
    EXPECT_EQ(window.needsUpdate(), c.drawn == 0) << c.kind << " " << c.busy;
    object.Destroy(&object);
  }
}

TEST_F(WindowObjectsTest, WindowListLookups) {
  platform::Window& docWindow = NewWindow(platform::WindowLayer::Document);
  platform::Window& paletteWindow = NewWindow();
  edit_obj doc;
  compiled_interface_object palette;
  blessD(&doc, kEditWindowKind);
  blessD(&palette, kCompiledInterfaceKind);
  EXPECT_EQ(front_editing_window(), nullptr);
  EXPECT_EQ(last_windoid(), nullptr);
  doc.Init(&doc, &docWindow);
  palette.Init(&palette, &paletteWindow);
  EXPECT_TRUE(is_editing_window(&docWindow));
  EXPECT_FALSE(is_editing_window(&paletteWindow));
  EXPECT_TRUE(is_windoid(&paletteWindow));
  EXPECT_FALSE(is_windoid(&docWindow));
  EXPECT_EQ(front_editing_window(), &docWindow);
  EXPECT_EQ(last_windoid(), &paletteWindow);
  docWindow.setVisible(false);
  EXPECT_EQ(front_editing_window(), nullptr);
  palette.Destroy(&palette);
  doc.Destroy(&doc);
}

}  // namespace

// A press outside the shown selector window hides it; one inside, or with it hidden, changes
// nothing; without a selector window nothing happens. The window spans 10..109 by 10..89.
TEST_F(WindowObjectsTest, APressOutsideTheSelectorWindowHidesIt) {
  hide_selector_window_outside({0, 0});  // none made yet
  platform::Window& selector = NewWindow();
  glSelectorWindow = &selector;
  const struct {
    platform::Point where;
    bool shownBefore, shownAfter;
  } cases[] = {{{10, 10}, true, true},  {{109, 89}, true, true}, {{110, 50}, true, false},
               {{50, 90}, true, false}, {{9, 50}, true, false},  {{300, 150}, false, false}};
  for (const auto& c : cases) {
    selector.setVisible(c.shownBefore);
    hide_selector_window_outside(c.where);
    EXPECT_EQ(selector.visible(), c.shownAfter) << c.where.x << "," << c.where.y;
  }
}
