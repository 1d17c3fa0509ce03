// Woodcut on a small document: the ink windows by heaviness, the separation (the lower index of
// a tie, one colour, more colours than the cache holds), the palette from an empty colour set,
// erosion 0, both outputs off, buffers that cannot be had, and the token with its palette (74
// bytes for 5 colours) printed, parsed and played back to the same pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "ScopedRestore.h"
#include "effect_document.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/RowBuffer.h"
#include "effects/focus/Woodcut.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace effecttest {
namespace {

using namespace effects;

// The settings and the palette are shared state, and the palette also carries the colour cache and
// the count it was computed for. Both are reset for each test and put back afterwards, so no test
// starts with colours worked out by another.
class WoodcutTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    woodcut_settings() = WoodcutSettings{};
    woodcut_palette() = WoodcutPalette{};
    // Four bands of colour with a dark bar across them.
    const uint32_t bands[4] = {0xD02020, 0x20D020, 0x2020D0, 0xE0E0E0};
    // Each band is 15 columns wide, so the index x / 15 stays inside the four entries only while
    // kWidth is at most 60. The bar covers rows 18 to 21 and gives the ink a dark shape in each
    // band.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, y >= 18 && y < 22 ? 0x101010u : bands[x / 15]);
  }
  ScopedRestore<WoodcutSettings> settings_{woodcut_settings()};
  ScopedRestore<WoodcutPalette> palette_{woodcut_palette()};
};

TEST(WoodcutInk, TheWindowRisesWithHeaviness) {
  struct Case {
    float heaviness, low, high;
  } const cases[] = {{0.0f, 0.275f, 0.525f}, {0.5f, 0.375f, 0.625f}, {1.0f, 0.475f, 0.725f}};
  for (const Case& c : cases) {
    const WoodcutWindow w = woodcut_window(c.heaviness);
    EXPECT_FLOAT_EQ(w.low, c.low) << c.heaviness;
    EXPECT_FLOAT_EQ(w.high, c.high) << c.heaviness;
  }
}

