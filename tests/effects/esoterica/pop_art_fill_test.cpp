// Pop Art Fill: the blend each brightness and pattern byte gives, the dot pattern as loaded
// (rows repeated, inverted within its range, read wrapping both ways, kept when a new one
// fails), the dots staying with a moved layer, nothing done without a pattern, and the token's
// text form with its ranges, printed and parsed back to the same bytes and replayed.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ScriptListRows.h"
#include "effects/effect_document.h"
#include "effects/core/EffectsHooks.h"
#include "effects/esoterica/PopArtFill.h"
#include "raster/MemoryHelpers.h"
#include "raster/colour/ColourMix.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "selection/FillSourceHooks.h"
#include "transform/CubicTables.h"

namespace effecttest {
namespace {

using namespace effects;

// Both colours have a zero top byte and different red, green and blue. Red, green and blue of the
// pair each add up to 0x100, so a half-way mix is close to 0x80 in all three.
constexpr uint32_t kDot = 0x102030, kBackground = 0xF0E0D0;

// A grain image in the paper-texture layout (host order) of `width` x `height` bytes.
char** Texture(int16_t width, int16_t height, const std::vector<uint8_t>& pixels) {
  // The block is a 22-byte header with the pixels straight after it. Width is at byte 2, height at
  // 4 and the distance to the pixels at 18; the other bytes stay zero. The pixel count is not
  // compared with width x height, which lets a case build a block that is too short for its stated
  // size. The caller disposes the handle.
  char** h = FullNewHandle(long(22 + pixels.size()));
  std::memset(*h, 0, 22);
  const uint32_t offset = 22;
  std::memcpy(*h + 2, &width, 2);
  std::memcpy(*h + 4, &height, 2);
  // Byte 18 is not a multiple of 4, so the value is copied in rather than stored through a
  // uint32_t pointer.
  std::memcpy(*h + 18, &offset, 4);
  std::memcpy(*h + 22, pixels.data(), pixels.size());
  return h;
}

// Installs `pixels` (rows of `width`) as the pattern at scale 1.
bool Install(int16_t width, int16_t height, const std::vector<uint8_t>& pixels) {
  // Scale and inversion are taken from the settings during this call, so a case that needs other
  // values sets them first. The block is disposed right after, so what the tests read later comes
  // from the pattern's own bytes.
  char** h = Texture(width, height, pixels);
  const bool done = pop_art_pattern_from(h);
  FullDisposeHandle(h);
  return done;
}

// A 4 x 3 pattern whose bytes code their place (10 + 16 x row + column).
const std::vector<uint8_t> kCoded = {10, 11, 12, 13, 26, 27, 28, 29, 42, 43, 44, 45};

// Settings, pattern and hooks are global, so the fixture puts them into a known state before a
// case and back afterwards. Cases install a pattern, run the fill on the inherited document and
// then look at its pixels, undo frames, alerts and recorded token.
class PopArtFillTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    pop_art_settings() = PopArtSettings{};
    pop_art_pattern() = PopArtPattern{};
    effects_hooks().has_clone_source = [] { return false; };
    // No resource file: every run keeps the pattern the case installed.
    effects_hooks().application_resource_file = [] { return short(-1); };
    // Red grows by 4 per column and green by 6 per row, so column 7, row 9 holds 0x5A1C3640. The
    // top byte 0x5A is there to show that a fill leaves it alone.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, 0x5A000000u | uint32_t((x * 4) << 16 | (y * 6) << 8 | 0x40));
  }
  void TearDown() override {
    // The pattern has no ScopedRestore member, so it is emptied by hand here.
    pop_art_pattern() = PopArtPattern{};
    EffectDocument::TearDown();
  }
  // Takes the row before the column, the reverse of Put and At.
  std::vector<uint8_t> Read(short y, short x, short count) {
    std::vector<uint8_t> out(static_cast<size_t>(count));
    pop_art_grain_get(y, x, count, out.data());
    return out;
  }

  // Members are built before SetUp runs and destroyed after TearDown, so these two hold the values
  // from before the fixture changed them.
  ScopedRestore<EffectsHooks> hooks_{effects_hooks()};
  ScopedRestore<PopArtSettings> settings_{pop_art_settings()};
};

