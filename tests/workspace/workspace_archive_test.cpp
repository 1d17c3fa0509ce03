// Workspace archives: a folder packed and unpacked again, the names an archive may not hold, damaged
// files, the free-name search, and the manager's export and import with their messages.

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "ShippedStrings.h"
#include "TempDataHome.h"
#include "workspace/ContentsManager.h"
#include "workspace/StringSubstitution.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/WorkspaceManager.h"
#include "workspace/archives/ArchiveNames.h"
#include "workspace/archives/Compression.h"

namespace {

namespace fs = std::filesystem;

// What `unzip` lists of an archive, one name a line, sorted.
std::vector<std::string> UnzipNames(const std::string& archive) {
  std::vector<std::string> names;
  // The names come from the separate unzip program, not from the code under test. popen starts a
  // shell, so if unzip is absent or refuses the file the result is an empty list, and a caller
  // comparing names then fails on the comparison. The quotes keep a path with spaces as one
  // argument.
  FILE* pipe = popen(("unzip -Z1 '" + archive + "' 2>/dev/null").c_str(), "r");
  if (!pipe) return names;
  char line[4096];
  while (fgets(line, sizeof line, pipe)) {
    std::string name(line);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    names.push_back(name);
  }
  pclose(pipe);
  // Sorted so that the expected lists don't depend on the order in which entries were packed.
  std::sort(names.begin(), names.end());
  return names;
}

// Every entry below a folder, "name/" for folders, sorted.
std::vector<std::string> Tree(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  // Both the constructor and increment report through ec instead of throwing, so a missing folder
  // gives an empty list and an error midway ends the walk with what was found so far.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().lexically_relative(folder).generic_string();
    // is_directory follows links, so without the second check a link to a folder would be listed
    // as a folder. As it stands, a link appears under its bare name.
    if (it->is_directory() && !it->is_symlink()) name += "/";
    out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// One entry of a hand-made archive.
struct Entry {
  // The defaults let a test write {name, type, data} for a file and add a fourth value only for a
  // link.
  Entry(std::string n, mode_t t, std::string d, std::string l = {}, bool h = false)
      : name(std::move(n)), type(t), data(std::move(d)), link(std::move(l)), hard(h) {}
  std::string name;
  mode_t type;
  std::string data;
  std::string link;  // a symbolic link's target
  bool hard;         // ZIP files hold no hard links: libarchive writes such an entry as a plain file
};

// Writes the entries exactly as given, with no check of their names, so tests can build archives
// holding absolute, climbing or repeated names. It returns void because ASSERT_EQ needs that; a
// failed assertion leaves this function only, and the calling test carries on.
void WriteZip(const std::string& path, const std::vector<Entry>& entries) {
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
  for (const Entry& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.name.c_str());
    archive_entry_set_filetype(entry, e.type);
    archive_entry_set_perm(entry, 0644);
    if (e.hard) archive_entry_set_hardlink(entry, e.link.c_str());
    else if (!e.link.empty()) archive_entry_set_symlink(entry, e.link.c_str());
    // libarchive takes the size from the entry when the header is written, so it is set before
    // that call and the data follows after it. A link has empty data and so a size of 0.
    archive_entry_set_size(entry, static_cast<la_int64_t>(e.data.size()));
    archive_write_header(a, entry);
    if (!e.data.empty()) archive_write_data(a, e.data.data(), e.data.size());
    archive_entry_free(entry);
  }
  archive_write_close(a);
  archive_write_free(a);
}

class ArchiveFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so root holds the real folder name after the call.
    // That is why it gets the string's own writable buffer.
    root = (ScratchRoot() / "jot-archive-XXXXXX").string();
    ASSERT_NE(mkdtemp(root.data()), nullptr);
  }
  void TearDown() override { fs::remove_all(root); }
  // The entries of `root`'s folder `parent`, so that a test sees nothing was left behind.
  std::vector<std::string> Listing(const std::string& parent) const {
    // One level only, without a slash after folders, unlike Tree. A leftover temporary file or
    // folder beside the expected ones would show up as an extra name.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(parent)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string root;
};

