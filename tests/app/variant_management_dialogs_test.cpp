// Copy Variant's dialog and category menu, and Delete Variant's alerts, answered headless over a
// small library under the scratch root.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include "RecordedDialogs.h"
#include "brushlibrary/ScratchBrushLibrary.h"
#include "app/dialogs/VariantManagementDialogs.h"
#include "brushlibrary/BrushLibraryDisk.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/VariantManagement.h"
#include "brushlibrary/VariantSwitch.h"
#include "platform/Menu.h"

namespace {

namespace fs = std::filesystem;

// The fixture builds a library of three categories: Pens with two variants, Cloners and Felt with
// one each. The tests rely on these counts. Shipped files lie under the library's app folder and
// the user's own under its user folder; copying and deleting are checked by looking for files in
// the latter.
class VariantManagementDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    // The library comes first, as the variants written below need its folders.
    library_ = std::make_unique<scratchbrushes::ScratchBrushLibrary>("variant-dialogs");
    install_variant_management_hooks();
    for (char const* file : {"Pens/Pencil.xml", "Pens/Ink.xml", "Cloners/Soft.xml", "Felt/Marker.xml"})
      variant(library_->app + file);
  }
  void TearDown() override { library_.reset(); }
  void open_at(std::string const& category, std::string const& variant) {
    scratchbrushes::ScratchBrushLibrary::OpenAt(category, variant);
  }
  std::string user(std::string const& file) const { return library_->user + file; }
  static void variant(std::string const& path) { scratchbrushes::ScratchBrushLibrary::Variant(path, 3, 3); }

  RecordedDialogs dialogs{800, 600, RecordedDialogs::Texts::WithBundle};
  // This refers into the member above it, so dialogs must stay declared first.
  platform::DialogHost& host = dialogs.host;
  std::unique_ptr<scratchbrushes::ScratchBrushLibrary> library_;
};

// The menu lists Cloners, Felt, Pens. The current category's row is dimmed and the mark goes to
// the first row that is not: row 2 when Cloners is current, otherwise row 1.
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
    // An item already in the menu must disappear; if building only added rows, the count would be
    // 4.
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
    // The copy made by the previous case is removed, or it would be found again and taken for a
    // result of this one.
    fs::remove_all(scratchbrushes::user_folder());
    open_at("Pens", "Ink");
    host.recorder().clear();
    // The script first hits the category pop-up; the look sets its value while the dialog is up,
    // and the last hit is 1 for OK or 2 for Cancel. Row 3 is Pens, the dimmed current category, so
    // choosing it leaves the copy going to Cloners.
    platform::DialogAnswer answer = platform::DialogAnswer::hit(kCopyVariantCategoryItem, kCopyVariantDialog);
    answer.looks.emplace_back(0, [&](platform::Dialog& d) {
      if (c.chosen) d.setItemValue(kCopyVariantCategoryItem, c.chosen);
    });
    answer.thenHit(c.last_hit);
    host.script().push(answer);
    EXPECT_EQ(do_copy_variant(host), c.copied_to != nullptr);
    EXPECT_EQ(dialogs.shown(kCopyVariantDialog), 1);
    // All three categories are checked, so a copy landing in the wrong folder, or in two of them,
    // fails as well.
    for (char const* category : {"Cloners", "Felt", "Pens"})
      EXPECT_EQ(fs::exists(user(std::string(category) + "/Ink.xml")),
                c.copied_to && std::string(category) == c.copied_to)
          << category;
    EXPECT_TRUE(host.script().empty());
    // Answers left unused by a failed case are dropped, so they cannot answer the next case's
    // dialog.
    host.script().clear();
  }
}

TEST_F(VariantManagementDialogs, APressInAnotherWindowBeepsAndALibraryOfOneCategoryShowsNothing) {
  open_at("Pens", "Ink");
  // Beeps are counted from here, as the host's counter may already have moved.
  int const beeps = host.beepCount();
  platform::DialogAnswer answer = platform::DialogAnswer::hit(2, kCopyVariantDialog);
  answer.looks.emplace_back(0, [&](platform::Dialog& d) {
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    // The press lands 40 pixels to the right of the dialog's right edge: a dialog 200 wide at x
    // 300 is pressed at x 540. The dialog has to stay up after the beep, and the scripted 2 then
    // cancels it.
    down.where = {d.windowBounds().x + d.windowBounds().width + 40, 5};
    dialogs.backend.inject(down);
  });
  host.script().push(answer);
  EXPECT_FALSE(do_copy_variant(host));
  EXPECT_EQ(host.beepCount(), beeps + 1);

  // With these two folders gone only Pens remains, so there is no other category to copy to. No
  // answer is scripted, because no dialog may appear.
  fs::remove_all(library_->app + "Cloners");
  fs::remove_all(library_->app + "Felt");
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
    // The user's Ink is written again for each case, since the confirmed one deletes it. It lies
    // over the shipped Ink of the same name, which is why the alert speaks of a variant that will
    // come back.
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
  // Felt holds Marker alone. Although the user has a file of it that could be removed, the
  // last-variant alert takes the place of the question, and the file stays.
  open_at("Felt", "Marker");
  host.recorder().clear();
  host.script().push(platform::DialogAnswer::hit(1, kLastVariantAlert));
  EXPECT_FALSE(do_delete_variant());
  EXPECT_EQ(dialogs.shown(kLastVariantAlert), 1);
  EXPECT_EQ(dialogs.shown(kDeleteVariantAlert), 0);
  EXPECT_TRUE(fs::exists(user("Felt/Marker.xml")));
}

}  // namespace
