// Optional plug-in bundles: loaded from the plug-ins folder, usable only when their __Initialize
// agrees, their entries bound by name; any reason for not using one said once in the alert log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "ScratchRoot.h"
#include "TestPaths.h"
#include "workspace/CocoaBundle.h"
#include "workspace/WorkspaceHost.h"

namespace {

namespace fs = std::filesystem;

// Passed to the constructor explicitly, so these tests use the bundles built for them and not the
// program's own plug-ins folder.
std::string Bundles() { return BinaryDir() + "/tests/bundles"; }

// Keeps the host's hooks and puts them back after each test, replacing only the alert log in
// between. The log is static because the lambda captures nothing, so SetUp has to empty it.
class CocoaBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = workspace_host_hooks();
    logged.clear();
    workspace_host_hooks().log_alert = [](const std::string& text) { logged.push_back(text); };
  }
  void TearDown() override { workspace_host_hooks() = saved; }
  WorkspaceHostHooks saved;
  static inline std::vector<std::string> logged;
};

// An entry the bundle lacks gives null without making the bundle unusable or logging an alert, so
// callers have to check each pointer.
TEST_F(CocoaBundleTest, AUsableBundleBindsWhatItExports) {
  CocoaBundle bundle("Honeyglaze.bundle", Bundles());
  EXPECT_TRUE(bundle.IsLoaded());
  ASSERT_TRUE(bundle.IsAvailable()) << bundle.Problem();
  EXPECT_NE(bundle.GetFunctionPointerForName("OpenWebWindow"), nullptr);
  EXPECT_EQ(bundle.GetFunctionPointerForName("RunJavaScript"), nullptr);  // not exported
  EXPECT_EQ(bundle.GetFunctionPointerForName(nullptr), nullptr);
  EXPECT_TRUE(logged.empty());
}

// Loaded and available differ: the last two libraries open, but a missing or refusing __Initialize
// leaves them unusable.
TEST_F(CocoaBundleTest, AnUnusableBundleHasNoEntriesAndSaysWhyOnce) {
  const fs::path scratch = ScratchRoot() / ("jot-bundles-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // loader opens it.
  std::ofstream(scratch / "Damaged.so") << "not a shared library";
  const struct {
    const char* name;
    std::string folder;
    bool loaded;
    const char* reason;
  } cases[] = {
      {"Missing.bundle", Bundles(), false, "there is no"},
      {"Damaged.bundle", scratch.string(), false, "Damaged.so"},  // the loader's own words
      {"NoInitialize.bundle", Bundles(), true, "has no __Initialize"},
      {"Refusing.bundle", Bundles(), true, "__Initialize refused"},
  };
  for (const auto& c : cases) {
    logged.clear();
    CocoaBundle bundle(c.name, c.folder);
    EXPECT_EQ(bundle.IsLoaded(), c.loaded) << c.name;
    EXPECT_FALSE(bundle.IsAvailable()) << c.name;
    // The refusing bundle does export both names, so null shows that lookups are blocked, not that
    // the symbols are absent.
    EXPECT_EQ(bundle.GetFunctionPointerForName("OpenWebWindow"), nullptr) << c.name;
    EXPECT_EQ(bundle.GetFunctionPointerForName("__Initialize"), nullptr) << c.name;
    // Checked after the lookups, so a failed lookup must not log the reason again.
    ASSERT_EQ(logged.size(), 1u) << c.name;
    EXPECT_NE(logged[0].find(c.reason), std::string::npos) << logged[0];
    EXPECT_NE(bundle.Problem().find(c.reason), std::string::npos) << bundle.Problem();
  }
  fs::remove_all(scratch);
}

TEST(CocoaBundleNames, AreFilesOfThePluginsFolder) {
  // Only the last path component counts. A ".bundle" ending is replaced by ".so", and a name
  // without one gets ".so" added.
  EXPECT_EQ(CocoaBundle::FileName("Honeyglaze.bundle"), "Honeyglaze.so");
  EXPECT_EQ(CocoaBundle::FileName("Ocelin"), "Ocelin.so");
  EXPECT_EQ(CocoaBundle::FileName("../../elsewhere/Evil.bundle"), "Evil.so");  // never outside it
  EXPECT_NE(CocoaBundle::PluginsFolder().find("/plugins"), std::string::npos);
}

}  // namespace
