// Copying, deleting and saving variants on a small library under the scratch root: what is
// written where, the questions asked before a saved variant is replaced or deleted, names that
// cannot be joined into a path, and a failed write that leaves the library as it was.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ScratchBrushLibrary.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantManagement.h"
#include "brushlibrary/variants/VariantSwitch.h"

namespace {

namespace fs = std::filesystem;

// Both hooks read this when they are called, so a test can change the reply between two calls.
// SetUp puts it back to false, which makes "no" the default answer.
bool gAnswer = false;
// Counts the replace questions alone; delete questions are recorded in gDeleteQuestions with their
// arguments.
int gQuestions = 0;
struct DeleteQuestion {
  std::string variant, category;
  bool shipped_comes_back;
};
std::vector<DeleteQuestion> gDeleteQuestions;

// A file that cannot be opened gives "<missing>", while an empty file gives an empty string,
// because copying from rdbuf() leaves the state of the input stream alone.
std::string read(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return in ? out.str() : std::string("<missing>");
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the contents.
std::vector<std::string> keys_of(BrushSelectorList const& list) {
  std::vector<std::string> keys;
  for (auto const& c : list.cells) keys.push_back(c.key);
  return keys;
}

class VariantManagement : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = std::make_unique<scratchbrushes::ScratchBrushLibrary>("variant-management");
    app_ = library_->app;
    user_ = library_->user;
    // Drops whatever hooks an earlier test installed, so it has to come before the two assignments
    // below.
    variant_management_hooks() = {};
    // The hooks capture nothing and leave their traces in the namespace-level variables, which
    // outlive the fixture object and are therefore reset for each test.
    variant_management_hooks().confirm_replace = [] {
      ++gQuestions;
      return gAnswer;
    };
    variant_management_hooks().confirm_delete = [](std::string const& v, std::string const& c, bool back) {
      gDeleteQuestions.push_back({v, c, back});
      return gAnswer;
    };
    gAnswer = false;
    gQuestions = 0;
    gDeleteQuestions.clear();
    // The radii from 2 to 7 are all different, so a value read back tells which file it came from.
    // Pens gets two shipped variants and one of the user's.
    variant(app_ + "Pens/Pencil.xml", 2);
    variant(app_ + "Pens/Ink.xml", 3);
    variant(app_ + "Cloners/Soft.xml", 4);
    variant(app_ + "Felt/Marker.xml", 5);
    variant(user_ + "Pens/Mine.xml", 6);
    // The c_ prefix marks the cached copy holding unsaved changes. Its radius is 7 against 6 in
    // the saved base, so the two can be told apart.
    variant(user_ + "Pens/c_Mine.xml", 7);
    touch(user_ + "Pens/Mine.jpg", "picture");
    // The current brush is a global, so edits made by an earlier test would otherwise carry over.
    bdef = BrushDefinition{};
  }
  void TearDown() override { library_.reset(); }
  // Creates missing folders and overwrites an existing file. The temporary stream closes at the
  // end of its statement, so the text is written out before the caller goes on.
  static void touch(std::string const& path, std::string const& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
  }
  static void variant(std::string const& path, float radius) {
    scratchbrushes::ScratchBrushLibrary::Variant(path, radius);
  }
  void open_at(std::string const& category, std::string const& variant) {
    scratchbrushes::ScratchBrushLibrary::OpenAt(category, variant);
  }
  // Every file of the user's library with its bytes.
  std::vector<std::pair<std::string, std::string>> user_files() const {
    std::vector<std::pair<std::string, std::string>> files;
    // With an error code, a user folder that does not exist gives an empty list instead of an
    // exception.
    std::error_code error;
    for (auto const& e : fs::recursive_directory_iterator(user_, error))
      if (e.is_regular_file()) files.emplace_back(e.path().string(), read(e.path().string()));
    // Directory iteration has no set order; sorting lets two snapshots be compared directly.
    // Folders are not listed, so a snapshot shows changes to files only.
    std::sort(files.begin(), files.end());
    return files;
  }
  std::unique_ptr<scratchbrushes::ScratchBrushLibrary> library_;
  std::string app_, user_;
};

