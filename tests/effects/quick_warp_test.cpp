// Quick Warp: the five mappings at the values that pin them, the whole document warped as one
// undo step (a shaped selection leaves it alone), a layer's outline kept or warped by the
// preserve-transparency preference, and the quick_warp script step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScopedRestore.h"
#include "effect_document.h"
#include "effects/core/EffectsHooks.h"
#include "effects/surface/QuickWarp.h"
#include "picture/model/Sampling.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace effecttest {
namespace {

// Checks image warping at three levels: single points sent through refl_function, whole runs of
// perform_scaling on a document or a floating layer, and the proc_quick_warp handler on text and
// on recorded bytes. The three levels share the one quick_warp_state(), so a check loads type,
// power and angle through Values before it calls the code, and a ScopedRestore puts the state back
// afterwards. The command tests compare pixels before a run, after it and after undo. The script
// test records a run, changes the settings and replays the bytes, so the replay has to get its
// values from the token.
void Values(short type, double power, double angle) {
  quick_warp_state().refl_functype = type;
  set_refl_pow(power);
  quick_warp_state().refl_angle_factor = angle;
}

TEST(QuickWarpMapping, EachTypeAtTheValuesThatPinIt) {
  ScopedRestore<QuickWarpState> state{quick_warp_state()};
  // Points are in unit coordinates with the middle at (0.5, 0.5). For the corner row, (1, 1) is
  // 0.7071 from the middle; pulled back to the radius 0.5 it keeps its direction and lands at 0.5
  // + 0.3536 = 0.8536 on both axes.
  struct Case {
    const char* what;
    short type;
    double power, angle, u, v, su, sv;
  } const cases[] = {
      {"sphere, factor 1: the inside of the ellipse stays", kWarpSphere, 2, 1, 0.3, 0.6, 0.3, 0.6},
      {"sphere, factor 1: a corner takes the ellipse's colour", kWarpSphere, 2, 1, 1.0, 1.0,
       0.5 + 0.5 / std::sqrt(2.0), 0.5 + 0.5 / std::sqrt(2.0)},
      {"sphere, factor 2: the ellipse's edge maps to the centre", kWarpSphere, 2, 2, 1.0, 0.5, 0.5, 0.5},
      {"bulge at 0", kWarpBulge, 2, 0, 0.4, 0.45, 0.4, 0.45},
      {"pinch at 0", kWarpPinch, 2, 0, 0.4, 0.45, 0.4, 0.45},
      {"swirl at 0", kWarpSwirl, 2, 0, 0.4, 0.45, 0.4, 0.45},
      {"bulge outside the circle", kWarpBulge, 2, 0.8, 0.02, 0.02, 0.02, 0.02},
      {"bulge at the centre", kWarpBulge, 2, 0.8, 0.5, 0.5, 0.5, 0.5},
      {"an unknown type", 9, 2, 1, 0.2, 0.7, 0.2, 0.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Values(c.type, c.power, c.angle);
    // Both outputs start at -1, which no row expects, so a mapping that returned without writing
    // them would fail.
    double su = -1, sv = -1;
    refl_function(c.u, c.v, &su, &sv);
    EXPECT_NEAR(su, c.su, 1e-12);
    EXPECT_NEAR(sv, c.sv, 1e-12);
  }
  // Bulge reads the inside from nearer the middle, pinch from further out; ripple moves corners.
  double su = 0, sv = 0;
  Values(kWarpBulge, 2, 0.5);
  refl_function(0.3, 0.5, &su, &sv);
  EXPECT_GT(su, 0.3);
  Values(kWarpPinch, 2, 0.5);
  refl_function(0.3, 0.5, &su, &sv);
  EXPECT_LT(su, 0.3);
  Values(kWarpRipple, 0.5, 0.5);
  refl_function(0.0, 0.0, &su, &sv);
  EXPECT_TRUE(su != 0.0 || sv != 0.0);
  // A power other than 2 is a p-norm: 1 makes the unit shape a diamond.
  Values(kWarpSphere, 1, 1);
  // Measured from the middle in half widths the point is (0.5, 0.5), and with power 1 its length
  // is 0.5 + 0.5 = 1. It is on the unit shape itself, so factor 1 leaves it in place.
  refl_function(0.75, 0.75, &su, &sv);
  EXPECT_NEAR(su, 0.75, 1e-12) << "(0.5, 0.5) lies on the diamond's edge";
}

class QuickWarpCommand : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    // Red follows x, green follows y and blue mixes the two, so neighbouring pixels differ and a
    // moved pixel shows. In a 60 x 40 document the largest values are 59 * 4 = 236 and 39 * 6 =
    // 234, which stay inside their bytes.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        Put(x, y, uint32_t(x * 4) << 16 | uint32_t(y * 6) << 8 | uint32_t(x ^ y));
  }
  // Takes the place of the settings dialog: it accepts without writing through its pointers, so
  // the run uses what Values has set.
  static bool Keep(double*, double*, short*) { return true; }
  ScopedRestore<QuickWarpState> state{quick_warp_state()};
  ScopedRestore<EffectsHooks> hooks{effects_hooks()};
};

