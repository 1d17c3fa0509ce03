// Apply Lighting on a document and on a pixel buffer: the ambient light alone, a light at its
// aimed-at point, the cone's edge and outside it, clipping, and lights that cannot shine; then the
// command's one undo step and empty list, and token 62 printed, parsed back and played.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "ScopedRestore.h"
#include "ScriptListRows.h"
#include "ScratchRoot.h"
#include "app/base/ResourceFiles.h"
#include "app/effects/surface/LightingEdits.h"
#include "app/effects/surface/LightingLibrary.h"
#include "effect_document.h"
#include "effects/surface/Lighting.h"
#include "effects/surface/LightingCommand.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptText.h"
#include "workspace/ContentsManager.h"

namespace effecttest {
namespace {

using namespace effects;

// A top byte that is neither 0 nor 255, so code that clears, fills or lights it is noticed.
constexpr uint32_t kTop = 0x5A000000u;

// Puts the light list and the lighting globals back to their defaults before and after each test,
// because both are shared by the process and would carry over into the next one.
class LightingTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    init_lights();
  }
  void TearDown() override {
    init_lights();
    EffectDocument::TearDown();
  }
  void Fill(uint32_t v) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, v);
  }
  // A light aimed at pixel corner (column, row) of the document from straight above.
  static lighting_record* Above(float column, float row, float spread, float brightness, uint32_t colour) {
    // Light positions are fractions of the picture, hence the divisions. The direction (0, 0, 1)
    // points straight up out of the picture. The returned pointer lets a case change the light
    // after create_light has normalised its direction.
    return create_light(column / kWidth, row / kHeight, 2.0f, 0, 0, 1, spread, brightness, colour);
  }
};

// The cone of Above(15, 20, spread): a pixel 3 columns aside at reach 120 lies at angle atan(3/120).
const float kEdgeSpread = float(std::atan(3.0 / 120.0));

// Each result is the pixel times exposure times the sum of the ambient and the lights that reach
// it, per channel. With the default ambient of 0.3, 200 gives 60 (0x3C). A white light of
// brightness 1 turns 100 into 100 * 1.3 = 130 (0x82); a red one does so in red and leaves 30
// (0x1E) in the others. At brightness 2, 200 * 2.3 = 460 clips to 255.
TEST_F(LightingTest, EachPixelIsLitByTheAmbientAndEverySpotThatReachesIt) {
  struct Case {
    const char* name;
    void (*setup)();
    int x, y;
    uint32_t before, after;
  } const cases[] = {
      {"no lights: 200 becomes 60", [] {}, 7, 3, 0x00C8C8C8, 0x003C3C3C},
      {"at the aimed point a white light adds 1", [] { Above(15, 20, 1.0f, 1.0f, 0xFFFFFFFF); }, 15, 20,
       0x00646464, 0x00828282},
      {"a coloured light adds its bytes over 255", [] { Above(15, 20, 1.0f, 1.0f, 0x00FF0000); }, 15, 20,
       0x00646464, 0x0082 << 16 | 0x1E1E},
      {"outside the cone nothing", [] { Above(15, 20, 0.01f, 1.0f, 0xFFFFFFFF); }, 25, 20, 0x00C8C8C8,
       0x003C3C3C},
      {"on the cone's edge nothing", [] { Above(15, 20, kEdgeSpread, 1.0f, 0xFFFFFFFF); }, 18, 20, 0x00C8C8C8,
       0x003C3C3C},
      {"totals above 255 clip", [] { Above(15, 20, 1.0f, 2.0f, 0xFFFFFFFF); }, 15, 20, 0x00C8C8C8,
       0x00FFFFFF},
      {"brightness 0 adds nothing", [] { Above(15, 20, 1.0f, 0.0f, 0xFFFFFFFF); }, 15, 20, 0x00C8C8C8,
       0x003C3C3C},
      {"ambient 0 and no light: black",
       [] {
         LightingState& s = lighting_state();
         s.red_ambient = s.green_ambient = s.blue_ambient = 0;
       },
       30, 30, 0x00C8C8C8, 0},
      {"exposure multiplies", [] { lighting_state().exposure = 2.0f; }, 1, 1, 0x00646464, 0x003C3C3C},
      {"a light in the picture's plane adds nothing",
       [] {
         // The direction is turned level with the picture, so vz is 0. The light must be left out
         // although its cone is wide and the pixel is one column from the aimed point.
         lighting_record* l = Above(15, 20, 1.0f, 1.0f, 0xFFFFFFFF);
         l->vx = 1, l->vz = 0;
       },
       16, 20, 0x00C8C8C8, 0x003C3C3C},
      {"a light below the picture adds nothing",
       [] {
         lighting_record* l = Above(15, 20, 1.0f, 1.0f, 0xFFFFFFFF);
         l->vz = -1;
       },
       15, 20, 0x00C8C8C8, 0x003C3C3C},
      {"a cone of no width adds nothing", [] { Above(15, 20, 0.0f, 1.0f, 0xFFFFFFFF); }, 15, 20, 0x00C8C8C8,
       0x003C3C3C},
  };
  // Rect takes top, left, bottom, right, so the height comes before the width.
  const Rect whole{0, 0, kHeight, kWidth};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the globals as well as the lights: the case after the one with ambient 0 counts on
    // 0.3 being back.
    init_lights();
    c.setup();
    // The document's row by row, float terms.
    Fill(kTop | c.before);
    // The undo frame is taken before the pixels change, and it is disposed of at the end of the
    // case so that the next one starts with an empty stack.
    ASSERT_TRUE(save_for_undo_inner(doc, &whole, false, kMenuTextApplyLighting));
    ASSERT_TRUE(compute_lighting(doc, &whole, false));
    EXPECT_EQ(At(c.x, c.y), kTop | c.after);
    // Lighting works on the three colour bytes; the top byte has to come through unchanged in the
    // whole document, not just at the tested pixel.
    for (uint32_t p : All()) ASSERT_EQ(p >> 24, kTop >> 24);
    // The buffer's, double terms: the same pixels.
    std::vector<uint32_t> source(size_t(kWidth * kHeight), kTop | c.before), lit(source.size());
    compute_subsamples(source.data(), lit.data(), kHeight, kWidth, false);
    // Compares every pixel, so the two ways of computing have to round alike even where the case
    // names no expected value.
    EXPECT_EQ(lit, All());
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
  }
}

