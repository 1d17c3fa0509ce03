// The image hose: which item the ranks choose (sequential ranks step before use, a selector of 1.0
// takes the last item), where it lands (centred, or on the item grid), how it is composited
// (through the host's combine procedures as the picture's limits say, into a layer's transparency,
// into a painted mask), and what refuses to lay it (a cell outside the nozzle, row buffers that
// cannot grow). Undo restores a laid item.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "StoreFixture.h"
#include "brushengine/ImageHose.h"
#include "brushengine/ImageHoseRows.h"
#include "brushengine/clone/Afro.h"
#include "brushengine/core/BrushEngineState.h"
#include "raster/combine/CombineSetup.h"
#include "picture/model/Sampling.h"
#include "picture/records/TransparencyWord.h"
#include "raster/MemoryHelpers.h"
#include <numbers>

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int kItem = 10;  // items are 10 x 10

// Item k of the nozzle: opaque, red k + 1, green and blue the pixel's place in the item.
uint32_t ItemPixel(int k, int x, int y) { return uint32_t(k + 1) << 16 | uint32_t(x) << 8 | uint32_t(y); }

// Which host combine procedure ran last: 1..3 by maximum flat, norm, inverse; 4..6 by opacity.
int last_combine = 0;
template <int N>
void Record(uint32_t* dst, uint32_t* src, short count) {
  last_combine = N;
  for (int i = 0; i < count; ++i) dst[i] = src[i];  // the item's pixels are opaque: they replace
}

int refusals = 0;
char* Refuse(long) {
  ++refusals;
  return nullptr;
}

std::vector<short> alerts;

class ImageHose : public storetest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    host.functions.fc_max_mask_flat = Record<1>;
    host.functions.fc_max_mask_norm = Record<2>;
    host.functions.fc_max_mask_inv = Record<3>;
    host.functions.fc_opacity_mask_flat = Record<4>;
    host.functions.fc_opacity_mask_norm = Record<5>;
    host.functions.fc_opacity_mask_inv = Record<6>;
    host.functions.stop_alert = [](short n) -> short {
      alerts.push_back(n);
      return 1;
    };
    host.Install();
    alerts.clear();
    last_combine = 0;
    host.bdef.opacity_animator = kAnimatorNone;
    host.bdef.grain_animator = kAnimatorNone;
    // A nozzle of 2 rows of 3 items.
    nozzle = make_picture_scrap(2 * kItem, 3 * kItem, 0);
    layers.push_back(nozzle);
    std::vector<uint32_t> row(3 * kItem);
    for (int y = 0; y < 2 * kItem; ++y) {
      for (int x = 0; x < 3 * kItem; ++x)
        row[size_t(x)] = ItemPixel(y / kItem * 3 + x / kItem, x % kItem, y % kItem);
      nozzle->color_db->pb_put(y, 0, 3 * kItem, row.data());
    }
    params.cols = 3;
    params.item_width = kItem;
    params.item_height = kItem;
    params.rank_1_items = 6;
    params.index_rank = 1;
    params.buffer_width = &buffer_width;
    params.buf = &buf;
    params.buf_2 = &buf_2;
    params.buf_3 = &buf_3;
    params.last_rank1 = &last1;
    params.last_rank2 = &last2;
    params.last_rank3 = &last3;
    params.source = nozzle;
  }
  void TearDown() override {
    for (uint32_t* b : {buf, buf_2, buf_3}) SMmfree(reinterpret_cast<char*>(b));
    StoreTest::TearDown();
  }

  bool lay(double x, double y, int32_t r1 = 0, int32_t r2 = 0, int32_t r3 = 0, bool advance = true,
           uint32_t angle = 0, int32_t scale = kOne) {
    long pos[2] = {long(x * kOne), long(y * kOne)};
    return structured_clone_store(doc.get(), pos, r1, r2, r3, angle, scale, &laid, advance, params);
  }
  // The item whose pixels the document shows with their top-left at (left, top), or -1.
  int item_at(int left, int top) {
    std::vector<uint32_t> all = colour();
    const uint32_t first = all[size_t(top) * kSide + size_t(left)];
    const int k = int((first >> 16) & 0xFF) - 1;
    for (int y = 0; y < kItem; ++y)
      for (int x = 0; x < kItem; ++x)
        if ((all[size_t(top + y) * kSide + size_t(left + x)] & 0x00FFFFFFu) != ItemPixel(k, x, y)) return -1;
    return k;
  }

  picture* nozzle = nullptr;
  StructuredCloneParams params;
  short buffer_width = 0, last1 = 0, last2 = 0, last3 = 0;
  uint32_t *buf = nullptr, *buf_2 = nullptr, *buf_3 = nullptr;
  Rect laid{0, 0, 0, 0};
  ScopedRestore<unsigned short> keep_opacity{IRIPCombine::float_combine_opacity};
  ScopedRestore<BrushEngineState> keep_engine{brush_engine_state};
};

