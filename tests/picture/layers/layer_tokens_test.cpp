// The layer operations' script tokens: every keyword read from text, written as a token, and
// printed back as the same line; playback of methods and paths; lines and tokens that are refused.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "picture/commands/LayerAttributeOps.h"
#include "picture/commands/LayerOpTokens.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/SelectionPathHooks.h"
#include "picture/model/UndoFrame.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenStream.h"
#include "scripting/script_stream_support.h"
#include "tree_fixture.h"

using namespace picturetest;

namespace {

// Layer paths of the test: an item's name, "head" for the document's list head.
std::string test_path(canvas* doc, queue const* q) {
  // The head must be tested first: it is a plain list node with no cruiser around it, so the cast
  // below would be invalid for it.
  if (q == &doc->members) return "head";
  auto* c = static_cast<cruiser const*>(q);
  // The name is given out only if looking it up leads back to this very item. An item outside the
  // document, or one hidden behind another of the same name, yields an empty path.
  return find(doc, name_of(c)) == c ? name_of(c) : std::string();
}
// The reverse of test_path. Playback resolves the paths inside tokens through this function, so
// "head" must map to the same node that test_path prints as "head".
queue* test_item(canvas* doc, std::string_view text) {
  if (text == "head") return &doc->members;
  return find(doc, std::string(text));
}

class LayerTokensTest : public ::testing::Test {
 protected:
  HostLog host_log;
  ScopedHook<LayerOpsHooks> ops{layer_ops_hooks(), LayerOpsHooks{}};
  ScopedHook<PaletteHooks> palettes{palette_hooks(), PaletteHooks{}};
  ScopedHook<SelectionPathHooks> paths{selection_path_hooks(), SelectionPathHooks{test_path, test_item}};
  // These bytes are declared before prefs because the hook stores their addresses. Members are
  // destroyed in reverse order, so the hook goes away while the bytes still exist.
  uint8_t pick_up = 0, auto_select = 0, preserve = 0;
  ScopedHook<PaintingPreferences> prefs{painting_preferences(),
                                        PaintingPreferences{&pick_up, &auto_select, &preserve}};

  void SetUp() override {
    ASSERT_TRUE(initialize_scripts(layer_script_handlers()));
    reset_script_parse_error();
    reset_layer_attribute_values();
    // From version 5 on, a compositing method is played with the number that was recorded; lower
    // versions shift it by one. Tests that need the shift set their own version.
    playback_script_version() = 5;
    doc = make_document(100, 100, 0);
    fill(doc, {leaf("A"), group("G", {leaf("B"), leaf("C")}, true), leaf("D")});
  }
  // This also runs when the assertion in SetUp stops it early. The document pointer is then still
  // null, and deleting null does nothing.
  void TearDown() override {
    term_scriptin_stream();
    terminate_scripts();
    playback_script_version() = 0;
    delete doc;
  }

  // What the importer does with a line: find its keyword and let the handler parse the rest;
  // `more` are the lines that follow it in the file.
  bool parse_line(session_channel* channel, std::string line, std::string const& more = "") {
    // The stream is a local object, so it has to be detached again before this function returns.
    std::istringstream rest(more);
    init_scriptin_stream(rest);
    // The carriage return marks the end of the line for the handler. It is appended before the
    // cursor is taken, since growing the string may move its buffer.
    line += '\r';
    char* cursor = line.data();
    skwhit(&cursor);
    std::string keyword;
    while (std::isalnum(static_cast<unsigned char>(*cursor)) || *cursor == '_') keyword += *cursor++;
    // An unknown keyword gives a negative index and the function answers false without calling a
    // handler. Otherwise the cursor already stands just behind the keyword when the handler
    // receives it.
    int const index = find_keyword(keyword);
    bool ok = false;
    if (index >= 0) {
      keyword_entry const& entry = script_tables()->kw_table[std::size_t(index)];
      ok = entry.handler(kHandlerParseText, channel, nullptr, &cursor, entry.alternate != 0);
    }
    term_scriptin_stream();
    return ok;
  }

  // Turns a line into token bytes through a writer of its own. A refused line is reported as a
  // test failure, but the bytes written so far are still returned because EXPECT does not stop the
  // test.
  Bytes parse(std::string const& line, std::string const& more = "") {
    auto writer = open_memory_writer(false);
    EXPECT_TRUE(parse_line(writer.get(), line, more)) << line << " error " << script_parse_error().code;
    return bytes_of(*writer);
  }