// The direction (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). A direction of length 0 cannot
// be divided by its length and is kept as it is.
TEST_F(LightingTest, NewLightsGoInFrontWithTheirDirectionNormalised) {
  create_light(0.1f, 0.2f, 2, 3, 0, 4, 1, 1, 0xFFFFFFFF);
  create_light(0.5f, 0.5f, 2, 0, 0, 0, 1, 1, 0xFFFFFFFF);
  ASSERT_EQ(lights().size(), 2u);
  const lighting_record& newer = lights().front();
  EXPECT_EQ(newer.x, 0.5f);
  EXPECT_EQ(newer.vz, 0.0f) << "a zero direction stays zero";
  const lighting_record& older = lights().back();
  EXPECT_FLOAT_EQ(older.vx, 0.6f);
  EXPECT_FLOAT_EQ(older.vz, 0.8f);
  term_lights();
  EXPECT_TRUE(lights().empty());
}

// Token 62 as rec_lighting writes it for the current setup; the case's own recording starts afresh.
Bytes Recorded(SessionChannelPtr& recording) {
  // rec_lighting takes no argument and writes to the current recording, which this writer has
  // become. Opening a second one afterwards moves recording there, so a test can tell what a later
  // run records from the bytes returned here.
  auto writer = open_memory_writer(true);
  rec_lighting();
  recording = open_memory_writer(true);
  return bytes_of(*writer);
}

std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  // The stream's buffer and size are dependable once it has been closed, so the string is built
  // after fclose. The buffer then belongs to the caller, who frees it.
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  // The handler expects the 8-byte header to have been read already, leaving the reader at the
  // first value. Play does the same.
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_lighting(kHandlerPrintText, reader.get(), &header, nullptr, false));
  // Taken back before the stream is closed, so the script output does not point at a closed file.
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

