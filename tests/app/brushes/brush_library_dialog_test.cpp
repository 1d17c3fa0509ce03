// The brush library dialog (541) over libraries in both brushes folders: how it looks with three
// libraries and the current one chosen, which library OK, a double click, the arrow keys and
// Cancel answer, an old library imported from inside the dialog listed at once and then opened
// (its categories are what the drawer lists), and the category remembered in a settings file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OldLibraryFiles.h"
#include "ListRowPress.h"
#include "RecordedDialogs.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "app/brushes/BrushLibraryDialog.h"
#include "app/brushes/BrushLibraryImport.h"
#include "app/brushes/RememberedCategory.h"
#include "app/commands/CommandsMenuState.h"
#include "base/ResourceStore.h"
#include "brushlibrary/BrushLibraryHooks.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "brushlibrary/variants/BrushLibraryOpen.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "documents/DocumentsHooks.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "materials_selectors/BrushSelectors.h"
#include "platform/controls/ListView.h"
#include "platform/dialogs/Dialog.h"

namespace {

namespace fs = std::filesystem;
using namespace oldlibraryfiles;

// The hooks below are lambdas without captures, so the folders they answer are kept here, where
// SetUp fills them before the hooks are used. gOldLibrary carries the old file's path to
// ImportTheOldLibrary, which takes no arguments.
std::string gApp, gUser, gOldLibrary;

// Gives a test a scratch tree of three libraries, Oils and Pens in the application's folder and
// Mine in the user's, with Pens open. The hooks are saved by the members' constructors, before
// SetUp changes them, and go back when the members are destroyed, after TearDown.
class BrushLibraryDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    SetNoAlerts(false);
    // The process number keeps test programs running side by side apart. Tests in one process
    // share the folder name, so it is emptied before use.
    root_ = ScratchRoot() / ("brush-library-dialog-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    gApp = (root_ / "app").string();
    gUser = (root_ / "user").string();
    BrushDiskHooks& disk = brush_disk_hooks();
    // Cleared first, so that no hook set earlier in the process stays beside the ones given here.
    disk = {};
    disk.base_folder = [](ContentDomain d) { return d == kApplicationDomain ? gApp : gUser; };
    disk.brushes_folder_name = [] { return std::string("Brushes"); };
    disk.check_tracker_key = [](std::string const&) { return true; };
    disk.save_tracker_key = [](std::string const&, std::string const&) { return true; };
    brush_library_hooks().file_alert = nullptr;
    // Answers 1 at once and shows nothing.
    documents_hooks().message_box = [](std::string const&, MessageBoxType) -> short { return 1; };
    VariantSwitchHooks& h = variant_switch_hooks();
    h = {};
    // The disk's own listing functions, so the selectors and the dialog find the files written
    // below.
    h.list_categories = variant_switch_disk::list_categories;
    h.list_variants = variant_switch_disk::list_variants;
    h.check_library = [](std::string const& directory, std::string& text) {
      return int(check_library_folders(directory, text));
    };
    // A path below Brushes reads library, category, variant: this one gives library Oils, category
    // Wet and variant Dab.
    Variant(gApp + "/Brushes/Oils/Wet/Dab.xml");
    Variant(gApp + "/Brushes/Pens/Inks/Ink.xml");
    Variant(gUser + "/Brushes/Mine/Own/Blob.xml");
    // Comes last because it needs the hooks and the files above. It makes Pens the current
    // library, which the tests expect to find chosen in the list.
    ASSERT_TRUE(open_brush_library("Pens", false, true));
  }
  // The selectors, their cache and the library name are globals that outlive the fixture, so they
  // are emptied here. The scoped members have not yet put the hooks back at this point.
  void TearDown() override {
    CBrushSelector::finalize();
    CVariantSelector::finalize();
    SelectorDataCache::finalize();
    brush_selector = {};
    variant_selector = {};
    brush_library_name[0] = 0;
    fs::remove_all(root_);
  }
  // Writes a default brush, as the tests here look at names and folders and not at the brush's
  // values. The ASSERT needs a void function, and its failure leaves this helper but not its
  // caller.
  static void Variant(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    BrushDefinition d;
    ASSERT_TRUE(save_variant_file(d, path)) << path;
  }
  // The name is length-prefixed: for Pens, byte 0 holds 4 and the text is in bytes 1 to 4. The
  // length, not a terminating zero, decides where it ends.
  static std::string Current() {
    return std::string(reinterpret_cast<char const*>(brush_library_name + 1), brush_library_name[0]);
  }
  // Posts the key to the backend's queue and returns. The tests call it from a look callback,
  // while the dialog is open to receive it.
  void QueueKey(std::uint32_t key) {
    platform::Event e;
    e.type = platform::EventType::KeyDown;
    e.keyCode = key;
    backend.events().post(e);
  }
  // Rows count from 1: with Mine, Oils and Pens listed, row 1 is Mine.
  void QueueRowPress(platform::Dialog& d, int row) { QueueListRowPress(backend, d, 3, row); }

