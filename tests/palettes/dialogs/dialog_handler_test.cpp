// The modal dialog handler over the platform's dialogs: keys that close it or are kept from it,
// OK refused, hits going to the subclass, events of other windows, the edit window's pointer, its
// pop-ups sharing the dialog's reference value (one drawn by the program among them), user items
// drawn unless hidden, sliders over items, and the scripted answers of unattended runs.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/DialogPopups.h"
#include "app/dialogs/ShellDialogs.h"
#include "palettes/WindowObjects.h"
#include "palettes/dialogs/DialogHandler.h"
#include "palettes/sliders/LegacySlider.h"
#include "picture/hooks/ScopedHook.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Frame.h"

namespace {

using palettes::CDialogHandler;
using platform::DialogItemType;
using platform::Event;
using platform::EventType;

// Load() knows the first number and returns null for the second, which stands for a missing
// template.
constexpr short kDialogId = 7100, kMissingId = 7101;
// Dialog items count from 1 in the order of the template's list, so this order and that of
// `t.items` must be changed together. The values 1 and 2 also matter by themselves: OnEvent closes
// the dialog as OK or Cancel by returning them.
enum Item : short { kOk = 1, kCancel, kUser, kField, kSizes, kShapes, kHiddenUser };

platform::DialogTemplateItem MakeItem(DialogItemType type, int x, int y, int w, int h,
                                      std::string text = {}) {
  platform::DialogTemplateItem i;
  i.type = type;
  i.x = x, i.y = y, i.width = w, i.height = h;
  i.text = std::move(text);
  return i;
}

platform::DialogTemplate Template() {
  platform::DialogTemplate t;
  t.title = "Handler";
  t.x = 100, t.y = 80, t.width = 300, t.height = 160;
  // The dialog starts hidden. Tests that need it on screen before the modal loop runs call show()
  // themselves.
  t.visible = false;
  // No default or cancel item of the platform's own: the keys that close the dialog are the handler's.
  t.defaultItem = 0;
  t.cancelItem = 0;
  platform::DialogTemplateItem hidden = MakeItem(DialogItemType::UserItem, 200, 20, 40, 20);
  hidden.hidden = true;
  // Positions are relative to the dialog's content, and the list follows the Item enum, with the
  // hidden user item as number 7.
  t.items = {MakeItem(DialogItemType::Button, 210, 126, 76, 22, "OK"),
             MakeItem(DialogItemType::Button, 120, 126, 76, 22, "Cancel"),
             MakeItem(DialogItemType::UserItem, 20, 20, 60, 30),
             MakeItem(DialogItemType::EditText, 20, 60, 120, 20, "abc"),
             MakeItem(DialogItemType::PopupButton, 160, 60, 120, 20),
             MakeItem(DialogItemType::PopupButton, 160, 90, 120, 20),
             hidden};
  return t;
}

std::unique_ptr<platform::Dialog> Load(platform::DialogHost& host, short id) {
  if (id != kDialogId) return nullptr;
  return std::make_unique<platform::Dialog>(host, Template(), id);
}

// What the shell was asked while a case ran.
struct ShellLog {
  std::vector<bool> menu_states;
  std::vector<short> cursors;
  std::vector<std::vector<const popup_record*>> terminated;  // the list each removal found
};
// The hooks are lambdas without captures, so they reach the running test through these two
// pointers. The fixture sets them in SetUp and clears them in TearDown; a hook called outside that
// span would dereference null.
ShellLog* shell_log = nullptr;
platform::Backend* shell_backend = nullptr;

WindowObjectHooks DialogHooks() {
  WindowObjectHooks h;
  // This way of making the dialog sets OK as its default item, while the one below leaves the
  // template's 0. The check of defaultItem() in the edit window test tells the two apart.
  h.get_carbon_dialog = [](platform::DialogHost& host, short id) {
    auto d = Load(host, id);
    if (d) d->setDefaultItem(kOk);
    return d;
  };
  h.get_center_dialog_no_show = Load;
  h.popup_initialize = dialog_popup::popup_initialize;
  h.popup_install = dialog_popup::popup_install;
  h.popup_draw = dialog_popup::popup_dialog_update;
  // The list is copied before the real removal takes the records out. The reference value must
  // hold the pop-up list at this moment: with the handler still in it, the cast would read the
  // wrong object.
  h.popup_terminate = [](platform::Dialog* dialog) {
    std::vector<const popup_record*> list;
    for (auto* r = static_cast<const popup_record*>(dialog->refCon()); r; r = r->next) list.push_back(r);
    shell_log->terminated.push_back(list);
    dialog_popup::popup_terminate(dialog);
  };
  // Events come from the test's backend, so the modal loop sees what a test has queued, in that
  // order.
  h.get_modal_event = [](platform::EventMask mask, Event* event, std::uint64_t sleep) {
    return GetModalEvent(*shell_backend, mask, event, sleep);
  };
  h.modal_menu_state = [](bool on) { shell_log->menu_states.push_back(on); };
  h.set_cursor = [](short id) { shell_log->cursors.push_back(id); };
  return h;
}

// A dialog of the handler's kind as a subclass makes it, noting each call.
class Recorder : public CDialogHandler {
 public:
  Recorder(const platform::Point* location, platform::Window* edit, short id = kDialogId)
      : CDialogHandler(id, edit, location) {}

