// Saving a document to its file: the file holds exactly the stream the writer makes; a disk that
// fills up during the write and a folder that cannot take the file both end in their alert with the
// old file byte for byte as it was and no temporary file left beside it.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ScratchRoot.h"
#include "base/ResourceStore.h"
#include "document_test_support.h"
#include "documents/DocumentsHooks.h"
#include "documents/riff/RiffWrite.h"
#include "documents/saving/SaveFile.h"
#include "kvcore/files/KVByteStreams.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"

namespace fs = std::filesystem;

namespace {

using namespace doctest;

// The hooks are plain functions that capture nothing, so they find the running test's lists
// through these two pointers, which SetUp sets.
std::vector<short>* g_alerts = nullptr;
std::vector<std::string>* g_messages = nullptr;

// Holds a document aimed at saved.riff in an empty folder and records every alert and message box
// in order, so a test can check exactly what the user would have been told.
class SaveToFile : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::canonical(ScratchRoot()) / ("jot-save-" + std::to_string(::getpid()));
    fs::create_directories(root_);
    g_alerts = &alerts_;
    g_messages = &messages_;
    // The pixel's index v * 40 + h is multiplied by 0x010203 and cut to 24 bits: row 1, column 2
    // has index 42 and becomes 0x2A547E. The factor is odd, so no two of the 1200 pixels are
    // equal.
    doc_ =
        MakeDocument(30, 40, [](short v, short h) { return uint32_t(v * 40 + h) * 0x00010203u & 0xFFFFFF; });
    Point(root_.string() + "/", "saved.riff");
  }
  void TearDown() override {
    // Covers a test that ended early with failing functions still installed; they would otherwise
    // stay for the tests that follow.
    platform::SetAtomicWriteIO(nullptr);
    if (doc_) doc_->Dispose();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void Point(std::string const& folder, std::string const& name) {
    TKVStringUTF8 f, n;
    f.FromCPtr(folder.c_str());
    n.FromCPtr(name.c_str());
    doc_->setPathPOSIX(f);
    doc_->setFileName(n);
  }
  Bytes Read(fs::path const& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // A folder is listed in no fixed order, so compare the result directly only where at most one
  // entry is expected.
  std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (auto const& e : fs::directory_iterator(root_)) names.push_back(e.path().filename().string());
    return names;
  }

  fs::path root_;
  canvas* doc_ = nullptr;
  std::vector<short> alerts_;
  std::vector<std::string> messages_;
  // Both hooks are declared after the lists they fill and so are destroyed before them. They are
  // still in place while TearDown disposes of the document.
  ScopedHook<void (*)(short)> alert_{picture_hooks().stop_alert, [](short id) { g_alerts->push_back(id); }};
  ScopedHook<short (*)(std::string const&, MessageBoxType)> box_{
      documents_hooks().message_box, [](std::string const& key, MessageBoxType) -> short {
        g_messages->push_back(key);
        return 1;
      }};
};

TEST_F(SaveToFile, TheFileHoldsTheWritersStream) {
  // save_data and write_RIFF return false on success; the failure tests expect true.
  ASSERT_FALSE(save_data(doc_, true, false));
  TKVMemoryStream memory;
  // Writes the same document with no file involved, giving the bytes the saved file must equal.
  ASSERT_FALSE(write_RIFF(&memory, doc_, true, false, true));
  EXPECT_EQ(Read(root_ / "saved.riff"), memory.bytes());
  EXPECT_EQ(Entries(), std::vector<std::string>{"saved.riff"});
  EXPECT_TRUE(alerts_.empty());
}

ssize_t DiskFull(int, void const*, size_t) {
  errno = ENOSPC;
  return -1;
}

