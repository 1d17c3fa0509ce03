// The contents manager's least form: the user's folder and the settings file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TempDataHome.h"
#include "base/ResourceStore.h"
#include "framework/BundleResources.h"
#include "workspace/ContentsManager.h"
#include "workspace/DamagedCopies.h"

namespace {

namespace fs = std::filesystem;
using platform::ResourceStore;

// Runs the contents manager's start-up in a temporary data folder and checks which settings file
// it opens, makes, sets aside or leaves alone. A typical test prepares the folder, calls
// Initialize on the single instance and reads the outcome from GetTessarySettings,
// SettingsWritable and SettingsProblem. The resource store is a second shared instance, through
// which tests put a resource into the settings file and look for it later. A restart is imitated
// by finalize followed by a new GetInstance, and what must survive it has to be written with
// UpdateFile first.
class ContentsManagerTest : public ::testing::Test {
 protected:
  // Runs before the member home is destroyed, so the manager is finalized while its folder still
  // exists. Several tests have already called finalize themselves by then, so a second call in a
  // row has to be harmless.
  void TearDown() override { ContentsManager::finalize(); }
  TempDataHome home;
};

TEST_F(ContentsManagerTest, MakesTheFolderAndTheSettingsFileAndKeepsTheCurrentFile) {
  const std::string other = home.root() + "/other.rsrc";
  ResourceStore& store = ResourceStore::Instance();
  ASSERT_EQ(store.CreateFile(other), 0);
  // No UseFile follows, so opening is what makes this the current file. Initialize opens the
  // settings file in the same store and has to put this one back as current.
  const std::int16_t otherRef = store.OpenFile(other);
  ASSERT_NE(otherRef, -1);

  ContentsManager& cm = ContentsManager::GetInstance();
  ASSERT_EQ(cm.Initialize(-1, kResetNothing), 0);
  EXPECT_EQ(cm.GetUserContentsFolder(), home.workspace());
  EXPECT_TRUE(fs::is_regular_file(home.workspace() + "/Settings.rsrc"));
  EXPECT_NE(cm.GetTessarySettings().GetFRefNum(), -1);
  EXPECT_EQ(store.CurrentFile(), otherRef);
  store.CloseFile(otherRef);
}

TEST_F(ContentsManagerTest, ADamagedSettingsFileIsKeptAsideAndReplaced) {
  fs::create_directories(home.workspace());
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes it, so
  // the bytes are on disk before Initialize looks at them.
  std::ofstream(home.workspace() + "/Settings.rsrc") << "not a resource file";
  ASSERT_EQ(ContentsManager::GetInstance().Initialize(-1, kResetNothing), 0);
  EXPECT_NE(ContentsManager::GetInstance().GetTessarySettings().GetFRefNum(), -1);
  std::ifstream aside(home.workspace() + "/Settings.rsrc.damaged");
  std::string kept;
  std::getline(aside, kept);
  EXPECT_EQ(kept, "not a resource file");
}

// Gives an empty string for a missing or empty file, so comparing the result with non-empty text
// also proves that the file exists.
std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// Every damaged file is kept, the ten newest of them: twelve damaged runs
// leave copies 3 to 12, each with its own run's bytes.
TEST_F(ContentsManagerTest, EveryDamagedSettingsFileIsKeptTheTenNewest) {
  fs::create_directories(home.workspace());
  const std::string settings = home.workspace() + "/Settings.rsrc";
  for (int run = 1; run <= 12; ++run) {
    // Each run replaces the damaged file with a good one, so it has to be overwritten with bad
    // bytes again before the next start.
    std::ofstream(settings) << "damaged run " << run;
    ASSERT_EQ(ContentsManager::GetInstance().Initialize(-1, kResetNothing), 0) << run;
    ContentsManager::finalize();
  }
  // The first copy is plain ".damaged" and the second ".damaged-2", so run n makes copy n. Run 11
  // pushes out the first copy and run 12 the second; freed numbers are not used again.
  EXPECT_FALSE(fs::exists(settings + ".damaged"));
  EXPECT_FALSE(fs::exists(settings + ".damaged-2"));
  for (int copy = 3; copy <= 12; ++copy)
    EXPECT_EQ(FirstLine(settings + ".damaged-" + std::to_string(copy)),
              "damaged run " + std::to_string(copy));
  EXPECT_FALSE(fs::exists(settings + ".damaged-13"));
}

// Names that only look like copies are left alone and do not count.
TEST_F(ContentsManagerTest, OnlyTheSettingsFilesOwnCopiesAreCountedAndRemoved) {
  fs::create_directories(home.workspace());
  const std::string settings = home.workspace() + "/Settings.rsrc";
  // A copy's number starts at 2 and has no leading zero, which rules out -0, -1 and -07, while -x
  // and the bare dash hold no number at all. The 40 belongs to another file; if it counted, the
  // next copy would be 41.
  const char* strangers[] = {"Settings.rsrc.damaged-0", "Settings.rsrc.damaged-x", "Settings.rsrc.damaged-07",
                             "Settings.rsrc.damaged-",  "Other.rsrc.damaged-40",   "Settings.rsrc.damaged-1"};
  for (const char* name : strangers) std::ofstream(home.workspace() + "/" + name) << name;
  std::ofstream(settings + ".damaged-4") << "an earlier copy";
  std::ofstream(settings) << "damaged now";
  std::error_code ec;
  // The new number is one above the highest in use, 4 + 1 = 5, even though 2 and 3 are free.
  EXPECT_EQ(workspace::keepDamagedCopy(settings, ec), settings + ".damaged-5");
  EXPECT_FALSE(ec);
  EXPECT_EQ(FirstLine(settings + ".damaged-5"), "damaged now");
  EXPECT_EQ(FirstLine(settings + ".damaged-4"), "an earlier copy");
  for (const char* name : strangers) EXPECT_EQ(FirstLine(home.workspace() + "/" + name), name);
  // With nothing to keep, the result is an empty path and the reason is in ec.
  EXPECT_EQ(workspace::keepDamagedCopy(home.workspace() + "/missing.rsrc", ec), "");
  EXPECT_TRUE(ec);
}

TEST_F(ContentsManagerTest, ResetStartsTheSettingsFileAfresh) {
  ContentsManager& cm = ContentsManager::GetInstance();
  ASSERT_EQ(cm.Initialize(-1, kResetNothing), 0);
  ResourceStore& store = ResourceStore::Instance();
  // Add takes no file argument and works on the current file, so the settings file has to be made
  // current first.
  store.UseFile(cm.GetTessarySettings().GetFRefNum());
  ASSERT_TRUE(store.Add({1, 2, 3}, platform::MakeResType("TEST"), 1));
  ASSERT_EQ(store.UpdateFile(cm.GetTessarySettings().GetFRefNum()), 0);
  ContentsManager::finalize();

  ContentsManager& again = ContentsManager::GetInstance();
  ASSERT_EQ(again.Initialize(-1, kResetWorkspaceFolder), 0);
  store.UseFile(again.GetTessarySettings().GetFRefNum());
  EXPECT_EQ(store.GetOne(platform::MakeResType("TEST"), 1), nullptr);
}

// Settings that cannot be opened for writing never stop start-up: the defaults
// hold, the reason is said once, and whatever is at the settings path stays.
TEST_F(ContentsManagerTest, UnusableSettingsPathsStartWithDefaultsAndTouchNothing) {
  const std::string path = home.workspace() + "/Settings.rsrc";
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and get the path as an argument. An
    // ASSERT that fails inside one leaves only the lambda, not the test.
    void (*make)(const std::string& path);
    const char* problem;
  } cases[] = {
      {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }, "is a folder"},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a plain file"},
      {"a dangling link", [](const std::string& p) { fs::create_symlink(p + ".gone", p); },
       "link to nothing"},
  };
  for (const Case& c : cases) {
    // Clears what the previous case put at the path; otherwise the folder of the first case would
    // still be there when the FIFO is made.
    fs::remove_all(home.workspace());
    fs::create_directories(home.workspace());
    c.make(path);
    // Looks at the entry itself without following it. Following the dangling link would report
    // that nothing is there, and the later comparison could not tell a kept link from a removed
    // one.
    const fs::file_type before = fs::symlink_status(path).type();

    ContentsManager& cm = ContentsManager::GetInstance();
    EXPECT_EQ(cm.Initialize(-1, kResetNothing), 0) << c.name;
    EXPECT_EQ(cm.GetTessarySettings().GetFRefNum(), -1) << c.name;
    EXPECT_FALSE(cm.SettingsWritable()) << c.name;
    EXPECT_NE(cm.SettingsProblem().find(c.problem), std::string::npos)
        << c.name << ": " << cm.SettingsProblem();
    EXPECT_NE(cm.SettingsProblem().find("preferences will not be saved"), std::string::npos) << c.name;
    EXPECT_EQ(fs::symlink_status(path).type(), before) << c.name;
    EXPECT_FALSE(fs::exists(path + ".damaged")) << c.name;
    ContentsManager::finalize();
  }
}

