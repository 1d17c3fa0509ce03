/*
 * Checks folder walking, recursive removal, the trash, the per-user folders, path conversion and
 * volume figures against a real file system. Tests build a small tree with the ScratchFolder
 * helpers, call the library, then look at the outcome through std::filesystem, plain streams or
 * statvfs. Walk drives an iterator to its end and turns the entries into a list of names that can
 * be compared whole. EnvVar points HOME and the XDG variables into the scratch folder and puts the
 * old values back at scope end, so the user's own folders stay out of the tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>
#include <sys/statvfs.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <set>
#include <vector>

#include "file_fixture.h"
#include "kvcore/files/KVFile.h"
#include "kvcore/files/KVVolume.h"

namespace {

// First and Next refill the same file object, and More says whether the last step produced an
// entry, so it is asked before the entry is read. Folders get a trailing slash: a file a.jpg and a
// folder c give "a.jpg" and "c/". Names keep the iterator's order, so comparing lists also checks
// the order.
std::vector<std::string> Walk(TKVFileIterator& it) {
  std::vector<std::string> names;
  FileHandle entry;
  for (it.First(entry.p); it.More(); it.Next(entry.p)) {
    TKVStringUTF8 name;
    entry->GetFileName(name);
    names.push_back(Str(name) + (entry->IsDirectory() ? "/" : ""));
  }
  return names;
}

// Sets an environment variable for the test's duration.
class EnvVar {
 public:
  EnvVar(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    // had_ keeps a variable that was unset apart from one that was empty, so the destructor knows
    // whether to restore or unset.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvVar() {
    if (had_) ::setenv(name_, old_.c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

class Folders : public ScratchFolder {};

TEST_F(Folders, IteratorYieldsEveryEntryOnce) {
  Write("b.txt", "");
  Write("a.jpg", "");
  std::filesystem::create_directories(root_ / "c");
  std::unique_ptr<TKVFileIterator> it(TKVFileIterator::Create(U8(root_.string() + "/"), nullptr, false));
  // The entries were made in the order b, a, c but are expected sorted by name.
  EXPECT_EQ(Walk(*it), (std::vector<std::string>{"a.jpg", "b.txt", "c/"}));
  EXPECT_FALSE(it->More());
}

TEST_F(Folders, IteratorsOverOneFolderAreIndependent) {
  Write("one", "");
  Write("two", "");
  std::unique_ptr<TKVFileIterator> first(TKVFileIterator::Create(U8(root_.string() + "/"), nullptr, false));
  std::unique_ptr<TKVFileIterator> second(TKVFileIterator::Create(U8(root_.string() + "/"), nullptr, false));
  FileHandle a, b;
  first->First(a.p);
  // Both iterators now stand on their first of two entries. Walk then starts the second one again
  // through First and so still counts two, while the first must go on from where it was: one Next
  // reaches its last entry, another ends it.
  second->First(b.p);  // while the first is half way
  EXPECT_TRUE(second->More());
  EXPECT_EQ(Walk(*second).size(), 2u);
  first->Next(a.p);
  EXPECT_TRUE(first->More());
  first->Next(a.p);
  EXPECT_FALSE(first->More());
}

// One file object walks all entries: an entry the disk says nothing about
// must not keep the type of the entry before it.
TEST_F(Folders, EntriesDoNotInheritThePreviousEntrysType) {
  Write("a.jpg", "");
  Write("b.dat", "");
  // The folder is named without a trailing slash here and with one in the tests above; both forms
  // must work.
  std::unique_ptr<TKVFileIterator> it(TKVFileIterator::Create(U8(root_.string()), nullptr, false));
  FileHandle entry;
  std::vector<unsigned long> types;
  for (it->First(entry.p); it->More(); it->Next(entry.p)) {
    unsigned long type = 0;
    entry->GetPlatformFileType(type);
    types.push_back(type);
  }
  // The second is the type of a new file object.
  EXPECT_EQ(types, (std::vector<unsigned long>{KVFourCC("JPEG"), KVFourCC("TEXT")}));

  FileHandle named(Write("c.jpg", "12345"));
  // The object last stood for a five-byte .jpg. Given a path with no file behind it, it must drop
  // both the old type and the old size.
  named->SetWithFullPathName(U8(Path("missing.bin")), false);
  APIFileInfo info;
  named->CurrentFileInfo(info);
  EXPECT_EQ(info.fType, KVFourCC("TEXT"));
  EXPECT_EQ(info.fDataSize, 0u);
}

TEST_F(Folders, FilterByExtensionOrTypeKeepsFolders) {
  Write("a.jpg", "");
  Write("b.txt", "");
  Write("c.JPG", "");
  std::filesystem::create_directories(root_ / "sub");
  TKVFileType jpeg(1, "JPEG");
  // A code that starts with a dot matches the extension, ignoring case, so both a.jpg and c.JPG
  // pass.
  jpeg.AddPlatformType(KVFourCC(".JPG"));
  std::unique_ptr<TKVFileIterator> it(TKVFileIterator::Create(U8(root_.string()), &jpeg, false));
  EXPECT_EQ(Walk(*it), (std::vector<std::string>{"a.jpg", "c.JPG", "sub/"}));

  TKVFileType text(2, "Text");
  // A code without a dot matches the file's platform type: b.txt counts as TEXT, while the two
  // pictures do not. The folder passes this filter too.
  text.AddPlatformType(KVFourCC("TEXT"));
  std::unique_ptr<TKVFileIterator> byType(TKVFileIterator::Create(U8(root_.string()), &text, false));
  EXPECT_EQ(Walk(*byType), (std::vector<std::string>{"b.txt", "sub/"}));

  // Create still returns an iterator for a folder that does not exist; its walk just ends at once.
  std::unique_ptr<TKVFileIterator> none(TKVFileIterator::Create(U8(Path("missing")), nullptr, false));
  EXPECT_TRUE(Walk(*none).empty());
}

TEST_F(Folders, LinksAreFollowedOnlyWhenAsked) {
  Write("real/file.txt", "x");
  std::filesystem::create_directory_symlink(root_ / "real", root_ / "link");
  // This link makes a cycle: the scratch folder holds real, and real/loop leads back to the
  // scratch folder. A walk that entered it would never reach an end.
  std::filesystem::create_directory_symlink(root_, root_ / "real" / "loop");
  std::unique_ptr<TKVFileIterator> plain(TKVFileIterator::Create(U8(root_.string()), nullptr, false));
  // Unresolved, a link to a folder is listed as a plain entry without the slash; resolved, the
  // same link counts as a folder.
  EXPECT_EQ(Walk(*plain), (std::vector<std::string>{"link", "real/"}));
  std::unique_ptr<TKVFileIterator> resolved(TKVFileIterator::Create(U8(root_.string()), nullptr, true));
  EXPECT_EQ(Walk(*resolved), (std::vector<std::string>{"link/", "real/"}));
  // Inside real/, "loop" points back above: it is left out rather than walked.
  std::unique_ptr<TKVFileIterator> inner(TKVFileIterator::Create(U8(Path("real")), nullptr, true));
  EXPECT_EQ(Walk(*inner), (std::vector<std::string>{"file.txt"}));
}

TEST_F(Folders, RecursiveRemoveNeverFollowsLinks) {
  Write("keep/precious.txt", "mine");
  Write("doomed/inner/a.txt", "a");
  // The link sits two levels down, so the recursion itself meets it. Following it would delete
  // precious.txt, which lies outside the doomed tree.
  std::filesystem::create_directory_symlink(root_ / "keep", root_ / "doomed" / "inner" / "to-keep");
  FileHandle doomed(Path("doomed"), true);
  FileHandle notEmpty(Path("doomed"), true);
  // Without the recursive flag, a folder with content is refused, and the tree is still there for
  // the next call.
  EXPECT_NE(notEmpty->Remove(false), kKVNoErr);
  ASSERT_EQ(doomed->Remove(true), kKVNoErr);
  EXPECT_FALSE(std::filesystem::exists(Path("doomed")));
  EXPECT_EQ(Read("keep/precious.txt"), "mine");

  // A link named as a folder is removed as a link.
  std::filesystem::create_directory_symlink(root_ / "keep", root_ / "alias");
  FileHandle alias(Path("alias"), true);
  ASSERT_EQ(alias->Remove(true), kKVNoErr);
  EXPECT_EQ(Read("keep/precious.txt"), "mine");
}

// The record's deletion date is local time as YYYY-MM-DDThh:mm:ss; returns it in seconds, or -1.
std::time_t DeletionDate(const std::string& record) {
  // The newlines on both sides are part of the pattern, so the date must fill its line and the
  // line must be terminated.
  static const std::regex form("\nDeletionDate=(\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2})\n");
  std::smatch m;
  if (!std::regex_search(record, m, form)) return -1;
  std::tm local{};
  if (!::strptime(m[1].str().c_str(), "%Y-%m-%dT%H:%M:%S", &local)) return -1;
  // A negative value lets mktime work out whether daylight saving time applies. The zero from the
  // initialiser would mean standard time and put summer dates an hour off.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

TEST_F(Folders, TrashFollowsTheFreedesktopLayout) {
  EnvVar data("XDG_DATA_HOME", Path("data"));
  FileHandle first(Write("docs/note.txt", "1"));
  FileHandle second(Write("other/note.txt", "2"));
  // The record holds whole seconds, as do these two readings, so the bounds are inclusive: a
  // deletion within the same second as the reading passes.
  const std::time_t before = std::time(nullptr);
  ASSERT_EQ(first->Trash(), kKVNoErr);
  ASSERT_EQ(second->Trash(), kKVNoErr);
  const std::time_t after = std::time(nullptr);
  EXPECT_FALSE(std::filesystem::exists(Path("docs/note.txt")));
  EXPECT_EQ(Read("data/Trash/files/note.txt"), "1");
  // Both items are called note.txt, so the later one gets a number after its full name instead of
  // replacing the first.
  EXPECT_EQ(Read("data/Trash/files/note.txt.2"), "2");
  const std::string info = Read("data/Trash/info/note.txt.trashinfo");
  // rfind with position 0 can match only at the start, so this is a prefix test; the date after it
  // varies and is checked separately.
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + Path("docs/note.txt") + "\nDeletionDate=", 0), 0u) << info;
  const std::time_t when = DeletionDate(info);
  EXPECT_GE(when, before) << info;
  EXPECT_LE(when, after) << info;

  FileHandle gone(Path("nothing.txt"));
  EXPECT_EQ(gone->Trash(), kKVErrFailed);
}

// An item on another volume than the home trash goes to that volume's own
// trash ($topdir/.Trash-$uid), recorded relative to the volume's top folder:
// nothing is copied between volumes.
TEST_F(Folders, TrashOnAnotherVolumeStaysOnIt) {
  const std::filesystem::path shm = "/dev/shm";
  struct stat here {
  }, there{};
  // The test means something only if the device numbers differ, since that is what makes the two
  // folders separate volumes.
  if (::stat(root_.c_str(), &here) != 0 || ::stat(shm.c_str(), &there) != 0 || here.st_dev == there.st_dev ||
      ::access(shm.c_str(), W_OK) != 0)
    GTEST_SKIP() << "no second writable volume at /dev/shm";
  // /dev/shm is the top folder of its own volume.
  EnvVar data("XDG_DATA_HOME", Path("data"));
  // This folder is shared and lies outside the scratch folder, so the process id keeps parallel
  // runs apart, and the test removes its own files at the end.
  const std::string name = "kvfile-trash-" + std::to_string(::getpid()) + ".txt";
  const std::filesystem::path item = shm / name;
  std::ofstream(item) << "elsewhere";
  const std::filesystem::path trash = shm / (".Trash-" + std::to_string(::getuid()));

  FileHandle f(item.string());
  EXPECT_EQ(f->Trash(), kKVNoErr);
  EXPECT_FALSE(std::filesystem::exists(item));
  const std::filesystem::path kept = trash / "files" / name, info = trash / "info" / (name + ".trashinfo");
  std::ifstream keptIn(kept), infoIn(info);
  std::string content((std::istreambuf_iterator<char>(keptIn)), std::istreambuf_iterator<char>());
  std::string record((std::istreambuf_iterator<char>(infoIn)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "elsewhere");
  // The item lies directly in the volume's top folder, so its relative path is just its name.
  EXPECT_EQ(record.rfind("[Trash Info]\nPath=" + name + "\nDeletionDate=", 0), 0u) << record;
  EXPECT_NE(DeletionDate(record), -1) << record;
  EXPECT_FALSE(std::filesystem::exists(Path("data/Trash/files/" + name)));

  // The trash folder itself stays: another run may be using it.
  std::filesystem::remove(kept);
  std::filesystem::remove(info);
}

TEST_F(Folders, UserFoldersFollowTheXdgVariables) {
  // Holds for the whole test, so the defaults used below, such as .config and .local/share, also
  // land in the scratch folder.
  EnvVar home("HOME", Path("home"));
  {
    EnvVar config("XDG_CONFIG_HOME", Path("cfg"));
    TKVStringUTF8 prefs;
    ASSERT_EQ(TKVFile::GetPreferencesPath(prefs, false), kKVNoErr);
    EXPECT_EQ(Str(prefs), Path("cfg/Jotterine/"));
    EXPECT_TRUE(std::filesystem::is_directory(Path("cfg/Jotterine")));
  }
  {
    EnvVar relative("XDG_CONFIG_HOME", "relative/path");  // not valid: the default is used
    TKVStringUTF8 prefs;
    ASSERT_EQ(TKVFile::GetPreferencesPath(prefs, false), kKVNoErr);
    EXPECT_EQ(Str(prefs), Path("home/.config/Jotterine/"));
  }
  // An empty variable counts as unset, so the default under HOME is expected.
  EnvVar data("XDG_DATA_HOME", "");
  TKVStringUTF8 support;
  ASSERT_EQ(TKVFile::GetApplicationSupportPath(support), kKVNoErr);
  EXPECT_EQ(Str(support), Path("home/.local/share/Jotterine/"));
  {
    // The caches folder: named alike by both, made only by the one that makes it.
    EnvVar cache("XDG_CACHE_HOME", Path("cache"));
    TKVStringUTF8 unmade, made;
    ASSERT_EQ(TKVFile::GetCachesPathUnmade(unmade), kKVNoErr);
    EXPECT_EQ(Str(unmade), Path("cache/Jotterine/"));
    // Even the parent folder must not appear when only the name is asked for.
    EXPECT_FALSE(std::filesystem::exists(Path("cache")));
    ASSERT_EQ(TKVFile::GetCachesPath(made), kKVNoErr);
    EXPECT_EQ(Str(made), Str(unmade));
    EXPECT_TRUE(std::filesystem::is_directory(Path("cache/Jotterine")));
  }

  TKVStringUTF8 exe, folder;
  ASSERT_EQ(TKVFile::GetAppPath(exe, true), kKVNoErr);
  ASSERT_EQ(TKVFile::GetAppPath(folder, false), kKVNoErr);
  // The folder comes back without a trailing slash, unlike the per-user paths above, so one is
  // added before the prefix test.
  EXPECT_EQ(Str(exe).rfind(Str(folder) + "/", 0), 0u);
}

TEST(Paths, HfsFormRoundTrips) {
  TKVString255 hfs;
  ASSERT_EQ(TKVFile::ConvertPOSIXtoHFS(U8("/Users/me/a:b.txt"), hfs), kKVNoErr);
  // The two separators trade places: each slash becomes a colon, and the colon inside the name
  // a:b.txt becomes a slash. That keeps the name distinguishable from a path and lets the way back
  // restore it exactly.
  EXPECT_EQ(std::string(hfs), ":Users:me:a/b.txt");
  TKVStringUTF8 posix;
  ASSERT_EQ(TKVFile::ConvertHFStoPOSIX(hfs, posix), kKVNoErr);
  EXPECT_EQ(Str(posix), "/Users/me/a:b.txt");
}

TEST_F(Folders, VolumesFromStatvfs) {
  FileHandle f(Write("a.txt", "x"));
  std::unique_ptr<TKVVolume> volume(TKVVolume::Create());
  ASSERT_EQ(volume->SetVolumeFromFile(f.p), kKVNoErr);
  struct statvfs vs {};
  ASSERT_EQ(::statvfs(Path("a.txt").c_str(), &vs), 0);
  // statvfs counts blocks in units of f_frsize; widening to 64 bits first keeps the product from
  // overflowing on large disks.
  const std::uint64_t unit = vs.f_frsize;
  EXPECT_EQ(volume->GetTotalDiskSpace(), std::uint64_t(vs.f_blocks) * unit);
  // Free space is what an unprivileged writer may use; others may write meanwhile, so allow 64 MiB.
  const double freeBytes = double(vs.f_bavail) * double(unit);
  EXPECT_NEAR(double(volume->GetFreeDiskSpace()), freeBytes, 64.0 * 1024 * 1024);
  // Free space leaves out blocks reserved for privileged users, so those count as used here.
  EXPECT_EQ(volume->GetUsedDiskSpace(), volume->GetTotalDiskSpace() - volume->GetFreeDiskSpace());
  EXPECT_FALSE(volume->GetEjected());

  FileHandle notYet(Path("missing/deeper/file.txt"));  // the nearest folder that exists
  EXPECT_EQ(volume->SetVolumeFromFile(notYet.p), kKVNoErr);

  ASSERT_EQ(volume->SetVolumeByName(TKVString255("/")), kKVNoErr);
  TKVString255 name;
  volume->GetVolumeName(name);
  EXPECT_EQ(std::string(name), "/");
  EXPECT_EQ(volume->SetVolumeByName(TKVString255("/:")), kKVNoErr);  // a trailing ':' is ignored
  EXPECT_EQ(volume->SetVolumeByName(TKVString255("no such volume")), kKVErrNotFound);

  std::unique_ptr<TKVVolumeIterator> it(TKVVolumeIterator::Create());
  std::unique_ptr<TKVVolume> v(TKVVolume::Create());
  int count = 0;
  for (it->First(*v); it->More(); it->Next(*v)) ++count;
  // Mounted volumes differ between machines, so only a lower bound is checked.
  EXPECT_GE(count, 1);
}

}  // namespace