TEST_F(SaveToFile, AFullDiskKeepsTheOldFileWhole) {
  Bytes const old = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
  std::ofstream(root_ / "saved.riff", std::ios::binary).write(reinterpret_cast<char const*>(old.data()), 8);
  platform::AtomicWriteIO io = platform::GetAtomicWriteIO();
  io.write = DiskFull;
  platform::SetAtomicWriteIO(&io);
  EXPECT_TRUE(save_data(doc_, true, false));
  platform::SetAtomicWriteIO(nullptr);
  // Alert 22 comes second and belongs to saves over an existing file; a failed save into a new
  // file gives 20 alone.
  EXPECT_EQ(alerts_, (std::vector<short>{20, 22}));
  EXPECT_EQ(Read(root_ / "saved.riff"), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"saved.riff"}) << "no temporary file left";
}

ssize_t WriteFails(int, void const*, size_t) {
  errno = EIO;
  return -1;
}
int SyncFails(int) {
  errno = EIO;
  return -1;
}
// Closes the descriptor for real before reporting the failure, so the repeated runs do not leak
// open files.
int CloseFails(int fd) {
  ::close(fd);
  errno = EIO;
  return -1;
}
int RenameFails(char const*, char const*) {
  errno = EXDEV;
  return -1;
}

// Whichever step of putting the file on disk fails, the old file stays byte for byte, the write
// reports the full disk (and that the old file was kept), and no temporary file is left.
TEST_F(SaveToFile, EveryFailingStepKeepsTheOldFileAndLeavesNoTemporaryFile) {
  // Each entry swaps one function in a fresh copy of the table, so the steps before it run for
  // real and the failure falls exactly where it is named.
  struct Step {
    char const* name;
    void (*set)(platform::AtomicWriteIO&);
  };
  Step const steps[] = {
      {"write", [](platform::AtomicWriteIO& io) { io.write = WriteFails; }},
      {"fsync", [](platform::AtomicWriteIO& io) { io.fsync = SyncFails; }},
      {"close", [](platform::AtomicWriteIO& io) { io.close = CloseFails; }},
      {"rename", [](platform::AtomicWriteIO& io) { io.rename = RenameFails; }},
  };
  Bytes const old = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
  for (Step const& step : steps) {
    for (bool existing : {true, false}) {
      SCOPED_TRACE(std::string(step.name) + (existing ? " over a file" : " into a new file"));
      // The four steps run twice each within one test, so the alerts of the previous run must be
      // dropped and its file removed. Removing a file that is not there is no error.
      alerts_.clear();
      fs::remove(root_ / "saved.riff");
      if (existing)
        std::ofstream(root_ / "saved.riff", std::ios::binary)
            .write(reinterpret_cast<char const*>(old.data()), 7);
      platform::AtomicWriteIO io = platform::GetAtomicWriteIO();
      step.set(io);
      platform::SetAtomicWriteIO(&io);
      EXPECT_TRUE(save_data(doc_, true, false));
      platform::SetAtomicWriteIO(nullptr);
      EXPECT_EQ(alerts_, (existing ? std::vector<short>{20, 22} : std::vector<short>{20}));
      if (existing) {
        EXPECT_EQ(Read(root_ / "saved.riff"), old);
        EXPECT_EQ(Entries(), std::vector<std::string>{"saved.riff"});
      } else {
        // With no earlier file, an empty folder rules out both a half-written target and a
        // temporary file.
        EXPECT_TRUE(Entries().empty());
      }
    }
  }
}

TEST_F(SaveToFile, ReplacingAFileKeepsItsPermissions) {
  std::ofstream(root_ / "saved.riff") << "old";
  // 0640 is neither the 0600 that mkstemp gives a new file nor the 0644 of a common umask, so it
  // can only have been carried over from the old file.
  fs::permissions(root_ / "saved.riff", fs::perms(0640));
  ASSERT_FALSE(save_data(doc_, true, false));
  EXPECT_EQ(fs::status(root_ / "saved.riff").permissions() & fs::perms::all, fs::perms(0640));
  // The old content was 3 bytes, so a size above 64 proves that the file was replaced.
  EXPECT_GT(fs::file_size(root_ / "saved.riff"), 64u);
}