TEST_F(ArchiveFolder, AFolderPacksWithoutAParentEntryAndUnpacksAsItWas) {
  const std::string source = root + "/Studio";
  Write(source + "/Workspace.xml", "<workspace/>");
  Write(source + "/Brushes/Oils/Round.xml", std::string(100000, 'x'));
  fs::create_directories(source + "/Empty");
  fs::create_symlink("/etc/passwd", source + "/outside");  // links are not packed
  const std::string archive = root + "/Studio.tws";
  std::string problem;
  // A null extension means the destination is used as given. This is an ASSERT because everything
  // below reads the archive.
  ASSERT_EQ(Compression::Compress(source.c_str(), archive.c_str(), nullptr, &problem), 0) << problem;
  EXPECT_EQ(UnzipNames(archive),
            (std::vector<std::string>{"Brushes/", "Brushes/Oils/", "Brushes/Oils/Round.xml", "Empty/",
                                      "Workspace.xml"}));
  // Nothing but the archive beside the folder: the file written first was renamed.
  EXPECT_EQ(Listing(root), (std::vector<std::string>{"Studio", "Studio.tws"}));

  const std::string copy = root + "/Copy";
  ASSERT_EQ(Compression::Decompress(archive.c_str(), nullptr, copy.c_str(), &problem), 0) << problem;
  EXPECT_EQ(Tree(copy), (std::vector<std::string>{"Brushes/", "Brushes/Oils/", "Brushes/Oils/Round.xml",
                                                  "Empty/", "Workspace.xml"}));
  // Tree compares names only, so the content needs its own check.
  EXPECT_EQ(ReadAll(copy + "/Brushes/Oils/Round.xml"), std::string(100000, 'x'));
  EXPECT_EQ(Listing(root), (std::vector<std::string>{"Copy", "Studio", "Studio.tws"}));

  // The extension argument is appended after a dot, to either name.
  ASSERT_EQ(Compression::Compress(source.c_str(), (root + "/Again").c_str(), "tws", &problem), 0) << problem;
  // Here "/Again" with "tws" must lead to the same "/Again.tws" that the pack above wrote, so the
  // two calls check each other's naming.
  ASSERT_EQ(Compression::Decompress((root + "/Again").c_str(), "tws", (root + "/Third").c_str(), &problem), 0)
      << problem;
  EXPECT_EQ(Tree(root + "/Third"), Tree(copy));
}

