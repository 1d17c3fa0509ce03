// Custom Tile's engine: the square motif's lines through the centre, turned patterns that still
// cover, lines clipped at the bit set's edge; bricks and their limits, the widening, the strict
// threshold; tiles averaged (one tile, split by a line, one pixel, truncation, a tile of more
// spans than the list holds); the smoothing weights, grout colour off and on, no passes; and the
// whole run: the defaults, a mask that is gone, the corner preview against the result.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "ScopedRestore.h"
#include "effects/effect_document.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "effects/esoterica/CustomTile.h"
#include "effects/esoterica/CustomTileSettings.h"
#include "effects/esoterica/TilePatterns.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace {

using namespace effects;

// A bit set of w x h, read and written by pixel.
struct BitImage {
  BitImage(int width, int height)
      : w(width), h(height), bytes((width + 7) / 8), data(size_t(bytes * height), 0) {}
  bool At(int x, int y) const { return ct_is_bit_set(data.data() + y * bytes, x); }
  void Set(int x, int y) { ct_set_bit(data.data() + y * bytes, x); }
  int Count() const {
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) n += At(x, y);
    return n;
  }
  int w, h, bytes;
  std::vector<uint8_t> data;
};

class CustomTileTest : public effecttest::EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    effects_state().tile = EffectsState::Tile();
  }
  void TearDown() override {
    effects_state().tile = EffectsState::Tile();
    EffectDocument::TearDown();
  }
  // The pattern of `make` over a fresh w x h bit set.
  BitImage Pattern(VShape* (*make)(), int w, int h) {
    BitImage b(w, h);
    VShape* v = make();
    EXPECT_NE(v, nullptr);
    set_bit_drawing_size(w, h);
    EXPECT_TRUE(fill_bitset_with_vector_pattern(v, b.data.data(), b.bytes));
    destroy_vshape(v);
    return b;
  }
  BitImage Grout(const Rect& r, Alpha_src src) {
    BitImage b(r.right - r.left, r.bottom - r.top);
    ct_draw_bitset(doc, r, nullptr, nullptr, b.data.data(), src);
    return b;
  }
  ScopedRestore<EffectsHooks> hooks{effects_hooks()};
};

TEST_F(CustomTileTest, SquareMotifDrawsLinesEveryTwoThroughTheCentre) {
  for (int32_t angle : {0, 90 << 16}) {
    SCOPED_TRACE(angle >> 16);
    ct_scale = 1 << 16;  // 2 pixels a unit
    ct_angle = angle;
    const BitImage b = Pattern(build_square_vshape, 10, 10);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) EXPECT_EQ(b.At(x, y), x % 2 == 1 || y % 2 == 1) << x << "," << y;
  }
}

TEST_F(CustomTileTest, TurnedPatternsStillCoverTheRectangle) {
  struct Case {
    const char* name;
    VShape* (*make)();
  };
  const Case motifs[] = {{"hexagons", build_hex_vshape},       {"squares", build_square_vshape},
                         {"triangles", build_triangle_vshape}, {"crosses", build_cross_vshape},
                         {"dodecagons", build_12_6_4_vshape},  {"split dodecagons", build_12s_6_4_vshape}};
  ct_scale = 2 << 16;
  for (const Case& m : motifs)
    for (int degrees : {0, 30, 90, 180}) {
      SCOPED_TRACE(testing::Message() << m.name << " at " << degrees);
      ct_angle = degrees << 16;
      const BitImage b = Pattern(m.make, 70, 50);
      // No cell near an edge or a corner is missing: every 10 x 10 block holds grout.
      for (int by = 0; by < 50; by += 10)
        for (int bx = 0; bx < 70; bx += 10) {
          bool any = false;
          for (int y = by; y < by + 10 && !any; ++y)
            for (int x = bx; x < bx + 10 && !any; ++x) any = b.At(x, y);
          EXPECT_TRUE(any) << "block " << bx << "," << by;
        }
    }
}

