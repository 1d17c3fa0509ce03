// The record of shipped files that matched their keys: what it vouches for, what makes it stop
// vouching, and what a damaged record does.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "TempDataHome.h"
#include "workspace/VerifiedFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr FileStamp kStamp{2049, 131077, 157582, 1'700'000'000'123'456'789, 1'700'000'000'223'456'789};
const FileDigest kDigest{0xd4, 0x1d, 0x8c, 0xd9, 0x8f, 0x00, 0xb2, 0x04,
                         0xe9, 0x80, 0x09, 0x98, 0xec, 0xf8, 0x42, 0x7e};
// Long after the file's last change.
constexpr std::int64_t kLater = kStamp.changed_ns + 3'600'000'000'000;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(VerifiedFiles, VouchesOnlyForTheSameFileStampAndDigest) {
  TempDataHome home;
  const std::string store = home.root() + "/record";
  {
    VerifiedFiles record(store);
    record.remember("/res/Papers", kStamp, kDigest, kLater);
    ASSERT_TRUE(record.save());
  }
  const VerifiedFiles record(store);  // as the next launch reads it
  const auto changed = [](auto edit) {
    FileStamp s = kStamp;
    edit(s);
    return s;
  };
  FileDigest otherDigest = kDigest;
  otherDigest[15] ^= 1;
  const struct Case {
    const char* what;
    std::string path;
    FileStamp stamp;
    FileDigest digest;
    bool vouched;
  } cases[] = {
      {"unchanged", "/res/Papers", kStamp, kDigest, true},
      {"another file", "/res/Gradients", kStamp, kDigest, false},
      {"moved to another device", "/res/Papers", changed([](FileStamp& s) { s.device++; }), kDigest, false},
      {"replaced by another file", "/res/Papers", changed([](FileStamp& s) { s.inode++; }), kDigest, false},
      {"grown", "/res/Papers", changed([](FileStamp& s) { s.size++; }), kDigest, false},
      {"written a nanosecond later", "/res/Papers", changed([](FileStamp& s) { s.modified_ns++; }), kDigest,
       false},
      {"its times set back after a write", "/res/Papers", changed([](FileStamp& s) { s.changed_ns++; }),
       kDigest, false},
      {"a new key for it", "/res/Papers", kStamp, otherDigest, false},
  };
  for (const Case& c : cases) EXPECT_EQ(record.vouches(c.path, c.stamp, c.digest), c.vouched) << c.what;
}

// A write within the file system's clock tick could leave the stamp as it was: a file changed
// that recently is hashed again next time.
TEST(VerifiedFiles, AFileChangedJustNowIsNotRemembered) {
  const struct Case {
    const char* what;
    std::int64_t now;
    bool kept;
  } cases[] = {
      {"changed just now", kStamp.changed_ns + 1, false},
      {"changed just under the settling time ago", kStamp.changed_ns + VerifiedFiles::kSettleNs - 1, false},
      {"changed the settling time ago", kStamp.changed_ns + VerifiedFiles::kSettleNs, true},
      {"a clock set back", kStamp.changed_ns - 1'000'000'000'000, false},
  };
  for (const Case& c : cases) {
    VerifiedFiles record("");
    record.remember("/res/Papers", kStamp, kDigest, kLater);
    record.remember("/res/Papers", kStamp, kDigest, c.now);
    EXPECT_EQ(record.vouches("/res/Papers", kStamp, kDigest), c.kept) << c.what;
  }
  // A modification time in the future (set by hand) is as recent as can be.
  FileStamp future = kStamp;
  future.modified_ns = kLater + 1;
  VerifiedFiles record("");
  record.remember("/res/Papers", future, kDigest, kLater);
  EXPECT_FALSE(record.vouches("/res/Papers", future, kDigest));
}

