// The pixel wells: loading under the brush (the picture's edges padded), growing to a larger pen,
// resaturation towards the colour or the clone source, pick-up and bleed, the depth well's
// smoothing from the second dab on and its plow blend.
#include <algorithm>
#include <vector>

#include "StoreFixture.h"
#include "brushengine/core/BrushBuffers.h"
#include "brushengine/clone/CanvasLoading.h"
#include "brushengine/stores/CloneStores.h"
#include "brushengine/vectors/DepthWell.h"
#include "brushengine/stores/PixelWell.h"
#include "brushengine/stores/Stores.h"
#include "brushengine/stores/TileProcedures.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/PictureWrap.h"

namespace storetest {
namespace {

constexpr Rect kWell{-4, -4, 5, 5};  // the pens' union: 9 x 9 around the reference pixel
constexpr int kW = 9;

class PixelWell : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    host.wellbuf_rect = kWell;
    host.functions.stop_alert = [](short alert) -> short {
      alerts.push_back(alert);
      return 1;
    };
    host.functions.get_methods_category = [] { return category; };
    host.functions.composite_start = [] { ++composite_starts; };
    host.Install();
    saved = {wellbuf, wellbuf2, wellbuf_depth, wellbuf2_depth, clone_buf};
    wellbuf = well.data();
    wellbuf2 = pick.data();
    wellbuf_depth = depth.data();
    wellbuf2_depth = depth2.data();
    host.bdef.resat = 0;
    host.bdef.bleed = 0;
    category = 0;
    combine_setups = 0;
    composite_starts = 0;
    alerts.clear();
    multicol_source_valid = 0;
  }
  void TearDown() override {
    wellbuf = saved[0];
    wellbuf2 = saved[1];
    wellbuf_depth = saved[2];
    wellbuf2_depth = saved[3];
    clone_buf = saved[4];
    clone_buf_org = nullptr;
    clone_buf_depth_org = nullptr;
    clone_rect = saved_clone_rect;
    StoreTest::TearDown();
  }
  static uint32_t& At(std::vector<uint32_t>& v, int r, int c) {
    return v[size_t(r + 4) * kW + size_t(c + 4)];
  }
  static uint32_t At(const std::vector<uint32_t>& v, int r, int c) {
    return v[size_t(r + 4) * kW + size_t(c + 4)];
  }
  // A 100 x 100 source of plane 5's pattern, cloned at offset (-200, -150) through a 16 x 16
  // buffer.
  layer* CloneSource() {
    category = 5;
    layer* source = make_layer(0, 0, 100, 100, kCruiserImageLayer);
    fill_pattern(source->color_db, 5, 100, 100);
    host.clone_source = source;
    host.clone_max = 1;
    host.clone_delta_h = host.master_clone_delta_h = -200;
    host.clone_delta_v = host.master_clone_delta_v = -150;
    clone = std::vector<uint32_t>(16 * 16);
    clone_buf = clone.data();
    host.clone_buf_height = host.clone_buf_width = 16;
    host.Install();
    return source;
  }
  static uint32_t Doc(int x, int y) {
    return pattern(0, std::clamp(x, 0, kSide - 1), std::clamp(y, 0, kSide - 1));
  }

  std::vector<uint32_t> well = std::vector<uint32_t>(kW * kW, 0x0BADF00Du);
  std::vector<uint32_t> pick = std::vector<uint32_t>(kW * kW, 0x0BADF00Du);
  std::vector<uint32_t> depth = std::vector<uint32_t>(kW * kW, 0);
  std::vector<uint32_t> depth2 = std::vector<uint32_t>(kW * kW, 0);
  std::vector<uint32_t> clone;
  const Rect saved_clone_rect = clone_rect;
  std::vector<uint32_t*> saved;
  static inline short category = 0;
  static inline int combine_setups = 0;
  static inline int composite_starts = 0;
  static inline Point coords{0, 0};
  static inline std::vector<short> alerts;
};