TEST_F(SaveToFile, TheFileStreamPatchesEarlierBytesAndCommitsOnlyWhenAsked) {
  std::string const target = (root_ / "patched").string();
  {
    auto file = SaveFileStream::Open(target);
    ASSERT_TRUE(file);
    file->write("abcdef", 6);
    // Traced: "abcdef" with XY written at 2 becomes "abXYef" and leaves the position at 4. Seeking
    // to the end gives 6, and "!" makes seven bytes.
    file->seek(2, TKViostream::beg);
    file->write("XY", 2);
    EXPECT_EQ(file->tell(), 4);
    file->seek(0, TKViostream::end);
    file->write("!", 1);
    // The bytes gather in a temporary file in the target's own folder; the target's name appears
    // only with Commit.
    EXPECT_EQ(Entries().size(), 1u) << "only the temporary file";
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(file->Commit());
    EXPECT_FALSE(file->Failed());
  }
  EXPECT_EQ(Read(target), (Bytes{'a', 'b', 'X', 'Y', 'e', 'f', '!'}));
  {
    // This stream goes out of scope without Commit, which must drop "gone" along with its
    // temporary file.
    auto file = SaveFileStream::Open(target);
    ASSERT_TRUE(file);
    file->write("gone", 4);
    char c;
    EXPECT_TRUE(file->read(&c, 1).fail()) << "written bytes are not read back";
  }
  EXPECT_EQ(Read(target), (Bytes{'a', 'b', 'X', 'Y', 'e', 'f', '!'}))
      << "an uncommitted write changes nothing";
  EXPECT_EQ(Entries(), std::vector<std::string>{"patched"});
  EXPECT_FALSE(SaveFileStream::Open((root_ / "missing" / "x").string()));
}

TEST_F(SaveToFile, AFolderThatIsNotThereChangesNothing) {
  std::ofstream(root_ / "a-file") << "x";
  // The first folder does not exist, and the second is an ordinary file used as a folder. Both
  // saves must fail without creating "missing" or touching a-file.
  for (std::string folder : {root_.string() + "/missing/", root_.string() + "/a-file/"}) {
    Point(folder, "saved.riff");
    EXPECT_TRUE(save_data(doc_, true, false)) << folder;
    EXPECT_EQ(Entries(), std::vector<std::string>{"a-file"});
    EXPECT_EQ(Read(root_ / "a-file"), (Bytes{'x'}));
  }
}

TEST_F(SaveToFile, AFolderThatCannotBeWrittenSaysTheFileCouldNotBeCreated) {
  if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the super-user";
  Bytes const old = {'k', 'e', 'p', 't'};
  std::ofstream(root_ / "saved.riff", std::ios::binary).write(reinterpret_cast<char const*>(old.data()), 4);
  // Without write permission on the folder no temporary file can be made in it, although the old
  // file itself could still be written. The save must fail rather than fall back to overwriting
  // that file.
  fs::permissions(root_, fs::perms(0555));
  EXPECT_TRUE(save_data(doc_, true, false));
  // Put back before the checks, because TearDown cannot delete the folder's contents without write
  // permission.
  fs::permissions(root_, fs::perms(0755));
  // Here the message box speaks; the numbered alerts belong to failures after the temporary file
  // was opened.
  EXPECT_EQ(messages_, std::vector<std::string>{"Error Messages|File could not be created"});
  EXPECT_EQ(Read(root_ / "saved.riff"), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"saved.riff"});
}

TEST_F(SaveToFile, ADocumentWithoutAFileNameSaysTheFileCouldNotBeCreated) {
  Point(root_.string() + "/", "");
  EXPECT_TRUE(save_data(doc_, true, false));
  // The same message as for a folder that cannot be written, and again nothing is left in the
  // folder.
  EXPECT_EQ(messages_, std::vector<std::string>{"Error Messages|File could not be created"});
  EXPECT_TRUE(Entries().empty());
}

}  // namespace