// The expected values follow v = 128 + t x contrast squared, where t grows with the image
// brightness b and the pattern byte g. Below 0 the dot colour is taken, above 255 the background,
// and between them v x 257 is the background's share out of 65535. At contrast 3, t 20 gives 128 +
// 180 = 308, so background; t -24 gives -88, so dot colour; t -14 gives 2, the first trace of a
// blend. At contrast 0, t drops out and v stays 128.
TEST(PopArtPixel, TheSumSharpenedByTheContrastPicksTheColour) {
  struct Case {
    const char* name;
    double contrast;
    int b, g;
    uint32_t expected;
  } const cases[] = {
      {"contrast 0: half-way whatever the image", 0.0, 0, 0, mix_colors(kDot, kBackground, 128 * 257)},
      {"contrast 0 on white", 0.0, 255, 255, mix_colors(kDot, kBackground, 128 * 257)},
      {"contrast 3, black in a dot: the dot colour", 3.0, 0, 0, kDot},
      {"contrast 3, black between dots: the background", 3.0, 0, 255, kBackground},  // t 20, v 308
      {"contrast 3, white in a dot: mostly background", 3.0, 255, 0,
       mix_colors(kDot, kBackground, 218 * 257)},                 // t 10, v 218
      {"contrast 3, just below the blend", 3.0, 100, 117, kDot},  // t -24, v -88
      {"contrast 3, just inside the blend", 3.0, 110, 117, mix_colors(kDot, kBackground, 2 * 257)},
      {"contrast 1, mid grey", 1.0, 128, 128, mix_colors(kDot, kBackground, 144 * 257)},  // t 16
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mask is on the expected side alone, so the function itself has to return a zero top
    // byte.
    EXPECT_EQ(pop_art_pixel(c.b, c.g, pop_art_contrast_factor(c.contrast), kDot, kBackground),
              c.expected & 0xFFFFFF);
  }
  // The factor is the square of the contrast in 16.16 fixed point: 3 x 3 = 9.
  EXPECT_EQ(pop_art_contrast_factor(3.0), 9 * 65536);
}

// Rows wrap at 3 and columns at 4, for negative positions too, where the plain % operator would
// give a negative index. Row -1 becomes 2 and column -2 becomes 2; row 7 becomes 1 and column 401
// becomes 1.
TEST_F(PopArtFillTest, ThePatternIsReadWrappingBothWays) {
  ASSERT_TRUE(Install(4, 3, kCoded));
  const PopArtPattern& p = pop_art_pattern();
  EXPECT_EQ(p.width, 4);
  EXPECT_EQ(p.rows, 3);
  EXPECT_EQ(p.stride, 300) << "a narrow pattern's rows are at least 300 bytes";
  struct Case {
    short y, x, count;
    std::vector<uint8_t> expected;
  } const cases[] = {
      {0, 0, 4, {10, 11, 12, 13}},
      {1, 2, 5, {28, 29, 26, 27, 28}},            // past the width back to the row's start
      {-1, -2, 7, {44, 45, 42, 43, 44, 45, 42}},  // row 2, column 2
      {7, 401, 3, {27, 28, 29}},                  // row 1, column 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.y << " column " << c.x);
    EXPECT_EQ(Read(c.y, c.x, c.count), c.expected);
  }
}

TEST_F(PopArtFillTest, InvertingKeepsThePatternsRange) {
  // Inversion happens while the pattern is loaded, so the flag has to be set before Install.
  pop_art_settings().inverted = 1;
  ASSERT_TRUE(Install(4, 3, kCoded));
  // smallest 10 + largest 45 - b, over every byte of the full rows.
  EXPECT_EQ(Read(0, 0, 4), (std::vector<uint8_t>{45, 44, 43, 42}));
  // Column 296 is 74 whole repeats of 4, so this reads row 2 from its start: 55 - 42 = 13 down to
  // 55 - 45 = 10.
  EXPECT_EQ(Read(2, 296, 4), (std::vector<uint8_t>{13, 12, 11, 10}));
  const PopArtPattern& p = pop_art_pattern();
  // Looks at the stored bytes directly, because a read through the wrapping getter might not reach
  // the repeated part. Byte 299 repeats column 3, whose 13 becomes 42.
  EXPECT_EQ(p.body[size_t(p.stride) - 1], 55 - kCoded[(p.stride - 1) % 4]);
}