TEST_F(QuickWarpCommand, TheWholeDocumentIsOneUndoStepAndAShapedSelectionLeavesItAlone) {
  const std::vector<uint32_t> before = All();
  // Swirl at 0 changes nothing but the half-pixel blend of the bilinear reader.
  Values(kWarpSwirl, 2, 0);
  perform_scaling(Keep);
  ASSERT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextQuickWarp);
  undo(false);
  EXPECT_EQ(All(), before);
  // The expected picture is sampled from the unwarped pixels, so this has to happen between the
  // undo and the redo. Coordinates go in as 16.16 fixed point.
  std::vector<uint32_t> blended;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) blended.push_back(pb_get_tmap(doc, long(x) << 16, long(y) << 16));
  redo();
  // Within one step of each channel: the source position is truncated to 16.16.
  const std::vector<uint32_t> warped = All();
  // The shift binds tighter than the mask, so this takes one colour byte at a time; the top byte
  // is not compared.
  for (size_t i = 0; i < blended.size(); ++i)
    for (int shift : {0, 8, 16})
      ASSERT_LE(std::abs(int(warped[i] >> shift & 0xFF) - int(blended[i] >> shift & 0xFF)), 1) << i;
  undo(false);

  // A stop in either pass takes everything back and records nothing.
  recording = open_memory_writer(true);
  // The first stop falls early in the first pass. The second, 43 reports in for 40 rows, falls
  // early in the second pass, when the first is already complete.
  for (int stop : {3, kHeight + 3}) {
    SCOPED_TRACE(stop);
    log.stopAfter = stop;
    log.reports = 0;
    Values(kWarpRipple, 0.5, 0.5);
    perform_scaling(Keep);
    EXPECT_EQ(All(), before);
    EXPECT_EQ(Frames(), 0);
    EXPECT_TRUE(bytes_of(*recording).empty());
  }
  // Switched off before the selection check, so that an unchanged picture there is due to the
  // selection and not to a stopped run.
  log.stopAfter = -1;

  SelectShape(Rect{5, 5, 20, 20});
  perform_scaling(nullptr);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
}

