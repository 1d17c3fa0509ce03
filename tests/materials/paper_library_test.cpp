// The paper library on disk: the working copy, saving papers, per-paper settings, assure_paper,
// library names, and damaged libraries refused with nothing lost.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/ResourceStore.h"
#include "MaterialAlerts.h"
#include "MaterialScratch.h"
#include "materials/MaterialHooks.h"
#include "materials/papers/PaperChoice.h"
#include "materials/papers/PaperItem.h"
#include "materials/papers/PaperLibrary.h"
#include "TestPaths.h"

namespace {

namespace fs = std::filesystem;
using platform::ResourceStore;

// Writes small papers of one even grey into library files, then opens, saves, selects and adds
// papers through the library's functions. Results are read back from the globals paper_library,
// materials_state and the grain fields, or straight from the resource file. As a paper has a
// single grey, the first grain byte after a load tells which one is in use. The fixture names the
// working copy before anything is opened, and a test then fills it with MakeWorkingCopy or opens
// another library over it.
std::vector<uint8_t> Paper(int width, int height, uint8_t grey) {
  std::vector<uint8_t> pixels(size_t(width * height), grey);
  return make_paper_item(width, height, pixels.data());
}

// Writes a library file holding `papers` (name, grey) of 4 x 4.
void WriteLibrary(const std::string& path, const std::vector<std::pair<std::string, uint8_t>>& papers) {
  ResourceStore& store = ResourceStore::Instance();
  // Opening a file makes it the current one; this puts the former one back on return, so a library
  // a test has open stays current.
  platform::CurrentResourceFileScope keep;
  ASSERT_EQ(store.CreateFile(path), platform::kResOK);
  const std::int16_t file = store.OpenFile(path, platform::kResPermReadWrite);
  ASSERT_NE(file, -1);
  std::int16_t id = 128;
  // Ids run from 128 in the order of the list, which is the order the tests expect names in.
  for (const auto& [name, grey] : papers) store.Add(Paper(4, 4, grey), kPaperItemType, id++, name);
  // The library has to be closed before the tests open it by its path.
  ASSERT_EQ(store.CloseFile(file), platform::kResOK);
}

// Alerts are recorded instead of shown, and `alerts.cautionAnswer` sets the reply to a question.
// The list is not emptied between steps, so a test that compares the whole of it also proves that
// earlier steps raised nothing.
class PaperLibrary : public ::testing::Test {
 protected:
  MaterialScratch scratch;
  MaterialAlerts alerts;
  void SetUp() override { set_paper_working_copy(scratch.folder(), "Papers"); }
  // The user's working copy, made as start-up makes it.
  void MakeWorkingCopy(const std::vector<std::pair<std::string, uint8_t>>& papers) {
    // Written at the working copy's own path, so the open that follows has no other library to
    // copy from.
    WriteLibrary(scratch.path("Papers"), papers);
    ASSERT_TRUE(open_grain_file(scratch.path("Papers")));
  }
};

TEST_F(PaperLibrary, TheShippedLibraryHoldsPapersThatLoad) {
  const std::string shipped = BinaryDir() + "/resources/Papers";
  ASSERT_TRUE(fs::exists(shipped)) << shipped;
  ASSERT_TRUE(open_grain_file(shipped));
  const std::vector<std::string> names = paper_names();
  ASSERT_GE(names.size(), 5u);
  for (const std::string& name : names) {
    EXPECT_TRUE(load_fill_pattern(name)) << name;
    // A least grain below the greatest means that the paper is not flat.
    EXPECT_LT(gGrainMin, gGrainMax) << name << " has tooth";
  }
  EXPECT_TRUE(alerts.shown.empty());
  // Choosing a library outside the user's folder replaced the working copy with a copy of it.
  EXPECT_EQ(fs::file_size(scratch.path("Papers")), fs::file_size(shipped));
  EXPECT_EQ(paper_library.path, scratch.path("Papers"));
}

TEST_F(PaperLibrary, ChoosingAnotherLibraryReplacesTheWorkingCopy) {
  MakeWorkingCopy({{"Mine", 10}});
  WriteLibrary(scratch.path("Other.pap"), {{"Theirs", 200}, {"More", 100}});
  ASSERT_TRUE(open_grain_file(scratch.path("Other.pap")));
  EXPECT_EQ(paper_names(), (std::vector<std::string>{"Theirs", "More"}));
  EXPECT_EQ(paper_library.path, scratch.path("Papers")) << "the user works on their own copy";
  // The name of the chosen library is remembered, while the path stays that of the working copy.
  EXPECT_EQ(materials_state.grain_file_name, "Other.pap");
  EXPECT_TRUE(fs::exists(scratch.path("Other.pap")));
  // The copy is first written under a temporary name with ".copy-" in it; none may remain beside
  // the finished library.
  for (const fs::directory_entry& e : fs::directory_iterator(scratch.folder()))
    EXPECT_EQ(e.path().filename().string().find(".copy-"), std::string::npos) << "no temporary is left";
}

TEST_F(PaperLibrary, AFailedCopyKeepsTheUsersPapersOpen) {
  MakeWorkingCopy({{"Mine", 10}});
  WriteLibrary(scratch.path("Other.pap"), {{"Theirs", 200}});
  // The working copy's place cannot take the copy: a folder stands where the temporary would go.
  const std::string blocker = scratch.path("Papers.copy-" + std::to_string(::getpid()));
  // The folder inside keeps the blocker from being empty, so neither a plain remove nor a rename
  // can clear it out of the way.
  fs::create_directories(blocker + "/inside");
  EXPECT_FALSE(open_grain_file(scratch.path("Other.pap")));
  EXPECT_EQ(alerts.shown, std::vector<short>{kAlertPaperFileNotOpened});
  EXPECT_EQ(paper_names(), std::vector<std::string>{"Mine"}) << "the old library stays open";
  EXPECT_TRUE(load_fill_pattern("Mine"));
}

TEST_F(PaperLibrary, DamagedOrEmptyLibrariesAreRefusedAndNothingIsLost) {
  MakeWorkingCopy({{"Mine", 10}});
  // Compared again after the three refusals, to show that the working copy on disk was not
  // replaced.
  const uintmax_t before = fs::file_size(scratch.path("Papers"));
  {
    std::ofstream junk(scratch.path("Junk.pap"), std::ios::binary);
    junk << "this is not a library";
  }
  // A sound resource file without papers, which gets another alert than a file that cannot be
  // read.
  WriteLibrary(scratch.path("Empty.pap"), {});
  struct Case {
    std::string path;
    short alert;
  } cases[] = {
      {scratch.path("Junk.pap"), kAlertPaperFileNotOpened},
      {scratch.path("Empty.pap"), kAlertNoPapersInFile},
      {scratch.path("Missing.pap"), kAlertPaperFileNotOpened},
  };
  for (const Case& c : cases) {
    alerts.shown.clear();
    EXPECT_FALSE(open_grain_file(c.path)) << c.path;
    EXPECT_EQ(alerts.shown, std::vector<short>{c.alert}) << c.path;
    EXPECT_EQ(paper_names(), std::vector<std::string>{"Mine"}) << c.path;
  }
  EXPECT_EQ(fs::file_size(scratch.path("Papers")), before);
}

TEST_F(PaperLibrary, ADamagedItemInALibraryIsRefused) {
  MakeWorkingCopy({{"Mine", 10}});
  std::vector<uint8_t> bad = Paper(4, 4, 50);
  bad.resize(bad.size() - 3);  // pixels past its end
  {
    // Add writes to the current resource file, so the open library is made current for this one
    // call.
    platform::CurrentResourceFileScope use(paper_library.file);
    ResourceStore::Instance().Add(bad, kPaperItemType, 999, "Bad");
  }
  ASSERT_TRUE(load_fill_pattern("Mine"));
  EXPECT_FALSE(load_fill_pattern("Bad"));
  EXPECT_EQ(alerts.shown, std::vector<short>{kAlertPaperItemDamaged});
  // Still Mine's grey of 10: the damaged item is refused before the grain in use is touched.
  EXPECT_EQ(grain_body[0], 10) << "the grain stays as it was";
  EXPECT_FALSE(load_fill_pattern("Nowhere"));
  // A name that is not there gives a message with the name in it, not one of the numbered alerts.
  EXPECT_EQ(alerts.messages, std::vector<std::string>{"Paper Resource Not Found: Nowhere"});
}

TEST_F(PaperLibrary, SavingAddsBeforeItRemoves) {
  MakeWorkingCopy({{"Mine", 10}});
  // Without the interactive flag the 4 x 4 paper is replaced by the 2 x 2 one with no question
  // asked.
  EXPECT_TRUE(save_texture(Paper(2, 2, 77), "Mine", false, false));
  EXPECT_EQ(paper_names(), std::vector<std::string>{"Mine"}) << "one paper of the name";
  ASSERT_TRUE(load_fill_pattern("Mine"));
  EXPECT_EQ(grain_ncols, 2);
  EXPECT_EQ(grain_body[0], 77);
  // Interactive: the user keeps the old one.
  alerts.cautionAnswer = 2;
  EXPECT_FALSE(save_texture(Paper(3, 3, 99), "Mine", false, true));
  // The only alert so far, so the silent save above raised none.
  EXPECT_EQ(alerts.shown, std::vector<short>{kAlertPaperExists});
  ASSERT_TRUE(load_fill_pattern("Mine"));
  EXPECT_EQ(grain_body[0], 77);
  // Written to disk: a fresh open reads the new paper.
  ResourceStore::Instance().CloseFile(paper_library.file);
  // The library is marked as closed, so that the next open reads from disk and does not rely on a
  // file number that is no longer valid.
  paper_library.file = -1;
  ASSERT_TRUE(open_grain_file(scratch.path("Papers")));
  ASSERT_TRUE(load_fill_pattern("Mine"));
  EXPECT_EQ(grain_body[0], 77);
}

TEST_F(PaperLibrary, IconsFollowThePapers) {
  MakeWorkingCopy({{"Light", 200}, {"Dark", 20}});
  // Set so that the library also receives its modified mark, counted below.
  materials_state.grain_modified = true;
  build_paper_icons();
  ResourceStore& store = ResourceStore::Instance();
  // The lookups below search the current file only, so the library has to be current.
  platform::CurrentResourceFileScope use(paper_library.file);
  ASSERT_EQ(store.CountOne(kPaperIconType), 2);
  platform::ResourceHandle dark = store.GetOneNamed(kPaperIconType, "Dark");
  ASSERT_TRUE(dark);
  // Eight bytes come first, then 30 x 30 pixels of four bytes, 3608 in all.
  ASSERT_EQ(dark->data.size(), size_t(8 + 30 * 30 * 4));
  uint32_t pixel = 0;
  std::memcpy(&pixel, dark->data.data() + 8, 4);
  // The grey 20 is 0x14, repeated in all four bytes, so the check holds in either byte order.
  EXPECT_EQ(pixel, 0x14141414u);
  EXPECT_EQ(store.CountOne(kModifiedMarkType), 1);
  // An icon whose paper went goes too.
  store.Remove(store.GetOneNamed(kPaperItemType, "Light"));
  build_paper_icons();
  EXPECT_EQ(store.CountOne(kPaperIconType), 1);
}

TEST_F(PaperLibrary, PerPaperSettingsLastAcrossRuns) {
  MakeWorkingCopy({{"Rough", 10}, {"Smooth", 200}});
  // Static, so that the lambda below can reach it without a capture. It outlives the test, which
  // is why it is cleared before use.
  static std::vector<std::string> tracked;
  tracked.clear();
  ScopedRestore<MaterialHooks> keepHooks{material_hooks()};
  material_hooks().paper_tracker = [](const std::string& name) { tracked.push_back(name); };
  set_paper("Rough");
  EXPECT_EQ(tracked, std::vector<std::string>{"Rough"}) << "what shows the current paper is told";
  // 3 x 65536 / 2 = 98304, one and a half times the default of 65536; the scale below is set to
  // twice its default.
  set_paper_contrast(3 * 65536 / 2);
  set_paper_scale(2 * 65536);
  materials_state.grain_inverted = true;
  set_paper("Smooth");  // Rough's settings are kept; Smooth starts from the defaults
  EXPECT_EQ(GetPaperContrast(), 65536);
  EXPECT_FALSE(GetGrainInverted());
  GrainStateArchiver::finalize();  // quit: written into the library
  // The next run reads them back.
  grain_state rough;
  // Asking for the instance after finalize starts a new one, so these values have to come from the
  // library.
  GrainStateArchiver::Instance().Get("Rough", rough);
  EXPECT_EQ(rough.contrast, 3 * 65536 / 2);
  EXPECT_EQ(rough.scale, 2 * 65536);
  EXPECT_EQ(rough.inverted, 1);
  grain_state fresh;
  // A paper with no stored settings gets the defaults rather than those of the last paper asked
  // for.
  GrainStateArchiver::Instance().Get("Never Seen", fresh);
  EXPECT_EQ(fresh.scale, 65536);
  EXPECT_EQ(fresh.brightness, 32768);
  // The lookups above brought the archiver back, so it is ended again while the library is still
  // there.
  GrainStateArchiver::finalize();
}

TEST_F(PaperLibrary, AssurePaperInBothModes) {
  MakeWorkingCopy({{"Mine", 10}});
  const std::vector<uint8_t> item = Paper(4, 4, 123);
  // Check-only for a library that does not exist: false, and no file is made.
  EXPECT_FALSE(assure_paper(true, "Elsewhere", scratch.folder(), "Script Paper", item));
  // Checking must have no side effect; a library made here would also hide whether create mode
  // makes one below.
  EXPECT_FALSE(fs::exists(scratch.path("Elsewhere")));
  // Create mode makes the library and adds the paper at an id of 1024 or more.
  EXPECT_TRUE(assure_paper(false, "Elsewhere", scratch.folder(), "Script Paper", item));
  ASSERT_TRUE(fs::exists(scratch.path("Elsewhere")));
  // The same check that failed at the start now succeeds, which shows that the paper reached the
  // disk.
  EXPECT_TRUE(assure_paper(true, "Elsewhere", scratch.folder(), "Script Paper", item));
  // Into the open library: it is refreshed, the paper is there.
  EXPECT_FALSE(assure_paper(true, "Papers", scratch.folder(), "Script Paper", item));
  EXPECT_TRUE(assure_paper(false, "Papers", scratch.folder(), "Script Paper", item));
  platform::CurrentResourceFileScope use(paper_library.file);
  platform::ResourceHandle added = ResourceStore::Instance().GetOneNamed(kPaperItemType, "Script Paper");
  ASSERT_TRUE(added);
  // Papers written by WriteLibrary start at 128, so a script's paper stays clear of them.
  EXPECT_GE(added->id(), 1024);
  // A second time changes nothing.
  EXPECT_TRUE(assure_paper(false, "Papers", scratch.folder(), "Script Paper", Paper(2, 2, 1)));
  // Mine and Script Paper. The 2 x 2 item offered under the same name was not added beside the
  // first.
  EXPECT_EQ(ResourceStore::Instance().CountOne(kPaperItemType), 2);
}

TEST_F(PaperLibrary, AnOldScriptsDisplayNameFindsThePaperByItsKey) {
  MakeWorkingCopy({{"Mine", 10}});
  // The string substitution knows one legacy display name of the papers' group.
  material_hooks().legacy_key = [](short group, const std::string& name, std::string& key) {
    // Both the group and the name have to match; for others the hook answers false and leaves
    // `key` alone.
    if (group != kLegacyPaperGroup || name != "Old Name Of Mine") return false;
    key = "Mine";
    return true;
  };
  struct Case {
    const char* name;
    bool check_only, found;
    const char* becomes;  // is_legacy_paper's answer
  } const cases[] = {
      {"Old Name Of Mine", true, true, "Mine"},
      {"Mine", true, true, "Mine"},
      {"Never Heard Of", true, false, "Never Heard Of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The item can be empty because all three rows only check and nothing is written.
    EXPECT_EQ(assure_paper(c.check_only, "Papers", scratch.folder(), c.name, {}), c.found);
    std::string name = c.name;
    // Changes the name in place when it is a legacy one, and leaves it alone otherwise.
    is_legacy_paper(name);
    EXPECT_EQ(name, c.becomes);
  }
  EXPECT_EQ(paper_names(), std::vector<std::string>{"Mine"}) << "nothing is added in check-only mode";
}

TEST_F(PaperLibrary, LibraryNamesFromScriptsStayInTheirFolder) {
  const std::vector<uint8_t> item = Paper(4, 4, 1);
  // The library folder is one level down, so that "../x" would land in the scratch folder, where
  // the test can look for it.
  fs::create_directories(scratch.path("inner"));
  // No name, the folder itself, its parent, a path upwards, a path downwards and an absolute path:
  // none of them is a plain file name.
  for (const char* name : {"", ".", "..", "../x", "a/b", "/etc/x"}) {
    EXPECT_FALSE(assure_paper(false, name, scratch.path("inner"), "P", item)) << name;
  }
  EXPECT_FALSE(fs::exists(scratch.path("x")));
  // The folder is still empty, so no refused name left even an empty library behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path("inner")), fs::directory_iterator()), 0);
  // A damaged item from a script is not added.
  std::vector<uint8_t> bad = item;
  bad.resize(30);
  // The name is acceptable this time, so the refusal is due to the item alone.
  EXPECT_FALSE(assure_paper(false, "Fine", scratch.path("inner"), "P", bad));
  EXPECT_EQ(alerts.shown, std::vector<short>{kAlertPaperItemDamaged});
}

// Both functions change the string in place, and the way back starts from the result of the way
// out. Papers gains the ending and loses it again; Papers.pap gets no second ending and comes back
// as Papers; other names pass through unchanged.
TEST_F(PaperLibrary, LibraryNamesTurnBetweenTheirForms) {
  struct Case {
    std::string name, common, back;
  } cases[] = {{"Papers", "Papers.pap", "Papers"},
               {"Other", "Other", "Other"},
               {"Papers.pap", "Papers.pap", "Papers"}};
  for (const Case& c : cases) {
    std::string name = c.name;
    Mac2Common_grain_library(name);
    EXPECT_EQ(name, c.common) << c.name;
    Common2Mac_grain_library(name);
    EXPECT_EQ(name, c.back) << c.name;
  }
}

}  // namespace