// The token a whole text parses to: its first line from the keyword on, the rest as the lines
// that follow it. Empty when refused.
Bytes Parsed(const std::string& text) {
  // The text must begin with the keyword and hold at least one newline; neither is checked here.
  const size_t eol = text.find('\n');
  std::vector<char> first(text.begin() + std::ptrdiff_t(std::strlen("apply_lighting")),
                          text.begin() + std::ptrdiff_t(eol + 1));
  // Gives the line the form the parser reads: the newline becomes the script's own line end, and a
  // zero byte follows it.
  first.back() = kScriptLineEnd;
  first.push_back(0);
  std::istringstream rest(text.substr(eol + 1));
  // The handler fetches the light lines and the closing line itself from this stream. It refers to
  // the local rest, so it is ended before the function returns.
  init_scriptin_stream(rest);
  char* cursor = first.data();
  auto writer = open_memory_writer(false);
  const bool ok = proc_lighting(kHandlerParseText, writer.get(), nullptr, &cursor, false);
  term_scriptin_stream();
  return ok ? bytes_of(*writer) : Bytes{};
}

// False when the header cannot be read or the handler refuses the token. A run that is stopped
// part way still counts as played.
bool Play(const Bytes& bytes) {
  auto reader = open_memory_reader(bytes);
  token_header header;
  if (session_get_bytes(reader.get(), &header, 8, kValueHeader) != kReadOk) return false;
  return proc_lighting(kHandlerPlayBack, reader.get(), &header, nullptr, false);
}

// With `unit` the directions are unit vectors, as the dialog makes them.
void TwoLights(bool unit = false) {
  // Sets values that all differ from one another and from the defaults, so fields swapped or left
  // out on the way through a token show up.
  LightingState& s = lighting_state();
  s.exposure = 1.25f, s.red_ambient = 0.5f, s.green_ambient = 0.25f, s.blue_ambient = 0.75f;
  lighting_record* a = create_light(-0.5f, 1.75f, 2.0f, 0, 0, 1, 1.25f, 0.5f, 0xFF102030);
  lighting_record* b = create_light(0.25f, 0.5f, 1.5f, 0, 0, 1, 0.75f, 1.0f, 0x00FF8000);
  // Directions are assigned after creation because create_light would normalise them. The second
  // light's (-1.5, 2, 3) has a length of about 3.9 and must reach the token unaltered.
  a->vx = 0.6f, a->vz = 0.8f;
  if (unit) b->vx = 0, b->vy = 0.6f, b->vz = 0.8f;
  else b->vx = -1.5f, b->vy = 2.0f, b->vz = 3.0f;  // beside the picture and not of unit length
}

TEST_F(LightingTest, TheTokenPrintsAndParsesBackToTheSameBytes) {
  TwoLights();
  const Bytes bytes = Recorded(recording);
  // The header and setup take 26 bytes and each light 36, eight floats and a colour, so two lights
  // make 98.
  ASSERT_EQ(bytes.size(), lighting_token_length(2));
  const std::string text = Printed(bytes);
  // The light created last is printed first, because new lights go to the front of the list and
  // the token follows that order.
  EXPECT_EQ(
      text,
      "apply_lighting exposure  1.25 ambient red  0.50 green  0.25 blue  0.75 lights 2\n"
      "  light x  0.25 y  0.50 dist  1.50 vx -1.50 vy  2.00 vz  3.00 spread  0.75 brightness  1.00 color red "
      "255 green 128 blue 0\n"
      "  light x -0.50 y  1.75 dist  2.00 vx  0.60 vy  0.00 vz  0.80 spread  1.25 brightness  0.50 color red "
      "16 green 32 blue 48\n"
      "end_lighting\n");
  Bytes again = Parsed(text);
  // The colour's top byte does not travel in the text.
  ASSERT_EQ(again.size(), bytes.size());
  Bytes expected = bytes;
  // The last four bytes are the colour of the last light, 0xFF102030, with the high byte first.
  // Its 0xFF comes back as 0; the other light's top byte is 0 already.
  expected[size_t(lighting_token_length(2)) - 4] = 0;
  EXPECT_EQ(again, expected);
}

TEST_F(LightingTest, TheScriptListShowsTheSetupAndEachLight) {
  create_light(0.5f, 0.5f, 2, 0, 0, 1, 1, 1, 0xFFFFFFFF);
  const Bytes token = Recorded(recording);
  ScriptListRows listed;
  ASSERT_TRUE(ScriptListRows::describe(proc_lighting, token));
  // Exposure and the three ambients lie at 8 to 20 and the light count, a short, at 24. That makes
  // the light start at 26, with its colour 32 bytes further on at 58.
  const std::vector<std::pair<uint16_t, int32_t>> expected = {
      {kSlSliderFloat, 8},  {kSlSliderFloat, 12}, {kSlSliderFloat, 16}, {kSlSliderFloat, 20},
      {kSlShort, 24},       {kSlSliderFloat, 26}, {kSlSliderFloat, 30}, {kSlSliderFloat, 34},
      {kSlSliderFloat, 38}, {kSlSliderFloat, 42}, {kSlSliderFloat, 46}, {kSlSliderFloat, 50},
      {kSlSliderFloat, 54}, {kSlPixel, 58}};
  ASSERT_EQ(ScriptListRows::rows().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ScriptListRows::rows()[i].kind, expected[i].first) << i;
    EXPECT_EQ(ScriptListRows::rows()[i].offset, expected[i].second) << i;
  }
}

