// Adjust Selected Colors: the range widths and weights its initial settings give (F = 819 and
// E = 81 for hue, 4095 and 2047 for saturation and value), a run changing only the colours near
// the chosen one by the weighted adjustment, sliders at 0 changing nothing, a strength source whose
// mask is gone taken as uniform, script values beyond the sliders taken at their ends, one undo
// step and a stop that leaves nothing, the token and its line; the dialog picking the colour from
// a press in the document, the pick staying the current colour after Cancel, and the result of a
// pick as the reference image shows it.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "TestPaths.h"
#include "app/effects/EffectCommands.h"
#include "app/effects/EffectDialogKit.h"
#include "colour/CurrentColors.h"
#include "effects/core/EffectsState.h"
#include "effects/tonal/AdjustSelectedColors.h"
#include "effects/tonal/HsvTables.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "effects/headless_dialogs.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "raster/colour/ColourMix.h"
#include "raster/colour/ColourModel.h"
#include "effects/tonal_document.h"

namespace effecttest {
namespace {

constexpr int kOk = 1, kCancel = 2;

// Copies the effect's settings and the current colour from their globals when constructed and
// writes them back when destroyed, so a test may change them freely and still leave early on a
// failed assertion.
struct Saved {
  double h = selcc_hue, s = selcc_saturation, v = selcc_value, hf = selcc_hfeather, he = selcc_hedge,
         sf = selcc_sfeather, se = selcc_sedge, vf = selcc_vfeather, ve = selcc_vedge;
  short using_source = selcc_using;
  uint32_t colour = scc_color, fore = fore_rgb_color, fore_hsv = fore_hsv_color;
  ~Saved() {
    selcc_hue = h, selcc_saturation = s, selcc_value = v, selcc_hfeather = hf, selcc_hedge = he;
    selcc_sfeather = sf, selcc_sedge = se, selcc_vfeather = vf, selcc_vedge = ve;
    selcc_using = using_source;
    scc_color = colour;
    fore_rgb_color = fore;
    fore_hsv_color = fore_hsv;
  }
};

class AdjustSelectedColorsTest : public TonalDocument {
 protected:
  void SetUp() override {
    TonalDocument::SetUp();
    // Hues across, saturation down the left half, value down the right half.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // Hue runs from 0 at the left column to 4095 at the right. In the left half each row down
        // takes 60 off saturation with value full, and in the right half the two swap, so row 10
        // holds 3495 in one of them.
        const short hsv[3] = {short(x * 4095 / (kWidth - 1)), short(x < kWidth / 2 ? 4095 - y * 60 : 4095),
                              short(x < kWidth / 2 ? 4095 : 4095 - y * 60)};
        // The row number goes into the alpha byte, so an effect that disturbed alpha would show up
        // in the pixel comparisons.
        Put(x, y, uint32_t(y) << 24 | (hsv2rgb2(hsv) & 0x00FFFFFFu));
      }
    // Pure red has hue 0, so the range of hues around it wraps past the end of the table to the
    // hues just under 4096.
    scc_color = 0x00FF0000u;
    selcc_hue = 0.25;
    selcc_saturation = 0.5;
    selcc_value = -0.3;
  }
  // A member is built before SetUp runs and destroyed after TearDown, so it holds the values from
  // before the fixture's own changes.
  Saved saved;
};

TEST_F(AdjustSelectedColorsTest, TheInitialRangesWeighByHueAboveAll) {
  short width = 0, band = 0;
  // 0.2 and 0.1 as the settings carry them (x 65536 + 0.5, truncated): 13107 x 4095 >> 16 is just
  // short of 819.
  range_widths(13107, 6554, &width, &band);
  EXPECT_EQ(width, 818);
  EXPECT_EQ(band, 81);
  // The band is a share of the width and not of the full scale: 6554 x 819 >> 16 is 81, where 6554
  // x 4095 >> 16 would be 409.
  range_widths(13108, 6554, &width, &band);
  EXPECT_EQ(width, 819);
  EXPECT_EQ(band, 81);
  range_widths(65536, 32768, &width, &band);
  EXPECT_EQ(width, 4095);
  EXPECT_EQ(band, 2047);

  selcc_hfeather = 0.2, selcc_hedge = 0.1, selcc_sfeather = 1.0, selcc_sedge = 0.5, selcc_vfeather = 1.0,
  selcc_vedge = 0.5;
  // The tables must exist before scc_changeproc fills them, and selcc_make_working has to turn the
  // settings into working values first.
  ASSERT_TRUE(alloc_scc_tables());
  scc_color = 0x004080C0u;
  short hsv[3];
  rgb2hsv2(scc_color, hsv);
  selcc_make_working();
  scc_changeproc();
  struct Case {
    const int32_t* table;
    int centre, distance;
    long weight;  // -1: strictly between none and full
  } const cases[] = {
      {hue_mul_table, hsv[0], 0, 65536},    {hue_mul_table, hsv[0], 737, 65536},
      {hue_mul_table, hsv[0], -737, 65536}, {hue_mul_table, hsv[0], 820, -1},
      {hue_mul_table, hsv[0], 900, 0},      {hue_mul_table, hsv[0], -900, 0},
      {sat_mul_table, hsv[1], 2047, 65536}, {val_mul_table, hsv[2], -2047, 65536},
      {sat_mul_table, hsv[1], 3000, -1},
  };
  // The hue limits follow from width 818 and band 81: full weight up to 818 - 81 = 737, none past
  // 818 + 81 = 899, and a ramp between, where 820 lies. Saturation and value, with 4095 and 2047,
  // stay full up to 2048 and ramp from there.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    // Hue is a circle of 4096 steps, so the index wraps. Saturation and value have ends, and a
    // distance that leads past 0 or 4095 has no entry to look at.
    const int at = c.table == hue_mul_table ? (c.centre + c.distance) & 0xFFF : c.centre + c.distance;
    if (at < 0 || at > 4095) continue;
    const long w = c.table[at];
    if (c.weight >= 0) EXPECT_EQ(w, c.weight);
    else {
      EXPECT_GT(w, 0);
      EXPECT_LT(w, 65536);
    }
  }
  // The largest saturation or value distance still keeps half the weight.
  scc_color = 0x00FFFFFFu;  // saturation 0
  // Only the colour changed, so the working values stand and the tables are just rebuilt around
  // saturation 0. Entry 4095 is then at distance 4095, the middle of a ramp from 2048 to 6142,
  // which gives 32768.
  scc_changeproc();
  EXPECT_NEAR(double(sat_mul_table[4095]), 32768.0, 2.0);
  dispose_scc_tables();
}

