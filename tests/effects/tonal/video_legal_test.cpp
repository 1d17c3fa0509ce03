// Video Legal Colors: the integer root's estimates and Newton step, greys always legal, NTSC's
// saturated red scaled to 181, the systems 0 and 3 taken as NTSC, limiting in place, nothing done
// without tables; the command over a document with one undo step, the mask bytes kept, a stop that
// leaves nothing, the tables gone after the run; the token and its line; the dialog's pop-up; the
// pane in NTSC and PAL as the reference images show it.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "TestPaths.h"
#include "app/effects/EffectCommands.h"
#include "app/effects/PreviewPane.h"
#include "effects/tonal/VideoLegal.h"
#include "effects/tonal/VideoLegalTables.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "effects/headless_dialogs.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "effects/tonal_document.h"

namespace effecttest {
namespace {

// These must match the item numbers in the dialog resource: 1 and 2 close the dialog, 5 is the
// pop-up.
constexpr int kOk = 1, kCancel = 2, kSystemItem = 5;

// Scope guard for the limiter's global tables. There is one shared set, so two guards must not
// overlap: the inner one's destructor would take the tables from the outer one.
struct Tables {
  explicit Tables(short system) {
    // A non-fatal check, because GoogleTest's ASSERT macros return from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(init_video_legal_tables());
    build_video_legal_tables(system);
  }
  ~Tables() { dispose_video_legal_tables(); }
};

// Limits a row of one pixel. It needs live tables: without them the limiter writes nothing and the
// result is the initial 0.
uint32_t Limited(uint32_t p) {
  uint32_t out = 0;
  enforce_video_legal_colors(&p, &out, 1);
  return out;
}

// Saturated and pale colours across, darker down, a mask byte in every pixel.
uint32_t Sample(int x, int y) {
  // Red climbs from 0 to 255 as x goes from 0 to 59 while green falls, and blue wraps at 256. Keep
  // x within 0 to 59, since beyond that 59 - x turns negative before the unsigned cast.
  const uint32_t r = uint32_t(x * 255 / 59), g = uint32_t((59 - x) * 255 / 59),
                 b = uint32_t((x * 7 + y * 13) & 0xFF);
  // Dims red and green only. Row 10 gives 225, so pixel (59, 10) has red 225, green 0 and blue
  // (413 + 130) & 0xFF = 31. The subtraction is unsigned, so y must not pass 85.
  const uint32_t dim = 255 - uint32_t(y * 3);
  return uint32_t((x + y) & 0xFF) << 24 | (r * dim / 255) << 16 | (g * dim / 255) << 8 | b;
}

TEST(VideoLegalLimiter, TheRootIsItsEstimateAfterOneNewtonStep) {
  struct Case {
    long x;
    short root;
  } const cases[] = {{10000, 100}, {1000000, 1000}, {3, 2}, {0, 0}, {-7, 0}, {1, 1}, {26817061, 5179}};
  // The roots are rounded, not cut off: 3 has root 1.73 and gives 2, and 26817061 has root 5178.52
  // and gives 5179. Negative input gives 0.
  for (const Case& c : cases) EXPECT_EQ(sqrt32(c.x), c.root) << c.x;
  // Walks 1, 4, 13, 40 and so on. The bound keeps the last step x * 3 + 1 inside 32 bits, for
  // platforms where long is no wider.
  for (long x = 1; x < 0x7FFFFFFF / 3; x = x * 3 + 1) {
    const double root = std::sqrt(double(x));
    EXPECT_LE(std::abs(sqrt32(x) - root), 1.0) << x;
  }
}

TEST(VideoLegalLimiter, GreysAreLegalAndSaturatedRedIsScaledDown) {
  for (short system : {kVideoNtsc, kVideoPal}) {
    SCOPED_TRACE(system);
    Tables tables(system);
    for (uint32_t v = 0; v < 256; ++v) {
      // The XOR makes the top byte differ from the grey value, so a limiter that filled it from a
      // colour channel would fail.
      const uint32_t grey = (v ^ 0x5A) << 24 | v << 16 | v << 8 | v;
      ASSERT_EQ(Limited(grey), grey) << v;
    }
  }
  // Built only after the loop's guards have gone out of scope and released the shared tables.
  Tables ntsc(kVideoNtsc);
  EXPECT_EQ(Limited(0x7FFF0000u), 0x7FB50000u) << "red 255 becomes 181, the top byte stays";
}

TEST(VideoLegalLimiter, SystemsOtherThanPalAreNtscAndRowsMayBeLimitedInPlace) {
  // Every third row of 40 gives 14 rows of 60, or 840 pixels, which fits the limiter's short
  // count.
  std::vector<uint32_t> colours;
  for (int y = 0; y < 40; y += 3)
    for (int x = 0; x < 60; ++x) colours.push_back(Sample(x, y));
  // Each call builds tables for its system and drops them on return, so no call sees the tables of
  // the one before.
  auto limit = [&](short system) {
    Tables tables(system);
    std::vector<uint32_t> out(colours.size());
    enforce_video_legal_colors(colours.data(), out.data(), short(colours.size()));
    std::vector<uint32_t> in_place = colours;
    enforce_video_legal_colors(in_place.data(), in_place.data(), short(in_place.size()));
    EXPECT_EQ(in_place, out) << "in place as into another row";
    return out;
  };
  const std::vector<uint32_t> ntsc = limit(kVideoNtsc), pal = limit(kVideoPal);
  EXPECT_NE(ntsc, colours) << "some sample colours are illegal";
  EXPECT_NE(pal, ntsc) << "the systems differ";
  EXPECT_EQ(limit(0), ntsc);
  EXPECT_EQ(limit(3), ntsc);
  for (size_t i = 0; i < colours.size(); ++i) {
    ASSERT_EQ(ntsc[i] >> 24, colours[i] >> 24);
    for (int shift : {0, 8, 16})
      ASSERT_LE(ntsc[i] >> shift & 0xFF, colours[i] >> shift & 0xFF) << "only darker";
  }

  // Without tables the limiter and the builder do nothing.
  dispose_video_legal_tables();
  build_video_legal_tables(kVideoNtsc);
  // The output starts with a recognisable pattern, so any write by the limiter would show.
  uint32_t red = 0x00FF0000u, out = 0x12345678u;
  enforce_video_legal_colors(&red, &out, 1);
  EXPECT_EQ(out, 0x12345678u);
}

// Fills the document with the sample colours and keeps a copy of the global settings, which
// outlive a test and would otherwise leak into the next one.
class VideoLegalTest : public TonalDocument {
 protected:
  void SetUp() override {
    TonalDocument::SetUp();
    settings = effects::video_legal_settings();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, Sample(x, y));
  }
  void TearDown() override {
    effects::video_legal_settings() = settings;
    TonalDocument::TearDown();
  }
  // Works out the result pixel by pixel, independently of the command's own loop. It builds and
  // disposes the shared tables, so call it only when nothing else is using them.
  std::vector<uint32_t> Expected(const std::vector<uint32_t>& before, short system) {
    Tables tables(system);
    std::vector<uint32_t> out(before.size());
    for (size_t i = 0; i < before.size(); ++i) out[i] = Limited(before[i]);
    return out;
  }
  effects::VideoLegalSettings settings;
};

TEST_F(VideoLegalTest, EachSystemLimitsTheDocumentUnderOneUndoStep) {
  for (short system : {kVideoNtsc, kVideoPal}) {
    SCOPED_TRACE(system);
    const std::vector<uint32_t> before = All();
    effects::video_legal_settings().system = system;
    effects::do_video_legal(1);
    EXPECT_EQ(All(), Expected(before, system)) << "each pixel limited, its mask byte kept";
    ASSERT_EQ(Frames(), 1);
    EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 66);
    EXPECT_FALSE(video_legal_tables_ready()) << "the tables live for one run";
    // Puts the original colours back, so the PAL pass starts from the same image and again finds a
    // single frame.
    undo(true);
    EXPECT_EQ(All(), before);
  }
}

