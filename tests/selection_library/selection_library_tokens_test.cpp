// The selection library's script steps: each prints, reads back and prints the same; damaged
// text is refused and writes nothing. Played back, a carried selection is added (an id of 1024
// or more) to the library the script names beside the current one and then placed; a library
// name that is no plain file name, or a names' size beyond the step, fails it; a missing library
// is made only when the user agrees; a self-contained recording carries the item before the step.
#include <gtest/gtest.h>

#include <sstream>

#include "scripting/Playback.h"
#include "scripting/ScriptingState.h"
#include "scripting/script_stream_support.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/tokens/NamedTokens.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/ScriptVersion.h"
#include "selection_library/SelectionLibraryTokens.h"
#include "selection_library_test_support.h"

namespace {

using namespace selection_library_test;
namespace fs = std::filesystem;

// Checks the selection library's script steps as bytes, as text and as effects on files. Recorded
// and Body produce a step's bytes, print_stream turns them into text, Parse turns text back into
// bytes, and Play runs bytes while a second writer catches what playback records. All of this goes
// through global script and library state, so SetUp registers the handlers and opens a library
// before a test body starts, and the ScopedRestore members put the script globals back afterwards.
class SelectionLibraryTokens : public LibraryCase {
 protected:
  void SetUp() override {
    LibraryCase::SetUp();
    ASSERT_TRUE(initialize_scripts(selection_library_script_handlers()));
    reset_script_parse_error();
    // The item starts with id 128, below kFirstPlayedSelectionId, so a test can tell an item added
    // by playback from this one by its id.
    WriteFile(path("Lib"), {{kStoredSelectionType, 128, "Square", Square(0, 0, 10, 10)}});
    ASSERT_TRUE(open_frisket_file(path("Lib")));
  }
  void TearDown() override {
    terminate_scripts();
    LibraryCase::TearDown();
  }
  // The recording functions passed here take no writer, so one must be open for recording before
  // the call and stay alive until its bytes are read. The parameter is a plain function pointer:
  // lambdas given to it can't capture, which is why they declare their positions inside.
  static Bytes Recorded(void (*record)()) {
    auto writer = open_memory_writer(true);
    record();
    return picturetest::bytes_of(*writer);
  }
  // Writes the step straight to a writer of its own and takes the names as they come, so the same
  // helper builds good steps and steps that playback must refuse.
  static Bytes Body(const std::string& library, const std::string& name, const Bytes& data) {
    auto writer = open_memory_writer(false);
    rec_frisket_body(writer.get(), library, name, data);
    return picturetest::bytes_of(*writer);
  }
  // The text's first line to its keyword's handler, the rest as its continuation lines.
  static bool Parse(const std::string& text, Bytes* out) {
    const std::size_t end = text.find('\n');
    // Text without a line break leaves this stream empty, and substr(0, npos) below then hands
    // over the whole text as the first line.
    std::istringstream rest(end == std::string::npos ? "" : text.substr(end + 1));
    init_scriptin_stream(rest);
    auto writer = open_memory_writer(false);
    reset_script_parse_error();
    const bool ok = picturetest::parse_script_line(writer.get(), text.substr(0, end));
    // The script input must be ended here, while the local stream it reads from still exists.
    term_scriptin_stream();
    *out = picturetest::bytes_of(*writer);
    return ok;
  }
  // Plays the stream; what it recorded again comes back in `again`.
  static bool Play(const Bytes& stream, Bytes* again = nullptr) {
    // Opened before the run so that steps carried out during playback have somewhere to record
    // themselves.
    auto recording = open_memory_writer(true);
    playback_state state;
    const bool ok = picturetest::run_stream(stream, kHandlerPlayBack, &state);
    if (again) *again = picturetest::bytes_of(*recording);
    return ok;
  }
  static bool EndsWith(const Bytes& all, const Bytes& tail) {
    // The size test must come first: with a tail longer than the whole, the start position would
    // lie before the beginning of the bytes.
    return all.size() >= tail.size() && std::equal(tail.begin(), tail.end(), all.end() - long(tail.size()));
  }
  std::vector<std::string> FilesHere() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename().string());
    // A directory iterator gives names in no fixed order, so they are sorted before a test
    // compares the list.
    std::sort(names.begin(), names.end());
    return names;
  }

  ScopedRestore<short> keepVersion{playback_script_version()};
  ScopedRestore<PlaybackGlobals> keepPlayback{playback_globals()};
  ScopedRestore<ScriptingState> keepScripting{scripting_state()};
};