  // Must stay ahead of the two references below, which bind to its members.
  RecordedDialogs dialogs{800, 600, RecordedDialogs::Texts::WithBundle};
  platform::HeadlessBackend& backend = dialogs.backend;
  platform::DialogHost& host = dialogs.host;
  ScopedRestore<bool> modal_{in_modal_menu_state};
  ScopedRestore<BrushDiskHooks> disk_{brush_disk_hooks()};
  ScopedRestore<VariantSwitchHooks> switch_{variant_switch_hooks()};
  ScopedRestore<BrushLibraryHooks> library_{brush_library_hooks()};
  ScopedRestore<DocumentsHooks> documents_{documents_hooks()};
  fs::path root_;
};

TEST_F(BrushLibraryDialog, ListsTheLibrariesWithTheCurrentOneChosen) {
  platform::DialogAnswer answer;
  answer.templateId = app::kBrushLibraryDialog;
  bool ok_enabled = false;
  // Runs while the dialog is open, so the OK button's state and the picture are taken before
  // Cancel closes it.
  answer.thenLook([&](platform::Dialog& d) {
    ok_enabled = d.itemEnabled(1);
    backend.screen().compose();
    referencescreens::ExpectLikeReference(backend.screen().surface(), "brush-library-dialog.png", 24);
  });
  host.script().push(answer.thenHit(2));
  // Starts with a text of its own, so that a name cleared by Cancel would show as well as a name
  // chosen.
  std::string name = "untouched";
  int count = 0;
  EXPECT_FALSE(app::blib_dialog(host, name, count, nullptr));
  EXPECT_EQ(name, "untouched") << "Cancel chooses nothing";
  // The count is given on Cancel too: two libraries of the application and one of the user.
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(ok_enabled) << "the current library is chosen";
  EXPECT_FALSE(in_modal_menu_state) << "the menus come back";
}

