// Make Fractal Pattern: the spectrum's amplitudes and band, the transform against the sum it
// stands for, patterns that repeat from one seed and tile without a seam, the sizes the memory
// allows, the dialog's OK and Cancel, the new document, and token 146 in its full and short forms.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "app/effects/EffectDialogs.h"
#include "effects/effect_document.h"
#include "effects/esoterica/FractalPattern.h"
#include "effects/headless_dialogs.h"
#include "raster/RandomStreams.h"
#include "raster/math/FixedMath.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace effecttest {
namespace {

using platform::DialogAnswer;

// Reseeds the shared random stream before the call, so equal arguments give equal patterns
// whatever ran earlier. A refused call is reported as a test failure and still returns the buffer,
// filled with zeros.
std::vector<uint32_t> Pattern(int n, short mode, int32_t seed, float F = 1, float T = 1, float S = 0,
                              float p = -1.5f) {
  rnd_seed() = seed;
  std::vector<uint32_t> out(size_t(n) * size_t(n), 0);
  EXPECT_TRUE(make_fractal(p, F, 0, T, S, short(n), nullptr, true, out.data(), mode));
  return out;
}

// Checks the transform against a direct double precision sum: output (x, y) is the sum of in(u, v)
// times e^(+2*pi*i*(ux + vy)/n), divided by n. The sign of the exponent and the scale are both
// part of what is pinned down.
TEST(FractalPattern, TheTransformIsTheScaledSumOfItsFormula) {
  int const n = 64;
  std::vector<std::complex<float>> in(size_t(n * n));
  rnd_seed() = 4711;
  for (auto& c : in) c = {float(FixRand()) / 65536 - 0.5f, float(FixRand()) / 65536 - 0.5f};
  std::vector<std::complex<float>> out = in;
  ASSERT_TRUE(fractal_transform(out.data(), n, true));
  double worst = 0;
  // Each output costs 4096 terms, so a grid of 10 rows by 13 columns is sampled. The steps 7 and 5
  // share no factor with 64, which mixes odd and even positions.
  for (int y = 0; y < n; y += 7)
    for (int x = 0; x < n; x += 5) {
      std::complex<double> sum = 0;
      for (int v = 0; v < n; ++v)
        for (int u = 0; u < n; ++u) {
          double const a = 2 * std::numbers::pi * double(u * x + v * y) / n;
          sum += std::complex<double>(in[size_t(v * n + u)]) * std::polar(1.0, a);
        }
      // Dividing by n, the square root of the n * n terms, keeps the total energy of the input.
      // Dividing by n * n would make the expected values 64 times too small.
      sum /= n;
      worst = std::max(worst, std::abs(sum - std::complex<double>(out[size_t(y * n + x)])));
    }
  EXPECT_LT(worst, 1e-4);
}

// With power -1.5 the amplitude at radius r is r^-2, so the exponent is the power less a half. For
// (3, 4) the radius is 5 and the amplitude 0.04. The mean at index 0 has no radius to raise, and
// is expected to have length 1 with equal parts.
TEST(FractalPattern, DefaultsGiveEveryFrequencyButTheMeanTheAmplitudeOfThePower) {
  int const n = 64;
  std::vector<std::complex<float>> s(size_t(n * n));
  ASSERT_TRUE(fractal_spectrum(-1.5f, 1, 0, 1, 0, n, s.data(), true));
  EXPECT_FLOAT_EQ(s[0].real(), 0.70710677f);
  EXPECT_FLOAT_EQ(s[0].imag(), 0.70710677f);
  for (auto [ky, kx] : {std::pair{0, 1}, std::pair{3, 4}, std::pair{-5, 12}, std::pair{20, -31}}) {
    // Negative frequencies sit in the upper half of each axis: with n = 64, -5 is row 59 and -31
    // is column 33.
    int const i = (ky + n) % n, j = (kx + n) % n;
    // The radius is taken from quick_length, a 16.16 value, and the 2 percent tolerance scales
    // with the amplitude because the amplitudes differ by orders of magnitude.
    double const r = double(quick_length(short(ky), short(kx))) / 65536.0;
    EXPECT_NEAR(std::abs(s[size_t(i * n + j)]), std::pow(r, -2.0), std::pow(r, -2.0) * 0.02)
        << ky << "," << kx;
  }
}

TEST(FractalPattern, OneSeedOnePatternAndTheNextCallAnother) {
  std::vector<uint32_t> const a = Pattern(64, kFractalGrey, 99);
  std::vector<uint32_t> const b = Pattern(64, kFractalGrey, 99);
  EXPECT_EQ(a, b);
  std::vector<uint32_t> c(a.size());
  // Calls make_fractal directly, since Pattern would set the seed back to 99 and give the same
  // picture again.
  ASSERT_TRUE(make_fractal(-1.5f, 1, 0, 1, 0, 64, nullptr, true, c.data(), kFractalGrey));
  EXPECT_NE(a, c) << "the random stream goes on";
  // A thinness and a feature size of 0 are no stretch and no band.
  EXPECT_EQ(Pattern(64, kFractalGrey, 99, 0, 0), a);
}

TEST(FractalPattern, ThePatternTilesWithoutASeam) {
  int const n = 128;
  std::vector<uint32_t> const g = Pattern(n, kFractalGrey, 5);
  // The low byte is enough here because grey mode writes the same value to red, green and blue.
  auto grey = [&](int x, int y) { return int(g[size_t(y * n + x)] & 0xFF); };
  double inside = 0, across = 0;
  for (int x = 0; x < n; ++x) {
    across += std::abs(grey(x, 0) - grey(x, n - 1)) + std::abs(grey(0, x) - grey(n - 1, x));
    inside += std::abs(grey(x, 60) - grey(x, 61)) + std::abs(grey(60, x) - grey(61, x));
  }
  // Both sums cover 256 pixel pairs. The added 2 * n permits one grey level per pair, so a very
  // smooth pattern with an inside sum near 0 does not fail on rounding.
  EXPECT_LT(across, 2 * inside + 2 * n);
}

// A feature size of 0.001 leaves no frequency in the band, and the result must be opaque black
// even in slopes mode. The edges 100, no power of two, and 4096 are refused with one alert each.
TEST(FractalPattern, ABandThatKeepsNothingLeavesBlackAndBadSizesAreRefused) {
  std::vector<uint32_t> const empty = Pattern(64, kFractalSlopes, 1, 0.001f);
  for (uint32_t v : empty) ASSERT_EQ(v, 0xFF000000u);
  std::vector<uint32_t> buffer(100 * 100);
  PictureHooks hooks;
  std::vector<short> alerts;
  // The hook is a lambda without captures, so it reaches the test's vector through a static
  // pointer. The pointer is cleared at the end because the vector dies with the test.
  static std::vector<short>* seen = nullptr;
  seen = &alerts;
  hooks.stop_alert = [](short id) { seen->push_back(id); };
  ScopedHook<PictureHooks> scoped{picture_hooks(), hooks};
  EXPECT_FALSE(make_fractal(-1.5f, 1, 0, 1, 0, 100, nullptr, true, buffer.data(), kFractalGrey));
  // The buffer has room for 10000 pixels, far fewer than 4096 * 4096, so the refusal has to come
  // before any pixel is written.
  EXPECT_FALSE(make_fractal(-1.5f, 1, 0, 1, 0, 4096, nullptr, true, buffer.data(), kFractalGrey));
  EXPECT_EQ(alerts, (std::vector<short>{kAlertFractalNoMemory, kAlertFractalNoMemory}));
  seen = nullptr;
}

// All three pictures start from seed 7 and therefore share one height field, which is what lets
// them be compared pixel by pixel.
TEST(FractalPattern, OutputModesWriteGreyDirectionAndSlopes) {
  std::vector<uint32_t> const grey = Pattern(64, kFractalGrey, 7);
  std::vector<uint32_t> const direction = Pattern(64, kFractalDirection, 7);
  std::vector<uint32_t> const slopes = Pattern(64, kFractalSlopes, 7);
  int greyOnly = 0, sameGreen = 0;
  for (size_t i = 0; i < grey.size(); ++i) {
    uint32_t const g = grey[i] & 0xFF;
    greyOnly += (grey[i] >> 16 & 0xFF) == g && (grey[i] >> 8 & 0xFF) == g;
    EXPECT_EQ(direction[i] & 0xFFFF, grey[i] & 0xFFFF) << "green and blue stay the height";
    // The shift keeps the top two bytes, so the alpha is compared together with the red.
    EXPECT_EQ(direction[i] >> 16, slopes[i] >> 16) << "the same direction in red";
    sameGreen += (slopes[i] >> 8 & 0xFF) == g;
  }
  EXPECT_EQ(greyOnly, int(grey.size()));
  // Some slopes equal the height by chance, so up to a quarter of the 4096 pixels, 1023 of them,
  // may match.
  EXPECT_LT(sameGreen, int(grey.size()) / 4) << "slopes are no height";
}

// The flags stand for the edges 128, 256, 512, 1024 and 2048. An edge whose flag is off is
// answered with 256. The rows bracket the limit: 30000000 bytes are about 7 per pixel at 2048 and
// too few, 1000000 are about 15 per pixel at 256 and enough.
TEST(FractalPattern, SizesTheMemoryCannotHoldFallBackTo256) {
  struct Case {
    uint64_t memory;
    short edge, answer;
    bool enabled[5];
  } const cases[] = {
      {100000000, 2048, 2048, {true, true, true, true, true}},
      {30000000, 2048, 256, {true, true, true, true, false}},
      {30000000, 1024, 1024, {true, true, true, true, false}},
      {5000000, 1024, 256, {true, true, true, false, false}},
      {1000000, 512, 256, {true, true, false, false, false}},
      {1000000, 128, 128, {true, true, false, false, false}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.memory);
    bool enabled[5] = {};
    EXPECT_EQ(fractal_sizes(c.memory, c.edge, enabled), c.answer);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(enabled[i], c.enabled[i]) << (128 << i);
  }
}

// Runs the command without an application: the hooks supply a blank document and catch the
// finished one in `made`. The settings are global, so each test starts from the defaults and puts
// the earlier values back.
class FractalCommandTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    ASSERT_TRUE(dialogs.ready());
    saved = fractal_settings();
    fractal_settings() = FractalSettings{};
    // Static members outlive a test, so leftovers from the one before are reset here.
    made = nullptr;
    opens = 0;
    effects_hooks().new_pattern_document = [](short n) {
      return make_picture(n, n, TKVStringUTF8(), 0x00FFFFFF, false);
    };
    // Takes ownership of the document it is handed and frees the previous one, so `made` is the
    // latest.
    effects_hooks().open_new_document = [](canvas* d) {
      ++opens;
      if (made) delete made;
      made = d;
      return true;
    };
  }
  void TearDown() override {
    delete made;
    made = nullptr;
    fractal_settings() = saved;
    EffectDocument::TearDown();
  }
  // Prints a recorded token as script text. The header is read first because the handler gets it
  // as a separate argument and expects the reader to stand behind it.
  static std::string Printed(Bytes const& bytes) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    script_output_file() = out;
    auto reader = open_memory_reader(bytes);
    token_header h{};
    EXPECT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), 0);
    EXPECT_TRUE(proc_make_fractal_texture(kHandlerPrintText, reader.get(), &h, nullptr, false));
    script_output_file() = nullptr;
    // open_memstream guarantees the pointer and size after a flush or close, so the stream is
    // closed before the string is built. The buffer then belongs to the caller and is freed here.
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
  }
  // Takes the line by value because the handler needs a writable char cursor. The bytes are
  // returned even when parsing fails, so callers look at `ok` first.
  static Bytes Parsed(std::string line, bool* ok) {
    char* cursor = line.data();
    auto writer = open_memory_writer(false);
    *ok = proc_make_fractal_texture(kHandlerParseText, writer.get(), nullptr, &cursor, false);
    return bytes_of(*writer);
  }
  static bool Play(Bytes const& bytes) {
    auto reader = open_memory_reader(bytes);
    token_header h{};
    EXPECT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), 0);
    return proc_make_fractal_texture(kHandlerPlayBack, reader.get(), &h, nullptr, false);
  }

  static inline canvas* made = nullptr;
  static inline int opens = 0;
  FractalSettings saved;
  HeadlessDialogs dialogs;
};

