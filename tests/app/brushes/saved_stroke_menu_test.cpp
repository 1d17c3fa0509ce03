// The saved strokes in a real presets file: a stroke saved survives closing and opening the file
// again and comes back from the Strokes submenu with the only check mark; a replacement asks and
// keeps the old stroke when declined or when the new one cannot be written; resources with bad
// counts load nothing; deleting asks first. The name dialog itself runs on a headless screen.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "RecordedDialogs.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "app/commands/CommandMenus.h"
#include "app/menus/CommandsTable.h"
#include "app/dialogs/ResourceNameDialog.h"
#include "app/strokes/SavedStrokeMenu.h"
#include "app/strokes/SavedStrokes.h"
#include "base/ResourceStore.h"
#include "effects/NamedPresets.h"
#include "effects/PresetHooks.h"
#include "platform/menus/Menu.h"
#include "strokes/StrokeBuffer.h"

namespace fs = std::filesystem;
using platform::ResourceStore;

namespace {

// The hook lambdas below capture nothing, so what they share with the fixture lives in these
// globals. The presets_file hook reads this one at every call, so it follows the new reference
// number after Restart() reopens the file.
std::int16_t g_file = -1;
std::vector<std::string> g_typed;  // the name dialog's answers in turn; none left: cancelled
int g_named = 0;                   // how often the name dialog was shown
// Each alert's number and text, in the order asked; a test clears it before the step it looks at.
std::vector<std::pair<short, std::string>> g_asked;
// What the alert hook returns: 1 confirms, 2 declines.
short g_answer = 1;

// Takes the place of write(): the comma expression sets errno first and then returns -1, so the
// caller sees a full disk with nothing written.
ssize_t FailingWrite(int, const void*, size_t) { return errno = ENOSPC, -1; }

// `n` points whose values tell which stroke and which point they are.
void KeepStroke(short n, int mark) {
  // A failed assertion here leaves only this helper, not the test that called it.
  ASSERT_TRUE(stroke_array || init_stroke());
  nstroke = n;
  for (short i = 0; i < n; ++i) {
    // Mark 1, point 2 gives v = 1020: x is 1020 << 16, ticks 1022, rotation 1027. Neighbours lie
    // 10 << 16 apart in x. Strokes of different marks stay distinct up to 100 points, and v + 1
    // must stay below 32768 for the shifted coordinates to fit 32 bits.
    const std::int32_t v = mark * 1000 + i * 10;
    stroke_array[i] = BrushSavePnt{v << 16, (v + 1) << 16, v + 2, 0x10000, v + 4, v + 5, v + 6, v + 7};
  }
}

// Runs the menu code against a real resource file in the scratch folder, with the dialogs and
// alerts answered from the globals above. The program's own hooks, menu map and stroke buffer are
// changed in place, so each is saved before a test and put back after it.
class SavedStrokeMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ScratchRoot() / ("saved-strokes-" + std::to_string(::getpid()) + ".rsrc");
    fs::remove(path_);
    ASSERT_EQ(store().CreateFile(path_), platform::kResOK);
    g_file = store().OpenFile(path_, platform::kResPermReadWrite);
    ASSERT_NE(g_file, -1);
    g_typed.clear();
    g_named = 0;
    g_asked.clear();
    g_answer = 1;
    PresetHooks& hooks = preset_hooks();
    hooks.presets_file = [](bool) { return g_file; };
    hooks.entry_text = [](short list, short index) {
      // The text of the delete question, whose %s takes the stroke's name: "Wave" gives the text
      // DeletingAsksFirst expects. Every other entry reads "Untitled".
      return list == 33 && index == 6 ? std::string("Delete “%s”?") : std::string("Untitled");
    };
    hooks.display_string = nullptr;
    hooks.caution_alert = [](short alert, const std::string& text) {
      g_asked.emplace_back(alert, text);
      return g_answer;
    };
    hooks.name_dialog = [](short dialog, std::string& name, bool) {
      EXPECT_EQ(dialog, kStrokeNameDialog);
      // Counted before the answer is looked up, so a cancelled dialog counts too.
      ++g_named;
      if (g_typed.empty()) return false;
      name = g_typed.front();
      g_typed.erase(g_typed.begin());
      return true;
    };
    menus_[kStrokesMenuKey] = MENU_INFO{&menu_, menu_.id()};
    ASSERT_TRUE(stroke_array || init_stroke());
    // The whole buffer is copied, not just the points in use, because the tests overwrite it
    // freely. The buffer has to exist by now, hence the check before; nstroke_ looks after the
    // count.
    saved_kept_.assign(stroke_array, stroke_array + kStrokeBufferPoints);
    init_stroke_menu();
  }
  void TearDown() override {
    // Ordinary writes come back before the file is closed, whatever the test left set.
    platform::SetAtomicWriteIO(nullptr);
    store().CloseFile(g_file);
    fs::remove(path_);
    std::copy(saved_kept_.begin(), saved_kept_.end(), stroke_array);
    saved_strokes_state() = SavedStrokesState{};
  }

  static ResourceStore& store() { return ResourceStore::Instance(); }
  // Closes the file and opens it again, as the next run of the program would.
  void Restart() {
    platform::SetAtomicWriteIO(nullptr);
    store().CloseFile(g_file);
    g_file = store().OpenFile(path_, platform::kResPermReadWrite);
    ASSERT_NE(g_file, -1);
    // The state in memory is dropped, so what a test sees afterwards can only come from the file.
    // No item is checked until a stroke is opened or saved again.
    saved_strokes_state() = SavedStrokesState{};
    init_stroke_menu();
  }
  std::vector<std::string> items() const {
    std::vector<std::string> out;
    // Menu items count from 1, so item i ends up at out[i - 1].
    for (short i = 1; i <= menu_.itemCount(); ++i) out.push_back(menu_.item(i)->text);
    return out;
  }
  // Gives item numbers, counted from 1, not indexes into items().
  std::vector<short> checked() const {
    std::vector<short> out;
    for (short i = 1; i <= menu_.itemCount(); ++i)
      if (menu_.isItemChecked(i)) out.push_back(i);
    return out;
  }
  void Save(const char* name) {
    // The name waits in the queue until the dialog asks for it. If the save stops before the
    // dialog, it stays there until the next SetUp().
    g_typed.push_back(name);
    save_stroke_resource();
  }
  // Stores bytes of the test's choosing directly, past the saving code, which is how malformed
  // strokes get into the file.
  void AddRaw(const std::string& name, std::vector<std::uint8_t> data) {
    // New resources go to the current file, so the test's file is made current for the length of
    // this function.
    platform::CurrentResourceFileScope scope(g_file);
    platform::ResourceHandle res =
        store().Add(std::move(data), kStrokeResType, store().UniqueOneID(kStrokeResType), name);
    ASSERT_TRUE(res);
    ASSERT_EQ(store().Write(res), platform::kResOK);
    store().Detach(res);
  }

  // The restoring members take their copies when the fixture is constructed, before SetUp()
  // changes anything, and put them back after TearDown() has run.
  ScopedRestore<PresetHooks> hooks_{preset_hooks()};
  ScopedRestore<std::map<std::string, MENU_INFO>> menus_restore_{g_menuMap};
  std::map<std::string, MENU_INFO>& menus_ = g_menuMap;
  ScopedRestore<short> nstroke_{nstroke};
  std::vector<BrushSavePnt> saved_kept_;
  fs::path path_;
  platform::Menu menu_{2401, "Strokes"};
};

