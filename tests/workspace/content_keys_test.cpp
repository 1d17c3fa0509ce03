// Digests of content files: MD5 of the whole file or of a sampled reading, and the start-up
// check of the shipped description files against the content-keys file the build makes.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "TempDataHome.h"
#include "base/ResourceStore.h"
#include "TestPaths.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "workspace/ContentKeys.h"
#include "workspace/ContentsManager.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/WorkspaceManager.h"

namespace {

namespace fs = std::filesystem;

std::string Hex(const FileDigest& digest) {
  std::string out;
  char two[3];
  for (std::uint8_t b : digest) {
    std::snprintf(two, sizeof two, "%02x", b);
    out += two;
  }
  return out;
}

void Write(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// What the system's md5sum says of a file.
std::string Md5sum(const std::string& path) {
  std::FILE* pipe = ::popen(("md5sum '" + path + "'").c_str(), "r");
  if (!pipe) return {};
  char line[64] = {};
  const std::size_t n = std::fread(line, 1, 32, pipe);
  ::pclose(pipe);
  return std::string(line, n);
}

TEST(ContentKeys, TheDigestOfAWholeFileIsItsMd5) {
  TempDataHome home;
  const std::string path = home.root() + "/file";
  // The test suite of RFC 1321.
  const struct Case {
    std::string bytes;
    const char* md5;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) {
    Write(path, c.bytes);
    const std::optional<FileDigest> digest = create_key_from_file(path, 0);
    ASSERT_TRUE(digest) << c.bytes;
    EXPECT_EQ(Hex(*digest), c.md5) << c.bytes;
  }
  // Lengths around the block length, a whole number of blocks among them: md5sum agrees.
  for (std::size_t length :
       {kKeyBlockLength - 1, kKeyBlockLength, kKeyBlockLength + 1, 3 * kKeyBlockLength}) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    Write(path, bytes);
    EXPECT_EQ(Hex(*create_key_from_file(path, 0)), Md5sum(path)) << length;
  }
  EXPECT_FALSE(create_key_from_file(home.root() + "/missing", 0));
}

TEST(ContentKeys, AStrideSkipsThatManyBytesAfterEachBlock) {
  TempDataHome home;
  std::string blocks[4];
  for (int b = 0; b < 4; ++b) blocks[b] = std::string(kKeyBlockLength, static_cast<char>('A' + b));
  Write(home.root() + "/file", blocks[0] + blocks[1] + blocks[2] + blocks[3] + "tail");
  // Stride one block: blocks 0 and 2 are read, then "tail".
  Write(home.root() + "/sampled", blocks[0] + blocks[2] + "tail");
  EXPECT_EQ(Hex(*create_key_from_file(home.root() + "/file", std::int32_t(kKeyBlockLength))),
            Md5sum(home.root() + "/sampled"));
  // A stride past the end: the first block only.
  Write(home.root() + "/first", blocks[0]);
  EXPECT_EQ(Hex(*create_key_from_file(home.root() + "/file", 1 << 20)), Md5sum(home.root() + "/first"));
}

// A resource folder of our own, with the shipped string tables, checked against the keys file
// the build's tool makes of it.
class ShippedDigestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources = home.root() + "/resources";
    fs::create_directories(resources);
    fs::create_directory_symlink(BinaryDir() + "/resources/locale", resources + "/locale");
    Write(resources + "/interface/Palette.xml", "<palette/>");
    Write(resources + "/interface/Upper.XML", "<palette name=\"upper\"/>");
    Write(resources + "/interface/notes.txt", "not checked");
    Write(resources + "/interface/More/Deeper.xml", "<not-checked/>");
    Write(resources + "/Brushes/Brushes/Lookup.xml", "<brush-category-lookup/>");
    Write(resources + "/Brushes/Brushes/Pens/Ink.xml", "<variant/>");  // the tracker's, not these
    Write(resources + "/Papers", "the shipped paper library");
    Vonti::Tessary::Framework::SetBundleResourceFolder(resources);
    Vonti::Tessary::Framework::String::Table::finalize();
    shown.clear();
    workspace_host_hooks() = {};
    workspace_host_hooks().show_alert = [](const std::string&, const std::string& text, const std::string&,
                                           const std::string&) -> short {
      shown.push_back(text);
      return 1;
    };
    workspace_host_hooks().stop_alert_file = [](short alert, const std::string& name) {
      shown.push_back(std::to_string(alert) + " " + name);
    };
  }
  void TearDown() override {
    ContentsManager::finalize();
    CWorkspaceManager::finalize();
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
  }
  bool MakeKeys() {
    const std::string command = "'" + BinaryDir() + "/tools/contentkeys/contentkeys' '" + resources + "' '" +
                                resources + "/Tessary Keys.keys'";
    return std::system(command.c_str()) == 0;
  }
  // A run's steps up to the digests.
  bool Start() {
    ContentsManager::finalize();
    CWorkspaceManager::finalize();
    EXPECT_EQ(ContentsManager::GetInstance().Initialize(-1, kResetNothing), 0);
    return CWorkspaceManager::InitWorkspaceFiles() && CWorkspaceManager::InitWorkspacePrefs();
  }

  TempDataHome home;
  std::string resources;
  static inline std::vector<std::string> shown;
  ScopedRestore<WorkspaceHostHooks> restore{workspace_host_hooks()};
};

