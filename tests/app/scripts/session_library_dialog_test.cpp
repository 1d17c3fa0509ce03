// The script library dialog (57) over a script data file: the names in byte order, the buttons
// following the selection, deleting and choosing; the information dialog (84) and the options
// dialog (135) with its frame delay refused outside 1 to 1000.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ListRowPress.h"
#include "RecordedDialogs.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "app/commands/CommandsMenuState.h"
#include "app/scripts/SessionLibraryDialog.h"
#include "platform/controls/ListView.h"
#include "platform/dialogs/Dialog.h"
#include "scripting/Playback.h"
#include "scripting/Recording.h"
#include "scripting/ScriptingState.h"
#include "scripting/SessionLibrary.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace {

namespace fs = std::filesystem;

// Runs each modal dialog against a scripted user: a test pushes a DialogAnswer that names the
// template, its looks and its item hits, then calls the app function, which uses that answer up.
// SetUp builds a new script data file with three imported scripts, and TearDown closes it before
// its folder is removed. A look runs while the dialog is open, so it mostly stores what it sees in
// locals that are checked once the call has returned.
class SessionLibraryDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    SetNoAlerts(false);
    // The process id keeps two runs at the same time out of each other's folder; the removal below
    // clears what an earlier run with the same id left.
    root_ = ScratchRoot() / ("session-library-dialog-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    ASSERT_TRUE(initialize_scripts(session_script_handlers()));
    ASSERT_TRUE(open_session_file((root_ / "Scripts.jsd").string(), true));
    // Imported out of order and with two names that differ only in case: byte order gives Bee,
    // Zebra, bee, while an order that ignores case would put Zebra last.
    for (const char* name : {"Zebra", "bee", "Bee"}) {
      const std::string text = (root_ / "in.txt").string();
      // The stream is a temporary, closed at the end of this statement, so the text is on disk
      // before the import below reads it.
      std::ofstream(text, std::ios::binary)
          << "artist_name \"Ann Lee\"\nstart_time date 2026-12-19 time 16:42\n";
      ASSERT_TRUE(import_script_text(text, name));
    }
  }
  void TearDown() override {
    kill_all_sessions();
    terminate_scripts();
    while (!script_files().empty()) close_script_file(script_files().back());
    fs::remove_all(root_);
  }
  // Item 6 is the list. The press is only queued here, so its effect shows in the next look, not
  // in the one that queues it.
  void QueueRowPress(platform::Dialog& d, int row) { QueueListRowPress(backend, d, 6, row); }

  // Must stay the first member, because backend and host are references into it.
  RecordedDialogs dialogs{800, 600, RecordedDialogs::Texts::WithBundle};
  platform::HeadlessBackend& backend = dialogs.backend;
  platform::DialogHost& host = dialogs.host;
  // These three copies are taken before SetUp runs and put back after TearDown, so whatever either
  // of them changes is undone too.
  ScopedRestore<bool> modal_{in_modal_menu_state};
  ScopedRestore<ScriptingState> state_{scripting_state()};
  ScopedRestore<PlaybackGlobals> playback_{playback_globals()};
  fs::path root_;
};

TEST_F(SessionLibraryDialog, ListsTheScriptsInByteOrderAndChoosesTheOneSelected) {
  bool dimmed_before = false, enabled_after = false;
  std::string size_before, size_after;
  platform::DialogAnswer look;
  look.templateId = app::kSessionLibraryDialog;
  look.thenLook([&](platform::Dialog& d) {
    // Items 1, 3, 4 and 9 need a selected script. The -1 passed to slib_dialog below starts the
    // dialog without one.
    dimmed_before = !d.itemEnabled(1) && !d.itemEnabled(3) && !d.itemEnabled(4) && !d.itemEnabled(9);
    size_before = d.itemText(11);
    QueueRowPress(d, 2);  // Bee, Zebra, bee: the second is Zebra
  });
  // Runs after the queued press has been handled, so Zebra is selected by now.
  look.thenLook([&](platform::Dialog& d) {
    enabled_after = d.itemEnabled(1) && d.itemEnabled(3) && d.itemEnabled(4) && d.itemEnabled(9);
    size_after = d.itemText(11);
    backend.screen().compose();
    referencescreens::ExpectLikeReference(backend.screen().surface(), "session-library-dialog.png", 24);
  });
  host.script().push(look.thenHit(1));
  EXPECT_EQ(app::slib_dialog(host, -1, app::kPlayScriptTitle), session_id_named("Zebra"));
  EXPECT_TRUE(dimmed_before) << "nothing selected: the buttons are dimmed";
  EXPECT_EQ(size_before, "---");
  EXPECT_TRUE(enabled_after);
  EXPECT_EQ(size_after, std::to_string(get_session_size(session_id_named("Zebra"))));
  EXPECT_FALSE(in_modal_menu_state) << "the menus come back";
}

