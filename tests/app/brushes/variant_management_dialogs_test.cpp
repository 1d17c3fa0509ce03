// Copy Variant's dialog and category menu, Delete Variant's alerts and Save Variant's name,
// answered headless over a small library under the scratch root.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RecordedDialogs.h"
#include "brushlibrary/ScratchBrushLibrary.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/BrushNameDialog.h"
#include "app/dialogs/VariantManagementDialogs.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantManagement.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "platform/menus/Menu.h"

namespace {

namespace fs = std::filesystem;

// Runs the copy, delete and save commands for variants against real files in a scratch library,
// with the dialogs answered from a script. A test opens a category and variant, queues its
// answers, calls the command, and then compares the return value, the dialogs recorded and the
// files on disk. The current selection, bdef and the selectors are globals shared by the cases, so
// table rows set up their state again before the call. Answers have to be queued before the
// command, which runs its dialogs to the end before it returns.
class VariantManagementDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    library_ = std::make_unique<scratchbrushes::ScratchBrushLibrary>("variant-dialogs");
    install_variant_management_hooks();
    // Three categories, of which Pens alone has two variants. The menu test counts on the three
    // rows, and the delete test on Pens/Ink having a neighbour while Felt/Marker has none.
    for (char const* file : {"Pens/Pencil.xml", "Pens/Ink.xml", "Cloners/Soft.xml", "Felt/Marker.xml"})
      variant(library_->app + file);
  }
  void TearDown() override { library_.reset(); }
  void open_at(std::string const& category, std::string const& variant) {
    scratchbrushes::ScratchBrushLibrary::OpenAt(category, variant);
  }
  // Plain concatenation: the folder strings have to end with a separator, here and where app is
  // used.
  std::string user(std::string const& file) const { return library_->user + file; }
  static void variant(std::string const& path) { scratchbrushes::ScratchBrushLibrary::Variant(path, 3, 3); }

  // Every file of the user's library with its bytes.
  std::vector<std::pair<std::string, std::string>> user_files() const {
    std::vector<std::pair<std::string, std::string>> files;
    // With the error code, a user folder that does not exist gives an empty list instead of an
    // exception.
    std::error_code error;
    for (auto const& e : fs::recursive_directory_iterator(library_->user, error)) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      files.emplace_back(e.path().string(), bytes.str());
    }
    // Directory iteration has no fixed order; sorting lets two snapshots be compared with a plain
    // ==.
    std::sort(files.begin(), files.end());
    return files;
  }

  RecordedDialogs dialogs{800, 600, RecordedDialogs::Texts::WithBundle};
  // Bound to a member of dialogs, so it has to be declared after it.
  platform::DialogHost& host = dialogs.host;
  std::unique_ptr<scratchbrushes::ScratchBrushLibrary> library_;
};

TEST_F(VariantManagementDialogs, TheCategoryMenuDimsTheCurrentCategoryAndChecksAnother) {
  struct Case {
    char const* current;
    char const* variant;
    short disabled;  // 0: none
    short checked;
  } const cases[] = {
      {"Cloners", "Soft", 1, 2},  // the first row is the current one: the mark starts on the second
      {"Felt", "Marker", 2, 1},
      {"Pens", "Ink", 3, 1},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.current);
    open_at(c.current, c.variant);
    platform::Menu menu(kCopyVariantMenu, "");
    // A stale row shows that the builder empties the menu first: without that the count would be
    // 4, not 3.
    menu.appendItem("left over");
    build_copy_variant_menu(menu);
    ASSERT_EQ(menu.itemCount(), 3);
    EXPECT_EQ(menu.item(1)->text, "Cloners");
    for (short i = 1; i <= 3; ++i) {
      EXPECT_EQ(menu.isItemEnabled(i), i != c.disabled) << i;
      EXPECT_EQ(menu.isItemChecked(i), i == c.checked) << i;
    }
  }
}

