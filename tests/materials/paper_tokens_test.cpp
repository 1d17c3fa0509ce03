// The grain position's token: a line reads with either keyword for the column, prints with
// "column", reads back to the same token, and plays back into the grain's origin (recorded again).

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "materials/papers/PaperGrain.h"
#include "materials/papers/PaperTokens.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenStream.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Copies the bytes out, so the result stays valid after the channel is closed or written to again.
Bytes bytes_of(const session_channel& channel) {
  const auto span = memory_stream_bytes(channel);
  return Bytes(span.begin(), span.end());
}

class PaperTokens : public ::testing::Test {
 protected:
  void SetUp() override {
    // A single handler is registered, so in the tests of this fixture any other keyword or token
    // counts as unknown.
    script_handler const handlers[] = {proc_grain_position_change};
    ASSERT_TRUE(initialize_scripts(handlers));
    // The parse error is kept outside the fixture, so one left by an earlier test is cleared here.
    reset_script_parse_error();
  }
  void TearDown() override { terminate_scripts(); }

  // Does one line's work of the importer: skips blanks, collects the keyword, finds its handler
  // and lets it write the token to the channel. The line is taken by value because the cursor
  // needs a writable buffer.
  bool Parse(std::string line, session_channel* to) {
    char* cursor = line.data();
    skwhit(&cursor);
    std::string keyword;
    while (std::isalnum(static_cast<unsigned char>(*cursor)) || *cursor == '_') keyword += *cursor++;
    const int index = find_keyword(keyword);
    if (index < 0) return false;
    // The cursor now stands just past the keyword, so the handler parses the arguments alone. It
    // gets no token header, since the token is what it produces.
    return script_tables()->kw_table[size_t(index)].handler(kHandlerParseText, to, nullptr, &cursor, false);
  }
  // Walks a stream of tokens in the given mode. Run reads the 8-byte header and the handler must
  // consume the rest, or the next header would be read from the middle of a token. An unknown
  // token or a failing handler ends the walk with false; an empty stream gives true.
  bool Run(const Bytes& stream, short mode) {
    auto reader = open_memory_reader(stream);
    token_header header;
    while (session_get_bytes(reader.get(), &header, 8, kValueHeader) == kReadOk) {
      script_handler h = handler_for_token(header);
      if (!h || !h(mode, reader.get(), &header, nullptr, false)) return false;
    }
    return true;
  }
  // Prints through the global output file, pointed for the moment at a stream in memory.
  std::string Print(const Bytes& stream) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    script_output_file() = out;
    // EXPECT and not ASSERT, which returns without a value and so cannot be used in a function
    // that returns a string.
    EXPECT_TRUE(Run(stream, kHandlerPrintText));
    // Taken away before the stream is closed, so that no later print can reach a closed file.
    script_output_file() = nullptr;
    // The text pointer and size are settled by closing the stream, so they are read only
    // afterwards. The buffer then belongs to the caller and is freed once copied.
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
  }

  ScopedRestore<MaterialsState> keepGrain{materials_state};
};

TEST_F(PaperTokens, GrainPositionReadsEitherColumnKeywordAndPrintsBack) {
  // Big-endian throughout: the 8-byte header ends in the length 14, which counts the header
  // itself, and three words follow for oper 1, row 12 and column 34.
  const Bytes token = {0, 86, 0, 0, 0, 0, 0, 14, 0, 1, 0, 12, 0, 34};
  for (const char* line :
       {"grain_position oper 1 row 12 column 34\r", "grain_position oper 1 row 12 col 34\r"}) {
    SCOPED_TRACE(line);
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(Parse(line, writer.get()));
    EXPECT_EQ(bytes_of(*writer), token);
    const std::string printed = Print(token);
    EXPECT_EQ(printed, "grain_position oper 1 row 12 column 34\n");
    auto again = open_memory_writer(false);
    // Printed lines end in a newline while the parser is given lines ending in a carriage return,
    // so the last character is swapped.
    ASSERT_TRUE(Parse(printed.substr(0, printed.size() - 1) + "\r", again.get()));
    EXPECT_EQ(bytes_of(*again), token);
  }
  auto writer = open_memory_writer(false);
  // A keyword that merely begins with "column" is refused, and the channel stays empty: the line
  // is checked in full before any of the token is written.
  EXPECT_FALSE(Parse("grain_position oper 1 row 12 columns 34\r", writer.get()));
  EXPECT_TRUE(bytes_of(*writer).empty());
}