  std::vector<bool> ok_answers;  // taken in turn; true when they run out
  short hit_result = 0;          // what OnEvent answers
  int consumed_char = -1;        // OnKey takes this one
  std::vector<std::string> calls;
  std::vector<EventType> deactivated;
  std::vector<platform::WindowId> deactivated_windows;
  std::vector<short> drawn, hits;
  std::vector<platform::Point> edit_presses, edit_nulls;
  int updates = 0;

  bool HandleItem(short item, cairo_t*) override {
    drawn.push_back(item);
    return true;
  }
  short OnEvent(short item, const Event&) override {
    hits.push_back(item);
    return hit_result;
  }
  // Besides the type it keeps the window, because events for other windows arrive here and the
  // tests must tell whose they were.
  short OnDeactivate(const Event& e) override {
    deactivated.push_back(e.type);
    deactivated_windows.push_back(e.window);
    return 0;
  }
  void OnEventEditWindow(const Event&, platform::Point local) override { edit_presses.push_back(local); }
  void NullEventEditWindow(const Event&, platform::Point local) override { edit_nulls.push_back(local); }
  void OnUpdateEvent() override { ++updates; }
  // Returning true means that the key is used up and must not reach the edit text.
  bool OnKey(int ch, const Event&) override { return ch == consumed_char; }
  // Returning false refuses the OK and keeps the dialog open. Answers are taken from the front, so
  // {false, true} refuses once and then accepts.
  bool OnOk() override {
    calls.push_back("ok");
    if (ok_answers.empty()) return true;
    const bool answer = ok_answers.front();
    ok_answers.erase(ok_answers.begin());
    return answer;
  }
  void OnCancel() override { calls.push_back("cancel"); }
};

// Gives each test a headless screen with its own dialog host and the hooks above. Input is queued
// before DoModal is called, because that call does not return until something closes the dialog.
class DialogHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell_log = &log;
    shell_backend = &backend;
    saved_host = platform::DialogHost::current();
    // With automatic answers off, the modal loop reads the injected events instead of a script.
    host.setAnswersAutomatically(false);
    platform::DialogHost::setCurrent(&host);
  }
  void TearDown() override {
    // The earlier host comes back first, since the one in this fixture is about to be destroyed.
    platform::DialogHost::setCurrent(saved_host);
    shell_log = nullptr;
    shell_backend = nullptr;
  }
  void Key(std::uint32_t code, char32_t character) {
    Event e;
    e.type = EventType::KeyDown;
    e.keyCode = code;
    e.character = character;
    backend.inject(e);
  }
  // A press and its release at one place, queued in turn.
  void Press(platform::Point at) {
    // The move between press and release lets the handler see the pointer at rest there, which the
    // edit window test counts separately from the press.
    for (EventType type : {EventType::MouseDown, EventType::MouseMoved, EventType::MouseUp}) {
      Event e;
      e.type = type;
      e.where = at;
      backend.inject(e);
    }
  }
  // Item rectangles are relative to the content, so its screen origin is added. For the OK button
  // this gives 210 + 38 = 248 and 126 + 11 = 137 inside the content.
  platform::Point ItemCentre(const CDialogHandler& h, short item) {
    const platform::Rect c = h.dialog()->contentBounds(), r = h.dialog()->itemRect(item);
    return {c.x + r.x + r.width / 2, c.y + r.y + r.height / 2};
  }

  // The order of these members matters: the host refers to the backend, so the backend is
  // constructed before it and destroyed after it.
  platform::HeadlessBackend backend{640, 480};
  platform::DialogHost host{backend};
  platform::DialogHost* saved_host = nullptr;
  ShellLog log;
  ScopedWindowObjectHooks hooks{DialogHooks()};
};