TEST_F(VariantManagement, CopyingTakesTheFilesTheVariantHas) {
  struct Case {
    char const* variant;
    char const* source_base;  // the folder the base file comes from
    bool cached, picture;
  } const cases[] = {
      {"Ink", "app", false, false},  // shipped only, no cached copy, no pen picture: the base alone
      {"Mine", "user", true, true},  // the user's, with its unsaved changes and pen picture
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.variant);
    open_at("Pens", c.variant);
    std::string const from = (std::string(c.source_base) == "app" ? app_ : user_) + "Pens/";
    ASSERT_TRUE(copy_variant("Cloners"));
    std::string const to = user_ + "Cloners/";
    EXPECT_EQ(read(to + c.variant + ".xml"), read(from + c.variant + ".xml"));
    EXPECT_EQ(fs::exists(to + "c_" + c.variant + ".xml"), c.cached);
    EXPECT_EQ(fs::exists(to + c.variant + ".jpg"), c.picture);
    if (c.cached) {
      // Mine is the one case with a cached copy, which is why its name can be written out here.
      EXPECT_EQ(read(to + "c_" + c.variant + ".xml"), read(user_ + "Pens/c_Mine.xml"));
    }
    // The user's Cloners folder holds neither name beforehand, so nothing is replaced. The counter
    // is not reset between the cases and must stay at zero through both.
    EXPECT_EQ(gQuestions, 0);
    ASSERT_NE(brush_selector.selected_cell(), nullptr);
    EXPECT_EQ(brush_selector.selected_cell()->key, "Pens") << "the lists read again keep their selection";
  }
  // The copy is listed in its category.
  ASSERT_TRUE(select_category("Cloners", false));
  // The list merges both folders: Ink and Mine are the user's new copies, Soft is the shipped
  // variant.
  EXPECT_EQ(keys_of(variant_selector), (std::vector<std::string>{"Ink", "Mine", "Soft"}));
}

TEST_F(VariantManagement, ASavedVariantIsReplacedOnlyWhenTheAnswerIsYes) {
  for (bool answer : {false, true}) {
    SCOPED_TRACE(answer);
    // Written anew on each pass. Radius 9 differs from the 3 of the shipped Ink, so a replaced
    // file can be recognised.
    variant(user_ + "Cloners/Ink.xml", 9);
    touch(user_ + "Cloners/c_Ink.xml", "stale changes");
    open_at("Pens", "Ink");
    gAnswer = answer;
    gQuestions = 0;
    // Taken after the variant is opened, so the comparison covers the copy alone.
    auto const before = user_files();
    EXPECT_EQ(copy_variant("Cloners"), answer);
    EXPECT_EQ(gQuestions, 1);
    if (answer) {
      EXPECT_EQ(read(user_ + "Cloners/Ink.xml"), read(app_ + "Pens/Ink.xml"));
      // Ink has no cached copy in Pens to bring along, so a c_Ink.xml left here would hold changes
      // to the replaced variant.
      EXPECT_FALSE(fs::exists(user_ + "Cloners/c_Ink.xml")) << "the old unsaved changes went with it";
    } else {
      EXPECT_EQ(user_files(), before);
    }
  }
}

TEST_F(VariantManagement, CategoryNamesThatCannotNameAFolderCopyNothing) {
  open_at("Pens", "Ink");
  auto const before = user_files();
  // Pens is a usable folder name but is the category the variant is already in. The last name, at
  // 300 characters, is longer than the 255 a length byte can count.
  std::vector<std::string> const bad_names = {"",        ".",         "..",   "a/b",
                                              "../Pens", "tab\there", "Pens", std::string(300, 'x')};
  for (std::string const& bad : bad_names) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(copy_variant(bad));
  }
  EXPECT_EQ(user_files(), before);
  // user_files() looks only below the user's library, so a file that escaped to a parent folder
  // needs its own check.
  EXPECT_FALSE(fs::exists(scratchbrushes::user_folder() + "/Brushes/Ink.xml"));
}