TEST_F(PaperTokens, PlayingMovesTheGrainOriginAndRecordsAgain) {
  // Opened with true, this channel receives what playback records without being passed to it, so
  // it must exist before the token is played.
  auto recording = open_memory_writer(true);
  const Bytes token = {0, 86, 0, 0, 0, 0, 0, 14, 0, 2, 0, 7, 0, 9};
  ASSERT_TRUE(Run(token, kHandlerPlayBack));
  // The token's 7 and 9 become the origin as they are, and the operation word 2 is recorded again
  // unchanged.
  EXPECT_EQ(grain_row_org, 7);
  EXPECT_EQ(grain_col_org, 9);
  EXPECT_EQ(bytes_of(*recording), token);
}

}  // namespace

// Paper bodies: a script carries a whole paper that playback adds to the user's library.
#include "MaterialAlerts.h"
#include "MaterialScratch.h"
#include "base/ResourceStore.h"
#include "materials/papers/PaperItem.h"
#include "materials/papers/PaperChoice.h"
#include "scripting/Playback.h"
#include "scripting/text/ScriptLines.h"

#include <filesystem>
#include <sstream>

namespace {

// Adds a library on disk to the token tests: a scratch file named Papers with one paper, "Mine",
// of grey 9. The inherited TearDown ends the scripts set up here.
class PaperBodies : public PaperTokens {
 protected:
  void SetUp() override {
    PaperTokens::SetUp();
    // The base fixture has registered its single handler, so that set is ended before the full set
    // of paper handlers is registered.
    terminate_scripts();
    ASSERT_TRUE(initialize_scripts(paper_script_handlers()));
    set_paper_working_copy(scratch.folder(), "Papers");
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    {
      // The scope ends before the library is opened, so making the file does not leave a different
      // resource file current.
      platform::CurrentResourceFileScope keep;
      ASSERT_EQ(store.CreateFile(scratch.path("Papers")), platform::kResOK);
      const std::int16_t file = store.OpenFile(scratch.path("Papers"), platform::kResPermReadWrite);
      store.Add(Item(9), kPaperItemType, 128, "Mine");
      // The file is closed once the paper is in it, and open_grain_file then opens it afresh as
      // the program's library.
      store.CloseFile(file);
    }
    ASSERT_TRUE(open_grain_file(scratch.path("Papers")));
  }
  static std::vector<uint8_t> Item(uint8_t grey) {
    // 5 x 3 pixels after a 22-byte header make 37 bytes, an odd size, so bodies built from this
    // item also exercise the padding byte.
    std::vector<uint8_t> pixels(15, grey);
    return make_paper_item(5, 3, pixels.data());
  }
  // Gives the bytes of one body token, written to a channel of its own so that nothing is
  // recorded.
  Bytes Body(const std::string& paper, const std::vector<uint8_t>& item) {
    auto writer = open_memory_writer(false);
    rec_paper_body(writer.get(), "Papers", paper, item);
    return bytes_of(*writer);
  }
  MaterialScratch scratch;
  MaterialAlerts alerts;
};

TEST_F(PaperBodies, PrintedBodiesReadBack) {
  const Bytes token = Body("Linen", Item(200));
  const std::string printed = Print(token);
  // 22 header bytes and 15 pixels, and the zero byte that keeps the token even.
  EXPECT_EQ(printed.substr(0, printed.find('\n')), "paper_body \"Papers\" \"Linen\" size 38");
  // Each printed line handed on as the importer hands lines: the first to the keyword's handler,
  // the rest as continuation lines.
  auto again = open_memory_writer(false);
  const std::string first = printed.substr(0, printed.find('\n')) + "\r";
  const std::string rest = printed.substr(printed.find('\n') + 1);
  std::istringstream in(rest);
  // The body's handler fetches its continuation lines from this stream, so it is set before the
  // first line is parsed and ended while the string stream still exists.
  init_scriptin_stream(in);
  EXPECT_TRUE(Parse(first, again.get()));
  term_scriptin_stream();
  EXPECT_EQ(bytes_of(*again), token);
}

TEST_F(PaperBodies, PlayingAddsAMissingPaperOnceAndADamagedOneNever) {
  // The library lacks "Linen", so playing the body adds it after "Mine".
  ASSERT_TRUE(Run(Body("Linen", Item(200)), kHandlerPlayBack));
  EXPECT_EQ(paper_names(), (std::vector<std::string>{"Mine", "Linen"}));
  {
    // The lookup by name goes to the current resource file, so the library is made current for
    // this block.
    platform::CurrentResourceFileScope use(paper_library.file);
    platform::ResourceHandle added = platform::ResourceStore::Instance().GetOneNamed(kPaperItemType, "Linen");
    ASSERT_TRUE(added);
    EXPECT_GE(added->id(), kFirstScriptItemId);
  }
  // A body of a paper that is there changes nothing.
  ASSERT_TRUE(Run(Body("Mine", Item(50)), kHandlerPlayBack));
  // The body played for "Mine" had grey 50. Loading the paper and finding 9 shows that the name
  // alone decided and the stored paper was not overwritten.
  ASSERT_TRUE(load_fill_pattern("Mine"));
  EXPECT_EQ(grain_body[0], 9) << "the library's own paper stays";

  std::vector<uint8_t> damaged = Item(1);
  // 30 bytes leave the header whole with 8 of the 15 pixels, so the size in the header no longer
  // fits the item.
  damaged.resize(30);  // the pixels run past the item
  EXPECT_FALSE(Run(Body("Torn", damaged), kHandlerPlayBack));
  EXPECT_EQ(paper_names(), (std::vector<std::string>{"Mine", "Linen"}));
  auto writer = open_memory_writer(false);
  // The same damaged item under a library that does not exist: it must be refused before a file is
  // created, or an empty library would be left behind.
  rec_paper_body(writer.get(), "Elsewhere", "Torn", damaged);
  EXPECT_FALSE(Run(bytes_of(*writer), kHandlerPlayBack));
  EXPECT_FALSE(std::filesystem::exists(scratch.path("Elsewhere"))) << "no library made for it";

  // With no library open there is no folder to add to (not the root of the file system).
  platform::ResourceStore::Instance().CloseFile(paper_library.file);
  // Marks the library as not open, with neither file nor folder. The item played next is sound, so
  // the missing folder is the sole reason for its refusal.
  paper_library.file = -1;
  paper_library.path.clear();
  EXPECT_FALSE(Run(Body("Linen2", Item(200)), kHandlerPlayBack));
}

}  // namespace