TEST_F(CustomTileTest, MotifGeometryIsComputed) {
  VShape* v = build_12_6_4_vshape();
  ASSERT_NE(v, nullptr);
  const double period = 3 + std::sqrt(3.0);
  EXPECT_NEAR(std::hypot(v->lattice_a[0], v->lattice_a[1]), period, 1e-9);
  EXPECT_NEAR(std::hypot(v->lattice_b[0], v->lattice_b[1]), period, 1e-9);
  EXPECT_NEAR(v->lattice_a[0] * v->lattice_b[0] + v->lattice_a[1] * v->lattice_b[1], -period * period / 2,
              1e-9);
  // The dodecagon closes: its twelfth edge is of unit length too.
  EXPECT_NEAR(std::hypot(v->points[11].x - v->points[0].x, v->points[11].y - v->points[0].y), 1.0, 1e-9);
  destroy_vshape(v);
}

TEST_F(CustomTileTest, LinesAreClippedPixelByPixel) {
  BitImage b(10, 10);
  init_bit_drawing(b.data.data(), b.bytes);
  set_bit_drawing_size(10, 10);
  bit_line(-5, -5, 15, 15);
  bit_line(3, 20, 3, 12);  // wholly outside
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(b.At(x, y), x == y) << x << "," << y;
  BitImage steep(10, 10);
  init_bit_drawing(steep.data.data(), steep.bytes);
  bit_line(1, 0, 3, 6);  // both ends included
  EXPECT_TRUE(steep.At(1, 0));
  EXPECT_TRUE(steep.At(3, 6));
  EXPECT_EQ(steep.Count(), 7);
}

TEST_F(CustomTileTest, BricksAreAlignedToThePicture) {
  ct_use_grout = false;
  struct Case {
    const char* name;
    int32_t width;
    int period, firstOnCourseOne, firstOnCourseTwo;  // the vertical joints of rows 1-5 and 7-11
  };
  const Case cases[] = {
      {"12 x 6", 12, 12, 0, 6},
      {"width 0 is 2", 0, 2, 0, 1},
      {"width 1 is 2", 1, 2, 0, 1},
      {"width 101 is 100, shifted by 50", 101, 100, 0, 50},
  };
  const Rect r{0, 0, kHeight, kWidth};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ct_brick_width = c.width << 16;
    ct_brick_height = 6 << 16;
    const BitImage b = Grout(r, kGroutBricks);
    for (int y : {0, 6, 12, 36})
      for (int x = 0; x < kWidth; ++x) ASSERT_TRUE(b.At(x, y)) << "joint row " << y;
    for (int y : {1, 5, 7, 11, 13}) {
      const int first = y % 12 < 6 ? c.firstOnCourseOne : c.firstOnCourseTwo;
      for (int x = 0; x < kWidth; ++x)
        EXPECT_EQ(b.At(x, y), x >= first && (x - first) % c.period == 0) << x << "," << y;
    }
  }
  // A rectangle away from the origin keeps the picture's joints.
  ct_brick_width = 12 << 16;
  const BitImage part = Grout(Rect{7, 5, 12, 30}, kGroutBricks);
  EXPECT_TRUE(part.At(1, 0)) << "picture column 6 on row 7";
  EXPECT_TRUE(part.At(13, 4)) << "picture column 18 on row 11";
  EXPECT_FALSE(part.At(0, 0));
  EXPECT_EQ(part.Count(), 2 * 5);
}

TEST_F(CustomTileTest, GrowingTurnsEachBitIntoASquare) {
  struct Case {
    short size;
    int lo, hi;
  };
  for (const Case& c : {Case{1, 0, 0}, Case{2, 0, 1}, Case{3, -1, 1}, Case{4, -1, 2}}) {
    SCOPED_TRACE(c.size);
    BitImage b(20, 12);
    b.Set(7, 5);  // across a byte boundary when widened
    b.Set(0, 0);  // at the corner: what falls outside is lost
    ASSERT_TRUE(grow_bit_image_square(b.data.data(), b.h, b.bytes, c.size));
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 20; ++x) {
        const bool near =
            (x >= 7 + c.lo && x <= 7 + c.hi && y >= 5 + c.lo && y <= 5 + c.hi) || (x <= c.hi && y <= c.hi);
        EXPECT_EQ(b.At(x, y), near) << x << "," << y;
      }
  }
}

