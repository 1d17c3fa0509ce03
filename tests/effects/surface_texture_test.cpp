// Apply Surface Texture on a document: heights from each source and their inversions, the edges
// (the row above the top, the column right of the last), the mean slope and its scale, the
// softening's margins and box, heights kept whole through the shading, one undo step or none
// after a failure, and tokens 156 (both layouts) and 16 printed, parsed back and played.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "ScopedRestore.h"
#include "ScriptListRows.h"
#include "app/effects/surface/SurfaceLightEdits.h"
#include "effect_document.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "effects/surface/SurfaceTexture.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptText.h"

namespace effecttest {
namespace {

using namespace effects;

// The byte above the colour in the pixels these tests write. Expected values put it back, so a run
// that changed it would fail.
constexpr uint32_t kTop = 0x5A000000u;

// Grain 255 in even columns and 0 in odd ones; a black clone source.
void StripedGrain(short, short column, short count, uint8_t* out) {
  // Grain 255 gives height 0 and grain 0 gives height 255, so the odd columns stand up as ridges
  // with steps of 255 on both sides.
  for (short i = 0; i < count; ++i) out[i] = (column + i) % 2 ? 0 : 255;
}
// Serves both the colour and the luminance hook, since 0 is black in the one and no brightness in
// the other.
void BlackClone(short, short, short count, uint32_t* out) { std::fill_n(out, count, 0u); }

// Gives each test default settings, prepared lights, a striped grain and a black clone source, so
// that heights can be worked out by hand. The restores are built before SetUp runs and hold the
// earlier hooks, settings and light set.
class SurfaceTextureTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    effects_hooks().grain_get = StripedGrain;
    effects_hooks().clone_get = BlackClone;
    effects_hooks().clone_get_lum = BlackClone;
    // A clone source is reported here, so the clone choices stay as chosen.
    effects_hooks().has_clone_source = [] { return true; };
    surface_settings() = SurfaceSettings{};
    // Shading and Shaded both read the light set, so it must be ready before a test starts. A
    // failed ASSERT in SetUp keeps the test body from running.
    ASSERT_TRUE(prepare_surface_lights());
  }
  void Fill(uint32_t v) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, v);
  }
  // The colour a pixel of `rgb` takes with the normal (nx, ny).
  static uint32_t Shaded(uint32_t rgb, int16_t nx, int16_t ny) {
    // Reads the settings and lights as they are at the time of the call, so call it after the run
    // it is compared with. It uses the same shading function as the expectation's basis, which
    // leaves the normals as the thing under test.
    const SurfaceSettings& s = surface_settings();
    const int16_t n[2] = {nx, ny};
    // Channels go in times 16: 0x80 becomes 2048 and 0xFF becomes 4080, well within 16 bits.
    const uint16_t c[3] = {uint16_t((rgb >> 16 & 0xFF) * 16), uint16_t((rgb >> 8 & 0xFF) * 16),
                           uint16_t((rgb & 0xFF) * 16)};
    return surface_lights().xrender_shade(n, s.specular, s.diffuse, s.reflection, c, 4096.0f) & 0xFFFFFF;
  }
  ScopedRestore<EffectsHooks> hooks_{effects_hooks()};
  ScopedRestore<SurfaceSettings> settings_{surface_settings()};
  ScopedRestore<CEmap> lights_{surface_lights()};
};

