// The weave selector over a weave library: its cells and the weave applied, picks through the
// materials' hooks, the custom-palette command of a cell, previews drawn from a copy so that the
// current weave keeps its unsaved changes, and a saved weave shown at once.

#include <gtest/gtest.h>

#include "PlainLibraryDialog.h"
#include "ScopedRestore.h"

#include <memory>

#include "ScopedRestore.h"
#include "materials/MaterialAlerts.h"
#include "materials/MaterialSelectorHooks.h"
#include "materials/weaves/WeaveLibraryScratch.h"
#include "TestPaths.h"
#include "materials_selectors/LibraryButtons.h"
#include "materials_selectors/LibraryCommands.h"
#include "materials_selectors/MaterialSelectors.h"
#include "materials_selectors/WeaveSelector.h"
#include "palettes/ControlProcedures.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/dialogs/DialogHost.h"

namespace {

using Vonti::Tessary::Commands::CCmdSetWeave;

// The two ScopedRestore members are built in the constructor, before SetUp installs the selectors,
// and destroyed after TearDown, so the hook table and the control procedures are captured as they
// stood before installation.
class WeaveSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override { install_material_selectors(); }
  void TearDown() override { finalize_material_selectors(); }

  // MakeLibrary writes the file and gives its path, which is then opened as the current library.
  // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper, not the
  // test that called it.
  void Open(const std::string& file, const std::vector<std::string>& weaves) {
    ASSERT_TRUE(open_weaving_file(lib.MakeLibrary(file, weaves)));
  }

  WeaveLibraryScratch lib;
  MaterialAlerts alerts;
  ScopedRestore<MaterialSelectorHooks> keepHooks{material_selector_hooks()};
  ScopedRestore<palettes::ControlProcTable> keepProcs{palettes::control_procedures()};
};

TEST_F(WeaveSelectorTest, ALibraryWithoutIconsGivesAnEmptyListAndChoosesNothing) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const std::string path = lib.MakeLibrary("Bare", {"Plain"});
  const std::int16_t file = store.OpenFile(path, platform::kResPermReadWrite);
  {
    // The inner block ends the current-file scope before CloseFile runs, so the file is no longer
    // the current one when it is closed.
    platform::CurrentResourceFileScope use(file);
    // Indexed access counts from 1. The library holds one weave, so removing the first icon leaves
    // the weave without any icon to list.
    store.Remove(store.GetOneIndexed(kWeaveIconType, 1));
    store.UpdateFile(file);
  }
  store.CloseFile(file);
  ASSERT_TRUE(open_weaving_file(path));
  CWeaveSelector& weaves = CWeaveSelector::getInstance();
  EXPECT_EQ(weaves.GetCellCount(), 0);
  EXPECT_EQ(global_weaving(), nullptr);
  // With no cells even index 0 lies outside the list, so the command is null just as it is for any
  // index past the end.
  EXPECT_EQ(weaves.GetCommand(0), nullptr);
}

TEST_F(WeaveSelectorTest, TheListFollowsTheLibraryAndPicksMakeTheWeaveCurrent) {
  Open("Weaves", {"Plain", "Twill", "Basket"});
  CWeaveSelector& weaves = CWeaveSelector::getInstance();
  // Cells keep the order of the library and count from 0: Plain 0, Twill 1, Basket 2.
  ASSERT_EQ(weaves.GetCellCount(), 3);
  EXPECT_EQ(weaves.GetKey(1), "Twill");
  EXPECT_EQ(weaving_state().global_weaving_name, "Plain") << "the first weave is applied";
  EXPECT_EQ(CWeaveSelector::getWorkspaceInstance().GetCellCount(), 3);
  goto_weaving_by_key("Basket");
  EXPECT_EQ(weaves.GetSelectedIndex(), 2);
  EXPECT_EQ(weaving_state().global_weaving_name, "Basket");
  // The width is read from the loaded record, so this shows that the pick changed the weave data
  // as well as the stored name.
  EXPECT_EQ(global_weaving()->warp_width, 3);
  set_weave_by_index(1);
  EXPECT_EQ(weaving_state().global_weaving_name, "Twill");
  // Another library of one weave: the selection past the new list becomes 0.
  Open("Other", {"Only"});
  // The pick above left the selection at 1. The new library has one cell, so 0 is the last valid
  // index and the selection has to move there.
  update_weave_selector();
  EXPECT_EQ(weaves.GetCellCount(), 1);
  EXPECT_EQ(weaves.GetSelectedIndex(), 0);
  EXPECT_EQ(weaving_state().global_weaving_name, "Only");
}

