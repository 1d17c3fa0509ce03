// Paths over remembered folders: a folder's path without its closing separator (the root kept),
// nested folders, names with spaces and non-ASCII letters passed through byte for byte, and empty
// answers for what is no folder, what is not there, and what would not fit whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "ScratchRoot.h"
#include "documents/files/DocumentFolder.h"
#include "documents/files/FolderPaths.h"
#include "documents/files/SavedSFState.h"

namespace fs = std::filesystem;

namespace {

// Checks how a remembered folder becomes a path, alone or joined with a file name, using real
// folders because one that is gone must give an empty answer. The fixture makes nested folders
// with a space, accents and an apostrophe in a name. The home folder test stands apart, since it
// changes the environment and the current folder of the whole process and has to restore both.
class FolderPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::canonical(ScratchRoot()) / ("jot-folders-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "Sketches" / "Études d'été" / "deep");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string At(std::string const& rel) const { return (root_ / rel).string(); }

  fs::path root_;
};

TEST_F(FolderPathsTest, AFolderPathEndsWithoutItsSeparatorAndOnlyWhenItIsThereWhole) {
  const std::string nested = At("Sketches/Études d'été/deep");
  // The capacity counts the terminator: a path of n bytes fits in n + 1 and gives nothing in n.
  // Repeated separators and "." are removed, but the root keeps its only separator.
  const struct {
    const char* what;
    std::string folder;
    std::size_t capacity;
    std::string expected;
  } cases[] = {
      {"the root", "/", 255, "/"},
      {"the root written twice", "//", 255, "/"},
      {"nested, as remembered", nested + "/", 255, nested},
      {"nested, without the separator", nested, 255, nested},
      {"doubled separators and dots", At("Sketches//./Études d'été/deep//"), 255, nested},
      {"exactly fits", nested + "/", nested.size() + 1, nested},
      {"one byte short: nothing, not a cut path", nested + "/", nested.size(), ""},
      {"no folder remembered", "", 255, ""},
      {"relative", "Sketches/", 255, ""},
      {"gone", At("Sketches/missing/"), 255, ""},
      {"a file, not a folder", "/proc/self/status", 255, ""},
      {"no room at all", "/", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pathname(SFDirectory{c.folder}, c.capacity), c.expected);
  }
}

TEST_F(FolderPathsTest, AFilePathJoinsTheFolderAndTheNameOnce) {
  const std::string spaced = At("Sketches/Études d'été");
  // A folder whose path leaves room for a name of exactly the recorded limit, and one byte less.
  std::string longFolder = At("L");
  ASSERT_LT(longFolder.size(), kLongestRecordedPath - 20) << "a scratch root this long leaves no room";
  while (longFolder.size() < kLongestRecordedPath - 20) longFolder += "x";
  fs::create_directories(longFolder);
  // The folder is padded to 20 bytes under the limit, so after the separator this name has 19, and
  // 20 bytes with the separator reach the limit exactly.
  const std::string fits(kLongestRecordedPath - longFolder.size() - 1, 'n');
  // The name must be a single real name: an empty one, ".", ".." or one holding a separator would
  // lead to the folder itself or somewhere else, so each gives nothing.
  const struct {
    const char* what;
    std::string folder, name, expected;
  } cases[] = {
      {"in the root", "/", "Study.rif", "/Study.rif"},
      {"a name with spaces and accents", spaced + "/", "Nu à l'atelier 2.rif",
       spaced + "/Nu à l'atelier 2.rif"},
      {"a folder without its separator", spaced, "a.png", spaced + "/a.png"},
      {"exactly the recorded limit", longFolder, fits, longFolder + "/" + fits},
      {"one byte over the limit", longFolder, fits + "n", ""},
      {"no name", spaced, "", ""},
      {"the folder itself", spaced, ".", ""},
      {"its parent", spaced, "..", ""},
      {"a name with a separator", spaced, "deep/a.png", ""},
      {"no folder", "", "a.png", ""},
      {"a gone folder", At("gone"), "a.png", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(filepath(c.name, SFDirectory{c.folder}), c.expected);
  }
}

TEST(DocumentFolder, ARelativeHomeMakesNoFolderUnderTheCurrentOne) {
  char const* kept = std::getenv("HOME");
  // The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
  // pointer only tells whether HOME was set at all.
  std::string const saved = kept ? kept : "";
  fs::path const scratch = fs::canonical(ScratchRoot()) / ("jot-relhome-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  fs::path const before = fs::current_path();
  // A relative path resolves against the current folder, so the test moves into an empty one where
  // anything created would show.
  fs::current_path(scratch);
  ::setenv("HOME", "relative/home", 1);
  TKVStringUTF8 path;
  EXPECT_EQ(GetDocumentFolderLocation(path), -1);
  // Only the first part of the path is checked, which also catches a folder made halfway.
  EXPECT_FALSE(fs::exists(scratch / "relative"));
  if (kept) ::setenv("HOME", saved.c_str(), 1);
  else ::unsetenv("HOME");
  // The current folder is restored first, so the process does not stay in a folder that is about
  // to be removed.
  fs::current_path(before);
  std::error_code ec;
  fs::remove_all(scratch, ec);
}

}  // namespace