TEST_F(PopArtFillTest, TheScaleResamplesThePatternAndOneUsesItAsStored) {
  // The resampling for scales other than 1 uses the cubic tables, so they are set up before the
  // first Install.
  ASSERT_TRUE(init_cubic_tables());
  std::vector<uint8_t> pixels(16 * 8);
  // The largest value is 127 x 2 = 254, so no byte overflows and no two pixels are equal.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 2);
  struct Case {
    int32_t scale;
    short width, rows;
  } const cases[] = {{0x10000, 16, 8}, {0x8000, 8, 4}, {0x20000, 32, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale / 65536.0);
    pop_art_settings().scale = c.scale;
    ASSERT_TRUE(Install(16, 8, pixels));
    EXPECT_EQ(pop_art_pattern().width, c.width);
    EXPECT_EQ(pop_art_pattern().rows, c.rows);
  }
  // The last case left the scale at 2, and a new scale takes effect on loading, so the pattern is
  // installed again. At scale 1 row 3 has to match bytes 48 to 63 of the source exactly.
  pop_art_settings().scale = 0x10000;
  ASSERT_TRUE(Install(16, 8, pixels));
  EXPECT_EQ(Read(3, 0, 16), std::vector<uint8_t>(pixels.begin() + 48, pixels.begin() + 64));
}

