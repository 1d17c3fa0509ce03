// Digests of content files: MD5 of the whole file or of a sampled reading, and the start-up
// check of the shipped description files against the content-keys file the build makes.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ScopedRestore.h"
#include "TempDataHome.h"
#include "base/ResourceStore.h"
#include "TestPaths.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "workspace/ContentKeys.h"
#include "workspace/ContentsManager.h"
#include "workspace/VerifiedFiles.h"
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
    SaveVerifiedFiles();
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
  // A run's steps up to the digests, and the record of what they found written, as the program
  // writes it once it is ready.
  bool Start() {
    ContentsManager::finalize();
    CWorkspaceManager::finalize();
    EXPECT_EQ(ContentsManager::GetInstance().Initialize(-1, kResetNothing), 0);
    const bool started = CWorkspaceManager::InitWorkspaceFiles() && CWorkspaceManager::InitWorkspacePrefs();
    SaveVerifiedFiles();
    return started;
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

// The walks take XML files by their extension in any case, in name order; a link is followed to
// what it names (a linked library folder is a library, a linked file a file), and a folder, a name
// that only starts with a dot, or another extension is not taken.
TEST(ContentKeys, TheWalksTakeTheXmlFilesOfAFolderInNameOrder) {
  TempDataHome home;
  const std::string root = home.root() + "/walk";
  const std::string folder = root + "/Brushes/Oils";
  for (const char* name : {"b.xml", "A.XML", "c.Xml", ".xml", "notes.txt", "xml", "d.xml.bak"})
    Write(folder + "/" + name, "<x/>");
  fs::create_directories(folder + "/sub.xml");
  Write(root + "/elsewhere/Linked.xml", "<x/>");
  fs::create_symlink(root + "/elsewhere/Linked.xml", folder + "/Linked.xml");
  fs::create_symlink(root + "/elsewhere/gone.xml", folder + "/Dangling.xml");
  Write(root + "/elsewhere/Library/Inks.xml", "<x/>");
  fs::create_symlink(root + "/elsewhere/Library", root + "/Brushes/Acrylics");
  Write(root + "/Brushes/Loose.xml", "<x/>");

  std::vector<std::string> keys;
  for (const KeyedFile& file : FrameworkFolderFiles(folder)) {
    keys.push_back(file.key);
    EXPECT_EQ(file.path, folder + "/" + file.key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"A.XML", "Dangling.xml", "Linked.xml", "b.xml", "c.Xml"}));
  // A folder named with a trailing '/' gives the same paths.
  EXPECT_EQ(FrameworkFolderFiles(folder + "/").size(), keys.size());
  EXPECT_EQ(FrameworkFolderFiles(folder + "/")[0].path, folder + "/A.XML");

  keys.clear();
  for (const KeyedFile& file : BrushLibraryFiles(root + "/Brushes")) keys.push_back(file.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Acrylics_Inks.xml", "Oils_A.XML", "Oils_Dangling.xml",
                                            "Oils_Linked.xml", "Oils_b.xml", "Oils_c.Xml"}));
  // Nothing to walk: no files.
  EXPECT_TRUE(FrameworkFolderFiles(root + "/missing").empty());
  EXPECT_TRUE(FrameworkFolderFiles(folder + "/b.xml").empty());
  EXPECT_TRUE(FrameworkFolderFiles("").empty());
  EXPECT_TRUE(BrushLibraryFiles(root + "/missing").empty());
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

// The record of files that matched, as a later launch finds it: `path` as it is now remembered
// long enough ago to be trusted.
void RememberAsSettled(const std::string& path, const FileDigest& digest) {
  fs::create_directories(fs::path(VerifiedFilesRecordPath()).parent_path());
  VerifiedFiles record(VerifiedFilesRecordPath());
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(file);
  const std::optional<FileStamp> stamp = StampOf(file);
  std::fclose(file);
  ASSERT_TRUE(stamp);
  record.remember(path, *stamp, digest, StampClockNow() + VerifiedFiles::kSettleNs);
  ASSERT_TRUE(record.save());
}

bool Vouched(const std::string& path, const FileDigest& digest) {
  const VerifiedFiles record(VerifiedFilesRecordPath());
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  const std::optional<FileStamp> stamp = StampOf(file);
  std::fclose(file);
  return stamp && record.vouches(path, *stamp, digest);
}