TEST_F(VariantManagementDialogs, CopyGoesToTheCheckedCategoryWhenConfirmed) {
  struct Case {
    char const* what;
    int chosen;  // the pop-up's choice before the last hit; 0 for none
    int last_hit;
    char const* copied_to;  // nullptr: nothing copied
  } const cases[] = {
      {"OK at once: the first other category", 0, 1, "Cloners"},
      {"another category chosen", 2, 1, "Felt"},
      {"the current category cannot be chosen", 3, 1, "Cloners"},
      {"cancelled", 2, 2, nullptr},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy left by the row before would make the existence checks below pass or fail for the
    // wrong reason.
    fs::remove_all(scratchbrushes::user_folder());
    // Listed afresh: the user's folders, which come first, went with the copies.
    brush_selector = {};
    open_at("Pens", "Ink");
    host.recorder().clear();
    // The first hit is on the pop-up itself, so the dialog handles the choice set by the look
    // below; the hit added last is OK (1) or Cancel (2). The rows are Cloners, Felt, Pens: choice
    // 2 copies to Felt, while choice 3 is the current category and the copy still goes to Cloners.
    platform::DialogAnswer answer = platform::DialogAnswer::hit(kCopyVariantCategoryItem, kCopyVariantDialog);
    answer.looks.emplace_back(0, [&](platform::Dialog& d) {
      if (c.chosen) d.setItemValue(kCopyVariantCategoryItem, c.chosen);
    });
    answer.thenHit(c.last_hit);
    host.script().push(answer);
    EXPECT_EQ(do_copy_variant(host), c.copied_to != nullptr);
    EXPECT_EQ(dialogs.shown(kCopyVariantDialog), 1);
    // All three categories are looked at, so a copy in a wrong place fails too. When copied_to is
    // null the && stops before the comparison and the file must be absent everywhere.
    for (char const* category : {"Cloners", "Felt", "Pens"})
      EXPECT_EQ(fs::exists(user(std::string(category) + "/Ink.xml")),
                c.copied_to && std::string(category) == c.copied_to)
          << category;
    // An empty script means the queued answer was used up.
    EXPECT_TRUE(host.script().empty());
    host.script().clear();
  }
}

TEST_F(VariantManagementDialogs, APressInAnotherWindowBeepsAndALibraryOfOneCategoryShowsNothing) {
  open_at("Pens", "Ink");
  int const beeps = host.beepCount();
  platform::DialogAnswer answer = platform::DialogAnswer::hit(2, kCopyVariantDialog);
  answer.looks.emplace_back(0, [&](platform::Dialog& d) {
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    // 40 to the right of the dialog's right edge, so the press falls outside it; the queued hit on
    // item 2 then closes the dialog.
    down.where = {d.windowBounds().x + d.windowBounds().width + 40, 5};
    dialogs.backend.inject(down);
  });
  host.script().push(answer);
  EXPECT_FALSE(do_copy_variant(host));
  EXPECT_EQ(host.beepCount(), beeps + 1);

  fs::remove_all(library_->app + "Cloners");
  fs::remove_all(library_->app + "Felt");
  // A zero length byte empties the library's name before the library, now holding just Pens, is
  // opened again.
  brush_library_name[0] = 0;
  open_at("Pens", "Ink");
  host.recorder().clear();
  EXPECT_FALSE(do_copy_variant(host));
  EXPECT_EQ(dialogs.shown(kCopyVariantDialog), 0);
}

TEST_F(VariantManagementDialogs, DeletingAsksWithTheNamesAndRefusesTheLastVariant) {
  struct Case {
    char const* what;
    int answer;
    bool deleted;
  } const cases[] = {{"cancelled", 2, false}, {"confirmed", 1, true}};
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    // Written again for each row, because the confirmed one deletes it. The shipped Pens/Ink stays
    // in the app folder, which is why the alert must say that the variant comes back.
    variant(user("Pens/Ink.xml"));
    open_at("Pens", "Ink");
    host.recorder().clear();
    host.script().push(platform::DialogAnswer::hit(c.answer, kDeleteVariantAlert));
    EXPECT_EQ(do_delete_variant(), c.deleted);
    ASSERT_EQ(dialogs.shown(kDeleteVariantAlert), 1);
    std::string text;
    for (auto const& r : host.recorder().records())
      if (r.templateId == kDeleteVariantAlert) text = r.allStaticText();
    EXPECT_NE(text.find("“Ink”"), std::string::npos) << text;
    EXPECT_NE(text.find("“Pens”"), std::string::npos) << text;
    EXPECT_NE(text.find("come back"), std::string::npos) << "the shipped Ink returns: " << text;
    EXPECT_EQ(fs::exists(user("Pens/Ink.xml")), !c.deleted);
  }
  // The only variant of its category.
  variant(user("Felt/Marker.xml"));
  // Marker now lies in both the app and the user folder, yet it counts as one variant, so the
  // deletion is refused.
  open_at("Felt", "Marker");
  host.recorder().clear();
  host.script().push(platform::DialogAnswer::hit(1, kLastVariantAlert));
  EXPECT_FALSE(do_delete_variant());
  EXPECT_EQ(dialogs.shown(kLastVariantAlert), 1);
  EXPECT_EQ(dialogs.shown(kDeleteVariantAlert), 0);
  EXPECT_TRUE(fs::exists(user("Felt/Marker.xml")));
}