// The domains by number: the program's folder and its support folder, the resource folder, the
// current workspace, the user's versioned folder and the interface descriptions inside the
// resource folder.
TEST_F(ContentsManagerTest, EachDomainNamesItsFolder) {
  // The resource folder is set for the whole process. The destructor puts it back even when the
  // ASSERT below leaves the test early.
  struct BundleFolder {
    explicit BundleFolder(const std::string& folder) {
      Vonti::Tessary::Framework::SetBundleResourceFolder(folder);
    }
    ~BundleFolder() { Vonti::Tessary::Framework::SetBundleResourceFolder(""); }
  } bundle(home.root() + "/bundle");
  ContentsManager& cm = ContentsManager::GetInstance();
  ASSERT_EQ(cm.Initialize(-1, kResetNothing), 0);
  // The link /proc/self/exe leads to the running executable, so the expected program folder is the
  // one holding this test binary.
  const std::string program = std::filesystem::canonical("/proc/self/exe").parent_path().string();
  const struct {
    short domain;
    std::string folder;
  } cases[] = {
      {0, program},
      {1, home.root() + "/bundle"},
      {2, program + "/Support"},
      {3, home.workspace()},
      {4, home.workspaces()},
      {5, home.root() + "/bundle/interface"},
      {6, ""},
      {-1, ""},
  };
  // Domains 0 to 5 have folders; 6 and -1 fall just outside that range and give an empty path
  // instead of failing.
  for (const auto& c : cases) EXPECT_EQ(cm.GetDomainFolder(c.domain), c.folder) << c.domain;
}

