// The settings writer must never lose the old file: whichever step of the write fails, the file
// keeps its old bytes and no temporary file is left in its folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "base/ResourceStore.h"

namespace fs = std::filesystem;
using namespace platform;
using Bytes = std::vector<std::uint8_t>;

namespace {

enum class Step { kWrite, kShortWriteThenError, kNoProgress, kFsync, kClose, kRename };

// The step to fail, read by the replacement calls (plain functions, so the seam stays a table).
Step g_failing = Step::kWrite;
bool g_wroteOnce = false;

ssize_t FailingWrite(int fd, const void* buf, size_t n) {
  if (g_failing == Step::kWrite) return errno = EIO, -1;
  if (g_failing == Step::kNoProgress) return 0;
  if (g_failing == Step::kShortWriteThenError) {
    if (g_wroteOnce) return errno = ENOSPC, -1;
    g_wroteOnce = true;
    return ::write(fd, buf, n > 1 ? n / 2 : n);
  }
  return ::write(fd, buf, n);
}
int FailingFsync(int fd) { return g_failing == Step::kFsync ? (errno = EIO, -1) : ::fsync(fd); }
int FailingClose(int fd) {
  // The descriptor is released either way, as close(2) does on Linux.
  int r = ::close(fd);
  return g_failing == Step::kClose ? (errno = EIO, -1) : r;
}
int FailingRename(const char* from, const char* to) {
  return g_failing == Step::kRename ? (errno = EXDEV, -1) : ::rename(from, to);
}
const AtomicWriteIO kFailingIO{FailingWrite, FailingFsync, FailingClose, FailingRename};

// Installs the failing calls for one step and restores the system ones on every way out.
class FailingWriteScope {
 public:
  explicit FailingWriteScope(Step step) {
    g_failing = step;
    g_wroteOnce = false;
    SetAtomicWriteIO(&kFailingIO);
  }
  ~FailingWriteScope() { SetAtomicWriteIO(nullptr); }
  FailingWriteScope(const FailingWriteScope&) = delete;
  FailingWriteScope& operator=(const FailingWriteScope&) = delete;
};

Bytes FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FolderNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  return names;
}

struct FailureCase {
  const char* name;
  Step step;
};

class SettingsWriteFailure : public ::testing::TestWithParam<FailureCase> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("settings-write-failure-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = dir_ / "settings.rsrc";
    ResourceFileImage image;
    image.entries.push_back({MakeResType("PREF"), 128, 0, std::nullopt, {1, 2, 3, 4}});
    ASSERT_EQ(SerializeResourceFile(image, oldBytes_), kResOK);
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(oldBytes_.data()), std::streamsize(oldBytes_.size()));
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  fs::path path_;
  Bytes oldBytes_;
};

TEST_P(SettingsWriteFailure, WriteAtomicallyKeepsTheOldFileAndLeavesNoTemp) {
  const Bytes replacement(200000, 0x5a);  // large enough to need several writes
  {
    FailingWriteScope failing(GetParam().step);
    EXPECT_NE(WriteFileAtomically(path_.string(), replacement), kResOK);
  }
  EXPECT_EQ(FileBytes(path_), oldBytes_);
  EXPECT_EQ(FolderNames(dir_), std::vector<std::string>{"settings.rsrc"});
  // With the system calls back the same write goes through.
  EXPECT_EQ(WriteFileAtomically(path_.string(), replacement), kResOK);
  EXPECT_EQ(FileBytes(path_), replacement);
}

TEST_P(SettingsWriteFailure, UpdateFileReportsTheErrorAndKeepsTheChangeForLater) {
  ResourceStore store;
  const std::int16_t file = store.OpenFile(path_.string());
  ASSERT_GT(file, 0);
  auto pref = store.Get(MakeResType("PREF"), 128);
  ASSERT_TRUE(pref);
  pref->data = {9, 9};
  ASSERT_EQ(store.MarkChanged(pref), kResOK);
  {
    FailingWriteScope failing(GetParam().step);
    EXPECT_NE(store.UpdateFile(file), kResOK);
    EXPECT_NE(store.CloseFile(file), kResOK);  // stays open: the change is not lost
  }
  EXPECT_EQ(FileBytes(path_), oldBytes_);
  EXPECT_EQ(FolderNames(dir_), std::vector<std::string>{"settings.rsrc"});
  ASSERT_EQ(store.CloseFile(file), kResOK);

  ResourceStore again;
  ASSERT_GT(again.OpenFile(path_.string()), 0);
  EXPECT_EQ(again.Get(MakeResType("PREF"), 128)->data, (Bytes{9, 9}));
}

INSTANTIATE_TEST_SUITE_P(EachStep, SettingsWriteFailure,
                         ::testing::Values(FailureCase{"write", Step::kWrite},
                                           FailureCase{"short_write", Step::kShortWriteThenError},
                                           FailureCase{"no_progress", Step::kNoProgress},
                                           FailureCase{"fsync", Step::kFsync},
                                           FailureCase{"close", Step::kClose},
                                           FailureCase{"rename", Step::kRename}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