TEST_F(VariantManagement, DeletingAsksAboutSavedCopiesAndInstallsTheFirstVariant) {
  struct Case {
    char const* variant;
    bool user_copy_of_shipped;  // a saved copy of a shipped variant
    bool answer;
    bool ask;
    bool deleted;
    int questions;
    std::vector<std::string> listed_after;
  } const cases[] = {
      {"Mine", false, true, true, true, 1, {"Ink", "Pencil"}},
      {"Mine", false, false, true, false, 1, {"Ink", "Mine", "Pencil"}},
      {"Ink", true, true, true, true, 1, {"Ink", "Mine", "Pencil"}},       // the shipped one comes back
      {"Mine", false, false, false, true, 0, {"Ink", "Pencil"}},           // not asked: deleted
      {"Pencil", false, true, true, false, 0, {"Ink", "Mine", "Pencil"}},  // shipped only
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + (c.answer ? " yes" : " no") + (c.ask ? " asked" : ""));
    // Puts back what an earlier row may have deleted, so each row starts with Mine saved.
    variant(user_ + "Pens/Mine.xml", 6);
    if (c.user_copy_of_shipped) variant(user_ + "Pens/Ink.xml", 8);
    // Every row gets a cached copy, even Pencil, which has no base file in the user's folder.
    variant(user_ + "Pens/c_" + std::string(c.variant) + ".xml", 12);
    touch(user_ + "Pens/" + std::string(c.variant) + ".nib", "nib");
    open_at("Pens", c.variant);
    gAnswer = c.answer;
    gDeleteQuestions.clear();
    EXPECT_EQ(delete_current_variant(c.ask), c.deleted);
    ASSERT_EQ(static_cast<int>(gDeleteQuestions.size()), c.questions);
    if (c.questions) {
      EXPECT_EQ(gDeleteQuestions[0].variant, c.variant);
      EXPECT_EQ(gDeleteQuestions[0].category, "Pens");
      EXPECT_EQ(gDeleteQuestions[0].shipped_comes_back, c.user_copy_of_shipped);
    }
    // False just for the row answered no. Pencil returns false with no question asked, yet its
    // cached copy and nib still go: deleted is false, questions is 0, so removed is true.
    bool const removed = c.deleted || c.questions == 0;
    // True for the declined Mine row alone: Pencil also reports no deletion, but the user's folder
    // had no base file for it.
    EXPECT_EQ(fs::exists(user_ + "Pens/" + std::string(c.variant) + ".xml"), !c.deleted && c.questions > 0);
    EXPECT_EQ(fs::exists(user_ + "Pens/c_" + std::string(c.variant) + ".xml"), !removed);
    EXPECT_EQ(fs::exists(user_ + "Pens/" + std::string(c.variant) + ".nib"), !removed);
    EXPECT_TRUE(fs::exists(app_ + "Pens/Ink.xml")) << "the shipped folder is only read";
    EXPECT_EQ(keys_of(variant_selector), c.listed_after);
    if (removed) {
      EXPECT_EQ(installed_variant, "Ink") << "the first variant of the list is installed";
      ASSERT_NE(variant_selector.selected_cell(), nullptr);
      EXPECT_EQ(variant_selector.selected_cell()->key, "Ink");
      // The name is stored with its length in byte 0 and its text from byte 1, so 256 bytes hold
      // the longest possible name of 255.
      unsigned char remembered[256] = {};
      ASSERT_TRUE(open_category_data_file(remembered));
      EXPECT_EQ(std::string(reinterpret_cast<char*>(remembered + 1), remembered[0]), "Ink");
    } else {
      EXPECT_EQ(installed_variant, c.variant);
    }
    fs::remove(user_ + "Pens/Ink.xml");
  }
}

// A captured dab's pen picture goes with the user's copy; other variants' pictures are left.
TEST_F(VariantManagement, DeletingACapturedDabRemovesItsPenPicture) {
  // Type 3 is the captured dab whose picture must go; type 4 is the contrast that must keep it.
  for (int32_t dab_type : {3, 4}) {
    SCOPED_TRACE(dab_type);
    BrushDefinition d;
    d.radius = 6;
    d.dab_type = dab_type;
    ASSERT_TRUE(save_variant_file(d, user_ + "Pens/Mine.xml"));
    // Without this the cached copy from SetUp would be opened in place of the base file, and the
    // dab type just saved would not be the one in use.
    fs::remove(user_ + "Pens/c_Mine.xml");
    touch(user_ + "Pens/Mine.jpg", "picture");
    open_at("Pens", "Mine");
    EXPECT_TRUE(delete_current_variant(false));
    EXPECT_EQ(fs::exists(user_ + "Pens/Mine.jpg"), dab_type != 3);
  }
}

