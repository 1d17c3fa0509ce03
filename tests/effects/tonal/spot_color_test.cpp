// Spot Color: the L*a*b* model against an independent computation with the same matrix and no
// gamma, white at L = 100, dark colours at L = 903.3 y, the hue distance across the turn, the
// layer names by fill colour; a played token making one layer (opaque where the colour matches,
// all of it with every weight 0) under one undo step, printing, parsing and replaying; a run whose
// rows cannot be had leaving no layer; the dialog's layers kept by OK and taken back by Cancel, and
// its alerts 531 and 537.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ReferenceScreens.h"
#include "TestPaths.h"
#include "app/effects/EffectCommands.h"
#include "app/effects/EffectDialogKit.h"
#include "colour/CurrentColors.h"
#include "effects/core/EffectsState.h"
#include "effects/surface/SpotColor.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "effects/headless_dialogs.h"
#include "effects/tonal_document.h"

namespace effecttest {
namespace {

// Dialog item numbers used by the scripted answers.
constexpr int kOk = 1, kCancel = 2, kMakeLayer = 12;

// The same model in double precision, written out.
void Lab(uint32_t p, double& L, double& a, double& b) {
  const double R = p >> 16 & 0xFF, G = p >> 8 & 0xFF, B = p & 0xFF;
  // The three weights for Y add up to 1, and the factors on X and Z bring their sums close to 1,
  // so white comes to L = 116 - 16 = 100 with a and b near 0.
  const double X = (0.412453 * R + 0.357580 * G + 0.180423 * B) / 255 * 1.05244;
  const double Y = (0.212671 * R + 0.715160 * G + 0.072169 * B) / 255;
  const double Z = (0.019334 * R + 0.119193 * G + 0.950227 * B) / 255 * 0.919553;
  // Above the knee the cube root holds, below it a straight line. The two meet there, both giving
  // about 0.2069 at 0.008856, and likewise both formulas for L give about 8.
  auto fn = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 0.13793; };
  L = Y > 0.008856 ? 116 * std::cbrt(Y) - 16 : 903.3 * Y;
  a = 500 * (fn(X) - fn(Y));
  b = 200 * (fn(Y) - fn(Z));
}

TEST(SpotColorModel, LabMatchesAnIndependentComputation) {
  // The primaries, white, black and a grey, and two mixed colours; 0x00010203 has a Y of about
  // 0.0073, so the straight part below the knee is compared as well.
  for (uint32_t p : {0x00FFFFFFu, 0x00000000u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x00808080u,
                     0x00123456u, 0x00010203u, 0x00C0A080u}) {
    SCOPED_TRACE(p);
    LABcolor lab;
    RGBtoLAB(p, lab);
    double L, a, b;
    Lab(p, L, a, b);
    // The tolerance leaves room for single precision against the double precision above.
    EXPECT_NEAR(lab.L, L, 2e-3);
    EXPECT_NEAR(lab.a, a, 2e-3);
    EXPECT_NEAR(lab.b, b, 2e-3);
  }
  LABcolor white, black, dark;
  RGBtoLAB(0x00FFFFFFu, white);
  EXPECT_NEAR(white.L, 100.0f, 1e-3);
  RGBtoLAB(0, black);
  // Exact, as there is nothing to round: Y is 0, and the constant of the straight part cancels out
  // in both differences.
  EXPECT_EQ(black.L, 0.0f);
  EXPECT_EQ(black.a, 0.0f);
  EXPECT_EQ(black.b, 0.0f);
  RGBtoLAB(0x00020202u, dark);  // y about 0.0078, below the knee
  XYZcolor xyz;
  RGBtoXYZ(0x00020202u, xyz);
  EXPECT_FLOAT_EQ(dark.L, 903.3f * xyz.Y);
}

TEST(SpotColorModel, HueDistancesGoTheShortWayRoundTheTurn) {
  // Builds a colour whose hue angle is the given part of a full turn, at lightness 50 and chroma
  // 40.
  auto at = [](float turns) {
    LABcolor c;
    c.L = 50;
    c.a = 40 * std::cos(turns * 6.2831855f);
    c.b = 40 * std::sin(turns * 6.2831855f);
    return c;
  };
  // The plain difference is 0.9, but going through 0 it is 0.1. The next line asks the same from
  // the other side, and half a turn is the greatest distance there can be.
  EXPECT_NEAR(LABhuedist(at(0.95f), 0.05f), 0.1f, 1e-5);
  EXPECT_NEAR(LABhuedist(at(0.05f), 0.95f), 0.1f, 1e-5);
  EXPECT_NEAR(LABhuedist(at(0.25f), 0.75f), 0.5f, 1e-5);
  LABcolor centre;
  float hue = 0, chroma = 0;
  // Fills in the centre, its hue as a part of a turn and its chroma. The chroma is the length of
  // (a, b), so the centre's saturation distance from itself must come out as 0.
  InitLABdist(0x00FF0000u, centre, hue, chroma);
  EXPECT_GE(hue, 0.0f);
  EXPECT_LT(hue, 1.0f);
  EXPECT_NEAR(chroma, std::sqrt(centre.a * centre.a + centre.b * centre.b), 1e-4);
  EXPECT_NEAR(LABsatdist(centre, chroma), 0.0f, 1e-4);
}

TEST(SpotColorModel, TheFillColourNamesTheLayer) {
  // Darkness comes before hue: 0x00140000 is a pure red, yet is named like the dark grey above it.
  // A small spread between the channels, as in 0x00807878, still counts as grey.
  struct Case {
    uint32_t fill;
    short name;
  } const cases[] = {{0x00141414u, 620}, {0x00140000u, 620}, {0x00F8F8F8u, 619}, {0x00807878u, 612},
                     {0x00FF0000u, 613}, {0x0000FF00u, 614}, {0x000000FFu, 615}, {0x00FFFF00u, 616},
                     {0x0000FFFFu, 617}, {0x00FF00FFu, 618}};
  for (const Case& c : cases) EXPECT_EQ(spot_layer_name(c.fill), c.name) << std::hex << c.fill;
}

// A picture of two flat colours, one near the centre colour and one far from it, so a made layer
// can be judged from one pixel in each half.
class SpotColorTest : public TonalDocument {
 protected:
  void SetUp() override {
    TonalDocument::SetUp();
    // The settings are shared by the whole program; they are copied before the first change and
    // put back in TearDown.
    saved = spot_settings();
    // Left half a red within a colour difference of 28 of pure red, right half a dull blue.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, x < kWidth / 2 ? 0x00F80606u : 0x00303090u);
    // Starts from the default weights and threshold, so the values printed in the token test do
    // not depend on earlier tests.
    spot_settings() = SpotSettings{};
    spot_settings().center_color = 0x00FF0000u;
    spot_settings().fill_color = 0x0000A000u;
  }
  void TearDown() override {
    spot_settings() = saved;
    TonalDocument::TearDown();
  }
  // Counts the members of the document's ring up to its head, which is not a layer.
  int Layers() const {
    int n = 0;
    for (const queue* q = doc->members.next; q != &doc->members; q = q->next) ++n;
    return n;
  }
  // The last member of the ring. On an empty ring prev is the head itself, which must not be taken
  // for a layer, hence the count first.
  layer* Top() const { return Layers() ? static_cast<layer*>(doc->members.prev) : nullptr; }
  // Takes document coordinates, moves them to the layer's own origin and gives the transparency
  // byte: 0 is opaque, 255 clear. GetPixel takes the row before the column.
  static uint32_t Cover(layer* l, int x, int y) {
    return l->color_db->GetPixel(y - l->origin_v, x - l->origin_h) >> 24;
  }
  SpotSettings saved;
};

TEST_F(SpotColorTest, ATokenMakesOneLayerOpaqueWhereTheColourMatches) {
  script_handler const handlers[] = {proc_spot_color};
  Scripts(handlers);
  const std::vector<uint32_t> before = All();
  const int layers = Layers();
  do_spot_color(1);
  ASSERT_EQ(Layers(), layers + 1);
  layer* l = Top();

  EXPECT_EQ(Cover(l, 5, 5), 0u) << "the red half matches";
  EXPECT_EQ(Cover(l, 50, 30), 255u) << "the blue half does not";
  // The layer holds the fill colour, 0x0000A000, and not the red it was matched against.
  EXPECT_EQ(l->color_db->GetPixel(5 - l->origin_v, 5 - l->origin_h) & 0xFFFFFF, 0x0000A000u);
  EXPECT_EQ(All(), before) << "the picture stays";
  ASSERT_NE(l->note, nullptr);
  // The note is a Pascal string, so the text starts after the length byte; its first ten
  // characters are the keyword.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(l->note + 1), 10), "spot_color");
  ASSERT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 306);