// The expected rows fit a distance of summed squares. For 0x0000F0 black is 240² = 57600 away and
// the grey 128² + 128² + 112² = 45312, so the grey's fill is taken; summed absolute differences
// would pick black, 240 against 368. The match and fill arrays are paired by index.
TEST(WoodcutSeparation, EachPixelTakesTheFillOfItsNearestMatch) {
  const uint32_t match[3] = {0x000000, 0x808080, 0xFFFFFF};
  const uint32_t fill[3] = {0x112233, 0x445566, 0x778899};
  struct Case {
    const char* name;
    std::vector<uint32_t> row;
    short n;
    std::vector<uint32_t> expected;
  } const cases[] = {
      {"nearest, top byte kept",
       {0x7F101010, 0x00F0F0F0, 0x00707070},
       3,
       {0x7F112233, 0x00778899, 0x00445566}},
      // 0x404040 lies as far from black as from the grey: the lower index wins.
      {"a tie picks the lower index", {0x00404040}, 3, {0x00112233}},
      {"one colour paints everything",
       {0x00FFFFFF, 0x00000000, 0x12345678},
       1,
       {0x00112233, 0x00112233, 0x12112233}},
      // Six distinct colours through a cache of four, twice: the same results each time.
      {"more colours than the cache holds",
       {0x000001, 0x0000F0, 0x00F000, 0xF00000, 0x808081, 0xFFFFFE, 0x000001, 0x0000F0, 0x808081},
       3,
       {0x112233, 0x445566, 0x445566, 0x445566, 0x445566, 0x778899, 0x112233, 0x445566, 0x445566}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with an empty cache, since a nearest match depends on the number of
    // colours: with n = 1 white maps to fill 0, with n = 3 to fill 2. An answer kept from another
    // case would be wrong here.
    woodcut_palette().ncache = 0;
    std::vector<uint32_t> row = c.row;
    separate_scanline(row.data(), short(row.size()), match, fill, c.n);
    EXPECT_EQ(row, c.expected);
    // The cache never reports more than four entries, even after the row with six distinct
    // colours.
    EXPECT_LE(woodcut_palette().ncache, 4);
  }
}

// When no palette can be had from the colour set, the function returns false and must leave both
// the count and the arrays alone. The 7 and the 0x123456 are marks that would show a partial
// write.
TEST_F(WoodcutTest, AnEmptyColourSetLeavesThePalette) {
  woodcut_settings().color_source = 0;
  woodcut_settings().n_colors = 7;
  woodcut_palette().match[0] = 0x123456;
  Rect r{0, 0, kHeight, kWidth};
  EXPECT_FALSE(calculate_color_set(doc->color_db, &r, woodcut_palette().match, woodcut_palette().fill));
  EXPECT_EQ(woodcut_settings().n_colors, 7);
  EXPECT_EQ(woodcut_palette().match[0], 0x123456u);
}

// The output switches decide what reaches the picture, not whether the run counts: with both off
// the pixels stay the same, yet a frame is pushed and a token recorded.
TEST_F(WoodcutTest, OutputsAndErosion) {
  struct Case {
    const char* name;
    unsigned char black, colour;
    short erosion;
    bool changed;
    bool ink_only;  // every pixel a grey of the ink
  } const cases[] = {
      {"both outputs", 1, 1, 4, true, false},
      {"black only, no erosion", 1, 0, 0, true, true},
      {"colour only", 0, 1, 4, true, false},
      {"both outputs off: nothing changes", 0, 0, 4, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recording = open_memory_writer(true);
    const std::vector<uint32_t> before = All();
    woodcut_settings().output_black = c.black;
    woodcut_settings().output_color = c.colour;
    woodcut_settings().erosion_time = c.erosion;
    // Four colours fix the expected token length at 34 + 4 * 8 = 66 bytes.
    woodcut_settings().n_colors = 4;
    woodcut_settings().color_source = 1;
    do_woodcut(1);
    EXPECT_EQ(All() != before, c.changed);
    if (c.ink_only) {
      for (uint32_t p : All()) {
        // A grey has three equal channels, so comparing red and green with blue is enough. A
        // single tinted pixel would mean that the colour output leaked into the black-only run.
        ASSERT_TRUE((p >> 16 & 0xFF) == (p & 0xFF) && (p >> 8 & 0xFF) == (p & 0xFF)) << std::hex << p;
      }
    }
    EXPECT_EQ(Frames(), 1);
    EXPECT_EQ(bytes_of(*recording).size(), woodcut_token_length(4)) << "the token is recorded";
    // The next case takes its own copy of the picture and expects one frame, so the pixels are put
    // back and the stack is emptied here.
    undo(false);
    EXPECT_EQ(All(), before);
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
  }
}

// The palette remembers in computed_n how many colours it was computed for. A run that finds a
// different n_colors must not reuse it, because the entries beyond the old count were never
// computed.
TEST_F(WoodcutTest, ANewColourCountComputesThePaletteAgain) {
  woodcut_settings().n_colors = 2;
  do_woodcut(1);
  EXPECT_EQ(woodcut_palette().computed_n, 2);
  // Undoing first means that the six colours are taken from the original bands and not from the
  // result of the two-colour run.
  undo(false);
  // As the dialog's slider leaves it: the next run computes six colours.
  woodcut_settings().n_colors = 6;
  Rect r{0, 0, kHeight, kWidth};
  woodcut_rect(doc, &r, false, false);
  EXPECT_EQ(woodcut_palette().computed_n, 6);
}

TEST_F(WoodcutTest, StoresThatCannotBeHadChangeAndRecordNothing) {
  recording = open_memory_writer(true);
  const std::vector<uint32_t> before = All();
  {
    // The failing allocator is in force for the run alone. The checks after the block then show
    // that neither pixels, undo frame nor token remain from the attempt.
    ScopedRestore<RowAllocator> allocator{row_allocator};
    row_allocator = [](std::size_t) -> void* { return nullptr; };
    do_woodcut(1);
  }
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0) << "the frame is taken back";
  EXPECT_TRUE(bytes_of(*recording).empty());
}

// A printed woodcut token has several lines: the settings first, then the palette entries. The
// caller splits the text at the first newline, because the parser takes the two parts by different
// routes.
std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_woodcut(kHandlerPrintText, reader.get(), &header, nullptr, false));
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

