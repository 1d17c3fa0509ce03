// The shortcuts dialog's workings: a key pressed for the edited command, the same key again, a key
// another table's command has (and going to it), undoing that, and the key sets it chooses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MenuTestSupport.h"
#include "ScopedFlippers.h"
#include "ScratchRoot.h"
#include "TempDataHome.h"
#include "app/core/CommandsShortcuts.h"
#include "app/windows/KeySets.h"
#include "app/windows/ShortcutsDialog.h"
#include "base/ResourceStore.h"

namespace {

namespace fs = std::filesystem;
using platform::ResourceStore;

// At namespace scope because the key-set file source is a lambda without captures, which can reach
// the open file only through a global. SetUp fills it, and -1 means no file is open.
std::int16_t gSettings = -1;
// The low byte holds the character in lower case and 0x01000000 adds Ctrl, so kCtrlZ is 0x01000000
// + 0x7A ('z'). A function key has 0x10 in the low byte and its key number in the byte above, 0x60
// for F5.
constexpr std::uint32_t kCtrlZ = 0x0100007A, kCtrlO = 0x0100006F, kB = 0x62, kF5 = 0x6010;

// Open, Undo and Brush start with keys, while Quit and Eraser have none. B belongs to the toolbox,
// so pressing it for a menu command makes a conflict across tables; F5 belongs to nobody and is
// free.
constexpr const char* kBars = R"(<root>
  <itemData guid="MenuBar|File" flyoutBarRef="FileBar"/><itemData guid="MenuBar|Edit" flyoutBarRef="EditBar"/>
  <itemData guid="MenuFile|Open"/><itemData guid="MenuFile|Quit"/><itemData guid="MenuEdit|Undo"/>
  <itemData guid="Toolbox|Brush"/><itemData guid="Toolbox|Eraser"/>
  <commandBarData guid="MainTessaryMenuBar"><item guidRef="MenuBar|File"/><item guidRef="MenuBar|Edit"/></commandBarData>
  <commandBarData guid="FileBar"><item guidRef="MenuFile|Open"/><item guidRef="MenuFile|Quit" readonly="true"/></commandBarData>
  <commandBarData guid="EditBar"><item guidRef="MenuEdit|Undo"/></commandBarData>
  <commandBarData guid="Toolbox"><item guidRef="Toolbox|Brush"/><item guidRef="Toolbox|Eraser"/></commandBarData>
  <table tableID="MainShortcutKeyTable"/>
  <keySequence itemRef="MenuFile|Open"><key cmd="true">o</key></keySequence>
  <keySequence itemRef="MenuEdit|Undo"><key cmd="true">z</key></keySequence>
  <keySequence itemRef="Toolbox|Brush"><key>b</key></keySequence>
</root>)";

// Rows of the application menus: File 1, Open 2, Quit 3, Edit 4, Undo 5. Toolbox: Brush 1, Eraser 2.
constexpr std::uint32_t kOpenRow = 2, kQuitRow = 3, kEditRow = 4, kUndoRow = 5, kBrushRow = 1;

// Gives each test its own settings file in a scratch folder and freshly read tables, since the
// shortcut manager, the resource store and the outlines are shared by the whole process.
class ShortcutsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (ScratchRoot() / "sckdialog-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so folder_ may be set only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    const std::string path = (folder_ / "Settings.rsrc").string();
    ASSERT_EQ(ResourceStore::Instance().CreateFile(path), 0);
    gSettings = ResourceStore::Instance().OpenFile(path, platform::kResPermReadWrite);
    ASSERT_NE(gSettings, -1);
    SetKeySetFileSource([] { return gSettings; });
    CSCKManager::ResetInstance();
    ASSERT_TRUE(CSCKManager::ReadSCKTables(kBars, "bars.xml")) << CSCKManager::LastProblem();
    // Taken straight after the read, so the factory state is exactly kBars; the later expectations
    // of Ctrl+Z for Undo after a factory reset rest on this.
    ASSERT_EQ(CSCKManager::SaveFactoryDefault(), 0);
    model.open();
  }
  void TearDown() override {
    // The source goes first, so nobody can be handed the number of a file that is about to be
    // closed.
    SetKeySetFileSource(nullptr);
    CSCKManager::ResetInstance();
    for (ShortcutTableKind kind : {kAppMenusTable, kPalMenusTable, kToolboxTable, kOtherTable})
      OutlineOf(kind).clear();
    ResourceStore::Instance().CloseFile(gSettings);
    fs::remove_all(folder_);
  }
  ScopedFlippers flippers;
  TempDataHome home;
  menutest::ShippedStrings strings;
  fs::path folder_;
  // Declared last, so it is constructed after the flippers, data home and strings and destroyed
  // before them.
  ShortcutsDialogModel model;
};

TEST_F(ShortcutsDialogTest, RowsThatCannotBeEdited) {
  EXPECT_FALSE(model.selectRow(kEditRow));  // a menu
  EXPECT_FALSE(model.selectRow(kQuitRow));  // read-only
  // Row numbers start at 1, so 0 means that no row is being edited; a refused row leaves it so.
  EXPECT_EQ(model.editedRow(), 0u);
  EXPECT_TRUE(model.selectRow(kUndoRow));
  EXPECT_EQ(model.editedRow(), kUndoRow);
  for (int item : {kSckAcceptAndGo, kSckAccept, kSckUndo, kSckRevert})
    EXPECT_FALSE(model.itemEnabled(item)) << item;
  // A command without a key reads as twenty spaces, not as an empty string.
  EXPECT_EQ(model.shortcutText(kQuitRow), std::string(20, ' '));
  EXPECT_EQ(model.shortcutText(kOpenRow), "Ctrl+O");
}