// Pens stays the current library through the cases, because the dialog answers a name and opens
// nothing. Each case therefore starts on row 3: one key up gives row 2, Oils, and three go 3, 2, 1
// and stay on 1, Mine.
TEST_F(BrushLibraryDialog, AnswersTheLibraryChosen) {
  // The rows: Mine, Oils, Pens (current).
  struct Case {
    const char* what;
    std::vector<std::uint32_t> keys;  // pressed first
    int row;                          // then a press on this row (0: none)
    int clicks;
    int button;  // then this button (0: none, the double click answered)
    bool chosen;
    const char* name;
  } const cases[] = {
      {"OK at once", {}, 0, 0, 1, true, "Pens"},
      {"up once", {platform::kKeyArrowUp}, 0, 0, 1, true, "Oils"},
      {"up past the first",
       {platform::kKeyArrowUp, platform::kKeyArrowUp, platform::kKeyArrowUp},
       0,
       0,
       1,
       true,
       "Mine"},
      {"down past the last", {platform::kKeyArrowDown}, 0, 0, 1, true, "Pens"},
      {"a double click", {}, 1, 2, 0, true, "Mine"},
      {"a row then Cancel", {}, 2, 1, 2, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops an answer that a failed case may have left unused, which the next dialog would
    // otherwise take.
    host.script().clear();
    platform::DialogAnswer answer;
    answer.templateId = app::kBrushLibraryDialog;
    answer.thenLook([&](platform::Dialog& d) {
      for (std::uint32_t key : c.keys) QueueKey(key);
      if (c.row) {
        // Two presses on the same row, queued together, make the double click.
        for (int n = 0; n < c.clicks; ++n) QueueRowPress(d, c.row);
      }
    });
    // Without a button in the script, the double click itself has to close the dialog with an
    // answer.
    if (c.button) answer.thenHit(c.button);
    host.script().push(answer);
    std::string name;
    int count = 0;
    EXPECT_EQ(app::blib_dialog(host, name, count, nullptr), c.chosen);
    // For Cancel this shows that the row pressed before it does not reach the caller's name.
    EXPECT_EQ(name, c.name);
  }
}

// Given to the dialog as its import function. Passing a path spares the file dialog that a null
// path brings up, and the null name means the new folder's name is not asked for here.
bool ImportTheOldLibrary() {
  TKVStringUTF8 path;
  path.FromCPtr(gOldLibrary.c_str());
  return ImportBrushLibrary(nullptr, &path);
}

TEST_F(BrushLibraryDialog, ImportListsTheLibraryAtOnceAndItOpensWithItsCategories) {
  fs::create_directories(root_ / "old");
  gOldLibrary = (root_ / "old" / "Zinc.brushes").string();
  {
    const std::vector<std::uint8_t> bytes = FileBytes({Entry("QZVG", 128, Record(7.5f, "Wet Oil"), "Oils"),
                                                       Entry("QZVG", 129, Record(4.0f, "Dry Ink"), "Pens")});
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // import reads the file.
    std::ofstream(gOldLibrary, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  int count_after_import = 0;
  platform::DialogAnswer answer;
  answer.templateId = app::kBrushLibraryDialog;
  // The order of the script matters: the import adds the fourth row, the key then moves from Pens
  // to it, and OK answers the row reached.
  answer.thenHit(4);  // Import
  answer.thenLook([&](platform::Dialog&) {
    // The new library is the last row: chosen with the arrow key, then OK.
    QueueKey(platform::kKeyArrowDown);
  });
  answer.thenHit(1);
  host.script().push(answer);
  std::string name;
  int count = 0;
  ASSERT_TRUE(app::blib_dialog(host, name, count, ImportTheOldLibrary));
  count_after_import = count;
  EXPECT_EQ(count_after_import, 4) << "listed again while the dialog stayed open";
  // The library is named after the file, with the extension dropped and " Brushes" added:
  // Zinc.brushes gives Zinc Brushes.
  EXPECT_EQ(name, "Zinc Brushes");
  EXPECT_EQ(dialogs.shown(app::kBrushLibraryDialog), 1) << "one dialog throughout";

  // What OK does next: the library opens, and the brush drawer's categories are its own.
  ASSERT_TRUE(open_brush_library(name, false, true));
  EXPECT_EQ(Current(), "Zinc Brushes");
  std::vector<std::string> categories;
  // Opening the library has filled the selector through the list_categories hook, so the keys come
  // from the imported folders.
  for (const SelectorCell& cell : brush_selector.cells) categories.push_back(cell.key);
  EXPECT_EQ(categories, (std::vector<std::string>{"Oils", "Pens"}));
}

TEST_F(BrushLibraryDialog, TheRememberedCategoryIsWrittenAndReadBackInASettingsFile) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const std::string path = (root_ / "Settings.rsrc").string();
  fs::create_directories(root_);
  ASSERT_EQ(store.CreateFile(path), 0);
  const std::int16_t file = store.OpenFile(path);
  ASSERT_NE(file, -1);
  // No value means nothing was ever stored, which apply_MRUB treats differently from a stored
  // empty key.
  EXPECT_EQ(app::read_MRUB(file), std::nullopt) << "a first run remembers nothing";
  // The empty key in the middle has to replace Inks and come back as an empty string, not as no
  // value. Oils is written last and is what the reopened file must hold.
  for (const char* key : {"Inks", "", "Oils"}) {
    ASSERT_TRUE(app::write_MRUB(file, key));
    EXPECT_EQ(app::read_MRUB(file), std::optional<std::string>(key));
  }
  // Closed before it is opened again, so the second read depends on what reached the file.
  store.CloseFile(file);
  // Read again from the file as written.
  const std::int16_t again = store.OpenFile(path);
  EXPECT_EQ(app::read_MRUB(again), std::optional<std::string>("Oils"));
  store.CloseFile(again);
}

TEST_F(BrushLibraryDialog, TheRememberedCategoryIsSelectedAndAFirstRunTakesListTenOhFour) {
  // A library with the first run's category and variant of list 1004 and two more categories.
  Variant(gApp + "/Brushes/Main/Scrivelle/Pencil.xml");
  // A second variant in the first run's category, sorting before Pencil, so that Pencil is not
  // reached just by taking the first name.
  Variant(gApp + "/Brushes/Main/Scrivelle/Eraser.xml");
  Variant(gApp + "/Brushes/Main/Oils/Dab.xml");
  Variant(gApp + "/Brushes/Main/Pens/Ink.xml");
  ASSERT_TRUE(open_brush_library("Main", false, true));
  struct Case {
    const char* what;
    std::optional<std::string> remembered;
    const char* selected;  // in the brush selector afterwards
    const char* category;  // current afterwards
    const char* variant;
  } const cases[] = {
      {"a remembered key is selected only", "Pens", "Pens", "Oils", ""},
      {"an empty key selects nothing", "", "Oils", "Oils", ""},
      {"a first run", std::nullopt, "Scrivelle", "Scrivelle", "Pencil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The selectors are single instances, so they are dropped to keep one case's selection out of
    // the next.
    CBrushSelector::finalize();
    CVariantSelector::finalize();
    // Length-prefixed strings: a 4 and then Oils, and a zero length for no variant.
    unsigned char oils[] = "\x04Oils", none[] = "\x00";
    CurrentBrushSelection::setCategory(oils, oils);
    CurrentBrushSelection::setVariant(none);
    CBrushSelector& categories = CBrushSelector::getInstance();
    // Every case starts from Oils, so a key that selects nothing shows as Oils still being
    // selected.
    categories.SelectByKey("Oils");
    // With Pens only the selector moves, and the current category stays Oils with no variant. With
    // no value both the selector and the current category go to Scrivelle, and the variant becomes
    // Pencil.
    app::apply_MRUB(c.remembered);
    EXPECT_EQ(categories.GetSelectedKey(), c.selected);
    const unsigned char* cat = CurrentBrushSelection::getCategoryKey();
    const unsigned char* var = CurrentBrushSelection::getVariantKey();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cat + 1), cat[0]), c.category);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(var + 1), var[0]), c.variant);
  }
}