// Row 1 is Bee. Item 3 deletes it and leaves the dialog open, so item 2 is needed to end it, and
// the result is then -1.
TEST_F(SessionLibraryDialog, DeleteRemovesTheSelectedScriptAndCancelChoosesNothing) {
  platform::DialogAnswer answer;
  answer.templateId = app::kSessionLibraryDialog;
  answer.thenLook([&](platform::Dialog& d) { QueueRowPress(d, 1); });
  answer.thenHit(3);
  answer.thenHit(2);
  host.script().push(answer);
  EXPECT_EQ(app::slib_dialog(host, -1, app::kPlayScriptTitle), -1);
  std::vector<std::string> left;
  for (const SessionEntry& e : session_list()) left.push_back(e.name);
  EXPECT_EQ(left, (std::vector<std::string>{"Zebra", "bee"}));
}

// Both strings come from the header lines SetUp imported; item 3 joins date and time with two
// spaces.
TEST_F(SessionLibraryDialog, TheInformationDialogShowsWhoAndWhen) {
  platform::DialogAnswer answer;
  answer.templateId = app::kScriptInfoDialog;
  std::string when, who;
  answer.thenLook([&](platform::Dialog& d) {
    when = d.itemText(3);
    who = d.itemText(4);
    backend.screen().compose();
    referencescreens::ExpectLikeReference(backend.screen().surface(), "script-info-dialog.png", 24);
  });
  host.script().push(answer.thenHit(1));
  app::show_session_info(host, "Bee");
  EXPECT_EQ(when, "2026-12-19  16:42");
  EXPECT_EQ(who, "Ann Lee");
}

// The field is in tenths of a second and the setting in ticks, 60 to the second, so one tenth is 6
// ticks: 5 gives 30 and 1000 gives 6000. A refused entry keeps the 60 set before it.
TEST_F(SessionLibraryDialog, TheOptionsTakeADelayOfOneToAThousandTenths) {
  struct Case {
    const char* typed;
    bool refused;
    std::uint32_t ticks;
  } const cases[] = {
      {"0", true, 60}, {"1001", true, 60}, {"5x", true, 60}, {"5", false, 30}, {"1000", false, 6000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Both settings are set again for each case, because an accepted case changes them.
    playback_globals().frame_time_delta = 60;
    scripting_state().record_state = true;
    host.script().clear();
    const int alerts_before = dialogs.shown(app::kAlertFrameDelay);
    platform::DialogAnswer answer;
    answer.templateId = app::kScriptOptionsDialog;
    // Types the delay, flips the check box with item 3 and confirms with item 1. After a refusal
    // the dialog is still open, so item 2 has to leave it.
    answer.type(5, c.typed).thenHit(3).thenHit(1);
    if (c.refused) answer.thenHit(2);
    host.script().push(answer);
    // The alert is a dialog of its own that opens over the options, so it takes a second answer
    // from the script.
    if (c.refused) host.script().push(platform::DialogAnswer::hit(1, app::kAlertFrameDelay));
    app::session_options(host);
    EXPECT_EQ(dialogs.shown(app::kAlertFrameDelay) - alerts_before, c.refused ? 1 : 0);
    EXPECT_EQ(playback_globals().frame_time_delta, c.ticks);
    // The box starts on and is flipped once: still on means the flip was dropped with the refused
    // delay, off means it was taken.
    EXPECT_EQ(scripting_state().record_state, c.refused) << "the check box is taken only with the delay";
  }
  // The last case left 6000 ticks and the box off; the picture needs fixed values.
  playback_globals().frame_time_delta = 30;
  scripting_state().record_state = true;
  platform::DialogAnswer look;
  look.templateId = app::kScriptOptionsDialog;
  look.thenLook([&](platform::Dialog&) {
    backend.screen().compose();
    referencescreens::ExpectLikeReference(backend.screen().surface(), "script-options-dialog.png", 24);
  });
  host.script().clear();
  host.script().push(look.thenHit(2));
  app::session_options(host);
}

}  // namespace