TEST_F(AdjustSelectedColorsTest, OnlyColoursNearTheChosenOneChangeByTheirWeight) {
  const std::vector<uint32_t> before = All();
  do_selective_color_correction(1);
  ASSERT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 111);
  const std::vector<uint32_t> after = All();
  // Independently: the same tables, pixel by pixel.
  ASSERT_TRUE(alloc_scc_tables());
  ASSERT_TRUE(alloc_gamma_tables());
  // selcc_make_working comes before the table builders because it sets the values they work from,
  // local_sat among them.
  selcc_make_working();
  sat_changeproc();
  val_changeproc();
  scc_changeproc();
  int changed = 0, far_kept = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    short hsv[3];
    rgb2hsv2(before[i] & 0xFFFFFF, hsv);
    const long w = scc_weight(hsv);
    const uint32_t adjusted = adjust_hsv_pixel(before[i], hue_setting(selcc_hue), -1);
    // A weight of 0 must return the pixel bit for bit. Full weight is 65536, which a uint16_t
    // would cut to 0, so 65535 is passed instead. The alpha byte is taken from the old pixel,
    // whatever the mix gives.
    const uint32_t expected =
        w <= 0 ? before[i]
               : (before[i] & 0xFF000000u) |
                     (mix_colors(before[i], adjusted, w >= 65536 ? 65535 : uint16_t(w)) & 0xFFFFFFu);
    ASSERT_EQ(after[i], expected) << i;
    changed += after[i] != before[i];
    far_kept += w == 0;
  }
  dispose_scc_tables();
  dispose_gamma_tables();
  EXPECT_GT(changed, 0);
  // A hue range reaching about 899 steps to each side covers some 1799 of 4096 hues, or 44
  // percent, which leaves over half of the evenly spread hues at weight 0.
  EXPECT_GT(far_kept, int(before.size() / 2)) << "most hues lie outside the range";
  undo(true);
  EXPECT_EQ(All(), before);
}