// Accepted texts are parsed and printed again, so the clamped values can be read off: exposure 3
// becomes 2, distance 20 becomes 10, spread 9 becomes pi and red 300 becomes 255. The direction
// (1, 0, 1) is not normalised on the way. The refused texts each lack something: a colour, a light
// line or the closing keyword.
TEST_F(LightingTest, TheTextIsHeldToItsRangesAndAFaultyLineWritesNothing) {
  struct Case {
    const char* name;
    const char* text;
    const char* printed;  // null: refused
  } const cases[] = {
      {"values beyond their ranges are clamped",
       "apply_lighting exposure 3 ambient red -1 green 2 blue 0.5 lights 1\n"
       "  light x 5 y -4 dist 20 vx 1 vy 0 vz 1 spread 9 brightness 3 color red 300 green -2 blue 7\n"
       "end_lighting\n",
       "apply_lighting exposure  2.00 ambient red  0.00 green  1.00 blue  0.50 lights 1\n"
       "  light x  5.00 y -4.00 dist 10.00 vx  1.00 vy  0.00 vz  1.00 spread  3.14 brightness  2.00 color "
       "red "
       "255 green 0 blue 7\n"
       "end_lighting\n"},
      {"no lights", "apply_lighting exposure 1 ambient red 0.3 green 0.3 blue 0.3 lights 0\nend_lighting\n",
       "apply_lighting exposure  1.00 ambient red  0.30 green  0.30 blue  0.30 lights 0\nend_lighting\n"},
      {"a light line without its colour",
       "apply_lighting exposure 1 ambient red 0.3 green 0.3 blue 0.3 lights 1\n"
       "  light x 0.5 y 0.5 dist 2 vx 0 vy 0 vz 1 spread 1 brightness 1\nend_lighting\n",
       nullptr},
      {"fewer light lines than it says",
       "apply_lighting exposure 1 ambient red 0.3 green 0.3 blue 0.3 lights 2\n"
       "  light x 0.5 y 0.5 dist 2 vx 0 vy 0 vz 1 spread 1 brightness 1 color red 1 green 2 blue 3\n"
       "end_lighting\n",
       nullptr},
      {"no closing line", "apply_lighting exposure 1 ambient red 0.3 green 0.3 blue 0.3 lights 0\nlight\n",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = Parsed(c.text);
    if (!c.printed) {
      EXPECT_TRUE(bytes.empty()) << "nothing of the token is written";
      continue;
    }
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(Printed(bytes), c.printed);
  }
}

TEST_F(LightingTest, PlayingTheTokenLightsAsItStandsInOneUndoStep) {
  Fill(kTop | 0x00C8C8C8);
  const std::vector<uint32_t> before = All();
  TwoLights();
  const Bytes token = Recorded(recording);
  // What the lights give with their directions as they stand, on a buffer of the document's size.
  std::vector<uint32_t> expected(before.size());
  // Computed while the lights still exist. They are removed before the token is played, so the
  // document can get its lighting from the token alone.
  compute_subsamples(before.data(), expected.data(), kHeight, kWidth, false);
  // Makes sure that the lights change the picture at all; otherwise a playback that did nothing
  // would pass.
  ASSERT_NE(expected, before);
  term_lights();

  ASSERT_TRUE(Play(token));
  EXPECT_EQ(All(), expected);
  EXPECT_TRUE(lights().empty()) << "the list is emptied after the run";
  EXPECT_EQ(lighting_state().exposure, 1.25f) << "the globals stay";
  ASSERT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextApplyLighting);
  // Playing records the token anew, byte for byte, including the direction that is not of unit
  // length.
  EXPECT_EQ(bytes_of(*recording), token);
  undo(false);
  EXPECT_EQ(All(), before);
}