TEST(VerifiedFiles, IsWrittenOnlyWhenItChanged) {
  TempDataHome home;
  const std::string store = home.root() + "/record";
  VerifiedFiles nothing(store);
  EXPECT_TRUE(nothing.save());
  EXPECT_FALSE(fs::exists(store)) << "nothing to keep";
  {
    VerifiedFiles record(store);
    record.remember("/res/Papers", kStamp, kDigest, kLater);
    record.remember("/res/with space/Weaves", kStamp, kDigest, kLater);
    ASSERT_TRUE(record.save());
  }
  const std::string written = Read(store);
  // The same again, and a file forgotten that was never there: the file is not touched.
  fs::last_write_time(store, fs::last_write_time(store) - std::chrono::hours(1));
  const auto before = fs::last_write_time(store);
  {
    VerifiedFiles record(store);
    record.remember("/res/Papers", kStamp, kDigest, kLater);
    record.forget("/res/Gradients");
    EXPECT_FALSE(record.unsaved());
    EXPECT_TRUE(record.save());
  }
  EXPECT_EQ(fs::last_write_time(store), before);
  EXPECT_EQ(Read(store), written);
  // A remembered file found with another stamp or digest is something to write.
  for (const auto& [stamp, digest] : {std::pair{FileStamp{kStamp.device, kStamp.inode + 1, kStamp.size,
                                                          kStamp.modified_ns, kStamp.changed_ns},
                                                kDigest},
                                      std::pair{kStamp, FileDigest{}}}) {
    VerifiedFiles record(store);
    record.remember("/res/Papers", stamp, digest, kLater);
    EXPECT_TRUE(record.unsaved());
  }
  // Forgetting one writes the rest.
  {
    VerifiedFiles record(store);
    record.forget("/res/Papers");
    ASSERT_TRUE(record.save());
  }
  const VerifiedFiles after(store);
  EXPECT_FALSE(after.vouches("/res/Papers", kStamp, kDigest));
  EXPECT_TRUE(after.vouches("/res/with space/Weaves", kStamp, kDigest));
  // A path that cannot be one line is never remembered.
  VerifiedFiles record(store);
  record.remember("/res/two\nlines", kStamp, kDigest, kLater);
  EXPECT_FALSE(record.vouches("/res/two\nlines", kStamp, kDigest));
}

// A damaged record vouches for nothing it cannot read, and the lines it can read still count.
TEST(VerifiedFiles, ADamagedRecordVouchesOnlyForWhatItReadsWhole) {
  TempDataHome home;
  const std::string store = home.root() + "/record";
  const std::string good =
      "d41d8cd98f00b204e9800998ecf8427e 2049 131077 157582 1700000000123456789 1700000000223456789 "
      "/res/Papers\n";
  const struct Case {
    const char* what;
    std::string text;
    bool vouched;
  } cases[] = {
      {"whole", "jotterine verified files 1\n" + good, true},
      {"no header", good, false},
      {"another layout", "jotterine verified files 2\n" + good, false},
      {"cut off", "jotterine verified files 1\n" + good.substr(0, good.size() - 1), false},
      {"short digest", "jotterine verified files 1\n" + good.substr(1), false},
      {"digest not hex", "jotterine verified files 1\nz41d8cd98f00b204e9800998ecf8427e" + good.substr(32),
       false},
      {"a number not a number",
       "jotterine verified files 1\n" + good.substr(0, 33) + "x049" + good.substr(37), false},
      {"no path",
       "jotterine verified files 1\nd41d8cd98f00b204e9800998ecf8427e 2049 131077 157582 1700000000123456789 "
       "1700000000223456789\n",
       false},
      {"among damaged lines", "jotterine verified files 1\ngarbage\n\n" + good + "d41d8 1 2\n", true},
      {"empty", "", false},
      {"binary", std::string("\0\xff\n\x01", 4), false},
  };
  for (const Case& c : cases) {
    Write(store, c.text);
    const VerifiedFiles record(store);
    EXPECT_EQ(record.vouches("/res/Papers", kStamp, kDigest), c.vouched) << c.what;
  }
  // One that vouches for nothing is written anew once a file is remembered.
  Write(store, "garbage");
  VerifiedFiles record(store);
  record.remember("/res/Papers", kStamp, kDigest, kLater);
  ASSERT_TRUE(record.save());
  EXPECT_EQ(Read(store), "jotterine verified files 1\n" + good);
}

