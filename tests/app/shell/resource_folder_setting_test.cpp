// JOTTERINE_RESOURCES: a folder is taken (relative ones from the current
// folder), anything else refused with a message that names it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempDataHome.h"
#include "app/base/ResourceFolderSetting.h"

namespace app {
namespace {

TEST(ResourceFolderSetting, AFolderIsTakenAnythingElseRefused) {
  TempDataHome home;
  const std::string root = home.root();
  std::filesystem::create_directories(root + "/res/inner");
  std::ofstream(root + "/plain.txt") << "not a folder";
  struct Case {
    std::string value;
    const char* folder;  // under root; nullptr: refused
    const char* why;
  } const cases[] = {
      {root + "/res", "/res", nullptr},
      {root + "/res/", "/res", nullptr},
      {"res", "/res", nullptr},
      {"./res/inner/..", "/res", nullptr},
      {"res/inner", "/res/inner", nullptr},
      {root + "/missing", nullptr, "which does not exist"},
      {"missing", nullptr, "which does not exist"},
      {root + "/plain.txt", nullptr, "which is not a folder"},
      {"plain.txt", nullptr, "which is not a folder"},
      {"", nullptr, "which does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::string error;
    const auto folder = resourceFolderFromSetting(c.value, root, error);
    if (c.folder) {
      ASSERT_TRUE(folder) << error;
      EXPECT_EQ(*folder, root + c.folder);
      continue;
    }
    EXPECT_FALSE(folder);
    EXPECT_NE(error.find("JOTTERINE_RESOURCES names \"" + c.value + "\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    // A relative name is shown with the folder it was taken to mean.
    if (!c.value.empty() && c.value[0] != '/') {
      EXPECT_NE(error.find("(" + root + "/" + c.value + ")"), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace app