// A data folder that cannot be made (HOME unusable, say): defaults, said once.
TEST_F(ContentsManagerTest, AFolderThatCannotBeMadeStartsWithDefaults) {
  // /dev/null is a device, so no folder can be made below it, not even by root. The message names
  // that obstacle rather than the whole path that was wanted.
  setenv("XDG_DATA_HOME", "/dev/null/nowhere", 1);  // restored by TempDataHome
  ContentsManager& cm = ContentsManager::GetInstance();
  EXPECT_EQ(cm.Initialize(-1, kResetNothing), 0);
  EXPECT_EQ(cm.GetTessarySettings().GetFRefNum(), -1);
  EXPECT_FALSE(cm.SettingsWritable());
  EXPECT_EQ(cm.SettingsProblem(), "/dev/null is a file, not a folder; preferences will not be saved");
}

// A settings file the user may not write is read, never changed.
TEST_F(ContentsManagerTest, AReadOnlySettingsFileIsReadAndLeftAlone) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  ContentsManager& cm = ContentsManager::GetInstance();
  ASSERT_EQ(cm.Initialize(-1, kResetNothing), 0);
  ResourceStore& store = ResourceStore::Instance();
  store.UseFile(cm.GetTessarySettings().GetFRefNum());
  ASSERT_TRUE(store.Add({7}, platform::MakeResType("TEST"), 1));
  ASSERT_EQ(store.UpdateFile(cm.GetTessarySettings().GetFRefNum()), 0);
  ContentsManager::finalize();

  const std::string path = home.workspace() + "/Settings.rsrc";
  fs::permissions(path, fs::perms::owner_read);
  // Taken after the permission change and compared only after finalize, so a write during start-up
  // or shutdown would both show.
  const auto before = fs::last_write_time(path);
  ContentsManager& again = ContentsManager::GetInstance();
  ASSERT_EQ(again.Initialize(-1, kResetNothing), 0);
  ASSERT_NE(again.GetTessarySettings().GetFRefNum(), -1);
  EXPECT_FALSE(again.SettingsWritable());
  EXPECT_NE(again.SettingsProblem().find("read-only"), std::string::npos) << again.SettingsProblem();
  // The resource added before the restart has to be found, which proves the file was really read
  // and not replaced by empty defaults.
  store.UseFile(again.GetTessarySettings().GetFRefNum());
  ASSERT_TRUE(store.GetOne(platform::MakeResType("TEST"), 1));
  ContentsManager::finalize();
  EXPECT_EQ(fs::last_write_time(path), before);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
}

// Writes killed half way leave ".Settings.rsrc.XXXXXX" behind; the next start
// removes exactly those.
TEST_F(ContentsManagerTest, LeftoverTempFilesOfTheSettingsAreRemoved) {
  fs::create_directories(home.workspace());
  // A leftover has the leading dot, the settings file's name and exactly six letters or digits.
  // The kept names each miss one point: five characters, seven, a dash, no leading dot, and
  // another file's name.
  const std::vector<std::pair<std::string, bool>> names = {
      {".Settings.rsrc.a1B2c3", true},   {".Settings.rsrc.ZZZZZZ", true},  {".Settings.rsrc.a1B2c", false},
      {".Settings.rsrc.a1B2c34", false}, {".Settings.rsrc.a1-2c3", false}, {"Settings.rsrc.a1B2c3", false},
      {".Other.rsrc.a1B2c3", false},
  };
  for (const auto& [name, _] : names) std::ofstream(home.workspace() + "/" + name) << "partial";
  // dir123 fits the six-character pattern, so only its being a folder saves it.
  fs::create_directory(home.workspace() + "/.Settings.rsrc.dir123");  // not a file: kept
  ASSERT_EQ(ContentsManager::GetInstance().Initialize(-1, kResetNothing), 0);
  for (const auto& [name, removed] : names)
    EXPECT_EQ(fs::exists(home.workspace() + "/" + name), !removed) << name;
  EXPECT_TRUE(fs::is_directory(home.workspace() + "/.Settings.rsrc.dir123"));
  EXPECT_TRUE(fs::is_regular_file(home.workspace() + "/Settings.rsrc"));
}