TEST_F(SavedStrokeMenu, ASavedStrokeSurvivesARestartAndComesBackChecked) {
  KeepStroke(3, 1);
  Save("Loop");
  EXPECT_EQ(items(), std::vector<std::string>{"Loop"});
  EXPECT_EQ(checked(), std::vector<short>{1});
  KeepStroke(2, 2);
  Save("Zigzag");
  EXPECT_EQ(items(), (std::vector<std::string>{"Loop", "Zigzag"}));
  EXPECT_EQ(checked(), std::vector<short>{2}) << "the new one carries the only check mark";
  EXPECT_EQ(saved_strokes_state().stroke_name, "Zigzag") << "proposed next time";

  Restart();
  EXPECT_EQ(items(), (std::vector<std::string>{"Loop", "Zigzag"}));
  // Fills the buffer with another stroke of another length, so the three points found next must
  // have been loaded.
  KeepStroke(5, 9);
  open_stroke_resource(1, true);
  ASSERT_EQ(nstroke, 3);
  EXPECT_EQ(checked(), std::vector<short>{1});
  // The loaded stroke is centred again; its shape and pen values are those saved.
  EXPECT_EQ(stroke_array[1].x - stroke_array[0].x, 10 << 16);
  EXPECT_EQ(stroke_array[2].ticks, 1000 + 20 + 2);
  EXPECT_EQ(stroke_array[2].rotation, 1000 + 20 + 7);
  open_stroke_resource(2, true);
  EXPECT_EQ(nstroke, 2);
  EXPECT_EQ(checked(), std::vector<short>{2});
}

