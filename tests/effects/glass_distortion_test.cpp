// Glass Distortion's command: the dialog's box and Cancel that puts every setting back but the
// mean slope its preview measured, one Undo step, and the glass_distortion step in its three
// lengths: printed, parsed (map 3 comes back as 2), played back and listed.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ListedRows.h"
#include "ScopedRestore.h"
#include "app/effects/EffectDialogs.h"
#include "effect_document.h"
#include "effects/glass/GlassDistortion.h"
#include "effects/glass/GlassMap.h"
#include "headless_dialogs.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace effecttest {
namespace {

class GlassDistortionTest : public EffectDocument {
 protected:
  ScopedRestore<GlassSettings> savedSettings{glass_settings()};
  void SetUp() override {
    EffectDocument::SetUp();
    glass_settings() = GlassSettings{};
    // A luminance ramp: the map has a slope everywhere.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t v = uint32_t(x * 4) & 0xFF;
        Put(x, y, v << 16 | v << 8 | v);
      }
  }
};

std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_glass_distortion(kHandlerPrintText, reader.get(), &header, nullptr, false));
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

const std::string kTabs(10, '\t');

TEST_F(GlassDistortionTest, TheStepParsesPrintsAndPlaysBackInItsThreeLengths) {
  script_handler const handlers[] = {proc_glass_distortion};
  ASSERT_TRUE(initialize_scripts(handlers));
  const keyword_entry& e = script_tables()->kw_table[size_t(find_keyword("glass_distortion"))];
  struct Case {
    const char* line;
    std::string printed;
  } const cases[] = {
      {" scale 2 using 3 normalize 0 nsamples 4\r",
       "glass_distortion scale    2.00000 using 3 normalize    0.00000 nsamples 4" + kTabs +
           " inv 0 direc  0.0000 quality 1 soften     0.00 map 1 behind 0\n"},
      // Map 3 is not in the text form's range: it comes back as 2; the amount up to 10000 stays.
      {" scale 20000 using 1 normalize 12.5 nsamples 30 inv 1 direc 1.5 quality 2 soften 3 map 3 behind 1\r",
       "glass_distortion scale 10000.00000 using 1 normalize   12.50000 nsamples 20" + kTabs +
           " inv 1 direc  1.5000 quality 2 soften     3.00 map 2 behind 1\n"},
      {" scale 1 using 1 normalize 0 nsamples 1 inv 0 direc 0 quality 2 soften 3 map 1\r",
       "glass_distortion scale    1.00000 using 1 normalize    0.00000 nsamples 1" + kTabs +
           " inv 0 direc  0.0000 quality 2 soften     3.00 map 1 behind 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    char* cursor = line.data();
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false));
    const Bytes bytes = bytes_of(*writer);
    ASSERT_EQ(bytes.size(), 36u) << "always written whole";
    EXPECT_EQ(Printed(bytes), c.printed);
  }
  for (const char* bad : {" scale 2 using 3\r", " scale 2 using 3 normalize 0 nsamples 4 inv 1 direc 1\r"}) {
    std::string b = bad;
    char* cursor = b.data();
    auto refused = open_memory_writer(false);
    EXPECT_FALSE(e.handler(kHandlerParseText, refused.get(), nullptr, &cursor, false)) << bad;
    EXPECT_TRUE(bytes_of(*refused).empty()) << bad;
  }

  // The oldest form (fields 1 to 4): no softening, nearest pixels, and with 20 samples the fixed
  // direction; played back on the document, recorded whole.
  auto be32 = [](Bytes& b, uint32_t v) {
    for (int s : {24, 16, 8, 0}) b.push_back(uint8_t(v >> s));
  };
  auto f32 = [&](Bytes& b, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    be32(b, bits);
  };
  Bytes oldest{0, 63, 0, 0, 0, 0, 0, 20};
  f32(oldest, 2.0f);
  oldest.insert(oldest.end(), {0, 3});
  f32(oldest, 0.0f);
  oldest.insert(oldest.end(), {0, 20});
  EXPECT_EQ(Printed(oldest), "glass_distortion scale    2.00000 using 3 normalize    0.00000 nsamples 20" +
                                 kTabs + " inv 0 direc  0.0000 quality 1 soften     0.00 map 1 behind 0\n");
  const std::vector<uint32_t> before = All();
  recording = open_memory_writer(true);
  auto reader = open_memory_reader(oldest);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_glass_distortion(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  const GlassSettings& s = glass_settings();
  EXPECT_EQ(s.map, 2);
  EXPECT_EQ(s.quality, 1);
  EXPECT_EQ(s.soften, 0);
  EXPECT_NE(All(), before) << "the ramp moved";
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextGlassDistortion);
  const Bytes recorded = bytes_of(*recording);
  ASSERT_EQ(recorded.size(), 36u);
  undo(false);
  EXPECT_EQ(All(), before);

  // The script list: amount, source, samples; the longer forms add the box, direction, quality,
  // softness and map, the whole form the box of the image below.
  struct Listing {
    const Bytes& token;
    size_t rows;
  } const listings[] = {{oldest, 3}, {recorded, 9}};
  for (const Listing& l : listings) {
    bool readAll = false;
    const std::vector<ListedRow> rows = RowsOf(proc_glass_distortion, l.token, &readAll);
    EXPECT_TRUE(readAll);
    EXPECT_EQ(rows.size(), l.rows);
  }
  terminate_scripts();
}

class GlassDialogTest : public GlassDistortionTest {
 protected:
  void SetUp() override {
    GlassDistortionTest::SetUp();
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
  }
  void TearDown() override {
    GlassDistortionTest::TearDown();
    FcConfigSetCurrent(nullptr);  // the dialog's texts made a font configuration
  }
  HeadlessDialogs dialogs;
};

TEST_F(GlassDialogTest, CancelPutsTheSettingsBackButTheMeasuredSlope) {
  GlassSettings& s = glass_settings();
  s.using_source = kGlassLuminance;
  s.from_behind = true;
  const Rect all{0, 0, kHeight, kWidth};
  // The box ticked, then Cancel.
  dialogs.host.script().push(platform::DialogAnswer::hit(10, kGlassDialog).thenHit(2));
  EXPECT_FALSE(glass_distortion_dialog(doc, &all, &s));
  dialogs.host.script().clear();
  EXPECT_FALSE(s.inverted);
  EXPECT_TRUE(s.from_behind);
  EXPECT_EQ(s.using_source, kGlassLuminance);
  EXPECT_GT(s.slope_normalizer, 0.0f) << "the preview measured the ramp";
  // The box ticked, then OK.
  dialogs.host.script().push(platform::DialogAnswer::hit(10, kGlassDialog).thenHit(1));
  EXPECT_TRUE(glass_distortion_dialog(doc, &all, &s));
  dialogs.host.script().clear();
  EXPECT_TRUE(s.inverted);
  EXPECT_FLOAT_EQ(s.rscale, 1.0f);
  EXPECT_EQ(s.n_samples, 1);
  EXPECT_EQ(s.soften, 3 << 16);
}

}  // namespace
}  // namespace effecttest
