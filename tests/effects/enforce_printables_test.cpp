// Printable Colors over the shipped four-ink printer: every colour becomes its round trip through
// the separation with the top byte kept, a colour the printer gives back as it is stays, a second
// run maps the colours exactly as once more through the model and gives what the first gave, a separation
// running before the command is left running (one the command set up is ended), one undo step restores
// exactly, the token and its line; the dialog's OK applies and Cancel changes nothing, and its pane shows the
// printable colours as the reference image does.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "TestPaths.h"
#include "app/effects/EffectCommands.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/PreviewPane.h"
#include "colour/ColourHooks.h"
#include "colour/Separation.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "effects/tonal/EnforcePrintables.h"
#include "framework/IndexString.h"
#include "framework/StringTable.h"
#include "headless_dialogs.h"
#include "framework/BundleResources.h"
#include "platform/surfaces/Png.h"
#include "platform/surfaces/ImageCompare.h"
#include "resources/ResourceIds.h"
#include "tonal_document.h"

namespace effecttest {
namespace {

constexpr int kOk = 1, kCancel = 2;

uint32_t RoundTrip(uint32_t pixel) {
  uint32_t inks = 0, back = 0;
  colorconvert(&pixel, &inks, 1);
  colorunconvert(&inks, &back, 1);
  return (pixel & 0xFF000000u) | (back & 0x00FFFFFFu);
}

class EnforcePrintablesTest : public TonalDocument {
 protected:
  void SetUp() override {
    TonalDocument::SetUp();
    InstallFlippers();  // the printer's records come into host order through them
    Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
    colour_hooks().stop_alrt = [](short id) {
      hostLog->alerts.push_back(id);
      return short(1);
    };
    // Saturated hues across, lightness down, the row's number in the top byte of a few pixels.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t r = uint32_t(x * 255 / (kWidth - 1)), g = uint32_t(y * 255 / (kHeight - 1)),
                       b = uint32_t(255 - r);
        Put(x, y, (x % 7 == 0 ? uint32_t(y) << 24 : 0u) | r << 16 | g << 8 | b);
      }
  }
  void TearDown() override {
    separation_terminate();
    colour_hooks() = savedColour;
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
    TonalDocument::TearDown();
  }
  bool Printer() {
    unsigned char printer[256];
    GetIndexString(printer, 1, 190);
    return separation_setup(printer);
  }

  ColourHooks savedColour = colour_hooks();
};

TEST_F(EnforcePrintablesTest, EveryColourBecomesItsRoundTripAndASecondRunKeepsIt) {
  const std::vector<uint32_t> before = All();
  ASSERT_TRUE(Printer());
  std::vector<uint32_t> expected(before.size());
  std::transform(before.begin(), before.end(), expected.begin(), RoundTrip);
  separation_terminate();

  do_enforce_printables(1);
  ASSERT_TRUE(log.alerts.empty());
  const std::vector<uint32_t> once = All();
  EXPECT_EQ(once, expected) << "each pixel's colour round-tripped, its top byte kept";
  EXPECT_NE(once, before) << "the saturated colours lie outside what the printer lays down";

  // A second run maps each colour through the model once more, exactly as the first did: the
  // run keeps no state that could make it drift.
  ASSERT_TRUE(Printer());
  std::vector<uint32_t> again(once.size());
  std::transform(once.begin(), once.end(), again.begin(), RoundTrip);
  separation_terminate();
  do_enforce_printables(1);
  const std::vector<uint32_t> twice = All();
  EXPECT_EQ(twice, again);
  // And twice is once, within a step: the printer's grid inverts its own model, so a printable
  // colour comes back as it went. Only in colours with a channel in its darkest tones, where a
  // whole byte of ink moves the colour by more than a step, may a few channels move further.
  int moved = 0;
  for (std::size_t i = 0; i < once.size(); ++i) {
    EXPECT_EQ(twice[i] >> 24, once[i] >> 24);
    for (int shift : {0, 8, 16}) {
      const int a = int(once[i] >> shift & 0xFF), b = int(twice[i] >> shift & 0xFF);
      if (std::abs(a - b) <= 1) continue;
      ++moved;
      EXPECT_LE(std::abs(a - b), 4) << "pixel " << i;
    }
  }
  EXPECT_LE(moved, int(once.size() * 3 / 100)) << "channels moved by more than a step";
}

TEST_F(EnforcePrintablesTest, AColourThePrinterGivesBackAsItIsStays) {
  ASSERT_TRUE(Printer());
  // Paper's round trip, taken until it stands still: a colour the model reproduces.
  uint32_t still = 0x00FFFFFFu;
  for (int i = 0; i < 20 && RoundTrip(still) != still; ++i) still = RoundTrip(still);
  ASSERT_EQ(RoundTrip(still), still) << "the model settles on a colour it reproduces";
  separation_terminate();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, (uint32_t(x) << 24) | still);
  const std::vector<uint32_t> before = All();
  do_enforce_printables(1);
  EXPECT_EQ(All(), before);
}

