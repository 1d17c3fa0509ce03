// Digital oil strokes on a document: where the dabs land, a tap that never moved far enough, the
// pick-up limits, the edges a dab is built from (growth, folds, hairpin turns, the impasto margin),
// dirty mode's wells handed to the mixer, and undo of a whole stroke.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "brushengine/StoreFixture.h"
#include "brushes/DigitalOilTool.h"
#include "picture/records/UserMask.h"

namespace storetest {
namespace {

constexpr uint32_t kWhite = 0x00FFFFFFu;

class DigitalOilStroke : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    host.bdef.dab_type = 26;
    host.bdef.radius = 10;
    host.bdef.opacity = 1;
    host.bdef.oil_load = 0.5f;
    host.bdef.oil_wetness = 0.5f;
    host.bdef.oil_viscosity = 0.5f;
    host.bdef.oil_blend = 0.5f;
    host.bdef.oil_bristling = 0.5f;
    host.bdef.oil_trailoff = 1;
    host.bdef.grain = 1;  // no paper
    host.bdef.min_radius_fraction = 1;
    host.bdef.radius_animator = kAnimatorNone;
    host.bdef.angle_animator = kAnimatorNone;
    host.bdef.opacity_animator = kAnimatorNone;
    host.bdef.grain_animator = kAnimatorNone;
    host.bdef.z_drawing_mask = 1;
    host.bsr.mix_mode = 1;
    host.Install();
    globals.Init();
    globals.color = CPixel{0x00C02010};
    Fill(kWhite);
    tool.reset(static_cast<CDigitalOilTool*>(CDigitalOilTool::Create(21, &globals)));
    tool->SetUp();
  }
  void Fill(uint32_t colour) {
    std::vector<uint32_t> row(kSide, colour);
    for (int v = 0; v < kSide; ++v) doc->color_db->pb_put(v, 0, kSide, row.data());
  }
  // A stroke through the points at full pressure; the rectangles the tool reports.
  CRect Stroke(std::initializer_list<std::array<int, 2>> points, user_mask* mask = nullptr) {
    tool->SetUpStroke(doc.get(), doc.get(), mask);
    BrushSavePnt prev{}, cur{};
    BrushTrackingState ps{&prev}, cs{&cur};
    bool first = true;
    CRect all;
    all.Nullify();
    for (const auto& p : points) {
      prev = cur;
      cur.x = p[0] << 16, cur.y = p[1] << 16, cur.pressure = 0x10000, cur.wheel = 0x10000;
      tool->ComputeBristles(first ? nullptr : &ps, &cs, false);
      CRect step;
      step.Nullify();
      if (first) tool->PaintFirstPoint(nullptr, &cs);
      else tool->PaintNextPoint(&ps, &cs, false, step);
      all.Add(step);
      first = false;
    }
    CRect rest;
    tool->EndStroke(rest);
    all.Add(rest);
    return all;
  }
  struct Changes {
    int count = 0;
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  };
  Changes Changed(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after) {
    Changes c;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const size_t i = size_t(y) * kSide + size_t(x);
        if (after[i] == before[i]) continue;
        ++c.count;
        c.left = std::min(c.left, x), c.right = std::max(c.right, x);
        c.top = std::min(c.top, y), c.bottom = std::max(c.bottom, y);
      }
    return c;
  }

  CBrushGlobals globals;
  std::unique_ptr<CDigitalOilTool> tool;
};

TEST_F(DigitalOilStroke, PaintLandsAlongThePathAndUndoGivesEveryTileBack) {
  open_stroke_undo();
  const std::vector<uint32_t> before = colour();
  // Across the tile edge at 240.
  const CRect reported =
      Stroke({{100, 250}, {110, 250}, {130, 250}, {160, 250}, {200, 250}, {250, 250}, {300, 250}});
  const std::vector<uint32_t> after = colour();
  const Changes c = Changed(before, after);
  EXPECT_GT(c.count, 2000);
  // The first dab's back edge lies a diameter behind it, the last dab's front edge a diameter ahead.
  EXPECT_GE(c.left, 100 - 20 - 2);
  EXPECT_LE(c.right, 300 + 20 + 2);
  EXPECT_GE(c.top, 250 - 10 - 2);
  EXPECT_LE(c.bottom, 250 + 10 + 2);
  EXPECT_LE(reported.left, c.left);
  EXPECT_GE(reported.right, c.right);
  // The middle of the stroke takes the brush's colour.
  const uint32_t middle = after[size_t(250) * kSide + 200];
  EXPECT_GT(pixel_red(middle), pixel_blue(middle) + 60);
  EXPECT_GT(tool->dabCount, 5);
  undo(false);
  EXPECT_EQ(colour(), before);
}