TEST_F(PopArtFillTest, EachSourceGivesTheBrightness) {
  // The fixture does not save these hooks, so the case restores them itself.
  ScopedRestore<FillSourceHooks> gradient{fill_source_hooks()};
  // Static, so that the lambda below can count without a capture.
  static int ramps = 0;
  fill_source_hooks().test_update_ramp = [] { ++ramps; };
  fill_source_hooks().ramp_scan = [](uint32_t* out, short, short, short count) {
    std::fill_n(out, count, 0u);
  };
  effects_hooks().has_clone_source = [] { return true; };
  effects_hooks().clone_get = [](short, short, short count, uint32_t* out) { std::fill_n(out, count, 0u); };
  // With a single zero byte as pattern, the source's brightness alone decides the colour. White
  // then gives v 218, as in the contrast 3 pixel case, and black gives the dot colour.
  ASSERT_TRUE(Install(1, 1, {0}));
  pop_art_settings().dot_colour = kDot;
  pop_art_settings().background = kBackground;
  struct Case {
    const char* name;
    short using_source;
    uint32_t expected;
    int ramps;
  } const cases[] = {
      {"the image: white", 1, mix_colors(kDot, kBackground, 218 * 257), 0},
      {"the gradient: black, its table brought up to date once", 2, kDot, 1},
      {"the clone source: black", 3, kDot, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The image is white while the gradient and the clone source deliver black, so a fill that
    // read the wrong source would give the wrong colour.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, 0x5AFFFFFFu);
    ramps = 0;
    pop_art_settings().using_source = c.using_source;
    do_pop_art_fill(1);
    EXPECT_EQ(At(7, 9), 0x5A000000u | (c.expected & 0xFFFFFF));
    EXPECT_EQ(ramps, c.ramps);
    undo(false);
  }
}

// A load that fails must leave the former pattern usable, so row 1 is read again after each
// attempt. The last case states 40 x 30 = 1200 pixels but supplies three bytes.
TEST_F(PopArtFillTest, AFailedLoadKeepsThePatternThatWasThere) {
  ASSERT_TRUE(Install(4, 3, kCoded));
  struct Case {
    const char* name;
    int16_t width, height;
    short alert;
  } const cases[] = {
      {"no width", 0, 3, kAlertPopArtPatternEmpty},
      {"no height", 4, 0, kAlertPopArtPatternEmpty},
      {"more pixels than the block holds", 40, 30, kAlertPopArtPatternMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.alerts.clear();
    EXPECT_FALSE(Install(c.width, c.height, {1, 2, 3}));
    EXPECT_EQ(log.alerts, std::vector<short>{c.alert});
    EXPECT_EQ(Read(1, 0, 4), (std::vector<uint8_t>{26, 27, 28, 29}));
  }
  // Without the program's resource file the dot pattern is missing.
  log.alerts.clear();
  EXPECT_FALSE(load_pop_art_fill_pattern());
  EXPECT_EQ(log.alerts, std::vector<short>{kAlertPopArtPatternMissing});
  EXPECT_EQ(Read(1, 0, 4), (std::vector<uint8_t>{26, 27, 28, 29}));
}

TEST_F(PopArtFillTest, WithoutAPatternNothingChangesAndNothingIsRecorded) {
  const std::vector<uint32_t> before = All();
  // SetUp emptied the pattern and the hook offers no resource file, so the run can neither use nor
  // load one. It has to end with the alert, before any pixel, undo frame or token is written.
  do_pop_art_fill(1);
  EXPECT_EQ(log.alerts, std::vector<short>{kAlertPopArtPatternMissing});
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
  // The worker itself never reads a missing pattern.
  Rect r{0, 0, kHeight, kWidth};
  // Called directly, past the check that raised the alert above, over the whole document. Rect
  // takes top, left, bottom, right.
  EXPECT_FALSE(pop_art_fill(doc, &r, 1, false, false));
  EXPECT_EQ(All(), before);
}

TEST_F(PopArtFillTest, ContrastZeroBlendsHalfWayAndKeepsTopBytes) {
  ASSERT_TRUE(Install(4, 3, kCoded));
  pop_art_settings().contrast = 0.0;
  pop_art_settings().dot_colour = kDot;
  // The background carries a top byte of 0xFF here, which must not reach the pixels; they keep
  // their own 0x5A.
  pop_art_settings().background = 0xFF000000u | kBackground;
  const std::vector<uint32_t> before = All();
  do_pop_art_fill(1);
  const uint32_t half = 0x5A000000u | (mix_colors(kDot, kBackground, 128 * 257) & 0xFFFFFF);
  for (uint32_t p : All()) ASSERT_EQ(p, half);
  ASSERT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kTokenPopArt);
  // An 8-byte header and 28 bytes of values: 2 for the source, 4 for the scale, 4 for each colour,
  // 2 for the inversion and 12 for the contrast.
  EXPECT_EQ(bytes_of(*recording).size(), 36u);
  undo(false);
  EXPECT_EQ(All(), before);
}

TEST_F(PopArtFillTest, AStopMidRunLeavesEverythingAsItWas) {
  // A pattern is installed so that the unchanged pixels are due to the stop and not to a missing
  // pattern.
  ASSERT_TRUE(Install(4, 3, kCoded));
  log.stopAfter = 5;
  const std::vector<uint32_t> before = All();
  do_pop_art_fill(1);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
}

TEST_F(PopArtFillTest, TheDotsStayWithAMovedLayer) {
  ASSERT_TRUE(Install(4, 3, {0, 255, 40, 200, 90, 10, 250, 30, 120, 60, 180, 5}));
  pop_art_settings().contrast = 2.0;
  layer* l = AddLayer(Rect{5, 7, 25, 37});
  set_floating_picture(doc, l);
  // Reads the layer's own pixels, 20 rows of 30, so the result does not depend on where the layer
  // lies in the document.
  auto layerPixels = [&] {
    std::vector<uint32_t> out;
    for (short y = 0; y < 20; ++y)
      for (short x = 0; x < 30; ++x)
        out.push_back(l->color_db->GetPixel(y + l->content_top, x + l->content_left));
    return out;
  };
  const std::vector<uint32_t> before = layerPixels();
  do_pop_art_fill(1);
  const std::vector<uint32_t> first = layerPixels();
  // Without a visible change here, the comparison at the end would hold even if the fill did
  // nothing.
  ASSERT_NE(first, before);
  undo(false);
  ASSERT_EQ(layerPixels(), before);
  // Moved by an amount that is no multiple of the pattern's size.
  l->bounds = Rect{8, 12, 28, 42};
  l->origin_h = short(l->origin_h + 5);
  l->origin_v = short(l->origin_v + 3);
  do_pop_art_fill(1);
  EXPECT_EQ(layerPixels(), first);
}

// A token's text, printed by its handler from its bytes.
std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  // The stream allocates the buffer and sets text and size when it is flushed or closed. The
  // string is therefore built after fclose, and the buffer is freed here.
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  // The handler expects the reader to stand just past the 8-byte header.
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_pop_art(kHandlerPrintText, reader.get(), &header, nullptr, false));
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

Bytes Parsed(const std::string& rest) {
  // The parser gets a writable cursor, so it works on a copy of the line. A refused line gives no
  // bytes, which callers can tell from a token because a token has at least its header.
  std::string line = rest;
  char* cursor = line.data();
  auto writer = open_memory_writer(false);
  if (!proc_pop_art(kHandlerParseText, writer.get(), nullptr, &cursor, false)) return {};
  return bytes_of(*writer);
}