TEST_F(ArchiveFolder, AFailedPackSaysWhyAndKeepsNoFile) {
  Write(root + "/Studio/Workspace.xml", "<workspace/>");
  // This file stands at the destination of the first failing case, so a pack that opened or
  // truncated its destination before finding the source missing would be caught below.
  Write(root + "/Kept.tws", "the archive written last time");
  struct Case {
    std::string source, destination, says;
  };
  // One case has a missing source and a usable destination, the other a good source and a
  // destination whose parent folder doesn't exist.
  const std::vector<Case> cases = {
      {root + "/Missing", root + "/Kept.tws", "is missing"},
      {root + "/Studio", root + "/No/Such/Folder.tws", "cannot be written"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(Compression::Compress(c.source.c_str(), c.destination.c_str(), nullptr, &problem),
              Compression::kFailed)
        << c.source;
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
  }
  EXPECT_EQ(ReadAll(root + "/Kept.tws"), "the archive written last time");
  // Also shows that the missing folder "No" was not created on the way to the second destination.
  EXPECT_EQ(Listing(root), (std::vector<std::string>{"Kept.tws", "Studio"}));
}

TEST(ArchiveEntryNames, OnlyNamesInsideTheFolderAreTaken) {
  struct Case {
    const char* name;
    const char* refusal;  // a word of the reason; empty when taken
  };
  const Case cases[] = {
      {"Workspace.xml", ""},
      {"Brushes/Oils/", ""},
      {"./Brushes/a", ""},
      {"a..b/c", ""},
      {"", "without a name"},
      {"/etc/passwd", "absolute"},
      {"../Other/Workspace.xml", "out of its folder"},
      {"Brushes/../../x", "out of its folder"},
      {"Brushes/..", "out of its folder"},
  };
  // The rule goes by whole path components: "a..b/c" is taken since its dots are part of a name,
  // while "Brushes/.." is refused although it would end at the folder itself and not above it. A
  // leading "./" and a trailing slash are both accepted.
  for (const Case& c : cases) {
    const std::string refused = Compression::RefusedEntryName(c.name);
    // An empty refusal needs its own branch, because find with an empty string matches in any text
    // and would let a refused name pass.
    if (*c.refusal == '\0') EXPECT_EQ(refused, "") << c.name;
    else EXPECT_NE(refused.find(c.refusal), std::string::npos) << c.name << ": " << refused;
  }
}

TEST_F(ArchiveFolder, AHostileOrDamagedArchiveUnpacksNothing) {
  const std::string good = root + "/good.zip";
  // Bytes that do not compress, so that the middle of the file is the entry's data.
  std::string noise(5000, '\0');
  unsigned seed = 1;
  // A linear congruential generator with a fixed seed, so the bytes are the same on every run.
  // Unsigned arithmetic wraps by definition, and the shift takes higher bits, which vary better
  // than the low ones: the first seed becomes 0x41C67EA6 and gives the byte 0xC6.
  for (char& c : noise) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
  WriteZip(good, {{"Workspace.xml", AE_IFREG, noise}});
  // The two damaged cases are cut from these bytes. The first third still holds the entry's
  // header, so the file is recognised as an archive whose data then ends early, which gives
  // "damaged" and not "not a workspace archive".
  const std::string goodBytes = ReadAll(good);
  std::string corrupted = goodBytes;
  // The XOR flips four bits of one byte inside the entry's data and keeps the file's length and
  // headers as they were.
  corrupted[goodBytes.size() / 2] ^= 0x55;  // its check fails
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"absolute name",
       [](auto& p) {
         // The acceptable entry comes first, so a refusal at the second one must also leave
         // nothing of "ok.txt" behind.
         WriteZip(p, {{"ok.txt", AE_IFREG, "a"}, {"/tmp/evil", AE_IFREG, "x"}});
       },
       "absolute"},
      {"parent name",
       [](auto& p) {
         // Goes into "a", back to the folder, then one level above it.
         WriteZip(p, {{"a/../../evil", AE_IFREG, "x"}});
       },
       "out of its folder"},
      {"symbolic link",
       [](auto& p) {
         WriteZip(p, {{"link", AE_IFLNK, "", "/etc"}});
       },
       "link"},
      {"twice",
       [](auto& p) {
         WriteZip(p, {{"a", AE_IFREG, "x"}, {"a", AE_IFREG, "y"}});
       },
       "twice"},
      {"file and folder",
       [](auto& p) {
         // "a/b" needs a folder "a" though no entry names one, and that clashes with the file "a".
         WriteZip(p, {{"a", AE_IFREG, "x"}, {"a/b", AE_IFREG, "y"}});
       },
       "both a file and a folder"},
      {"not an archive", [](auto& p) { Write(p, "just some text, not a zip file at all"); },
       "not a workspace archive"},
      {"empty file", [](auto& p) { Write(p, ""); }, "not a workspace archive"},
      {"cut short", [&](auto& p) { Write(p, goodBytes.substr(0, goodBytes.size() / 3)); }, "damaged"},
      {"bad data", [&](auto& p) { Write(p, corrupted); }, "damaged"},
      {"missing", [](auto&) {}, "cannot be read"},
  };
  for (const Case& c : cases) {
    const std::string archive = root + "/in/hostile.zip";
    // Each case starts from an empty folder, so leftovers of one can't be blamed on the next.
    fs::remove_all(root + "/in");
    fs::create_directories(root + "/in");
    c.make(archive);
    std::string problem;
    const std::string target = root + "/in/Unpacked";
    EXPECT_EQ(Compression::Decompress(archive.c_str(), nullptr, target.c_str(), &problem),
              Compression::kFailed)
        << c.what;
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.what << ": " << problem;
    EXPECT_FALSE(fs::exists(target)) << c.what;
    EXPECT_FALSE(fs::exists("/tmp/evil")) << c.what;
    // No half-unpacked folder stays beside it.
    for (const std::string& name : Listing(root + "/in")) EXPECT_EQ(name, "hostile.zip") << c.what;
  }
}