TEST_F(ImageHose, SequentialRankStepsBeforeUseAndWraps) {
  params.rank_1_items = 4;
  const int want[] = {1, 2, 3, 0, 1};
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(lay(25 + 20 * i, 25, kSequentialRank));
    EXPECT_EQ(item_at(20 + 20 * i, 20), want[i]) << "dab " << i;
  }
  // Without advancing, the current item comes again.
  ASSERT_TRUE(lay(25, 65, kSequentialRank, 0, 0, false));
  EXPECT_EQ(item_at(20, 60), 1);
  EXPECT_EQ(last1, 1);
}

TEST_F(ImageHose, RanksIndexTheItems) {
  // Index = selector x items / 65536; two ranks: rank2 x rank_1_items + rank1; three:
  // (rank3 x rank_2_items + rank2) x rank_1_items + rank1.
  struct Case {
    uint16_t index_rank, n1, n2, n3;
    int32_t r1, r2, r3;
    int item;
  };
  const Case cases[] = {
      {1, 6, 1, 1, 65535, 0, 0, 5},      // 1.0 held at 65535: the last item, not one past
      {1, 6, 1, 1, 0, 0, 0, 0},          //
      {1, 6, 1, 1, 32768, 0, 0, 3},      // half of 6
      {2, 3, 2, 1, 43690, 32768, 0, 4},  // rank1 1, rank2 1: 1 x 3 + 1
      {3, 3, 1, 2, 65535, 0, 32768, 5},  // rank1 2, rank2 0, rank3 1: (1 x 1 + 0) x 3 + 2
      {3, 1, 2, 3, 0, 65535, 21845, 1},  // rank2 1, rank3 0
  };
  int i = 0;
  for (const Case& c : cases) {
    params.index_rank = c.index_rank;
    params.rank_1_items = c.n1;
    params.rank_2_items = c.n2;
    params.rank_3_items = c.n3;
    ASSERT_TRUE(lay(25 + 20 * i, 25, c.r1, c.r2, c.r3)) << i;
    EXPECT_EQ(item_at(20 + 20 * i, 20), c.item) << "case " << i;
    ++i;
  }
}

TEST_F(ImageHose, PlacementCentredOrOnTheGridAndClippedAtTheEdge) {
  struct Case {
    double x, y;
    int16_t grid;
    Rect want;
  };
  const Case cases[] = {
      {23.4, 37.9, 0, {33, 18, 43, 28}},  // round(x) - 5, round(y) - 5
      {23.4, 37.9, 1, {30, 20, 40, 30}},  // the grid cell that holds the position
      {29.9, 9.5, 1, {10, 30, 20, 40}},   // rounding comes first: 30, 10
      {2.0, 100.0, 0, {95, 0, 105, 7}},   // three columns cut at the left
  };
  for (const Case& c : cases) {
    params.grid = c.grid;
    ASSERT_TRUE(lay(c.x, c.y));
    EXPECT_EQ(laid.top, c.want.top);
    EXPECT_EQ(laid.left, c.want.left);
    EXPECT_EQ(laid.bottom, c.want.bottom);
    EXPECT_EQ(laid.right, c.want.right);
  }
  // The clipped item keeps its own columns: the first shown is column 3 of item 0.
  EXPECT_EQ(colour()[size_t(95) * kSide] & 0x00FFFFFFu, ItemPixel(0, 3, 0));
  EXPECT_EQ(last_combine, 1);
  EXPECT_GE(touched_canvas, 1);
}

