// The mosaic's tokens: the bytes of a recorded stroke, the text form and back (with the two
// tolerance labels that stand in swapped order), playback over other tiles, damaged and short
// tokens, memory running out during playback, respect edge and erasing.
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "mosaic/TileGeometry.h"
#include "mosaic/TileRender.h"
#include "mosaic/tools/LayTiles.h"
#include "mosaic/tools/MosaicTokens.h"
#include "mosaic_test_support.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

using namespace mosaictest;

namespace {

using Bytes = std::vector<uint8_t>;
using Pts = std::vector<std::pair<double, double>>;

// The span views memory of the channel, so the bytes are copied out and stay usable after the
// channel is gone.
Bytes bytes_of(session_channel const& channel) {
  auto const span = memory_stream_bytes(channel);
  return Bytes(span.begin(), span.end());
}

Pts square(double left, double top, double side) {
  return {{left, top}, {left + side, top}, {left + side, top + side}, {left, top + side}};
}

// Script handlers are registered before each test and released after it, because run and parse
// find their handlers through the registered tables.
struct TokenFixture : ::testing::Test {
  Noted noted;
  canvas* doc = make_document(60, 60, 0xFF000000, 0x00FFFFFF);
  MosaicToolState saved_state = mosaic_tool_state();
  void SetUp() override {
    ASSERT_TRUE(initialize_scripts(mosaic_script_handlers()));
    ASSERT_TRUE(alloc_td(doc));
  }
  void TearDown() override {
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    // The edge tiles are found through pointers in the tool state, so they are removed before the
    // saved state is put back over those pointers.
    turn_off_respect_edge(doc);
    mosaic_tool_state() = saved_state;
    dispose_document(doc);
    terminate_scripts();
    // The table is shared between tests; -1 lifts the allocation limit that the memory case sets.
    mosaic_table()->fail_after = -1;
  }
  // A tile of a 4-point outline and an 8-point outset (its corners cut) on the document.
  mosaic_tile* tile(double left, double top, uint32_t colour,
                    tile_parameters values = default_tile_parameters()) {
    // The outset made by add_tile is freed and replaced. For left 2 the outline spans 2 to 8 and
    // the new outset 1 to 9, with each corner cut by one pixel.
    mosaic_tile* t = add_tile(doc, square(left, top, 6), colour);
    free_tile_boundary(t->outset);
    double l = left - 1, r = left + 7, tp = top - 1, b = top + 7;
    t->outset = outline(Pts{
        {l + 1, tp}, {r - 1, tp}, {r, tp + 1}, {r, b - 1}, {r - 1, b}, {l + 1, b}, {l, b - 1}, {l, tp + 1}});
    orient_tile_boundary(t->outset, 1);
    t->attributes_index = int16_t(assign_mosaic_attributes_index(doc, values));
    return t;
  }
  // Each round reads an 8-byte header and lets its handler consume the rest of the token. The end
  // of the stream is the normal way out and gives true; an unknown token or a handler that fails
  // gives false.
  bool run(Bytes const& stream, short mode) {
    auto reader = open_memory_reader(stream);
    token_header header;
    while (session_get_bytes(reader.get(), &header, 8, kValueHeader) == kReadOk) {
      script_handler h = handler_for_token(header);
      if (!h || !h(mode, reader.get(), &header, nullptr, false)) return false;
    }
    return true;
  }
  std::string print(Bytes const& stream) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    script_output_file() = out;
    EXPECT_TRUE(run(stream, kHandlerPrintText));
    script_output_file() = nullptr;
    // The memory stream's text and size are final once it is closed, so the string is made after
    // fclose. The buffer comes from malloc and is released with free.
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
  }
  // Parses a printed token: the first line to its keyword's handler, the rest as continuations.
  bool parse(std::string const& printed, session_channel* to) {
    // The handler gets the first line ending in a carriage return. Later lines are read from the
    // script input stream, which has to be set up before the handler is called and ended
    // afterwards.
    std::string first = printed.substr(0, printed.find('\n')) + "\r";
    std::istringstream rest(printed.substr(printed.find('\n') + 1));
    init_scriptin_stream(rest);
    char* cursor = first.data();
    std::string keyword;
    while (*cursor && *cursor != ' ' && *cursor != '\r') keyword += *cursor++;
    int const index = find_keyword(keyword);
    // The cursor now stands just after the keyword, where the handler goes on reading. An unknown
    // keyword gives a negative index, and the test on ok keeps it from being used on the table.
    bool ok = index >= 0 && script_tables()->kw_table[size_t(index)].handler(kHandlerParseText, to, nullptr,
                                                                             &cursor, false);
    term_scriptin_stream();
    return ok;
  }
  Bytes recorded_stroke() {
    // The writer opened with true receives what is recorded while it exists, so it has to be open
    // before rec_lay_tiles. With false it is just a target handed to a handler.
    auto recording = open_memory_writer(true);
    tile_parameters p = default_tile_parameters();
    // Values the text's two decimals hold exactly.
    p.length_tolerance = px(0.25);
    p.width_tolerance = px(0.5);
    p.grout_tolerance = px(0.75);
    std::vector<mosaic_tile*> laid{tile(2, 2, 0x00FF0000, p), tile(12, 2, 0x0000FF00, p),
                                   tile(22, 2, 0x000000FF, p)};
    rec_lay_tiles(doc, laid);
    return bytes_of(*recording);
  }
};