TEST_F(PixelWell, LoadingReadsThePictureUnderTheBrushPaddedAtItsEdges) {
  struct Case {
    const char* name;
    Point at;
  } cases[] = {{"inside", {100, 100}},
               {"at the left edge", {100, 2}},
               {"starting above the picture", {-2, 100}},
               {"past the bottom right corner", {497, 498}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::fill(well.begin(), well.end(), 0x0BADF00Du);
    last_wellbuf_rect = Rect{0, 0, 0, 0};
    pixel_well_init(c.at);
    for (int r = -4; r <= 4; ++r)
      for (int col = -4; col <= 4; ++col)
        EXPECT_EQ(At(well, r, col), Doc(c.at.h + col, c.at.v + r)) << r << " " << col;
    EXPECT_EQ(last_wellbuf_rect.bottom, 5);
    EXPECT_EQ(last_wellbuf_rect.left, -4);
  }
  // Wholly beside the picture: nothing is read.
  std::fill(well.begin(), well.end(), 0x0BADF00Du);
  pixel_well_init(Point{100, -20});
  EXPECT_EQ(well, std::vector<uint32_t>(kW * kW, 0x0BADF00Du));
}

TEST_F(PixelWell, MultiColourLoadingLoadsFromTheDroppersPointUntilTheWellGrows) {
  host.bdef.behavior_flags = kMultiColorBrush;
  multi_color_loading_setup(Point{40, 60});
  pixel_well_init(Point{300, 300});
  EXPECT_EQ(At(well, 0, 0), Doc(60, 40));

  Dab small(3, 3, 1, 1), large(9, 9, 4, 4);
  last_wellbuf_rect = Rect{-1, -1, 2, 2};
  pixel_well_preproc(Point{300, 300}, small.pen());
  EXPECT_EQ(multicol_source_valid, 1);
  pixel_well_preproc(Point{300, 300}, large.pen());
  EXPECT_EQ(multicol_source_valid, 0);

  // A brush that does not load many colours loads at the stroke's point, a dropper's point set or not.
  host.bdef.behavior_flags = 0;
  multi_color_loading_setup(Point{40, 60});
  pixel_well_init(Point{300, 300});
  EXPECT_EQ(At(well, 0, 0), Doc(300, 300));
}

TEST_F(PixelWell, ALargerPenAfterASmallerExtendsTheWellByItsEdgePixels) {
  for (int r = -4; r <= 4; ++r)
    for (int c = -4; c <= 4; ++c) At(well, r, c) = uint32_t((r + 4) * 16 + (c + 4));
  const std::vector<uint32_t> before = well;
  Dab small(3, 3, 1, 1), large(9, 9, 4, 4), offcentre(4, 6, 0, 1);
  const Rect last{-1, -1, 2, 2};
  EXPECT_FALSE(check_expand_2d_well(small.pen(), well.data(), &kWell, &last));
  EXPECT_EQ(well, before);
  // A pen of rows 0 to 3 and columns -1 to 4: only down and to the right.
  EXPECT_TRUE(check_expand_2d_well(offcentre.pen(), well.data(), &kWell, &last));
  for (int r = -4; r <= 4; ++r)
    for (int c = -4; c <= 4; ++c) {
      const bool grown = r >= 0 && r < 4 && c >= -1 && c < 5 && (r > 1 || c > 1);
      const uint32_t from = grown ? At(before, std::min(r, 1), std::min(c, 1)) : At(before, r, c);
      EXPECT_EQ(At(well, r, c), from) << r << " " << c;
    }
  well = before;
  EXPECT_TRUE(check_expand_2d_well(large.pen(), well.data(), &kWell, &last));
  for (int r = -4; r <= 4; ++r)
    for (int c = -4; c <= 4; ++c)
      EXPECT_EQ(At(well, r, c), At(before, std::clamp(r, -1, 1), std::clamp(c, -1, 1))) << r << " " << c;
}

TEST_F(PixelWell, EachSideOfTheLoadedPaintGrowsOnItsOwn) {
  for (int r = -4; r <= 4; ++r)
    for (int c = -4; c <= 4; ++c) At(well, r, c) = uint32_t((r + 4) * 16 + (c + 4));
  const std::vector<uint32_t> before = well;
  const Rect last{-1, -1, 2, 2};
  struct Case {
    const char* name;
    int rows, columns, hot_row, hot_column;  // the pen covers rows -hot_row.. and columns -hot_column..
  } const cases[] = {{"left", 3, 5, 1, 3}, {"right", 3, 5, 1, 1}, {"up", 5, 3, 3, 1}, {"down", 5, 3, 1, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    well = before;
    Dab pen(k.rows, k.columns, k.hot_row, k.hot_column);
    EXPECT_TRUE(check_expand_2d_well(pen.pen(), well.data(), &kWell, &last));
    for (int r = -4; r <= 4; ++r)
      for (int c = -4; c <= 4; ++c) {
        const bool covered =
            r >= -k.hot_row && r < k.rows - k.hot_row && c >= -k.hot_column && c < k.columns - k.hot_column;
        const uint32_t from =
            covered ? At(before, std::clamp(r, -1, 1), std::clamp(c, -1, 1)) : At(before, r, c);
        EXPECT_EQ(At(well, r, c), from) << r << " " << c;
      }
  }
}

TEST_F(PixelWell, NoPaintToCopyOrNoPenToCoverExtendsNothing) {
  for (int r = -4; r <= 4; ++r)
    for (int c = -4; c <= 4; ++c) At(well, r, c) = uint32_t((r + 4) * 16 + (c + 4));
  const std::vector<uint32_t> before = well;
  Dab pen(3, 3, 1, 1), no_rows(0, 3, 0, 1), no_columns(3, 0, 1, 0);
  const Rect middle{-1, -1, 2, 2}, one{1, 1, 2, 2};
  struct Case {
    const char* name;
    pen_header* pen;
    uint32_t* well;
    const Rect* well_rect;
    Rect last;
  } const cases[] = {
      {"no pen", nullptr, well.data(), &kWell, middle},
      {"no well", pen.pen(), nullptr, &kWell, middle},
      {"no well rectangle", pen.pen(), well.data(), nullptr, middle},
      {"no rows loaded", pen.pen(), well.data(), &kWell, Rect{0, -1, 0, 2}},
      {"no columns loaded", pen.pen(), well.data(), &kWell, Rect{-1, 0, 2, 0}},
      {"loaded outside the well", pen.pen(), well.data(), &kWell, Rect{20, 20, 23, 23}},
      {"a pen of no rows", no_rows.pen(), well.data(), &kWell, one},
      {"a pen of no columns", no_columns.pen(), well.data(), &kWell, one},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_FALSE(check_expand_2d_well(k.pen, k.well, k.well_rect, &k.last));
    EXPECT_EQ(well, before);
  }
  EXPECT_FALSE(check_expand_2d_well(pen.pen(), well.data(), &kWell, nullptr));
  EXPECT_EQ(well, before);
}

TEST_F(PixelWell, ResaturationMovesTheDabsPaintTowardsTheColourByResatSquared) {
  // Resat 0.5 mixes by 0.25, a 15-bit weight of 8192: each channel moves by
  // ((colour - paint) x 8192 + 16383) >> 15, floored; the top byte becomes 0.
  struct Case {
    uint32_t paint, mixed;
  } const cases[] = {
      {0x00204060u, 0x00583048u},  // 32 + 56 = 88, 64 - 16 = 48, 96 - 24 = 72
      {0x00FF00FFu, 0x00FF00BFu},  // blue 255 - 64 = 191
      {0x7F000000u, 0x00400000u},  // red 0 + 64; the mask byte goes
  };
  host.bdef.resat = 0.5f;
  host.bsr.cur_color = 0x00FF0000u;
  Dab dab(3, 3, 1, 1);
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << k.paint);
    pixel_well_init(Point{100, 100});
    std::fill(well.begin(), well.end(), k.paint);
    last_wellbuf_rect = Rect{-1, -1, 2, 2};
    pixel_well_preproc(Point{100, 100}, dab.pen());
    for (int r = -4; r <= 4; ++r)
      for (int c = -4; c <= 4; ++c) {
        const bool under = std::abs(r) <= 1 && std::abs(c) <= 1;
        EXPECT_EQ(At(well, r, c), under ? k.mixed : k.paint) << r << " " << c;
      }
  }
  EXPECT_EQ(clone_buf_org, &At(well, -1, -1));
  EXPECT_EQ(clone_buf_org_width, kW);
  EXPECT_EQ(clone_rect.top, 99);
  EXPECT_EQ(clone_rect.right, 102);
  EXPECT_EQ(pick, std::vector<uint32_t>(kW * kW, 0x0BADF00Du));  // no bleed: nothing picked up
}