// Another Jotterine holding the lock beside the settings may be writing them: this one reads
// what is there and touches nothing, not even the temp file of the other's write; once the lock
// is free the settings are written again.
TEST_F(ContentsManagerTest, WhileAnotherHoldsTheLockTheSettingsAreOnlyRead) {
  ContentsManager& first = ContentsManager::GetInstance();
  ASSERT_EQ(first.Initialize(-1, kResetNothing), 0);
  ResourceStore& store = ResourceStore::Instance();
  store.UseFile(first.GetTessarySettings().GetFRefNum());
  ASSERT_TRUE(store.Add({7}, platform::MakeResType("TEST"), 1));
  ASSERT_EQ(store.UpdateFile(first.GetTessarySettings().GetFRefNum()), 0);
  ContentsManager::finalize();

  const std::string path = home.workspace() + "/Settings.rsrc";
  const std::string othersWrite = home.workspace() + "/.Settings.rsrc.a1B2c3";
  std::ofstream(othersWrite) << "half written";
  // The other Jotterine: its own open file of the lock, as a process of its own would have.
  const int other = ::open((home.workspace() + "/" + ContentsManager::kSettingsLockName).c_str(), O_RDWR);
  ASSERT_NE(other, -1);
  // LOCK_NB makes this fail at once instead of waiting, should the finalize above not have
  // released the lock.
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  const auto before = fs::last_write_time(path);
  // Asking for a reset makes no difference without the lock: the stored resource must still be
  // found in the second round too.
  for (ResetWorkspaceType reset : {kResetNothing, kResetWorkspaceFolder}) {
    ContentsManager& second = ContentsManager::GetInstance();
    ASSERT_EQ(second.Initialize(-1, reset), 0);
    EXPECT_FALSE(second.SettingsWritable());
    EXPECT_EQ(second.SettingsProblem(),
              home.workspace() + " is in use by another Jotterine; preferences will not be saved");
    ASSERT_NE(second.GetTessarySettings().GetFRefNum(), -1) << "the settings are read";
    store.UseFile(second.GetTessarySettings().GetFRefNum());
    EXPECT_TRUE(store.GetOne(platform::MakeResType("TEST"), 1));
    ContentsManager::finalize();
    // Checked after finalize, so that a write on the way out would be noticed as well.
    EXPECT_EQ(fs::last_write_time(path), before) << reset;
    EXPECT_TRUE(fs::exists(othersWrite)) << reset;
  }
  ::close(other);

  // Closing the only descriptor of that open file has released its lock, so this start can take it
  // and clear away the leftover it had to respect before.
  ContentsManager& alone = ContentsManager::GetInstance();
  ASSERT_EQ(alone.Initialize(-1, kResetNothing), 0);
  EXPECT_TRUE(alone.SettingsWritable());
  EXPECT_EQ(alone.SettingsProblem(), "");
  EXPECT_FALSE(fs::exists(othersWrite)) << "a write nobody finishes is cleared away";
}

// With no settings file yet and the lock held elsewhere, none is made: the defaults hold.
TEST_F(ContentsManagerTest, WhileAnotherHoldsTheLockNoSettingsFileIsMade) {
  fs::create_directories(home.workspace());
  // No manager has run in this folder yet, so the lock file has to be created here, unlike in the
  // test above.
  const int other =
      ::open((home.workspace() + "/" + ContentsManager::kSettingsLockName).c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_NE(other, -1);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  ContentsManager& cm = ContentsManager::GetInstance();
  ASSERT_EQ(cm.Initialize(-1, kResetNothing), 0);
  // -1 means that no settings file is open. Initialize still returns 0, since missing settings do
  // not stop start-up.
  EXPECT_EQ(cm.GetTessarySettings().GetFRefNum(), -1);
  EXPECT_FALSE(cm.SettingsWritable());
  EXPECT_NE(cm.SettingsProblem().find("in use by another Jotterine"), std::string::npos);
  EXPECT_FALSE(fs::exists(home.workspace() + "/Settings.rsrc"));
  ::close(other);
}

}  // namespace