// A folder or a named pipe where the record belongs is not waited on: nothing is vouched for,
// and a folder is not written over.
TEST(VerifiedFiles, ARecordThatIsNoPlainFileVouchesForNothing) {
  TempDataHome home;
  const std::string folder = home.root() + "/folder", pipe = home.root() + "/pipe";
  fs::create_directory(folder);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& store : {folder, pipe}) {
    VerifiedFiles record(store);
    EXPECT_FALSE(record.vouches("/res/Papers", kStamp, kDigest)) << store;
  }
  VerifiedFiles record(folder);
  record.remember("/res/Papers", kStamp, kDigest, kLater);
  EXPECT_FALSE(record.save());
  EXPECT_TRUE(fs::is_directory(folder));
}

// The stamp's times are the file's own to the nanosecond, on the clock StampClockNow reads: a
// modification time set to chosen seconds and nanoseconds comes back as such, and the settling rule
// counts from it.
TEST(VerifiedFiles, TheStampsTimesAreTheFilesToTheNanosecond) {
  TempDataHome home;
  const std::string path = home.root() + "/file";
  Write(path, "12345");
  const auto clock = [] {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  const std::int64_t start = clock();
  const std::int64_t inAnHour = start / 1'000'000'000 + 3600;
  const struct Case {
    std::int64_t sec;
    long nsec;
  } cases[] = {
      {1'700'000'000, 123'456'789}, {1'700'000'000, 0}, {1'700'000'000, 999'999'999}, {1, 1},
      {inAnHour, 500'000'000},      {inAnHour + 1, 7},
  };
  for (const Case& c : cases) {
    const std::int64_t modified = c.sec * 1'000'000'000 + c.nsec;
    SCOPED_TRACE(std::to_string(c.sec) + " s " + std::to_string(c.nsec) + " ns");
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(c.sec), c.nsec}};
    const std::int64_t before = clock();
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(file);
    const std::optional<FileStamp> stamp = StampOf(file);
    std::fclose(file);
    const std::int64_t now = StampClockNow();
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->modified_ns, modified);
    // The change time is now, as the file system's coarser clock has it.
    EXPECT_LE(stamp->changed_ns, now);
    EXPECT_GT(stamp->changed_ns, before - VerifiedFiles::kSettleNs);
    EXPECT_LE(before, now);
    EXPECT_LE(now, clock());
    // Settled once both times are the settling time past.
    const std::int64_t settled = std::max(modified, stamp->changed_ns) + VerifiedFiles::kSettleNs;
    for (const std::int64_t at : {settled - 1, settled, settled + 1}) {
      VerifiedFiles record("");
      record.remember(path, *stamp, kDigest, at);
      EXPECT_EQ(record.vouches(path, *stamp, kDigest), at >= settled) << at - settled;
    }
  }
}

TEST(VerifiedFiles, TheStampIsTheOpenFiles) {
  TempDataHome home;
  const std::string path = home.root() + "/file";
  Write(path, "12345");
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(file);
  const std::optional<FileStamp> stamp = StampOf(file);
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->size, 5u);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(stamp->inode, std::uint64_t(st.st_ino));
  // Another file put in its place has its own stamp; the open one is still the file it was.
  Write(path + ".new", "54321");
  fs::rename(path + ".new", path);
  std::FILE* replaced = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(replaced);
  EXPECT_NE(StampOf(replaced)->inode, stamp->inode);
  EXPECT_EQ(StampOf(file)->inode, stamp->inode);
  std::fclose(replaced);
  std::fclose(file);
  EXPECT_FALSE(StampOf(nullptr));
}

}  // namespace