TEST_F(ArchiveFolder, AnExistingFolderIsNeverUnpackedInto) {
  WriteZip(root + "/a.zip", {{"Workspace.xml", AE_IFREG, "new"}});
  Write(root + "/Studio/Workspace.xml", "mine");
  std::string problem;
  EXPECT_EQ(Compression::Decompress((root + "/a.zip").c_str(), nullptr, (root + "/Studio").c_str(), &problem),
            Compression::kFailed);
  EXPECT_NE(problem.find("exists already"), std::string::npos) << problem;
  EXPECT_EQ(ReadAll(root + "/Studio/Workspace.xml"), "mine");
}

TEST(ArchiveNames, TheFirstFreeOfTheBaseNameAndItsNumbers) {
  struct Case {
    std::set<std::string> taken;
    std::optional<std::string> chosen;
  };
  std::set<std::string> all = {"Studio"};
  // With the base name this makes 999 taken names, "Studio" and "Studio1" to "Studio998", which is
  // the whole range the search may try.
  for (int n = 1; n <= 998; ++n) all.insert("Studio" + std::to_string(n));
  std::set<std::string> allButLast = all;
  allButLast.erase("Studio998");
  const std::vector<Case> cases = {
      {{}, "Studio"},
      {{"Studio"}, "Studio1"},
      {{"Studio", "Studio1"}, "Studio2"},
      {{"Studio1"}, "Studio"},
      {{"Studio", "Studio2"}, "Studio1"},
      {allButLast, "Studio998"},
      {all, std::nullopt},
  };
  for (const Case& c : cases) {
    // The search knows nothing of the disk: it asks the given predicate about each candidate. Gaps
    // are filled, so with "Studio" and "Studio2" taken it gives "Studio1", and with every
    // candidate taken it gives nullopt. The size printed on failure helps to tell the cases apart.
    EXPECT_EQ(FreeArchiveName("Studio", [&](const std::string& n) { return c.taken.count(n) > 0; }), c.chosen)
        << c.taken.size();
  }
}

// Runs the manager against a temporary data home, with the dialogs and alerts replaced by hooks
// that record what was asked and give prepared answers. Members are built before SetUp and
// destroyed after TearDown, so the home exists for as long as the singletons do.
class WorkspaceArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These are static and outlive each test, so what the previous one left must be cleared.
    calls.clear();
    shown.clear();
    saveAnswer.clear();
    openAnswer.clear();
    WorkspaceStepHooks& steps = workspace_step_hooks();
    // Emptied first, so only the hooks set below are in force.
    steps = {};
    steps.write_persistent_state = [] {
      calls.push_back("write");
      return true;
    };
    workspace_host_hooks() = {};
    workspace_host_hooks().show_alert = [](const std::string&, const std::string& text, const std::string&,
                                           const std::string&) -> short {
      shown.push_back(text);
      return 1;
    };
    workspace_host_hooks().choose_archive_to_save = [](const std::string&, const std::string& name,
                                                       std::string& path) {
      calls.push_back("save dialog " + name);
      // An empty answer stands for a cancelled dialog: the hook then returns false. SetUp leaves
      // both answers empty, so cancelling is the default.
      path = saveAnswer;
      return !path.empty();
    };
    workspace_host_hooks().choose_archive_to_open = [](const std::string&, std::string& path) {
      calls.push_back("open dialog");
      path = openAnswer;
      return !path.empty();
    };
    // Drops any instances from an earlier test, so that the ones made below start afresh in this
    // test's home.
    ContentsManager::finalize();
    CWorkspaceManager::finalize();
    ASSERT_EQ(ContentsManager::GetInstance().Initialize(-1, kResetNothing), 0);
    ASSERT_TRUE(CWorkspaceManager::InitWorkspaceFiles());
    ASSERT_TRUE(CWorkspaceManager::InitWorkspacePrefs());
  }
  void TearDown() override {
    ContentsManager::finalize();
    CWorkspaceManager::finalize();
    CStringSubstitution::shutdown();
    CCategoryNameLookupTable::finalize();
  }
  CWorkspaceManager& manager() { return CWorkspaceManager::GetInstance(); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    manager().GetWorkspaceNames(names);
    std::sort(names.begin(), names.end());
    return names;
  }

  // Static because the hook lambdas capture nothing and still have to reach them.
  static inline std::vector<std::string> calls, shown;
  static inline std::string saveAnswer, openAnswer;
  ShippedStrings strings;
  TempDataHome home;
  // Built from the hooks as they stand before SetUp replaces them.
  ScopedRestore<WorkspaceStepHooks> restoreSteps{workspace_step_hooks()};
  ScopedRestore<WorkspaceHostHooks> restoreHost{workspace_host_hooks()};
};