TEST_F(LightingTest, ScriptLightsThatCannotShineAddNothing) {
  Fill(kTop | 0x00C8C8C8);
  struct Case {
    const char* name;
    float vz, spread;
  } const cases[] = {{"vz 0", 0.0f, 1.0f}, {"vz below 0", -0.5f, 1.0f}, {"spread 0", 1.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    init_lights();
    lighting_record* l = create_light(0.5f, 0.5f, 2, 0, 0, 1, 1, 1, 0xFFFFFFFF);
    // Assigned directly, since create_light would normalise the direction. The spread of 0 is
    // tried with a vz that would shine, so that it alone has to rule the light out.
    l->vx = 1, l->vz = c.vz, l->spread = c.spread;
    const Bytes token = Recorded(recording);
    term_lights();
    ASSERT_TRUE(Play(token));
    // All pixels show 200 * 0.3 = 60, the ambient by itself.
    for (uint32_t p : All()) ASSERT_EQ(p, kTop | 0x003C3C3C);
    // Brings the 200s back for the next case; the loop then discards the frames that are left.
    undo(false);
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
  }
}

TEST_F(LightingTest, ADamagedTokenIsRefusedAndChangesNothing) {
  Fill(kTop | 0x00C8C8C8);
  const std::vector<uint32_t> before = All();
  TwoLights();
  Bytes token = Recorded(recording);
  term_lights();
  // Byte 7 is the low byte of the length in the header, and 36 is the size of one light. The count
  // still says two, so length and count disagree.
  token[7] = uint8_t(token[7] - 36);  // one light fewer than the count says
  EXPECT_FALSE(Play(token));
  EXPECT_EQ(All(), before);
  // The refusal comes before any lasting effect: no pixel changed, no undo frame left and nothing
  // recorded.
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
}

TEST_F(LightingTest, AStopMidRunTakesTheFrameBackAndRecordsNothing) {
  Fill(kTop | 0x00C8C8C8);
  const std::vector<uint32_t> before = All();
  create_light(0.5f, 0.5f, 2, 0, 0, 1, 1, 1, 0xFFFFFFFF);
  const Bytes token = Recorded(recording);
  term_lights();
  // Makes the run stop before it is finished. Play still returns true, because a stop is not a
  // fault in the token, but the pixels, the undo stack and the recording must look as if it had
  // not run.
  log.stopAfter = 5;
  ASSERT_TRUE(Play(token));
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
  // The lights read from the token are emptied after a stop too, as after a full run.
  EXPECT_TRUE(lights().empty());
}

// --- The dialog's edits of the light list on its preview

TEST(LightingEdits, ThePreviewKeepsTheTargetsProportions) {
  // The item of 156 leaves a square of 120 inside a margin of 18. For 200 by 100 the image is 120
  // wide and 60 high, so its top is 18 + (120 - 60) / 2 = 48 and its bottom 108.
  struct Case {
    short w, h;
    Rect image;
  } const cases[] = {
      {200, 100, {48, 18, 108, 138}},  // wider: the full width, centred vertically
      {100, 200, {18, 48, 138, 108}},  // taller: the full height, centred horizontally
      {50, 50, {18, 18, 138, 138}},
  };
  const Rect item{0, 0, 156, 156};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    const Rect r = lighting_dialog::preview_image(item, c.w, c.h);
    EXPECT_EQ(r.top, c.image.top);
    EXPECT_EQ(r.left, c.image.left);
    EXPECT_EQ(r.bottom, c.image.bottom);
    EXPECT_EQ(r.right, c.image.right);
  }
  // Sampling takes the first and last rows and the nearest between; one row shows the middle.
  EXPECT_EQ(lighting_dialog::sampled(10, 0, 5, 100), 10);
  // The last of five samples over 100 rows starting at 10 is 10 + 99 = 109. A single sample takes
  // 10 + 49 = 59, which also avoids dividing by a count less one of zero.
  EXPECT_EQ(lighting_dialog::sampled(10, 4, 5, 100), 109);
  EXPECT_EQ(lighting_dialog::sampled(10, 0, 1, 100), 59);
}

class LightingEditsTest : public ::testing::Test {
 protected:
  void SetUp() override { effects::init_lights(); }
  void TearDown() override { effects::init_lights(); }
  const Rect image{0, 0, 100, 200};
};