  const Bytes recorded = bytes_of(*recording);
  ASSERT_EQ(recorded.size(), 40u);
  const std::string line = Print(recorded);
  // The first colour is the centre, pure red, and the second the fill, whose 0xA0 prints as green2
  // 160. The remaining values are the defaults.
  EXPECT_EQ(
      line,
      "spot_color edge  1.00000 threshold  0.28000 dist_weighting  1.00000 hue_weighting  0.00000 "
      "sat_weighting  0.00000 lum_weighting  0.00000 red1 255 green1 0 blue1 0 red2 0 green2 160 blue2 0\n");
  // The newline from printing is exchanged for the carriage return the parser is given.
  EXPECT_EQ(Parse(line.substr(0, line.size() - 1) + "\r"), recorded);
  // Read before undo, which takes the layer away; l must not be used after it.
  std::vector<uint32_t> made;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) made.push_back(Cover(l, x, y));
  undo(true);
  EXPECT_EQ(Layers(), layers) << "undo takes the layer back";
  // With blue as the current centre, the replay can only match the red half again if it takes its
  // colours from the token.
  spot_settings().center_color = 0x000000FFu;
  ASSERT_TRUE(Play(recorded));
  ASSERT_EQ(Layers(), layers + 1);
  std::vector<uint32_t> replayed;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) replayed.push_back(Cover(Top(), x, y));
  EXPECT_EQ(replayed, made);
}