// A paper library damaged after a launch remembered it as matching stops start-up as before: its
// stamp moved, so it is hashed again, whether written in place or replaced by a file of the same size.
TEST_F(ShippedDigestsTest, AFileDamagedSinceItLastMatchedStillStopsStartUp) {
  ASSERT_TRUE(MakeKeys());
  const std::string papers = resources + "/Papers";
  const FileDigest good = *create_key_from_file(papers, 0);
  const struct Case {
    const char* what;
    void (*damage)(const std::string& path);
  } cases[] = {
      {"written in place",
       [](const std::string& path) { Write(path, "the shipped paper library, changed"); }},
      {"replaced, same size",
       [](const std::string& path) {
         Write(path + ".new", "the shipped paper librarY");
         fs::rename(path + ".new", path);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(papers, "the shipped paper library");
    ASSERT_TRUE(Start());
    RememberAsSettled(papers, good);
    shown.clear();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(Vouched(papers, good)) << "a launch that found it unchanged keeps it";
    c.damage(papers);
    EXPECT_FALSE(Start());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("has been changed since it was installed"), std::string::npos) << shown[0];
    // Mended, it passes again.
    Write(papers, "the shipped paper library");
    shown.clear();
    EXPECT_TRUE(Start());
    EXPECT_TRUE(shown.empty());
  }
}

// The checks write nothing while start-up runs: what they found waits for SaveVerifiedFiles, and a
// file found damaged is then no longer in the record.
TEST_F(ShippedDigestsTest, TheRecordIsWrittenOnlyWhenAskedFor) {
  ASSERT_TRUE(MakeKeys());
  const std::string papers = resources + "/Papers";
  ASSERT_TRUE(Start());
  RememberAsSettled(papers, *create_key_from_file(papers, 0));
  const std::string record = VerifiedFilesRecordPath();
  const auto contents = [&] {
    std::ifstream in(record, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string before = contents();
  ASSERT_NE(before.find(papers), std::string::npos);
  Write(papers, "the shipped paper library, damaged");
  ContentsManager::finalize();
  CWorkspaceManager::finalize();
  ASSERT_EQ(ContentsManager::GetInstance().Initialize(-1, kResetNothing), 0);
  ASSERT_TRUE(CWorkspaceManager::InitWorkspaceFiles());
  EXPECT_FALSE(CWorkspaceManager::InitWorkspacePrefs());
  EXPECT_EQ(contents(), before);
  EXPECT_TRUE(SaveVerifiedFiles());
  EXPECT_EQ(contents().find(papers), std::string::npos);
}

// What the record vouches for is the digest the file had: a keys file built anew for another
// library makes the check hash the file again, and a file that matches neither stops start-up.
TEST_F(ShippedDigestsTest, ARecordOfAnotherDigestMakesTheFileHashedAgain) {
  ASSERT_TRUE(MakeKeys());
  const std::string papers = resources + "/Papers";
  ASSERT_TRUE(Start());
  FileDigest old = *create_key_from_file(papers, 0);
  old[0] ^= 0x80;  // what the previous keys file said of it
  RememberAsSettled(papers, old);
  shown.clear();
  EXPECT_TRUE(Start());
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(Vouched(papers, old));
  // The same with a library that no longer matches its key: the record does not save it.
  Write(papers, "another library");
  RememberAsSettled(papers, *create_key_from_file(papers, 0));
  EXPECT_FALSE(Start());
  EXPECT_EQ(shown.size(), 1u);
}

// A file read for parsing is checked on the bytes read, which come back only when they match; a
// file the record vouches for is not hashed, and one damaged since it was remembered still fails.
TEST_F(ShippedDigestsTest, AFileReadOnceIsCheckedOnTheBytesRead) {
  // Lengths around the reads of a file: one byte, and one past a whole read.
  const std::string byte = "x", blocks = std::string(16384, 'b') + "c";
  Write(resources + "/interface/Byte.xml", byte);
  Write(resources + "/interface/Blocks.xml", blocks);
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
      {"Byte.xml", byte, true},
      {"Blocks.xml", blocks, true},
      {"Blocks.xml", blocks.substr(1), false},
      {"Unknown.xml", "<palette/>", false},
  };
  const std::string path = home.root() + "/read";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " <- " + c.bytes);
    Write(path, c.bytes);
    std::string read = "left from before";
    EXPECT_EQ(ReadCheckedFile(c.key, path, read), c.passes);
    EXPECT_EQ(read, c.passes ? c.bytes : std::string());
    EXPECT_EQ(CheckFileKey(c.key, path, 0), c.passes);
  }
  std::string read;
  EXPECT_FALSE(ReadCheckedFile("Palette.xml", home.root() + "/missing", read));
  // Remembered as matching, then changed in place to other bytes of the same size.
  Write(path, "<palette/>");
  RememberAsSettled(path, *create_key_from_file(path, 0));
  EXPECT_TRUE(ReadCheckedFile("Palette.xml", path, read));
  EXPECT_EQ(read, "<palette/>");
  Write(path, "<Palette/>");
  EXPECT_FALSE(ReadCheckedFile("Palette.xml", path, read));
}

