// Posterize: the table's steps at 2, 4 and 128 levels and none below 2; every channel through it
// with the top bytes kept, twice giving what once gave; a shaped selection limiting it; a mask
// channel's values or a layer's transparency posterized in place of colour; one undo step and a
// stop that leaves nothing; the token, its line and the level counts a line may not hold; the
// dialog's OK, Cancel and its range alerts; the pane's grey levels of a mask channel.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "TestPaths.h"
#include "app/effects/EffectCommands.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/PreviewPane.h"
#include "effects/core/EffectsState.h"
#include "effects/tonal/Posterize.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "effects/headless_dialogs.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "resources/ResourceIds.h"
#include "effects/tonal_document.h"

namespace effecttest {
namespace {

// Dialog item numbers used by the scripted answers; the last is the field for the level count.
constexpr int kOk = 1, kCancel = 2, kLevelsItem = 4;

// The expected value, worked out apart from the table. The first division finds the step, 0 to
// levels - 1, and the second spreads the steps over 0 to 255, both rounding down. With 4 levels,
// 64 is in step 1 and gives 85; 255 is in step 3 and gives 255. It needs at least 2 levels, or the
// divisor is 0.
uint8_t Step(int v, int levels) { return uint8_t(((v * levels) / 256) * 255 / (levels - 1)); }

// Applies Step to red, green and blue and passes the top byte through, since that byte holds
// selection or transparency and not colour.
uint32_t Posterized(uint32_t p, int levels) {
  return (p & 0xFF000000u) | uint32_t(Step(int(p >> 16 & 0xFF), levels)) << 16 |
         uint32_t(Step(int(p >> 8 & 0xFF), levels)) << 8 | Step(int(p & 0xFF), levels);
}

// Starts each test at 8 levels with varied colours and non-zero top bytes. The level count is a
// global, so TearDown sets it to 8 again for whatever runs next.
class PosterizeTest : public TonalDocument {
 protected:
  void SetUp() override {
    TonalDocument::SetUp();
    posterize_levels = 8;
    // Every byte value in each channel somewhere, a top byte of the column's own.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        Put(x, y,
            uint32_t(x * 4) << 24 | uint32_t((x * 37 + y) & 0xFF) << 16 | uint32_t((y * 53 + x) & 0xFF) << 8 |
                uint32_t((x * y + 7) & 0xFF));
  }
  void TearDown() override {
    posterize_levels = 8;
    TonalDocument::TearDown();
  }
};

TEST(PosterizeTable, StepsAreEvenAndFewerThanTwoLevelsMakeNoTable) {
  // The samples sit on both sides of a step. With 2 levels the split is between 127 and 128. With
  // 255 levels inputs 0 and 1 share the lowest step, as 1 * 255 / 256 rounds down to 0, and 2 is
  // the first to rise.
  struct Case {
    short levels;
    std::array<std::pair<int, int>, 4> samples;  // input, output
  } const cases[] = {
      {2, {{{0, 0}, {127, 0}, {128, 255}, {255, 255}}}},
      {4, {{{63, 0}, {64, 85}, {128, 170}, {192, 255}}}},
      {128, {{{1, 0}, {2, 2}, {253, 252}, {255, 255}}}},
      {255, {{{0, 0}, {1, 0}, {2, 1}, {255, 255}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    unsigned char table[256] = {};
    ASSERT_TRUE(compute_posterize_table(table, c.levels));
    for (auto [in, out] : c.samples) EXPECT_EQ(table[in], out) << in;
    // Neighbours may be equal, as they are within a step; the table must only never fall.
    for (int i = 1; i < 256; ++i) ASSERT_GE(table[i], table[i - 1]) << "rising at " << i;
  }
  for (short levels : {short(1), short(0), short(-3)}) {
    // The table is left unset but for its first entry, whose 42 shows whether a refused count
    // wrote anything there.
    unsigned char table[256];
    table[0] = 42;
    EXPECT_FALSE(compute_posterize_table(table, levels)) << levels;
    EXPECT_EQ(table[0], 42) << "left untouched";
  }
}

TEST_F(PosterizeTest, EveryChannelGoesThroughTheTableAndTwiceIsOnce) {
  for (short levels : {short(2), short(8), short(128)}) {
    SCOPED_TRACE(levels);
    const std::vector<uint32_t> before = All();
    // The count is read from this global by do_posterize, so it is set before each run.
    posterize_levels = levels;
    do_posterize(1);
    ASSERT_EQ(Frames(), 1);
    EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 23);
    const std::vector<uint32_t> once = All();
    // The top bytes are not zero here, yet every pixel is expected to change: without a selection
    // made, they do not limit the effect.
    for (size_t i = 0; i < once.size(); ++i) ASSERT_EQ(once[i], Posterized(before[i], levels)) << i;
    // Holds because each output falls in the step it came from. With 8 levels 40 is in step 1 and
    // becomes 36, and 36 is in step 1 again.
    do_posterize(1);
    EXPECT_EQ(All(), once);
    // The second run changed no pixel but still made a frame of its own. Both have to go, or the
    // next round would not find exactly one frame.
    undo(true);
    undo(true);
    EXPECT_EQ(All(), before) << "undo restores exactly";
  }
}

TEST_F(PosterizeTest, AShapedSelectionKeepsWhatLiesOutside) {
  // Rows 5 to 19 and columns 10 to 29, as bottom and right are not included.
  const Rect r{5, 10, 20, 30};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool in = y >= r.top && y < r.bottom && x >= r.left && x < r.right;
      // Writes the shape into the top bytes, 0 inside and 255 outside, and leaves the colours
      // alone.
      Put(x, y, (At(x, y) & 0xFFFFFF) | (in ? 0u : 0xFF000000u));
    }
  // The bounds given are the whole document, so only the top bytes can keep the outside from
  // changing.
  SelectShape(Rect{0, 0, kHeight, kWidth});
  const std::vector<uint32_t> before = All();
  posterize_levels = 3;
  do_posterize(1);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool in = y >= r.top && y < r.bottom && x >= r.left && x < r.right;
      const uint32_t was = before[size_t(y * kWidth + x)];
      ASSERT_EQ(At(x, y), in ? Posterized(was, 3) : was) << x << "," << y;
    }
}

TEST_F(PosterizeTest, AMaskChannelOrALayersTransparencyIsPosterizedInPlaceOfColour) {
  posterize_levels = 2;
  user_mask* channel = Channel(0);
  // Column x holds 4x all the way down, so columns 31 and 32, with 124 and 128, lie on either side
  // of the split at 2 levels.
  for (short x = 0; x < kWidth; ++x) {
    uint32_t v = uint32_t(x * 4);
    for (short y = 0; y < kHeight; ++y) put_mask_span(channel, y, x, 1, &v, 0);
  }
  const std::vector<uint32_t> before = All();
  do_posterize(1);
  // The channel is the selected mask, and that makes it the target in place of the picture.
  EXPECT_EQ(All(), before) << "colour unchanged";
  EXPECT_EQ(ChannelAt(channel, 31, 0), 0u);    // 124
  EXPECT_EQ(ChannelAt(channel, 32, 5), 255u);  // 128
  undo(true);
  EXPECT_EQ(ChannelAt(channel, 32, 5), 128u);

  // Gives up the channel as target, so that the layer's transparency can take its place.
  doc->selected_mask = nullptr;
  // A layer of 10 rows by 20 columns. Its top byte 0x90 is 144, in the upper of 2 steps, and
  // becomes 255. The colour bytes 0x12, 0x74 and 0x56 would all drop to 0 if they were treated
  // too.
  layer* l = CurrentLayer(Rect{4, 6, 14, 26}, 0x90127456);
  SelectTransparency(l);
  do_posterize(1);
  EXPECT_EQ(LayerAt(l, 0, 0), 0xFF127456u) << "only the top byte steps";
  // The last column and row of the layer, so the far corner is reached as well.
  EXPECT_EQ(LayerAt(l, 19, 9), 0xFF127456u);
  EXPECT_EQ(All(), before) << "the document is not the target";
  undo(true);
  EXPECT_EQ(LayerAt(l, 3, 3), 0x90127456u);
}

TEST_F(PosterizeTest, AStopLeavesTheImageTheUndoListAndTheScriptAsTheyWere) {
  script_handler const handlers[] = {proc_posterize};
  Scripts(handlers);
  posterize_levels = 4;
  do_posterize(1);  // the user's earlier step
  const std::vector<uint32_t> before = All();
  const Bytes script = bytes_of(*recording);
  // A different count from the first run, so that rows already done when the stop comes would
  // show: 85, left by 4 levels, becomes 0 at 2.
  posterize_levels = 2;
  // Set relative to the reports already made, so that the stop falls in the second run.
  log.stopAfter = log.reports + 5;
  do_posterize(1);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 1) << "the earlier step stays";
  EXPECT_EQ(bytes_of(*recording), script);
  // The stop must not stay set, or it would be there when the next effect starts.
  EXPECT_FALSE(effects::effects_state().aborted);
}

