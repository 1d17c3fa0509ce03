// The helpers the paper and gradient libraries share: telling one library file by two paths and
// finding the id a new item takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "base/ResourceStore.h"
#include "materials/gradients/GradientLibrary.h"
#include "materials/MaterialFiles.h"
#include "MaterialScratch.h"

namespace fs = std::filesystem;
using platform::ResourceStore;

// Checks same_library_path and first_free_item_id against real files in a scratch folder. The
// first is run over a table of path pairs that name one file, two files or none. For the second, a
// fixture fills a resource file with chosen ids and leaves it open, because the search works on
// the current resource file; each of its tests calls Hold before it asks for an id.
TEST(MaterialFiles, SameLibraryPathTellsOneFileByTwoPaths) {
  MaterialScratch scratch;
  std::ofstream(scratch.path("a.lib")) << "a";
  std::ofstream(scratch.path("b.lib")) << "b";
  fs::create_directories(scratch.path("sub"));
  // The link and the sub-folder have to exist on disk for the table's paths through them to lead
  // back to a.lib.
  fs::create_symlink(scratch.path("a.lib"), scratch.path("link.lib"));
  const std::string a = scratch.path("a.lib");
  struct Case {
    const char* what;
    std::string first, second;
    bool same;
  } cases[] = {
      {"both empty", "", "", false},
      {"first empty", "", a, false},
      {"second empty", a, "", false},
      {"one path twice", a, a, true},
      {"through a sub-folder and back", a, scratch.path("sub/../a.lib"), true},
      {"through a link", scratch.path("link.lib"), a, true},
      {"two files", a, scratch.path("b.lib"), false},
      {"one file missing", scratch.path("gone.lib"), a, false},
      {"one missing file twice", scratch.path("gone.lib"), scratch.path("sub/../gone.lib"), true},
      {"two missing files", scratch.path("gone.lib"), scratch.path("lost.lib"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(same_library_path(c.first, c.second), c.same) << c.what;
}

// The current resource file holds items of `kGradientItemType` with the given ids.
class FirstFreeItemId : public ::testing::Test {
 protected:
  // A failed ASSERT leaves only Hold, not the test, so `file` may still be -1 when TearDown runs.
  void Hold(const std::vector<std::int16_t>& ids) {
    ResourceStore& store = ResourceStore::Instance();
    ASSERT_EQ(store.CreateFile(scratch.path("ids.lib")), platform::kResOK);
    file = store.OpenFile(scratch.path("ids.lib"), platform::kResPermReadWrite);
    ASSERT_NE(file, -1);
    for (std::int16_t id : ids) store.Add(std::vector<std::uint8_t>{1}, kGradientItemType, id, "item");
  }
  void TearDown() override {
    if (file != -1) ResourceStore::Instance().CloseFile(file);
  }
  MaterialScratch scratch;
  platform::CurrentResourceFileScope keep;
  std::int16_t file = -1;
};

TEST_F(FirstFreeItemId, TakesTheFirstGapFromTheStart) {
  Hold({128, 129, 131});
  // 128 and 129 are taken, so 130 is the answer; 131 leads on to 132, and 100 is free itself.
  EXPECT_EQ(first_free_item_id(kGradientItemType, 128), 130);
  EXPECT_EQ(first_free_item_id(kGradientItemType, 131), 132);
  EXPECT_EQ(first_free_item_id(kGradientItemType, 100), 100);
}

TEST_F(FirstFreeItemId, LastIdIsFreeAndThenNoneIs) {
  Hold({32766});
  // 32767 is the largest 16-bit id; once it is taken the search answers -1 instead of wrapping
  // round to negative ids.
  EXPECT_EQ(first_free_item_id(kGradientItemType, 32766), 32767);
  ResourceStore::Instance().Add(std::vector<std::uint8_t>{1}, kGradientItemType, 32767, "last");
  EXPECT_EQ(first_free_item_id(kGradientItemType, 32766), -1);
  EXPECT_EQ(first_free_item_id(kGradientItemType, 32767), -1);
}