TEST_F(WorkspaceArchiveTest, AnExportedWorkspaceImportsUnderTheNextFreeName) {
  manager().Initialize(nullptr);
  // With the file gone, finding it in the archive below shows that the export itself produced it;
  // the "write" hook only records its call.
  fs::remove(home.workspace() + "/Workspace.xml");
  saveAnswer = home.root() + "/Default.tws";
  // Forgets the calls made during Initialize, so the list below holds the export's alone.
  calls.clear();
  ASSERT_TRUE(manager().ExportWorkspace());
  // The settings are written before the folder is packed, which holds them.
  EXPECT_EQ(calls, (std::vector<std::string>{"write", "save dialog Default.tws"}));
  const std::vector<std::string> listed = UnzipNames(saveAnswer);
  EXPECT_TRUE(std::count(listed.begin(), listed.end(), "Workspace.xml")) << listed.size();
  // rfind with position 0 matches only at the start, so this checks that no entry carries the
  // workspace's own folder name. An import can then unpack under another name.
  for (const std::string& name : listed) EXPECT_NE(name.rfind("Default/", 0), 0u) << name;

  // "Default" is taken, and so is "Default1": the next free name is "Default2".
  fs::create_directories(home.workspaces() + "/Default1");
  std::string name;
  ASSERT_TRUE(manager().ImportWorkspace(name, saveAnswer));
  EXPECT_EQ(name, "Default2");
  EXPECT_EQ(Tree(home.workspaces() + "/Default2"), Tree(home.workspace()));
  EXPECT_TRUE(shown.empty());
  // From the menu's command: the file is asked for, and the new workspace becomes current.
  openAnswer = saveAnswer;
  // This overload gets an empty path and so goes through the open dialog. "Default2" exists by now
  // from the import above, which makes "Default3" the next free name.
  ASSERT_TRUE(manager().ImportWorkspace(std::string()));
  EXPECT_EQ(manager().GetCurrentWSFolderName(), "Default3");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Default", "Default1", "Default2", "Default3"}));
}

TEST_F(WorkspaceArchiveTest, AFreeBaseNameIsTakenAsItIs) {
  manager().Initialize(nullptr);
  WriteZip(home.root() + "/Watercolour.tws", {{"Workspace.xml", AE_IFREG, "<x/>"}});
  std::string name;
  ASSERT_TRUE(manager().ImportWorkspace(name, home.root() + "/Watercolour.tws"));
  // The base name is the archive's file name without its extension.
  EXPECT_EQ(name, "Watercolour");
  EXPECT_EQ(ReadAll(home.workspaces() + "/Watercolour/Workspace.xml"), "<x/>");
}

