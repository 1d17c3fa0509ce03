// The selectors' lists from the library on disk: shipped and user folders together, cached copies
// and the category data file left out, names that could not be joined into a path never listed,
// and the remembered variant read back.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/files/HeldBrushWrites.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"

namespace {

namespace fs = std::filesystem;

std::string gApplication, gUser;

std::vector<std::string> keys_of(std::vector<SelectorCell> const& cells) {
  std::vector<std::string> keys;
  for (auto const& c : cells) keys.push_back(c.key);
  return keys;
}

class VariantSwitchDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("variant-switch-" + std::to_string(::getpid()));
    gApplication = (root_ / "app").string();
    gUser = (root_ / "user").string();
    saved_disk_ = brush_disk_hooks();
    saved_switch_ = variant_switch_hooks();
    brush_disk_hooks().base_folder = [](ContentDomain d) {
      return d == kApplicationDomain ? gApplication : gUser;
    };
    brush_disk_hooks().brushes_folder_name = [] { return std::string("Brushes"); };
    brush_disk_hooks().check_tracker_key = nullptr;
    brush_disk_hooks().save_tracker_key = nullptr;
    // The disk's entries, as start-up puts them in.
    variant_switch_hooks().list_categories = variant_switch_disk::list_categories;
    variant_switch_hooks().list_variants = variant_switch_disk::list_variants;
    variant_switch_hooks().open_variant_file = variant_switch_disk::open_variant;
    variant_switch_hooks().save_current_variant = variant_switch_disk::save_current_variant;
    touch(gApplication + "/Brushes/Lib/Pens/Pencil.xml");
    touch(gApplication + "/Brushes/Lib/Pens/Ink.xml");
    touch(gApplication + "/Brushes/Lib/Pens/Pens.jpg");
    touch(gApplication + "/Brushes/Lib/Cloners/Soft Cloner.xml");
    touch(gUser + "/Brushes/Lib/Pens/Mine.xml");
    touch(gUser + "/Brushes/Lib/Pens/c_Pencil.xml");
    touch(gUser + "/Brushes/Lib/Pens/Ink.xml");
    touch(gUser + "/Brushes/Lib/Pens/bad\x01key.xml");
    touch(gUser + "/Brushes/Lib/Mine Only/Blob.xml");
    touch(gUser + "/Brushes/Lib/tab\tfolder/x.xml");
  }
  void TearDown() override {
    brush_disk_hooks() = saved_disk_;
    variant_switch_hooks() = saved_switch_;
    brush_library_name[0] = 0;
    CurrentBrushSelection::setCategory(reinterpret_cast<unsigned char const*>(""));
    fs::remove_all(root_);
  }
  static void touch(std::string const& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "";
  }
  fs::path root_;
  BrushDiskHooks saved_disk_;
  VariantSwitchHooks saved_switch_;
};

TEST_F(VariantSwitchDisk, CategoriesAndVariantsOfBothFoldersOnceEach) {
  std::vector<SelectorCell> categories;
  ASSERT_TRUE(variant_switch_hooks().list_categories("Lib", categories));
  // The user's categories first, then the shipped ones the user's folder lacks.
  EXPECT_EQ(keys_of(categories), (std::vector<std::string>{"Mine Only", "Pens", "Cloners"}));

  std::vector<SelectorCell> variants;
  std::string remembered = "stale";
  ASSERT_TRUE(variant_switch_hooks().list_variants("Lib", "Pens", variants, remembered));
  EXPECT_EQ(keys_of(variants), (std::vector<std::string>{"Ink", "Mine", "Pencil"}));
  EXPECT_EQ(remembered, "");
}

TEST_F(VariantSwitchDisk, KeysThatCannotBeJoinedAreRefused) {
  std::vector<SelectorCell> cells;
  std::string remembered;
  for (char const* bad : {"..", ".", "a/b", ""}) {
    SCOPED_TRACE(bad);
    cells.clear();
    EXPECT_FALSE(variant_switch_hooks().list_variants("Lib", bad, cells, remembered));
    EXPECT_FALSE(variant_switch_hooks().list_categories(bad, cells));
    EXPECT_TRUE(cells.empty());
  }
}

TEST_F(VariantSwitchDisk, TheRememberedVariantIsReadBack) {
  brush_library_name[0] = 3;
  std::copy_n("Lib", 3, brush_library_name + 1);
  variant_switch_hooks().save_current_variant("Lib", "Pens", "Mine");
  std::vector<SelectorCell> variants;
  std::string remembered;
  ASSERT_TRUE(variant_switch_hooks().list_variants("Lib", "Pens", variants, remembered));
  EXPECT_EQ(remembered, "Mine");
}