TEST_F(LightingEditsTest, ANewLightTakesTheCurrentOnesSettingsAndIsTurnedByTheDrag) {
  using namespace lighting_dialog;
  // Point holds the vertical coordinate first. In an image 200 wide and 100 high, (50, 40) gives x
  // = 40 / 200 = 0.2 and y = 50 / 100 = 0.5. The last argument is the elevation: its cosine goes
  // to vx and its sine to vz.
  lighting_record* first = place_light(Point{50, 40}, image, nullptr, 0.5);
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->x, 0.2f);
  EXPECT_FLOAT_EQ(first->y, 0.5f);
  EXPECT_EQ(first->dist, 2.0f);
  EXPECT_FLOAT_EQ(first->spread, float(std::numbers::pi / 2));
  EXPECT_EQ(first->color, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(first->vx, std::cos(0.5f));
  EXPECT_FLOAT_EQ(first->vz, std::sin(0.5f));
  // Moved away from the defaults, so the second light can have these values only by taking them
  // from the light passed as current.
  first->dist = 3.5f, first->brightness = 0.25f, first->color = 0x00FF0000;
  lighting_record* second = place_light(Point{10, 150}, image, first, 1.0);
  EXPECT_EQ(&lights().front(), second) << "new lights go to the front";
  EXPECT_EQ(second->dist, 3.5f);
  EXPECT_EQ(second->brightness, 0.25f);
  EXPECT_EQ(second->color, 0x00FF0000u);
  // Dragging down from it points the light downwards, the elevation kept.
  Direction d;
  // The drag goes from row 10 to row 60 in the same column, so the flat direction is (0, 1). The
  // elevation of 1.0 scales it by cos(1), which ends up in vy.
  turn_light(*second, Point{60, 150}, image, 1.0, &d);
  EXPECT_FLOAT_EQ(d.dx, 0);
  EXPECT_FLOAT_EQ(d.dy, 1);
  EXPECT_FLOAT_EQ(second->vy, std::cos(1.0f));
  EXPECT_NEAR(second->vx, 0, 1e-6);
}

// The markers lie one pixel apart, and the click is exactly on the older light's position. The
// newer light still wins, so being in front counts for more than being nearer.
TEST_F(LightingEditsTest, MarkersPickTheNewerLightAndTellTheMarkerHit) {
  using namespace lighting_dialog;
  lighting_record* older = place_light(Point{50, 100}, image, nullptr, 0.5);
  lighting_record* newer = place_light(Point{51, 101}, image, nullptr, 0.5);
  bool on_position = false;
  EXPECT_EQ(light_at(Point{50, 100}, image, &on_position), newer);
  EXPECT_TRUE(on_position);
  // The handle lies 16 pixels towards the light (to the right for a direction of (1, 0)).
  const Markers m = light_markers(*older, image);
  EXPECT_EQ(m.e.h, m.p.h + 16);
  EXPECT_EQ(m.e.v, m.p.v);
  // Thirty rows and forty columns from the handle is out of reach of both lights, and the answer
  // is null.
  EXPECT_EQ(light_at(Point{short(m.e.v + 30), short(m.e.h + 40)}, image, &on_position), nullptr);
}

TEST_F(LightingEditsTest, MovingHoldsTheLightToTheImagesLastPixel) {
  using namespace lighting_dialog;
  lighting_record* l = place_light(Point{50, 100}, image, nullptr, 0.5);
  // The limit is the last pixel, 199 of 200 and 99 of 100, not 1.0, so the position stays inside
  // the image. Points above or left of it give 0.
  move_light(*l, Point{500, 900}, image);
  EXPECT_FLOAT_EQ(l->x, 199.0f / 200);
  EXPECT_FLOAT_EQ(l->y, 99.0f / 100);
  move_light(*l, Point{-5, -5}, image);
  EXPECT_EQ(l->x, 0.0f);
  EXPECT_EQ(l->y, 0.0f);
}