TEST_F(WeaveSelectorTest, CommandsStandForCellsInsideTheList) {
  Open("Weaves", {"Plain", "Twill"});
  // This library is written but not opened. It has to lie beside the open one for the command
  // naming it further down.
  lib.MakeLibrary("Tartans", {"Dress"});
  CWeaveSelector& weaves = CWeaveSelector::getInstance();
  // Two cells make 0 and 1 the valid indices, so -1 and 2 are the nearest values outside on either
  // side.
  for (short index : {short(-1), short(2)}) EXPECT_EQ(weaves.GetCommand(index), nullptr) << index;
  std::unique_ptr<Vonti::Tessary::Commands::CCommand> command = weaves.GetCommand(1);
  // GetCommand returns the base type, so the cast proves which command was made. The unique_ptr
  // keeps ownership and setWeave must not outlive it.
  auto* setWeave = dynamic_cast<CCmdSetWeave*>(command.get());
  ASSERT_NE(setWeave, nullptr);
  EXPECT_EQ(setWeave->Library(), "Weaves");
  EXPECT_EQ(setWeave->Name(), "Twill");
  EXPECT_EQ(setWeave->GetCommandName(), "Vonti::Tessary::Commands::CCmdSetWeave");
  setWeave->Execute();
  EXPECT_EQ(weaving_state().global_weaving_name, "Twill");
  // Executing the command moves the selection in the list along with the current weave, so the two
  // stay in step.
  EXPECT_EQ(weaves.GetSelectedKey(), "Twill");
  // A command of another library beside this one opens it; one that leads elsewhere opens nothing.
  CCmdSetWeave("Tartans", "Dress", "Dress").Execute();
  EXPECT_EQ(GetWeavingFileName(), "Tartans");
  EXPECT_EQ(weaving_state().global_weaving_name, "Dress");
  CCmdSetWeave("../Weaves", "Plain", "Plain").Execute();
  // Library and weave are both checked again, because a refused command must leave each of them as
  // the previous command set it.
  EXPECT_EQ(GetWeavingFileName(), "Tartans");
  EXPECT_EQ(weaving_state().global_weaving_name, "Dress");
}

TEST_F(WeaveSelectorTest, PreviewsLeaveTheCurrentWeaveAndItsChanges) {
  Open("Weaves", {"Plain", "Twill", "Basket"});
  CWeaveSelector& weaves = CWeaveSelector::getInstance();
  // The pointer is kept to compare identity later: drawing a preview must neither replace the
  // current record nor reload it over the edited width.
  weaving* current = global_weaving();
  ASSERT_NE(current, nullptr);
  current->warp_width = 7;  // not saved
  // Cell 2 is Basket while Plain is current, so the preview needs the data of a weave other than
  // the one being edited.
  CDropDownListControl::CellInfo* cell = weaves.GetCell(2);
  ASSERT_NE(cell, nullptr);
  weaves.CreatePreviewIcon(*cell, 20, 20);
  // The pixels take 64 * 64 * 4 = 16384 bytes and 8 more bring the icon to 16392, although 20 x 20
  // was requested.
  EXPECT_EQ(cell->previewIcon.size(), 8u + 64 * 64 * 4) << "64 x 64 whatever was asked";
  EXPECT_EQ(global_weaving(), current);
  EXPECT_EQ(global_weaving()->warp_width, 7);
  EXPECT_EQ(weaving_state().global_weaving_name, "Plain");
}

TEST_F(WeaveSelectorTest, ASavedWeaveShowsAtOnce) {
  Open("Weaves", {"Plain"});
  CWeaveSelector& weaves = CWeaveSelector::getInstance();
  // The loaded record is edited in place and then saved under a second name, so the library goes
  // from one weave to two.
  global_weaving()->fiber_type = kFibreShaded;
  ASSERT_EQ(save_weaving_as(*global_weaving(), "Shaded plain", true), SaveWeaveResult::Saved);
  // The list has to be refreshed before the pick, since goto_weaving_by_key looks for a key that
  // the save has just added.
  update_weave_selector();
  goto_weaving_by_key("Shaded plain");
  EXPECT_EQ(weaves.GetCellCount(), 2);
  EXPECT_EQ(weaves.GetSelectedKey(), "Shaded plain");
  EXPECT_EQ(global_weaving()->fiber_type, kFibreShaded);
}

// Open Weave Library: the file chosen in the library dialog becomes the library and the list
// shows its weaves; Cancel keeps the library there was.
TEST_F(WeaveSelectorTest, TheLibraryButtonOpensTheChosenFile) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  // OpenFile gives -1 on failure. The file stays open for the whole test and is closed at the end,
  // after the dialogs are finished.
  const std::int16_t resources = store.OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
  ASSERT_NE(resources, -1) << "the program's resource file is missing";
  platform::HeadlessBackend backend{640, 480};
  platform::DialogHost dialogs{backend};
  platform::DialogHost::setCurrent(&dialogs);
  // This local hides the fixture member of the same name and guards a different table,
  // MaterialHooks. It is made before the dialog is installed so that it captures the earlier
  // hooks.
  ScopedRestore<MaterialHooks> keepHooks{material_hooks()};
  install_plain_library_dialog();
  Open("Weaves", {"Plain"});
  const std::string more = lib.MakeLibrary("More Weaves", {"Dress", "Hunting"});
  std::string chosen;
  // Answers are queued before the button procedure runs, because the dialog opens and closes
  // inside that call. The path is typed here too, so the item hit, 2 for Cancel or 1 for Open, is
  // the sole difference between the two runs.
  dialogs.script().push(platform::DialogAnswer{}.type(platform::kFileDialogPath, more).thenHit(2));
  EXPECT_FALSE(weaving_library_btn_proc(chosen)) << "cancelled";
  EXPECT_EQ(GetWeavingFileName(), "Weaves");
  dialogs.script().push(platform::DialogAnswer{}.type(platform::kFileDialogPath, more).thenHit(1));
  EXPECT_TRUE(weaving_library_btn_proc(chosen));
  EXPECT_EQ(chosen, more);
  // The new library holds Dress and Hunting, which gives two cells, and its first weave becomes
  // the current one as with any opened library in these tests.
  EXPECT_EQ(CWeaveSelector::getInstance().GetCellCount(), 2);
  EXPECT_EQ(weaving_state().global_weaving_name, "Dress");
  // The host is a local object, so the global pointer to it must be cleared before the test
  // returns.
  platform::DialogHost::setCurrent(nullptr);
  store.CloseFile(resources);
}

}  // namespace