TEST_F(SpotColorTest, EveryWeightZeroFillsTheWholeRectangle) {
  SpotSettings& s = spot_settings();
  // With no weight left, no kind of distance can hold a pixel back, so the blue half, clear in the
  // test above, must be opaque too.
  s.dist_weighting = s.hue_weighting = s.sat_weighting = s.lum_weighting = 0;
  do_spot_color(1);
  layer* l = Top();
  // Top gives null if no layer was made, so this has to hold before the loop reads from it.
  ASSERT_NE(l, nullptr);
  for (int y = 0; y < kHeight; y += 7)
    for (int x = 0; x < kWidth; x += 7) ASSERT_EQ(Cover(l, x, y), 0u) << x << "," << y;
}

TEST_F(SpotColorTest, ARunWithoutItsRowsLeavesNoLayerAndRecordsNothing) {
  script_handler const handlers[] = {proc_spot_color};
  Scripts(handlers);
  const int layers = Layers();
  auto& allocator = effects::effects_state().row_allocator;
  const auto kept = allocator;
  // Every request for row memory now fails. The allocator is a reference to the shared one, so the
  // old one is kept as a copy.
  allocator = [](std::size_t) -> void* { return nullptr; };
  do_spot_color(1);
  // Put back before anything is checked, so the checks themselves and later tests have a working
  // allocator.
  allocator = kept;
  EXPECT_EQ(Layers(), layers);
  EXPECT_TRUE(Tokens().empty());
  // The one alert raised is number 11, and it comes once.
  EXPECT_EQ(log.alerts, (std::vector<short>{11}));
}

// Runs the Spot Color dialog without a screen, with pure red as the current colour; the colour
// found at the start is put back in TearDown.
class SpotColorDialogTest : public SpotColorTest {
 protected:
  void SetUp() override {
    SpotColorTest::SetUp();
    Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
    dialogs = std::make_unique<HeadlessDialogs>();
    ASSERT_TRUE(dialogs->ready()) << "the program's resource file is missing";
    fore = fore_rgb_color;
    fore_rgb_color = 0x00FF0000u;
  }
  void TearDown() override {
    fore_rgb_color = fore;
    dialogs.reset();
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
    SpotColorTest::TearDown();
    FcConfigSetCurrent(nullptr);
  }
  // Counts the records of one template number since the recorder was last cleared.
  int Alerts(short id) {
    int n = 0;
    for (const platform::DialogRecord& r : dialogs->host.recorder().records()) n += r.templateId == id;
    return n;
  }
  uint32_t fore = 0;
  std::unique_ptr<HeadlessDialogs> dialogs;
};