TEST_F(PixelWell, ADabResaturatesOnlyWhenItReachesIntoThePicture) {
  // A 3 x 3 dab at (v, h) covers rows v - 1 to v + 1 of the 500 x 500 picture. A dab holding one
  // row or column of the picture is resaturated whole, even where it hangs outside; one that holds
  // none leaves the well, and clone_rect, as they were.
  struct Case {
    const char* name;
    Point at;
    bool mixed;
  } const cases[] = {
      {"inside", {100, 100}, true},
      {"its top row on the picture's last row", {500, 100}, true},
      {"just below the picture", {501, 100}, false},
      {"its bottom row on the picture's first row", {-1, 100}, true},
      {"just above the picture", {-2, 100}, false},
      {"its left column on the picture's last column", {100, 500}, true},
      {"just right of the picture", {100, 501}, false},
      {"its right column on the picture's first column", {100, -1}, true},
      {"just left of the picture", {100, -2}, false},
  };
  host.bdef.resat = 0.5f;  // by 0.25: 0x204060 towards 0xFF0000 gives 0x583048
  host.bsr.cur_color = 0x00FF0000u;
  Dab dab(3, 3, 1, 1);
  const Rect untouched{-77, -77, -77, -77};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::fill(well.begin(), well.end(), 0x00204060u);
    last_wellbuf_rect = Rect{-1, -1, 2, 2};
    clone_rect = untouched;
    pixel_well_preproc(k.at, dab.pen());
    for (int r = -4; r <= 4; ++r)
      for (int c = -4; c <= 4; ++c) {
        const bool under = k.mixed && std::abs(r) <= 1 && std::abs(c) <= 1;
        EXPECT_EQ(At(well, r, c), under ? 0x00583048u : 0x00204060u) << r << " " << c;
      }
    const Rect want = k.mixed
                          ? Rect{short(k.at.v - 1), short(k.at.h - 1), short(k.at.v + 2), short(k.at.h + 2)}
                          : untouched;
    EXPECT_EQ(clone_rect.top, want.top);
    EXPECT_EQ(clone_rect.left, want.left);
    EXPECT_EQ(clone_rect.bottom, want.bottom);
    EXPECT_EQ(clone_rect.right, want.right);
  }
  EXPECT_TRUE(alerts.empty());
}

