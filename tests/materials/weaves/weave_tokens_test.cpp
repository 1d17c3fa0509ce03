// The weave's script steps: the draft prints its first eight tie-up rows and reads back, the
// binary token keeping all of it; a stored weave's body prints as 100 hex lines and one of 20 and
// reads back; a change plays through the library's hooks; the palette's parameters print and read;
// a draft played without a weave changes nothing; bad lines are refused.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "materials/MaterialHooks.h"
#include "materials/weaves/WeaveHooks.h"
#include "materials/weaves/WeaveTokens.h"
#include "materials/weaves/Weaving.h"
#include "scripting/Playback.h"
#include "scripting/ScriptingState.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/script_stream_support.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ChangedMask.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace {

using picturetest::Bytes;
using picturetest::bytes_of;

// What the library hooks were asked.
struct Calls {
  // assured gets one line per call, such as add Weaves/Twill 6420: the kind of call, the library
  // and weave, and the record's byte count. opened and chosen get the names passed.
  std::vector<std::string> assured, opened, chosen;
  // The answer the assure_weaving hook gives; false plays a library that lacks the weave.
  bool present = true;
};
// Static, because the hooks are lambdas without captures and have no way to the fixture.
Calls& calls() {
  static Calls c;
  return c;
}

// Takes script steps through their whole round: a rec_ function writes a binary token to a memory
// writer, Print turns it into text, ReadBack parses the text into a token again, and run_stream
// plays or lists it. The weave library is replaced by hooks that note their calls, so playback is
// judged by calls() and by the global weave. Handlers have to be registered before a token is run
// and are removed in TearDown; the restoring members copy the globals before SetUp changes them.
class WeaveTokens : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(initialize_scripts(weave_script_handlers()));
    reset_script_parse_error();
    calls() = Calls{};
    WeaveHooks& h = weave_hooks();
    h.library_file = [] { return std::int16_t(-1); };
    h.library_name = [] { return std::string("Weaves"); };
    h.library_folder = [] { return std::string("/nowhere"); };
    // Takes the part of the library's renaming: Brushes is the old name that has to lead to the
    // open Weaves.
    h.preprocess_library = [](std::string& name) {
      if (name == "Brushes") name = "Weaves";
    };
    h.open_library = [](const std::string& name) {
      calls().opened.push_back(name);
      return true;
    };
    h.assure_weaving = [](bool check, const std::string& library, const std::string&, const std::string& name,
                          const std::vector<std::uint8_t>& data) {
      calls().assured.push_back((check ? "check " : "add ") + library + "/" + name + " " +
                                std::to_string(data.size()));
      return calls().present;
    };
    h.goto_weaving_by_key = [](const std::string& key) { calls().chosen.push_back(key); };
    set_global_weaving(nullptr, "");
  }
  void TearDown() override {
    set_global_weaving(nullptr, "");
    terminate_scripts();
  }

  static std::string Print(const Bytes& stream) { return picturetest::print_stream(stream); }
  // The token the printed text reads back into.
  static Bytes ReadBack(const std::string& printed) {
    auto again = open_memory_writer(false);
    // The parser gets the first line directly and draws the rest of a longer step, such as the
    // tie-up rows or hex lines, from the script input stream. The text has to contain a newline to
    // be split this way.
    const size_t eol = printed.find('\n');
    std::istringstream rest(printed.substr(eol + 1));
    init_scriptin_stream(rest);
    const bool ok = picturetest::parse_script_line(again.get(), printed.substr(0, eol));
    term_scriptin_stream();
    return ok ? bytes_of(*again) : Bytes{};
  }

  ScopedRestore<WeaveHooks> keepHooks{weave_hooks()};
  ScopedRestore<MaterialHooks> keepMaterial{material_hooks()};
  ScopedRestore<PlaybackGlobals> keepPlayback{playback_globals()};
  ScopedRestore<ScriptingState> keepScripting{scripting_state()};
  ScopedRestore<std::uint32_t> keepChanged{changed_mask()};
};