TEST_F(SpotColorDialogTest, CancelTakesBackEveryLayerAndOkKeepsThemAsOneStep) {
  const int layers = Layers();
  // Two layers (the second after alert 531 answered Make Layer), then Cancel.
  platform::DialogAnswer twoLayers =
      platform::DialogAnswer::hit(kMakeLayer, kSpotColorDialog).thenHit(kMakeLayer);
  twoLayers.thenLook([&](platform::Dialog& d) {
    referencescreens::ExpectLikeReference(dialogs->Shot(d), "spot-color-two-layers.png", 24);
  });
  twoLayers.thenHit(kCancel);
  dialogs->host.script().push(twoLayers);
  // Alert 531 comes from the second Make Layer on, so two layers need one answer for it and three
  // layers need two. Item 2 is its Make Layer button.
  dialogs->host.script().push(platform::DialogAnswer::hit(2, 531));
  CMDSpotColor(CMDParams(0, 0, true));
  dialogs->host.script().clear();
  EXPECT_EQ(Layers(), layers);
  // Cancel leaves no undo frame behind, not even an empty one.
  EXPECT_EQ(Frames(), 0);

  // Three layers and OK: one undo step takes all three back.
  dialogs->host.recorder().clear();
  // Sets the centre to red again, and the recorder is cleared above, so the second run starts
  // afresh and its alerts are counted alone.
  spot_settings().center_color = 0x00FF0000u;
  dialogs->host.script().push(platform::DialogAnswer::hit(kMakeLayer, kSpotColorDialog)
                                  .thenHit(kMakeLayer)
                                  .thenHit(kMakeLayer)
                                  .thenHit(kOk));
  for (int i = 0; i < 2; ++i) dialogs->host.script().push(platform::DialogAnswer::hit(2, 531));
  CMDSpotColor(CMDParams(0, 0, true));
  dialogs->host.script().clear();
  EXPECT_EQ(Alerts(531), 2) << "the centre colour was a used fill before the second and third";
  EXPECT_EQ(Layers(), layers + 3);
  ASSERT_EQ(Frames(), 1);
  undo(true);
  EXPECT_EQ(Layers(), layers);
}

TEST_F(SpotColorDialogTest, APressInTheDocumentTakesBothColoursFromIt) {
  // Takes the document's top left corner to be at global (600, 100) and refuses points outside it.
  // Point takes the vertical value first.
  effect_dialog_kit().document_point = [](platform::Point global, Point* at) {
    const int x = global.x - 600, y = global.y - 100;
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return false;
    *at = Point{short(y), short(x)};
    return true;
  };
  const int layers = Layers();
  platform::DialogAnswer answer;
  answer.templateId = kSpotColorDialog;
  answer.thenLook([&](platform::Dialog&) {
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    down.button = 1;
    // Column 50, row 20 of the document, which lies in the blue half.
    down.where = {600 + 50, 100 + 20};
    dialogs->backend.inject(down);
    platform::Event up = down;
    up.type = platform::EventType::MouseUp;
    dialogs->backend.inject(up);
  });
  answer.thenHit(kMakeLayer);
  answer.thenHit(kOk);
  dialogs->host.script().push(answer);
  CMDSpotColor(CMDParams(0, 0, true));
  dialogs->host.script().clear();
  EXPECT_EQ(spot_settings().center_color, 0x00303090u);
  EXPECT_EQ(spot_settings().fill_color, 0x00303090u);
  EXPECT_EQ(fore_rgb_color, 0x00303090u) << "the current colour as well";
  ASSERT_EQ(Layers(), layers + 1);
  // The reverse of the token test: the blue half is covered by the layer and the red half is
  // clear.
  EXPECT_EQ(Cover(Top(), 50, 20), 0u) << "the blue half is the spot now";
  EXPECT_EQ(Cover(Top(), 5, 5), 255u);
  undo(true);
}

TEST_F(SpotColorDialogTest, OkWithChangesPendingAsksFirst) {
  // Answer 1 to the alert makes the pending layer before the dialog closes, and answer 3 closes it
  // without one.
  struct Case {
    int answer;
    int layers_made;
  } const cases[] = {{1, 1}, {3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const int layers = Layers();
    dialogs->host.recorder().clear();
    // Pressing item 4 leaves a change that no layer has been made from, which is what makes OK
    // ask.
    platform::DialogAnswer answer = platform::DialogAnswer::hit(4, kSpotColorDialog);
    answer.thenHit(kOk);
    dialogs->host.script().push(answer);
    dialogs->host.script().push(platform::DialogAnswer::hit(c.answer, 537));
    CMDSpotColor(CMDParams(0, 0, true));
    dialogs->host.script().clear();
    EXPECT_EQ(Alerts(537), 1);
    EXPECT_EQ(Layers(), layers + c.layers_made);
    while (Frames()) undo(true);
  }
}

}  // namespace
}  // namespace effecttest