// Inversion depends on the source. Grain is negated, 255 to -255. The clone difference is the sum
// over three channels, 765 for white on black, but inverted it is 255 minus their mean: 0x102030
// gives 255 - 96 / 3 = 223. Luminance weighs the channels 30, 59 and 11, so that colour gives 2896
// / 100 = 28.
TEST_F(SurfaceTextureTest, EachSourceGivesItsHeightsAndInversions) {
  Fill(kTop | 0x00102030);
  Put(3, 2, kTop | 0x00FFFFFF);
  struct Case {
    const char* name;
    short source;
    bool inverted;
    int x;
    int32_t height;
  } const cases[] = {
      {"grain 255", 1, false, 0, 0},
      {"grain 0", 1, false, 1, 255},
      {"grain inverted is negated", 1, true, 1, -255},
      {"clone difference", 2, false, 3, 765},
      {"clone difference inverted", 2, true, 3, 0},
      {"clone difference of a dark pixel inverted", 2, true, 2, 255 - (0x10 + 0x20 + 0x30) / 3},
      {"luminance", 3, false, 2, (30 * 0x10 + 59 * 0x20 + 11 * 0x30) / 100},
      {"luminance inverted", 3, true, 3, 0},
      {"clone luminance", 4, false, 3, 0},
      {"the separator runs as grain", 5, false, 1, 255},
      {"a mask that is not there runs as grain", 9, false, 1, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both buffers must hold at least the count passed below, here 8 pixels of row 2 starting at
    // column 0.
    int32_t h[8];
    uint32_t px[8];
    // The source passes through usable_surface_source first; that is where the separator and the
    // absent mask turn into grain.
    compute_delbuf(doc, 2, 0, 8, usable_surface_source(c.source), h, c.inverted, px);
    EXPECT_EQ(h[c.x], c.height);
  }
}

// Slopes need a neighbour above and to the right, so rows and columns just outside the canvas are
// asked for. Each edge gets its own grey, and with source 3 a grey's height is its own value, so
// the result tells which edge was read.
TEST_F(SurfaceTextureTest, RowsAboveAndColumnsBesideRepeatTheEdgeOrWrap) {
  for (int x = 0; x < kWidth; ++x) {
    Put(x, 0, kTop | 0x00101010);
    Put(x, kHeight - 1, kTop | 0x00F0F0F0);
  }
  Put(0, 5, kTop | 0x00404040);
  Put(kWidth - 1, 5, kTop | 0x00808080);
  struct Case {
    const char* name;
    bool wrap;
    short row, col, count;
    int at;
    int32_t height;
  } const cases[] = {
      {"above the top: row 0", false, -1, 0, 4, 0, 0x10},
      {"above the top wrapping: the last row", true, -1, 0, 4, 0, 0xF0},
      {"right of the last column: a copy of it", false, 5, short(kWidth - 2), 3, 2, 0x80},
      {"right of the last column wrapping: column 0", true, 5, short(kWidth - 2), 3, 2, 0x40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc->wrap_enabled = c.wrap;
    int32_t h[8];
    uint32_t px[8];
    // In the column cases three pixels start at kWidth - 2, so index 2 lies one past the last
    // column: 0x80 if that column is repeated, 0x40 if the row wraps to column 0.
    compute_delbuf(doc, c.row, c.col, c.count, 3, h, false, px);
    EXPECT_EQ(h[c.at], c.height);
  }
  // The last case leaves wrapping switched on.
  doc->wrap_enabled = 0;
}

TEST_F(SurfaceTextureTest, AFlatFieldAndAmountZeroShadeWithFlatNormals) {
  Fill(kTop | 0x00808080);
  const Rect whole{0, 0, kHeight, kWidth};
  // Called before any undo frame is opened: this preview returns 0 without rows to work on.
  EXPECT_EQ(apply_surface(doc, &whole, 100, 3, false, true, nullptr, false, true), 0.0f)
      << "a preview without its pane has no rows";
  // apply_surface is called directly here, without the command around it, so the test opens the
  // undo frame itself.
  ASSERT_TRUE(save_for_undo_inner(doc, &whole, false, kMenuTextSurfaceTexture));
  // A flat field has no slope, but the result is 1e-10 and not 0, because the scale divides by it:
  // 0.25 / 1e-10 gives the 2.5e9 checked next.
  EXPECT_EQ(apply_surface(doc, &whole, 100, 3, false, false, nullptr, false, true), 1e-10f);
  EXPECT_EQ(surface_settings().zscale, float(2.5e9));
  // Even that huge scale leaves the normals at zero, since the height differences it multiplies
  // are zero.
  for (uint32_t p : All()) ASSERT_EQ(p, kTop | Shaded(0x808080, 0, 0));
  // Amount 0 on striped grain: scale 0, every normal flat.
  Fill(kTop | 0x00808080);
  // The pixels were filled again because the run before shaded them in place. The mean slope is
  // still measured at amount 0; it is the scale that becomes 0.
  EXPECT_GT(apply_surface(doc, &whole, 0, 1, false, false, nullptr, false, true), 0.0f);
  EXPECT_EQ(surface_settings().zscale, 0.0f);
  for (uint32_t p : All()) ASSERT_EQ(p, kTop | Shaded(0x808080, 0, 0));
  // The mean step of the stripes is 255 across, so the scale makes it 0.25.
  const float mean = apply_surface(doc, &whole, 100, 1, false, false, nullptr, false, true);
  // At amount 100 the scale is 0.25 / mean, about 0.00098 for a mean of 255. The pixels need no
  // refill, as grain heights do not depend on them.
  EXPECT_NEAR(surface_scale(mean, 100) * mean, 0.25f, 1e-6);
  // Three entries serve two pixels, because the last pixel needs its right neighbour. Each steps
  // by 255 across and by 0 from the row above, which adds up to 510.
  const int32_t cur[3] = {0, 255, 0}, above[3] = {0, 255, 0};
  EXPECT_FLOAT_EQ(account_line(cur, above, 2), 255.0f * 2);
}

// Radii are fixed-point numbers with 16 fraction bits, hence the factor 65536. The margin is what
// the blur needs around an area; at 0.5 it is 0, so that radius blurs nothing.
TEST_F(SurfaceTextureTest, TheSofteningsMarginsAndBox) {
  struct Case {
    double radius;
    short margin;
  } const cases[] = {{0.5, 0}, {2, 4}, {3, 7}, {50, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    EXPECT_EQ(soften_sidebearing(int32_t(c.radius * 65536)), c.margin);
  }
  EXPECT_EQ(soften_growth(int32_t(3.5 * 65536)), 6) << "a layer grows by 6 pixels at 3.5";
  const int32_t src[6] = {0, 3, 6, 9, 12, -3};
  // The -1 marks entries that soften_1d does not write; no mean expected here has that value.
  int32_t dst[6] = {-1, -1, -1, -1, -1, -1};
  soften_1d(src, dst, 6, 3);
  EXPECT_EQ(dst[0], -1) << "the first half keeps its value";
  // The box of three is centred: (0 + 3 + 6) / 3 = 3 here, and (9 + 12 - 3) / 3 = 6 at index 4.
  // Index 5 would need an entry past the end, so it is left as it was.
  EXPECT_EQ(dst[1], 3);
  EXPECT_EQ(dst[4], 6);
  EXPECT_EQ(dst[5], -1);
  int32_t even[6] = {-1, -1, -1, -1, -1, -1};
  soften_1d(src, even, 6, 2);
  // The box of two covers the pixel and its left neighbour: (0 + 3) / 2 is 1 in whole numbers.
  EXPECT_EQ(even[1], 1) << "an even box reaches one further left";
}

// On a layer the softened relief reaches past the layer's bounds: its rectangles and the canvas's
// grow by the softening's growth (6 pixels at 3.5), each within its place; unsoftened they stay.
TEST_F(SurfaceTextureTest, SofteningOnALayerGrowsItsRectangles) {
  struct Case {
    double soften;
    Rect bounds, canvas_effect;
  } const cases[] = {
      {0, Rect{14, 24, 26, 36}, Rect{14, 24, 26, 36}},
      {3.5, Rect{8, 18, 32, 42}, Rect{8, 18, 32, 42}},
  };
  Fill(kTop | 0x00808080);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.soften);
    // A new layer for each case, so the growth of one does not add to the next.
    layer* l = AddLayer(Rect{10, 20, 30, 40});
    l->bounds = Rect{14, 24, 26, 36};  // the opaque middle of a layer with a clear margin
    // Makes the layer the floating picture before the command runs, so the effect works on it and
    // not on the canvas.
    set_floating_picture(doc, l);
    surface_settings().soften = int32_t(c.soften * 65536);
    do_surface_texture(nullptr);
    // Turns a Rect into a vector, which gtest can compare and print.
    const auto sides = [](const Rect& r) { return std::vector<int>{r.top, r.left, r.bottom, r.right}; };
    EXPECT_EQ(sides(l->bounds), sides(c.bounds));
    EXPECT_EQ(sides(doc->effect_rect), sides(c.canvas_effect));
  }
}

// A white pixel against the black clone has height 765, which a byte cannot hold. If the softening
// path cut heights to 255, the edges between the four-column bands would shade differently from
// the plain run.
TEST_F(SurfaceTextureTest, SoftenedHeightsStayWholeThroughTheShading) {
  // White columns against a black clone source beside black ones: height steps of 765.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, kTop | ((x / 4) % 2 ? 0x00FFFFFF : 0));
  const std::vector<uint32_t> before = All();
  const Rect whole{0, 0, kHeight, kWidth};
  ASSERT_TRUE(save_for_undo_inner(doc, &whole, false, kMenuTextSurfaceTexture));
  apply_surface(doc, &whole, 100, 2, false, false, nullptr, false, true);
  const std::vector<uint32_t> plain = All();
  // Source 2 takes its heights from the pixels themselves, so the second run must start from the
  // same picture as the first. That is why a frame is saved before each run.
  undo(false);
  ASSERT_EQ(All(), before);
  ASSERT_TRUE(save_for_undo_inner(doc, &whole, false, kMenuTextSurfaceTexture));
  // Radius 0.5 blurs nothing: the shading must match the plain run's.
  apply_surface_soften(doc, &whole, 100, 2, false, false, nullptr, int32_t(0.5 * 65536), false, true);
  const std::vector<uint32_t> softened = All();
  for (size_t i = 0; i < plain.size(); ++i)
    for (int shift : {0, 8, 16})
      ASSERT_NEAR(int(plain[i] >> shift & 0xFF), int(softened[i] >> shift & 0xFF), 2) << i;
}

// Runs the command twice, once normally and once with no memory for its rows, and checks pixels,
// undo frames, alerts and recording after each.
TEST_F(SurfaceTextureTest, TheCommandIsOneUndoStepAndAFailedRunLeavesNone) {
  Fill(kTop | 0x00808080);
  const std::vector<uint32_t> before = All();
  do_surface_texture(nullptr);
  EXPECT_NE(All(), before);
  // Must stop the test if it fails, because the next line reads through the frame.
  ASSERT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextSurfaceTexture);
  // A fixed part of 34 bytes plus 30 for each light, so the default set has one light.
  EXPECT_EQ(bytes_of(*recording).size(), 34u + 30u);
  // The undo stack is emptied and the recording reopened after this, so the failing run can be
  // checked for zero frames and zero bytes.
  undo(false);
  EXPECT_EQ(All(), before);
  while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
  recording = open_memory_writer(true);

  // No rows to shade with: alert 11, the frame taken back, nothing recorded.
  ScopedRestore<RowAllocator> allocator{row_allocator};
  // The allocator is a global; the ScopedRestore above keeps this failing one from reaching later
  // tests.
  row_allocator = [](std::size_t) -> void* { return nullptr; };
  do_surface_texture(nullptr);
  // Comparing the whole list also proves that the alert came exactly once.
  EXPECT_EQ(log.alerts, std::vector<short>{kAlertEffectOutOfMemory});
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
}