TEST_F(VideoLegalTest, AStopLeavesTheImageTheUndoListAndTheScriptAsTheyWere) {
  // Needed even though no token is expected: Tokens() reads the recording that Scripts() opens.
  script_handler const handlers[] = {effects::proc_video_legal};
  Scripts(handlers);
  const std::vector<uint32_t> before = All();
  log.stopAfter = 5;
  effects::do_video_legal(1);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(Tokens().empty());
  EXPECT_FALSE(video_legal_tables_ready());
}

TEST_F(VideoLegalTest, TheTokenPrintsParsesAndPlaysBackToTheSamePixels) {
  script_handler const handlers[] = {effects::proc_video_legal};
  Scripts(handlers);
  const std::vector<uint32_t> before = All();
  effects::video_legal_settings().system = kVideoPal;
  effects::do_video_legal(1);
  const std::vector<uint32_t> after = All();
  const Bytes recorded = bytes_of(*recording);
  // Big-endian layout: token number 66 in two bytes, two zero bytes, a four-byte length of 10 that
  // counts the 8-byte header, then the system in two bytes, here 2 for PAL.
  EXPECT_EQ(recorded, (Bytes{0, 66, 0, 0, 0, 0, 0, 10, 0, 2}));
  EXPECT_EQ(Print(recorded), "enforce_video_legal system 2\n");
  EXPECT_EQ(Parse("enforce_video_legal system 2\r"), recorded);
  // A line takes 1 or 2, a number beyond at the nearest end.
  EXPECT_EQ(Parse("enforce_video_legal system 3\r"), recorded);
  EXPECT_EQ(Parse("enforce_video_legal system 0\r"), (Bytes{0, 66, 0, 0, 0, 0, 0, 10, 0, 1}));
  // Refused in turn: no system at all, a number too many, and a number without the word before it.
  for (const char* bad :
       {"enforce_video_legal\r", "enforce_video_legal system 1 2\r", "enforce_video_legal 2\r"})
    EXPECT_TRUE(Parse(bad).empty()) << bad;
  undo(true);
  // Set to the other system, so playback can only reach PAL through the token's own value.
  effects::video_legal_settings().system = kVideoNtsc;
  ASSERT_TRUE(Play(recorded));
  EXPECT_EQ(effects::video_legal_settings().system, kVideoPal);
  EXPECT_EQ(All(), after);
  undo(true);
  // A token from elsewhere naming another system limits as NTSC does.
  ASSERT_TRUE(Play(Bytes{0, 66, 0, 0, 0, 0, 0, 10, 0, 3}));
  // Playback does not clamp as the text parser does: 3 in a text line becomes 2, PAL, while 3 in a
  // token reaches the limiter and is taken as NTSC.
  EXPECT_EQ(All(), Expected(before, kVideoNtsc));
}