namespace {

TEST_F(PaperBodies, TextureTokensChooseTheirPaperAndRecordAgain) {
  // Both globals are changed for each case below and put back at the end, as other tests in the
  // program read them too.
  ScopedRestore<short> keepVersion{playback_script_version()};
  ScopedRestore<PlaybackGlobals> keepPlayback{playback_globals()};
  // "Linen" has to be in the library first, because a texture token carries names and no pixels.
  ASSERT_TRUE(Run(Body("Linen", Item(200)), kHandlerPlayBack));
  auto writer = open_memory_writer(false);
  rec_paper_change_direct(writer.get(), "Papers", "Linen");
  const Bytes token = bytes_of(*writer);
  EXPECT_EQ(Print(token), "texture \"Papers\" \"Linen\"\n");
  auto again = open_memory_writer(false);
  ASSERT_TRUE(Parse("texture \"Papers\" \"Linen\"\r", again.get()));
  EXPECT_EQ(bytes_of(*again), token);

  // "Linen" is there in each case that names it, so versions 0 and 6 are refused for the version
  // alone while 1 and 7 play. "Gone" has a version that plays and fails for want of the paper.
  struct Case {
    const char* what;
    short version;
    const char* paper;
    bool plays;
    const char* current;
  } cases[] = {
      {"an old script", 6, "Linen", false, "Mine"},
      {"a script without a version", 0, "Linen", false, "Mine"},
      {"a script of this program", 1, "Linen", true, "Linen"},
      {"a missing paper", 7, "Gone", false, "Mine"},
      {"a paper of the library", 7, "Linen", true, "Linen"},
  };
  for (const Case& c : cases) {
    // Choosing "Mine" first makes a change to "Linen" visible and gives a refused token a known
    // paper to leave in place.
    set_paper("Mine");
    // A refused token sets the flag, so it is cleared or the next case would start as an aborted
    // script.
    playback_globals().aborted = false;
    playback_script_version() = c.version;
    auto recording = open_memory_writer(true);
    auto token_writer = open_memory_writer(false);
    rec_paper_change_direct(token_writer.get(), "Papers", c.paper);
    EXPECT_EQ(Run(bytes_of(*token_writer), kHandlerPlayBack), c.plays) << c.what;
    EXPECT_EQ(playback_globals().aborted, !c.plays) << c.what;
    EXPECT_EQ(GetCurrentGrainName(), c.current) << c.what;
    // A token that did not play must leave nothing in the recording, or the new script would fail
    // at the same place.
    EXPECT_EQ(bytes_of(*recording), c.plays ? bytes_of(*token_writer) : Bytes{})
        << c.what << ": recorded again";
  }
}

}  // namespace