TEST_F(PixelWell, ADabLargerThanTheWellIsRefusedAndOneOfItsSizeIsTaken) {
  host.bdef.resat = 1.0f;  // whole: the dab's paint becomes the colour
  host.bsr.cur_color = 0x00FF0000u;
  struct Case {
    int side;
    bool taken;
  } const cases[] = {{9, true}, {10, false}, {11, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.side);
    alerts.clear();
    std::fill(well.begin(), well.end(), 0x00204060u);
    last_wellbuf_rect = kWell;
    Dab dab(k.side, k.side, k.side / 2, k.side / 2);
    pixel_well_preproc(Point{100, 100}, dab.pen());
    EXPECT_EQ(well, std::vector<uint32_t>(kW * kW, k.taken ? 0x00FF0000u : 0x00204060u));
    EXPECT_EQ(alerts, k.taken ? std::vector<short>{} : std::vector<short>{kAlertDabTooLargeForClone});
  }
}

TEST_F(PixelWell, ResatZeroLeavesThePaintAsItIsTopByteAndAll) {
  host.bdef.resat = 0;
  host.bsr.cur_color = 0x00FF0000u;
  std::fill(well.begin(), well.end(), 0x7F204060u);
  last_wellbuf_rect = Rect{-1, -1, 2, 2};
  Dab dab(3, 3, 1, 1);
  pixel_well_preproc(Point{100, 100}, dab.pen());
  EXPECT_EQ(well, std::vector<uint32_t>(kW * kW, 0x7F204060u));
  EXPECT_EQ(clone_rect.top, 99);  // the clone tiles still lay the dab
  EXPECT_EQ(clone_rect.left, 99);
  EXPECT_EQ(clone_buf_org, &At(well, -1, -1));
}

TEST_F(PixelWell, HalfABleedMovesTheWholeWellHalfwayToWhatWasPickedUp) {
  // Under the dab the picture is 0xFF8000; the rest of the pick-up buffer keeps what it held. Bleed
  // 0.5 is a 15-bit weight of 16384: 0x004080 towards 0xFF8000 gives (127, 96, 64) and towards
  // 0xADF00D (the buffer's old value) (86, 152, 70).
  host.bdef.bleed = 0.5f;
  Dab dab(3, 3, 1, 1);
  const std::vector<uint32_t> orange(3, 0x00FF8000u);
  for (int y = 49; y <= 51; ++y) doc->color_db->pb_put(y, 69, 3, orange.data());
  std::fill(well.begin(), well.end(), 0x00004080u);
  last_wellbuf_rect = Rect{-1, -1, 2, 2};
  pixel_well_preproc(Point{50, 70}, dab.pen());
  last_wellbuf_rect = kWell;
  pixel_well_postproc(Point{50, 70}, dab.pen());
  for (int r = -4; r <= 4; ++r)
    for (int c = -4; c <= 4; ++c) {
      const bool under = std::abs(r) <= 1 && std::abs(c) <= 1;
      EXPECT_EQ(At(well, r, c), under ? 0x007F6040u : 0x00569846u) << r << " " << c;
    }
  // What holds valid paint from now on: the pen's rectangle about the reference pixel.
  EXPECT_EQ(last_wellbuf_rect.top, -1);
  EXPECT_EQ(last_wellbuf_rect.left, -1);
  EXPECT_EQ(last_wellbuf_rect.bottom, 2);
  EXPECT_EQ(last_wellbuf_rect.right, 2);
}

TEST_F(PixelWell, BleedZeroKeepsTheWellTopByteAndAllAndBleedOneReplacesItWithThePickUp) {
  Dab dab(9, 9, 4, 4);
  for (float bleed : {0.0f, 1.0f}) {
    SCOPED_TRACE(bleed);
    host.bdef.bleed = bleed;
    std::fill(pick.begin(), pick.end(), 0x0BADF00Du);
    std::fill(well.begin(), well.end(), 0x7F123456u);
    pixel_well_preproc(Point{50, 70}, dab.pen());
    pixel_well_postproc(Point{50, 70}, dab.pen());
    for (int r = -4; r <= 4; ++r)
      for (int c = -4; c <= 4; ++c) {
        EXPECT_EQ(At(well, r, c), bleed == 0 ? 0x7F123456u : Doc(70 + c, 50 + r)) << r << " " << c;
        EXPECT_EQ(At(pick, r, c), bleed == 0 ? 0x0BADF00Du : Doc(70 + c, 50 + r));
      }
    EXPECT_EQ(last_wellbuf_rect.top, -4);
  }
}

TEST_F(PixelWell, ACloningWellResaturatesTowardsTheSourceUnderTheOffset) {
  CloneSource();
  host.bdef.resat = 1.0f;  // whole: the dab's paint becomes the source's
  Dab dab(3, 3, 1, 1);
  last_wellbuf_rect = kWell;
  // Source columns 98 to 100: the last lies beyond the source and repeats its edge.
  pixel_well_preproc(Point{160, 299}, dab.pen());
  for (int r = -1; r <= 1; ++r)
    for (int c = -1; c <= 1; ++c)
      EXPECT_EQ(At(well, r, c), pattern(5, std::min(99 + c, 99), 10 + r)) << r << " " << c;
  EXPECT_EQ(At(well, 2, 2), 0x0BADF00Du);

  // A dab larger than the clone buffer leaves the well as it is.
  host.clone_buf_width = 2;
  host.Install();
  const std::vector<uint32_t> before = well;
  pixel_well_preproc(Point{160, 250}, dab.pen());
  EXPECT_EQ(well, before);
  EXPECT_EQ(alerts, std::vector<short>{kAlertDabTooLargeForClone});
}