TEST_F(SelectionLibraryTokens, EveryStepPrintsReadsBackAndPrintsTheSame) {
  const Bytes data = Square(1, 2, 3, 4);
  const struct Case {
    const char* what;
    Bytes token;
    std::string first_line;
  } cases[] = {
      {"a placement", Recorded([] {
         // Positions are 16.16 fixed point, x first: (12 << 16) + 0x8000 is 12.5 and -(3 << 16) is
         // -3, which print as 12.500 and -3.000.
         const std::int32_t at[2] = {(12 << 16) + 0x8000, -(3 << 16)};
         rec_frisket_place(at, "Square");
       }),
       "place_path \"Square\" x   12.500 y   -3.000"},
      {"a carried selection", Body("Lib", "Square", data),
       "path_body \"Lib\" \"Square\" size " + std::to_string(data.size())},
      {"a library change", Recorded([] { rec_frisket_library_change("Other Lib"); }),
       "path_library_change \"Other Lib\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string printed = picturetest::print_stream(c.token);
    // The first line alone is compared with the table, since a carried selection goes on with
    // lines of hex data; those are covered by the round trip below.
    EXPECT_EQ(printed.substr(0, printed.find('\n')), c.first_line);
    Bytes again;
    ASSERT_TRUE(Parse(printed, &again));
    EXPECT_EQ(again, c.token);
    EXPECT_EQ(picturetest::print_stream(again), printed);
  }
}

TEST_F(SelectionLibraryTokens, DamagedTextIsRefusedAndWritesNothing) {
  // The cases are, in order: no y, an unquoted name, a word too many, no name, a word after the
  // name, a negative size, a size of 1000001, one name missing, a G among the hex digits, and two
  // bytes where four were announced.
  for (const char* bad :
       {"place_path \"Square\" x 1", "place_path Square x 1 y 2", "place_path \"Square\" x 1 y 2 z",
        "path_library_change", "path_library_change \"Lib\" more", "path_body \"Lib\" \"Square\" size -1",
        "path_body \"Lib\" \"Square\" size 1000001", "path_body \"Lib\" size 2\n  hex_data  0102",
        "path_body \"Lib\" \"Square\" size 2\n  hex_data  0G",
        "path_body \"Lib\" \"Square\" size 4\n  hex_data  0102"}) {
    SCOPED_TRACE(bad);
    Bytes written;
    EXPECT_FALSE(Parse(bad, &written));
    // The last cases have a good first line and fail in their hex data, so a handler may write
    // nothing until the continuation lines have been read and checked too.
    EXPECT_TRUE(written.empty());
  }
}

TEST_F(SelectionLibraryTokens, HostileCarriedSelectionsFailAndTouchNoFile) {
  const Bytes data = Square(0, 0, 5, 5);
  // A names' size beyond the step: the header, L, the names and the data written by hand.
  auto writer = open_memory_writer(false);
  // The length given counts the header, 2 bytes for the names' size, 10 for the two names and 4
  // for the data, so the step's own length agrees with itself and the names' size is what must
  // cause the refusal.
  const token_header header{std::uint16_t(kTokenPathBody), 0, kTokenHeaderSize + 2 + 10 + 4};
  token_put_to(writer.get(), &header, sizeof header, kValueHeader);
  // 0x7FF0 is 32752, while the step has 16 bytes after its header. The size has to be held against
  // the step's length before the names are read, or the read would run past the end.
  const std::uint16_t beyond = 0x7FF0;
  token_put_to(writer.get(), &beyond, 2, kValueShorts);
  put_padded_name(writer.get(), "Lib");
  put_padded_name(writer.get(), "New");
  token_put_to(writer.get(), data.data(), 4, kValueBytes);
  const Bytes longNames = picturetest::bytes_of(*writer);

  const struct Case {
    const char* what;
    Bytes token;
  } cases[] = {
      {"a library up the tree", Body("../Evil", "New", data)},
      {"a library in a sub-folder", Body("sub/Evil", "New", data)},
      {"the folder above", Body("..", "New", data)},
      {"no library name", Body("", "New", data)},
      {"no item name", Body("Lib", "", data)},
      {"names beyond the step", longNames},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(Play(c.token));
    EXPECT_EQ(FilesHere(), (std::vector<std::string>{"Lib"}));
    EXPECT_FALSE(fs::exists(folder_.parent_path() / "Evil"));
  }
  // A bad library name is refused before the question about a missing library comes up, so
  // agreeing to that question can't let such a name through.
  EXPECT_TRUE(alerts.shown.empty()) << "nothing was asked";
  EXPECT_EQ(stored_selection_names(), (std::vector<std::string>{"Square"}));
}

TEST_F(SelectionLibraryTokens, AMissingLibraryIsMadeOnlyWhenTheUserAgrees) {
  const Bytes data = Square(0, 0, 5, 5);
  // Answer 2 to the caution alert declines making the library and answer 1, set further down,
  // agrees to it.
  alerts.cautionAnswer = 2;
  EXPECT_FALSE(Play(Body("Other", "New", data)));
  EXPECT_EQ(alerts.shown, (std::vector<short>{kAlertSelectionLibraryMissing}));
  EXPECT_EQ(FilesHere(), (std::vector<std::string>{"Lib"}));
  const Bytes change = Recorded([] { rec_frisket_library_change("Other"); });
  EXPECT_FALSE(Play(change));
  EXPECT_EQ(FilesHere(), (std::vector<std::string>{"Lib"}));
  EXPECT_EQ(GetFrisketFileName(), "Lib") << "the current library stays";

  alerts.cautionAnswer = 1;
  ASSERT_TRUE(Play(Body("Other", "New", data)));
  const auto made = Contents(path("Other"));
  ASSERT_EQ(made.size(), 2u) << "the item and its preview";
  for (const auto& [key, bytes] : made) {
    // The key holds the id in its second place and the name in its third. The preview is stored
    // under the same name as the item and also takes an id from the played range.
    EXPECT_GE(std::get<1>(key), kFirstPlayedSelectionId);
    EXPECT_EQ(std::get<2>(key), "New");
  }
  // The contents are ordered by key, so this relies on the item's key sorting ahead of its
  // preview's.
  EXPECT_EQ(made.begin()->second, data);
  EXPECT_EQ(GetFrisketFileName(), "Lib") << "a carried selection does not change the library";

  Bytes again;
  ASSERT_TRUE(Play(change, &again));
  EXPECT_EQ(GetFrisketFileName(), "Other");
  EXPECT_EQ(again, change) << "recorded again";
  for (const char* unsafe : {"../Other", "a/b", ".."}) {
    SCOPED_TRACE(unsafe);
    auto writer = open_memory_writer(false);
    // The step is put together by hand with the bad name in it. The alert would still be answered
    // with 1 here, so the refusal has to come from the name itself.
    put_names_token(writer.get(), kTokenPathLibraryChange, {unsafe});
    EXPECT_FALSE(Play(picturetest::bytes_of(*writer)));
    EXPECT_EQ(GetFrisketFileName(), "Other");
  }
}

TEST_F(SelectionLibraryTokens, ASelfContainedScriptRecreatesAMissingItemAndPlacesIt) {
  scripting_state().script_fully_self_contained = true;
  Bytes script;
  {
    auto recording = open_memory_writer(true);
    // With the self-contained flag set, this call records the carried item, so it must come before
    // the placement for playback to find the item in time.
    ASSERT_TRUE(ok_frisket_place("Square"));
    const std::int32_t at[2] = {20 << 16, 20 << 16};
    rec_frisket_place(at, "Square");
    script = picturetest::bytes_of(*recording);
  }
  const std::string printed = picturetest::print_stream(script);
  EXPECT_EQ(printed.rfind("path_body \"Lib\" \"Square\" size ", 0), 0u) << "the item goes first";

  // Played where the library lacks the item.
  ContentsManager::GetInstance().GetSelections().Close();
  fs::remove(path("Lib"));
  WriteFile(path("Lib"), {});
  ASSERT_TRUE(open_frisket_file(path("Lib")));
  // Cleared before playing, so that the recording made during playback isn't a self-contained one
  // as well.
  scripting_state().script_fully_self_contained = false;
  Bytes again;
  ASSERT_TRUE(Play(script, &again));
  const std::int16_t id = stored_selection_id("Square");
  // The library was made again empty, so an id in the played range shows that the item came from
  // the script.
  EXPECT_GE(id, kFirstPlayedSelectionId);
  ASSERT_EQ(countqueue(&doc->friskets), 1);
  // The square spans 0 to 10, so placed at (20, 20) it covers 20 to 30 and takes in (25, 25). The
  // point (5, 5) lies in the square's stored position and must keep 0xFF, the value outside a
  // selection.
  EXPECT_NE(mask(25, 25), 0xFFu) << "placed at (20, 20)";
  EXPECT_EQ(mask(5, 5), 0xFFu);
  EXPECT_TRUE(EndsWith(again, Recorded([] {
                         const std::int32_t at[2] = {20 << 16, 20 << 16};
                         rec_frisket_place(at, "Square");
                       })))
      << "the placement is recorded again, after the selection's display";

  // A placement of an item no library holds asks for a replacement; without anyone to ask the
  // playback stops.
  const Bytes lost = Recorded([] {
    const std::int32_t at[2] = {0, 0};
    rec_frisket_place(at, "Nowhere");
  });
  EXPECT_FALSE(Play(lost));
  // The failed placement must also set the abort flag, which tells a stopped playback from a step
  // that just returned false.
  EXPECT_TRUE(playback_globals().aborted);
}

TEST_F(SelectionLibraryTokens, AnOlderScriptsNameFindsTheItemUnderItsKey) {
  const std::string key = "<str t=17600 i=001>";
  ContentsManager::GetInstance().GetSelections().Close();
  fs::remove(path("Lib"));
  // The item is stored under the key alone. Playback of "Circle" below can therefore succeed only
  // by translating the older name into this key.
  WriteFile(path("Lib"), {{kStoredSelectionType, 128, key, Square(0, 0, 10, 10)}});
  ASSERT_TRUE(open_frisket_file(path("Lib")));
  Bytes again;
  ASSERT_TRUE(Play(Recorded([] {
                     const std::int32_t at[2] = {0, 0};
                     rec_frisket_place(at, "Circle");
                   }),
                   &again));
  EXPECT_EQ(countqueue(&doc->friskets), 1);
  EXPECT_NE(mask(5, 5), 0xFFu);
  EXPECT_TRUE(EndsWith(again, Recorded([] {
                         const std::int32_t at[2] = {0, 0};
                         rec_frisket_place(at, "<str t=17600 i=001>");
                       })))
      << "recorded again under the key";
  // A carried copy under the older name adds nothing: the item is there under its key.
  ASSERT_TRUE(Play(Body("Lib", "Circle", Square(0, 0, 2, 2))));
  // A second name here would mean that the carried copy was looked up by its older name alone and
  // added as a duplicate.
  EXPECT_EQ(stored_selection_names(), (std::vector<std::string>{key}));
}

}  // namespace