TEST_F(LightingEditsTest, DeletingAndTheSlidersOfTheCurrentLight) {
  using namespace lighting_dialog;
  EXPECT_EQ(delete_light(nullptr), nullptr) << "no current light: nothing";
  lighting_record* a = place_light(Point{50, 100}, image, nullptr, 0.5);
  lighting_record* b = place_light(Point{20, 20}, image, nullptr, 0.5);
  // The return value is the light to make current next: the remaining one, or null once the list
  // is empty. The deleted pointer must not be used again.
  EXPECT_EQ(delete_light(b), a);
  EXPECT_EQ(delete_light(a), nullptr);
  EXPECT_TRUE(lights().empty()) << "the last one goes too";

  // The elevation slider at its top gives vz of about 1; a light of vz exactly 1 shows (1, 0).
  lighting_record* c = place_light(Point{50, 100}, image, nullptr, 0.5);
  // 102944 is pi / 2 times 65536, rounded. The sine of that elevation is 1, so nearly all of the
  // direction goes into vz.
  slider_to_light(*c, 6, 102944, Direction{0, 1});
  EXPECT_NEAR(c->vz, 1.0f, 1e-6);
  // Straight up, a light has no flat direction to read back, so the sliders need the fixed (1, 0)
  // instead of dividing by a length of 0.
  c->vx = 0, c->vy = 0, c->vz = 1;
  const LightSliders s = light_sliders(c);
  EXPECT_EQ(s.direction.dx, 1);
  EXPECT_EQ(s.direction.dy, 0);
  EXPECT_EQ(s.elevation, std::lround(std::numbers::pi / 2 * kOne));
  EXPECT_EQ(light_sliders(nullptr).elevation, kOne / 2) << "without a light the defaults";
}

// --- The library

