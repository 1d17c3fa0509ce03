// The user's defaults: Boolean switches kept in a text file of the user's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "ScratchRoot.h"
#include "platform/PlatformLog.h"
#include "platform/UserDefaults.h"

namespace {

namespace fs = std::filesystem;

// Collects what the replaced log hook receives; SetUp empties it so that no test sees the messages
// of another.
std::vector<std::string> gLogged;

class UserDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart, and the removal clears
    // what an earlier run with the same id left. The folder is not created here, so the first set
    // has to make the folders it needs.
    folder = ScratchRoot() / ("jot-defaults-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    path = (folder / "Jotterine" / "UserDefaults.txt").string();
    gLogged.clear();
    saved = platform::platform_log_hooks();
    platform::platform_log_hooks().log = [](const std::string& text) { gLogged.push_back(text); };
  }
  void TearDown() override {
    // The hooks are shared by the whole process, so the saved ones go back even though the next
    // SetUp replaces them again.
    platform::platform_log_hooks() = saved;
    fs::remove_all(folder);
  }
  // A file that cannot be opened reads as an empty string.
  std::string Read(const std::string& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder;
  std::string path;
  platform::PlatformLogHooks saved;
};

TEST_F(UserDefaultsTest, AnUnwrittenDefaultIsFalseAndAWrittenOneIsKept) {
  platform::UserDefaults defaults(path);
  EXPECT_FALSE(defaults.get("ShowWelcome"));
  std::string problem;
  ASSERT_TRUE(defaults.set("ShowWelcome", true, problem)) << problem;
  ASSERT_TRUE(defaults.set("CheckForUpdates", false, problem)) << problem;
  // A new object on the same path can know the value only from the file, so this shows that set
  // has written it.
  EXPECT_TRUE(platform::UserDefaults(path).get("ShowWelcome"));
  EXPECT_FALSE(platform::UserDefaults(path).get("CheckForUpdates"));
  ASSERT_TRUE(defaults.set("ShowWelcome", false, problem)) << problem;
  EXPECT_FALSE(defaults.get("ShowWelcome"));
  // The file is written in key order, not in the order of the calls, and a changed key keeps a
  // single line.
  EXPECT_EQ(Read(path), "CheckForUpdates=false\nShowWelcome=false\n");
  EXPECT_FALSE(fs::exists(path + ".new"));  // the temporary file became the file
}

TEST_F(UserDefaultsTest, AKeyThatCannotBeStoredIsRefusedAndTheFileStaysWhole) {
  platform::UserDefaults defaults(path);
  std::string problem;
  ASSERT_TRUE(defaults.set("Kept", true, problem));
  // The file holds one key=value per line, which an empty key, an equals sign or a line end would
  // upset. The last key needs its length given, or the string would stop at the NUL.
  for (const std::string& key : std::vector<std::string>{"", "a=b", "two\nlines", std::string("nul\0x", 5)}) {
    problem.clear();
    EXPECT_FALSE(defaults.set(key, true, problem)) << key;
    EXPECT_FALSE(problem.empty());
    EXPECT_FALSE(defaults.get(key));
  }
  EXPECT_EQ(Read(path), "Kept=true\n");
}

TEST_F(UserDefaultsTest, ADamagedFileIsKeptAsideAndReadAsEmpty) {
  fs::create_directories(fs::path(path).parent_path());
  // A line without an equals sign, a value other than true or false, and an empty key. In the
  // first, a good line comes before the bad one and is still not believed: one bad line sets the
  // whole file aside.
  for (const std::string& damaged :
       std::vector<std::string>{"Kept=true\nno equals sign\n", "Kept=yes\n", "=true\n"}) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // defaults are read.
    std::ofstream(path) << damaged;
    platform::UserDefaults defaults(path);
    EXPECT_FALSE(defaults.get("Kept")) << damaged;
    EXPECT_EQ(Read(path + ".damaged"), damaged);  // nothing of it is lost
    EXPECT_FALSE(fs::exists(path));
    ASSERT_FALSE(gLogged.empty());
    EXPECT_NE(gLogged.back().find(".damaged"), std::string::npos) << gLogged.back();
    std::string problem;
    EXPECT_TRUE(defaults.set("Other", true, problem)) << problem;  // a new file starts
    EXPECT_EQ(Read(path), "Other=true\n");
    fs::remove(path);
  }
}

TEST_F(UserDefaultsTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneStays) {
  platform::UserDefaults defaults(path);
  std::string problem;
  ASSERT_TRUE(defaults.set("Kept", true, problem));
  // A directory of that name cannot be opened for writing, so set fails before it replaces the
  // real file.
  fs::create_directory(path + ".new");  // the temporary file cannot be made
  EXPECT_FALSE(defaults.set("Kept", false, problem));
  EXPECT_NE(problem.find("cannot write"), std::string::npos) << problem;
  // A failed set leaves the value in memory as it was, too.
  EXPECT_TRUE(defaults.get("Kept"));
  fs::remove(path + ".new");
}

}  // namespace
