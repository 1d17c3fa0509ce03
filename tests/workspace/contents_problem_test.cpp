// Why the contents folder cannot be used, said in words with the code after.

#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "TempDataHome.h"
#include "workspace/ContentsProblem.h"

namespace workspace {
namespace {

namespace fs = std::filesystem;

// Checks the sentence built for a contents folder that cannot be used, and the folder that would
// be chosen from the environment. The first test lays out real files and folders and expects the
// sentence to name the one in the way, or to fall back to a general wording when nothing is. The
// other two change XDG_DATA_HOME and HOME, and with an empty folder argument the sentence explains
// those variables instead. Both variables belong to the whole process, so ScopedEnv and
// TempDataHome restore what they change.
TEST(ContentsProblem, SaysWhatStandsInTheWay) {
  TempDataHome home;
  const std::string root = home.root();
  fs::create_directories(root + "/folder-settings/Jotterine/Settings.rsrc");
  std::ofstream(root + "/data-file") << "x";
  fs::create_directories(root + "/jot-file");
  std::ofstream(root + "/jot-file/Jotterine") << "x";
  fs::create_directories(root + "/fine/Jotterine");
  struct Case {
    std::string folder;
    std::string expected;
  } const cases[] = {
      {root + "/folder-settings/Jotterine",
       root + "/folder-settings/Jotterine/Settings.rsrc is a folder, not a file (error -43)"},
      {root + "/data-file/Jotterine", root + "/data-file is a file, not a folder (error -43)"},
      {root + "/jot-file/Jotterine", root + "/jot-file/Jotterine is a file, not a folder (error -43)"},
      {root + "/fine/Jotterine",
       "the contents folder " + root + "/fine/Jotterine cannot be made or opened (error -43)"},
  };
  for (const Case& c : cases) EXPECT_EQ(describeContentsProblem(c.folder, "Settings.rsrc", -43), c.expected);
}

// Sets or unsets a variable for the scope's lifetime.
class ScopedEnv {
 public:
  // The old value is copied into a string because setenv may invalidate the pointer that getenv
  // returned. A null value unsets the variable, while "" sets it to empty.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers here pass string
  // literals.
  const char* name_;
  // Empty when the variable was not set at all, which is different from being set to "": the
  // destructor then unsets it.
  std::optional<std::string> old_;
};

// No folder at all: the message says which variable is missing or relative.
TEST(ContentsProblem, SaysWhyThereIsNoFolder) {
  struct Case {
    const char* data;
    const char* home;
    std::string expected;
  } const cases[] = {
      {nullptr, nullptr, "neither XDG_DATA_HOME nor HOME is set"},
      {"", "", "neither XDG_DATA_HOME nor HOME is set"},
      {nullptr, "home", "HOME is \"home\", a relative path (it must start with /)"},
      {"data", nullptr,
       "XDG_DATA_HOME is \"data\", a relative path (it must start with /) and HOME is not set"},
      {"data", "./home",
       "XDG_DATA_HOME is \"data\", a relative path (it must start with /) and HOME is \"./home\", a "
       "relative path (it must start with /)"},
  };
  for (const Case& c : cases) {
    // Both objects end with each pass, so every case starts from the original environment.
    ScopedEnv data("XDG_DATA_HOME", c.data), home("HOME", c.home);
    EXPECT_EQ(intendedContentsFolder(), "");
    EXPECT_EQ(describeContentsProblem("", "Settings.rsrc", -43),
              "the contents folder cannot be found: " + c.expected + " (error -43)");
  }
}

TEST(ContentsProblem, TheIntendedFolderFollowsTheDataHome) {
  TempDataHome home;  // sets XDG_DATA_HOME and restores it
  // The trailing slash must not be doubled in the result.
  setenv("XDG_DATA_HOME", "/some/data/", 1);
  EXPECT_EQ(intendedContentsFolder(), "/some/data/Jotterine");
  setenv("XDG_DATA_HOME", "relative/data", 1);  // ignored, as the folder search ignores it
  // HOME is left as the test run has it, so the expected path is built from its value, and the
  // check is skipped when it is unset or empty.
  const char* user = std::getenv("HOME");
  if (user && *user) {
    EXPECT_EQ(intendedContentsFolder(), std::string(user) + "/.local/share/Jotterine");
  }
}

}  // namespace
}  // namespace workspace
