// A plug-in's own dialog looping through the program's events with the shell's real services:
// Command keys give menu choices (only the first menu's items past its first run; Ctrl+Z reaches
// no Undo), clicks outside the dialog reach only the window objects that may be used behind it,
// the cursor follows the place, the program's suspend and resume leave the document inactive, the
// dialog stays in front, and a JPEG preview control draws in its dialog item, also safely after
// the plug-in deleted it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EventBuilders.h"
#include "ScopedRestore.h"
#include "app/MainDispatcher.h"
#include "app/base/AppContext.h"
#include "app/base/DispatcherHooks.h"
#include "app/dialogs/Cursor.h"
#include "app/hooks/plugins/PluginDialogShell.h"
#include "app/hooks/plugins/PluginHostServices.h"
#include "app/hooks/WindowHooks.h"
#include "base/Clock.h"
#include "base/DialogTemplate.h"
#include "docwindow/DocumentWindow.h"
#include "palettes/WindowObjects.h"
#include "palettes/controls/JPEGPreviewCtrl.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/model/Picture.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Frame.h"
#include "plugins/ModalSuites.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/TessaryPackSuite.h"
#include "raster/RIP.h"

namespace {

using platform::Event;
using platform::EventType;
using platform::Point;

// One ordered log for all the recording callbacks below, which capture nothing and so need a
// global to write to. Comparing the whole vector checks the order of calls and also that nothing
// else was called.
std::vector<std::string> gCalls;

struct RecordingObject : compiled_interface_object {
  std::string name;
};

// The downcast holds because Record is installed only by MakeObject, which creates RecordingObject
// instances.
void Record(window_obj* o, const std::string& what) {
  gCalls.push_back(static_cast<RecordingObject*>(o)->name + " " + what);
}
std::string At(const Event& e) { return std::to_string(e.where.x) + "," + std::to_string(e.where.y); }
// Reads the flag at the moment of the callback, so " in modal" in an expected call proves that it
// was set while the object was running.
std::string Modal() { return in_moveable_modal ? " in modal" : ""; }

constexpr short kFirstMenu = 9701, kEditMenu = 9702;
// Dialog items are numbered from 1, so this is the single pane put into the template in SetUp.
constexpr int kPreviewItem = 1;

class PluginDialogShell : public ::testing::Test {
 protected:
  // The window queue is made and emptied before any object is initialized, and the dialog host is
  // set as current before the dialog is built.
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(composite_init());
    make_window_queue();
    reset_window_queue();
    gCalls.clear();
    active_layer = true;
    in_moveable_modal = false;
    platform::DialogHost::setCurrent(&dialogs);
    app::install_plugin_host_services(context);
    // The recorders are assigned after the host services are installed, so they are what the hooks
    // hold when a test starts.
    PluginShellHooks& host = plugin_shell_hooks();
    host.first_menu_id = []() -> int16_t { return kFirstMenu; };
    host.do_menu = [](int32_t choice, uint16_t) {
      // The low 16 bits of a menu choice are the item number, so choosing the second item is
      // logged as "do 2".
      gCalls.push_back("do " + std::to_string(choice & 0xFFFF));
    };
    dispatcher_hooks().update_private_scrap = [] { gCalls.push_back("clipboard"); };
    // The rectangles of the palette, the frame stack, the document and the dialog do not overlap
    // on the 400 by 400 screen, so a point taken in one of them cannot land on another.
    palette = MakeObject("A", kCompiledInterfaceKind, {40, 40, 120, 100});
    frames = MakeObject("F", kFrameStackWindowKind, {200, 40, 120, 100});
    platform::Window& window =
        screen().createWindow(platform::WindowLayer::Document, "doc", {10, 280, 200, 100});
    doc = make_document_window(&window);
    set_current_document_window(doc);
    MakeMenus();
    platform::DialogTemplate t;
    t.title = "Plug-in";
    t.x = 250;
    t.y = 200;
    t.width = 120;
    t.height = 80;
    platform::DialogTemplateItem pane;
    pane.type = platform::DialogItemType::UserItem;
    pane.x = 10;
    pane.y = 10;
    pane.width = 40;
    pane.height = 30;
    t.items = {pane};
    dialog = std::make_unique<platform::Dialog>(dialogs, t, 0);
  }
  // The dialog goes first, while the host and the backend it was built on still exist. The objects
  // and the document window follow, before the queue is emptied.
  void TearDown() override {
    dialog.reset();
    for (auto& o : objects) o->Destroy(o.get());
    destroy_document_window(doc);
    set_current_document_window(nullptr);
    reset_window_queue();
    for (short id : {kFirstMenu, kEditMenu}) platform::MenuList::instance().remove(id);
    platform::DialogHost::setCurrent(nullptr);
    // Both are globals that a test can leave changed: a suspend clears active_layer, and a press
    // leaves mouse_up_object pointing at an object that is about to be freed.
    active_layer = true;
    mouse_up_object = nullptr;
  }