TEST_F(DigitalOilStroke, ATapPaintsOneDabWhereThePenLifts) {
  const std::vector<uint32_t> before = colour();
  Stroke({{200, 200}, {202, 201}});
  const Changes c = Changed(before, colour());
  EXPECT_EQ(tool->dabCount, 0);
  EXPECT_EQ(tool->dabKind, 0);
  EXPECT_GT(c.count, 50);
  EXPECT_GE(c.left, 202 - 2 * 10);
  EXPECT_LE(c.right, 202 + 2 * 10);
  EXPECT_GE(c.top, 201 - 2 * 10);
  EXPECT_LE(c.bottom, 201 + 2 * 10);
}

TEST_F(DigitalOilStroke, PickUpIsLimitedByWhichSideIsWetter) {
  Fill(0x00FF0000u);  // red paint on the canvas
  host.bdef.oil_blend = 1;
  host.bdef.oil_wetness = 1;
  tool->SetUpStroke(doc.get(), doc.get(), nullptr);
  const CColorMixTabletPoint s(100, 100, 0, 0, 0), e(100, 140, 0, 0, 0);
  // A loaded brush holds more than the canvas offers: at most 32 of 255 per pick-up.
  tool->LoadBrush(nullptr);
  tool->colorWells.fill(0xFFFFFFFFu);
  tool->SampleCanvasPaint(s, e);
  int reddened = 0;
  for (int i = 0; i < tool->bristleCount; ++i) {
    const uint32_t w = tool->colorWells[size_t(i)];
    EXPECT_GE(pixel_green(w), 255 - 32 - 1) << i;
    reddened += pixel_green(w) < 255;
  }
  EXPECT_GT(reddened, 90);
  // A dry brush (no paint in its wells) takes up to 64.
  tool->colorWells.fill(0xFFFFFFFFu);
  tool->amountWells.fill(0);
  tool->SampleCanvasPaint(s, e);
  int beyond32 = 0;
  for (int i = 0; i < tool->bristleCount; ++i) {
    const uint32_t w = tool->colorWells[size_t(i)];
    EXPECT_GE(pixel_green(w), 255 - 64 - 1) << i;
    beyond32 += pixel_green(w) < 255 - 33;
    EXPECT_GT(tool->amountWells[size_t(i)], 0u) << i;  // it soaked some paint up
  }
  EXPECT_GT(beyond32, 0);
  // Outside the picture nothing is picked up.
  tool->colorWells.fill(0xFFFFFFFFu);
  tool->SampleCanvasPaint({-100, -50, 0, 0, 0}, {-100, -10, 0, 0, 0});
  for (int i = 0; i < tool->bristleCount; ++i) EXPECT_EQ(tool->colorWells[size_t(i)], 0xFFFFFFFFu);
}

TEST_F(DigitalOilStroke, AGrowingBrushWidensByATenthOfTheDifference) {
  // Back edge 10 long, new edge 20 long.
  EXPECT_DOUBLE_EQ(CDigitalOilTool::GetSquishScale({0, 0}, {10, 0}, {0, 10}, {20, 10}), 0.55);
  EXPECT_DOUBLE_EQ(CDigitalOilTool::GetSquishScale({0, 0}, {10, 0}, {5, 5}, {5, 5}), 1.0);
  CColorMixTabletPoint s(0, 10, 0, 0, 0), e(20, 10, 0, 0, 0);
  CDigitalOilTool::GetStartAndEndPoints(s, e, {0, 0}, {10, 0}, 0.55f);
  EXPECT_FLOAT_EQ(s.x, 0);
  EXPECT_FLOAT_EQ(e.x, 11);
  EXPECT_FLOAT_EQ(e.y, 10);
  EXPECT_DOUBLE_EQ(CDigitalOilTool::GetMinDistance({0, 0}, {10, 0}, {10, 0}, {0, 0}), 0);
  // An edge no longer than the back edge is drawn as it is.
  tool->backStart = {0, 0, 0, 0, 0}, tool->backEnd = {10, 0, 0, 0, 0};
  CColorMixTabletPoint same_s(0, 5, 0, 0, 0), same_e(10, 5, 0, 0, 0);
  EXPECT_FALSE(tool->DrawSquishedQuad(same_s, same_e));
}