TEST_F(CustomTileTest, ImageSourcesCompareStrictlyWithTheThreshold) {
  ct_use_grout = false;
  custom_tile_mask_threshold = 100;
  effects_hooks().grain_get = [](short, short column, short count, uint8_t* out) {
    for (short i = 0; i < count; ++i) out[i] = uint8_t(99 + (column + i) % 3);  // 99, 100, 101
  };
  const BitImage paper = Grout(Rect{0, 0, 2, 9}, kGroutFromPaper);
  for (int x = 0; x < 9; ++x) EXPECT_EQ(paper.At(x, 1), x % 3 == 0) << x;

  // The clone source's brightness (r + 2g + b) / 4; none set: no grout at all.
  effects_hooks().has_clone_source = [] { return true; };
  effects_hooks().clone_get = [](short, short column, short count, uint32_t* out) {
    for (short i = 0; i < count; ++i) out[i] = (column + i) % 2 ? 0x00FFFFFFu : 0x00406020u;  // 80 and 255
  };
  const BitImage clone = Grout(Rect{0, 0, 2, 6}, kGroutFromClone);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(clone.At(x, 0), x % 2 == 0) << x;
  effects_hooks().has_clone_source = [] { return false; };
  EXPECT_EQ(Grout(Rect{0, 0, 2, 6}, kGroutFromClone).Count(), 0);
}

TEST_F(CustomTileTest, AMaskChannelIsComparedWithTheThreshold) {
  ct_use_grout = false;
  custom_tile_mask_threshold = 100;
  user_mask* channel = new_user_mask(doc, doc, nullptr);
  ASSERT_NE(channel, nullptr);
  mask_entry* row = new_mask(doc, doc, kMaskUser, nullptr, channel);
  short index = 1;
  while (index < 20 && get_indexed_mask(index, false) != row) ++index;
  ASSERT_LT(index, 20) << "the channel is in the mask list";
  std::vector<uint32_t> values(9);
  for (int x = 0; x < 9; ++x) values[size_t(x)] = uint32_t(99 + x % 3) << 24;  // 99, 100, 101
  put_mask_span(channel, 3, 0, 9, values.data(), 3);
  ct_using = short(10 + index);
  ASSERT_EQ(ct_resolve_source(), kGroutFromMask);
  const BitImage b = Grout(Rect{3, 0, 4, 9}, kGroutFromMask);
  for (int x = 0; x < 9; ++x) EXPECT_EQ(b.At(x, 0), x % 3 == 0) << x;
  // Gone from the list: bricks, and the setting says so.
  delete_mask(doc, row);
  EXPECT_EQ(ct_resolve_source(), kGroutBricks);
  EXPECT_EQ(ct_using, 1);
}

TEST_F(CustomTileTest, GroutIsPaintedKeepingTheTopByte) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, 0x7F123456);
  ct_grout_color = 0xFF00AA00;  // its top byte is not the grout's
  ct_brick_width = 12 << 16;
  const BitImage b = Grout(Rect{0, 0, kHeight, kWidth}, kGroutBricks);
  EXPECT_EQ(At(0, 0), 0x7F00AA00u);
  EXPECT_EQ(At(12, 3), 0x7F00AA00u);
  EXPECT_EQ(At(5, 3), 0x7F123456u);
  EXPECT_TRUE(b.At(12, 3));
}

TEST_F(CustomTileTest, TilesTakeTheirAverageColour) {
  // Red is the column number, green the row: averages say which pixels a tile took in.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, uint32_t(x) << 16 | uint32_t(y) << 8 | 0x40);
  const Rect r{0, 0, 10, 11};
  {
    SCOPED_TRACE("no grout: one tile");
    BitImage none(11, 10);
    custom_tile(doc, r, nullptr, nullptr, none.data.data(), true);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 11; ++x)
        ASSERT_EQ(At(x, y), uint32_t(5) << 16 | uint32_t(4) << 8 | 0x40) << x << "," << y;
    EXPECT_EQ(At(11, 0), uint32_t(11) << 16 | 0x40) << "outside the rectangle";
  }
  // A line at column 5 splits colour that is the same on both sides.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, 0x00102030);
  BitImage line(11, 10);
  for (int y = 0; y < 10; ++y) line.Set(5, y);
  // One far pixel of the left tile lifts its red by 50 / 50; both tiles as one would stay 0x10.
  Put(0, 0, 0x00422030);
  custom_tile(doc, r, nullptr, nullptr, line.data.data(), true);
  EXPECT_EQ(At(4, 2), 0x00112030u);
  EXPECT_EQ(At(6, 2), 0x00102030u);
  EXPECT_EQ(At(5, 2), 0x00102030u) << "grout is not painted by the tiles";

  // A single pixel keeps its colour; two pixels of red 10 and 11 give 10.
  Put(3, 4, 0x00ABCDEF);
  Put(7, 4, 0x000A0000);
  Put(8, 4, 0x000B0000);
  BitImage few(11, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 11; ++x)
      if (!(y == 4 && (x == 3 || x == 7 || x == 8))) few.Set(x, y);
  custom_tile(doc, r, nullptr, nullptr, few.data.data(), true);
  EXPECT_EQ(At(3, 4), 0x00ABCDEFu);
  EXPECT_EQ(At(7, 4), 0x000A0000u);
  EXPECT_EQ(At(8, 4), 0x000A0000u);
}