TEST_F(SurfaceTextureTest, TheThumbnailEntryShadesTheWholeCanvasWithoutUndoOrToken) {
  Fill(kTop | 0x00808080);
  const std::vector<uint32_t> before = All();
  // Without a document the call answers false and does nothing more that the checks below could
  // see.
  EXPECT_FALSE(do_surface_texture_UI_free(nullptr));
  ASSERT_TRUE(do_surface_texture_UI_free(doc));
  EXPECT_NE(All(), before) << "the striped grain raises every other column";
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
}

// The stream is closed and its buffer freed whether or not the handler succeeds; a failure then
// shows as an empty string. The text is copied after fclose, when open_memstream's pointer and
// size are final.
std::string Printed(script_handler handler, const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  const bool ok = handler(kHandlerPrintText, reader.get(), &header, nullptr, false);
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return ok ? s : std::string();
}

// Takes a whole command that starts with its keyword and has at least one newline. The handler
// gets the first line through the cursor and reads the light lines from the script input stream. A
// one-line command such as token 16 leaves that stream empty.
Bytes Parsed(script_handler handler, const char* keyword, const std::string& text) {
  const size_t eol = text.find('\n');
  std::vector<char> first(text.begin() + std::ptrdiff_t(std::strlen(keyword)),
                          text.begin() + std::ptrdiff_t(eol + 1));
  // The newline becomes the script's line end before the terminating zero is added; in the other
  // order back() would be that zero.
  first.back() = kScriptLineEnd;
  first.push_back(0);
  std::istringstream rest(text.substr(eol + 1));
  // The stream reads from the local rest, so it is ended before this function returns.
  init_scriptin_stream(rest);
  char* cursor = first.data();
  auto writer = open_memory_writer(false);
  const bool ok = handler(kHandlerParseText, writer.get(), nullptr, &cursor, false);
  term_scriptin_stream();
  return ok ? bytes_of(*writer) : Bytes{};
}