TEST_F(AdjustSelectedColorsTest, NothingChangesWithTheSlidersAtZeroOrTheMaskGoneStrengthIsUniform) {
  const std::vector<uint32_t> before = All();
  selcc_hue = selcc_saturation = selcc_value = 0;
  // With the whole image in range, a rounding error in the adjustment or the mix could not hide
  // behind a weight of 0.
  selcc_hfeather = 2.0;  // every hue in range
  do_selective_color_correction(1);
  EXPECT_EQ(All(), before);
  undo(true);

  selcc_hue = 0.25;
  selcc_using = 1;
  do_selective_color_correction(1);
  const std::vector<uint32_t> uniform = All();
  undo(true);
  // The missing row is replaced in the setting itself, not just for the run, so selcc_using reads
  // 1 afterwards.
  selcc_using = 9;  // a mask row that is not there
  do_selective_color_correction(1);
  EXPECT_EQ(All(), uniform);
  EXPECT_EQ(selcc_using, 1);
}

TEST_F(AdjustSelectedColorsTest, ScriptValuesBeyondTheSlidersBuildTheirEnds) {
  selcc_saturation = 1.4;
  selcc_value = -1.4;
  selcc_make_working();
  EXPECT_EQ(selcc_working()[1], kHsvSliderLimit);
  EXPECT_EQ(selcc_working()[2], -kHsvSliderLimit);
  EXPECT_EQ(local_sat, kHsvSliderLimit);
  do_selective_color_correction(1);
  const std::vector<uint32_t> beyond = All();
  undo(true);
  // Dividing by 65536 is exact in a double, so this run starts from the limits themselves and must
  // match the clamped run pixel for pixel.
  selcc_saturation = kHsvSliderLimit / 65536.0;
  selcc_value = -kHsvSliderLimit / 65536.0;
  do_selective_color_correction(1);
  EXPECT_EQ(All(), beyond);
}

TEST_F(AdjustSelectedColorsTest, AStopLeavesTheImageTheUndoListAndTheScriptAsTheyWere) {
  script_handler const handlers[] = {proc_adjust_selected_color};
  Scripts(handlers);
  const std::vector<uint32_t> before = All();
  log.stopAfter = 5;
  do_selective_color_correction(1);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(Tokens().empty());
  // The abort flag has to be clear again once the run returns, or the stop would carry over into
  // the next effect.
  EXPECT_FALSE(effects::effects_state().aborted);
}

TEST_F(AdjustSelectedColorsTest, TheTokenPrintsParsesAndPlaysBackToTheSamePixels) {
  script_handler const handlers[] = {proc_adjust_selected_color};
  Scripts(handlers);
  const std::vector<uint32_t> before = All();
  // These two differ from the initial hue range, so the printed line shows that the current
  // settings are recorded.
  selcc_hfeather = 0.25;
  selcc_hedge = 0.5;
  do_selective_color_correction(1);
  const std::vector<uint32_t> after = All();
  const Bytes recorded = bytes_of(*recording);
  ASSERT_EQ(recorded.size(), 50u);
  const std::string line = Print(recorded);
  EXPECT_EQ(
      line,
      "adjust_selected_colors using 1 h 0.250 s 0.500 v -0.300 hf 0.250 he 0.500 sf 1.000 se 0.500 vf 1.000 "
      "ve 0.500 red 255 green 0 blue 0\n");
  // The printed line ends in a newline while the parser is given a carriage return, so the last
  // character is exchanged. Equal bytes show that three decimals are enough for these settings.
  EXPECT_EQ(Parse(line.substr(0, line.size() - 1) + "\r"), recorded);
  undo(true);
  // Hue and colour are spoiled before playback, so the same pixels can come back only if the token
  // carries both.
  selcc_hue = 0;
  scc_color = 0x0000FF00u;
  ASSERT_TRUE(Play(recorded));
  EXPECT_EQ(scc_color, 0x00FF0000u);
  EXPECT_EQ(All(), after);
  EXPECT_TRUE(Parse("adjust_selected_colors using 1 h 0 s 0 v 0\r").empty()) << "every field is needed";
}

