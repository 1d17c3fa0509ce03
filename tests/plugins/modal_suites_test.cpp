// A plug-in's dialog loop through the user suites: the program's events taken by kind (keys give
// menu choices only from the first menu, the filter swallows keys and beeps after choices),
// updates drawn, the undo limits of the modal menu state, the output preview mode, and the
// colour swatch note shown once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "base/Event.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "picture/model/UndoFrame.h"
#include "picture_test_support.h"
#include "plugins/ModalSuites.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/Suites.h"
#include "scripting/tokens/ChangedMask.h"

namespace {

using platform::Event;
using platform::EventType;

// The hooks set in SetUp capture nothing, so what they record and what they answer lives in these
// globals. Tests compare the whole vector, which checks the order of the calls and also that no
// other logged hook ran.
std::vector<std::string> gCalls;
// What the menu_key hook answers: the menu's id in the high 16 bits and the item in the low 16, so
// 128 << 16 | 4 is item 4 of menu 128. Zero is no choice.
int32_t gChoice = 0;
bool gColourManaged = false;

void Note(std::string const& what) { gCalls.push_back(what); }

class ModalSuites : public ::testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so tests use kdw_ and mac_ without
  // checking them again.
  void SetUp() override {
    gCalls.clear();
    gChoice = 0;
    gColourManaged = false;
    PluginShellHooks& host = plugin_shell_hooks();
    host = PluginShellHooks{};
    host.beep = [] { Note("beep"); };
    host.refresh_private_clipboard = [] { Note("clipboard"); };
    host.undo_paste_enables = [] { Note("enables"); };
    // Logging before answering shows that a key reached the menus even when gChoice is 0 or the
    // choice is then refused.
    host.menu_key = [](Event const& key) {
      Note(std::string("key ") + char(key.character));
      return gChoice;
    };
    // Decides which choices can be carried out: 128 << 16 | 4 belongs to this menu, 129 << 16 | 1
    // does not.
    host.first_menu_id = []() -> int16_t { return 128; };
    host.do_menu = [](int32_t choice, uint16_t) { Note("do " + std::to_string(choice & 0xFFFF)); };
    // Answers true for window 3 alone, so a test can tell a window that was drawn from one that
    // was not.
    host.draw_update = [](Event const& e) {
      Note("draw " + std::to_string(e.window));
      return e.window == 3;
    };
    host.application_active = [](bool active) { Note(active ? "resume" : "suspend"); };
    host.modal_menu_state = [](bool on) { Note(on ? "menus off" : "menus on"); };
    host.redraw_menu_bar = [] { Note("menu bar"); };
    host.color_managed_display = [] { return gColourManaged; };
    // Flips the flag that color_managed_display reports, so a second request for the same mode
    // finds it already reached.
    host.toggle_color_management = [] {
      gColourManaged = !gColourManaged;
      Note("toggle");
    };
    kdw_ = static_cast<AIKDWUserSuite*>(get_suite("AI KDW User Suite", 1));
    mac_ = static_cast<AIMacUserSuite*>(get_suite("AI Mac User Suite", 3));
    ASSERT_NE(kdw_, nullptr);
    ASSERT_NE(mac_, nullptr);
  }
  // Runs even when an assertion ended the test early, so undo limits set by one test do not hold
  // in the next. The ScopedRestore members are destroyed after this, so the test's hooks are still
  // in place during the call.
  void TearDown() override { kdwExitModalMenuState(); }

  static Event Key(char32_t c, uint16_t modifiers, EventType type = EventType::KeyDown) {
    Event e;
    e.type = type;
    e.character = c;
    e.keyCode = uint32_t(c);
    e.modifiers = modifiers;
    return e;
  }

  ScopedRestore<PluginShellHooks> shell_{plugin_shell_hooks()};
  ScopedRestore<PictureState> picture_{picture_state};
  AIKDWUserSuite* kdw_ = nullptr;
  AIMacUserSuite* mac_ = nullptr;
};

