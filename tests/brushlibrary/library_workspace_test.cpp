// What the workspace's settings tree reads of the brush libraries: the libraries of both sides,
// a library's categories, a category's variants with their localized list and index, and the
// path that joins a library and a category.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "brushlibrary/BrushLibraryWorkspace.h"

namespace {

namespace fs = std::filesystem;

// Builds a small tree of brush libraries in a temporary folder, split into a shipped and a user
// side, and checks what the enumeration functions report from it. These two strings hold the roots
// of the sides: SetUp fills them, and the base_folder hook reads them each time it is called, so
// the library functions look into the temporary tree. The test of the joined path needs no files
// and runs without the fixture.
std::string gShipped, gUser;

class LibraryWorkspaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/jot-libws-XXXXXX";
    root_ = ::mkdtemp(pattern);
    gShipped = root_ + "/shipped";
    gUser = root_ + "/user";
    // Lib lies on both sides, Zeta only on the shipped one and Alpha only on the user's. The loose
    // file lies directly in Brushes and must not show up as a library.
    for (const char* file :
         {"/shipped/Brushes/Lib/Pens/Ink.xml", "/shipped/Brushes/Lib/Pens/c_Ink.xml",
          "/shipped/Brushes/Lib/Pens/CategoryData.xml", "/shipped/Brushes/Lib/Chalks/Soft.xml",
          "/shipped/Brushes/Zeta/Oils/Flat.xml", "/user/Brushes/Lib/Pens/Mine.xml",
          "/user/Brushes/Alpha/Pens/Quill.xml", "/shipped/Brushes/loose-file.xml"})
      Write(root_ + file, "<brush/>");
    // All hooks are emptied first, so that base_folder is the only one set during a test.
    BrushDiskHooks& disk = brush_disk_hooks();
    disk = {};
    disk.base_folder = [](ContentDomain domain) { return domain == kApplicationDomain ? gShipped : gUser; };
  }
  void TearDown() override { fs::remove_all(root_); }
  static void Write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
  }

  std::string root_;
  // As a member it is constructed before SetUp replaces the hooks and destroyed after TearDown.
  ScopedRestore<BrushDiskHooks> restore{brush_disk_hooks()};
};

TEST(VariantWorkspacePath, JoinsAndSplitsALibraryAndACategory) {
  // Spelled out rather than asked of the class, so a changed separator fails here.
  const std::string separator = "{89400D24-F441-435a-8AE4-54BD2613A5BB}";
  EXPECT_EQ(CVariantWorkspacePath::Make("Lib", "Pens"), "Lib" + separator + "Pens");
  // The first separator splits, so a second one stays in the category. An empty half still counts
  // as a split; only a missing separator gives false.
  const struct Case {
    std::string path;
    bool splits;
    std::string library;
    std::string category;
  } cases[] = {
      {"Lib" + separator + "Pens", true, "Lib", "Pens"},
      {separator + "Pens", true, "", "Pens"},
      {"Lib" + separator, true, "Lib", ""},
      {"Lib" + separator + "a" + separator + "b", true, "Lib", "a" + separator + "b"},
      {"LibPens", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    std::string library = "unset", category = "unset";
    EXPECT_EQ(CVariantWorkspacePath::Split(c.path, library, category), c.splits) << c.path;
    if (c.splits) {
      EXPECT_EQ(library, c.library) << c.path;
      EXPECT_EQ(category, c.category) << c.path;
    }
  }
}

TEST_F(LibraryWorkspaceTest, LibrariesOfBothSidesOnceEachInNameOrder) {
  std::vector<std::string> libraries;
  EXPECT_TRUE(EnumerateBrushLibraries(libraries));
  EXPECT_EQ(libraries, (std::vector<std::string>{"Alpha", "Lib", "Zeta"}));
  // Without the user's brushes folder the shipped ones are all there is.
  fs::remove_all(gUser + "/Brushes");
  // Emptied so that the result does not depend on whether the call appends or replaces.
  libraries.clear();
  EXPECT_TRUE(EnumerateBrushLibraries(libraries));
  EXPECT_EQ(libraries, (std::vector<std::string>{"Lib", "Zeta"}));
}

TEST_F(LibraryWorkspaceTest, CategoriesAndVariantsOfOneSide) {
  std::vector<SelectorCell> categories;
  EXPECT_TRUE(IterateThroughCategories(kApplicationDomain, categories, "Lib"));
  ASSERT_EQ(categories.size(), 2u);
  EXPECT_EQ(categories[0].key, "Chalks");
  EXPECT_EQ(categories[1].key, "Pens");
  // A library name that climbs out of the brushes folder is refused.
  EXPECT_FALSE(IterateThroughCategories(kApplicationDomain, categories, "../Lib"));

  // The reader cannot capture; it notes the files it was asked for here, cleared for each run.
  static std::string gAsked;
  gAsked.clear();
  auto reader = [](const std::string& path, std::uint16_t& table, std::uint16_t& index) {
    gAsked += fs::path(path).filename().string() + " ";
    // For any other file the two numbers stay untouched, and the variant is listed with -1 and -1,
    // as Mine is below.
    if (fs::path(path).filename() != "Ink.xml") return false;
    table = 3;
    index = 7;
    return true;
  };
  std::set<BrushVariantName> names;
  // Both sides are collected into one set, so the order of the calls does not decide the order of
  // the names.
  EXPECT_TRUE(GetBrushVariantNames(names, "Pens", "Lib", kUserDomain, reader));
  EXPECT_TRUE(GetBrushVariantNames(names, "Pens", "Lib", kApplicationDomain, reader));
  // Cached copies and the category's data file are no variants.
  std::vector<std::string> listed;
  for (const BrushVariantName& n : names)
    listed.push_back(std::to_string(n.table) + "," + std::to_string(n.index) + "," + n.name);
  // Mine comes before Ink because the set orders by the numbers before the name: -1 is below 3.
  EXPECT_EQ(listed, (std::vector<std::string>{"-1,-1,Mine", "3,7,Ink"}));
  // This is the order of asking, the user's side first; c_Ink.xml and CategoryData.xml never reach
  // the reader.
  EXPECT_EQ(gAsked, "Mine.xml Ink.xml ");
}

}  // namespace