// Answers false both for a header that cannot be read and for a token the handler refuses, so a
// caller expecting failure should check its bytes first.
bool Play(script_handler handler, const Bytes& bytes) {
  auto reader = open_memory_reader(bytes);
  token_header header;
  if (session_get_bytes(reader.get(), &header, 8, kValueHeader) != kReadOk) return false;
  return handler(kHandlerPlayBack, reader.get(), &header, nullptr, false);
}

// The text is already in printed form, with its padding and number of decimals, so the parsed
// token must print back character for character.
TEST_F(SurfaceTextureTest, Token156PrintsParsesAndPlaysInBothLayouts) {
  const std::string full =
      "new_apply_surface_texture using 3 amount 150 picture 1000 shine 3000 zscale  0.01250 exposure  1.250 "
      "nlights 2 refl 200 soften  3.5 inv 1\n"
      "light brightness  1.150 conc 4 dir_x -0.500 dir_y  0.500 dir_z  0.707 red  1.000 green  0.500 blue  "
      "0.250\n"
      "light brightness  0.500 conc 7 dir_x  0.000 dir_y  0.000 dir_z  1.000 red  0.000 green  1.000 blue  "
      "1.000\n"
      "end_apply_surface_texture\n";
  const Bytes bytes = Parsed(proc_new_surface_texture, "new_apply_surface_texture", full);
  // 34 bytes and two lights of 30 make 94.
  ASSERT_EQ(bytes.size(), 34u + 2 * 30u);
  EXPECT_EQ(Printed(proc_new_surface_texture, bytes), full);
  // The earlier layout: no reflection, softening or inversion.
  Bytes old(bytes.begin(), bytes.begin() + 26);
  // The first 26 bytes end with the light count. Skipping bytes 26 to 33 drops reflection (2),
  // softening (4) and inversion (2), and the lights follow at once.
  old.insert(old.end(), bytes.begin() + 34, bytes.end());
  // The length in the header has to agree with the shorter token: 26 + 60 = 86.
  old[7] = uint8_t(26 + 60);
  const std::string printed = Printed(proc_new_surface_texture, old);
  EXPECT_NE(printed.find("nlights 2 refl 0 soften  0.0 inv 0\n"), std::string::npos) << printed;
  // A first line that ends after the count is the same as refl 0, soften 0 and inv 0.
  const std::string short_line =
      "new_apply_surface_texture using 3 amount 150 picture 1000 shine 3000 zscale 0 exposure 1 nlights 1\n"
      "light brightness 1 conc 4 dir_x 0 dir_y 0 dir_z 1 red 1 green 1 blue 1\nend_apply_surface_texture\n";
  const Bytes parsed_short = Parsed(proc_new_surface_texture, "new_apply_surface_texture", short_line);
  // A shortened line still produces the full layout, 34 + 30, with the last three values as zeros.
  ASSERT_EQ(parsed_short.size(), 64u);
  EXPECT_NE(Printed(proc_new_surface_texture, parsed_short).find("refl 0 soften  0.0 inv 0"),
            std::string::npos);

  // Playing the old layout sets the settings and the lights and runs once.
  Fill(kTop | 0x00808080);
  // Set to something other than the defaults, so the checks below prove that playing the old
  // layout clears both.
  surface_settings().inverted = true, surface_settings().soften = 65536;
  ASSERT_TRUE(Play(proc_new_surface_texture, old));
  EXPECT_EQ(surface_settings().using_source, 3);
  EXPECT_EQ(surface_settings().amount, 150);
  EXPECT_EQ(surface_settings().specular, 1000) << "\"picture\" carries the specular amount";
  EXPECT_EQ(surface_settings().diffuse, 3000);
  EXPECT_FALSE(surface_settings().inverted);
  EXPECT_EQ(surface_settings().soften, 0);
  EXPECT_EQ(surface_lights().nlights, 2);
  // 7 comes from the second light line, so this shows that the second light was read from its
  // proper place.
  EXPECT_EQ(surface_lights().lights[1].conc, 7);
  EXPECT_EQ(Frames(), 1);
}