TEST_F(PixelWell, ACloningWellRepeatsTheSourcesEdgeRowsAndColumnsBeyondThem) {
  CloneSource();
  host.bdef.resat = 1.0f;
  Dab dab(3, 3, 1, 1);
  // Source rows and columns -1 to 1, or 98 to 100: the ones outside the 100 x 100 source repeat
  // its nearest row or column. Where only the source's first or last row or column is under the
  // dab (rows or columns -2 to 0, or 99 to 101), that one fills the dab.
  struct Case {
    const char* name;
    Point at;
  } const cases[] = {{"above and left", {150, 200}},
                     {"above", {150, 250}},
                     {"left", {180, 200}},
                     {"below and right", {249, 299}},
                     {"below", {249, 250}},
                     {"only the first row", {149, 250}},
                     {"only the last row", {250, 250}},
                     {"only the first column", {180, 199}},
                     {"only the last column", {180, 300}},
                     {"only the top left pixel", {149, 199}},
                     {"only the bottom right pixel", {250, 300}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::fill(well.begin(), well.end(), 0x0BADF00Du);
    last_wellbuf_rect = kWell;
    composite_starts = 0;
    pixel_well_preproc(k.at, dab.pen());
    for (int r = -4; r <= 4; ++r)
      for (int c = -4; c <= 4; ++c) {
        const bool under = std::abs(r) <= 1 && std::abs(c) <= 1;
        EXPECT_EQ(At(well, r, c),
                  under ? pattern(5, std::clamp(k.at.h - 200 + c, 0, 99), std::clamp(k.at.v - 150 + r, 0, 99))
                        : 0x0BADF00Du)
            << r << " " << c;
      }
    EXPECT_EQ(composite_starts, 1);
  }
}

TEST_F(PixelWell, ACloningWellResaturatesTowardsTheSourceByResatSquared) {
  // A source red everywhere: resat 0.5 moves the dab's paint a quarter of the way, 0x204060 to
  // 0x583048 as towards the colour, and the mask byte goes; the rest of the well keeps its paint.
  layer* source = CloneSource();
  const std::vector<uint32_t> red(100, 0x00FF0000u);
  for (int v = 0; v < 100; ++v) source->color_db->pb_put(v, 0, 100, red.data());
  host.bdef.resat = 0.5f;
  host.bsr.cur_color = 0x000000FFu;  // not what a cloner mixes towards
  Dab dab(3, 3, 1, 1);
  std::fill(well.begin(), well.end(), 0x7F204060u);
  last_wellbuf_rect = kWell;
  pixel_well_preproc(Point{180, 240}, dab.pen());
  for (int r = -4; r <= 4; ++r)
    for (int c = -4; c <= 4; ++c) {
      const bool under = std::abs(r) <= 1 && std::abs(c) <= 1;
      EXPECT_EQ(At(well, r, c), under ? 0x00583048u : 0x7F204060u) << r << " " << c;
    }
  EXPECT_EQ(composite_starts, 1);
}

TEST_F(PixelWell, APatternSourceWrapsWhereAPlainOneHasNothingToGive) {
  layer* source = CloneSource();
  host.bdef.resat = 1.0f;
  Dab dab(3, 3, 1, 1);
  // Source rectangles that lie wholly past the plain 100 x 100 source, in its rows, its columns or
  // both: a pattern gives its pixels folded into it.
  struct Case {
    const char* name;
    Point at;
  } const cases[] = {{"rows and columns 100 to 102", {251, 301}},
                     {"rows 100 to 102", {251, 241}},
                     {"columns 100 to 102", {191, 301}},
                     {"rows -3 to -1", {148, 241}}};
  const auto fold = [](int i) { return (i % 100 + 100) % 100; };
  for (const Case& k : cases)
    for (bool wraps : {false, true}) {
      SCOPED_TRACE(testing::Message() << k.name << (wraps ? ", pattern" : ", plain"));
      set_wrap(source, picture_wrap{wraps, short(wraps ? 1 : 0)});
      std::fill(well.begin(), well.end(), 0x0BADF00Du);
      last_wellbuf_rect = kWell;
      composite_starts = 0;
      pixel_well_preproc(k.at, dab.pen());
      for (int r = -4; r <= 4; ++r)
        for (int c = -4; c <= 4; ++c) {
          const bool under = wraps && std::abs(r) <= 1 && std::abs(c) <= 1;
          EXPECT_EQ(At(well, r, c),
                    under ? pattern(5, fold(k.at.h - 200 + c), fold(k.at.v - 150 + r)) : 0x0BADF00Du)
              << r << " " << c;
        }
      EXPECT_EQ(composite_starts, wraps ? 1 : 0);
    }
  forget_wrap(source);
}

TEST_F(PixelWell, ACloningDabLargerThanTheWellIsLeftThoughTheCloneBufferHoldsIt) {
  // The 16 x 16 clone buffer takes a dab one row or one column past the 9 x 9 well; the well
  // cannot, and is left whole.
  CloneSource();
  host.bdef.resat = 1.0f;
  struct Case {
    const char* name;
    int rows, columns;
  } const cases[] = {{"a row too many", 10, 9}, {"a column too many", 9, 10}, {"both", 10, 10}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Dab dab(k.rows, k.columns, 4, 4);
    std::fill(well.begin(), well.end(), 0x0BADF00Du);
    last_wellbuf_rect = kWell;
    pixel_well_preproc(Point{180, 240}, dab.pen());
    EXPECT_EQ(well, std::vector<uint32_t>(kW * kW, 0x0BADF00Du));
  }
}

TEST_F(PixelWell, ACloningDabTakesTheSourceOnlyWhenItsRectangleReachesThePicture) {
  // The offset puts the source's rows and columns 40 to 42 under every dab, so only the dab's own
  // rectangle R against the 500 x 500 picture decides: it must have R.top < 500, R.bottom >= 0,
  // R.left < 500 and R.right >= 0 (the bottom and right edges may touch the picture's top and left).
  CloneSource();
  host.bdef.resat = 1.0f;
  Dab dab(3, 3, 1, 1);
  struct Case {
    const char* name;
    Point at;
    bool taken;
  } const cases[] = {
      {"its top row on the picture's last row", {500, 100}, true},
      {"just below the picture", {501, 100}, false},
      {"its bottom edge on the picture's top edge", {-2, 100}, true},
      {"a row above that", {-3, 100}, false},
      {"its left column on the picture's last column", {100, 500}, true},
      {"just right of the picture", {100, 501}, false},
      {"its right edge on the picture's left edge", {100, -2}, true},
      {"a column left of that", {100, -3}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    host.clone_delta_v = host.master_clone_delta_v = short(41 - k.at.v);
    host.clone_delta_h = host.master_clone_delta_h = short(41 - k.at.h);
    host.Install();
    std::fill(well.begin(), well.end(), 0x0BADF00Du);
    last_wellbuf_rect = kWell;
    pixel_well_preproc(k.at, dab.pen());
    for (int r = -4; r <= 4; ++r)
      for (int c = -4; c <= 4; ++c) {
        const bool under = k.taken && std::abs(r) <= 1 && std::abs(c) <= 1;
        EXPECT_EQ(At(well, r, c), under ? pattern(5, 41 + c, 41 + r) : 0x0BADF00Du) << r << " " << c;
      }
  }
}

TEST_F(PixelWell, ACloningWellWithoutItsSourceOrBufferIsLeftAsItIs) {
  host.bdef.resat = 1.0f;
  Dab dab(3, 3, 1, 1);
  for (bool has_source : {false, true}) {
    SCOPED_TRACE(has_source ? "no clone buffer" : "no clone source");
    CloneSource();
    if (has_source) clone_buf = nullptr;
    else host.clone_source = nullptr;
    host.Install();
    std::fill(well.begin(), well.end(), 0x00204060u);
    last_wellbuf_rect = kWell;
    composite_starts = 0;
    pixel_well_preproc(Point{160, 250}, dab.pen());
    EXPECT_EQ(well, std::vector<uint32_t>(kW * kW, 0x00204060u));
    EXPECT_EQ(composite_starts, 0);
  }
}

TEST_F(PixelWell, ResatZeroWhileCloningStartsTheCompositeAndLeavesThePaint) {
  CloneSource();
  host.bdef.resat = 0;
  std::fill(well.begin(), well.end(), 0x7F204060u);
  last_wellbuf_rect = kWell;
  Dab dab(3, 3, 1, 1);
  pixel_well_preproc(Point{160, 250}, dab.pen());
  EXPECT_EQ(well, std::vector<uint32_t>(kW * kW, 0x7F204060u));
  EXPECT_EQ(composite_starts, 1);
}

TEST_F(PixelWell, ADabLaysTheWellsPaintThroughTheCloneTile) {
  // Paint loaded at one place and carried unchanged (no resaturation, no bleed) is laid 20 pixels
  // to the right: a smear.
  Dab dab(3, 3, 1, 1);
  pixel_well_init(Point{100, 100});
  pixel_well_preproc(Point{100, 120}, dab.pen());
  tileproc = regular_clone_tile;
  vectorproc = [](VectorBrushMessage* m, BrushStateRec*) {
    auto* dest = static_cast<uint32_t*>(m->dest);
    for (int i = 0; i < m->count; ++i) dest[i] = m->source[i];
  };
  pen_store(dab.pen(), Point{100, 120}, nullptr, doc.get(), &host.bsr);
  pixel_well_postproc(Point{100, 120}, dab.pen());
  for (int r = -1; r <= 1; ++r)
    for (int c = -2; c <= 2; ++c) {
      uint32_t px = 0;
      doc->color_db->pb_get(100 + r, 120 + c, 1, &px);
      EXPECT_EQ(px, std::abs(c) <= 1 ? Doc(100 + c, 100 + r) : Doc(120 + c, 100 + r)) << r << " " << c;
    }
}

TEST_F(PixelWell, MissingWellBuffersMakeEveryWellOperationANoOp) {
  wellbuf = nullptr;
  wellbuf_depth = nullptr;
  host.bdef.bleed = 1;
  host.bdef.resat = 0.5f;
  Dab dab(3, 3, 1, 1);
  pixel_well_init(Point{100, 100});
  pixel_well_preproc(Point{100, 100}, dab.pen());
  pixel_well_postproc(Point{100, 100}, dab.pen());
  pixel_well_depth_init(Point{100, 100});
  pixel_well_depth_preproc(Point{100, 100}, dab.pen());
  pixel_well_depth_postproc(Point{100, 100}, dab.pen());
  EXPECT_EQ(pick, std::vector<uint32_t>(kW * kW, 0x0BADF00Du));
  EXPECT_EQ(depth2, std::vector<uint32_t>(kW * kW, 0));

  // Without its pick-up buffer the well is neither picked up into, resaturated nor bled.
  std::fill(well.begin(), well.end(), 0x00204060u);
  buffer_preproc(Point{100, 100}, dab.pen(), well.data(), nullptr, &kWell);
  Rect last{0, 0, 0, 0};
  buffer_postproc(dab.pen(), well.data(), nullptr, &kWell, &last);
  EXPECT_EQ(well, std::vector<uint32_t>(kW * kW, 0x00204060u));
}

TEST_F(PixelWell, PreprocessingWithoutItsRecordsOrThePicturesSizeLeavesEverythingAsItWas) {
  // Bleed and resat whole, so that any pass through would pick up, mix and place the clone tiles.
  host.bdef.bleed = 1;
  host.bdef.resat = 1;
  host.bsr.cur_color = 0x00FF0000u;
  Dab dab(3, 3, 1, 1);
  struct Case {
    const char* name;
    void (*change)(TestHost&);
    bool pen, well, second, well_rect;
  } const cases[] = {
      {"no pen", [](TestHost&) {}, false, true, true, true},
      {"no well", [](TestHost&) {}, true, false, true, true},
      {"no pick-up buffer", [](TestHost&) {}, true, true, false, true},
      {"no well rectangle", [](TestHost&) {}, true, true, true, false},
      {"no brush definition", [](TestHost& h) { h.context.bdef = nullptr; }, true, true, true, true},
      {"no brush state",
       [](TestHost& h) {
         h.context.BSR = nullptr;
         pBSR = nullptr;
       },
       true, true, true, true},
      {"no picture", [](TestHost& h) { h.main_drawing_picture = nullptr; }, true, true, true, true},
      {"no way to size the picture", [](TestHost& h) { h.functions.kdwGetPictureSize = nullptr; }, true, true,
       true, true},
      {"the picture's size unknown",
       [](TestHost& h) {
         h.functions.kdwGetPictureSize = [](picture*, short* rows, short* columns) -> int32_t {
           *rows = *columns = 500;  // with an error: not to be trusted
           return -1;
         };
       },
       true, true, true, true},
  };
  const Rect untouched{-77, -77, -77, -77};
  const auto sizes = host.functions.kdwGetPictureSize;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    k.change(host);
    host.Install();
    std::fill(well.begin(), well.end(), 0x00204060u);
    clone_rect = untouched;
    clone_buf_org = nullptr;
    buffer_preproc(Point{100, 100}, k.pen ? dab.pen() : nullptr, k.well ? well.data() : nullptr,
                   k.second ? pick.data() : nullptr, k.well_rect ? &kWell : nullptr);
    EXPECT_EQ(well, std::vector<uint32_t>(kW * kW, 0x00204060u));
    EXPECT_EQ(pick, std::vector<uint32_t>(kW * kW, 0x0BADF00Du));
    EXPECT_EQ(clone_rect.top, untouched.top);
    EXPECT_EQ(clone_buf_org, nullptr);
    host.context.bdef = &host.bdef;
    host.context.BSR = &host.bsr;
    host.main_drawing_picture = doc.get();
    host.functions.kdwGetPictureSize = sizes;
    host.Install();
    pBSR = &host.bsr;
  }
  EXPECT_TRUE(alerts.empty());
  // All present, the same call picks up, resaturates and places the tiles.
  buffer_preproc(Point{100, 100}, dab.pen(), well.data(), pick.data(), &kWell);
  EXPECT_EQ(At(well, 0, 0), 0x00FF0000u);
  EXPECT_EQ(At(pick, 0, 0), Doc(100, 100));
  EXPECT_EQ(clone_rect.top, 99);
}

TEST_F(PixelWell, UnderALayerTheRowIsReadBelowItWithTheLayerCombinedOrDecoded) {
  layer* l = make_layer(30, 40, 50, 50, kCruiserImageLayer);
  host.main_drawing_picture = l;
  host.functions.GetOrgX = [](cruiser* p) { return int(p->origin_h); };
  host.functions.GetOrgY = [](cruiser* p) { return int(p->origin_v); };
  host.functions.pb_get_composited_below_floater = [](canvas*, layer*, short row, short first, short count,
                                                      uint32_t* out) {
    for (int i = 0; i < count; ++i) out[i] = uint32_t(row) << 12 | uint32_t(first + i);
  };
  host.functions.float_combine_setup = [](layer*, bool) { ++combine_setups; };
  host.Install();
  const FloatCombineProc saved_proc = IRIPCombine::float_combine_proc;
  auto* const saved_coords = IRIPCombine::set_combine_coords;
  IRIPCombine::float_combine_proc = [](pixel_word* dst, pixel_word* src, short n) {
    for (int i = 0; i < n; ++i) dst[i] ^= src[i];
  };
  IRIPCombine::set_combine_coords = [](int x, int y) { coords = {short(y), short(x)}; };

  // Columns -2 to 2 of layer row 7: the readable part is read below the layer at the layer's
  // origin, the layer combined over it, and the padding copies the first pixel so made.
  const Rect d{5, -2, 10, 3};
  std::vector<uint32_t> out(5), scratch(5);
  host.bsr.pick_up_underlying = 1;
  read_row_under_brush(l, d, 7, out.data(), scratch.data());
  for (int i = 0; i < 5; ++i) {
    const int x = std::max(i - 2, 0);
    EXPECT_EQ(out[size_t(i)], ((uint32_t(37) << 12) | uint32_t(40 + x)) ^ pattern(0, x, 7)) << i;
  }
  EXPECT_EQ(combine_setups, 1);
  EXPECT_EQ(coords.v, 7);
  EXPECT_EQ(coords.h, 0);

  // Writing the layer's alpha: its transparency words are decoded into alpha and visible colour.
  host.bsr.pick_up_underlying = 0;
  host.bsr.layer_alpha_write = 1;
  l->color_db->pb_put(7, 0, 1, std::vector<uint32_t>{0x80FF0000u}.data());
  read_row_under_brush(l, Rect{7, 0, 8, 1}, 7, out.data(), scratch.data());
  EXPECT_EQ(out[0], 0x80FF8080u);
  IRIPCombine::float_combine_proc = saved_proc;
  IRIPCombine::set_combine_coords = saved_coords;
}

class DepthPixelWell : public PixelWell {
 protected:
  void SetUp() override {
    PixelWell::SetUp();
    ASSERT_TRUE(make_picture_plane(doc.get(), kDepthPlane, 0, kTileDataColour));
    std::vector<uint32_t> row(kSide);
    for (int v = 0; v < kSide; ++v) {
      for (int h = 0; h < kSide; ++h) row[size_t(h)] = Height(h, v);
      doc->depth_db->pb_put(v, 0, kSide, row.data());
    }
  }
  static uint32_t Height(int x, int y) { return uint32_t(30000 + 7 * x + 3 * y); }
};

TEST_F(DepthPixelWell, TheFirstDabOnlyResaturatesAndTheNextAlsoSmoothsAlongTheMovement) {
  host.bsr.depth = 0;  // resaturation by a zero depth leaves the heights
  host.bsr.depth8 = 0;
  host.bdef.smoothing = 1.0f;
  pixel_well_depth_init(Point{100, 100});
  EXPECT_EQ(At(depth, -4, 3), Height(103, 96));
  Dab dab(3, 3, 1, 1);
  pixel_well_depth_preproc(Point{100, 100}, dab.pen());
  const std::vector<uint32_t> after_first = depth;
  std::vector<uint32_t> loaded(kW * kW);
  for (int r = -4; r <= 4; ++r)
    for (int c = -4; c <= 4; ++c) At(loaded, r, c) = Height(100 + c, 100 + r);
  EXPECT_EQ(depth, loaded);  // no smoothing after the first dab
  EXPECT_EQ(pixel_well_depth_new, 0);
  EXPECT_EQ(clone_buf_depth_org, &At(depth, -1, -1));
  EXPECT_EQ(At(depth2, 1, 1), Height(101, 101));  // picked up under the dab
  // A second dab with movement: the smoothing walks the well's heights along (3, 4).
  pixel_well_depth_preproc(Point{103, 104}, dab.pen());
  EXPECT_EQ(pixel_well_depth_lastpt.v, 103);
  EXPECT_EQ(pixel_well_depth_lastpt.h, 104);
  EXPECT_NE(depth, after_first);
}

TEST_F(DepthPixelWell, PlowBlendsTheWholeWellTowardsThePickUp) {
  struct Case {
    float plow;
    uint32_t old, picked, expected;
  } cases[] = {{0.5f, 0xABCD1000u, 0x00003000u, (0x1000u * 32767u + 0x3000u * 32768u + 32768u) >> 16},
               {1.0f, 0x1000u, 0x3000u, (0x1000u * 0u + 0x3000u * 65535u + 32768u) >> 16},
               {0.0f, 0x1000u, 0x3000u, (0x1000u * 65535u + 32768u) >> 16}};
  Dab dab(3, 3, 1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plow);
    host.bdef.plow = c.plow;
    std::fill(depth.begin(), depth.end(), c.old);
    std::fill(depth2.begin(), depth2.end(), c.picked);
    pixel_well_depth_postproc(Point{0, 0}, dab.pen());
    EXPECT_EQ(depth, std::vector<uint32_t>(kW * kW, c.expected));
    EXPECT_EQ(last_wellbuf_rect.top, -1);
  }
}

}  // namespace
}  // namespace storetest