TEST_F(FractalCommandTest, OkMakesTheChosenSizeAndCancelPutsTheSettingsBack) {
  script_handler const handlers[] = {proc_make_fractal_texture};
  ASSERT_TRUE(initialize_scripts(handlers));
  recording = open_memory_writer(true);
  // 512 is set beforehand so that a Cancel which kept the new choice would show.
  fractal_settings().fr_edge = 512;
  // The answers are queued before the dialog runs: item 12 is pressed, then item 2 cancels. Later
  // item 9 picks the edge 128 and item 1 confirms.
  dialogs.host.script().push(DialogAnswer::hit(12, kFractalDialog).thenHit(2));
  EXPECT_FALSE(do_fractal(fractal_dialog));
  EXPECT_EQ(fractal_settings().fr_edge, 512);
  EXPECT_EQ(opens, 0);
  EXPECT_TRUE(bytes_of(*recording).empty());

  dialogs.host.script().push(DialogAnswer::hit(9, kFractalDialog).thenHit(1));
  EXPECT_TRUE(do_fractal(fractal_dialog));
  EXPECT_EQ(fractal_settings().fr_edge, 128);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->width, 128);
  // The blank document is filled with 0x00FFFFFF, so a top byte of 0xFF proves that the pattern
  // was written into it.
  EXPECT_EQ(made->color_db->GetPixel(5, 5) >> 24, 0xFFu);
  Bytes const token = bytes_of(*recording);
  // The sliders hold their values to their steps.
  EXPECT_NEAR(fractal_settings().fr_coeff, -1.5, 0.001);
  std::string const printed = Printed(token);
  // The comparison stops after "-1" because the slider may leave the power slightly off -1.5,
  // which changes the printed decimals.
  EXPECT_EQ(printed.substr(0, 38), "make_fractal_texture edge 128 power -1");
  EXPECT_NE(printed.find("feature_size  1.00000 softness  0.00000 angle 0 thinness  1.00000\n"),
            std::string::npos);
  terminate_scripts();
}