TEST_F(ImageHose, WhatLaysNothing) {
  const std::vector<uint32_t> before = colour();
  // A cell past the nozzle's rows: item 6 of a 2-row nozzle of 3 columns.
  params.rank_1_items = 7;
  EXPECT_FALSE(lay(100, 100, 65535));
  EXPECT_EQ(alerts, std::vector<short>{kAlertNozzleCellOutside});
  // No nozzle; an item wholly outside the picture.
  params.rank_1_items = 6;
  params.source = nullptr;
  EXPECT_FALSE(lay(100, 100));
  params.source = nozzle;
  EXPECT_FALSE(lay(-20, 100));
  EXPECT_FALSE(lay(100, 600));
  EXPECT_EQ(colour(), before);
  EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(ImageHose, RowBuffersThatCannotGrowKeepTheOldOnesAndLayNothing) {
  ASSERT_TRUE(lay(100, 100));  // buffers of 13 pixels
  ASSERT_EQ(buffer_width, kItem + 3);
  uint32_t* const old[3] = {buf, buf_2, buf_3};
  const std::vector<uint32_t> before = colour();
  // A wider item needs longer buffers; none can be had.
  params.item_width = 2 * kItem;
  params.cols = 1;
  brush_engine_state.hose_buffer_alloc = Refuse;
  refusals = 0;
  EXPECT_FALSE(lay(200, 200));
  EXPECT_GE(refusals, 1);
  EXPECT_EQ(alerts, std::vector<short>{kAlertHoseOutOfMemory});
  EXPECT_EQ(colour(), before);
  EXPECT_EQ(buffer_width, kItem + 3);
  EXPECT_EQ(buf, old[0]);
  EXPECT_EQ(buf_2, old[1]);
  EXPECT_EQ(buf_3, old[2]);
  // An item that fits the old buffers is laid with them.
  params.item_width = kItem;
  params.cols = 3;
  EXPECT_TRUE(lay(300, 300));
}

TEST_F(ImageHose, CombineBuffersFollowsThePicturesLimits) {
  struct Case {
    uint8_t limits, outside;
    bool by_opacity;
    int want;
  };
  const Case cases[] = {
      {0, 0, false, 1}, {1, 0, false, 2}, {1, 1, false, 3}, {0, 0, true, 4}, {1, 0, true, 5}, {1, 1, true, 6},
  };
  uint32_t a = 1, b = 2;
  for (const Case& c : cases) {
    doc->selection_limits_drawing = c.limits;
    doc->draw_outside_selection = c.outside;
    CombineBuffers(doc.get(), &a, &b, 1, c.by_opacity);
    EXPECT_EQ(last_combine, c.want) << int(c.limits) << int(c.outside) << c.by_opacity;
  }
  doc->selection_limits_drawing = 0;
  doc->draw_outside_selection = 0;
}

TEST_F(ImageHose, OpacityBelowFullCompositesByOpacity) {
  host.bsr.opacity_clamped = 30000;
  ASSERT_TRUE(lay(100, 100));
  EXPECT_EQ(last_combine, 4);
  EXPECT_EQ(IRIPCombine::float_combine_opacity, 30000);
}

TEST_F(ImageHose, BlendIntoALayersTransparency) {
  // An opaque item pixel at full opacity over a clear layer pixel. Mode 1: W = 255 x 257, the
  // coverage W / 256 = 255 makes the pixel opaque and w = W / 2 takes the item's colour. Modes 2
  // and 3: W = 255 x 255 x 257 at full selection weight, coverage W / 65536 = 254 leaves a
  // transparency of 1, w = (W + 256) / 512 = 32640 moves the colour from white (the clear pixel's)
  // all but a step: 255 + ((0x33 - 255) x 32640 + 16384) / 32768 = 0x34, rounded down; a weight
  // of 0 leaves the pixel.
  struct Case {
    int mode, selection;
    uint32_t item, pixel;
    short alpha;    // the result's transparency, decoded
    uint32_t seen;  // and its visible colour
  };
  const uint32_t clear = 0xFF000000u;
  const Case cases[] = {
      {1, 0, 0x00336699u, clear, 0, 0x336699u},       {2, 255, 0x00336699u, clear, 1, 0x346799u},
      {2, 0, 0x00336699u, clear, 255, 0xFFFFFFu},     {3, 0, 0x00336699u, clear, 1, 0x346799u},
      {3, 255, 0x00336699u, clear, 255, 0xFFFFFFu},   {1, 0, 0xFF336699u, 0x00102030u, 0, 0x102030u},
      {1, 0, 0x00FF0000u, 0x00000000u, 0, 0xFF0000u},
  };
  host.bsr.opacity_x257 = 257;
  for (const Case& c : cases) {
    uint32_t p = c.pixel;
    hose_rows::blend_into_layer(p, c.item, c.selection, c.mode);
    short a, r, g, b;
    trans_mask_decode(p, a, r, g, b);
    EXPECT_EQ(a, c.alpha) << "mode " << c.mode << " selection " << c.selection;
    EXPECT_EQ(uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b), c.seen) << "mode " << c.mode;
  }
}

