// The user's folder variables as start-up settles them: a missing HOME comes from the passwd
// entry (asked only then), relative values are refused alike and said.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "kvcore/files/HomeEnvironment.h"

namespace {

// Gives SettleHomeEnvironment a table of environments and checks the variables it leaves behind,
// the messages it returns and whether it asked for the passwd home. The variables belong to the
// whole process, so the fixture copies the four named here before a test and restores them after
// it, matching saved values to names by index.
constexpr char const* kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};

// Keeps the variables of the test program and puts them back.
class HomeEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (char const* name : kVariables) {
      // The value is copied into a string because a later setenv or unsetenv may invalidate the
      // pointer getenv returned; nullopt keeps an unset variable apart from an empty one.
      char const* value = std::getenv(name);
      kept_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      if (kept_[i]) ::setenv(kVariables[i], kept_[i]->c_str(), 1);
      else ::unsetenv(kVariables[i]);
    }
  }
  static void Set(char const* name, char const* value) {
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  static std::string Get(char const* name) {
    char const* value = std::getenv(name);
    // The marker text tells an unset variable from one set to an empty string.
    return value ? value : "(unset)";
  }
  std::vector<std::optional<std::string>> kept_;
};

TEST_F(HomeEnvironment, MissingOrRelativeValuesAreSettledTheSameForEveryReader) {
  struct Case {
    char const* what;
    char const* home;
    char const* data;
    char const* passwd;
    std::string wantHome, wantData;
    std::size_t said;
    bool asked;  // the passwd entry
  };
  // An empty value counts as missing and brings no message, while a relative one brings one
  // message; either way the variable ends unset, unless it is HOME and the passwd entry has a
  // home.
  Case const cases[] = {
      {"nothing set", nullptr, nullptr, "/home/ann", "/home/ann", "(unset)", 0, true},
      {"an empty HOME", "", nullptr, "/home/ann", "/home/ann", "(unset)", 0, true},
      {"a relative HOME", "relative/home", nullptr, "/home/ann", "/home/ann", "(unset)", 1, true},
      {"a relative HOME and no passwd home", "relative/home", nullptr, "", "(unset)", "(unset)", 1, true},
      {"a relative data home", "/home/bo", "data", "/home/ann", "/home/bo", "(unset)", 1, false},
      {"an empty data home", "/home/bo", "", "/home/ann", "/home/bo", "(unset)", 0, false},
      {"both absolute", "/home/bo", "/srv/data", "/home/ann", "/home/bo", "/srv/data", 0, false},
  };
  for (Case const& c : cases) {
    Set("HOME", c.home);
    Set("XDG_DATA_HOME", c.data);
    Set("XDG_CONFIG_HOME", nullptr);
    Set("XDG_CACHE_HOME", nullptr);
    int asked = 0;
    std::vector<std::string> const said = kvcore::SettleHomeEnvironment([&] {
      ++asked;
      return std::string(c.passwd);
    });
    EXPECT_EQ(asked, c.asked ? 1 : 0) << c.what;
    EXPECT_EQ(Get("HOME"), c.wantHome) << c.what;
    EXPECT_EQ(Get("XDG_DATA_HOME"), c.wantData) << c.what;
    // A wrong count ends the test here, so said[0] below is read only when there is a message.
    ASSERT_EQ(said.size(), c.said) << c.what;
    if (c.said) {
      EXPECT_NE(said[0].find("relative path: not used"), std::string::npos) << said[0];
    }
  }
  // The passwd entry's home, when there is one, is absolute.
  std::string const home = kvcore::PasswdHome();
  EXPECT_TRUE(home.empty() || home[0] == '/') << home;
}

}  // namespace
