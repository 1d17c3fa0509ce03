// The real program started over user folders holding odd files where its own files belong: a
// FIFO, a folder, a file of 200,000 nested elements, a link to a device. Every start reaches
// ready and quits cleanly, and a file that could not be read is kept aside, never lost.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "TempDataHome.h"

namespace {

namespace fs = std::filesystem;

// Four kinds of thing that an ordinary open-and-read-to-the-end handles badly: it can block, fail,
// recurse very deeply or never finish.
enum class Odd { kFifo, kFolder, kDeepNesting, kLinkToZero };

// Puts the odd thing at `path`, creating the folders above it first, since a new home may not have
// them yet. It returns void because a failed ASSERT leaves the function with a bare return.
void Make(Odd kind, const fs::path& path) {
  fs::create_directories(path.parent_path());
  switch (kind) {
    case Odd::kFifo:
      // Nothing here ever opens the FIFO for writing, so a plain blocking open for reading would
      // wait on it forever.
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      break;
    case Odd::kFolder:
      fs::create_directories(path);
      break;
    case Odd::kDeepNesting: {
      std::ofstream out(path, std::ios::binary);
      // 200,000 times three bytes gives a 600,000-byte file with no closing tag, so it is
      // malformed as well as deep.
      for (int i = 0; i < 200000; ++i) out << "<a>";
      break;
    }
    case Odd::kLinkToZero:
      // /dev/zero has no end, so a reader that waits for end of file never gets there.
      fs::create_symlink("/dev/zero", path);
      break;
  }
}

using Place = std::function<fs::path(const TempDataHome&)>;

struct Case {
  const char* what;
  // A function rather than a path, because the home it points into is made anew for each case.
  Place place;
  Odd kind;
  // True demands the renamed file and a mention of it in the output; false accepts the odd file
  // under either name.
  bool keptAside;  // moved to "<name>.damaged"
};

// Starts the program once per case, each over a new home, and quits it as the system would.
void StartOverEach(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDataHome home;
    const fs::path path = c.place(home);
    // Has to come before the start, so that the program meets the odd file during start-up.
    Make(c.kind, path);
    Program p = start({"XDG_DATA_HOME=" + home.root() + "/data", "XDG_CONFIG_HOME=" + home.root() + "/config",
                       "JOTTERINE_BACKEND=headless", "JOTTERINE_SCREEN=320x200", "JOTTERINE_NO_ALERTS=1"});
    ASSERT_GT(p.pid, 0);
    std::string output = readUntil(p.out, "ready\n");
    EXPECT_NE(output.find("ready\n"), std::string::npos) << output;
    kill(p.pid, SIGTERM);
    EXPECT_EQ(waitExitWithin(p.pid, 60'000), 0) << output;
    // Appended to the part read before "ready", so the search for ".damaged" covers the whole run,
    // quitting included.
    output += readUntil(p.out, "\x01");
    close(p.out);
    std::error_code ec;
    if (c.keptAside) {
      // symlink_status looks at the link itself and not at its target, so a moved link counts as
      // present. The `+=` works on a temporary copy: Favorites.xml becomes Favorites.xml.damaged
      // and `path` stays as it was.
      EXPECT_TRUE(fs::exists(fs::symlink_status(fs::path(path) += ".damaged", ec))) << output;
      EXPECT_NE(output.find(".damaged"), std::string::npos) << "one line says where it went: " << output;
    } else {
      EXPECT_TRUE(fs::exists(fs::symlink_status(path, ec)) ||
                  fs::exists(fs::symlink_status(fs::path(path) += ".damaged", ec)))
          << "the odd file is not removed: " << output;
    }
  }
}

const Place workspaceXml = [](const TempDataHome& h) { return fs::path(h.workspace()) / "Workspace.xml"; };
const Place userPrefs = [](const TempDataHome& h) { return fs::path(h.workspace()) / "UserPrefs.xml"; };
const Place favourites = [](const TempDataHome& h) { return fs::path(h.workspace()) / "Favorites.xml"; };
const Place tracker = [](const TempDataHome& h) { return fs::path(h.workspace()) / "Brush Tracker.xml"; };
const Place workspaceName = [](const TempDataHome& h) { return fs::path(h.workspaces()) / "Workspace.name"; };
// Lies in the folder that StartOverEach passes as XDG_CONFIG_HOME.
const Place userDirs = [](const TempDataHome& h) { return fs::path(h.root()) / "config/user-dirs.dirs"; };
const Place journal = [](const TempDataHome& h) {
  return fs::path(h.root()) / "home/Documents/Sketchbook 1.scrivelle-journal";
};

TEST(OddUserFilesProgram, TheWorkspaceLayoutAndPreferencesOfAnyKindLetStartUpReachReady) {
  StartOverEach({
      {"Workspace.xml a FIFO", workspaceXml, Odd::kFifo, true},
      {"Workspace.xml a folder", workspaceXml, Odd::kFolder, true},
      {"Workspace.xml nested 200,000 deep", workspaceXml, Odd::kDeepNesting, true},
      {"UserPrefs.xml a FIFO", userPrefs, Odd::kFifo, true},
      {"UserPrefs.xml a folder", userPrefs, Odd::kFolder, true},
      {"UserPrefs.xml nested 200,000 deep", userPrefs, Odd::kDeepNesting, true},
  });
}

TEST(OddUserFilesProgram, ListsNamesAndTheJournalOfAnyKindLetStartUpReachReady) {
  StartOverEach({
      {"Favorites.xml a FIFO", favourites, Odd::kFifo, true},
      {"Favorites.xml a link to /dev/zero", favourites, Odd::kLinkToZero, true},
      {"Brush Tracker.xml a FIFO", tracker, Odd::kFifo, false},
      {"Brush Tracker.xml a link to /dev/zero", tracker, Odd::kLinkToZero, false},
      {"Workspace.name a FIFO", workspaceName, Odd::kFifo, false},
      {"user-dirs.dirs a FIFO", userDirs, Odd::kFifo, false},
      {"the book's journal a FIFO", journal, Odd::kFifo, true},
  });
}

}  // namespace