TEST_F(DigitalOilStroke, RowsMeetTheEdges) {
  struct Case {
    gCRPoint p, q;
    long y;
    float x, extrapolated;
  };
  const Case cases[] = {
      {{0, 0}, {10, 10}, 5, 5, 5},   {{0, 0}, {10, 10}, 0, 0, 0},        {{0, 0}, {10, 10}, 11, -1e7f, 11},
      {{10, 10}, {0, 20}, 15, 5, 5}, {{0, 5}, {10, 5}, 5, -1e7f, -1e7f},  // a level edge crosses no row
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(CDigitalOilTool::RasterIntersect(c.p, c.q, c.y), c.x) << c.y;
    EXPECT_FLOAT_EQ(CDigitalOilTool::RasterIntersectExtrapolate(c.p, c.q, c.y), c.extrapolated) << c.y;
  }
}

TEST_F(DigitalOilStroke, TheDirtyRectangleCoversTheQuadrilateral) {
  struct Case {
    bool impasto;
    CRect expected;  // top, left, bottom, right
  };
  for (const Case& c : {Case{false, CRect(9, 19, 41, 51)}, Case{true, CRect(9, 14, 46, 51)}}) {
    tool->doDepth = c.impasto;
    tool->recentQuads.Reset();
    tool->backStart = {20, 10, 0, 0, 0}, tool->backEnd = {20, 30, 0, 0, 0};
    CRect rect;
    rect.Nullify();
    tool->DoQuad({50, 20, 0, 0, 0}, {50, 40, 0, 0, 0}, rect);
    EXPECT_EQ(rect.top, c.expected.top) << c.impasto;
    EXPECT_EQ(rect.left, c.expected.left) << c.impasto;
    EXPECT_EQ(rect.bottom, c.expected.bottom) << c.impasto;
    EXPECT_EQ(rect.right, c.expected.right) << c.impasto;
    // The new edge is the next quadrilateral's back edge.
    EXPECT_FLOAT_EQ(tool->backStart.x, 50);
    EXPECT_FLOAT_EQ(tool->backEnd.y, 40);
  }
}

TEST_F(DigitalOilStroke, AHairpinTurnsTheBrushAround) {
  tool->SetUpStroke(doc.get(), doc.get(), nullptr);
  tool->LoadBrush(nullptr);
  tool->previousDirection = {1, 0, 0, 0, 0};
  tool->motionDirection = tool->brushDirection = {-1, 0, 0, 0, 0};
  tool->smoothed = {200, 100, 0, 0, 0}, tool->previousSmoothed = {210, 100, 0, 0, 0};
  tool->backStart = {210, 90, 0, 0, 0}, tool->backEnd = {210, 110, 0, 0, 0};
  const std::vector<uint32_t> before = colour();
  CRect rect;
  rect.Nullify();
  tool->DoDab({200, 100, 0, 0, 0}, rect);
  EXPECT_EQ(tool->dabKind, 3);
  EXPECT_EQ(tool->wellsReversed, 1);
  EXPECT_TRUE(tool->skipRendered);
  // The old edge carried forward and the new one: paint on both sides of the turn.
  const Changes c = Changed(before, colour());
  EXPECT_GT(c.count, 0);
  EXPECT_GE(rect.right, 220);
  EXPECT_LE(rect.left, 200);
}

// A mask channel of the document, every value `fill`.
struct MaskChannel {
  explicit MaskChannel(picture* doc, uint8_t fill) {
    row.type = kMaskUser;
    row.mask = &channel;
    const uint32_t word = uint32_t(fill) * 0x01010101u;
    EXPECT_TRUE(picture_database::new_database(channel.database, doc, packed_mask_width(doc->width),
                                               doc->height, word, kTileDataColour, false, 0, 0));
  }
  int At(int x, int y) { return int(channel.database->GetMaskPixel(y, x) >> 24); }
  std::vector<int> All(int side) {
    std::vector<int> all;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) all.push_back(At(x, y));
    return all;
  }
  user_mask channel;
  mask_entry row;
};

// The mask outlives the fixture's tear-down, which disposes the undo frames that point at it.
class DigitalOilMaskStroke : public DigitalOilStroke {
 protected:
  MaskChannel& Mask(uint8_t fill) {
    owned = std::make_unique<MaskChannel>(doc.get(), fill);
    return *owned;
  }
  std::unique_ptr<MaskChannel> owned;
};