// After a library switch the selectors are reset and the remembered category applied: it becomes
// the brush in use, not a name over another category's brush.
TEST_F(BrushLibraryDialog, TheRememberedCategoryAppliedAtAResetBecomesTheBrushInUse) {
  // SetUp leaves this hook empty. It is needed here because the variants must really be loaded for
  // the installed names to change.
  variant_switch_hooks().open_variant_file = variant_switch_disk::open_variant;
  Variant(gApp + "/Brushes/Main/Oils/Dab.xml");
  Variant(gApp + "/Brushes/Main/Pens/Ink.xml");
  // Puts Oils and Dab in use first, so that the change to Pens can come only from the reset.
  ASSERT_TRUE(address_variant("Main", "Oils", "Dab", false));
  ASSERT_EQ(installed_category, "Oils");
  ScopedRestore<void (*)()> load{variant_switch_hooks().load_remembered_category};
  variant_switch_hooks().load_remembered_category = [] { app::apply_MRUB(std::string("Pens")); };
  // The reset calls the hook set above, which applies Pens while the selectors are being rebuilt.
  CBrushSelector::Reset();
  EXPECT_EQ(installed_category, "Pens");
  // Ink is the one variant in Pens. The category alone would not show that a brush of it was
  // loaded.
  EXPECT_EQ(installed_variant, "Ink");
  const unsigned char* cat = CurrentBrushSelection::getCategoryKey();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(cat + 1), cat[0]), "Pens");
}

}  // namespace