constexpr std::uint32_t kNoCode = 0;

TEST_F(DialogHandlerTest, KeysCloseTheDialogOrNeverReachIt) {
  struct Keystroke {
    std::uint32_t code;
    char32_t character;
  };
  // Enter and Delete carry no character, so the handler must know them by key code.
  const Keystroke ret{platform::kKeyReturn, U'\r'}, enter{platform::kKeyEnter, 0},
      escape{platform::kKeyEscape, 27}, del{platform::kKeyDelete, 0}, x{'x', U'x'};
  // In the case of typing after a refusal one false is enough, since the Recorder accepts once its
  // answers run out. The first Return is refused, x replaces the selected "abc", and the second
  // Return closes the dialog with "x" in the field.
  struct Case {
    const char* what;
    std::vector<Keystroke> keys;
    std::vector<bool> ok_answers;
    bool keep_menus;
    bool result;
    std::vector<std::string> calls;
    std::string field;  // the edit text's contents afterwards
  } const cases[] = {
      {"Return chooses OK", {ret}, {}, false, true, {"ok"}, "abc"},
      {"Enter chooses OK", {enter}, {}, true, true, {"ok"}, "abc"},
      {"OK refused keeps it open", {ret, ret}, {false, true}, false, true, {"ok", "ok"}, "abc"},
      {"typing after a refusal goes on", {ret, x, ret}, {false}, false, true, {"ok", "ok"}, "x"},
      {"Escape cancels", {escape}, {}, false, false, {"cancel"}, "abc"},
      {"Delete is dropped", {del, ret}, {}, false, true, {"ok"}, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log belongs to the fixture and not to the handler, so it is emptied for each case.
    log = {};
    Recorder h(nullptr, nullptr);
    ASSERT_NE(h.dialog(), nullptr);
    h.dialog()->setFocus(kField);
    // The selection also gives the Delete case its meaning: had the key reached the field, the
    // whole text would be gone instead of still being "abc".
    h.dialog()->selectText(kField, 0, 32767);  // typing replaces the whole text
    h.ok_answers = c.ok_answers;
    for (const Keystroke& k : c.keys) Key(k.code, k.character);
    EXPECT_EQ(h.DoModal(c.keep_menus), c.result);
    EXPECT_EQ(h.calls, c.calls);
    EXPECT_EQ(h.GetText(kField), c.field);
    // Without keep_menus the menu state is switched with true on entry and false on leaving,
    // whether the dialog ends with OK or Cancel. With it the menus are not touched.
    const std::vector<bool> menu_states = c.keep_menus ? std::vector<bool>{} : std::vector<bool>{true, false};
    EXPECT_EQ(log.menu_states, menu_states);
    ASSERT_FALSE(log.cursors.empty());
    EXPECT_EQ(log.cursors.front(), -1) << "the arrow to start with";
  }
}

TEST_F(DialogHandlerTest, AConsumedKeyAndAPendingResult) {
  Recorder h(nullptr, nullptr);
  h.consumed_char = 'q';
  // Any result other than 1 and 2 leaves the dialog open, so 9 shows that a pending value neither
  // closes it nor hides the Escape that follows.
  h.hit_result = 9;  // goes on, pending into the passes after it
  h.dialog()->setFocus(kField);
  Key('q', U'q');                 // the subclass takes it: not typed
  Press(ItemCentre(h, kUser));    // OnEvent's result stays pending
  Key(platform::kKeyEscape, 27);  // and Escape still cancels at once
  EXPECT_FALSE(h.DoModal(true));
  EXPECT_EQ(h.GetText(kField), "abc");
  EXPECT_EQ(h.hits, std::vector<short>{kUser});
  EXPECT_EQ(h.calls, std::vector<std::string>{"cancel"});
}

TEST_F(DialogHandlerTest, ClicksOnTheButtonsAndOnItemsOfTheSubclass) {
  // Presses on OK and Cancel are handled without asking OnEvent, so they leave no hits. For the
  // user item the subclass decides: 0 goes on until OK is pressed, 1 ends as OK and 2 as Cancel.
  struct Case {
    std::vector<short> presses;
    short hit_result;
    bool result;
    std::vector<short> hits;
  } const cases[] = {
      {{kOk}, 0, true, {}},         {{kCancel}, 0, false, {}}, {{kUser, kOk}, 0, true, {kUser}},
      {{kUser}, 1, true, {kUser}},  // the subclass answers OK for its item
      {{kUser}, 2, false, {kUser}},
  };
  for (const Case& c : cases) {
    Recorder h(nullptr, nullptr);
    h.hit_result = c.hit_result;
    h.dialog()->show();
    for (short item : c.presses) Press(ItemCentre(h, item));
    EXPECT_EQ(h.DoModal(true), c.result);
    EXPECT_EQ(h.hits, c.hits);
  }
}

TEST_F(DialogHandlerTest, UpdatesOfOtherWindowsAndTheEditWindowsPointer) {
  platform::Window& edit =
      backend.screen().createWindow(platform::WindowLayer::Document, "Picture", {420, 300, 200, 150});
  const platform::Point location{40, 40};
  Recorder h(&location, &edit);
  ASSERT_NE(h.dialog(), nullptr);
  // The location passed in replaces the template's left edge of 100.
  EXPECT_EQ(h.dialog()->windowBounds().x, 40);
  EXPECT_EQ(h.dialog()->defaultItem(), kOk);
  h.dialog()->show();
  // Making and showing windows queues updates of its own. They are taken out first, so that the
  // entries checked below by position are the injected ones.
  while (backend.screen().takeUpdate()) {
  }
  const platform::WindowId other = 4242;
  // Neither window is the dialog, so both updates must go to OnDeactivate in this order, and
  // OnUpdateEvent is called once for each.
  for (platform::WindowId id : {other, edit.id()}) {
    Event update;
    update.type = EventType::Update;
    update.window = id;
    backend.inject(update);
  }
  const platform::Rect content = platform::contentRect(edit);
  Press({content.x + 5, content.y + 7});  // pressed and released in the edit window
  Key(platform::kKeyReturn, U'\r');
  ASSERT_TRUE(h.DoModal(true));
  EXPECT_EQ(h.updates, 2);
  // At least three, because the test fixes just the first entries and allows more events after
  // them.
  ASSERT_GE(h.deactivated.size(), 3u);
  EXPECT_EQ(h.deactivated[0], EventType::Update);
  EXPECT_EQ(h.deactivated_windows[0], other);
  EXPECT_EQ(h.deactivated[1], EventType::Update);
  EXPECT_EQ(h.deactivated_windows[1], edit.id());
  EXPECT_EQ(h.deactivated[2], EventType::MouseUp) << "the release is not the edit window's";
  // The points are local to the edit window's content: the press was made 5 right of and 7 below
  // its corner, and exactly that must arrive.
  ASSERT_EQ(h.edit_presses.size(), 1u);
  EXPECT_EQ(h.edit_presses[0].x, 5);
  EXPECT_EQ(h.edit_presses[0].y, 7);
  ASSERT_EQ(h.edit_nulls.size(), 1u) << "the pointer resting over the edit window";
  EXPECT_EQ(h.edit_nulls[0].x, 5);
  EXPECT_EQ(h.edit_nulls[0].y, 7);
}

// A handler whose pop-ups are its members, as dialogs keep them; `drawn_popup` is drawn by the
// program on a user item.
class WithPopups : public Recorder {
 public:
  // The base class is constructed first, so dialog() can already be used in the initializer list.
  // The second pop-up is installed afterwards and therefore stands at the head of the dialog's
  // list.
  WithPopups(platform::Menu& sizes, platform::Menu& shapes)
      : Recorder(nullptr, nullptr), size_popup(dialog(), kSizes, -1, 31010, &sizes, &size) {
    shape_popup.Install(dialog(), kShapes, -1, 31011, &shapes, &shape);
  }
  // These must stay declared before the pop-ups. Members are initialized in the order of
  // declaration, and the constructor of size_popup is given the address of `size`, whose 2 becomes
  // the item's value.
  short size = 2, shape = 1, drawn_choice = 1;
  palettes::Popup size_popup, shape_popup, drawn_popup;
};

TEST_F(DialogHandlerTest, TwoPopupsShareTheReferenceValueWithTheHandler) {
  platform::Menu sizes(31010, "Sizes"), shapes(31011, "Shapes");
  for (const char* t : {"Small", "Medium", "Large"}) sizes.appendItem(t);
  for (const char* t : {"Round", "Flat"}) shapes.appendItem(t);
  // These outlive the handler and serve as addresses to compare with the log. They must not be
  // dereferenced after the inner block.
  const popup_record* first = nullptr;
  const popup_record* second = nullptr;
  {
    WithPopups h(sizes, shapes);
    first = &h.size_popup, second = &h.shape_popup;
    // The dialog has a single reference value, used both by the handler to find itself and by the
    // pop-up code for its list. StdRefCon() puts the list in and CustRefCon() puts the handler
    // back, so code between the two calls cannot use From().
    EXPECT_EQ(CDialogHandler::From(*h.dialog()), &h);
    EXPECT_EQ(h.size_popup.count(), 3);
    EXPECT_EQ(h.shape_popup.count(), 2);
    EXPECT_EQ(h.dialog()->itemValue(kSizes), 2);
    h.StdRefCon();
    EXPECT_EQ(h.dialog()->refCon(), second);
    // New records go in at the head and link to the older ones, so the pop-up installed last comes
    // first.
    EXPECT_EQ(second->next, first);
    h.CustRefCon();
    EXPECT_EQ(CDialogHandler::From(*h.dialog()), &h);

    // Emptying clears the menu as well as the count, since the items are held in the menu.
    h.shape_popup.Empty();
    EXPECT_EQ(h.shape_popup.count(), 0);
    EXPECT_EQ(shapes.itemCount(), 0);
    // A Pascal string whose first byte 6 counts the characters after it. The classic Menu Manager
    // gives (, <, / and ! a special meaning in appended text, so the name must be added in a way
    // that keeps them as plain characters.
    const unsigned char text[] = "\x06(a<b/!";
    h.shape_popup.Append(text);
    EXPECT_EQ(h.shape_popup.count(), 1);
    EXPECT_EQ(shapes.item(1)->text, "(a<b/!") << "shown as it stands";
    EXPECT_TRUE(log.terminated.empty());
  }
  // Checked after the block, because the removal happens when the handler is destroyed. It must
  // run once for the whole list, not once for each pop-up.
  ASSERT_EQ(log.terminated.size(), 1u);
  EXPECT_EQ(log.terminated[0], (std::vector<const popup_record*>{second, first}))
      << "both records removed, the handler out of the way";
}

// The list the default drawing of a pop-up found in the reference value.
const void* drawn_with = nullptr;

TEST_F(DialogHandlerTest, APopupDrawnByTheProgramFindsItsRecord) {
  platform::Menu sizes(31010, "Sizes"), shapes(31011, "Shapes");
  sizes.appendItem("Small");
  shapes.appendItem("Round");
  platform::Menu labels(31012, "Labels");
  labels.appendItem("Plain");
  // Notes the reference value and then calls the normal drawing, so the pop-up is really drawn and
  // what is seen is the state that drawing code works with.
  ScopedHook draw{window_object_hooks().popup_draw, [](platform::Dialog& d, int item, cairo_t* cr) {
                    drawn_with = d.refCon();
                    dialog_popup::popup_dialog_update(d, item, cr);
                  }};
  WithPopups h(sizes, shapes);
  // The user item has no pop-up control of the platform's, so the program draws it. Being
  // installed last, its record heads the list, which is what the check below expects.
  h.drawn_popup.Install(h.dialog(), kUser, -1, 31012, &labels, &h.drawn_choice);
  // Cleared after the installation so that the pointer found below comes from this draw.
  drawn_with = nullptr;
  h.dialog()->show();
  h.dialog()->draw();
  // The cast gives the address of the record within the pop-up object. The noted pointer is
  // untyped, so the compiler could not adjust it if the two addresses differed.
  EXPECT_EQ(drawn_with, static_cast<const popup_record*>(&h.drawn_popup));
  EXPECT_EQ(CDialogHandler::From(*h.dialog()), &h) << "the handler is back after drawing";
}

TEST_F(DialogHandlerTest, HiddenUserItemsAreNotDrawn) {
  Recorder h(nullptr, nullptr);
  struct Case {
    short item;
    bool moved_away;
    bool drawn;
  } const cases[] = {{kUser, false, true}, {kHiddenUser, false, false}, {kUser, true, false}};
  for (const Case& c : cases) {
    h.drawn.clear();
    h.AddHandler(c.item);
    platform::Rect r = h.dialog()->itemRect(c.item);
    // The item is not marked hidden here, just moved 10000 pixels to the right. The handler must
    // treat an item placed that far away as hidden too.
    if (c.moved_away) h.dialog()->setItemRect(c.item, {r.x + 10000, r.y, r.width, r.height});
    // Called directly, without a drawing context, which is possible because the Recorder's
    // HandleItem ignores it.
    CDialogHandler::DialogGenericHandler(*h.dialog(), c.item, nullptr);
    const std::vector<short> drawn = c.drawn ? std::vector<short>{c.item} : std::vector<short>{};
    EXPECT_EQ(h.drawn, drawn);
    // Put back so that the draw of the whole dialog at the end finds the user item in its place.
    if (c.moved_away) h.dialog()->setItemRect(c.item, r);
  }
  h.dialog()->show();
  h.drawn.clear();
  h.dialog()->draw();
  EXPECT_EQ(h.drawn, std::vector<short>{kUser}) << "the hidden one is left out when the dialog draws";
}

TEST_F(DialogHandlerTest, SlidersTakeTheirBoundsInFixedPoint) {
  Recorder h(nullptr, nullptr);
  // Fixed point here is the value times 65536, plus a half, truncated. For 0.1 that is 6553.6 +
  // 0.5 = 6554.1, so 6554. For -1.0 it is -65536 + 0.5 = -65535.5, which truncates towards zero to
  // -65535, one more than the exact value.
  struct Case {
    double min, max, step;
    long fixed_min, fixed_max, fixed_step;
  } const cases[] = {
      {0.0, 100.0, 1.0, 0, 6553600, 65536},
      {0.0, 2.5, 0.1, 0, 163840, 6554},        // 6553.6 and a half, truncated
      {-1.0, 1.0, 0.5, -65535, 65536, 32768},  // truncated towards zero, so not rounded below zero
  };
  for (const Case& c : cases) {
    long value = 0;
    slider* s = h.MakeSlider(kUser, c.min, c.max, value, nullptr, nullptr, c.step);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->min, c.fixed_min);
    EXPECT_EQ(s->max, c.fixed_max);
    EXPECT_EQ(s->increment, c.fixed_step);
    // The slider keeps the address and not a copy, so the variable has to live at least as long as
    // the slider.
    EXPECT_EQ(s->value, &value);
    EXPECT_EQ(s->change, &palettes::CDialogSliderChangeCallBack);
    // The test disposes of the slider itself before the next case puts another on the same item.
    palettes::dispose_slider(s);
  }
  // A handler without a dialog has nothing to put a slider on and must answer null instead of
  // using the missing dialog.
  Recorder missing(nullptr, nullptr, kMissingId);
  long value = 0;
  EXPECT_EQ(missing.MakeSlider(kUser, 0, 1, value, "Size", nullptr, 1), nullptr);
  FcConfigSetCurrent(nullptr);  // the font list's configuration is made again when asked for
}

