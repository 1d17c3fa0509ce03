// The script library's work on the session file: opening it (and never replacing a damaged one),
// the byte-wise order of names, deletion, information, text import and export, the shortcut.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "ScopedRestore.h"
#include "ScratchFolder.h"
#include "scripting/Recording.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/SessionLibrary.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace {

// Reads the file in binary, so comparisons see its exact bytes, line ends included.
std::string bytes_of_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fixture with a fresh script data file as the current library. The ScopedRestore members are
// destroyed only after TearDown has run, so the cleanup there still works with the state the test
// set up.
class SessionLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(initialize_scripts(session_script_handlers()));
    // delete_session refuses the script that is current in the list, so an index left by another
    // test could block a deletion.
    script_list_model().current_script = kNoCurrentScript;
    path_ = folder_.file("Scripts.jsd");
    ASSERT_TRUE(open_session_file(path_, true));
  }
  void TearDown() override {
    // Sessions are ended while their script files are still open; the files are closed last, from
    // the back of the list until it is empty.
    kill_all_sessions();
    terminate_scripts();
    while (!script_files().empty()) close_script_file(script_files().back());
    reset_script_parse_error();
  }

  // A script made from text: its artist and start time, under `name`.
  void add_script(const std::string& name, const std::string& artist = "Ann") {
    const std::string text = folder_.file("in.txt");
    std::ofstream(text, std::ios::binary)
        << "artist_name \"" << artist << "\"\nstart_time date 2026-01-02 time 03:04\n";
    // Goes through the same text import that the tests examine, so a fault there shows up as a
    // failure of this setup step, with the script's name.
    ASSERT_TRUE(import_script_text(text, name)) << name;
  }

  // Keeps the order of session_list, so comparing the result checks the sorting as well as the
  // contents.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const SessionEntry& entry : session_list()) out.push_back(entry.name);
    return out;
  }

  RecordingHost host;
  ScopedRestore<ScriptingState> state{scripting_state()};
  ScopedRestore<ScriptSessionHooks> hooks{script_session_hooks()};
  ScratchFolder folder_;
  std::string path_;
};

TEST_F(SessionLibrary, NamesSortByteWise) {
  // Added out of order on purpose. As signed bytes, 0xC3 is -61 and comes before "B" with 66; "Z"
  // with 90 comes before "b" with 98, so capitals precede small letters.
  for (const char* name : {"Zebra", "bee", "Bee", "Be", "\xc3\xa9t\xc3\xa9"}) add_script(name);
  // Signed bytes: a name with a high byte sorts first; a name after its prefixes.
  EXPECT_EQ(names(), (std::vector<std::string>{"\xc3\xa9t\xc3\xa9", "Be", "Bee", "Zebra", "bee"}));
  EXPECT_TRUE(session_names_before("Be", "Bee"));
  EXPECT_FALSE(session_names_before("Bee", "Be"));
}

TEST_F(SessionLibrary, AScriptDataFileIsMadeOnlyWhenNothingCanBeLost) {
  struct Case {
    const char* name;
    std::string content;  // empty: no file at all
    bool exists;
    bool opens;
  };
  // The limit lies between the last two cases: 999 bytes that are no script file may be replaced
  // by a new one, while 1000 bytes are taken for a damaged library and kept.
  const Case cases[] = {
      {"missing", "", false, true},
      {"empty", "", true, true},
      {"short", std::string(999, 'x'), true, true},
      {"damaged", std::string(1000, 'x'), true, false},
  };
  for (const Case& c : cases) {
    const std::string path = folder_.file(std::string(c.name) + ".jsd");
    if (c.exists) std::ofstream(path, std::ios::binary) << c.content;
    // Remembered for each case, since every successful open makes another file current. The files
    // opened here pile up until TearDown closes them.
    scr_file* const before = GetSessionScriptFile();
    host.alerts().clear();
    EXPECT_EQ(open_session_file(path, true), c.opens) << c.name;
    if (c.opens) {
      EXPECT_TRUE(is_script_data_file(path)) << c.name;
      EXPECT_NE(GetSessionScriptFile(), before) << c.name;
    } else {
      EXPECT_EQ(host.alerts().back(), kAlertSessionFileUnopenable) << c.name;
      EXPECT_EQ(bytes_of_file(path), c.content) << "the damaged file stays as it was";
      EXPECT_EQ(GetSessionScriptFile(), before) << "the previous library stays current";
      // The failed open must not switch the storage type either, or later calls would look for the
      // sessions elsewhere.
      EXPECT_EQ(scripting_state().session_storage_type, kStorageScriptFile);
    }
  }
}