TEST_F(EnforcePrintablesTest, ARunningSeparationIsLeftRunningAndATemporaryOneEnded) {
  struct Case {
    const char* name;
    bool running_before;
  } const cases[] = {{"none before", false}, {"running before", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.running_before) {
      ASSERT_TRUE(Printer());
    }
    do_enforce_printables(1);
    EXPECT_EQ(seps_going(), c.running_before);
    EXPECT_EQ(Frames(), 1);
    undo(true);
    separation_terminate();
  }
}

TEST_F(EnforcePrintablesTest, WithoutThePrinterItSaysSoAndChangesNothing) {
  set_separation_record_loader(nullptr);
  const std::vector<uint32_t> before = All();
  do_enforce_printables(1);
  set_separation_record_loader(print_settings_records);
  // The model names the missing record, then the command says it cannot go on.
  EXPECT_EQ(log.alerts, (std::vector<short>{158, 11}));
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_FALSE(seps_going());
}

TEST_F(EnforcePrintablesTest, OneUndoStepRestoresExactlyAndAStopLeavesNothing) {
  const std::vector<uint32_t> before = All();
  do_enforce_printables(1);
  ASSERT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 10);
  undo(true);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);

  log.stopAfter = 3;
  do_enforce_printables(1);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_FALSE(seps_going()) << "the temporary separation ends on a stop too";
}

TEST_F(EnforcePrintablesTest, TheTokenPrintsParsesAndPlaysBackToTheSamePixels) {
  script_handler const handlers[] = {proc_enforce_printables};
  Scripts(handlers);
  const std::vector<uint32_t> before = All();
  do_enforce_printables(1);
  const std::vector<uint32_t> after = All();
  const Bytes recorded = bytes_of(*recording);
  EXPECT_EQ(recorded, (Bytes{0, 10, 0, 0, 0, 0, 0, 8}));
  EXPECT_EQ(Print(recorded), "enforce_printables\n");
  EXPECT_EQ(Parse("enforce_printables\r"), recorded);
  undo(true);
  ASSERT_EQ(All(), before);
  EXPECT_TRUE(Play(recorded));
  EXPECT_EQ(All(), after);
}

class EnforcePrintablesDialogTest : public EnforcePrintablesTest {
 protected:
  void SetUp() override {
    EnforcePrintablesTest::SetUp();
    dialogs = std::make_unique<HeadlessDialogs>();
    ASSERT_TRUE(dialogs->ready()) << "the program's resource file is missing";
  }
  void TearDown() override {
    dialogs.reset();
    EnforcePrintablesTest::TearDown();
    FcConfigSetCurrent(nullptr);
  }
  std::unique_ptr<HeadlessDialogs> dialogs;
};

TEST_F(EnforcePrintablesDialogTest, OkAppliesAndCancelChangesNothing) {
  const std::vector<uint32_t> before = All();
  dialogs->host.script().push(platform::DialogAnswer::hit(kCancel, resources::kDlogPrintableColors));
  CMDPrintableColors(CMDParams(0, 0, true));
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_FALSE(seps_going());
  dialogs->host.script().push(platform::DialogAnswer::hit(kOk, resources::kDlogPrintableColors));
  CMDPrintableColors(CMDParams(0, 0, true));
  EXPECT_NE(All(), before);
  EXPECT_EQ(Frames(), 1);
  EXPECT_FALSE(seps_going());
}

TEST_F(EnforcePrintablesDialogTest, ThePaneShowsThePrintableColoursAsTheReferenceDoes) {
  ASSERT_TRUE(Printer());
  const Rect area{0, 0, kHeight, kWidth};
  const Rect pane{10, 10, 40, 60};
  ASSERT_TRUE(preview_init(nullptr, doc, &area, &pane, false, false, false));
  picture* pic = nullptr;
  Rect shown{};
  effect_dialog_kit().preview_clip_rect(&pic, &shown, false);
  ASSERT_EQ(pic, doc);
  ASSERT_TRUE(enforce_printables(pic, &shown, false, true));
  const std::vector<uint32_t>& seen = preview_displayed();
  ASSERT_EQ(seen.size(), size_t(30 * 50));
  platform::Surface got(50, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 50; ++x) got.row(y)[x] = 0xFF000000u | seen[size_t(y * 50 + x)];
  preview_term();
  const std::string reference = TestDataDir() + "/printable_colors_pane.png";
  if (std::getenv("JOT_WRITE_REFERENCES")) {
    std::string error;
    ASSERT_TRUE(platform::writePng(got, reference, error)) << error;
    GTEST_SKIP() << "reference written anew: " << reference;
  }
  const platform::ImageCompareResult same = platform::compareWithReference(got, reference);
  EXPECT_TRUE(same.same) << same.message;
  EXPECT_EQ(Frames(), 0) << "a preview changes nothing";
}

}  // namespace
}  // namespace effecttest