TEST_F(QuickWarpCommand, ALayerKeepsItsOutlineOnlyWithPreserveTransparency) {
  struct Case {
    bool preserve;
    bool outline_kept;
  } const cases[] = {{true, true}, {false, false}};
  // Static, so that the lambda can read it without a capture; the hook then sees the value the
  // loop sets for the current case.
  static bool preserve = false;
  effects_hooks().preserve_transparency = [] { return preserve; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preserve);
    preserve = c.preserve;
    layer* l = AddLayer(Rect{4, 6, 34, 46});
    // A clear border around an opaque middle.
    for (short y = 0; y < 30; ++y)
      for (short x = 0; x < 40; ++x) {
        // The opaque block leaves a clear margin of 10 columns and 8 rows, which gives the bulge
        // an outline to move.
        const bool inside = x >= 10 && x < 30 && y >= 8 && y < 22;
        uint32_t v = (inside ? 0xFF000000u : 0u) | uint32_t(x * 5) << 8;
        l->color_db->pb_put(y + l->content_top, x + l->content_left, 1, &v);
      }
    // Makes the layer the current target, so the command warps it instead of the document's own
    // pixels.
    set_floating_picture(doc, l);
    std::vector<uint32_t> masks;
    for (short y = 0; y < 30; ++y)
      for (short x = 0; x < 40; ++x)
        masks.push_back(l->color_db->GetPixel(y + l->content_top, x + l->content_left) >> 24);
    Values(kWarpBulge, 2, 0.9);
    perform_scaling(Keep);
    ASSERT_EQ(Frames(), 1);
    // Compares nothing but the top byte, the mask. Colours may change in both cases; without the
    // preference at least one mask byte has to differ.
    bool same = true;
    for (short y = 0; y < 30; ++y)
      for (short x = 0; x < 40; ++x)
        same = same && (l->color_db->GetPixel(y + l->content_top, x + l->content_left) >> 24) ==
                           masks[size_t(y * 40 + x)];
    EXPECT_EQ(same, c.outline_kept);
    undo(false);
    // The document must let go of the layer before it is unlinked and disposed, or it would keep a
    // pointer to freed memory.
    doc->current_layer = nullptr;
    remqueue(l);
    dispose_picture(l);
  }
}

std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_quick_warp(kHandlerPrintText, reader.get(), &header, nullptr, false));
  // The shared output pointer is cleared before the stream closes, so nothing can print to a
  // closed file. Closing also brings text and size up to date, so the string is built after it,
  // and the buffer is then released with free.
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

TEST_F(QuickWarpCommand, TheScriptStepClampsItsTextAndKeepsWhatItRecorded) {
  script_handler const handlers[] = {proc_quick_warp};
  ASSERT_TRUE(initialize_scripts(handlers));
  const keyword_entry& e = script_tables()->kw_table[size_t(find_keyword("quick_warp"))];
  // Text values out of range are brought to the nearest limit, not refused: type 9 becomes 4 and
  // power 50 becomes 20. A missing keyword does refuse the line, and then nothing is written.
  struct Case {
    const char* line;
    const char* printed;  // null: refused
  } const cases[] = {
      {" type 3 power 2 angle_factor 0.5\r", "quick_warp type 3 power    2.00000 angle_factor    0.50000\n"},
      {" type 9 power 0 angle_factor -4\r", "quick_warp type 4 power    0.00391 angle_factor    0.00391\n"},
      {" type 0 power 50 angle_factor 1\r", "quick_warp type 0 power   20.00000 angle_factor    1.00000\n"},
      {" type 0 power 2\r", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    char* cursor = line.data();
    auto writer = open_memory_writer(false);
    const bool read = e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false);
    if (!c.printed) {
      EXPECT_FALSE(read);
      EXPECT_TRUE(bytes_of(*writer).empty());
      continue;
    }
    ASSERT_TRUE(read);
    ASSERT_EQ(bytes_of(*writer).size(), 18u);
    EXPECT_EQ(Printed(bytes_of(*writer)), c.printed);
  }
  // A negative swirl recorded by a run plays back as it was and is recorded again unchanged.
  Values(kWarpSwirl, 0, -3.5);
  recording = open_memory_writer(true);
  perform_scaling(Keep);
  const Bytes recorded = bytes_of(*recording);
  ASSERT_EQ(recorded.size(), 18u);
  EXPECT_EQ(Printed(recorded), "quick_warp type 3 power    0.00000 angle_factor   -3.50000\n");
  const std::vector<uint32_t> swirled = All();
  undo(false);
  // Different settings and a fresh writer: the pixels and bytes below can match only if playback
  // takes type, power and angle from the token. Power 0 and angle -3.5 also show that playback
  // does not apply the limits used for text.
  Values(kWarpSphere, 2, 2);
  recording = open_memory_writer(true);
  auto reader = open_memory_reader(recorded);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_quick_warp(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  EXPECT_EQ(All(), swirled);
  EXPECT_EQ(bytes_of(*recording), recorded);
  EXPECT_EQ(quick_warp_state().refl_pow_recip, 0.0) << "a power of 0 has no reciprocal";
  terminate_scripts();
}

}  // namespace
}  // namespace effecttest