TEST_F(ModalSuites, ServedAtTheirHighestVersions) {
  EXPECT_EQ(get_suite("AI KDW User Suite", 2), nullptr);
  EXPECT_NE(get_suite("AI Mac User Suite", 3), nullptr);
  EXPECT_EQ(get_suite("AI Mac User Suite", 4), nullptr);
}

TEST_F(ModalSuites, EventsForThePluginsDialog) {
  using platform::kShift;
  constexpr uint16_t kCommand = platform::kControl;  // Ctrl is the command key here
  // One event and its full expected outcome: choice goes into gChoice, calls is the exact log, and
  // item is the value written back. Item is the menu item when a command was carried out and -1
  // otherwise, as for 129 << 16 | 1, which beeps.
  struct Case {
    const char* what;
    Event event;
    int32_t choice;
    std::vector<std::string> calls;
    int16_t item;
  } const cases[] = {
      {"Command-Q from the first menu",
       Key('q', kCommand),
       128 << 16 | 4,
       {"clipboard", "enables", "key q", "do 4"},
       4},
      {"its first item beeps",
       Key('a', kCommand),
       128 << 16 | 1,
       {"clipboard", "enables", "key a", "beep"},
       -1},
      {"another menu beeps",
       Key('z', kCommand),
       129 << 16 | 1,
       {"clipboard", "enables", "key z", "beep"},
       -1},
      {"no choice", Key('j', kCommand), 0, {"clipboard", "enables", "key j"}, -1},
      {"a letter without Command", Key('x', 0), 128 << 16 | 4, {"beep"}, -1},
      {"Command-Shift", Key('x', kCommand | kShift), 128 << 16 | 4, {"clipboard", "beep"}, -1},
      {"a repeating Command key", Key('q', kCommand, EventType::AutoKey), 128 << 16 | 4, {"clipboard"}, -1},
      {"Command-backspace", Key(8, kCommand), 128 << 16 | 4, {"clipboard", "beep"}, -1},
      {"the Super key is not Command", Key('q', platform::kCommand), 128 << 16 | 4, {"beep"}, -1},
      {"F4 takes the clipboard up", Key(platform::kKeyF4, 0), 128 << 16 | 4, {"clipboard", "beep"}, -1},
  };
  for (Case const& c : cases) {
    gCalls.clear();
    gChoice = c.choice;
    // Neither 77 here nor 5 below is an expected result, so the checks pass only if the call
    // writes both variables.
    int16_t item = 77;
    long changes = 5;
    // Bits left from before the event. They must not turn up in changes, which has to come back as
    // 0.
    changed_mask() = 9;
    EXPECT_TRUE(kdw_->kdwProcessModalEvent(&c.event, nullptr, &item, &changes)) << c.what;
    EXPECT_EQ(gCalls, c.calls) << c.what;
    EXPECT_EQ(item, c.item) << c.what;
    EXPECT_EQ(changes, 0) << c.what << ": the changes of this event only";
  }
  // The filter swallows keys with a beep and beeps after any menu choice.
  gCalls.clear();
  // The same key that carried out item 4 above. The last row left gChoice at 128 << 16 | 4, so a
  // choice was on offer, yet the filter only beeps and does not ask the menus.
  Event const q = Key('q', kCommand);
  int16_t item = 77;
  EXPECT_TRUE(mac_->kdwModalFilterProc(nullptr, &q, &item));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"beep"}));
  EXPECT_EQ(item, 77) << "the filter never writes the item";
}