// A tile takes 136 bytes: 4 for the colour, 32 for eight parameters, 4 for the two counts and 96
// for 12 points. With 12 bytes in front, three tiles make 12 + 3 * 136 = 420.
TEST_F(TokenFixture, AStrokeOfThreeTilesIsOne420ByteToken) {
  Bytes const token = recorded_stroke();
  ASSERT_EQ(token.size(), 420u);
  // The length stands in bytes 4 to 7 and covers the whole token: 1 * 256 + 164 = 420. The tile
  // count follows in bytes 8 to 11.
  EXPECT_EQ(Bytes(token.begin(), token.begin() + 12), (Bytes{0, 157, 0, 0, 0, 0, 1, 164, 0, 0, 0, 3}));
  EXPECT_EQ(lay_tiles_length(std::vector<mosaic_tile*>(3, static_cast<mosaic_tile*>(tile_list(doc)->next))),
            420);
}

TEST_F(TokenFixture, TheTextFormReadsBackToTheSameBytes) {
  Bytes const token = recorded_stroke();
  std::string const printed = print(token);
  EXPECT_EQ(printed.substr(0, printed.find('\n')), "lay_tiles tiles 3 length 420");
  // The length tolerance (0.25) stands behind "random_width", the width tolerance behind
  // "random_length".
  EXPECT_NE(printed.find("random_width  0.25 random_length  0.50"), std::string::npos) << printed;
  EXPECT_NE(printed.find("  mosaic_tile color red 255 green 0 blue 0 width 10.00"), std::string::npos);
  auto again = open_memory_writer(false);
  ASSERT_TRUE(parse(printed, again.get()));
  EXPECT_EQ(bytes_of(*again), token);
}

TEST_F(TokenFixture, ParsingRefusesImpossiblePointCountsAndWritesTheTilesOwnLength) {
  Bytes const token = recorded_stroke();
  std::string const printed = print(token);
  struct Case {
    char const* name;
    std::string from, to;
    bool ok;
  } const cases[] = {
      {"a length that is not the tiles'", "length 420", "length 99", true},
      {"n 1", "n_pts 4 n_out_pts 8", "n_pts 1 n_out_pts 8", false},
      {"n 1001", "n_pts 4 n_out_pts 8", "n_pts 1001 n_out_pts 8", false},
      {"m 0", "n_pts 4 n_out_pts 8", "n_pts 4 n_out_pts 0", false},
      {"a colour above 255", "red 255", "red 256", false},
      {"a missing point", "    mosaic_tile_boundary_point x  2.00 y  2.00\n", "", false},
  };
  for (Case const& c : cases) {
    std::string text = printed;
    // Each pattern must occur in the printed text, as replace throws when find gives npos. The
    // first occurrence is changed, so the damage to a tile lies in the first one.
    text.replace(text.find(c.from), c.from.size(), c.to);
    auto out = open_memory_writer(false);
    EXPECT_EQ(parse(text, out.get()), c.ok) << c.name;
    // The wrong length 99 is accepted and the bytes still equal the original token, which shows
    // that the length is computed from the tiles and not taken from the text.
    if (c.ok) {
      EXPECT_EQ(bytes_of(*out), token) << c.name;
    }
  }
}