TEST_F(ImageHose, PaintingAMaskLaysTheItemsLuminance) {
  user_mask mask;
  mask_entry row;
  row.type = kMaskUser;
  row.mask = &mask;
  ASSERT_TRUE(picture_database::new_database(mask.database, nullptr, packed_mask_width(kSide), kSide, 0,
                                             kTileDataColour, false, 0, 0));
  host.main_drawing_mask = &row;
  // Item pixels (red k + 1, green x, blue y): luminance (30 R + 59 G + 11 B + 50) / 100.
  ASSERT_TRUE(lay(105, 105, 65535));  // item 5 at (100, 100)
  std::vector<uint32_t> words(size_t(packed_mask_width(kSide)));
  mask.database->pb_get(103, 0, packed_mask_width(kSide), words.data());
  const auto* bytes = reinterpret_cast<const uint8_t*>(words.data());
  for (int x = 0; x < kItem; ++x) EXPECT_EQ(bytes[100 + x], (30 * 6 + 59 * x + 11 * 3 + 50) / 100) << x;
  EXPECT_EQ(bytes[99], 0);
  EXPECT_EQ(bytes[110], 0);
  // By opacity at half: the mask moves by (255 x 32768 / 65536) x 257 / 2 / 32768 of the way.
  host.bsr.opacity_clamped = 32768;
  mask.database->pb_get(103, 0, packed_mask_width(kSide), words.data());
  const int old = bytes[300 + 9];
  ASSERT_TRUE(lay(305, 105, 65535));
  (void)old;
  mask.database->pb_get(103, 0, packed_mask_width(kSide), words.data());
  const int value = (30 * 6 + 59 * 9 + 11 * 3 + 50) / 100;
  EXPECT_EQ(bytes[300 + 9], (value * (127 * 257 / 2) + 16384) >> 15);
  host.main_drawing_mask = nullptr;
}

TEST_F(ImageHose, GrainMixesItemsTowardsTheBackground) {
  // Grain at half mixes each item colour halfway from the background colour; the mask luminance
  // is stretched about the background's.
  host.bsr.grain_clamped = 32768;
  host.bsr.bkg_color = 0x00000000u;
  uint32_t row[1] = {0x00C86432u};
  hose_rows::mix_towards_background(row, 1);
  EXPECT_EQ(row[0], 0x00643219u);
  hose_rows::Compositing how;
  how.grain_varies = true;
  uint32_t lum[1] = {0x00FFFFFFu};
  hose_rows::to_luminance(lum, 1, how);
  EXPECT_EQ(lum[0] & 0xFF, uint32_t((16384 * 255 + 16384) >> 15));
}

TEST_F(ImageHose, AnglesAndScale) {
  host.bdef.radius = 10;
  host.bdef.min_radius_fraction = 1;
  host.bdef.angle_animator = kAnimatorNone;
  BrushSavePnt pt;
  BrushTrackingState bts{&pt, 0, 0, 0};
  // No angle and no base angle: the item stays upright on screen, against the view's rotation.
  EXPECT_EQ(compute_animation_angle(&bts), 0);
  host.bdef.base_angle = float(std::numbers::pi / 2);
  EXPECT_EQ(compute_animation_angle(&bts), 16384);
  // The mean side of the item becomes the dab's diameter: 2 x 10 / 10.
  ih_data d;
  d.params = &params;
  host.bdef.rank1_animator = kAnimatorSequential;
  ASSERT_TRUE(compute_image_hose_animators(&bts, &d));
  EXPECT_EQ(d.rank1, kSequentialRank);
  EXPECT_EQ(d.scale, 2 * kOne);
  // A rank driven by the angle gives nothing at the velocity of a dab laid without a stroke.
  host.bdef.rank2_animator = kAnimatorAngle;
  bts.velocity = 655360;
  EXPECT_FALSE(compute_image_hose_animators(&bts, &d));
}

TEST_F(ImageHose, TurnedItemsGoThroughTheItemRotation) {
  ScopedRestore<ImageHoseSpanProc> keep_span{image_hose_span_proc};
  install_image_hose_span();
  host.functions.pb_get_tmap_alpha = pb_get_tmap_alpha;
  host.Install();
  // A quarter turn of item 0 at its own size: its row y shows as column 9 - y.
  ASSERT_TRUE(lay(100, 100, 0, 0, 0, true, 16384, kOne));
  EXPECT_EQ(laid.bottom - laid.top, kItem);
  EXPECT_EQ(laid.right - laid.left, kItem);
  // Every laid pixel is an item-0 pixel (red 1).
  const std::vector<uint32_t> all = colour();
  for (int y = laid.top; y < laid.bottom; ++y)
    for (int x = laid.left; x < laid.right; ++x)
      EXPECT_EQ((all[size_t(y) * kSide + size_t(x)] >> 16) & 0xFF, 1u);
}

TEST_F(ImageHose, UndoRestoresALaidItem) {
  open_stroke_undo();
  const std::vector<uint32_t> before = colour();
  ASSERT_TRUE(lay(240, 240));
  EXPECT_NE(colour(), before);
  undo(false);
  EXPECT_EQ(colour(), before);
}

}  // namespace