class AdjustSelectedColorsDialogTest : public AdjustSelectedColorsTest {
 protected:
  void SetUp() override {
    AdjustSelectedColorsTest::SetUp();
    // The string table is finalized after each change of resource folder, here and in TearDown,
    // and the dialogs are created only once the folder is set.
    Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
    dialogs = std::make_unique<HeadlessDialogs>();
    ASSERT_TRUE(dialogs->ready()) << "the program's resource file is missing";
    // The document's window stands at (600, 100) of the screen at full size.
    effect_dialog_kit().document_point = [](platform::Point global, Point* at) {
      // Screen point (640, 105) becomes document point (40, 5). Outside the image the answer is
      // false and the output is left alone. Point takes the vertical coordinate first.
      const int x = global.x - 600, y = global.y - 100;
      if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return false;
      *at = Point{short(y), short(x)};
      return true;
    };
  }
  void TearDown() override {
    // The dialogs go first, while the resource folder they were created under is still set.
    dialogs.reset();
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
    AdjustSelectedColorsTest::TearDown();
    FcConfigSetCurrent(nullptr);
  }
  // A press at document point (x, y) dragged to (x2, y2), queued for the dialog.
  void Press(int x, int y, int x2, int y2) {
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    down.button = 1;
    down.where = {600 + x, 100 + y};
    dialogs->backend.inject(down);
    // Each event is copied from the one before, so the move keeps the button and the release
    // happens where the drag ended.
    platform::Event move = down;
    move.type = platform::EventType::MouseMoved;
    move.where = {600 + x2, 100 + y2};
    dialogs->backend.inject(move);
    platform::Event up = move;
    up.type = platform::EventType::MouseUp;
    dialogs->backend.inject(up);
  }
  std::unique_ptr<HeadlessDialogs> dialogs;
};

TEST_F(AdjustSelectedColorsDialogTest, APressInTheDocumentPicksTheColourWhichCancelKeeps) {
  const std::vector<uint32_t> before = All();
  // Black is set beforehand so that the picked colour can be told from the one already there.
  fore_rgb_color = 0x00000000u;
  platform::DialogAnswer answer;
  answer.templateId = kAdjustSelectedColorsDialog;
  // The press is queued from inside the dialog's script, when the dialog is already up to receive
  // it, and Cancel follows.
  answer.thenLook([&](platform::Dialog&) { Press(2, 2, 40, 5); });
  answer.thenHit(kCancel);
  dialogs->host.script().push(answer);
  CMDAdjustSelectedColors(CMDParams(0, 0, true));
  dialogs->host.script().clear();
  // The row number in the top byte is masked off, since the current colour is compared as plain
  // RGB.
  EXPECT_EQ(fore_rgb_color, At(40, 5) & 0xFFFFFFu)
      << "the drag's last point, the current colour after Cancel";
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_DOUBLE_EQ(selcc_hue, 0.25) << "the settings as they were";
}

TEST_F(AdjustSelectedColorsDialogTest, OkAfterAPickAdjustsAroundThePickedColour) {
  platform::DialogAnswer answer;
  answer.templateId = kAdjustSelectedColorsDialog;
  answer.thenLook([&](platform::Dialog&) { Press(20, 10, 20, 10); });
  answer.thenHit(kOk);
  dialogs->host.script().push(answer);
  CMDAdjustSelectedColors(CMDParams(0, 0, true));
  dialogs->host.script().clear();
  ASSERT_EQ(Frames(), 1);
  // The pick sets both the current colour and the colour the effect works around, so red from the
  // fixture no longer counts.
  EXPECT_EQ(scc_color, fore_rgb_color);
  platform::Surface got(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) got.row(y)[x] = 0xFF000000u | At(x, y);
  const std::string reference = TestDataDir() + "/adjust_selected_colors_pick.png";
  // With this variable set the result becomes the new reference and the test reports itself as
  // skipped, since comparing an image with itself would prove nothing.
  if (std::getenv("JOT_WRITE_REFERENCES")) {
    std::string error;
    ASSERT_TRUE(platform::writePng(got, reference, error)) << error;
    GTEST_SKIP() << "reference written anew: " << reference;
  }
  const platform::ImageCompareResult same = platform::compareWithReference(got, reference);
  EXPECT_TRUE(same.same) << same.message;
}

}  // namespace
}  // namespace effecttest