// The paper's settings travel as parameter changes: each reads from its line, prints back to the
// same line, and playing it sets the paper and records the change again.
namespace {

// Registers all the paper handlers but opens no library, since the settings do not depend on a
// chosen paper.
class PaperParameters : public PaperTokens {
 protected:
  void SetUp() override {
    PaperTokens::SetUp();
    terminate_scripts();
    ASSERT_TRUE(initialize_scripts(paper_script_handlers()));
  }
  // Plays the first token of a stream and stops, unlike Run, and can hand over a playback state.
  // In playback the handler takes that state through the same argument that carries the text
  // cursor when parsing, hence the cast.
  bool Play(const Bytes& stream, playback_state* state) {
    auto reader = open_memory_reader(stream);
    token_header header;
    if (session_get_bytes(reader.get(), &header, 8, kValueHeader) != kReadOk) return false;
    script_handler h = handler_for_token(header);
    return h && h(kHandlerPlayBack, reader.get(), &header, reinterpret_cast<char**>(state), false);
  }
};

TEST_F(PaperParameters, EachSettingReadsPrintsAndPlaysBack) {
  // Toggles hold one 16-bit word, so their length is 10. Sliders hold a 32-bit 16.16 number, so
  // theirs is 12: 1.5 is the bytes 0, 1, 0x80, 0, or 98304. Sliders print with five decimals
  // padded to ten characters, so the printed line differs from the typed one and is parsed again
  // on its own.
  struct Case {
    const char* line;
    Bytes token;
    const char* printed;
    // Getters that return an int32_t fit this pointer as they are; the two toggles are wrapped to
    // convert their result.
    int32_t (*read)();
    int32_t expected;
  } const cases[] = {
      {"grain_inverted checked\r",
       {0, 6, 0, 4, 0, 0, 0, 10, 0, 1},
       "grain_inverted checked\n",
       [] { return int32_t(GetGrainInverted()); },
       1},
      {"directional_grain checked\r",
       {0, 6, 0, 151, 0, 0, 0, 10, 0, 1},
       "directional_grain checked\n",
       [] { return int32_t(GetDirectionalGrain()); },
       1},
      {"scale_slider 1.5\r",
       {0, 5, 0, 7, 0, 0, 0, 12, 0, 1, 0x80, 0},
       "scale_slider    1.50000\n",
       GetPaperScale,
       98304},
      {"paper_contrast_slider 0.75\r",
       {0, 5, 0, 124, 0, 0, 0, 12, 0, 0, 0xC0, 0},
       "paper_contrast_slider    0.75000\n",
       GetPaperContrast,
       49152},
      {"paper_brightness_slider 0.25\r",
       {0, 5, 0, 125, 0, 0, 0, 12, 0, 0, 0x40, 0},
       "paper_brightness_slider    0.25000\n",
       GetPaperBrightness,
       16384},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Both toggles start cleared, so a 1 read back after playing can only have come from the
    // case's own token.
    set_grain_inverted(0);
    set_directional_grain(false);
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(Parse(c.line, writer.get()));
    EXPECT_EQ(bytes_of(*writer), c.token);
    const std::string printed = Print(c.token);
    EXPECT_EQ(printed, c.printed);
    auto again = open_memory_writer(false);
    ASSERT_TRUE(Parse(printed.substr(0, printed.size() - 1) + "\r", again.get()));
    EXPECT_EQ(bytes_of(*again), c.token);
    auto recording = open_memory_writer(true);
    // Without a playback state no mapping applies, so the scale comes out as written.
    ASSERT_TRUE(Play(c.token, nullptr));
    EXPECT_EQ(c.read(), c.expected);
    EXPECT_EQ(bytes_of(*recording), c.token) << "recorded again";
  }
}

TEST_F(PaperParameters, UncheckedTogglesClearAndOnlyTheScaleFollowsAScaledPlayback) {
  // Both are set first, so the two tokens with the value 0 have something to clear.
  set_grain_inverted(1);
  set_directional_grain(true);
  ASSERT_TRUE(Play({0, 6, 0, 4, 0, 0, 0, 10, 0, 0}, nullptr));
  ASSERT_TRUE(Play({0, 6, 0, 151, 0, 0, 0, 10, 0, 0}, nullptr));
  EXPECT_FALSE(GetGrainInverted());
  EXPECT_FALSE(GetDirectionalGrain());
  playback_state scaled;
  // Mapping has to be switched on as well as given a factor: the last check below keeps the factor
  // of 2 but turns the flag off, and the scale then stays at 1.5.
  scaled.map_coordinates = true;
  scaled.scale_x = 2 << 16;
  ASSERT_TRUE(Play({0, 5, 0, 7, 0, 0, 0, 12, 0, 1, 0x80, 0}, &scaled));
  EXPECT_EQ(GetPaperScale(), 3 << 16) << "1.5 played at twice the size";
  // Played under the same doubling state, 0.75 stays 0.75, as contrast is not a length on the
  // canvas.
  ASSERT_TRUE(Play({0, 5, 0, 124, 0, 0, 0, 12, 0, 0, 0xC0, 0}, &scaled));
  EXPECT_EQ(GetPaperContrast(), 49152) << "contrast does not scale";
  scaled.map_coordinates = false;
  ASSERT_TRUE(Play({0, 5, 0, 7, 0, 0, 0, 12, 0, 1, 0x80, 0}, &scaled));
  EXPECT_EQ(GetPaperScale(), 98304) << "not mapped: as recorded";
}

}  // namespace