TEST_F(CustomTileTest, ATileOfMoreSpansThanTheListIsStillPainted) {
  // A one-pixel-wide tile 5200 rows high: a span a row, far past the list and the row window.
  layer* tall = make_picture_scrap(5200, 3, 0);
  ASSERT_NE(tall, nullptr);
  uint64_t sum = 0;
  for (short y = 0; y < 5200; ++y) {
    const uint32_t v = uint32_t(y % 7) << 16;
    sum += y % 7;
    tall->color_db->pb_put(y, 1, 1, &v);
  }
  BitImage b(3, 5200);
  for (int y = 0; y < 5200; ++y) {
    b.Set(0, y);
    b.Set(2, y);
  }
  ASSERT_TRUE(custom_tile(tall, Rect{0, 0, 5200, 3}, nullptr, nullptr, b.data.data(), true));
  const uint32_t expected = uint32_t(sum / 5200) << 16;
  for (short y = 0; y < 5200; y += 97) ASSERT_EQ(tall->color_db->GetPixel(y, 1), expected) << y;
  EXPECT_EQ(tall->color_db->GetPixel(5199, 1), expected);
  EXPECT_EQ(tall->color_db->GetPixel(10, 0), 0u);
  dispose_picture(tall);
}

TEST_F(CustomTileTest, WeightsFallOffWithDistance) {
  uint8_t one[9];
  setup_weight_table(one, 1, 255);
  EXPECT_EQ(std::vector<int>(one, one + 9), (std::vector<int>{74, 127, 74, 127, 255, 127, 74, 127, 74}));
  uint8_t none[1] = {9};
  setup_weight_table(none, 0, 255);
  EXPECT_EQ(none[0], 0);
  std::vector<uint8_t> two(25);
  setup_weight_table(two.data(), 2, 255);
  EXPECT_EQ(two[12], 255);
  EXPECT_EQ(two[0], 14) << "corner: 255 (1 - sqrt(8) / 3)";
}

TEST_F(CustomTileTest, SmoothingBlendsOnlyTheGrout) {
  // Red tile, a one-pixel grout line of the grout colour, blue tile.
  const Rect r{0, 0, 5, 5};
  ct_grout_color = 0x00000000;
  custom_tile_mask_threshold = 128;
  BitImage b(5, 5);
  for (int y = 0; y < 5; ++y) b.Set(2, y);
  auto paint = [&] {
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) Put(x, y, x < 2 ? 0x00FF0000u : x == 2 ? 0u : 0x000000FFu);
  };
  struct Case {
    const char* name;
    bool useGrout;
    uint32_t centre;
  };
  // Weights at radius 1: the left and the right column 74 + 127 + 74 each, the grout's own 509.
  const Case cases[] = {
      {"grout colour off: only the tiles feed it", false, 0x007F007Fu},
      {"grout colour on: it takes part", true, uint32_t(255 * 275 / 1059) << 16 | uint32_t(255 * 275 / 1059)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ct_use_grout = c.useGrout;
    paint();
    ASSERT_TRUE(smooth_masked_areas(doc, r, 1, b.data.data(), true));
    EXPECT_EQ(At(2, 2) & 0x00FFFFFFu, c.centre);
    for (int y = 0; y < 5; ++y) {
      EXPECT_EQ(At(0, y) & 0x00FFFFFFu, 0x00FF0000u);
      EXPECT_EQ(At(4, y) & 0x00FFFFFFu, 0x000000FFu);
    }
  }

  // Grout with no tile near it and the grout colour off: nothing to average, nothing changes.
  ct_use_grout = false;
  BitImage all(5, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) all.Set(x, y);
  paint();
  ASSERT_TRUE(smooth_masked_areas(doc, r, 1, all.data.data(), true));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(At(x, y) & 0x00FFFFFFu, x < 2 ? 0x00FF0000u : x == 2 ? 0u : 0x000000FFu);
}