// A file of the checkout, smaller than a key block: no test writes it, so it has long settled and a
// check may remember it (a checkout made within the settling time is waited for).
std::string Settled(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return path;
  const auto since = [](const timespec& t) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(t.tv_sec)) +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(
               std::chrono::nanoseconds(t.tv_nsec));
  };
  const auto settled = std::max(since(st.st_mtim), since(st.st_ctim)) +
                       std::chrono::nanoseconds(VerifiedFiles::kSettleNs) + std::chrono::milliseconds(10);
  const auto now = std::chrono::system_clock::now();
  if (settled > now)
    std::this_thread::sleep_for(
        std::min<std::chrono::system_clock::duration>(settled - now, std::chrono::seconds(2)));
  return path;
}

std::string SettledFile() { return Settled(TestDataDir() + "/keyed.xml"); }

// The record after this run's checks are saved, as the next launch reads it.
bool SavedAndVouched(const std::string& path, const FileDigest& digest) {
  EXPECT_TRUE(SaveVerifiedFiles());
  return Vouched(path, digest);
}

// A settled file that matched on a whole reading (hashed or read) is in the record the run saves; one
// that matched on a sampled reading, or did not match, is not.
TEST_F(ShippedDigestsTest, ASettledFileThatMatchedWholeIsRemembered) {
  const std::string settled = SettledFile();
  std::string bytes;
  {
    std::ifstream in(settled, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_FALSE(bytes.empty());
  ASSERT_LT(bytes.size(), kKeyBlockLength);  // a sampled reading of it is whole and matches too
  Write(resources + "/interface/Keyed.xml", bytes);
  ASSERT_TRUE(MakeKeys());
  ASSERT_TRUE(Start());
  const FileDigest digest = *create_key_from_file(settled, 0);
  const struct Case {
    const char* what;
    bool (*check)(const std::string& path);
    bool passes;
    bool remembered;
  } cases[] = {
      {"hashed whole", [](const std::string& path) { return CheckFileKey("Keyed.xml", path, 0); }, true,
       true},
      {"read whole",
       [](const std::string& path) {
         std::string read;
         return ReadCheckedFile("Keyed.xml", path, read);
       },
       true, true},
      {"sampled", [](const std::string& path) { return CheckFileKey("Keyed.xml", path, 1); }, true, false},
      {"sampled a block apart",
       [](const std::string& path) { return CheckFileKey("Keyed.xml", path, std::int32_t(kKeyBlockLength)); },
       true, false},
      {"under another key", [](const std::string& path) { return CheckFileKey("Palette.xml", path, 0); },
       false, false},
      {"read under another key",
       [](const std::string& path) {
         std::string read;
         return ReadCheckedFile("Palette.xml", path, read);
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(VerifiedFilesRecordPath());
    EXPECT_EQ(c.check(settled), c.passes);
    EXPECT_EQ(SavedAndVouched(settled, digest), c.remembered);
  }
  // Remembered, it is forgotten by a check that finds it does not match.
  ASSERT_TRUE(CheckFileKey("Keyed.xml", settled, 0));
  ASSERT_TRUE(SavedAndVouched(settled, digest));
  EXPECT_FALSE(CheckFileKey("Palette.xml", settled, 0));
  EXPECT_FALSE(SavedAndVouched(settled, digest));
}

// What the record vouches for is not read for its digest again: bytes it vouches for as matching
// (here wrongly, so that a hashing would show) pass a whole check and come back from a whole read;
// a sampled check never trusts it and hashes them.
TEST_F(ShippedDigestsTest, WhatTheRecordVouchesForIsNotHashedAgain) {
  ASSERT_TRUE(MakeKeys());
  ASSERT_TRUE(Start());
  const std::string path = home.root() + "/vouched";
  Write(path, "<palette/>, not as shipped");
  const struct Case {
    const char* what;
    std::int32_t stride;  // -1: read whole
    bool passes;
  } cases[] = {
      {"hashed whole", 0, true},
      {"read whole", -1, true},
      {"sampled", 1, false},
      {"sampled a block apart", std::int32_t(kKeyBlockLength), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(SaveVerifiedFiles());  // the next check reads the record anew
    RememberAsSettled(path, create_key_from_bytes("<palette/>"));
    if (c.stride >= 0) {
      EXPECT_EQ(CheckFileKey("Palette.xml", path, c.stride), c.passes);
    } else {
      std::string read;
      EXPECT_EQ(ReadCheckedFile("Palette.xml", path, read), c.passes);
      EXPECT_EQ(read, c.passes ? "<palette/>, not as shipped" : "");
    }
  }
}

// A path the record vouched for that is no longer a plain file is vouched for no more: it fails
// its check (a named pipe in its place never holds it up).
TEST_F(ShippedDigestsTest, AVouchedPathThatIsNoLongerAPlainFileFails) {
  ASSERT_TRUE(MakeKeys());
  ASSERT_TRUE(Start());
  const FileDigest digest = create_key_from_bytes("<palette/>");
  const struct Case {
    const char* what;
    void (*replace)(const std::string& path);
  } cases[] = {
      {"removed", [](const std::string& path) { fs::remove(path); }},
      {"a folder now",
       [](const std::string& path) {
         fs::remove(path);
         fs::create_directory(path);
       }},
      {"a named pipe now",
       [](const std::string& path) {
         fs::remove(path);
         ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = home.root() + "/gone" + std::to_string(n++);
    Write(path, "<palette/>");
    ASSERT_TRUE(SaveVerifiedFiles());
    RememberAsSettled(path, digest);
    ASSERT_TRUE(CheckFileKey("Palette.xml", path, 0));
    c.replace(path);
    EXPECT_FALSE(CheckFileKey("Palette.xml", path, 0));
    fs::remove_all(path);
  }
}

// The key a compiled string file holds for its source: the size and hash of the XML's bytes.
FileDigest CompiledSourceKey(const std::string& xml) {
  std::ifstream in(xml + Vonti::Tessary::Framework::String::Table::kCompiledSuffix, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  FileDigest key{};
  if (bytes.size() >= 24) std::copy_n(bytes.begin() + 8, 16, key.begin());
  return key;
}

// A settled string file whose compiled form matched is remembered in the record, under the key
// the compiled form holds for it, as the shipped files are.
TEST_F(ShippedDigestsTest, AStringFileThatMatchedItsCompiledFormIsRemembered) {
  using Vonti::Tessary::Framework::String::Table;
  const std::string xml = Settled(BinaryDir() + "/resources/locale/en/StringData.xml");
  ASSERT_TRUE(fs::exists(xml + Table::kCompiledSuffix));
  ASSERT_TRUE(SaveVerifiedFiles());
  fs::remove(VerifiedFilesRecordPath());
  KeepStringSourcesInTheRecord();
  Table table;
  ASSERT_TRUE(table.load(xml));
  EXPECT_TRUE(SavedAndVouched(xml, CompiledSourceKey(xml)));
}

// A string file the record vouches for is not read again: its compiled form is taken on the
// record's word (here wrongly, so that a reading would show); without the record's word for the
// file as it is now, the XML is read, found changed and its own strings are taken.
TEST_F(ShippedDigestsTest, AStringFileTheRecordVouchesForIsNotReadAgain) {
  using Vonti::Tessary::Framework::String::Table;
  const std::string xml = home.root() + "/strings/Strings.xml";
  const std::string was = R"(<root><category key="S"/><string key="K" value="compiled"/></root>)";
  const std::string now = R"(<root><category key="S"/><string key="K" value="as the XML now says"/></root>)";
  const struct Case {
    const char* what;
    void (*record)(const std::string& xml, const FileDigest& key);
    const wchar_t* read;
  } cases[] = {
      {"vouched for as it is",
       [](const std::string& xml, const FileDigest& key) { RememberAsSettled(xml, key); }, L"compiled"},
      {"vouched for under another key",
       [](const std::string& xml, const FileDigest&) { RememberAsSettled(xml, FileDigest{}); },
       L"as the XML now says"},
      {"changed since it was vouched for",
       [](const std::string& xml, const FileDigest& key) {
         RememberAsSettled(xml, key);
         Write(xml, R"(<root><category key="S"/><string key="K" value="as the XML now says"/></root>)");
       },
       L"as the XML now says"},
      {"not in the record", [](const std::string&, const FileDigest&) {}, L"as the XML now says"},
  };
  KeepStringSourcesInTheRecord();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(xml, was);
    {
      Table alone;
      ASSERT_TRUE(alone.load(xml));
      ASSERT_TRUE(alone.writeCompiled(xml + Table::kCompiledSuffix, was));
    }
    const FileDigest key = CompiledSourceKey(xml);
    Write(xml, now);
    ASSERT_TRUE(SaveVerifiedFiles());  // the next load reads the record anew
    fs::remove(VerifiedFilesRecordPath());
    c.record(xml, key);
    Table table;
    ASSERT_TRUE(table.load(xml));
    EXPECT_EQ(table.getString(L"S", L"K"), c.read);
  }
}

// The cache folder is made only for a record with something to write: checks that find nothing to
// keep, or only what the record already holds, leave the user's cache folder as it was.
TEST_F(ShippedDigestsTest, ChecksThatKeepNothingNewMakeNoCacheFolder) {
  const std::string settled = SettledFile();
  std::string bytes;
  {
    std::ifstream in(settled, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  Write(resources + "/interface/Keyed.xml", bytes);
  ASSERT_TRUE(MakeKeys());
  ASSERT_TRUE(Start());
  const std::string cache = home.root() + "/cache";
  const struct Case {
    const char* what;
    bool (*check)(const std::string& folder, const std::string& settled);
    bool makes;
  } cases[] = {
      {"files written just now",
       [](const std::string& folder, const std::string&) {
         return CheckFileKey("Palette.xml", folder + "/interface/Palette.xml", 0) &&
                CheckFileKey("Upper.XML", folder + "/interface/Upper.XML", 0);
       },
       false},
      {"a file that does not match",
       [](const std::string&, const std::string& settled) {
         return !CheckFileKey("Palette.xml", settled, 0);
       },
       false},
      {"a file with no key",
       [](const std::string&, const std::string& settled) {
         return !CheckFileKey("Missing.xml", settled, 0);
       },
       false},
      {"a file that is missing",
       [](const std::string& folder, const std::string&) {
         return !CheckFileKey("Palette.xml", folder + "/missing", 0);
       },
       false},
      {"a settled file sampled",
       [](const std::string&, const std::string& settled) { return CheckFileKey("Keyed.xml", settled, 1); },
       false},
      {"a settled file hashed whole",
       [](const std::string&, const std::string& settled) { return CheckFileKey("Keyed.xml", settled, 0); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(SaveVerifiedFiles());
    fs::remove_all(cache);
    EXPECT_TRUE(c.check(resources, settled));
    EXPECT_FALSE(fs::exists(cache)) << "not while checking";
    EXPECT_TRUE(SaveVerifiedFiles());
    EXPECT_EQ(fs::exists(cache), c.makes);
    EXPECT_EQ(fs::exists(VerifiedFilesRecordPath()), c.makes);
  }
  // What the record already holds, found again, is nothing new to write.
  fs::remove_all(cache);
  RememberAsSettled(settled, *create_key_from_file(settled, 0));
  ASSERT_TRUE(SaveVerifiedFiles());  // the next check reads the record anew
  ASSERT_TRUE(CheckFileKey("Keyed.xml", settled, 0));
  fs::remove_all(cache);
  EXPECT_TRUE(SaveVerifiedFiles());
  EXPECT_FALSE(fs::exists(cache));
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