TEST_F(WorkspaceArchiveTest, AFailedImportSaysWhyAndAddsNoWorkspace) {
  manager().Initialize(nullptr);
  const std::vector<std::string> before = Names();
  WriteZip(home.root() + "/Hostile.tws", {{"../Escaped/x", AE_IFREG, "x"}});
  // Starts with the signature of a ZIP entry header, so the file passes a glance at its first
  // bytes but can't be read as an archive.
  Write(home.root() + "/Broken.tws", "PK\x03\x04 and then nothing sensible");
  // n = 0 gives plain "Full" and the rest "Full1" to "Full998", so no candidate is left for
  // Full.tws.
  for (int n = 0; n <= 998; ++n)
    fs::create_directories(home.workspaces() + "/Full" + (n ? std::to_string(n) : std::string()));
  WriteZip(home.root() + "/Full.tws", {{"Workspace.xml", AE_IFREG, "<x/>"}});
  const std::vector<std::string> withFull = Names();
  struct Case {
    const char* file;
    const char* says;
  };
  // The curly quotes are spelled as UTF-8 bytes, and the literal is split after \x9C because a hex
  // escape runs on through every hex digit: the F of "Full" would otherwise be read as part of it.
  const Case cases[] = {
      {"Hostile.tws", "leading out of its folder"},
      {"Broken.tws", "not a workspace archive"},
      {"Full.tws",
       "\xE2\x80\x9C"
       "Full\xE2\x80\x9D to \xE2\x80\x9C"
       "Full998\xE2\x80\x9D is taken"},
  };
  for (const Case& c : cases) {
    shown.clear();
    // A failed import must leave the caller's string alone, which an empty starting value would
    // not show as clearly.
    std::string name = "unchanged";
    EXPECT_FALSE(manager().ImportWorkspace(name, home.root() + "/" + c.file)) << c.file;
    EXPECT_EQ(name, "unchanged");
    // Exactly one alert for each failure, holding both the general sentence and the reason.
    ASSERT_EQ(shown.size(), 1u) << c.file;
    EXPECT_NE(shown[0].find("could not be imported"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find(c.says), std::string::npos) << shown[0];
    EXPECT_EQ(Names(), withFull) << c.file;
  }
  // From a new folder inside workspaces(), "../Escaped/x" would land here.
  EXPECT_FALSE(fs::exists(home.workspaces() + "/Escaped"));
  EXPECT_EQ(manager().GetCurrentWSFolderName(), "Default");
  // Cancelled dialogs do nothing and say nothing.
  shown.clear();
  std::string name;
  EXPECT_FALSE(manager().ImportWorkspace(name, std::string()));
  saveAnswer.clear();
  EXPECT_FALSE(manager().ExportWorkspace("Default"));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(Names(), withFull);
  // The 999 "Full" folders are the only workspaces added, which ties kArchiveNameCandidates to the
  // base name plus 998 numbers.
  EXPECT_EQ(before.size() + kArchiveNameCandidates, withFull.size());
}

TEST_F(WorkspaceArchiveTest, AFailedExportSaysSoAndLeavesNoFile) {
  manager().Initialize(nullptr);
  // The folder "Gone" doesn't exist, and the export must fail without creating it.
  saveAnswer = home.root() + "/Gone/Default.tws";
  EXPECT_FALSE(manager().ExportWorkspace("Default"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("could not be exported"), std::string::npos) << shown[0];
  EXPECT_FALSE(fs::exists(home.root() + "/Gone"));
  shown.clear();
  // This destination could be written, so the failure comes from the workspace that doesn't exist.
  saveAnswer = home.root() + "/NoSuch.tws";
  EXPECT_FALSE(manager().ExportWorkspace("NoSuch"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("is missing"), std::string::npos) << shown[0];
  EXPECT_FALSE(fs::exists(saveAnswer));
}

TEST_F(WorkspaceArchiveTest, AnArchiveGivenBeforeStartUpEndsImportsAfterIt) {
  WriteZip(home.root() + "/Later.tws", {{"Workspace.xml", AE_IFREG, "<x/>"}});
  std::string name;
  // Before Initialize the import returns false and unpacks nothing, but the path is remembered for
  // DelayImportWorkspace, which later imports it and makes it current.
  EXPECT_FALSE(manager().ImportWorkspace(name, home.root() + "/Later.tws"));
  EXPECT_FALSE(fs::exists(home.workspaces() + "/Later"));
  manager().Initialize(nullptr);
  manager().DelayImportWorkspace();
  EXPECT_EQ(manager().GetCurrentWSFolderName(), "Later");
  // Only once.
  ASSERT_TRUE(manager().SelectWorkspaceByName("Default"));
  manager().DelayImportWorkspace();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Default", "Later"}));
}

}  // namespace