TEST_F(ModalSuites, UpdatesAndTheProgramGoingAway) {
  Event update;
  update.type = EventType::Update;
  update.window = 3;
  int16_t item = 0;
  // Passing null for the changes is allowed, unlike in the table above where they are read back.
  EXPECT_TRUE(kdw_->kdwProcessModalEvent(&update, nullptr, &item, nullptr));
  EXPECT_TRUE(mac_->kdwProcessAppUpdate(&update)) << "a window object drew it";
  update.window = 4;
  EXPECT_FALSE(mac_->kdwProcessAppUpdate(&update));
  Event away;
  away.type = EventType::Activate;
  // An activation event for window 0 concerns the program as a whole, so it ends in
  // application_active and not in a window.
  away.window = 0;
  away.active = false;
  kdw_->kdwProcessModalEvent(&away, nullptr, &item, nullptr);
  away.active = true;
  mac_->kdwModalFilterProc(nullptr, &away, &item);
  // Five calls through two suites give five entries, so both suites share the same update and
  // activation handling and none of it runs twice.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"draw 3", "draw 3", "draw 4", "suspend", "resume"}));
}

// The limits hold Undo and Redo to the frames the dialog began with; without a document none are
// recorded.
TEST_F(ModalSuites, TheModalMenuStateHoldsUndoToTheDialogsFrames) {
  canvas::main_buffer = nullptr;
  kdw_->kdwEnterModalMenuState(true);
  EXPECT_EQ(undo_plugin_limit, nullptr);
  // With no document the menus are still switched off, but the menu bar is not redrawn; compare
  // the log of the second entry below.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"menus off"}));
  kdw_->kdwExitModalMenuState();

  canvas* doc = picturetest::make_document(4, 4, 0);
  canvas::main_buffer = doc;
  undo_stack_entry frame;
  insqueue(&doc->undo_list, &frame);  // the document's top frame before the dialog
  gCalls.clear();
  kdw_->kdwEnterModalMenuState(true);
  EXPECT_EQ(undo_plugin_limit, &frame);
  EXPECT_EQ(redo_plugin_limit, nullptr) << "an empty redo list";
  EXPECT_EQ(gCalls, (std::vector<std::string>{"menus off", "menu bar"}));
  EXPECT_FALSE(plugin_undo_allowed(doc)) << "the dialog's first frame is as far as Undo goes";
  undo_stack_entry own;
  // This goes in above frame, which is the limit, so there is now one step that Undo may take.
  insqueue(&doc->undo_list, &own);  // a frame the dialog made
  EXPECT_TRUE(plugin_undo_allowed(doc));
  kdw_->kdwExitModalMenuState();
  EXPECT_EQ(undo_plugin_limit, nullptr);
  EXPECT_TRUE(plugin_undo_allowed(doc));
  // Both frames are locals of this test, so they are unlinked before the document that lists them
  // is deleted.
  remqueue(&own);
  remqueue(&frame);
  kdw_->kdwEnterModalMenuState(false);
  EXPECT_EQ(undo_plugin_limit, nullptr);
  kdw_->kdwExitModalMenuState();
  canvas::main_buffer = nullptr;
  delete doc;
}

TEST_F(ModalSuites, OutputPreviewModeAndTheSwatchNote) {
  // gColourManaged starts false, so this asks for the mode already in force. Of the two calls with
  // true below, only the first has something to change.
  mac_->kdwSetOutputPreviewMode(false);
  EXPECT_TRUE(gCalls.empty()) << "already off";
  mac_->kdwSetOutputPreviewMode(true);
  mac_->kdwSetOutputPreviewMode(true);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"toggle"}));
  EXPECT_TRUE(gColourManaged);

  // Static, so that the hook can count without a capture.
  static int notes = 0;
  plugin_shell_hooks().unimplemented_note = [](const char*, int32_t) { ++notes; };
  int const before = notes;
  EXPECT_EQ(mac_->kdwPreviewColorSwatch(nullptr, nullptr, nullptr), kPluginNotImplemented);
  EXPECT_EQ(mac_->kdwPreviewColorSwatch(nullptr, nullptr, nullptr), kPluginNotImplemented);
  // At most one rather than exactly one: the note is given once in a run, so an earlier call in
  // the same process may have used it up and the difference is then 0.
  EXPECT_LE(notes - before, 1) << "noted once in a run";
}

}  // namespace