TEST_F(WeaveTokens, DraftTextKeepsEightRowsTheTokenAllOfTheTieUp) {
  WeavingPtr w = new_weaving();
  w->warp_text = "1-4";
  w->tieup[9][2] = 1;   // a row beyond the text form
  w->tieup[0][12] = 1;  // a cell beyond it
  set_global_weaving(std::move(w), "Twill");
  auto writer = open_memory_writer(false);
  rec_weaving_draft(writer.get());
  const Bytes token = bytes_of(*writer);
  // A text's field is its length plus one, made even, after a 2-byte count: 3 characters take 4,
  // 10 take 12 and 8 take 10. The tie-up is 32 rows of 32 bytes, so the whole is 8 + 8 + 36 + 1024
  // = 1076.
  ASSERT_EQ(token.size(), size_t(8 + 8 + 4 + 12 + 10 + 10 + 1024));  // 8 + 8 + the four n + 1024
  // The tie-up starts at 52, so row 9, cell 2 is byte 52 + 288 + 2 = 342.
  EXPECT_EQ(token[8 + 2 + 4 + 2 + 12 + 2 + 10 + 2 + 10 + 9 * 32 + 2], 1) << "the binary token keeps row 9";
  const std::string printed = Print(token);
  EXPECT_EQ(printed,
            "weaving_draft\n"
            "warp_pattern \"1-4\"\n"
            "weft_pattern \"1-8 -> 400\"\n"
            "warp_color_pattern \"K -> 400\"\n"
            "weft_color_pattern \"W -> 400\"\n"
            "  tieup 0: 1 1 0 1 0 0 0 0\n"
            "  tieup 1: 0 1 1 0 1 0 0 0\n"
            "  tieup 2: 0 0 1 1 0 1 0 0\n"
            "  tieup 3: 0 0 0 1 1 0 1 0\n"
            "  tieup 4: 0 0 0 0 1 1 0 1\n"
            "  tieup 5: 1 0 0 0 0 1 1 0\n"
            "  tieup 6: 0 1 0 0 0 0 1 1\n"
            "  tieup 7: 1 0 1 0 0 0 0 1\n"
            "end_weaving_draft\n");
  const Bytes again = ReadBack(printed);
  ASSERT_EQ(again.size(), token.size());
  // The text has no place for cells outside the first eight by eight, so the two set beyond it
  // come back as 0 and the rest must match byte for byte.
  Bytes expected = token;
  expected[8 + 2 + 4 + 2 + 12 + 2 + 10 + 2 + 10 + 9 * 32 + 2] = 0;
  expected[8 + 2 + 4 + 2 + 12 + 2 + 10 + 2 + 10 + 12] = 0;
  EXPECT_EQ(again, expected);
}

TEST_F(WeaveTokens, BadDraftLinesAreRefused) {
  const std::string good =
      "warp_pattern \"1\"\nweft_pattern \"1\"\nwarp_color_pattern \"K\"\nweft_color_pattern \"W\"\n";
  std::string rows;
  // The row lines have equal length, so half the string is rows 0 to 3, and that half twice gives
  // eight lines with four rows missing.
  for (int r = 0; r < 8; ++r) rows += "  tieup " + std::to_string(r) + ": 1 0 0 0 0 0 0 0\n";
  const std::string cases[] = {
      "weaving_draft\n" + good + rows,                            // no end line
      "weaving_draft\n" + good + "  tieup 8: 1 0 0 0 0 0 0 0\n",  // row 8
      "weaving_draft\n" + good + "  tieup 0: 2 0 0 0 0 0 0 0\n",  // value 2
      "weaving_draft\n" + good + "  tieup 0: 1 0 0\n",            // short row
      "weaving_draft\nweft_pattern \"1\"\n",                      // wrong order
      "weaving_draft\n" + good + rows.substr(0, rows.size() / 2) + rows.substr(0, rows.size() / 2) +
          "end_weaving_draft\n",  // a row twice
  };
  for (const std::string& text : cases) EXPECT_TRUE(ReadBack(text).empty()) << text;
  // The same pieces put together whole are accepted, so the shared lines are not what gets a text
  // refused.
  EXPECT_FALSE(ReadBack("weaving_draft\n" + good + rows + "end_weaving_draft\n").empty());
}

TEST_F(WeaveTokens, DraftPlaysIntoTheCurrentWeaveOnly) {
  WeavingPtr source = new_weaving();
  source->warp_text = "1-4";
  // This cell is 0 in a new weave, so a 1 in it after playback must have come from the token.
  source->tieup[0][5] = 1;
  set_global_weaving(std::move(source), "Twill");
  auto writer = open_memory_writer(false);
  rec_weaving_draft(writer.get());
  const Bytes token = bytes_of(*writer);
  set_global_weaving(nullptr, "");
  // Without a current weave the step still counts as played, so the script goes on, and no weave
  // is made for it.
  EXPECT_TRUE(picturetest::run_stream(token, kHandlerPlayBack)) << "consumed without a weave";
  EXPECT_EQ(global_weaving(), nullptr);
  set_global_weaving(new_weaving(), "Plain");
  ASSERT_TRUE(picturetest::run_stream(token, kHandlerPlayBack));
  EXPECT_EQ(global_weaving()->warp_text, "1-4");
  // Playback also works out the threading from the new text, not just the text itself.
  EXPECT_EQ(global_weaving()->threading, (std::vector<uint8_t>{0, 1, 2, 3}));
  EXPECT_EQ(global_weaving()->tieup[0][5], 1);
}