TEST_F(SavedStrokeMenu, NoKeptPointAsksNothing) {
  KeepStroke(0, 1);
  Save("Empty");
  // The save gives up before it shows the name dialog.
  EXPECT_EQ(g_named, 0);
  EXPECT_TRUE(items().empty());
}

TEST_F(SavedStrokeMenu, ReplacingAsksAndKeepsTheOldStrokeUnlessConfirmedAndWritten) {
  KeepStroke(3, 1);
  Save("Loop");
  struct Case {
    const char* what;
    short answer;
    bool writeFails;
    // The old stroke has 3 points and its replacement 4, so the count alone tells which one the
    // file holds.
    short loadedCount;  // the points "Loop" holds afterwards
  } const cases[] = {
      {"declined", 2, false, 3},
      {"confirmed, but the disk is full", 1, true, 3},
      {"confirmed", 1, false, 4},
  };
  // Only the write fails; the other calls are the real ones. It is static because its address is
  // handed over.
  static const platform::AtomicWriteIO kFull{FailingWrite, ::fsync, ::close, ::rename};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_asked.clear();
    g_answer = c.answer;
    KeepStroke(4, 2);
    if (c.writeFails) platform::SetAtomicWriteIO(&kFull);
    Save("Loop");
    platform::SetAtomicWriteIO(nullptr);
    EXPECT_EQ(g_asked, (std::vector<std::pair<short, std::string>>{{kStrokeReplaceAlert, "Loop"}}));
    Restart();
    EXPECT_EQ(items(), std::vector<std::string>{"Loop"}) << "one stroke of the name";
    // One point in the buffer, so neither 3 nor 4 can be left over from the save.
    KeepStroke(1, 3);
    ASSERT_TRUE(set_stroke("Loop"));
    EXPECT_EQ(nstroke, c.loadedCount);
  }
}