// Red the column, green the row, blue a mix: each tile's average is its own.
void PaintPlaces(effecttest::EffectDocument& d) {
  for (int y = 0; y < d.kHeight; ++y)
    for (int x = 0; x < d.kWidth; ++x)
      d.Put(x, y, uint32_t(x * 4) << 16 | uint32_t(y * 6) << 8 | uint32_t((x * y) & 0xFF));
}

std::vector<uint32_t> paneRows;
uint32_t* PaneStart() { return paneRows.data(); }
short PaneNext(uint32_t*, short count) { return count; }

TEST_F(CustomTileTest, TheWholeRunAtTheDefaults) {
  const Rect whole{0, 0, kHeight, kWidth};
  struct Case {
    const char* name;
    int32_t passes;
    bool groutStaysBlack;
  };
  for (const Case& c : {Case{"no passes leave the grout as painted", 0, true},
                        Case{"two passes soften it", 2 << 16, false}}) {
    SCOPED_TRACE(c.name);
    PaintPlaces(*this);
    ct_passes = c.passes;
    ASSERT_TRUE(perform_custom_tile(doc, whole, false));
    // The brick of rows 1-5, columns 1-11: red 4 .. 44, green 6 .. 30 averaged, blue x * y summed.
    uint32_t blue = 0;
    for (int y = 1; y <= 5; ++y)
      for (int x = 1; x <= 11; ++x) blue += uint32_t((x * y) & 0xFF);
    const uint32_t tile = uint32_t(24) << 16 | uint32_t(18) << 8 | blue / 55;
    EXPECT_EQ(At(6, 3) & 0x00FFFFFFu, tile);
    EXPECT_EQ(At(1, 1) & 0x00FFFFFFu, tile) << "tiles never change under the smoothing";
    EXPECT_EQ((At(12, 3) & 0x00FFFFFFu) == 0, c.groutStaysBlack);
    EXPECT_EQ((At(30, 6) & 0x00FFFFFFu) == 0, c.groutStaysBlack);
  }
}

TEST_F(CustomTileTest, SourcesFallBackAndThresholdsHold) {
  const Rect whole{0, 0, kHeight, kWidth};
  ct_passes = 0;
  PaintPlaces(*this);
  ASSERT_TRUE(perform_custom_tile(doc, whole, false));
  const std::vector<uint32_t> bricks = All();
  {
    SCOPED_TRACE("a mask that is gone gives bricks");
    PaintPlaces(*this);
    ct_using = 12;
    ASSERT_TRUE(perform_custom_tile(doc, whole, false));
    EXPECT_EQ(ct_using, 1);
    EXPECT_EQ(All(), bricks);
  }
  {
    SCOPED_TRACE("paper at threshold 200");
    effects_hooks().grain_get = [](short row, short column, short count, uint8_t* out) {
      for (short i = 0; i < count; ++i) out[i] = uint8_t((row * 60 + column + i) * 7);
    };
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, 0x00FFFFFF);
    ct_using = 9;
    ct_threshold = 200 << 16;
    custom_tile_mask_threshold = 200;
    ASSERT_TRUE(perform_custom_tile(doc, whole, false));
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const bool grout = uint8_t((y * 60 + x) * 7) < 200;
        ASSERT_EQ(At(x, y) & 0x00FFFFFFu, grout ? 0u : 0x00FFFFFFu) << x << "," << y;
      }
  }
}

TEST_F(CustomTileTest, TheCornerPreviewEqualsTheResult) {
  const Rect corner{0, 0, 20, 30};
  PaintPlaces(*this);
  const std::vector<uint32_t> before = All();
  paneRows.assign(size_t(20 * 30), 0);
  ScopedRestore<PreviewRows> pane{effects_state().preview_rows};
  effects_state().preview_rows = PreviewRows{PaneStart, PaneNext, nullptr};
  ASSERT_TRUE(perform_custom_tile(doc, corner, true));
  EXPECT_EQ(All(), before) << "a preview leaves the picture";
  ASSERT_TRUE(perform_custom_tile(doc, Rect{0, 0, kHeight, kWidth}, false));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x)
      ASSERT_EQ(paneRows[size_t(y * 30 + x)] & 0x00FFFFFFu, At(x, y) & 0x00FFFFFFu) << x << "," << y;
}

}  // namespace