TEST_F(PosterizeTest, TheTokenPrintsParsesAndPlaysBackToTheSamePixels) {
  script_handler const handlers[] = {proc_posterize};
  Scripts(handlers);
  const std::vector<uint32_t> before = All();
  SelectRectangle(Rect{2, 2, 12, 40});
  posterize_levels = 5;
  do_posterize(1);
  const std::vector<uint32_t> after = All();
  const Bytes recorded = bytes_of(*recording);
  // The level count fills the last two bytes, high byte first, as the 200 and 255 in the cases
  // below show too.
  EXPECT_EQ(recorded, (Bytes{0, 23, 0, 0, 0, 0, 0, 10, 0, 5}));
  EXPECT_EQ(Print(recorded), "posterize levels 5\n");
  EXPECT_EQ(Parse("posterize levels 5\r"), recorded);
  undo(true);
  ASSERT_EQ(All(), before);
  // Another count than the recorded one, so the replay has to take its 5 from the token.
  posterize_levels = 8;
  ASSERT_TRUE(Play(recorded));
  EXPECT_EQ(posterize_levels, 5);
  EXPECT_EQ(All(), after);
  undo(true);

  // One level would divide by zero: such a line or token changes nothing. A line holds 1 to 255,
  // a number beyond is taken at the nearest end.
  struct Case {
    const char* line;
    Bytes token;  // empty: refused
  } const lines[] = {{"posterize levels 1\r", {}},
                     {"posterize levels 0\r", {}},
                     {"posterize levels 256\r", {0, 23, 0, 0, 0, 0, 0, 10, 0, 255}},
                     {"posterize levels 200\r", {0, 23, 0, 0, 0, 0, 0, 10, 0, 200}},
                     {"posterize 7\r", {}},
                     {"posterize levels 7 8\r", {}}};
  // A refused line parses to no bytes. Besides the count, the form is checked: the word before the
  // number may not be missing, and a second number is not accepted.
  for (const auto& c : lines) EXPECT_EQ(Parse(c.line), c.token) << c.line;
  const int frames = Frames();
  // A token built by hand gets round the parser's check, so playing has to refuse the count
  // itself, before an undo frame is made.
  EXPECT_FALSE(Play(Bytes{0, 23, 0, 0, 0, 0, 0, 10, 0, 1}));
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), frames);
}