class VideoLegalDialogTest : public VideoLegalTest {
 protected:
  void SetUp() override {
    VideoLegalTest::SetUp();
    // The resource folder has to be set before the headless dialogs are created, as they load from
    // the program's resource file.
    Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
    dialogs = std::make_unique<HeadlessDialogs>();
    ASSERT_TRUE(dialogs->ready()) << "the program's resource file is missing";
  }
  void TearDown() override {
    // The dialogs go first, while the resource folder and the document they were used with still
    // exist.
    dialogs.reset();
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
    VideoLegalTest::TearDown();
    FcConfigSetCurrent(nullptr);
  }
  std::unique_ptr<HeadlessDialogs> dialogs;
};

TEST_F(VideoLegalDialogTest, ThePopupChoosesTheSystemAndCancelPutsItBack) {
  struct Case {
    const char* name;
    int closing;
    short kept;
  } const cases[] = {{"OK", kOk, kVideoPal}, {"Cancel", kCancel, kVideoNtsc}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both passes start from NTSC, so PAL after OK proves the choice was kept and NTSC after
    // Cancel proves it was put back.
    effects::video_legal_settings().system = kVideoNtsc;
    const std::vector<uint32_t> before = All();
    // The scripted user hits the pop-up, has its value set to 2, which is PAL, and then hits the
    // closing item.
    platform::DialogAnswer answer = platform::DialogAnswer::hit(kSystemItem, effects::kVideoLegalDialog);
    answer.looks.emplace_back(0, [](platform::Dialog& d) { d.setItemValue(kSystemItem, 2); });
    answer.thenHit(c.closing);
    dialogs->host.script().push(answer);
    CMDVideoLegalColors(CMDParams(0, 0, true));
    dialogs->host.script().clear();
    EXPECT_EQ(effects::video_legal_settings().system, c.kept);
    EXPECT_EQ(All(), c.closing == kOk ? Expected(before, kVideoPal) : before);
    EXPECT_FALSE(video_legal_tables_ready());
    // Only OK leaves a frame to undo; after Cancel the image is already the original.
    if (c.closing == kOk) undo(true);
  }
}

TEST_F(VideoLegalDialogTest, ThePaneShowsEachSystemAsTheReferenceDoes) {
  for (short system : {kVideoNtsc, kVideoPal}) {
    SCOPED_TRACE(system);
    const Rect area{0, 0, kHeight, kWidth};
    // Rect runs top, left, bottom, right, so this pane is 30 rows by 50 columns, the size checked
    // below.
    const Rect pane{10, 10, 40, 60};
    ASSERT_TRUE(preview_init(nullptr, doc, &area, &pane, false, false, false));
    picture* pic = nullptr;
    Rect shown{};
    effect_dialog_kit().preview_clip_rect(&pic, &shown, false);
    ASSERT_EQ(pic, doc);
    {
      // The effect is called directly here, not through the command, so the test has to supply the
      // tables itself.
      Tables tables(system);
      ASSERT_TRUE(effects::video_legal(pic, &shown, system, false, true));
    }
    const std::vector<uint32_t>& seen = preview_displayed();
    ASSERT_EQ(seen.size(), size_t(30 * 50));
    // The pixels are copied out before preview_term(), since seen only refers to the preview's
    // buffer. Alpha is forced to opaque so the samples' varying mask bytes stay out of the
    // comparison.
    platform::Surface got(50, 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 50; ++x) got.row(y)[x] = 0xFF000000u | seen[size_t(y * 50 + x)];
    preview_term();
    const std::string reference =
        TestDataDir() + (system == kVideoNtsc ? "/video_legal_ntsc_pane.png" : "/video_legal_pal_pane.png");
    // With this variable set, the run writes the reference images and skips the comparison.
    if (std::getenv("JOT_WRITE_REFERENCES")) {
      std::string error;
      ASSERT_TRUE(platform::writePng(got, reference, error)) << error;
      continue;
    }
    const platform::ImageCompareResult same = platform::compareWithReference(got, reference);
    EXPECT_TRUE(same.same) << same.message;
  }
  EXPECT_EQ(Frames(), 0) << "a preview changes nothing";
}

}  // namespace
}  // namespace effecttest
