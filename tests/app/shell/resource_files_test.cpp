// Resource file helpers and finding the program's own files by name.

#include <gtest/gtest.h>

#include <filesystem>

#include "TempDataHome.h"
#include "app/commands/LocalizedResources.h"
#include "app/base/ResourceFiles.h"
#include "framework/BundleResources.h"
#include "base/ResourceStore.h"
#include "TestPaths.h"

namespace {

using platform::MakeResType;
using platform::ResourceStore;

const platform::ResType kType = MakeResType("TEST");

class ResourceFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = home.root() + "/library.rsrc";
    ASSERT_EQ(create_resource_file(path), 0);
    other = home.root() + "/other.rsrc";
    ASSERT_EQ(create_resource_file(other), 0);
    file = open_resource_file(path, kPermReadWrite);
    ASSERT_NE(file, -1);
    otherFile = open_resource_file(other, kPermReadWrite);  // opened last: current
    ASSERT_NE(otherFile, -1);
  }
  void TearDown() override {
    ResourceStore::Instance().CloseFile(file);
    ResourceStore::Instance().CloseFile(otherFile);
  }
  TempDataHome home;
  std::string path, other;
  short file = -1, otherFile = -1;
};

TEST_F(ResourceFilesTest, OpeningTwiceGivesTheSameFile) {
  EXPECT_EQ(open_resource_file(path, kPermReadWrite), file);
  EXPECT_EQ(open_resource_file(home.root(), "library.rsrc", kPermRead), file);
  EXPECT_EQ(open_resource_file(home.root() + "/missing.rsrc", kPermRead), -1);
  EXPECT_EQ(open_resource_file(home.root(), "../x.rsrc", kPermRead), -1);
  EXPECT_NE(create_resource_file(path), 0);  // exists already
}

TEST_F(ResourceFilesTest, AddingKeepsAnExistingResourceUnlessReplacing) {
  short id = 200;
  ASSERT_TRUE(add_resource(file, 3, "abc", kType, id, "first", false));
  EXPECT_EQ(ResourceStore::Instance().CurrentFile(), otherFile);

  id = 200;
  EXPECT_FALSE(add_resource(file, 3, "xyz", kType, id, "second", false));
  EXPECT_EQ(ResourceStore::Instance().CurrentFile(), otherFile);
  char bytes[4] = {};
  std::string name;
  ASSERT_TRUE(read_resource(file, 3, bytes, kType, 200, &name));
  EXPECT_STREQ(bytes, "abc");
  EXPECT_EQ(name, "first");

  EXPECT_TRUE(add_resource(file, 3, "xyz", kType, id, "second", true));
  ASSERT_TRUE(_read_resource(file, 3, bytes, kType, "second", 0, nullptr, true));
  EXPECT_STREQ(bytes, "xyz");
  EXPECT_EQ(ResourceStore::Instance().CurrentFile(), otherFile);
}

TEST_F(ResourceFilesTest, ANegativeIdTakesAFreeOne) {
  std::vector<std::uint8_t> data{1, 2};
  short id = -1;
  ASSERT_TRUE(add_resource(file, data, kType, id, nullptr, false));
  EXPECT_GE(id, 128);
  EXPECT_TRUE(data.empty());
  short second = -1;
  ASSERT_TRUE(add_resource(file, 1, "x", kType, second, nullptr, false));
  EXPECT_NE(second, id);
  EXPECT_EQ(count_resources(file, kType), 2);
  EXPECT_EQ(count_resources(-1, kType), 0);
}

TEST_F(ResourceFilesTest, ReadsRefuseMissingFilesResourcesAndShortData) {
  short id = 300;
  ASSERT_TRUE(add_resource(file, 2, "ab", kType, id, nullptr, false));
  char bytes[8] = {};
  EXPECT_FALSE(read_resource(file, 4, bytes, kType, 300, nullptr));  // only two bytes there
  EXPECT_FALSE(read_resource(file, 2, bytes, kType, 301, nullptr));
  EXPECT_FALSE(read_resource(-1, 2, bytes, kType, 300, nullptr));
  EXPECT_FALSE(read_resource(otherFile, 2, bytes, kType, 300, nullptr));  // that file alone
  EXPECT_EQ(ResourceStore::Instance().CurrentFile(), otherFile);
}

TEST_F(ResourceFilesTest, TheHelperRestoresTheCurrentFile) {
  {
    ResourceHelper helper(file);
    EXPECT_EQ(ResourceStore::Instance().CurrentFile(), file);
  }
  EXPECT_EQ(ResourceStore::Instance().CurrentFile(), otherFile);
}

TEST(LocalizedResources, NamesAndFolderPaths) {
  Vonti::Tessary::Framework::SetBundleResourceFolder(TestDataDir() + "/bundle");
  const std::string en = TestDataDir() + "/bundle/locale/en";
  struct Case {
    const char* name;
    const char* found;  // null: not found
  } cases[] = {
      {"MenuStrings.xml", "/MenuStrings.xml"},
      {"Interface/Colors.xml", "/Interface/Colors.xml"},
      {"Interface/Missing.xml", nullptr},
      {"Interface/../MenuStrings.xml", nullptr},  // stays inside the folder
      {"Interface//etc/passwd", nullptr},
      {"Unknown.xml", nullptr},
  };
  for (const Case& c : cases) {
    std::string path;
    EXPECT_EQ(getLocalizedResource(c.name, path), c.found != nullptr) << c.name;
    if (c.found) {
      EXPECT_EQ(path, en + c.found);
    }
  }
  Vonti::Tessary::Framework::SetBundleResourceFolder("");
}

TEST(LocalizedResources, ParentAndDisplayPaths) {
  std::wstring parent;
  EXPECT_TRUE(getParentPath(L"/a/b/", parent));
  EXPECT_EQ(parent, L"/a");
  EXPECT_TRUE(getParentPath(L"/a/b", parent));
  EXPECT_EQ(parent, L"/a");
  EXPECT_FALSE(getParentPath(L"/", parent));
  EXPECT_FALSE(getParentPath(L"/a", parent));

  TempDataHome home;
  std::filesystem::create_directories(home.root() + "/x/y");
  const std::wstring root(home.root().begin(), home.root().end());
  EXPECT_EQ(getLocalizedPath(root + L"/x/y"), root.substr(1) + L"/x/y");  // no root folder in front
  EXPECT_EQ(getLocalizedPath(L"/no/such/place"), L"/no/such/place");
}

// Paths are taken as UTF-8 bytes: non-ASCII names, BMP or not, come back as they were.
TEST(LocalizedResources, NonAsciiPathsAreShownNotThrown) {
  TempDataHome home;
  std::filesystem::create_directories(home.root() + "/Bilder \u00fc/\u65e5\u672c/\U0001F3A8");
  const std::wstring root(home.root().begin(), home.root().end());
  const std::wstring tail = L"/Bilder \u00fc/\u65e5\u672c/\U0001F3A8";
  EXPECT_EQ(getLocalizedPath(root + tail), root.substr(1) + tail);
  EXPECT_EQ(getLocalizedPath(L"/nowhere/\u00e9t\u00e9"), L"/nowhere/\u00e9t\u00e9");
}

}  // namespace