TEST_F(TokenFixture, PlayingLaysTheRecordedTilesOverOthersWithoutCutting) {
  Bytes const token = recorded_stroke();
  dispose_mosaic(doc);
  // This tile covers 0 to 6 and the first recorded one 2 to 8, so they overlap. A newly laid
  // stroke would be cut there.
  mosaic_tile* other = tile(0, 0, 0x00123456);  // under the first recorded tile
  auto recording = open_memory_writer(true);
  ASSERT_TRUE(run(token, kHandlerPlayBack));
  EXPECT_EQ(get_tile_count(doc), 4);
  // Played tiles are appended, so the one after the existing tile is the first from the token.
  auto* first = static_cast<mosaic_tile*>(other->next);
  EXPECT_EQ(first->outline->n, 4) << "not cut";
  // The pixel at (5,5) lies in both tiles and shows the red of the later one, painted over the
  // earlier.
  EXPECT_EQ(pixel(doc, 5, 5), 0xFFFF0000u);
  EXPECT_EQ(bytes_of(*recording), token) << "recorded again as it was";
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->kind, kUndoMosaicLaid);
  // The undo step holds the three played tiles and leaves out the one that was there before.
  EXPECT_EQ(countqueue(&top_undo_frame(doc)->mosaic_tiles), 3);
}

TEST_F(TokenFixture, AShortTokenOrMemoryRunningOutKeepsTheTilesBefore) {
  Bytes const token = recorded_stroke();
  struct Case {
    char const* name;
    Bytes stream;
    int fail_after;  // record allocations that succeed
    bool result;
    int tiles;
  };
  Bytes promises_five = token;
  promises_five[11] = 5;  // five tiles said, three held
  Bytes cut = token;
  // 40 bytes less leave 380, written into the length as 1 * 256 + 124 so that header and data
  // agree. Two whole tiles end at byte 284, and the third has 96 of its 136 bytes.
  cut.resize(cut.size() - 40);
  cut[6] = uint8_t((cut.size()) >> 8);
  cut[7] = uint8_t(cut.size());
  // Running out of data still gives true, while a refused allocation gives false. With a limit of
  // 4 the first tile uses three allocations and the second tile's record the fourth, so its
  // outline is the one refused.
  Case const cases[] = {
      {"five said, three held", promises_five, -1, true, 3},
      {"the stream ends in the last tile", cut, -1, true, 2},
      // Tile, outline and outset of each: the second tile's outline is refused.
      {"memory runs out in the second tile", token, 4, false, 1},
  };
  for (Case const& c : cases) {
    dispose_mosaic(doc);
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    auto recording = open_memory_writer(true);
    // The limit is set just around the playback, so that the checks and the next case allocate
    // freely.
    mosaic_table()->fail_after = c.fail_after;
    EXPECT_EQ(run(c.stream, kHandlerPlayBack), c.result) << c.name;
    mosaic_table()->fail_after = -1;
    EXPECT_EQ(get_tile_count(doc), c.tiles) << c.name;
    ASSERT_NE(top_undo_frame(doc), nullptr) << c.name;
    EXPECT_EQ(countqueue(&top_undo_frame(doc)->mosaic_tiles), c.tiles) << c.name;
    Bytes const again = bytes_of(*recording);
    ASSERT_GE(again.size(), 12u) << c.name;
    EXPECT_EQ(again[11], c.tiles) << c.name << ": the tiles kept are recorded";
    // The new recording has a count and length to match the tiles kept: 420 bytes for three, 284
    // for two and 148 for one.
    EXPECT_EQ(again.size(), std::size_t(12 + 136 * c.tiles)) << c.name;
    EXPECT_EQ(pixel(doc, 5, 5), 0xFFFF0000u) << c.name << ": painted";
  }
}