// The same document with the program's dialogs, run without a screen. Set up in this order:
// resource folder, string table, dialogs; the dialogs are the first to go again.
class PosterizeDialogTest : public PosterizeTest {
 protected:
  void SetUp() override {
    PosterizeTest::SetUp();
    Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
    dialogs = std::make_unique<HeadlessDialogs>();
    ASSERT_TRUE(dialogs->ready()) << "the program's resource file is missing";
  }
  void TearDown() override {
    dialogs.reset();
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
    PosterizeTest::TearDown();
    FcConfigSetCurrent(nullptr);
  }
  std::unique_ptr<HeadlessDialogs> dialogs;
};

TEST_F(PosterizeDialogTest, OkTakesTheTypedCountAndOutOfRangeCountsAlert) {
  // The dialog's range is narrower than the script line's: 200 is taken from a line but raises an
  // alert here.
  struct Case {
    const char* typed;
    int alerts;  // range alerts before Cancel
    short stored;
    bool applied;
  } const cases[] = {{"4", 0, 4, true}, {"128", 0, 128, true}, {"1", 1, 8, false}, {"200", 1, 8, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::vector<uint32_t> before = All();
    // Forgets the records of the case before, so the alerts counted are this case's own.
    dialogs->host.recorder().clear();
    posterize_levels = 8;
    // One script serves both outcomes. A good count closes the dialog at OK and the Cancel is left
    // over; a bad one raises the alert, the dialog stays open and Cancel closes it.
    dialogs->host.script().push(platform::DialogAnswer::hit(kLevelsItem, kPosterizeDialog)
                                    .type(kLevelsItem, c.typed)
                                    .thenHit(kOk)
                                    .thenHit(kCancel));
    CMDPosterize(CMDParams(0, 0, true));
    // Drops an unused Cancel, which would otherwise answer the dialog of the next case.
    dialogs->host.script().clear();
    EXPECT_EQ(posterize_levels, c.stored) << "Cancel puts back the count the dialog opened with";
    int alerts = 0;
    // Every record that is not a plain dialog counts as an alert; the comparison adds 1 or 0.
    for (const platform::DialogRecord& r : dialogs->host.recorder().records())
      alerts += r.kind != platform::DialogKind::Dialog;
    EXPECT_EQ(alerts, c.alerts);
    EXPECT_EQ(Frames(), c.applied ? 1 : 0);
    if (c.applied) {
      for (size_t i = 0; i < before.size(); i += 97) ASSERT_EQ(All()[i], Posterized(before[i], c.stored));
      // Brings the image and the undo list back, as the next case expects no frame at its start.
      undo(true);
    } else {
      EXPECT_EQ(All(), before);
    }
  }
}

TEST_F(PosterizeDialogTest, ThePaneShowsAMaskChannelAsGreyLevels) {
  user_mask* channel = Channel(0);
  for (short y = 0; y < kHeight; ++y)
    for (short x = 0; x < kWidth; ++x) {
      // A ramp from 0 to 255 across the width, moved on by one with each row and wrapping past
      // 255, so the pane meets values of all steps on slanting edges.
      uint32_t v = uint32_t((x * 255 / (kWidth - 1) + y) & 0xFF);
      put_mask_span(channel, y, x, 1, &v, 0);
    }
  const Rect area{0, 0, kHeight, kWidth};
  const Rect pane{10, 10, 40, 60};
  ASSERT_TRUE(preview_init(nullptr, doc, &area, &pane, false, false, false));
  picture* pic = nullptr;
  Rect shown{};
  effect_dialog_kit().preview_clip_rect(&pic, &shown, false);
  ASSERT_EQ(pic, doc);
  // Runs the effect on the part the pane shows, with 4 levels, into the pane and not into the
  // document.
  ASSERT_TRUE(posterize(pic, &shown, 4, false, true));
  const std::vector<uint32_t>& seen = preview_displayed();
  ASSERT_EQ(seen.size(), size_t(30 * 50));
  platform::Surface got(50, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 50; ++x) {
      const uint32_t p = seen[size_t(y * 50 + x)];
      ASSERT_EQ(p >> 16 & 0xFF, p & 0xFF) << "grey";
      // Four levels come out as 0, 85, 170 and 255, all multiples of 85.
      ASSERT_TRUE((p & 0xFF) % 85 == 0) << "one of four levels";
      got.row(y)[x] = 0xFF000000u | p;
    }
  // The pixels are copied out by now; seen refers to what the preview holds and is not used after
  // this.
  preview_term();
  const std::string reference = TestDataDir() + "/posterize_channel_pane.png";
  // With this variable set, the run writes the picture and reports the test as skipped, so that it
  // does not count as a passed comparison.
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