TEST_F(SavedStrokeMenu, ResourcesWithBadCountsLoadNothing) {
  const auto resource = [](short count, int points) {
    // A stroke resource is a two-byte count in the machine's byte order, then 32 bytes a point.
    // resource(5, 2) is thus 66 bytes long where five points need 162, while resource(1201, 1201)
    // has all its bytes and fails on the count alone.
    std::vector<std::uint8_t> data(2 + 32 * std::size_t(points), 0);
    std::memcpy(data.data(), &count, sizeof count);
    return data;
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> data;
  } const cases[] = {
      {"negative", resource(-1, 1)},
      {"above the room", resource(1201, 1201)},
      {"beyond its bytes", resource(5, 2)},
      {"no count", {0x01}},
  };
  for (const Case& c : cases) AddRaw(c.name, c.data);
  // The resources were added without the menu's knowledge, so it is rebuilt; the bad ones are
  // listed all the same and refused only when opened.
  redo_stroke_menu();
  ASSERT_EQ(menu_.itemCount(), short(std::size(cases)));
  for (short item = 1; item <= menu_.itemCount(); ++item) {
    SCOPED_TRACE(cases[item - 1].name);
    KeepStroke(2, 7);
    open_stroke_resource(item, true);
    EXPECT_EQ(nstroke, 2);
    EXPECT_EQ(stroke_array[1].ticks, 7000 + 10 + 2) << "the kept stroke is as it was";
    EXPECT_TRUE(checked().empty()) << "nothing loaded, nothing checked";
  }
  EXPECT_FALSE(set_stroke("Missing"));
}

TEST_F(SavedStrokeMenu, DeletingAsksFirst) {
  KeepStroke(3, 1);
  Save("Loop");
  Save("Wave");
  ASSERT_TRUE(saved_strokes_listed());
  g_asked.clear();
  g_answer = 2;
  // The command acts on the checked item, here "Wave", the last one saved. It counts as run even
  // when the question is declined.
  EXPECT_EQ(execute_command("MenuUnknown|DeleteStroke", CMDParams(0, 0, true)), CommandStatus::ran);
  EXPECT_EQ(g_asked, (std::vector<std::pair<short, std::string>>{{kStrokeDeleteAlert, "Delete “Wave”?"}}));
  EXPECT_EQ(items(), (std::vector<std::string>{"Loop", "Wave"}));
  g_answer = 1;
  // Deletes by item number: "Loop" goes although "Wave" is the one checked.
  delete_stroke_resource(&menu_, 1);
  Restart();
  EXPECT_EQ(items(), std::vector<std::string>{"Wave"});
  EXPECT_FALSE(saved_strokes_listed()) << "nothing checked after a restart: nothing to delete";
}

TEST(ResourceNameDialog, AnEmptyNameCannotBeConfirmedAndLongNamesAreCut) {
  RecordedDialogs dialogs;
  ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
  platform::DialogHost& host = dialogs.host;
  ScopedRestore<PresetHooks> hooks{preset_hooks()};
  // Static, so that the captureless lambda below can reach the host; it is set anew on each run.
  static platform::DialogHost* s_host = nullptr;
  s_host = &host;
  preset_hooks().name_dialog = [](short id, std::string& name, bool) {
    return run_resource_name_dialog(*s_host, id, name);
  };
  struct Case {
    const char* typed;
    bool accepted;
    const char* kept;
  } const cases[] = {
      {"abcdefghijklmnopqrstuvwxyz0123456789ABCD", true, "abcdefghijklmnopqrstuvwxyz01234"},
      {"Loop", true, "Loop"},
      {"", false, "Proposed"},  // OK does nothing while the name is empty; Cancel then ends it
  };
  for (short dialog : {kStrokeNameDialog, kPresetNameDialog}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + " in dialog " + std::to_string(dialog));
      host.recorder().clear();
      // The text is typed, then OK is hit. The Cancel after it is needed only when OK is refused.
      host.script().push(platform::DialogAnswer::hit(1, dialog).type(3, c.typed).thenHit(2));
      std::string name = "Proposed";
      EXPECT_EQ(get_resource_name(dialog, name), c.accepted);
      // A cancelled dialog leaves the proposed name untouched.
      EXPECT_EQ(name, c.kept);
      ASSERT_FALSE(host.recorder().records().empty());
      // The recorded field holds everything typed, so the cut shows only in the name handed back.
      EXPECT_EQ(host.recorder().records().front().editText(3), c.typed);
      // An accepted name ends the dialog before the scripted Cancel is used; what is left must not
      // reach the next case.
      host.script().clear();
    }
  }
}

}  // namespace