class LightingLibraryTest : public LightingTest {
 protected:
  void SetUp() override {
    LightingTest::SetUp();
    dir = ScratchRoot() / ("jot-lighting-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Remembers the file that was open before the test, so TearDown closes just a library that the
    // test itself opened.
    kept = lighting_library().rsrcid;
  }
  void TearDown() override {
    LightingLibrary& lib = lighting_library();
    // Closed before the directory is removed. -1 means that no library is open.
    if (lib.rsrcid != -1 && lib.rsrcid != kept) platform::ResourceStore::Instance().CloseFile(lib.rsrcid);
    lib = LightingLibrary{};
    std::filesystem::remove_all(dir);
    LightingTest::TearDown();
  }
  // Creates an empty resource file and returns its path without opening it; the tests open it
  // through open_lighting_file.
  std::string NewLibrary(const char* name) {
    const std::string path = (dir / name).string();
    EXPECT_EQ(create_resource_file(path), 0);
    return path;
  }
  std::filesystem::path dir;
  short kept = -1;
};

TEST_F(LightingLibraryTest, ASavedSetupReloadsWithItsLightsReversed) {
  ASSERT_TRUE(open_lighting_file(NewLibrary("lights.lib")));
  // Unit directions are used so that normalising them again on loading would make no difference to
  // the pixels compared below.
  TwoLights(true);
  std::vector<uint32_t> lit_before(size_t(kWidth * kHeight)), source(lit_before.size(), 0x00C8C8C8);
  compute_subsamples(source.data(), lit_before.data(), kHeight, kWidth, false);
  const float first_x = lights().front().x;
  ASSERT_TRUE(save_lighting("Evening", nullptr));
  // Wipes the lights and globals, so what is found afterwards must have come from the library.
  init_lights();
  lighting_library().cur_lighting_style_name = "Evening";
  // Takes the name from cur_lighting_style_name, which therefore has to be set beforehand.
  ASSERT_TRUE(restore_lighting());
  ASSERT_EQ(lights().size(), 2u);
  // Putting each stored light at the front in turn reverses the list. The picture is the same
  // because the lights' contributions are added together.
  EXPECT_EQ(lights().back().x, first_x) << "the stored order comes back reversed";
  EXPECT_EQ(lighting_state().exposure, 1.25f);
  std::vector<uint32_t> lit_after(lit_before.size());
  compute_subsamples(source.data(), lit_after.data(), kHeight, kWidth, false);
  EXPECT_EQ(lit_after, lit_before);
  // A name not in the library loads nothing.
  lighting_library().cur_lighting_style_name = "Dawn";
  // A failed load must leave the current lights in place, so both are still there.
  EXPECT_FALSE(restore_lighting());
  EXPECT_EQ(lights().size(), 2u);
}

TEST_F(LightingLibraryTest, EntriesAreListedByTheirThumbnailsIds) {
  const std::string path = NewLibrary("order.lib");
  ASSERT_TRUE(open_lighting_file(path));
  const short file = lighting_library().rsrcid;
  std::vector<uint32_t> px(4, 0x808080);
  // The ids are chosen so that their order, Zulu, Mike, Alpha, is neither the order of adding nor
  // alphabetical.
  for (auto [id, name] : {std::pair<short, const char*>{140, "Alpha"}, {130, "Zulu"}, {135, "Mike"}}) {
    std::vector<uint8_t> pict = litp_picture(px, 2, 2);
    short at = id;
    ASSERT_TRUE(add_resource(file, pict, platform::MakeResType("LITP"), at, name, false));
  }
  // Without a name the index decides, and 1 selects Mike. The later call passes Alpha with index 0
  // and gets 2, so a name that is found overrides the index.
  init_cl_list(nullptr, 1);
  const LightingLibrary& lib = lighting_library();
  ASSERT_EQ(lib.cl_count, 3);
  EXPECT_EQ(lib.entries[0].key, "Zulu");
  EXPECT_EQ(lib.entries[1].key, "Mike");
  EXPECT_EQ(lib.entries[2].key, "Alpha");
  EXPECT_EQ(lib.cur_lighting_style_name, "Mike");
  EXPECT_TRUE(lights().empty()) << "an entry without its record loads nothing";
  init_cl_list("Alpha", 0);
  EXPECT_EQ(lib.cl_index, 2);
}

TEST_F(LightingLibraryTest, NamesAndDamagedFiles) {
  // 31 characters is the longest name accepted; 32 and the empty name are refused.
  EXPECT_TRUE(lighting_name_acceptable(std::string(31, 'a')));
  EXPECT_FALSE(lighting_name_acceptable(std::string(32, 'a')));
  EXPECT_FALSE(lighting_name_acceptable(""));

  const std::string good = NewLibrary("good.lib");
  ASSERT_TRUE(open_lighting_file(good));
  const short open = lighting_library().rsrcid;
  const std::string damaged = (dir / "damaged.lib").string();
  // The temporary stream is destroyed at the end of the statement, so the text is in the file
  // before it is opened.
  std::ofstream(damaged) << "not a resource file at all";
  // The failure raises one alert and happens before the open library is given up, so its reference
  // and file name both stay.
  EXPECT_FALSE(open_lighting_file(damaged));
  EXPECT_EQ(log.alerts, std::vector<short>{kAlertLibraryNotOpened});
  EXPECT_EQ(lighting_library().rsrcid, open) << "the open library stays";
  EXPECT_EQ(lighting_library().file_name, good);

  // Another library closes the one before, but never the presets file the contents manager holds.
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const std::string other = NewLibrary("other.lib");
  ASSERT_TRUE(open_lighting_file(other));
  // OpenReference gives -1 for a file the store does not have open.
  EXPECT_EQ(store.OpenReference(good), -1) << "the previous library is closed";
  ResourceFile& presets = ContentsManager::GetInstance().GetTessaryPresets();
  // Lends the library's open file to the presets object, so that one reference has two users.
  // Opening another library now must not close it.
  presets.SetFRefNum(lighting_library().rsrcid, false, other);
  ASSERT_TRUE(open_lighting_file(good));
  EXPECT_NE(store.OpenReference(other), -1) << "the presets file stays open";
  EXPECT_EQ(presets.GetFRefNum(), store.OpenReference(other));
  // The library no longer refers to this file, so TearDown would not close it; it is closed here
  // instead.
  presets.Close();

  // A record of the wrong length is refused.
  LightingSetup s;
  std::vector<uint8_t> bytes = lite_record(s);
  EXPECT_TRUE(read_lite_record(bytes, &s));
  // One byte too many is refused as well as too few, so the length must match exactly.
  bytes.push_back(0);
  EXPECT_FALSE(read_lite_record(bytes, &s));
  std::vector<uint32_t> px;
  short rows = 0, columns = 0;
  // Six pixels in 2 rows of 3 columns. Unequal sides show that rows and columns are not exchanged,
  // and the last pixel shows that all the data was read. Cutting off one byte then makes the
  // picture unreadable.
  std::vector<uint8_t> pict = litp_picture(std::vector<uint32_t>(6, 0x123456), 2, 3);
  ASSERT_TRUE(read_litp_picture(pict, &px, &rows, &columns));
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(px[5], 0x123456u);
  pict.pop_back();
  EXPECT_FALSE(read_litp_picture(pict, &px, &rows, &columns));
}

}  // namespace
}  // namespace effecttest