// A recording that carries its papers whole; a script that names a paper the library lacks asks
// the user whether to go on.
#include "ScopedRestore.h"
#include "TestPaths.h"
#include "materials/LibraryBrowser.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/backends/HeadlessBackend.h"
#include "scripting/ScriptingState.h"

namespace {

TEST_F(PaperBodies, SelfContainedRecordingsPutTheBodyBeforeTheChange) {
  ScopedRestore<ScriptingState> keepScripting{scripting_state()};
  struct Case {
    const char* what;
    bool self_contained;
    const char* paper;
    bool body;
  } const cases[] = {
      {"self-contained, a paper of the library", true, "Mine", true},
      {"self-contained, a paper the library lacks", true, "Gone", false},
      {"by name", false, "Mine", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scripting_state().script_fully_self_contained = c.self_contained;
    auto recording = open_memory_writer(true);
    // No channel is passed, so the tokens go to the open recording. The setting above decides
    // whether the paper's body goes along.
    rec_paper_change("Papers", c.paper);
    auto change = open_memory_writer(false);
    rec_paper_change_direct(change.get(), "Papers", c.paper);
    // Grey 9 is what the fixture stored for "Mine", so the recorded body must be the library's own
    // item byte for byte.
    Bytes expected = c.body ? Body(c.paper, Item(9)) : Bytes{};
    const Bytes tail = bytes_of(*change);
    // The body comes first, so that on playback the paper is in the library by the time the change
    // chooses it.
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(bytes_of(*recording), expected);
  }
  EXPECT_TRUE(alerts.messages.empty()) << "a missing paper is not reported while recording";
}

TEST_F(PaperBodies, AMissingPaperAsksWhetherTheScriptGoesOn) {
  ScopedRestore<short> keepVersion{playback_script_version()};
  ScopedRestore<PlaybackGlobals> keepPlayback{playback_globals()};
  // The dialog is built from a template in the program's resources, so that file must be open
  // before the token is played.
  const short resources =
      platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
  ASSERT_NE(resources, -1) << "the program's resource file is missing";
  platform::HeadlessBackend backend{640, 480};
  platform::DialogHost dialogs{backend};
  // Playback finds the dialogs through this global pointer. The host is a local, so the pointer is
  // cleared again before the test ends.
  platform::DialogHost::setCurrent(&dialogs);
  // A version that plays, as the test before this one shows, so the question about the paper is
  // what decides the outcome.
  playback_script_version() = 7;
  struct Case {
    const char* what;
    int answer;
    bool plays;
  } const cases[] = {{"go on", 1, true}, {"stop", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_paper("Mine");
    playback_globals().aborted = false;
    // The answer is queued before playing because the dialog takes it while it runs. Item 1 goes
    // on with the script and item 2 stops it.
    dialogs.script().push(platform::DialogAnswer{}.thenHit(c.answer));
    auto token = open_memory_writer(false);
    rec_paper_change_direct(token.get(), "Papers", "Gone");
    EXPECT_EQ(Run(bytes_of(*token), kHandlerPlayBack), c.plays);
    EXPECT_EQ(playback_globals().aborted, !c.plays);
    // Going on means skipping the change: the token counts as played, yet no other paper is put in
    // place of the missing one.
    EXPECT_EQ(GetCurrentGrainName(), "Mine") << "the current paper stays";
    ASSERT_NE(dialogs.recorder().last(), nullptr);
    EXPECT_EQ(dialogs.recorder().last()->templateId, kLostItemDialog);
    // The text must name both the kind of item and the paper, in curly quotes, which shows that
    // the template's fields were filled.
    EXPECT_NE(dialogs.recorder().last()->allStaticText().find("paper \u201CGone\u201D"), std::string::npos)
        << dialogs.recorder().last()->allStaticText();
    // Drops any answer left over, so that it cannot serve the next case's dialog.
    dialogs.script().clear();
  }
  platform::DialogHost::setCurrent(nullptr);
  platform::ResourceStore::Instance().CloseFile(resources);
}

// The fields take the kind, the name and the kind again, in that order. In the second format the
// fourth %s and the %d therefore stay as text, and a lone % at the end is copied without reading
// past it.
TEST(LostItemMessage, FillsOnlyThreeStrings) {
  struct Case {
    const char* format;
    const char* shown;
  } const cases[] = {
      {"The %s \"%s\" is gone; keep the %s?", "The paper \"Rough\" is gone; keep the paper?"},
      {"%s %s %s %s %d", "paper Rough paper %s %d"},
      {"no fields", "no fields"},
      {"ends in %", "ends in %"},
  };
  for (const Case& c : cases) EXPECT_EQ(lost_item_message(c.format, "paper", "Rough"), c.shown) << c.format;
}

}  // namespace