TEST_F(VariantManagement, SavingWritesTheVariantAndMakesItTheCategorysCurrent) {
  open_at("Pens", "Ink");
  // Set to values other than -1 so that the -1 found in the saved file must come from saving.
  bdef.substitution_table = 5;
  bdef.substitution_index = 2;
  // Starts with the bit clear, so finding kPenSaveColors in the file shows that saving set it.
  bdef.pen_control_flags = 0;
  unsigned char name[] = "\x05Newer";
  ASSERT_TRUE(save_variant(brush_library_name, name, true, true, true));
  EXPECT_EQ(gQuestions, 0);
  BrushDefinition saved;
  ASSERT_TRUE(open_base_variant_file(name, saved));
  EXPECT_EQ(saved.substitution_table, -1);
  EXPECT_EQ(saved.substitution_index, -1);
  EXPECT_NE(saved.pen_control_flags & kPenSaveColors, 0u);
  unsigned char remembered[256] = {};
  ASSERT_TRUE(open_category_data_file(remembered));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(remembered + 1), remembered[0]), "Newer");
  EXPECT_EQ(keys_of(variant_selector), (std::vector<std::string>{"Ink", "Mine", "Newer", "Pencil"}));
}

TEST_F(VariantManagement, SavingOverASavedVariantAsksAndAFailedWriteChangesNothing) {
  open_at("Pens", "Ink");
  // Differs from Ink's 3 and Mine's 6, so a saved 11 can only come from the current brush.
  bdef.radius = 11;
  unsigned char mine[] = "\x04Mine";
  // Answered no: nothing written.
  auto const before = user_files();
  EXPECT_FALSE(save_variant(brush_library_name, mine, false, true, false));
  EXPECT_EQ(gQuestions, 1);
  EXPECT_EQ(user_files(), before);
  // A write that cannot be made (a folder stands where the file goes): the library as it was.
  fs::create_directories(user_ + "Pens/Blocked.xml");
  // The folder itself does not show in a snapshot, but this file does: a save that dropped the
  // cached copy before its write succeeded would be noticed.
  touch(user_ + "Pens/c_Blocked.xml", "changes");
  auto const blocked = user_files();
  // The literal is split because B is a hexadecimal digit and would otherwise be read as part of
  // the \x07 escape.
  unsigned char blocked_key[] =
      "\x07"
      "Blocked";
  EXPECT_FALSE(save_variant(brush_library_name, blocked_key, false, false, false));
  EXPECT_EQ(user_files(), blocked);
  // Names that cannot be joined into a path, or that name the library's own files (another
  // variant's cached copy, the category data), are refused.
  for (std::string bad : {std::string(".."), std::string("a/b"), std::string("x\x01"), std::string("c_Ink"),
                          std::string("CategoryData")}) {
    // Builds the length-prefixed form by hand: for ".." byte 0 is 2, the dots follow in bytes 1
    // and 2, and the rest stays zero.
    unsigned char key[256] = {static_cast<unsigned char>(bad.size())};
    std::copy(bad.begin(), bad.end(), key + 1);
    EXPECT_FALSE(save_variant(brush_library_name, key, false, false, false)) << bad;
  }
  EXPECT_EQ(user_files(), blocked);
  // Answered yes: replaced, its cached copy gone.
  gAnswer = true;
  EXPECT_TRUE(save_variant(brush_library_name, mine, false, true, false));
  BrushDefinition saved;
  ASSERT_TRUE(open_base_variant_file(mine, saved));
  EXPECT_NEAR(saved.radius, 11, 0.001);
  // The cached copy from SetUp, with radius 7, belonged to the replaced variant and would
  // otherwise take the place of the new one when opened.
  EXPECT_FALSE(fs::exists(user_ + "Pens/c_Mine.xml"));
}

}  // namespace