TEST_F(TokenFixture, RespectEdgeSevenIsOnAndRecordedAsOne) {
  std::string const line = "respect_edge is 7\n";
  auto parsed = open_memory_writer(false);
  ASSERT_TRUE(parse(line, parsed.get()));
  // The parsed token keeps the 7 as written, in a 10-byte token of the 8-byte header and a 16-bit
  // value. Playback turns it into an on/off state, so the recording made below holds 1.
  EXPECT_EQ(bytes_of(*parsed), (Bytes{0, 225, 0, 0, 0, 0, 0, 10, 0, 7}));
  EXPECT_EQ(print(bytes_of(*parsed)), "respect_edge is 7\n");
  auto recording = open_memory_writer(true);
  ASSERT_TRUE(run(bytes_of(*parsed), kHandlerPlayBack));
  EXPECT_TRUE(mosaic_tool_state().respect_edge);
  EXPECT_EQ(get_tile_count(doc), 4);
  EXPECT_EQ(bytes_of(*recording), (Bytes{0, 225, 0, 0, 0, 0, 0, 10, 0, 1}));
}

TEST_F(TokenFixture, ErasingSkipsEmptyPlacesAndNeverTheEdgeTiles) {
  ASSERT_TRUE(turn_on_respect_edge(doc));
  mosaic_tile* a = tile(10, 10, 1);
  tile(30, 30, 2);
  auto writer = open_memory_writer(false);
  // The first place lies in the tile at 10 to 16, the second on empty canvas, and the third left
  // of the canvas, where an edge tile stands. Numbers are padded as the printer pads them, since
  // the text is compared exactly.
  std::string const text =
      "erase_tiles tiles 3\n  tile_location x 13.00 y 13.00\n  tile_location x 50.00 y  5.00\n"
      "  tile_location x -2.00 y 30.00\nend_erase_tiles\n";
  ASSERT_TRUE(parse(text, writer.get()));
  EXPECT_EQ(print(bytes_of(*writer)), text);
  ASSERT_TRUE(run(bytes_of(*writer), kHandlerPlayBack));
  // Four edge tiles and two others make six; one is erased, so five stay.
  EXPECT_EQ(get_tile_count(doc), 5) << "one of the two tiles, and the four edge tiles, stay";
  EXPECT_EQ(pick_tile(doc, {px(13), px(13)}), nullptr);
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->kind, kUndoMosaicErased);
  ASSERT_EQ(countqueue(&top_undo_frame(doc)->mosaic_tiles), 1);
  // The undo entry holds the very tile that was erased, not a copy, so erasing takes it off the
  // document's list without freeing it.
  EXPECT_EQ(static_cast<undo_mosaic_tile*>(top_undo_frame(doc)->mosaic_tiles.next)->tile, a);
}

TEST_F(TokenFixture, ColouringAndTheHeaderOnlyTokensReadBackFromText) {
  // Each text is written with the printer's own spacing, such as two blanks before 3.50, because
  // it must come back character for character after being parsed to bytes and printed.
  for (std::string const& text : {std::string("color_tiles tiles 1\n  tile_location x  3.50 y  4.25 color "
                                              "red 1 green 2 blue 3\nend_color_tiles\n"),
                                  std::string("init_mosaic grout_color red 10 green 20 blue 30\n"),
                                  std::string("grout_color_change red 255 green 0 blue 7\n"),
                                  std::string("reset_mosaic\n"), std::string("rerender_mosaic\n"),
                                  std::string("render_tiles_into_mask\n"), std::string("alloc_fd\n")}) {
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(parse(text, writer.get())) << text;
    EXPECT_EQ(print(bytes_of(*writer)), text);
  }
}

}  // namespace