// For 156 the offsets skip 16 to 19 and 24 to 25, which hold zscale and the light count: neither
// gets a row. The eight rows from 34 on belong to the one light, whose 30 bytes end at 64.
TEST_F(SurfaceTextureTest, TheScriptListShowsEveryValueOfBothTokens) {
  const Bytes full =
      Parsed(proc_new_surface_texture, "new_apply_surface_texture",
             "new_apply_surface_texture using 1 amount 100 picture 1638 shine 4096 zscale 0 exposure 1 "
             "nlights 1 refl 0 soften 0 inv 0\n"
             "light brightness 1 conc 4 dir_x 0 dir_y 0 dir_z 1 red 1 green 1 blue 1\n"
             "end_apply_surface_texture\n");
  const Bytes old = Parsed(proc_surface_texture, "apply_surface_texture",
                           "apply_surface_texture amount 80 light_direction 2 using 1 shiny\n");
  struct Case {
    const char* name;
    script_handler handler;
    // A reference, so full and old must outlive the table.
    const Bytes& token;
    std::vector<std::pair<uint16_t, int32_t>> rows;
  } const cases[] = {
      {"156",
       proc_new_surface_texture,
       full,
       {{kSlPopup, 8},
        {kSlSliderShort, 10},
        {kSlSliderShort, 12},
        {kSlSliderShort, 14},
        {kSlSliderFloat, 20},
        {kSlSliderShort, 26},
        {kSlFixed, 28},
        {kSlShort, 32},
        {kSlSliderFloat, 34},
        {kSlSliderShort, 38},
        {kSlSliderFloat, 40},
        {kSlSliderFloat, 44},
        {kSlSliderFloat, 48},
        {kSlSliderFloat, 52},
        {kSlSliderFloat, 56},
        {kSlSliderFloat, 60}}},
      {"16",
       proc_surface_texture,
       old,
       {{kSlSliderShort, 8}, {kSlRadioButtons, 10}, {kSlPopup, 12}, {kSlCheckBox, 14}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptListRows listed;
    ASSERT_TRUE(ScriptListRows::describe(c.handler, c.token));
    // The loop indexes both lists, so a difference in length has to stop the test here.
    ASSERT_EQ(ScriptListRows::rows().size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(ScriptListRows::rows()[i].kind, c.rows[i].first) << i;
      EXPECT_EQ(ScriptListRows::rows()[i].offset, c.rows[i].second) << i;
    }
  }
}

// Checks that a token is read and judged as a whole before it takes effect: after a refusal the
// light count, pixels, amount and undo stack are as before.
TEST_F(SurfaceTextureTest, ADamagedToken156ChangesNothing) {
  const std::string text =
      "new_apply_surface_texture using 1 amount 100 picture 1638 shine 4096 zscale 0 exposure 1 nlights 1 "
      "refl "
      "0 soften 0 inv 0\n"
      "light brightness 1 conc 4 dir_x 0 dir_y 0 dir_z 1 red 1 green 1 blue 1\nend_apply_surface_texture\n";
  Bytes bytes = Parsed(proc_new_surface_texture, "new_apply_surface_texture", text);
  ASSERT_EQ(bytes.size(), 64u);
  // The text stops before the last colour, so the handler refuses it and Parsed gives empty Bytes.
  EXPECT_TRUE(Parsed(proc_new_surface_texture, "new_apply_surface_texture",
                     text.substr(0, text.find("blue 1\n")) + "\nend_apply_surface_texture\n")
                  .empty())
      << "a light line cut short writes nothing";
  Fill(kTop | 0x00808080);
  const std::vector<uint32_t> before = All();
  const SurfaceSettings kept = surface_settings();
  const int16_t lights_before = surface_lights().nlights;
  struct Case {
    const char* name;
    int16_t count;
  } const cases[] = {{"no lights", 0}, {"more than 20", 21}, {"negative", -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes damaged = bytes;
    // The count is stored high byte first at 24 and 25: 21 becomes 0, 21 and -3 becomes 0xFF,
    // 0xFD.
    damaged[24] = uint8_t(uint16_t(c.count) >> 8), damaged[25] = uint8_t(c.count);
    EXPECT_FALSE(Play(proc_new_surface_texture, damaged));
    EXPECT_EQ(surface_lights().nlights, lights_before);
    EXPECT_EQ(All(), before);
  }
  // Cut off inside its lights: nothing of it is applied.
  Bytes cut = bytes;
  // An amount written early in the token; if values were applied while reading, this 7 would
  // appear in the settings.
  cut[10] = 0, cut[11] = 7;  // amount 7
  // 50 bytes hold the fixed 34 and just 16 of the light's 30.
  cut.resize(50);
  EXPECT_FALSE(Play(proc_new_surface_texture, cut));
  EXPECT_EQ(surface_settings().amount, kept.amount);
  // Covers all four refused tokens, as none of them may leave a frame.
  EXPECT_EQ(Frames(), 0);
}

// Direction 0 points along y and each step turns by 45 degrees towards x. An unknown 9 lights like
// direction 2, yet its text keeps the 9.
TEST_F(SurfaceTextureTest, Token16LightsFromEachDirection) {
  struct Case {
    short direction;
    float x, y;
  } const cases[] = {{0, 0, 1},  {1, 0.70710678f, 0.70710678f},   {2, 1, 0},  {3, 0.70710678f, -0.70710678f},
                     {4, 0, -1}, {5, -0.70710678f, -0.70710678f}, {6, -1, 0}, {7, -0.70710678f, 0.70710678f},
                     {9, 1, 0}};
  Fill(kTop | 0x00808080);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    const std::string text =
        "apply_surface_texture amount 80 light_direction " + std::to_string(c.direction) + " using 3\n";
    const Bytes bytes = Parsed(proc_surface_texture, "apply_surface_texture", text);
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(Printed(proc_surface_texture, bytes), text);
    ASSERT_TRUE(Play(proc_surface_texture, bytes));
    ASSERT_EQ(surface_lights().nlights, 1);
    // The level direction is shortened by 0.7071, leaving the rest for height: direction 1 gives
    // about 0.5 in both x and y.
    EXPECT_NEAR(surface_lights().lights[0].x, c.x * 0.70710678f, 1e-5);
    EXPECT_NEAR(surface_lights().lights[0].y, c.y * 0.70710678f, 1e-5);
    EXPECT_EQ(surface_settings().specular, 1);
    EXPECT_EQ(surface_settings().slope_normalizer, 1.0f);
  }
  const std::string shiny = "apply_surface_texture amount 80 light_direction 2 using 1 shiny\n";
  const Bytes bytes = Parsed(proc_surface_texture, "apply_surface_texture", shiny);
  EXPECT_EQ(Printed(proc_surface_texture, bytes), shiny);
  ASSERT_TRUE(Play(proc_surface_texture, bytes));
  // The word shiny changes the outcome: specular is 0 here, where the lines without it gave 1.
  EXPECT_EQ(surface_settings().specular, 0);
  EXPECT_EQ(surface_settings().diffuse, 0);
}

}  // namespace
}  // namespace effecttest