TEST_F(ShortcutsDialogTest, TheKeyTheCommandHasIsAcceptedAndChangesNothing) {
  ASSERT_TRUE(model.selectRow(kUndoRow));
  model.pressKey(kCtrlZ);
  EXPECT_EQ(CSCKManager::GetSCKGuid(kCtrlZ), "MenuEdit|Undo");
  EXPECT_EQ(CSCKManager::GetSCKey("MenuEdit|Undo"), kCtrlZ);
  EXPECT_TRUE(model.message().empty());
  // Pressing the command's own key still counts as a step to undo, but leaves nothing pending to
  // accept.
  EXPECT_TRUE(model.itemEnabled(kSckUndo));
  EXPECT_FALSE(model.itemEnabled(kSckAccept));
  EXPECT_EQ(model.editedRow(), kUndoRow);  // another key may follow
  model.pressKey(kF5);                     // a free key: taken at once, the old one freed
  EXPECT_EQ(CSCKManager::GetSCKey("MenuEdit|Undo"), kF5);
  EXPECT_EQ(CSCKManager::GetSCKGuid(kCtrlZ), "");
}

TEST_F(ShortcutsDialogTest, AKeyOfAnotherTablesCommandThenGoingToIt) {
  ASSERT_TRUE(model.selectRow(kOpenRow));
  model.pressKey(kB);                                       // the brush tool's key
  EXPECT_EQ(CSCKManager::GetSCKGuid(kB), "Toolbox|Brush");  // not yet taken
  EXPECT_TRUE(model.itemEnabled(kSckAcceptAndGo));
  EXPECT_TRUE(model.itemEnabled(kSckAccept));
  EXPECT_NE(model.message().find("B"), std::string::npos);
  EXPECT_NE(model.message().find("Brush"), std::string::npos) << model.message();
  // The row already shows B although the manager still gives B to the brush: the conflict is held
  // in the model until it is accepted.
  EXPECT_EQ(model.shortcutText(kOpenRow), "B");  // the pending key

  // Accepting moves B to Open, leaves the brush with key 0 (none), then shows the toolbox with the
  // brush's row selected but not yet edited.
  model.acceptAndGo();
  EXPECT_EQ(CSCKManager::GetSCKGuid(kB), "MenuFile|Open");
  EXPECT_EQ(CSCKManager::GetSCKey("MenuFile|Open"), kB);
  EXPECT_EQ(CSCKManager::GetSCKey("Toolbox|Brush"), 0u);
  EXPECT_EQ(model.shownTable(), kToolboxTable);
  EXPECT_EQ(model.selectedRow(), kBrushRow);
  EXPECT_EQ(model.editedRow(), 0u);
  EXPECT_TRUE(model.message().empty());
  EXPECT_FALSE(model.itemEnabled(kSckAcceptAndGo));

  // Undo gives the key back to the brush and Open its own again.
  model.undoLast();
  // One undo reverses both halves of the move, and no further step remains.
  EXPECT_EQ(CSCKManager::GetSCKGuid(kB), "Toolbox|Brush");
  EXPECT_EQ(CSCKManager::GetSCKey("MenuFile|Open"), kCtrlO);
  EXPECT_FALSE(model.itemEnabled(kSckUndo));
}

TEST_F(ShortcutsDialogTest, SetsAreChosenDeletedRevertedAndConfirmed) {
  ASSERT_EQ(model.sets().size(), 1u);
  const std::string path = (folder_ / "copy.tky").string();
  ASSERT_TRUE(model.duplicateSet(path, "copy.tky"));
  ASSERT_EQ(model.sets().size(), 2u);
  // Sets are numbered from 1, and the new copy becomes the selected one.
  EXPECT_EQ(model.selectedSet(), 2);
  ASSERT_TRUE(model.selectRow(kUndoRow));
  model.pressKey(kF5);
  model.chooseSet(1);  // the change goes into set 2, set 1 comes back
  EXPECT_EQ(CSCKManager::GetSCKey("MenuEdit|Undo"), kCtrlZ);
  model.chooseSet(2);
  EXPECT_EQ(CSCKManager::GetSCKey("MenuEdit|Undo"), kF5);
  // Switching away stored F5 in set 2, so reverting gives F5 again and not the factory's Ctrl+Z.
  model.revert();
  EXPECT_EQ(CSCKManager::GetSCKey("MenuEdit|Undo"), kF5);
  model.factory();
  EXPECT_EQ(CSCKManager::GetSCKey("MenuEdit|Undo"), kCtrlZ);

  model.chooseSet(1);
  model.deleteSet();  // the first set stays
  EXPECT_EQ(model.sets().size(), 2u);
  model.chooseSet(2);
  // Set 2 can go, and the selection falls back to set 1.
  model.deleteSet();
  EXPECT_EQ(model.sets().size(), 1u);
  EXPECT_EQ(model.selectedSet(), 1);

  ASSERT_TRUE(model.selectRow(kUndoRow));
  model.pressKey(kF5);
  model.confirm();
  EXPECT_EQ(ActiveKeySet(), std::optional<std::int16_t>(1));
  // Puts Undo back to Ctrl+Z in the live tables only, so the F5 expected after cancel must have
  // come from the stored active set.
  CSCKManager::ResetToFactoryDefault();
  model.cancel();  // the active set again
  EXPECT_EQ(CSCKManager::GetSCKey("MenuEdit|Undo"), kF5);
  EXPECT_FALSE(model.openSetFile((folder_ / "missing.tky").string(), "missing"));
}

}  // namespace