TEST_F(ShippedDigestsTest, TheFilesAsBuiltPass) {
  ASSERT_TRUE(MakeKeys());
  EXPECT_TRUE(Start());
  EXPECT_TRUE(shown.empty());
  // The walks: the interface folder's XML files (any case), the brush libraries' own.
  std::vector<std::string> keys;
  for (const KeyedFile& file : UIFrameworkFiles(resources + "/interface")) keys.push_back(file.key);
  for (const KeyedFile& file : BrushLibraryFiles(resources + "/Brushes")) keys.push_back(file.key);
  for (const KeyedFile& file : PaperLibraryFiles(resources)) keys.push_back(file.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Palette.xml", "Upper.XML", "Brushes_Lookup.xml", "Papers"}));
}

TEST_F(ShippedDigestsTest, AnAlteredShippedFileStopsStartUpWithTheMessage) {
  ASSERT_TRUE(MakeKeys());
  const struct Case {
    const char* file;
    bool stops;
  } cases[] = {
      {"/interface/Palette.xml", true},
      {"/interface/Upper.XML", true},
      {"/interface/Dialogs/New.xml", true},  // a dialog the keys do not know
      {"/Brushes/Brushes/Lookup.xml", true},
      {"/interface/notes.txt", false},
      {"/interface/More/Deeper.xml", false},
      {"/Brushes/Brushes/Pens/Ink.xml", false},
      {"/Papers", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = resources + c.file;
    const bool existed = fs::exists(path);
    std::string before;
    if (existed) {
      std::ifstream in(path, std::ios::binary);
      before.assign(std::istreambuf_iterator<char>(in), {});
    }
    Write(path, before + " ");
    shown.clear();
    EXPECT_EQ(Start(), !c.stops);
    if (c.stops) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_NE(shown[0].find("has been changed since it was installed"), std::string::npos) << shown[0];
    } else {
      EXPECT_TRUE(shown.empty());
    }
    if (existed) Write(path, before);
    else fs::remove(path);
  }
}

// Bytes read already for parsing are checked as the file holding them would be.
TEST_F(ShippedDigestsTest, BytesReadAlreadyPassOnlyWhereTheirFileWould) {
  ASSERT_TRUE(MakeKeys());
  ASSERT_TRUE(Start());
  const struct Case {
    const char* key;
    std::string bytes;
    bool passes;
  } cases[] = {
      {"Palette.xml", "<palette/>", true},
      {"Upper.XML", "<palette name=\"upper\"/>", true},
      {"Palette.xml", "<palette/> ", false},
      {"Palette.xml", "", false},
      {"Palette.xml", std::string("<palette/>\0", 11), false},
      {"Unknown.xml", "<palette/>", false},
  };
  const std::string path = home.root() + "/read";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " <- " + c.bytes);
    EXPECT_EQ(CheckBytesKey(c.key, c.bytes), c.passes);
    Write(path, c.bytes);
    EXPECT_EQ(CheckFileKey(c.key, path, 0), c.passes);
  }
}

// A keys file left open would stay the oldest file of the resource chain for a next start in the
// same process: opened again, it would be current, and a search from it would find nothing.
TEST_F(ShippedDigestsTest, TheKeysFileClosesWithTheContentsManager) {
  ASSERT_TRUE(MakeKeys());
  ASSERT_TRUE(Start());
  const std::int16_t keys = ContentsManager::GetInstance().GetTessaryKeys().GetFRefNum();
  ASSERT_NE(keys, -1);
  ContentsManager::finalize();
  EXPECT_EQ(platform::ResourceStore::Instance().FilePath(keys), "");
}

TEST_F(ShippedDigestsTest, WithoutTheKeysFileStartUpStops) {
  EXPECT_FALSE(Start());
  EXPECT_EQ(shown, (std::vector<std::string>{"251 Tessary Keys.keys"}));
}

TEST_F(ShippedDigestsTest, TheToolLeavesAnUnchangedKeysFileAlone) {
  ASSERT_TRUE(MakeKeys());
  const std::string keys = resources + "/Tessary Keys.keys";
  fs::last_write_time(keys, fs::last_write_time(keys) - std::chrono::hours(1));
  const auto before = fs::last_write_time(keys);
  ASSERT_TRUE(MakeKeys());
  EXPECT_EQ(fs::last_write_time(keys), before);
  EXPECT_FALSE(fs::exists(keys + ".new"));
}

}  // namespace
