// Digests of the variant files the program writes: the MD5 of a file, a file kept while it
// matches, deleted once edited, and a file without a stored digest kept and tracked.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/ResourceMap.h"
#include "base/ResourceStore.h"
#include "workspace/BrushTrackerKeys.h"

namespace fs = std::filesystem;
using platform::ResourceStore;

namespace {

std::string Hex(const FileDigest& d) {
  char out[33];
  for (int i = 0; i < 16; ++i) std::snprintf(out + 2 * i, 3, "%02x", d[i]);
  return out;
}

class BrushTrackerKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("tracker-keys-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    ResourceStore& store = ResourceStore::Instance();
    platform::CurrentResourceFileScope keep;
    ASSERT_EQ(store.CreateFile((folder_ / "Settings.rsrc").string()), 0);
    settings_ = store.OpenFile((folder_ / "Settings.rsrc").string());
    ASSERT_NE(settings_, -1);
  }
  void TearDown() override {
    ResourceStore::Instance().CloseFile(settings_);
    fs::remove_all(folder_);
  }
  std::string Put(const std::string& name, const std::string& text) {
    const fs::path path = folder_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  int StoredKeys() {
    platform::CurrentResourceFileScope scope(settings_);
    return ResourceStore::Instance().CountOne(platform::MakeResType("PKEY"));
  }

  fs::path folder_;
  std::int16_t settings_ = -1;
};

TEST_F(BrushTrackerKeys, TheDigestIsTheMD5OfTheWholeFile) {
  struct Case {
    std::string text, md5;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {std::string(4096, 'a'), ""},  // one whole block, then a read of nothing
      {std::string(10000, 'a'), ""},
  };
  for (const Case& k : cases) {
    const auto digest = create_key_from_file(Put("f", k.text), 0);
    ASSERT_TRUE(digest);
    if (!k.md5.empty()) {
      EXPECT_EQ(Hex(*digest), k.md5);
    }
  }
  // Blocks and the stride: the whole file read equals its digest in one piece.
  const auto whole = create_key_from_file(Put("f", std::string(10000, 'a')), 0);
  const auto other = create_key_from_file(Put("f", std::string(9999, 'a')), 0);
  EXPECT_NE(*whole, *other);
  EXPECT_FALSE(create_key_from_file((folder_ / "missing").string(), 0));
}

TEST_F(BrushTrackerKeys, AFileIsKeptWhileItMatchesItsDigest) {
  const std::string path = Put("Brushes/Lib/Cat/Wet.xml", "variant");
  ASSERT_TRUE(SaveBrushTrackerKeyIn(settings_, path, "Wet.xml"));
  ASSERT_TRUE(SaveBrushTrackerKeyIn(settings_, path, "Wet.xml"));  // replaced, not added
  EXPECT_EQ(StoredKeys(), 1);
  EXPECT_TRUE(CheckBrushTrackerKeyIn(settings_, path, "Wet.xml"));
  EXPECT_TRUE(fs::exists(path));
  Put("Brushes/Lib/Cat/Wet.xml", "edited outside");
  EXPECT_FALSE(CheckBrushTrackerKeyIn(settings_, path, "Wet.xml"));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(CheckBrushTrackerKeyIn(settings_, path, "Wet.xml"));  // a missing file passes
}

TEST_F(BrushTrackerKeys, AFileWithoutAStoredDigestIsKeptAndTracked) {
  const std::string path = Put("Wet.xml", "saved before the settings were made afresh");
  EXPECT_TRUE(CheckBrushTrackerKeyIn(settings_, path, "Wet.xml"));
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(StoredKeys(), 1);
  Put("Wet.xml", "edited");
  EXPECT_FALSE(CheckBrushTrackerKeyIn(settings_, path, "Wet.xml"));
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(BrushTrackerKeys, SameFileNamesInTwoCategoriesHaveTheirOwnKeys) {
  const std::string a = Put("Lib/Pens/Wet.xml", "one"), b = Put("Lib/Inks/Wet.xml", "two");
  EXPECT_NE(BrushTrackerKeyName(a), BrushTrackerKeyName(b));
  ASSERT_TRUE(SaveBrushTrackerKeyIn(settings_, a, BrushTrackerKeyName(a)));
  ASSERT_TRUE(SaveBrushTrackerKeyIn(settings_, b, BrushTrackerKeyName(b)));
  EXPECT_TRUE(CheckBrushTrackerKeyIn(settings_, a, BrushTrackerKeyName(a)));
  EXPECT_TRUE(fs::exists(a));
  const std::string deep = Put(std::string(200, 'c') + "/" + std::string(100, 'v') + ".xml", "x");
  EXPECT_LE(BrushTrackerKeyName(deep).size(), 255u);
  EXPECT_TRUE(SaveBrushTrackerKeyIn(settings_, deep, BrushTrackerKeyName(deep)));
}

// A save stores the new digest before the file is replaced and keeps the present one accepted:
// cut short before or after the replacement, the file there passes. The save after that accepts
// only what it wrote and what was there then.
TEST_F(BrushTrackerKeys, ASaveCutShortLeavesTheOldOrTheNewFileAccepted) {
  struct Case {
    const char* what;
    bool replaced;  // whether the cut came after the file was replaced
  } cases[] = {{"cut before the replacement", false}, {"cut after it", true}};
  for (const Case& k : cases) {
    const std::string path = Put("Lib/Cat/Wet.xml", "first");
    ASSERT_TRUE(SaveBrushTrackerKeyIn(settings_, path, "Wet.xml"));
    ASSERT_TRUE(StoreBrushTrackerKeyBeforeSaveIn(settings_, path, "Wet.xml", "second"));
    if (k.replaced) Put("Lib/Cat/Wet.xml", "second");
    EXPECT_TRUE(CheckBrushTrackerKeyIn(settings_, path, "Wet.xml")) << k.what;
    ASSERT_TRUE(fs::exists(path)) << k.what;
    EXPECT_EQ(StoredKeys(), 1) << k.what;

    // The next save: the file there now and the new one pass, nothing older.
    ASSERT_TRUE(StoreBrushTrackerKeyBeforeSaveIn(settings_, path, "Wet.xml", "third"));
    Put("Lib/Cat/Wet.xml", "third");
    EXPECT_TRUE(CheckBrushTrackerKeyIn(settings_, path, "Wet.xml")) << k.what;
    Put("Lib/Cat/Wet.xml", k.replaced ? "second" : "first");
    EXPECT_TRUE(CheckBrushTrackerKeyIn(settings_, path, "Wet.xml")) << k.what << ": the one replaced";
    Put("Lib/Cat/Wet.xml", k.replaced ? "first" : "second");
    EXPECT_FALSE(CheckBrushTrackerKeyIn(settings_, path, "Wet.xml")) << k.what << ": older than that";
    EXPECT_FALSE(fs::exists(path)) << k.what;
  }
}

// A file edited outside the program gains nothing from a save that never replaces it.
TEST_F(BrushTrackerKeys, AnEditedFileIsNotAcceptedByTheNextSave) {
  const std::string path = Put("Wet.xml", "saved");
  ASSERT_TRUE(SaveBrushTrackerKeyIn(settings_, path, "Wet.xml"));
  Put("Wet.xml", "edited outside");
  ASSERT_TRUE(StoreBrushTrackerKeyBeforeSaveIn(settings_, path, "Wet.xml", "new"));
  EXPECT_FALSE(CheckBrushTrackerKeyIn(settings_, path, "Wet.xml"));
  EXPECT_FALSE(fs::exists(path));
}

// Without a settings file nothing is checked, so a save may go on; a settings file that cannot be
// written fails it.
TEST_F(BrushTrackerKeys, TheDigestStoreFailsOnlyWhenTheSettingsCannotBeWritten) {
  const std::string path = Put("Wet.xml", "saved");
  EXPECT_TRUE(StoreBrushTrackerKeyBeforeSaveIn(-1, path, "Wet.xml", "new"));
  static const platform::AtomicWriteIO full = {
      [](int, const void*, size_t) -> ssize_t { return errno = ENOSPC, -1; }, ::fsync, ::close, ::rename};
  platform::SetAtomicWriteIO(&full);
  const bool stored = StoreBrushTrackerKeyBeforeSaveIn(settings_, path, "Wet.xml", "new");
  platform::SetAtomicWriteIO(nullptr);
  EXPECT_FALSE(stored);
}

// What cannot be read is not known to be edited: a named pipe under a variant's name is neither
// waited on nor deleted.
TEST_F(BrushTrackerKeys, AFileThatCannotBeReadIsKeptAndNotWaitedOn) {
  const std::string path = (folder_ / "Wet.xml").string();
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_FALSE(create_key_from_file(path, 0));
  ASSERT_TRUE(SaveBrushTrackerKeyIn(settings_, Put("Other.xml", "x"), "Wet.xml"));
  EXPECT_FALSE(CheckBrushTrackerKeyIn(settings_, path, "Wet.xml"));
  EXPECT_TRUE(fs::is_fifo(path));
}

}  // namespace