  // The first menu: an item the program keeps for itself, an item that runs, an item that is off;
  // the Edit menu with Undo on Ctrl+Z.
  static void MakeMenus() {
    using Placement = platform::MenuList::Placement;
    // Items 1 to 3 take the keys 7, 8 and 9, so each kind of item can be reached by a Command key
    // of its own. Undo sits in a second menu to show that the search does not run items found
    // there.
    platform::Menu& first = platform::MenuList::instance().insert(kFirstMenu, "First", Placement::Bar);
    for (const char* text : {"About", "Settings", "Off"}) first.appendItem(text);
    first.setItemCommand(1, '7');
    first.setItemCommand(2, '8');
    first.setItemCommand(3, '9');
    first.disableItem(3);
    platform::Menu& edit = platform::MenuList::instance().insert(kEditMenu, "Edit", Placement::Bar);
    edit.appendItem("Undo");
    edit.setItemCommand(1, 'Z');
  }

  platform::Screen& screen() { return backend->screen(); }
  RecordingObject* MakeObject(const char* name, std::uint32_t kind, platform::Rect bounds) {
    platform::Window& window = screen().createWindow(platform::WindowLayer::Floating, name, bounds);
    // Gives the window its close and grow boxes, which the Close and Grow helpers below aim at.
    window.setFrameBoxes(true, true);
    auto object = std::make_unique<RecordingObject>();
    blessD(object.get(), kind);
    object->name = name;
    // The position logged is the one the object receives. Presses are sent in screen coordinates,
    // yet the tables expect the offset inside the content, such as "7,9", so the conversion is
    // checked too.
    object->mouse_down_event = [](window_obj* o, const Event& e) { Record(o, "down " + At(e) + Modal()); };
    object->drag = [](window_obj* o, const Event&) { Record(o, "drag" + Modal()); };
    object->grow = [](window_obj* o, const Event&) { Record(o, "grow"); };
    object->track_cursor = [](window_obj* o, const Event& e) { Record(o, "track " + At(e) + Modal()); };
    object->Init(object.get(), &window);
    // Moving the unique_ptr into the vector does not move the object, so the raw pointers kept in
    // palette and frames stay valid when the vector grows.
    objects.push_back(std::move(object));
    return objects.back().get();
  }
  // Returns a screen position at the given offset inside the window's content; with the defaults,
  // a palette should report 7,9.
  static Point Content(const platform::Window& w, int dx = 7, int dy = 9) {
    const platform::Rect c = platform::contentRect(w);
    return {c.x + dx, c.y + dy};
  }
  static Point Title(const platform::Window& w) {
    return {w.bounds().x + w.bounds().width / 2, w.bounds().y + platform::frameStyle(w).titleBarHeight / 2};
  }
  // Two pixels in from the bottom right corner of the content, so that the point falls within the
  // grow box.
  static Point Grow(const platform::Window& w) {
    const platform::Rect c = platform::contentRect(w);
    return {c.x + c.width - 2, c.y + c.height - 2};
  }
  // The close box is stored relative to the window's frame, so the window's position is added
  // before taking the middle.
  static Point Close(const platform::Window& w) {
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
  // Starts at 77, a number no test expects, so an item left unwritten makes the comparison fail.
  // The event itself must also be reported as handled.
  int16_t Process(const Event& e) {
    int16_t item = 77;
    EXPECT_TRUE(kdwProcessModalEvent(&e, dialog.get(), &item, nullptr));
    return item;
  }

  // Members are built in this order and destroyed in reverse. The clock must exist before its
  // override, the context before the backend stored in it, and the backend before the window hooks
  // and the dialog host that use it.
  platform::FakeClock clock{10'000};
  platform::ClockOverride useClock{clock};
  app::AppContext context;
  // The context owns the backend; this pointer only borrows it, to give the tests access to the
  // screen.
  platform::HeadlessBackend* backend = [this] {
    auto made = std::make_unique<platform::HeadlessBackend>(400, 400);
    platform::HeadlessBackend* raw = made.get();
    context.backend = std::move(made);
    return raw;
  }();
  ScopedWindowObjectHooks windowHooks{{.backend = backend, .fill_edit_slots = fill_document_window_slots}};
  ScopedRestore<PluginShellHooks> shell{plugin_shell_hooks()};
  ScopedRestore<DispatcherHooks> dispatcher{dispatcher_hooks()};
  platform::DialogHost dialogs{*backend};
  std::vector<std::unique_ptr<RecordingObject>> objects;
  RecordingObject* palette = nullptr;
  RecordingObject* frames = nullptr;
  document_window_obj* doc = nullptr;
  std::unique_ptr<platform::Dialog> dialog;
};

TEST_F(PluginDialogShell, CommandKeysRunOnlyTheFirstMenusLaterItems) {
  constexpr uint16_t kCtrl = platform::kControl;
  // The clipboard update is logged for the Control keys even when no item runs, and it comes
  // before the menu call. An item that is off or missing is silent, while the first item and one
  // from another menu beep. Where nothing was chosen, the item is -1.
  struct Case {
    const char* what;
    Event key;
    std::vector<std::string> calls;
    int beeps;
    int16_t item;
  } const cases[] = {
      {"Ctrl+8: the first menu's second item", testevents::Key('8', kCtrl, '8'), {"clipboard", "do 2"}, 0, 2},
      {"Ctrl+7: its first item is the program's", testevents::Key('7', kCtrl, '7'), {"clipboard"}, 1, -1},
      {"Ctrl+Z: Undo is in another menu", testevents::Key('z', kCtrl, 'z'), {"clipboard"}, 1, -1},
      {"Ctrl+9: an item that is off", testevents::Key('9', kCtrl, '9'), {"clipboard"}, 0, -1},
      {"Ctrl+Q: no item", testevents::Key('q', kCtrl, 'q'), {"clipboard"}, 0, -1},
      {"8 without Ctrl", testevents::Key('8', 0, '8'), {}, 1, -1},
  };
  for (const Case& c : cases) {
    gCalls.clear();
    // The host's beep count keeps growing over the cases, so each one compares the difference.
    const int before = dialogs.beepCount();
    EXPECT_EQ(Process(c.key), c.item) << c.what;
    EXPECT_EQ(gCalls, c.calls) << c.what;
    EXPECT_EQ(dialogs.beepCount() - before, c.beeps) << c.what;
  }
}

TEST_F(PluginDialogShell, ClicksOutsideReachOnlyWhatMayBeUsedBehindIt) {
  const platform::Window& a = *palette->window;
  // The rows with filter set go through kdwModalFilterProc instead of kdwProcessModalEvent. The
  // same press on a palette then reaches no object and beeps.
  struct Case {
    const char* what;
    Point where;
    bool filter;
    std::vector<std::string> calls;
    int beeps;
  } const cases[] = {
      {"a palette's content", Content(a, 7, 9), false, {"A down 7,9 in modal"}, 0},
      {"a palette's content, through the filter", Content(a, 7, 9), true, {}, 1},
      {"a palette's title bar", Title(a), false, {"A drag in modal"}, 0},
      {"a palette's grow box", Grow(a), false, {"A grow"}, 0},
      {"a palette's close box", Close(a), false, {}, 1},
      {"the frame stack", Content(*frames->window), false, {}, 1},
      {"the document", Content(*doc->window), false, {}, 1},
      {"the dialog's own content", Content(dialog->window()), false, {}, 1},
      {"the desktop", {395, 395}, false, {}, 1},
  };
  for (const Case& c : cases) {
    gCalls.clear();
    // A press on a palette leaves that palette waiting for the release, so this is cleared to let
    // each case start with nothing pressed.
    mouse_up_object = nullptr;
    const int before = dialogs.beepCount();
    const Event press = Pointer(EventType::MouseDown, c.where);
    int16_t item = 77;
    if (c.filter) EXPECT_TRUE(kdwModalFilterProc(dialog.get(), &press, &item));
    else EXPECT_EQ(Process(press), -1) << c.what;
    EXPECT_EQ(gCalls, c.calls) << c.what;
    EXPECT_EQ(dialogs.beepCount() - before, c.beeps) << c.what;
    // The flag may be set only during the callback; left on, it would make later calls look as if
    // they came from inside the dialog.
    EXPECT_FALSE(in_moveable_modal) << c.what;
  }
  // The palette pressed takes the release, which then ends it.
  Process(Pointer(EventType::MouseDown, Content(a)));
  // The press is remembered by object, and the release goes to that object and clears the pointer.
  EXPECT_EQ(mouse_up_object, palette);
  Process(Pointer(EventType::MouseUp, Content(a)));
  EXPECT_EQ(mouse_up_object, nullptr);
}

TEST_F(PluginDialogShell, TheCursorFollowsThePlace) {
  // A palette reached through kdwProcessModalEvent sets its own cursor in track_cursor, so the
  // shell leaves the arrow alone. Through the filter the palette is not asked, and it gets the
  // same cursor 154 as the document.
  struct Case {
    const char* what;
    Point where;
    bool filter;
    int cursor;
    std::vector<std::string> calls;
  } const cases[] = {
      {"a palette: its own cursor",
       Content(*palette->window, 2, 3),
       false,
       CCursor::kArrow,
       {"A track 2,3 in modal"}},
      {"a palette, through the filter", Content(*palette->window, 2, 3), true, 154, {}},
      {"the document", Content(*doc->window), false, 154, {}},
      {"the dialog, through the filter", Content(dialog->window()), true, CCursor::kArrow, {}},
      {"the desktop", {395, 395}, false, CCursor::kArrow, {}},
  };
  for (const Case& c : cases) {
    gCalls.clear();
    // Starting from the arrow means that a 154 found afterwards was set by this call and not left
    // by the case before.
    CCursor::set_cursor(CCursor::kArrow);
    Event rest = Pointer(EventType::Null, c.where);
    int16_t item = 0;
    if (c.filter) kdwModalFilterProc(dialog.get(), &rest, &item);
    else Process(rest);
    EXPECT_EQ(CCursor::current(), c.cursor) << c.what;
    EXPECT_EQ(gCalls, c.calls) << c.what;
  }
}

TEST_F(PluginDialogShell, SuspendAndResumeKeepTheDocumentInactiveAndTheDialogInFront) {
  // Created after the dialog, so it begins in front of it; the assertion confirms this, since
  // otherwise the later check of the order would prove nothing.
  platform::Window& other = screen().createWindow(platform::WindowLayer::Modal, "other", {20, 20, 50, 50});
  ASSERT_EQ(screen().frontWindow(platform::WindowLayer::Modal), &other);
  Process(testevents::Activation(false));
  EXPECT_FALSE(active_layer);
  EXPECT_FALSE(doc->hilited);
  EXPECT_EQ(screen().frontWindow(platform::WindowLayer::Modal), &dialog->window()) << "brought to the front";
  Process(testevents::Activation(true));
  EXPECT_TRUE(active_layer);
  EXPECT_FALSE(doc->hilited) << "behind the dialog the document stays inactive";
  // Makes the document active on purpose, so the next event has something to undo.
  document_window_activate(doc, true);
  Event activated = testevents::Activation(true);
  // With a window id the event concerns that one window rather than the whole program; the
  // document must be made inactive in this case as well.
  activated.window = palette->window->id();
  Process(activated);
  EXPECT_FALSE(doc->hilited) << "another window activated";
  // This window belongs to no fixture member, so TearDown would not close it.
  screen().closeWindow(other.id());
}

TEST_F(PluginDialogShell, TheJPEGPreviewDrawsInItsItemUntilThePluginDeletesIt) {
  // The height comes first: 20 rows of 30 columns. The colour 0x00C03010 is red C0, green 30 and
  // blue 10, which the checks below take apart.
  canvas* picture = make_picture(20, 30, TKVStringUTF8(), 0x00C03010, false);
  ASSERT_NE(picture, nullptr);
  auto* control =
      static_cast<IJPEGPreviewCtrl*>(app::make_plugin_jpeg_preview(picture, dialog.get(), kPreviewItem));
  ASSERT_NE(control, nullptr);
  control->SetParams(0.9f, 0.0f);
  const platform::Rect item = dialog->itemRect(kPreviewItem);
  const platform::Rect content = platform::contentRect(dialog->window());
  const platform::Rect frame = dialog->window().bounds();
  auto shown = [&](int x, int y) {
    // The surface starts at the window's frame, not at its content, so the offset of the content
    // is added to the item's position.
    return dialog->window().surface().pixel(content.x - frame.x + item.x + x,
                                            content.y - frame.y + item.y + y);
  };
  dialog->drawItem(kPreviewItem);
  // The picture (30 × 20) is larger than the item (40 × 30) in neither direction: centred.
  const uint32_t centre = shown(20, 15);
  // JPEG is lossy, so each channel may differ from the source colour by up to 12.
  EXPECT_NEAR(int((centre >> 16) & 255), 0xC0, 12);
  EXPECT_NEAR(int((centre >> 8) & 255), 0x30, 12);
  EXPECT_NEAR(int(centre & 255), 0x10, 12);
  // The centred picture leaves (40 - 30) / 2 = 5 pixels at each side and (30 - 20) / 2 = 5 above
  // and below, so the point 1,1 lies outside it.
  EXPECT_NE(shown(1, 1), centre) << "the margin around the centred picture";
  delete control;
  dialog->drawItem(kPreviewItem);  // the item draws nothing of the control now gone
  // The picture is still the test's to free, and it is freed only after the control made from it
  // is gone.
  dispose_picture(picture);
}

TEST_F(PluginDialogShell, AFileDialogsFolderIsWhereExportedPartsGo) {
  const std::string saved = pack_export_folder();
  // The rows depend on their order: the second expects the folder that the first one set. A file
  // directly under the root gives "/" and not an empty folder.
  struct Case {
    const char* chosen;
    const char* folder;
  } const cases[] = {
      {"/home/user/art/slices.html", "/home/user/art"},
      {"relative.jpg", "/home/user/art"},  // no folder in it: the default stays
      {"/top.jpg", "/"},
  };
  for (const Case& c : cases) {
    app::remember_plugin_file_folder(c.chosen);
    EXPECT_EQ(pack_export_folder(), c.folder) << c.chosen;
  }
  // The export folder is global state that the fixture does not restore, so the copy taken at the
  // start is put back here.
  set_pack_export_folder(saved);
}

}  // namespace