TEST_F(VariantManagementDialogs, SaveVariantSavesUnderTheNameGivenAndMakesItCurrent) {
  struct Case {
    char const* what;
    char const* typed;  // nullptr: the proposed name kept
    int hit;            // the name dialog's button
    int replace;        // the answer to the replace question; 0: none asked
    bool refused;       // the name is refused with the alert
    char const* saved;  // the variant saved and current; nullptr: nothing written
  } const cases[] = {
      {"a new name", "Fine Ink", 1, 0, false, "Fine Ink"},
      {"the proposed name: the shipped variant gets a saved copy", nullptr, 1, 0, false, "Ink"},
      {"a saved variant's name, replaced", "Mine", 1, 1, false, "Mine"},
      {"a saved variant's name, kept", "Mine", 1, 2, false, nullptr},
      {"cancelled", "Other", 2, 0, false, nullptr},
      {"a name no folder can hold: the dialog keeps it, then Cancel", "a/b", 1, 0, false, nullptr},
      {"another variant's cached copy", "c_Pencil", 1, 0, true, nullptr},
      {"the category data", "CategoryData", 1, 0, true, nullptr},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(scratchbrushes::user_folder());
    // Mine has to exist before the library is opened, for the two rows that meet the replace
    // question.
    scratchbrushes::ScratchBrushLibrary::Variant(user("Pens/Mine.xml"), 6);
    open_at("Pens", "Ink");
    bdef.radius = 9;  // a setting changed before saving
    auto const before = user_files();
    host.recorder().clear();
    platform::DialogAnswer answer = platform::DialogAnswer::hit(c.hit, kBrushNameDialog);
    if (c.typed) answer.type(3, c.typed);
    // True for the "a/b" row alone: OK is hit, no alert follows and nothing is saved, so the name
    // dialog is still up and needs a second hit, on Cancel, to end.
    if (c.hit == 1 && !c.replace && !c.refused && !c.saved) answer.thenHit(2);
    host.script().push(answer);
    if (c.replace) host.script().push(platform::DialogAnswer::hit(c.replace, kReplaceVariantAlert));
    if (c.refused) host.script().push(platform::DialogAnswer::hit(1, kGenericAlert));

    EXPECT_EQ(do_save_variant(host), c.saved != nullptr);
    EXPECT_TRUE(host.script().empty());
    ASSERT_FALSE(host.recorder().records().empty());
    // The name dialog is the first record; a refusal's alert comes after it and is read through
    // last().
    platform::DialogRecord const& asked = host.recorder().records().front();
    EXPECT_EQ(asked.title, "Save Variant");
    EXPECT_EQ(asked.editText(3), c.typed ? c.typed : "Ink") << "the current variant's name is proposed";
    EXPECT_EQ(dialogs.shown(kReplaceVariantAlert), c.replace ? 1 : 0);
    EXPECT_EQ(dialogs.shown(kGenericAlert), c.refused ? 1 : 0);
    if (c.refused) {
      EXPECT_NE(host.recorder().last()->allStaticText().find(c.typed), std::string::npos);
    }

    std::string const current = c.saved ? c.saved : "Ink";
    EXPECT_EQ(installed_variant, current);
    ASSERT_NE(variant_selector.selected_cell(), nullptr);
    EXPECT_EQ(variant_selector.selected_cell()->key, current) << "the list shows the current variant";
    // variant_index counts from 1 and selected from 0: the first cell has selected 0 and
    // variant_index 1.
    EXPECT_EQ(variant_index, variant_selector.selected + 1) << "its changes are kept at the next switch";
    if (!c.saved) {
      // Names and bytes are both compared, so a Mine.xml overwritten in place is noticed as well
      // as a new file.
      EXPECT_EQ(user_files(), before) << "nothing written";
      continue;
    }
    BrushDefinition saved;
    // The reader takes a length byte followed by the name: "Fine Ink" becomes 8 and its eight
    // characters.
    std::string const key = std::string(1, char(std::strlen(c.saved))) + c.saved;
    ASSERT_TRUE(open_base_variant_file(reinterpret_cast<unsigned char const*>(key.c_str()), saved));
    // Read back from disk, apart from bdef. 9 differs from the 3 and 6 used to write the library's
    // files, so an old file cannot pass for the new one.
    EXPECT_NEAR(saved.radius, 9, 0.001);
    EXPECT_NEAR(bdef.radius, 9, 0.001) << "the saved variant is the one in use";
    EXPECT_EQ(saved.substitution_table, -1) << "its name is its own";
  }
}

}  // namespace