TEST_F(DialogHandlerTest, AMissingTemplateLeavesNoDialog) {
  Recorder h(nullptr, nullptr, kMissingId);
  EXPECT_EQ(h.dialog(), nullptr);
  // The modal call gives false, the same answer as a cancel, and returns before the menus are
  // touched, so there is no state to undo.
  EXPECT_FALSE(h.DoModal());
  EXPECT_TRUE(log.menu_states.empty());
}

TEST_F(DialogHandlerTest, UnattendedRunsTakeTheScriptedAnswers) {
  host.setAnswersAutomatically(true);
  // The script presses the user item in this dialog and then OK. The first hit must go through
  // OnEvent as a real click would, which the check of `hits` confirms.
  host.script().push(platform::DialogAnswer::hit(kUser, kDialogId).thenHit(kOk));
  Recorder h(nullptr, nullptr);
  h.ok_answers = {true};
  EXPECT_TRUE(h.DoModal());
  EXPECT_EQ(h.hits, std::vector<short>{kUser});

  host.setAnswersAutomatically(false);
  Recorder waiting(nullptr, nullptr);
  // With answers off and nothing queued, waiting would never end. The headless run throws instead,
  // so a test that forgot its input fails rather than hangs.
  EXPECT_THROW(waiting.DoModal(true), std::runtime_error) << "no input can come";
}

TEST_F(DialogHandlerTest, AQuitRequestCancelsAndStaysQueued) {
  Recorder h(nullptr, nullptr);
  Event quit;
  quit.type = EventType::Quit;
  backend.inject(quit);
  EXPECT_FALSE(h.DoModal());
  EXPECT_EQ(h.calls, std::vector<std::string>{"cancel"});
  // The request is looked at without being taken. It must still be there after the dialog closes,
  // so that the program's main loop can act on it.
  EXPECT_TRUE(backend.events().peek(platform::maskOf(EventType::Quit)));
}

}  // namespace