// Parsing clamps instead of refusing: edge 9000 becomes 2048, power -2.5 becomes -2 and softness
// -1 becomes 0. Angle 1.0 is stored as 16.16 and prints as 65536. Angle and thinness may be left
// out and are then 0, while a missing feature size or an unknown word fails the line.
TEST_F(FractalCommandTest, TokenParsesClampsPlaysBackAndAFailureRecordsNothing) {
  script_handler const handlers[] = {proc_make_fractal_texture};
  ASSERT_TRUE(initialize_scripts(handlers));
  struct Case {
    std::string line;
    bool ok;
    std::string printed;
  } const cases[] = {
      {" edge 64 power -2.5 feature_size 0.5 softness 0.25 angle 1.0 thinness 0.5\r", true,
       "make_fractal_texture edge 64 power -2.00000 feature_size  0.50000 softness  0.25000 angle 65536 "
       "thinness  0.50000\n"},
      {" edge 100 power -1 feature_size 0.5 softness 0\r", true,
       "make_fractal_texture edge 100 power -1.00000 feature_size  0.50000 softness  0.00000 angle 0 "
       "thinness  0.00000\n"},
      {" edge 9000 power 1 feature_size 2 softness -1\r", true,
       "make_fractal_texture edge 2048 power  0.00000 feature_size  1.00000 softness  0.00000 angle 0 "
       "thinness  0.00000\n"},
      {" edge 64 power -1\r", false, ""},
      {" edge 64 power -1 feature_size 0.5 softness 0 colour 3\r", false, ""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.line);
    bool ok = false;
    Bytes const bytes = Parsed(c.line, &ok);
    EXPECT_EQ(ok, c.ok);
    if (ok) {
      EXPECT_EQ(Printed(bytes), c.printed);
    }
  }

  // A line without thinness plays back as no stretch instead of dividing by it.
  bool ok = false;
  recording = open_memory_writer(true);
  EXPECT_TRUE(Play(Parsed(" edge 64 power -1.5 feature_size 0 softness 0\r", &ok)));
  EXPECT_EQ(fractal_settings().fr_thinness, 0.0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->width, 64);
  EXPECT_FALSE(bytes_of(*recording).empty()) << "recorded again";

  // No document to fill: nothing recorded, the playback stops.
  recording = open_memory_writer(true);
  // Replaces the hook installed by SetUp, which sets it again for the next test.
  effects_hooks().new_pattern_document = [](short) -> canvas* { return nullptr; };
  EXPECT_FALSE(Play(Parsed(" edge 64 power -1.5 feature_size 1 softness 0\r", &ok)));
  EXPECT_TRUE(bytes_of(*recording).empty());
  terminate_scripts();
}

}  // namespace
}  // namespace effecttest
