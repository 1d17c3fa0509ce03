// Open Selection Library: the chosen file becomes the current library, its path is kept in the
// preferences for the next start and the change is recorded; a cancelled choice keeps everything,
// and a damaged file chosen keeps the library that was current and the path kept before.
#include <gtest/gtest.h>

#include <cstring>

#include "FileBytes.h"
#include "RecordedDialogs.h"
#include "app/commands/CommandsMenuState.h"
#include "app/core/Prefs.h"
#include "app/selection/SelectionLibraryCommands.h"
#include "materials/LibraryBrowser.h"
#include "PlainLibraryDialog.h"
#include "ScopedRestore.h"
#include "scripting/script_stream_support.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "selection_library/SelectionLibraryTokens.h"
#include "selection_library_test_support.h"

namespace {

using namespace selection_library_test;

// ScopedRestore members are built before SetUp runs and destroyed after TearDown, so the
// preferences and hooks this fixture changes are held for the whole case.
class OpenSelectionLibrary : public LibraryCase {
 protected:
  void SetUp() override {
    LibraryCase::SetUp();
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    // The host in use is remembered before it is replaced, because TearDown hands it back while
    // `dialogs` is still alive; otherwise the current host would point into a destroyed member.
    previous_ = platform::DialogHost::current();
    platform::DialogHost::setCurrent(&dialogs.host);
    ASSERT_TRUE(initialize_scripts(selection_library_script_handlers()));
    WriteFile(path("First"), {{kStoredSelectionType, 128, "A", Square(0, 0, 4, 4)}});
    WriteFile(path("Second"), {{kStoredSelectionType, 128, "B", Square(0, 0, 4, 4)}});
    ASSERT_TRUE(open_frisket_file(path("First")));
    // Cleared after First is opened, so Kept() starts out empty and a path found there later comes
    // from the command.
    std::memset(prefs_libraries.entries[kLibSelection], 0, kPrefsLibsEntrySize);
    install_plain_library_dialog();
  }
  void TearDown() override {
    terminate_scripts();
    platform::DialogHost::setCurrent(previous_);
    LibraryCase::TearDown();
  }
  // strnlen stops at the end of the slot, so an entry that fills it without a terminating zero is
  // still read within bounds.
  static std::string Kept() {
    const char* slot = prefs_libraries.entries[kLibSelection];
    return std::string(slot, strnlen(slot, kPrefsLibsEntrySize));
  }
  // Chooses `file` in the library browser (Cancel when empty); what was recorded comes back.
  Bytes Choose(const std::string& file, bool* result) {
    platform::DialogAnswer answer;
    answer.templateId = platform::kOpenFileDialogId;
    if (file.empty()) answer.thenHit(platform::kFileDialogCancel);
    else answer.type(platform::kFileDialogPath, file).thenHit(platform::kFileDialogChoose);
    // The answer has to be queued before the command runs, since the command opens its dialog and
    // returns within one call.
    dialogs.host.script().push(answer);
    auto recording = open_memory_writer(true);
    *result = frisket_library_btn_proc();
    return picturetest::bytes_of(*recording);
  }

  RecordedDialogs dialogs{800, 600, RecordedDialogs::Texts::WithBundle};
  ScopedRestore<bool> modal_{in_modal_menu_state};
  ScopedRestore<prefs_libs> keepPrefs_{prefs_libraries};
  ScopedRestore<MaterialHooks> keepHooks_{material_hooks()};
  platform::DialogHost* previous_ = nullptr;
};

TEST_F(OpenSelectionLibrary, TheChosenLibraryBecomesCurrentIsKeptAndRecorded) {
  bool chosen = false;
  const Bytes recorded = Choose(path("Second"), &chosen);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(GetFrisketFileName(), "Second");
  // First holds just "A" and Second just "B", so the item names tell which file is really current,
  // independently of the file name.
  EXPECT_EQ(stored_selection_names(), (std::vector<std::string>{"B"}));
  EXPECT_EQ(Kept(), path("Second"));
  EXPECT_EQ(picturetest::print_stream(recorded), "path_library_change \"Second\"\n");
}

TEST_F(OpenSelectionLibrary, ACancelledOrDamagedChoiceKeepsTheLibraryAndThePath) {
  Write(path("Damaged"), std::string(300, '\x7F'));
  // Starts as true so that the false expected after Cancel must have been written by the command.
  bool chosen = true;
  EXPECT_TRUE(Choose("", &chosen).empty());
  EXPECT_FALSE(chosen);
  EXPECT_TRUE(Choose(path("Damaged"), &chosen).empty()) << "nothing is recorded";
  // The result tells whether a file was chosen, not whether it could be opened: a damaged file
  // gives true although First stays current.
  EXPECT_TRUE(chosen) << "the choice was made";
  EXPECT_EQ(GetFrisketFileName(), "First");
  EXPECT_EQ(stored_selection_names(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(Kept(), "");
  EXPECT_EQ(ReadAll(path("Damaged")), std::string(300, '\x7F'));
}

}  // namespace