// Opening a library removes what interrupted writes left in the user's folders (the writers'
// temporary names, plain files only) and nothing else; the shipped folders are only read.
TEST_F(VariantSwitchDisk, OpeningALibraryRemovesLeftoversOfInterruptedWrites) {
  const std::string lib = gUser + "/Brushes/Lib/", pens = lib + "Pens/";
  const std::vector<std::string> leftovers = {
      pens + ".Ink.xml.AbC123",    pens + ".c_Pencil.xml.x1y2z3", pens + ".CategoryData.xml.QWErty",
      pens + ".Pencil.jpg.123456", lib + ".Pens.jpg.abcdef",      lib + "Mine Only/.Blob.xml.Zz9Zz9",
  };
  const std::vector<std::string> kept = {
      pens + ".Ink.xml.AbC12",                             // five letters: not mkstemp's
      pens + ".Ink.xml.AbC1_3",                            // not a letter or digit
      pens + "Ink.xml.AbC123",                             // no leading dot
      pens + ".notes.txt.AbC123",                          // not a file the library writes
      lib + ".Pens.xml.AbC123",                            // variant files live in category folders, not here
      gApplication + "/Brushes/Lib/Pens/.Ink.xml.AbC123",  // the shipped side
  };
  for (const std::string& path : leftovers) touch(path);
  for (const std::string& path : kept) touch(path);
  fs::create_directories(pens + ".Pen.xml.FOLDER");
  fs::create_symlink(pens + "Ink.xml", pens + ".Link.xml.LINKED");

  std::vector<SelectorCell> categories;
  ASSERT_TRUE(variant_switch_hooks().list_categories("Lib", categories));
  for (const std::string& path : leftovers) EXPECT_FALSE(fs::exists(path)) << path;
  for (const std::string& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_TRUE(fs::is_directory(pens + ".Pen.xml.FOLDER"));
  EXPECT_TRUE(fs::is_symlink(pens + ".Link.xml.LINKED"));
  EXPECT_TRUE(fs::exists(pens + "Ink.xml"));
}

// What stands in the user's folders may be anything: a link in a loop, a link to itself, a named
// pipe under a variant's name. Each is passed over with one message naming it; the rest lists
// and reads as ever, and nothing waits on the pipe.
TEST_F(VariantSwitchDisk, LinksThatLoopAndPipesArePassedOver) {
  const std::string lib = gUser + "/Brushes/Lib/", pens = lib + "Pens/";
  fs::create_symlink(lib + "Loop", lib + "Loop");
  fs::remove(pens + "c_Pencil.xml");
  fs::create_symlink(pens + "c_Pencil.xml", pens + "c_Pencil.xml");
  ASSERT_EQ(::mkfifo((pens + "Piped.xml").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((pens + "c_Ink.xml").c_str(), 0600), 0);
  BrushDefinition shipped, mine;
  shipped.dab_type = 7;
  mine.dab_type = 5;
  ASSERT_TRUE(save_variant_file(shipped, gApplication + "/Brushes/Lib/Pens/Pencil.xml"));
  ASSERT_TRUE(save_variant_file(mine, pens + "Ink.xml"));

  testing::internal::CaptureStderr();
  std::vector<SelectorCell> categories;
  ASSERT_TRUE(variant_switch_hooks().list_categories("Lib", categories));
  std::vector<SelectorCell> variants;
  std::string remembered;
  ASSERT_TRUE(variant_switch_hooks().list_variants("Lib", "Pens", variants, remembered));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(keys_of(categories), (std::vector<std::string>{"Mine Only", "Pens", "Cloners"}));
  EXPECT_EQ(keys_of(variants), (std::vector<std::string>{"Ink", "Mine", "Pencil"}));
  EXPECT_NE(said.find(lib + "Loop cannot be read"), std::string::npos) << said;

  // The cached copies that cannot be read give way to the next copy of each variant.
  brush_library_name[0] = 3;
  std::copy_n("Lib", 3, brush_library_name + 1);
  unsigned char pens_key[] = "\x04Pens", pencil[] = "\x06Pencil", ink[] = "\x03Ink";
  CurrentBrushSelection::setCategory(pens_key);
  BrushDefinition read;
  ASSERT_TRUE(open_variant_file(pencil, read));
  EXPECT_EQ(read.dab_type, 7);
  ASSERT_TRUE(open_variant_file(ink, read));
  EXPECT_EQ(read.dab_type, 5);
  EXPECT_TRUE(fs::is_fifo(pens + "c_Ink.xml"));
}

// A variant of another category is read aside, the current category staying; an empty category
// is the current one, and a variant the named category lacks is not found in the current one.
TEST_F(VariantSwitchDisk, AVariantOfAnotherCategoryIsReadAside) {
  BrushDefinition pencil, cloner;
  pencil.dab_type = 7;
  cloner.dab_type = 3;
  ASSERT_TRUE(save_variant_file(pencil, gApplication + "/Brushes/Lib/Pens/Pencil.xml"));
  ASSERT_TRUE(save_variant_file(cloner, gApplication + "/Brushes/Lib/Cloners/Soft Cloner.xml"));
  fs::remove(gUser + "/Brushes/Lib/Pens/c_Pencil.xml");
  brush_library_name[0] = 3;
  std::copy_n("Lib", 3, brush_library_name + 1);
  unsigned char pens[] = "\x04Pens";
  CurrentBrushSelection::setCategory(pens);
  auto open = variant_switch_hooks().open_variant_file;
  struct Case {
    const char* category;
    const char* variant;
    bool found;
    int16_t dabType;
  } const cases[] = {
      {"Cloners", "Soft Cloner", true, 3}, {"", "Pencil", true, 7},       {"Pens", "Pencil", true, 7},
      {"Cloners", "Pencil", false, 0},     {"", "Soft Cloner", false, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::string(c.category) + "/" + c.variant);
    BrushDefinition read;
    EXPECT_EQ(open(read, "Lib", c.category, c.variant), c.found);
    if (c.found) {
      EXPECT_EQ(read.dab_type, c.dabType);
    }
    EXPECT_EQ(std::string(reinterpret_cast<char const*>(CurrentBrushSelection::getCategoryKey() + 1),
                          CurrentBrushSelection::getCategoryKey()[0]),
              "Pens");
  }
}

// The current variant "Pencil" of "Pens" in "Lib", its cached copy in the user's folder.
class DefaultVariant : public VariantSwitchDisk {
 protected:
  void SetUp() override {
    VariantSwitchDisk::SetUp();
    saved_bdef_ = bdef;
    brush_library_name[0] = 3;
    std::copy_n("Lib", 3, brush_library_name + 1);
    unsigned char pens[] = "\x04Pens", pencil[] = "\x06Pencil";
    CurrentBrushSelection::setCategory(pens);
    CurrentBrushSelection::setVariant(pencil);
    variant_selector.cells = {{"Ink", "Ink"}, {"Pencil", "Pencil"}};
    variant_index = 2;
    bdef = BrushDefinition{};
    bdef.dab_type = 7;
    variant_switch_hooks().confirm_default = [](bool application) {
      asked = application ? 1 : 2;
      return answer;
    };
    asked = 0;
    answer = true;
  }
  void TearDown() override {
    bdef = saved_bdef_;
    variant_selector = {};
    variant_index = 0;
    VariantSwitchDisk::TearDown();
  }
  std::string user_base() const { return gUser + "/Brushes/Lib/Pens/Pencil.xml"; }
  std::string cached() const { return gUser + "/Brushes/Lib/Pens/c_Pencil.xml"; }
  static int asked;
  static bool answer;
  BrushDefinition saved_bdef_;
};
int DefaultVariant::asked = 0;
bool DefaultVariant::answer = true;

TEST_F(DefaultVariant, TheCurrentVariantBecomesTheUsersBaseAndItsCacheGoes) {
  ASSERT_TRUE(set_default_variant());
  EXPECT_EQ(asked, 1);  // a shipped variant: the alert says it is replaced for this user
  EXPECT_FALSE(fs::exists(cached()));
  BrushDefinition read;
  unsigned char pencil[] = "\x06Pencil";
  ASSERT_TRUE(open_variant_file(pencil, read));
  EXPECT_EQ(read.dab_type, 7);
}

TEST_F(DefaultVariant, NothingIsLostWhenNotConfirmedOrNotWritable) {
  answer = false;
  EXPECT_FALSE(set_default_variant());
  EXPECT_TRUE(fs::exists(cached()));
  EXPECT_FALSE(fs::exists(user_base()));

  // A folder where the base file should be: the write fails and the cached copy stays.
  answer = true;
  fs::create_directories(user_base());
  EXPECT_FALSE(set_default_variant());
  EXPECT_TRUE(fs::exists(cached()));
  EXPECT_TRUE(fs::is_directory(user_base()));

  variant_selector = {};
  EXPECT_FALSE(set_default_variant());
}

// The deferral a start-up gives: the tasks it was handed, by name.
std::vector<std::pair<std::string, void (*)()>> gDeferred;
void Defer(char const* name, void (*task)()) { gDeferred.emplace_back(name, task); }

// While removals are held, opening a library lists it as before but leaves the leftovers for the
// one task it hands over, however often the library is opened; that task removes them.
TEST_F(VariantSwitchDisk, HeldLeftoversWaitForTheirTask) {
  const std::string pens = gUser + "/Brushes/Lib/Pens/";
  const std::string leftover = pens + ".Ink.xml.AbC123";
  std::vector<SelectorCell> before;
  ASSERT_TRUE(variant_switch_hooks().list_categories("Lib", before));
  touch(leftover);

  gDeferred.clear();
  hold_leftover_removals(Defer);
  std::vector<SelectorCell> first, second;
  const bool listed = variant_switch_hooks().list_categories("Lib", first) &&
                      variant_switch_hooks().list_categories("Lib", second);
  hold_leftover_removals(nullptr);
  ASSERT_TRUE(listed);
  EXPECT_EQ(first.size(), before.size());
  EXPECT_EQ(second.size(), before.size());
  EXPECT_TRUE(fs::exists(leftover));
  ASSERT_FALSE(gDeferred.empty());
  for (auto const& [name, task] : gDeferred) {
    EXPECT_EQ(name, "brush library leftovers");
    EXPECT_EQ(task, gDeferred.front().second);
  }
  gDeferred.front().second();
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(fs::exists(pens + "Ink.xml"));
  // Nothing is left waiting: a removal run again finds nothing to do.
  touch(leftover);
  remove_held_leftovers();
  EXPECT_TRUE(fs::exists(leftover));
}

}  // namespace