TEST_F(SessionLibrary, DeletingSparesTheScriptTheEditorShows) {
  add_script("open one");
  add_script("other");
  // The list marks the open script by its session id, so the id is looked up by name after both
  // scripts exist.
  script_list_model().current_script = static_cast<std::uint16_t>(session_id_named("open one"));
  EXPECT_FALSE(delete_session("open one"));
  EXPECT_TRUE(delete_session("other"));
  EXPECT_FALSE(delete_session("nobody"));
  EXPECT_EQ(names(), std::vector<std::string>{"open one"});
  // The list model is not among the members that restore themselves, so the test resets it by
  // hand.
  script_list_model().current_script = kNoCurrentScript;
}

TEST_F(SessionLibrary, InformationNeedsTheArtistAndTheStartTime) {
  add_script("walk", "Bo");
  SessionInfo info;
  ASSERT_TRUE(get_session_info("walk", info));
  EXPECT_EQ(info.artist, "Bo");
  EXPECT_EQ(std::vector<int>(
                {info.start.year, info.start.month, info.start.day, info.start.hour, info.start.minute}),
            std::vector<int>({2026, 1, 2, 3, 4}));
  EXPECT_GT(info.size, 0);
  EXPECT_EQ(info.size, get_session_size(session_id_named("walk")));
  // Without a start time among its tokens.
  const std::string text = folder_.file("artist.txt");
  // The import itself accepts a script without a start time; only the request for information
  // fails.
  std::ofstream(text, std::ios::binary) << "artist_name \"Cy\"\n";
  ASSERT_TRUE(import_script_text(text, "no time"));
  EXPECT_FALSE(get_session_info("no time", info));
  EXPECT_FALSE(get_session_info("nobody", info));
}

TEST_F(SessionLibrary, ImportReplacesAndAFailedOneLeavesNothing) {
  add_script("walk", "Ann");
  add_script("walk", "Bo");  // the caller agreed to replace it
  EXPECT_EQ(names(), std::vector<std::string>{"walk"});
  SessionInfo info;
  ASSERT_TRUE(get_session_info("walk", info));
  EXPECT_EQ(info.artist, "Bo");

  const std::string bad = folder_.file("bad.txt");
  // The first line is valid and the second has an unknown keyword, so the import fails after it
  // has begun. No session named "broken" may remain.
  std::ofstream(bad, std::ios::binary) << "artist_name \"Ann\"\nwalk_sideways\n";
  EXPECT_FALSE(import_script_text(bad, "broken"));
  EXPECT_EQ(names(), std::vector<std::string>{"walk"});
  EXPECT_EQ(host.alerts().back(), 129) << "the text's error is shown";
}

TEST_F(SessionLibrary, ExportedTextImportsAsTheSameScript) {
  add_script("walk", "Bo");
  const std::string out = folder_.file("out.txt");
  ASSERT_TRUE(export_script_text(session_id_named("walk"), out));
  // The same text that add_script wrote, so nothing is lost or reformatted on the way through the
  // tokens.
  EXPECT_EQ(bytes_of_file(out), "artist_name \"Bo\"\nstart_time date 2026-01-02 time 03:04\n");
  ASSERT_TRUE(import_script_text(out, "again"));
  SessionInfo a, b;
  ASSERT_TRUE(get_session_info("walk", a));
  ASSERT_TRUE(get_session_info("again", b));
  EXPECT_EQ(a.size, b.size);
  // The folders in this path do not exist, so the output file cannot be created and the export
  // reports failure.
  EXPECT_FALSE(export_script_text(session_id_named("walk"), folder_.file("no/such/folder.txt")));
}

TEST_F(SessionLibrary, TheShortcutFindsANameEndingInBackslashAndTheKey) {
  // Two names must never match: "plain" has no backslash, and the single backslash has no key
  // after it. The key is compared without regard to case: p finds "\P" and W finds "\w".
  add_script("plain");
  add_script("\\");
  add_script("paint\\P");
  add_script("wash\\w");
  EXPECT_EQ(script_for_shortcut('p'), session_id_named("paint\\P"));
  EXPECT_EQ(script_for_shortcut('W'), session_id_named("wash\\w"));
  EXPECT_EQ(script_for_shortcut('x'), -1);
  scripting_state().session_storage_type = kStorageMemory;
  EXPECT_EQ(script_for_shortcut('p'), -1) << "no library in another storage";
}

}  // namespace