namespace effecttest {
namespace {

// --- The light editor's sphere and its edits of the light set

TEST(SurfaceLightEditor, TheSphereMapsDirectionsBothWays) {
  // An odd side gives a true middle pixel: the centre is 40, and the rim lies 40 pixels away from
  // it.
  const Rect area{0, 0, 81, 81};
  const float up[3] = {0, 0, 1};
  const Point centre = surface_editor::sphere_point(up, area);
  EXPECT_EQ(centre.h, 40);
  EXPECT_EQ(centre.v, 40);
  float d[3];
  surface_editor::sphere_direction(40, 40, area, d);
  EXPECT_NEAR(d[2], 1.0f, 1e-6);
  // Past the rim the point is taken at 0.99 of the radius: from behind, but never straight behind.
  surface_editor::sphere_direction(80, 40, area, d);
  // At a share r of the radius, z is 1 - 2 * r * r: 1 in the centre, 0 at about 0.71 and -1 on the
  // rim. With r held at 0.99 it is -0.9602, and d[0] still tells the side the point was on.
  EXPECT_NEAR(d[2], 2 * (1 - 0.99 * 0.99) - 1, 1e-4);
  EXPECT_GT(d[0], 0);
  surface_editor::sphere_direction(200, 40, area, d);
  EXPECT_NEAR(d[2], 2 * (1 - 0.99 * 0.99) - 1, 1e-4);
  // A point and back.
  const float side[3] = {0.6f, 0.0f, 0.8f};
  // For z = 0.8 the share is about 0.316, some 13 pixels right of the centre. The point is rounded
  // to whole pixels, which explains the wide tolerance of 0.05 on the way back.
  const Point p = surface_editor::sphere_point(side, area);
  surface_editor::sphere_direction(p.h, p.v, area, d);
  EXPECT_NEAR(d[0], 0.6f, 0.05);
  EXPECT_NEAR(d[2], 0.8f, 0.05);
}

// Works on its own light set, not the global one. The indexes returned say which light is current
// after the edit.
TEST(SurfaceLightEditor, AddingDeletingAndPresets) {
  CEmap lights;
  lights.nlights = 1;
  lights.lights[0] = illuminant{0, 6, 0.7f, 0, 0, 1, 1, 0.5f, 0.25f};
  // Refused, as a set must keep one light; the answer 0 leaves that light current.
  EXPECT_EQ(surface_editor::delete_light(lights, 0), 0);
  EXPECT_EQ(lights.nlights, 1) << "the single light is kept";
  const float d[3] = {0, 1, 0};
  while (lights.nlights < kMaxLights) ASSERT_TRUE(surface_editor::add_light(lights, d));
  EXPECT_FALSE(surface_editor::add_light(lights, d)) << "at capacity (the dialog beeps)";
  EXPECT_EQ(lights.lights[1].brightness, 1.15f);
  EXPECT_EQ(lights.lights[1].conc, 4);
  // Deleting the last light makes the new last one current, index kMaxLights - 2.
  EXPECT_EQ(surface_editor::delete_light(lights, short(kMaxLights - 1)), kMaxLights - 2);
  // A preset replaces the current light by one of its direction at the end, keeping the rest.
  const short at = surface_editor::preset_light(lights, 0, 2);
  EXPECT_EQ(at, lights.nlights - 1);
  EXPECT_EQ(lights.lights[at].conc, 6);
  EXPECT_EQ(lights.lights[at].brightness, 0.7f);
  EXPECT_EQ(lights.lights[at].green, 0.5f);
  EXPECT_NEAR(lights.lights[at].x, 0.70710678f, 1e-6);
  EXPECT_NEAR(lights.lights[at].z, 0.70710678f, 1e-6);
  // Concentration 4 marks a light made by add_light, so the former second light now stands first.
  EXPECT_EQ(lights.lights[0].conc, 4) << "the others moved down";
}

}  // namespace
}  // namespace effecttest
