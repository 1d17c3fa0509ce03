// Huemotive programs kept in the user's presets file: a saved program loads back after the file
// is opened again, saving under a name in use asks first (declining keeps the old program), and a
// damaged resource loads nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "base/ResourceStore.h"
#include "effects/PresetHooks.h"
#include "effects/huemotive/HuemotiveFiles.h"

namespace fs = std::filesystem;
using platform::ResourceStore;

namespace {

// These stand at namespace scope so that the hook lambdas, which capture nothing, can reach them
// and the tests can change them between calls.
std::int16_t g_file = -1;
std::string g_typed;
std::vector<std::string> g_asked;
// What the replace alert returns: 1 agrees to replace the program, 2 keeps the old one.
short g_answer = 1;

element E(uint8_t list, uint16_t token, const char* name) {
  element e;
  e.list = list;
  e.token = token;
  e.name[0] = uint8_t(std::strlen(name));
  std::memcpy(e.name + 1, name, e.name[0]);
  return e;
}

// Gives each test an empty presets file of its own and replaces the editor's hooks, so that saving
// runs without real dialogs: the name comes from g_typed, the replace answer from g_answer, and
// the names asked about collect in g_asked.
class HuemotiveSavedPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ScratchRoot() / ("huemotive-programs-" + std::to_string(::getpid()) + ".rsrc");
    // A file left by an earlier run with the same process id would otherwise bring its programs
    // into this test.
    fs::remove(path_);
    ASSERT_EQ(store().CreateFile(path_), platform::kResOK);
    g_file = store().OpenFile(path_, platform::kResPermReadWrite);
    ASSERT_NE(g_file, -1);
    g_asked.clear();
    g_answer = 1;
    PresetHooks& hooks = preset_hooks();
    // Reads g_file at the time of the call, so saves and loads after Reopen use the new reference
    // without the hook being set again.
    hooks.presets_file = [](bool) { return g_file; };
    hooks.entry_text = [](short, short) { return std::string("Untitled"); };
    hooks.caution_alert = [](short alert, const std::string& name) {
      EXPECT_EQ(alert, kReplaceProgramAlert);
      g_asked.push_back(name);
      return g_answer;
    };
    // The name goes in as the proposal and comes out as typed. An empty g_typed stands for Cancel
    // and gives false.
    hooks.name_dialog = [](short dialog, std::string& name, bool) {
      EXPECT_EQ(dialog, kSaveProgramDialog);
      EXPECT_EQ(name, "Untitled") << "the proposed name";
      name = g_typed;
      return !g_typed.empty();
    };
  }
  void TearDown() override {
    // The file is closed before it is removed, so the store holds no reference to a deleted file.
    store().CloseFile(g_file);
    fs::remove(path_);
  }
  static ResourceStore& store() { return ResourceStore::Instance(); }
  // Closing and opening again makes the next load depend on what reached the file. The new
  // reference may differ from the old one, hence the assignment to g_file.
  void Reopen() {
    store().CloseFile(g_file);
    g_file = store().OpenFile(path_, platform::kResPermReadWrite);
    ASSERT_NE(g_file, -1);
  }

  // Constructed with the fixture, before SetUp runs, so it takes hold of the hooks while they are
  // still the original ones.
  ScopedRestore<PresetHooks> hooks_{preset_hooks()};
  fs::path path_;
};

TEST_F(HuemotiveSavedPrograms, SavedLoadedReplacedOnlyAfterAsking) {
  const std::vector<element> first = {E(0, 16, "Source Red"), E(1, 7, "="), E(3, 6, "1")};
  const std::vector<element> second = {E(0, 17, "Source Green")};
  g_typed = "Warm";
  ASSERT_TRUE(save_program(first));
  EXPECT_TRUE(g_asked.empty());
  Reopen();
  std::vector<element> line;
  ASSERT_TRUE(load_program("Warm", line));
  ASSERT_EQ(line.size(), 3u);
  EXPECT_EQ(line[2].token, 6);

  // Declining makes the save report failure, and the three-element program must still load under
  // the name. Agreeing afterwards leaves the one-element program.
  g_answer = 2;  // keep the old one
  EXPECT_FALSE(save_program(second));
  EXPECT_EQ(g_asked, std::vector<std::string>{"Warm"});
  ASSERT_TRUE(load_program("Warm", line));
  EXPECT_EQ(line.size(), 3u);
  g_answer = 1;
  ASSERT_TRUE(save_program(second));
  Reopen();
  ASSERT_TRUE(load_program("Warm", line));
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0].token, 17);
  {
    // CountOne looks in the current resource file alone, so the scope makes the presets file
    // current. One resource, not two, shows that replacing does not leave the earlier program
    // beside the new one.
    platform::CurrentResourceFileScope scope(g_file);
    EXPECT_EQ(store().CountOne(platform::MakeResType("QZCM")), 1) << "the old one is gone";
  }
  g_typed.clear();
  EXPECT_FALSE(save_program(first)) << "the name dialog cancelled";
  // An unknown name fails and leaves the line with the one element of the previous load.
  EXPECT_FALSE(load_program("Cold", line));
  EXPECT_EQ(line.size(), 1u);
}

TEST_F(HuemotiveSavedPrograms, TheProgramsToOpenAreListedByName) {
  // Saved in an order that is not alphabetical, so the sorted list below cannot come from the
  // order of saving.
  for (const char* name : {"Warm", "Cold", "Mild"}) {
    g_typed = name;
    ASSERT_TRUE(save_program(std::vector<element>{E(0, 16, name)}));
  }
  std::vector<std::string> shown;
  for (const SavedProgramName& n : saved_program_names()) shown.push_back(n.shown + "=" + n.key);
  EXPECT_EQ(shown, (std::vector<std::string>{"Cold=Cold", "Mild=Mild", "Warm=Warm"}));
}

TEST_F(HuemotiveSavedPrograms, ADamagedProgramLoadsNothing) {
  std::vector<uint8_t> body = encode_program(std::vector<element>{E(0, 16, "a"), E(0, 17, "b")}, true);
  // With ten bytes gone, the last element is incomplete while the count still says two.
  body.resize(body.size() - 10);
  {
    platform::CurrentResourceFileScope scope(g_file);
    // Added straight through the store, since save_program would write a whole program. The load
    // finds the resource by its name and has to refuse its contents.
    platform::ResourceHandle added = store().Add(body, platform::MakeResType("QZCM"), 300, "Cut");
    ASSERT_TRUE(added);
    // Written before it is detached, because a detached handle no longer belongs to the resource
    // file.
    store().Write(added);
    store().Detach(added);
  }
  std::vector<element> line = {E(2, 64, "x")};
  EXPECT_FALSE(load_program("Cut", line));
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0].token, 64);
}

}  // namespace