TEST_F(DigitalOilMaskStroke, IntoAMaskChannelTheWellsBlueBecomesTheMaskAndUndoGivesItBack) {
  MaskChannel& mask = Mask(0);
  host.main_drawing_mask = &mask.row;
  ASSERT_TRUE(init_undo(doc.get(), true, 1, &mask.row));
  drawing_undo = 1;
  globals.color = CPixel{0x00F020C0};  // red F0, blue C0: the blue is what the mask takes
  const std::vector<uint32_t> colour_before = colour();
  const std::vector<int> before = mask.All(kSide);
  // Across the mask tile row's edge at 240.
  Stroke({{100, 250}, {110, 250}, {130, 250}, {160, 250}, {200, 250}, {250, 250}, {300, 250}}, &mask.channel);
  EXPECT_EQ(colour(), colour_before) << "the document's colour is left alone";
  const std::vector<int> after = mask.All(kSide);
  int changed = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const int m = after[size_t(y) * kSide + size_t(x)];
      if (m == 0) continue;
      ++changed;
      // Blended from 0 toward the blue: never past it, and only around the path.
      EXPECT_LE(m, 0xC0) << x << "," << y;
      EXPECT_TRUE(x >= 100 - 20 - 2 && x <= 300 + 20 + 2 && y >= 250 - 10 - 2 && y <= 250 + 10 + 2)
          << x << "," << y;
    }
  EXPECT_GT(changed, 2000);
  EXPECT_GT(mask.At(200, 250), 0x80) << "the middle of the stroke takes the blue";
  undo(false);
  EXPECT_EQ(mask.All(kSide), before);
  host.main_drawing_mask = nullptr;
}

TEST_F(DigitalOilMaskStroke, FromAMaskChannelTheWellsPickUpItsValueAsGrey) {
  MaskChannel& mask = Mask(200);
  host.functions.load_pixel_mask = [](picture*, user_mask* m, short x, short y) -> uint32_t {
    return m->database->GetMaskPixel(y, x);
  };
  host.Install();
  Fill(0x00FF0000u);  // red colour under the mask, which the pick-up must not see
  host.bdef.oil_blend = 1;
  host.bdef.oil_wetness = 1;
  tool->SetUpStroke(doc.get(), doc.get(), &mask.channel);
  tool->LoadBrush(nullptr);
  tool->colorWells.fill(0xFFFFFFFFu);
  tool->SampleCanvasPaint({100, 100, 0, 0, 0}, {100, 140, 0, 0, 0});
  int greyed = 0;
  for (int i = 0; i < tool->bristleCount; ++i) {
    const uint32_t w = tool->colorWells[size_t(i)];
    EXPECT_EQ(pixel_red(w), pixel_green(w)) << i;
    EXPECT_EQ(pixel_green(w), pixel_blue(w)) << i;
    EXPECT_GE(pixel_green(w), 200) << i;
    greyed += pixel_green(w) < 255;
  }
  EXPECT_GT(greyed, 90);
}

TEST_F(DigitalOilStroke, AMaskEntryWithoutAPlanePaintsNothing) {
  user_mask entry;  // a layer mask without its store
  const std::vector<uint32_t> before = colour();
  Stroke({{100, 100}, {120, 100}, {160, 100}}, &entry);
  EXPECT_EQ(colour(), before);
}

bool mixer_given = false;
uint32_t mixer_first = 0;
void TakeMixerWells(uint32_t* wells, bool) {
  mixer_given = true;
  mixer_first = wells[0];
}

TEST_F(DigitalOilStroke, DirtyModeCarriesTheWellsIntoTheNextStroke) {
  host.bdef.oil_dirty_mode = 1;
  host.functions.CopyToMixerBrushWells = TakeMixerWells;
  host.Install();
  mixer_given = false;
  Fill(0x000000FFu);  // blue canvas
  Stroke({{100, 100}, {120, 100}, {160, 100}, {200, 100}});
  EXPECT_TRUE(tool->dirtyWellsPresent);
  EXPECT_TRUE(mixer_given);
  EXPECT_EQ(mixer_first, tool->colorWells[0]);
  // The next stroke starts with the colours the last one ended with.
  const auto dirty = tool->dirtyColorWells;
  tool->colorWells.fill(0);
  tool->LoadBrush(nullptr);
  EXPECT_EQ(tool->colorWells[50], dirty[50]);
  EXPECT_NE(dirty[50], 0xFFC02010u);  // it picked blue up on the way
}

}  // namespace
}  // namespace storetest