// The first line parsed with the rest as the import stream's continuation lines.
Bytes Parsed(const std::string& first, const std::string& rest) {
  // The stream must outlive the parse, since the handler pulls the palette lines from it after the
  // first line has been read through the cursor.
  std::istringstream in(rest);
  init_scriptin_stream(in);
  std::string line = first;
  char* cursor = line.data();
  auto writer = open_memory_writer(false);
  // The result is kept in a variable so that term_scriptin_stream runs whether or not the handler
  // accepts the text. The import stream is thus released before the local it reads from goes away.
  const bool ok = proc_woodcut(kHandlerParseText, writer.get(), nullptr, &cursor, false);
  term_scriptin_stream();
  return ok ? bytes_of(*writer) : Bytes{};
}

TEST_F(WoodcutTest, TheTokenCarriesItsPaletteAndRoundTrips) {
  script_handler const handlers[] = {proc_woodcut};
  ASSERT_TRUE(initialize_scripts(handlers));
  // Three values lie outside their ranges to show the limits: black_edge 250 becomes 100,
  // output_color 7 becomes 1, and the blue of 300 in the fill lines below becomes 255.
  const std::string first =
      " black_edge 250 erosion_time 3 erosion_edge 2 heaviness 0.5 color_source 2 n_colors 5 color_edge 3 "
      "output_black 1 output_color 7\r";
  std::string rest;
  // The continuation holds n_colors match lines, then as many fill lines, then the end line. The
  // varying channel, red in steps of 50 and green in steps of 60, tells the entries apart, so a
  // change of order would show.
  for (int i = 0; i < 5; ++i) rest += "  match_color red " + std::to_string(i * 50) + " green 1 blue 2\n";
  for (int i = 0; i < 5; ++i) rest += "  fill_color red 3 green " + std::to_string(i * 60) + " blue 300\n";
  rest += "end_woodcut\n";
  const Bytes bytes = Parsed(first, rest);
  ASSERT_EQ(bytes.size(), 74u) << "34 bytes and 8 for each of 5 colours";
  const std::string printed = Printed(bytes);
  EXPECT_EQ(
      printed.substr(0, printed.find('\n') + 1),
      "woodcut black_edge 100.00000 erosion_time 3 erosion_edge  2.00000 heaviness  0.50000 color_source 2 "
      "n_colors 5 color_edge  3.00000 output_black 1 output_color 1\n");
  // This is the last of the five fill lines, i = 4: green is 4 * 60 = 240, and blue has been held
  // at 255.
  EXPECT_NE(printed.find("  fill_color red 3 green 240 blue 255\n"), std::string::npos);
  // The printed text parses back to the same bytes.
  const size_t eol = printed.find('\n');
  // The first line loses its name and gets a carriage return for the cursor, while the rest of the
  // text goes in unchanged as the import stream.
  std::string again =
      printed.substr(std::string("woodcut").size(), eol - std::string("woodcut").size()) + "\r";
  EXPECT_EQ(Parsed(again, printed.substr(eol + 1)), bytes);
  // One palette line is supplied where five match and five fill lines are due. The token is
  // refused as a whole and no shortened palette is returned.
  EXPECT_TRUE(Parsed(first, "  match_color red 1 green 1 blue 1\n").empty()) << "the palette stops short";
  terminate_scripts();
}

TEST_F(WoodcutTest, ARecordedRunPlaysBackToTheSamePixels) {
  const std::vector<uint32_t> before = All();
  woodcut_settings().n_colors = 3;
  do_woodcut(1);
  const std::vector<uint32_t> applied = All();
  const Bytes token = bytes_of(*recording);
  // Three colours make 34 + 3 * 8 = 58 bytes.
  ASSERT_EQ(token.size(), woodcut_token_length(3));
  undo(false);
  ASSERT_EQ(All(), before);
  // Clearing both the settings and the palette leaves the token as the one source of the three
  // colours. If playback ignored its palette, nothing computed earlier could hide it.
  woodcut_settings() = WoodcutSettings{};
  woodcut_palette() = WoodcutPalette{};
  auto reader = open_memory_reader(token);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_woodcut(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  EXPECT_EQ(All(), applied);
  // A source of 2 after playback means that the palette was not worked out again from the picture,
  // so the same token gives the same colours on a picture with different content.
  EXPECT_EQ(woodcut_settings().color_source, 2) << "the recorded palette, as it was";
}

}  // namespace
}  // namespace effecttest