TEST_F(WeaveTokens, StoredWeaveBodyPrintsAsHexLinesAndReadsBack) {
  WeavingPtr w = new_weaving();
  auto writer = open_memory_writer(false);
  rec_weave_body(writer.get(), "Weaves", "Twill", pack_weaving(*w));
  const Bytes token = bytes_of(*writer);
  const std::string printed = Print(token);
  std::istringstream lines(printed);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "weave_body \"Weaves\" \"Twill\" size 6420");
  // 12 characters of each line are not digits and are taken off. At 64 bytes a line, 6420 bytes
  // make 100 lines of 128 digits and one of 20 bytes, 40 digits.
  std::vector<size_t> lengths;
  while (std::getline(lines, line)) lengths.push_back(line.size() - 12);
  ASSERT_EQ(lengths.size(), 101u);
  EXPECT_EQ(lengths[0], 128u);
  EXPECT_EQ(lengths[100], 40u);
  EXPECT_EQ(ReadBack(printed), token);
  // Played, the weave goes to the library in native order.
  ASSERT_TRUE(picturetest::run_stream(token, kHandlerPlayBack));
  EXPECT_EQ(calls().assured, (std::vector<std::string>{"add Weaves/Twill 6420"}));
  // A body that is not a whole stored weave adds nothing.
  auto shortWriter = open_memory_writer(false);
  rec_weave_body(shortWriter.get(), "Weaves", "Bad", std::vector<uint8_t>(100, 0));
  EXPECT_FALSE(picturetest::run_stream(bytes_of(*shortWriter), kHandlerPlayBack));
  // Still the one call from before: the short body is refused ahead of the hook.
  EXPECT_EQ(calls().assured.size(), 1u);
}

TEST_F(WeaveTokens, ChangeFindsItsWeaveOrAsksAndIsRecordedAgain) {
  auto writer = open_memory_writer(false);
  rec_weaving_change_direct(writer.get(), "Brushes", "Twill");
  const Bytes token = bytes_of(*writer);
  EXPECT_EQ(Print(token), "weaving \"Brushes\" \"Twill\"\n");
  EXPECT_EQ(ReadBack("weaving \"Brushes\" \"Twill\"\n"), token);
  EXPECT_TRUE(ReadBack("weaving \"Brushes\"\n").empty());
  EXPECT_EQ(changed_mask() & kWeaveChangedBit, kWeaveChangedBit);
  // The old settings file's name finds the weave in the default library, which stays open.
  ASSERT_TRUE(picturetest::run_stream(token, kHandlerPlayBack));
  EXPECT_EQ(calls().chosen, (std::vector<std::string>{"Twill"}));
  // Brushes becomes Weaves, which is what library_name already reports, so there is no library to
  // open.
  EXPECT_TRUE(calls().opened.empty());
  // A weave the library lacks, with no one to ask whether to go on: playback stops, the current
  // weave stays.
  calls().present = false;
  // A current weave to watch: a failed change must stop before it is replaced.
  set_global_weaving(new_weaving(), "Kept");
  EXPECT_FALSE(picturetest::run_stream(token, kHandlerPlayBack));
  EXPECT_TRUE(playback_globals().aborted);
  EXPECT_EQ(calls().chosen.size(), 1u);
  EXPECT_EQ(weaving_state().global_weaving_name, "Kept");
}

