// The contents manager's least form: the user's folder and the settings file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDataHome.h"
#include "platform/base/ResourceStore.h"
#include "workspace/ContentsManager.h"

namespace {

namespace fs = std::filesystem;
using platform::ResourceStore;

class ContentsManagerTest : public ::testing::Test {
 protected:
  void TearDown() override { ContentsManager::finalize(); }
  TempDataHome home;
};

TEST_F(ContentsManagerTest, MakesTheFolderAndTheSettingsFileAndKeepsTheCurrentFile) {
  const std::string other = home.root() + "/other.rsrc";
  ResourceStore& store = ResourceStore::Instance();
  ASSERT_EQ(store.CreateFile(other), 0);
  const std::int16_t otherRef = store.OpenFile(other);
  ASSERT_NE(otherRef, -1);

  ContentsManager& cm = ContentsManager::GetInstance();
  ASSERT_EQ(cm.Initialize(-1, false), 0);
  EXPECT_EQ(cm.GetUserContentsFolder(), home.folder());
  EXPECT_TRUE(fs::is_regular_file(home.folder() + "/Settings.rsrc"));
  EXPECT_NE(cm.GetTessarySettings().GetFRefNum(), -1);
  EXPECT_EQ(store.CurrentFile(), otherRef);
  store.CloseFile(otherRef);
}

TEST_F(ContentsManagerTest, ADamagedSettingsFileIsKeptAsideAndReplaced) {
  fs::create_directories(home.folder());
  std::ofstream(home.folder() + "/Settings.rsrc") << "not a resource file";
  ASSERT_EQ(ContentsManager::GetInstance().Initialize(-1, false), 0);
  EXPECT_NE(ContentsManager::GetInstance().GetTessarySettings().GetFRefNum(), -1);
  std::ifstream aside(home.folder() + "/Settings.rsrc.damaged");
  std::string kept;
  std::getline(aside, kept);
  EXPECT_EQ(kept, "not a resource file");
}

TEST_F(ContentsManagerTest, ResetStartsTheSettingsFileAfresh) {
  ContentsManager& cm = ContentsManager::GetInstance();
  ASSERT_EQ(cm.Initialize(-1, false), 0);
  ResourceStore& store = ResourceStore::Instance();
  store.UseFile(cm.GetTessarySettings().GetFRefNum());
  ASSERT_TRUE(store.Add({1, 2, 3}, platform::MakeResType("TEST"), 1));
  ASSERT_EQ(store.UpdateFile(cm.GetTessarySettings().GetFRefNum()), 0);
  ContentsManager::finalize();

  ContentsManager& again = ContentsManager::GetInstance();
  ASSERT_EQ(again.Initialize(-1, true), 0);
  store.UseFile(again.GetTessarySettings().GetFRefNum());
  EXPECT_EQ(store.GetOne(platform::MakeResType("TEST"), 1), nullptr);
}

TEST(ContentsManagerNames, DefaultFileNamesByContentType) {
  std::string name;
  for (short type :
       {kContentSelections, kContentPapers, kContentPortfolio, kContentColorSet, kContentBrushes}) {
    EXPECT_TRUE(ContentsManager::GetDefaultFileName(name, type));
    EXPECT_FALSE(name.empty());
  }
  EXPECT_FALSE(ContentsManager::GetDefaultFileName(name, 99));
  EXPECT_TRUE(name.empty());
}

}  // namespace
