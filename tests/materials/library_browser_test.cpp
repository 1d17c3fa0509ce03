// The library file dialog: it offers script libraries, opens only a file that exists, and a cancel
// leaves the caller's path as it was.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ScratchRoot.h"
#include "TestPaths.h"
#include "base/ParamText.h"
#include "base/ResourceStore.h"
#include "materials/LibraryBrowser.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/backends/HeadlessBackend.h"

namespace {

class LibraryBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    resources = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
    ASSERT_NE(resources, -1) << "the program's resource file is missing";
    platform::DialogHost::setCurrent(&dialogs);
    folder = ScratchRoot() / ("jot-library-browser-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Mine.jsd") << "x";
  }
  void TearDown() override {
    platform::DialogHost::setCurrent(nullptr);
    platform::ResourceStore::Instance().CloseFile(resources);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  platform::HeadlessBackend backend{640, 480};
  platform::DialogHost dialogs{backend};
  short resources = -1;
  std::filesystem::path folder;
};

TEST_F(LibraryBrowser, OpensOnlyAFileThatExists) {
  const std::string mine = (folder / "Mine.jsd").string();
  struct Case {
    const char* what;
    platform::DialogAnswer answer;
    bool chosen;
    std::string path;  // afterwards
    int beeps;
  } cases[] = {
      {"a library file", platform::DialogAnswer{}.type(3, mine).thenHit(1), true, mine, 0},
      {"cancelled", platform::DialogAnswer{}.type(3, mine).thenHit(2), false, folder.string() + "/", 0},
      {"a missing file, then cancel", platform::DialogAnswer{}.type(3, mine + ".gone").thenHit(1).thenHit(2),
       false, folder.string() + "/", 1},
      {"a folder, then cancel", platform::DialogAnswer{}.type(3, folder.string()).thenHit(1).thenHit(2),
       false, folder.string() + "/", 1},
  };
  for (Case& c : cases) {
    std::string path = folder.string() + "/";
    const int beepsBefore = dialogs.beepCount();
    dialogs.script().push(c.answer);
    EXPECT_EQ(library_browser(kLibraryKindScripts, path), c.chosen) << c.what;
    EXPECT_EQ(path, c.path) << c.what;
    EXPECT_EQ(dialogs.beepCount() - beepsBefore, c.beeps) << c.what;
    ASSERT_NE(dialogs.recorder().last(), nullptr);
    EXPECT_EQ(dialogs.recorder().last()->templateId, kLibraryBrowserDialog) << c.what;
    EXPECT_NE(dialogs.recorder().last()->allStaticText().find("script library"), std::string::npos) << c.what;
    dialogs.script().clear();
  }
}

TEST_F(LibraryBrowser, OtherKindsAreNotOfferedYet) {
  std::string path = folder.string();
  EXPECT_FALSE(library_browser(8, path));  // lightings
  EXPECT_EQ(path, folder.string());
  EXPECT_EQ(dialogs.recorder().last(), nullptr) << "no dialog shown";
}

}  // namespace