  cruiser* at(char const* n) { return find(doc, n); }
  canvas* doc = nullptr;
};

// Each line goes from text to token and back to text. The printed form can differ from the input
// in its number format: "shape_linewidth 3" comes back with five decimals, as 3.00000.
TEST_F(LayerTokensTest, EveryKeywordRoundTrips) {
  struct Case {
    char const* line;
    char const* more;  // continuation lines
    char const* printed;
    std::size_t token_bytes;
  };
  const Case cases[] = {
      {"floating_opacity 0.5", "", "floating_opacity    0.50000\n", 12},
      {"floating_feather 12.25", "", "floating_feather   12.25000\n", 12},
      {"shape_linewidth 3", "", "shape_linewidth    3.00000\n", 12},
      {"compositing_method 7", "", "compositing_method 7\n", 10},
      {"depth_compositing_method 2", "", "depth_compositing_method 2\n", 10},
      {"auto_select_layer checked", "", "auto_select_layer checked\n", 10},
      {"preserve_transparency unchecked", "", "preserve_transparency unchecked\n", 10},
      {"pick_up_underlying_color checked", "", "pick_up_underlying_color checked\n", 10},
      // 8 + the length byte and 3 characters
      {"floating_select \"G/B\"", "", "floating_select \"G/B\"\n", 12},
      // 8 + three shorts + length byte, 3 characters, no padding
      {"floating_name_and_options \"Sky\" top -3 left 12 algorithm 5", "",
       "floating_name_and_options \"Sky\" top -3 left 12 algorithm 5\n", 18},
      {"floating_open_group", "", "floating_open_group\n", 8},
      {"floating_close_group", "", "floating_close_group\n", 8},
      {"liquid_ink_options threshold -0.25 amount 2.5", "",
       "liquid_ink_options threshold -0.25000 amount 2.50000\n", 16},
      // 8 + two sizes + 1 + 4 bytes + one byte of padding
      {"floater_move item_size 1", "  string_data  D\n  floater_move2 to_size 4\n  string_data  head\n",
       "floater_move item_size 1\n  string_data  D\n  floater_move2 to_size 4\n  string_data  head\n", 22},
      {"floater_list_attributes open 1 visible 0 item_size 1", "  string_data  G\n",
       "floater_list_attributes open 1 visible 0 item_size 1\n  string_data  G\n", 16},
  };
  for (auto const& c : cases) {
    Bytes const stream = parse(c.line, c.more);
    // The size is checked separately because a layout mistake shared by the parser and the printer
    // would still print the right line. A bare token has 8 bytes, a short makes it 10 and a float
    // 12.
    EXPECT_EQ(stream.size(), c.token_bytes) << c.line;
    EXPECT_EQ(print_stream(stream), c.printed) << c.line;
  }
}

TEST_F(LayerTokensTest, LongPathsTakeSeveralDataLines) {
  std::string const path(70, 'x');
  auto writer = open_memory_writer(false);
  // The token is written directly here, without parsing text first. A data line carries at most 64
  // characters, so a path of 70 is split into 64 and 6.
  handle_rec_floater_move(writer.get(), path, "head");
  std::string const printed = print_stream(bytes_of(*writer));
  EXPECT_EQ(printed, "floater_move item_size 70\n  string_data  " + std::string(64, 'x') +
                         "\n  string_data  " + std::string(6, 'x') +
                         "\n  floater_move2 to_size 4\n  string_data  head\n");
}

TEST_F(LayerTokensTest, BadLinesAreRefused) {
  char const* const lines[] = {
      "floating_opacity",                                            // no value
      "floating_opacity 0.5 more",                                   // not at the line end
      "compositing_method seven",                                    // not a number
      "auto_select_layer maybe",                                     // not a check box value
      "floating_name_and_options Sky top 1 left 2 algorithm 3",      // the name is not quoted
      "floating_name_and_options \"Sky\" left 2 top 1 algorithm 3",  // keywords out of order
      "floating_open_group now",                                     // not at the line end
      "liquid_ink_options amount 1 threshold 0.5",                   // keywords out of order
      "floater_move item_size 70000",                                // beyond the path size limit
      "floater_move item_size -1",                                   // a negative size
      "floater_list_attributes open 1 visible 1 item_size 65537",    // beyond the limit
  };
  for (char const* line : lines) {
    auto writer = open_memory_writer(false);
    // The error code stays set until it is reset. Without this, the code left by one bad line
    // would satisfy the check for the next one.
    reset_script_parse_error();
    EXPECT_FALSE(parse_line(writer.get(), line, "  string_data  D\n")) << line;
    EXPECT_NE(script_parse_error().code, 0) << line;
    // A refused line must leave no partial token behind, because later tokens in the same stream
    // would then be misread.
    EXPECT_TRUE(bytes_of(*writer).empty()) << line;
  }

  // A data line with a byte the text form cannot carry, and a second path header that is missing.
  auto writer = open_memory_writer(false);
  reset_script_parse_error();
  // The two bytes match item_size 2, so the length is right and the refusal can come only from the
  // byte 0x80.
  EXPECT_FALSE(parse_line(writer.get(), "floater_move item_size 2", "  string_data  D\x80\n"));
  EXPECT_EQ(script_parse_error().code, kParseErrorControlCharacter);
  EXPECT_FALSE(parse_line(writer.get(), "floater_move item_size 1", "  string_data  D\n  string_data  E\n"));
  EXPECT_TRUE(bytes_of(*writer).empty());
}

// Scripts below version 5 have one subtracted from the method: 5 recorded under version 4 plays as
// 4. A recorded 0 becomes -1 there and is refused, just as 26 is under version 5.
TEST_F(LayerTokensTest, CompositingMethodOfOldScriptsCountsFromOne) {
  set_floating_picture(doc, at("D"));
  struct Case {
    short version;
    short recorded;
    short expected;  // the method chosen afterwards (1 before: a refused method leaves it)
  };
  const Case cases[] = {{4, 5, 4}, {5, 5, 5}, {0, 5, 4}, {4, 0, 1}, {5, 26, 1}};
  for (auto const& c : cases) {
    // Method 1 is set again for each case, so that a refused method shows up as an unchanged 1 and
    // not as the result of the previous case.
    SetAlgorithm(1);
    playback_script_version() = c.version;
    Bytes const stream = parse("compositing_method " + std::to_string(c.recorded));
    // Playback answers true even where the method is refused; only the algorithm that remains
    // tells the cases apart.
    EXPECT_TRUE(run_stream(stream, kHandlerPlayBack));
    EXPECT_EQ(GetAlgorithm(), c.expected) << "version " << c.version << " method " << c.recorded;
  }
}

TEST_F(LayerTokensTest, PlayedBackMoveToTheListHead) {
  Bytes const stream =
      parse("floater_move item_size 1", "  string_data  D\n  floater_move2 to_size 4\n  string_data  head\n");
  // Opened with true, this writer receives what playback records. The parsed bytes were written to
  // another writer, so the two can be compared.
  auto recording = open_memory_writer(true);
  EXPECT_TRUE(run_stream(stream, kHandlerPlayBack));
  // The moved item lands directly behind the given neighbour. Behind the list head means first in
  // the list.
  EXPECT_EQ(shape_of(doc), "D A G(B C)");
  EXPECT_EQ(bytes_of(*recording), stream);  // recorded again as it was played

  // Recording a move names the item and its new lower neighbour by their paths.
  auto again = open_memory_writer(true);
  rec_floater_move(at("A"), &doc->members);
  EXPECT_EQ(print_stream(bytes_of(*again)),
            "floater_move item_size 1\n  string_data  A\n  floater_move2 to_size 4\n  string_data  head\n");
}

// The lines parse without error because paths are not looked up until playback. Moving G next to
// itself or behind its own member B would cut the group off from the document, so that is refused
// too.
TEST_F(LayerTokensTest, PathsThatNameNoLayerAnswerFalseAndRecordNothing) {
  struct Case {
    char const* line;
    char const* more;
  };
  const Case cases[] = {
      {"floater_move item_size 1", "  string_data  Z\n  floater_move2 to_size 4\n  string_data  head\n"},
      {"floater_move item_size 1", "  string_data  D\n  floater_move2 to_size 1\n  string_data  Z\n"},
      {"floater_move item_size 4", "  string_data  head\n  floater_move2 to_size 1\n  string_data  D\n"},
      // the neighbour is the item itself, or inside it
      {"floater_move item_size 1", "  string_data  G\n  floater_move2 to_size 1\n  string_data  G\n"},
      {"floater_move item_size 1", "  string_data  G\n  floater_move2 to_size 1\n  string_data  B\n"},
      {"floater_list_attributes open 0 visible 0 item_size 1", "  string_data  Z\n"},
      {"floating_select \"Z\"", ""},
  };
  std::string const before = shape_of(doc);
  for (auto const& c : cases) {
    Bytes const stream = parse(c.line, c.more);
    auto recording = open_memory_writer(true);
    EXPECT_FALSE(run_stream(stream, kHandlerPlayBack)) << c.line << " / " << c.more;
    EXPECT_TRUE(bytes_of(*recording).empty()) << c.line << " / " << c.more;
    EXPECT_EQ(shape_of(doc), before);
  }
  // A refused operation must not leave an undo frame either, or undo would offer a step that
  // changed nothing.
  EXPECT_EQ(top_undo_frame(doc), nullptr);
}

TEST_F(LayerTokensTest, PathSizesAreCheckedAgainstTheToken) {
  // Builds a move token by hand: 4 leading bytes, then the total length and both path sizes with
  // the high byte first, 16 bytes in all. The letter D fills it up to the length.
  auto sized_move = [](std::uint32_t length, std::uint32_t first, std::uint32_t second) {
    Bytes b = {0, 150, 0, 0};
    for (std::uint32_t v : {length, first, second}) {
      for (int shift : {24, 16, 8, 0}) b.push_back(std::uint8_t(v >> shift));
    }
    while (b.size() < length) b.push_back('D');
    return b;
  };
  struct Case {
    char const* what;
    Bytes stream;
  };
  // With 32-bit sums the first case would wrap: 16 + 0xFFFFFFF0 + 2 gives 2, which seems to fit in
  // 18 bytes. The second needs 24 bytes but has 18; the third needs 18 but has 20.
  const Case cases[] = {
      {"a size beyond the limit", sized_move(18, 0xFFFFFFF0u, 2)},
      {"sizes longer than the token", sized_move(18, 4, 4)},
      {"sizes shorter than the token", sized_move(20, 1, 1)},
  };
  for (auto const& c : cases) {
    EXPECT_FALSE(run_stream(c.stream, kHandlerPlayBack)) << c.what;
    EXPECT_FALSE(run_stream(c.stream, kHandlerPrintText)) << c.what;
  }
  EXPECT_EQ(shape_of(doc), "A G(B C) D");
}

TEST_F(LayerTokensTest, NameTokenRefusesAMethodNoLayerHolds) {
  set_floating_picture(doc, at("D"));
  auto writer = open_memory_writer(false);
  unsigned char const name[] = "\x03Sky";
  // The name starts with its length byte, 3. Method -1 can be written to a token, but playback
  // refuses it, and the name must then stay unchanged as well.
  rec_float_name(writer.get(), name, 0, 0, -1);
  EXPECT_FALSE(run_stream(bytes_of(*writer), kHandlerPlayBack));
  EXPECT_EQ(name_of(at("D")), "D");
}

TEST_F(LayerTokensTest, OpenAndCloseTheCurrentGroup) {
  cruiser* g = at("G");
  // The open and close tokens carry no path, so they act on the current item. G starts open, which
  // is why closing comes first: each step then makes a visible change.
  set_floating_picture(doc, g);
  EXPECT_TRUE(run_stream(parse("floating_close_group"), kHandlerPlayBack));
  EXPECT_FALSE(g->open);
  EXPECT_TRUE(run_stream(parse("floating_open_group"), kHandlerPlayBack));
  EXPECT_TRUE(g->open);
}

TEST_F(LayerTokensTest, PreserveTransparencyTurnsPickUpOffFirst) {
  // The preferences are reached through the fixture's bytes. Switching one option on while the
  // other is active records two tokens, with the switch-off first, so a replay passes through the
  // same states.
  pick_up = 1;
  auto recording = open_memory_writer(true);
  EXPECT_TRUE(run_stream(parse("preserve_transparency checked"), kHandlerPlayBack));
  EXPECT_EQ(pick_up, 0);
  EXPECT_EQ(preserve, 1);
  EXPECT_EQ(print_stream(bytes_of(*recording)),
            "pick_up_underlying_color unchecked\npreserve_transparency checked\n");
}

}  // namespace