// An old script names a shipped weave by the text it shows; the library keeps it under its key,
// which is what is chosen and recorded again.
TEST_F(WeaveTokens, AChangeNamingAShippedWeavesTextChoosesItsKey) {
  material_hooks().legacy_key = [](short group, const std::string& name, std::string& key) {
    // For a name it does not know the hook clears the key and returns false, and the name is then
    // used as it stands. That covers Twill and a name that is a key already.
    key = group == 17504 && name == "Plain" ? "<str t=17504 i=001>" : "";
    return !key.empty();
  };
  const struct {
    const char* named;
    const char* chosen;
  } cases[] = {
      {"Plain", "<str t=17504 i=001>"}, {"Twill", "Twill"}, {"<str t=17504 i=001>", "<str t=17504 i=001>"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    calls() = Calls{};
    auto writer = open_memory_writer(false);
    rec_weaving_change_direct(writer.get(), "Weaves", c.named);
    ASSERT_TRUE(picturetest::run_stream(bytes_of(*writer), kHandlerPlayBack));
    EXPECT_EQ(calls().chosen, (std::vector<std::string>{c.chosen}));
  }
}

TEST_F(WeaveTokens, LibraryNamesThatWouldLeaveTheFolderAreNeverOpened) {
  for (const char* library : {"", ".", "..", "../Weaves", "a/b"}) {
    calls() = Calls{};
    auto writer = open_memory_writer(false);
    rec_weaving_change_direct(writer.get(), library, "Twill");
    // The case before left this set; cleared so that the check below sees this case's own stop.
    playback_globals().aborted = false;
    EXPECT_FALSE(picturetest::run_stream(bytes_of(*writer), kHandlerPlayBack)) << library;
    EXPECT_TRUE(playback_globals().aborted) << library;
    // The name is refused before the library is opened or a weave is chosen.
    EXPECT_TRUE(calls().opened.empty()) << library;
    EXPECT_TRUE(calls().chosen.empty()) << library;
  }
}

TEST_F(WeaveTokens, PaletteParametersPrintAndReadBack) {
  const struct {
    const char* line;
    const char* printed;
  } cases[] = {
      {"h_scale_slider 5", "h_scale_slider 5\n"},
      {"v_scale_slider 20", "v_scale_slider 20\n"},
      {"h_thick_slider 50 percent", "h_thick_slider 50 percent\n"},
      {"v_thick_slider 100 percent", "v_thick_slider 100 percent\n"},
      {"fiber_type checked", "fiber_type checked\n"},
      {"put_color", "put_color\n"},
      {"get_color", "get_color\n"},
  };
  for (const auto& c : cases) {
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(picturetest::parse_script_line(writer.get(), c.line)) << c.line;
    EXPECT_EQ(Print(bytes_of(*writer)), c.printed) << c.line;
  }
  auto refused = open_memory_writer(false);
  EXPECT_FALSE(picturetest::parse_script_line(refused.get(), "fiber_type maybe"));
  // The fibre check box plays into the current weave.
  set_global_weaving(new_weaving(), "Twill");
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(picturetest::parse_script_line(writer.get(), "fiber_type checked"));
  ASSERT_TRUE(picturetest::run_stream(bytes_of(*writer), kHandlerPlayBack));
  EXPECT_EQ(global_weaving()->fiber_type, kFibreShaded);
}

// Kind and offset of the elements listed, in order; static for the same reason as calls().
std::vector<std::pair<std::uint16_t, std::int32_t>>& Listed() {
  static std::vector<std::pair<std::uint16_t, std::int32_t>> listed;
  return listed;
}

TEST_F(WeaveTokens, TheEditorListsTheNamesTextsAndTieUpCells) {
  ScriptListModel& model = script_list_model();
  ScopedRestore<ScriptListModel> keepModel(model);
  model.display_element.fill(true);
  model.script_group_level = 1;
  model.sl_elt_proc = [](script_list_element* e, short) {
    Listed().emplace_back(e->kind, e->offset);
    // 0 lets the listing go on to the next element.
    return short(0);
  };
  auto change = open_memory_writer(false);
  rec_weaving_change_direct(change.get(), "Weaves", "Twill");
  Listed().clear();
  ASSERT_TRUE(picturetest::run_stream(bytes_of(*change), kHandlerEditorElement));
  // The first name starts after the 8-byte header. Weaves takes a length byte and 6 letters, 7
  // bytes made even to 8, so the second starts at 16.
  EXPECT_EQ(Listed(), (std::vector<std::pair<std::uint16_t, std::int32_t>>{{kSlPascalString, 8},
                                                                           {kSlPascalString, 16}}));

  WeavingPtr w = new_weaving();
  w->warp_text = "1-4";
  set_global_weaving(std::move(w), "Twill");
  auto draft = open_memory_writer(false);
  rec_weaving_draft(draft.get());
  Listed().clear();
  ASSERT_TRUE(picturetest::run_stream(bytes_of(*draft), kHandlerEditorElement));
  // Four texts, then the 8 by 8 cells that the text form shows, not the 32 by 32 of the token.
  ASSERT_EQ(Listed().size(), 4u + 64u);
  EXPECT_EQ(Listed()[0], (std::pair<std::uint16_t, std::int32_t>{kSlWordString, 8}));
  EXPECT_EQ(Listed()[1], (std::pair<std::uint16_t, std::int32_t>{kSlWordString, 8 + 2 + 4}));
  // The four counted texts put the tie-up at 8 + 6 + 14 + 12 + 12 = 52.
  const std::int32_t tieup = 8 + (2 + 4) + (2 + 12) + (2 + 10) + (2 + 10);
  EXPECT_EQ(Listed()[4], (std::pair<std::uint16_t, std::int32_t>{kSlCharCheckBox, tieup}));
  EXPECT_EQ(Listed()[4 + 8], (std::pair<std::uint16_t, std::int32_t>{kSlCharCheckBox, tieup + 32}));
  // Rows are 32 bytes apart although eight cells of each are listed: the last is 52 + 224 + 7 =
  // 283.
  EXPECT_EQ(Listed().back(), (std::pair<std::uint16_t, std::int32_t>{kSlCharCheckBox, tieup + 7 * 32 + 7}));
}

}  // namespace