// The first line goes past the limits: source 9 becomes 7, red 300 becomes 255, inverted 4 becomes
// 1 and contrast 5 becomes 4. Scale 0.2 is raised to 0.25, stored as 0x4000, and prints with one
// decimal as 0.2. Parsing that raises it to 0.25 again, so the bytes still match.
TEST_F(PopArtFillTest, TheTextFormKeepsItsRangesAndRoundTrips) {
  script_handler const handlers[] = {proc_pop_art};
  ASSERT_TRUE(initialize_scripts(handlers));
  struct Case {
    const char* line;
    const char* printed;
    int32_t scale;
  } const cases[] = {
      {" using 9 scale 0.2 red1 300 green1 0 blue1 7 red2 1 green2 2 blue2 3 inverted 4 contrast 5.0\r",
       "pop_art using 7 scale  0.2 red1 255 green1 0 blue1 7 red2 1 green2 2 blue2 3 inverted 1 contrast  "
       "4.00000\n",
       0x4000},
      {" using 2 scale 1.5 red1 16 green1 32 blue1 48 red2 240 green2 224 blue2 208 inverted 0 contrast 3\r",
       "pop_art using 2 scale  1.5 red1 16 green1 32 blue1 48 red2 240 green2 224 blue2 208 inverted 0 "
       "contrast  3.00000\n",
       0x18000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Bytes bytes = Parsed(c.line);
    ASSERT_EQ(bytes.size(), 36u);
    // Byte 7 is the low byte of the token's length; numbers in a token are stored high byte first.
    EXPECT_EQ(bytes[7], 36);
    EXPECT_EQ(
        int32_t(uint32_t(bytes[10]) << 24 | uint32_t(bytes[11]) << 16 | uint32_t(bytes[12]) << 8 | bytes[13]),
        c.scale);
    const std::string printed = Printed(bytes);
    EXPECT_EQ(printed, c.printed);
    // The parser is given what follows the token's name, ended by a carriage return, so the name
    // is cut off and the newline replaced.
    std::string again = printed.substr(std::string("pop_art").size());
    again.back() = '\r';
    EXPECT_EQ(Parsed(again), bytes) << "the printed line parses back to the same bytes";
  }
  EXPECT_TRUE(Parsed(" using 1 scale 1.0 red1 0\r").empty()) << "a line that stops short";
  terminate_scripts();
}

TEST_F(PopArtFillTest, TheScriptListShowsEachValueInItsForm) {
  script_handler const handlers[] = {proc_pop_art};
  ASSERT_TRUE(initialize_scripts(handlers));
  const Bytes token =
      Parsed(" using 2 scale 1.0 red1 1 green1 2 blue1 3 red2 4 green2 5 blue2 6 inverted 1 contrast 3\r");
  ASSERT_FALSE(token.empty());
  ScriptListRows listed;
  ASSERT_TRUE(ScriptListRows::describe(proc_pop_art, token));
  // The offsets count from the start of the token, so the first value follows the 8-byte header. A
  // new or resized value moves the rows after it.
  struct Row {
    uint16_t kind;
    int32_t offset;
  } const expected[] = {{kSlPopup, 8},  {kSlSliderFixed, 10}, {kSlPixel, 14},
                        {kSlPixel, 18}, {kSlShort, 22},       {kSlSliderDouble, 24}};
  ASSERT_EQ(ScriptListRows::rows().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(ScriptListRows::rows()[i].kind, expected[i].kind) << i;
    EXPECT_EQ(ScriptListRows::rows()[i].offset, expected[i].offset) << i;
  }
  EXPECT_EQ(ScriptListRows::rows()[0].first_extra, kPopArtSourceMenu);
  terminate_scripts();
}

TEST_F(PopArtFillTest, ARecordedTokenReplaysToTheSamePixels) {
  ASSERT_TRUE(Install(4, 3, {0, 255, 40, 200, 90, 10, 250, 30, 120, 60, 180, 5}));
  pop_art_settings() = PopArtSettings{1, 0x10000, kDot, kBackground, 1, 2.5};
  const std::vector<uint32_t> before = All();
  do_pop_art_fill(1);
  const std::vector<uint32_t> applied = All();
  ASSERT_NE(applied, before);
  const Bytes token = bytes_of(*recording);
  ASSERT_EQ(token.size(), 36u);
  undo(false);
  ASSERT_EQ(All(), before);
  // Back to the defaults, so the replay can match only if the settings come from the token. The
  // pattern is not part of the token: both runs use the one installed above.
  pop_art_settings() = PopArtSettings{};
  auto reader = open_memory_reader(token);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_pop_art(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  EXPECT_EQ(All(), applied);
  // Playing a token back also leaves its values in the settings.
  EXPECT_EQ(pop_art_settings().inverted, 1);
  EXPECT_EQ(pop_art_settings().contrast, 2.5);
}

}  // namespace
}  // namespace effecttest
