// The visible colour at a document position: single pixels and neighbourhoods composited through
// the layer list, groups over white, a layer over the paper, wet paint, and the five-point
// averages of colour, depth and density.

#include <gtest/gtest.h>

#include "picture/records/CanvasRecords.h"

#include <algorithm>
#include <vector>

#include "composite_reference.h"
#include "outside/lumivane/ColourMixTables.h"
#include "picture/records/DigitalWet.h"
#include "picture/pixels/MaskReads.h"
#include "picture/pixels/PictureAverages.h"
#include "picture/model/PictureComposites.h"
#include "picture/model/Shape.h"
#include "picture/records/ShapeHitTestHooks.h"
#include "picture/model/TextCruiser.h"
#include "raster/BrushState.h"
#include "tree_fixture.h"

using namespace picturetest;

namespace {

constexpr short kHeight = 12, kWidth = 16;
constexpr uint32_t kRgb = 0x00FFFFFF;
constexpr long centre(int i) { return (long(i) << 16) + 0x8000; }

// Wet paint that replaces the colour wherever the wet plane holds a value other than 0xFFFFFFFF
// (an empty wet value reads as that).
class FakeWet : public DigitalWet {
 public:
  int document_calls = 0, layer_calls = 0;
  bool AllDry() const override { return false; }
  void ApplyWetPaint(uint32_t* colour, uint32_t* wet, long n, long) override {
    ++document_calls;
    apply(colour, wet, n);
  }
  void ApplyWetPaintLayer(uint32_t* colour, uint32_t* wet, long n, long) override {
    ++layer_calls;
    apply(colour, wet, n);
  }
  static void apply(uint32_t* colour, uint32_t* wet, long n) {
    for (long i = 0; i < n; ++i)
      if (wet[i] != 0xFFFFFFFF && wet[i] != 0) colour[i] = wet[i];
  }
};

// Hits inside the shape's bounds (fill) or on their first row (outline).
bool hit_bounds(const int32_t* point, shape* s) {
  const int x = point[0] >> 16, y = point[1] >> 16;
  const Rect& b = s->bounds;
  return y >= b.top && y < b.bottom && x >= b.left && x < b.right;
}
bool hit_top_row(const int32_t* point, shape* s) {
  return hit_bounds(point, s) && (point[1] >> 16) == s->bounds.top;
}

class CompositesTest : public ::testing::Test {
 protected:
  HostLog host_log;
  ScopedHook<ShapeRendererHooks> shapes{shape_renderer_hooks(), ShapeRendererHooks{}};
  ScopedHook<TextRendererHooks> texts{text_renderer_hooks(), TextRendererHooks{}};
  ScopedHook<ShapeHitTestHooks> hits{shape_hit_test_hooks(), ShapeHitTestHooks{hit_bounds, hit_top_row}};
  ScopedHook<picture*> target{main_drawing_picture, nullptr};
  ScopedHook<canvas*> target_doc{main_drawing_buffer, nullptr};
  ScopedHook<mask_entry*> target_mask{main_drawing_mask, nullptr};
  ScopedHook<BrushStateRec> brush{BSR, BSR};

  void SetUp() override {
    doc = make_document(kHeight, kWidth, 0);
    // The top byte varies too, so that keeping or clearing it shows.
    paint(doc, [](int v, int h) {
      return uint32_t(v * 20) << 24 | uint32_t(v * 10) << 16 | uint32_t(h * 9) << 8 | 0x40;
    });
  }
  void TearDown() override { delete doc; }

  // An opaque layer over columns 2..7, a translucent one over rows 3..8, and a hidden one.
  void build_stack() {
    low = add(doc, make_layer(1, 2, 9, 6, 0));
    paint(low, [](int v, int h) {
      return uint32_t((v + h) % 3 == 0 ? 0xFF : 0) << 24 | 0x902000 | uint32_t(h * 20);
    });
    high = add(doc, make_layer(3, 5, 6, 10, 0));
    high->opacity = 30000;
    paint(high, [](int v, int) { return uint32_t(v * 40) << 24 | 0x10C070; });
    hidden = add(doc, make_layer(0, 0, kHeight, kWidth, 0x00FF00FF));
    hidden->flags |= kCruiserHidden;
  }
  uint32_t reference(int v, int h, std::vector<layer*> const& used) const {
    return ref_composite(doc, used, v, h, false) & kRgb;
  }

  canvas* doc = nullptr;
  layer *low = nullptr, *high = nullptr, *hidden = nullptr;
};

TEST_F(CompositesTest, ADocumentWithoutLayersKeepsItsTopByte) {
  EXPECT_EQ(load_pixel_composited(doc, 3, 4), get_pixel(doc, kColourPlane, 4, 3));
  ASSERT_NE(get_pixel(doc, kColourPlane, 4, 3) >> 24, 0u);
  hidden = add(doc, make_layer(0, 0, 2, 2, 0x00FF00FF));
  hidden->flags |= kCruiserHidden;
  EXPECT_EQ(load_pixel_composited(doc, 3, 4), get_pixel(doc, kColourPlane, 4, 3) & kRgb);
}

TEST_F(CompositesTest, PixelsCompositeTheLayersWhoseBoundsHoldThem) {
  build_stack();
  const std::vector<layer*> all{low, high, hidden};
  for (int v = 0; v < kHeight; ++v)
    for (int h = 0; h < kWidth; ++h)
      ASSERT_EQ(load_pixel_composited(doc, short(h), short(v)), reference(v, h, all)) << v << "," << h;
  // The low layer ends at column 8: column 7 shows it, column 8 does not.
  EXPECT_NE(load_pixel_composited(doc, 7, 1), get_pixel(doc, kColourPlane, 1, 7) & kRgb);
  EXPECT_EQ(load_pixel_composited(doc, 8, 1), get_pixel(doc, kColourPlane, 1, 8) & kRgb);
}

TEST_F(CompositesTest, BelowALayerLeavesItAndWhatLiesAbove) {
  build_stack();
  struct Case {
    short x, y;
    cruiser* stop;
    std::vector<layer*> used;
    int row, col;  // where the position lands after clamping
  };
  const Case cases[] = {
      {4, 5, low, {}, 5, 4},
      {6, 5, high, {low}, 5, 6},
      {6, 5, nullptr, {low, high}, 5, 6},
      {-3, 5, high, {low}, 5, 0},
      {30, 40, high, {low}, kHeight - 1, kWidth - 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(load_pixel_composited_below_floater(doc, c.stop, c.x, c.y), reference(c.row, c.col, c.used))
        << c.x << "," << c.y;
}

TEST_F(CompositesTest, WetPaintLiesOverTheColour) {
  build_stack();
  FakeWet docWet, layerWet;
  doc->digital_wet = &docWet;
  low->digital_wet = &layerWet;
  ASSERT_TRUE(make_picture_plane(doc, kWetPlane, 0, kTileDataColour));
  ASSERT_TRUE(make_picture_plane(low, kWetPlane, 0, kTileDataColour));
  set_pixel(doc, kWetPlane, 0, 1, 0x00123456);
  set_pixel(low, kWetPlane, 2, 1, 0x00654321);  // document (3, 3)
  EXPECT_EQ(load_pixel_wet_combined(doc, 1, 0), 0x00123456u);
  EXPECT_EQ(load_pixel_wet_combined(doc, 2, 0), get_pixel(doc, kColourPlane, 0, 2));
  EXPECT_EQ(docWet.document_calls, 2);
  EXPECT_EQ(load_pixel_wet_combined(low, 1, 2), 0x00654321u);
  EXPECT_EQ(layerWet.layer_calls, 1);
  // Through the layer list the low layer's wet pixel is opaque; further right the high layer lies
  // over the document's wet paint.
  EXPECT_EQ(load_pixel_composited(doc, 3, 3), 0x00654321u);
  set_pixel(doc, kWetPlane, 4, 12, 0x00ABCDEF);
  EXPECT_EQ(load_pixel_composited(doc, 12, 4),
            ref_normal(0x00ABCDEF, get_pixel(high, kColourPlane, 1, 7), 30000) & kRgb);
  doc->digital_wet = nullptr;
  low->digital_wet = nullptr;
}

TEST_F(CompositesTest, ShapesAndTextComposite) {
  auto* s = add(doc, new shape);
  s->bounds = {2, 2, 5, 6};
  s->flags |= kCruiserFilled | kCruiserStroked;
  s->fill_on = s->stroke_on = 1;
  s->fill_color = 0x00A0B0C0;
  s->stroke_color = 0x00102030;
  shape_renderer_hooks().render = [](shape*, Rect*, short, uint32_t*, short, short, Rect*, bool, bool, bool) {
  };
  text_renderer_hooks().render = [](text_cruiser*, DTAffine2D const&, uint32_t* buffer, long, long, Rect*) {
    buffer[0] = 0x00777777;
  };
  auto* t = add(doc, new text_cruiser);
  t->bounds = {8, 8, 10, 12};
  struct Case {
    short x, y;
    uint32_t expected;  // what the list shows
    uint32_t below;     // the same without text
  };
  const uint32_t plain = get_pixel(doc, kColourPlane, 0, 0) & kRgb;
  const Case cases[] = {
      {3, 3, 0x00A0B0C0, 0x00A0B0C0},  // inside the fill
      {3, 2, 0x00102030, 0x00102030},  // the outline over the fill
      {0, 0, plain, plain},
      {9, 8, 0x00777777, get_pixel(doc, kColourPlane, 8, 9) & kRgb},  // text is drawn, or left out below
  };
  for (const Case& c : cases) {
    EXPECT_EQ(load_pixel_composited(doc, c.x, c.y), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(load_pixel_composited_below_floater(doc, nullptr, c.x, c.y), c.below) << c.x << "," << c.y;
  }
  // A shape switched off composites nothing where no raster stands in for it.
  s->fill_on = s->stroke_on = 0;
  EXPECT_EQ(load_pixel_composited(doc, 3, 3), get_pixel(doc, kColourPlane, 3, 3) & kRgb);
}

TEST_F(CompositesTest, AGroupCompositesItsChildrenOverWhite) {
  cruiser_group* empty = add(doc, group("E", {}));
  EXPECT_EQ(load_pixel_composited_group(empty, 0, 0), 0xFFFFFFFFu);

  layer* child = make_layer(4, 6, 3, 3, 0);
  child->opacity = 40000;
  paint(child, [](int v, int h) { return uint32_t(v * 50) << 24 | 0x205080 | uint32_t(h); });
  auto* s = new shape;
  s->bounds = {6, 10, 8, 12};
  s->flags |= kCruiserFilled;
  s->fill_on = 1;
  s->fill_color = 0x80AABBCC;
  cruiser_group* g = add(doc, group("G", {child, s}));
  g->origin_h = 5;
  g->origin_v = 3;
  struct Case {
    short x, y;  // relative to the group
    uint32_t expected;
  };
  const Case cases[] = {
      {2, 2, ref_normal(0xFFFFFFFF, get_pixel(child, kColourPlane, 1, 1), 40000) & kRgb},
      {1, 1, ref_normal(0xFFFFFFFF, get_pixel(child, kColourPlane, 0, 0), 40000) & kRgb},
      {6, 4, 0x00AABBCC},  // a shape's fill replaces what is there
      {0, 0, 0x00FFFFFF},
  };
  for (const Case& c : cases)
    EXPECT_EQ(load_pixel_composited_group(g, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(CompositesTest, ALayerOverThePaper) {
  build_stack();
  doc->paper_color = 0x55F0E0D0;
  for (auto [x, y] : {std::pair<short, short>{0, 0}, {3, 4}, {9, 5}})
    EXPECT_EQ(load_pixel_with_paper(doc, high, x, y),
              ref_normal(0x55F0E0D0, get_pixel(high, kColourPlane, y, x), 30000) & kRgb)
        << x << "," << y;
}

TEST_F(CompositesTest, NeighbourhoodsCompositeEachOfTheirPixels) {
  build_stack();
  const std::vector<layer*> all{low, high};
  // At pixel centres the neighbourhood is the composited pixel, its right neighbour and the two
  // below; every layer whose bounds hold the position takes part with its own four pixels.
  for (auto [x, y] : {std::pair<int, int>{5, 4}, {2, 1}, {6, 6}}) {
    uint32_t top[2], bottom[2];
    unsigned short fx = 1, fy = 1;
    pb_get_tmap_composited_neighborhood(doc, centre(x), centre(y), top, bottom, &fx, &fy, nullptr, 0);
    EXPECT_EQ(fx, 0);
    EXPECT_EQ(fy, 0);
    EXPECT_EQ(top[0] & kRgb, reference(y, x, all)) << x << "," << y;
    EXPECT_EQ(bottom[1] & kRgb, reference(y + 1, x + 1, all)) << x << "," << y;
    EXPECT_EQ(pb_get_tmap_composited(doc, centre(x), centre(y)), reference(y, x, all));
    EXPECT_EQ(pb_get_tmap_composited_below_floater(doc, high, centre(x), centre(y)), reference(y, x, {low}));
  }
  // Half way between four composited pixels: the bilinear blend of the four.
  uint32_t top[2], bottom[2];
  unsigned short fx, fy;
  pb_get_tmap_composited_neighborhood(doc, centre(6) + 0x8000, centre(5) + 0x8000, top, bottom, &fx, &fy,
                                      nullptr, 0);
  EXPECT_EQ(fx, 16384);
  EXPECT_EQ(fy, 16384);
  EXPECT_EQ(pb_get_tmap_composited(doc, centre(6) + 0x8000, centre(5) + 0x8000),
            interpolate_neighborhood(top, bottom, fx, fy) & kRgb);
}

TEST_F(CompositesTest, BoundsKeepTheDocumentsNeighbourhoodInside) {
  const FixRect bounds{2 << 16, 1 << 16, 6 << 16, 4 << 16};  // columns 2..5, rows 1..3
  uint32_t top[2], bottom[2];
  unsigned short fx, fy;
  pb_get_tmap_composited_neighborhood(doc, centre(12), centre(0), top, bottom, &fx, &fy, &bounds, 0);
  EXPECT_EQ(top[0], get_pixel(doc, kColourPlane, 1, 4));
  EXPECT_EQ(top[1], get_pixel(doc, kColourPlane, 1, 5));
  EXPECT_EQ(bottom[0], get_pixel(doc, kColourPlane, 2, 4));
  EXPECT_EQ(fx, 32767);
  EXPECT_EQ(fy, 0);
}

TEST_F(CompositesTest, AShapeGetsTheRasterItLacksForNeighbourhoods) {
  shape_renderer_hooks().rasterize = [](shape* s, layer** fill, layer** stroke) {
    *fill = make_layer(s->bounds.top, s->bounds.left, short(s->bounds.bottom - s->bounds.top),
                       short(s->bounds.right - s->bounds.left), 0x00ABCDEF);
    *stroke = nullptr;
    return true;
  };
  auto* s = add(doc, new shape);
  s->bounds = {2, 2, 6, 6};
  s->flags |= kCruiserFilled;
  s->point_count = 4;
  EXPECT_EQ(pb_get_tmap_composited(doc, centre(3), centre(3)), 0x00ABCDEFu);
  ASSERT_NE(s->fill_floater, nullptr);
}

// The five-point averages.

uint32_t average(std::vector<uint32_t> const& five) {
  uint32_t out = 0;
  for (int s : {16, 8, 0}) {
    uint32_t sum = 0;
    for (uint32_t v : five) sum += (v >> s) & 0xFF;
    out |= ((sum + 3) / 5) << s;
  }
  return out;
}

TEST_F(CompositesTest, FivePointAverages) {
  struct Case {
    long size;
    int arm;  // 0: one pixel read
  };
  // Half the size rounded: 1.5 pixels -> 1, 2.9 -> 1 (1.45 rounds down), 3 -> 2 (1.5 rounds up), 8 -> 4.
  const Case cases[] = {{0x17FFF, 0}, {0x18000, 1}, {0x2E666, 1}, {0x30000, 2}, {0x80000, 4}, {0, 0}};
  const short x = 7, y = 6;
  for (const Case& c : cases) {
    EXPECT_EQ(average_arm(c.size), c.arm ? c.arm : average_arm(c.size)) << c.size;
    const uint32_t got = load_averaged_pixel(doc, x, y, c.size);
    if (c.arm == 0) {
      EXPECT_EQ(got, get_pixel(doc, kColourPlane, y, x)) << c.size;  // top byte kept
      continue;
    }
    const int d = c.arm;
    EXPECT_EQ(got, average({get_pixel(doc, kColourPlane, y, x), get_pixel(doc, kColourPlane, y, x - d),
                            get_pixel(doc, kColourPlane, y, x + d), get_pixel(doc, kColourPlane, y - d, x),
                            get_pixel(doc, kColourPlane, y + d, x)}))
        << c.size;
  }
  // Five equal pixels average to themselves; the composited form averages composited pixels.
  layer* flat = add(doc, make_layer(0, 0, kHeight, kWidth, 0x00C86432));
  EXPECT_EQ(load_averaged_pixel(flat, 5, 5, 0x40000), 0x00C86432u);
  EXPECT_EQ(load_averaged_pixel_composited(doc, 5, 5, 0x40000), 0x00C86432u);
  EXPECT_EQ(load_averaged_pixel_composited(doc, 5, 5, 0x10000), 0x00C86432u);
}

TEST_F(CompositesTest, DepthAveragesTheLowHalfWords) {
  ASSERT_TRUE(make_picture_plane(doc, kDepthPlane, 0, kTileDataColour));
  const uint32_t depth[5] = {0xABCD0010, 0x00000011, 0xFFFF0012, 0x00010013, 0x00000014};
  // centre, left, right, up, down at distance 1 around (4, 4)
  set_pixel(doc, kDepthPlane, 4, 4, depth[0]);
  set_pixel(doc, kDepthPlane, 4, 3, depth[1]);
  set_pixel(doc, kDepthPlane, 4, 5, depth[2]);
  set_pixel(doc, kDepthPlane, 3, 4, depth[3]);
  set_pixel(doc, kDepthPlane, 5, 4, depth[4]);
  EXPECT_EQ(load_averaged_pixel_depth(doc, 4, 4, 0x18000), (0x10u + 0x11 + 0x12 + 0x13 + 0x14) / 5);
  EXPECT_EQ(load_averaged_pixel_depth(doc, 4, 4, 0x10000), 0xABCD0010u);  // one pixel, as it is
}

// The density-space average, on tables where a channel's density is 255 - c and a density d maps
// back to 255 - d: the average is taken of 255 - c and turned round again.
class DyeAverageTest : public CompositesTest {
 protected:
  void SetUp() override {
    CompositesTest::SetUp();
    absorption.resize(256);
    for (int c = 0; c < 256; ++c) absorption[size_t(c)] = short(255 - c);
    inverse.resize(size_t(Lumivane::kDensityTableLength));
    for (size_t d = 0; d < inverse.size(); ++d) inverse[d] = uint8_t(std::max(0, 255 - int(d)));
    BSR.absorption_table = absorption.data();
    BSR.density_table = inverse.data();
    BSR.pick_up_underlying = 0;
    BSR.layer_alpha_write = 0;
  }
  // Each channel: inverse[(sum of densities + 3) / 5].
  static uint32_t dye_average(std::vector<uint32_t> const& five) {
    uint32_t out = 0;
    for (int s : {16, 8, 0}) {
      int sum = 0;
      for (uint32_t v : five) sum += 255 - int((v >> s) & 0xFF);
      out |= uint32_t(std::max(0, 255 - (sum + 3) / 5)) << s;
    }
    return out;
  }
  // The five pixels of `p` around (x, y) at distance d, read by `read`.
  template <typename Read>
  static std::vector<uint32_t> five(int x, int y, int d, Read read) {
    return {read(x - d, y), read(x + d, y), read(x, y - d), read(x, y + d), read(x, y)};
  }
  std::vector<short> absorption;
  std::vector<uint8_t> inverse;
};

TEST_F(DyeAverageTest, PlainPicturesAverageInDensitySpace) {
  build_stack();
  auto doc_pixel = [&](int x, int y) { return get_pixel(doc, kColourPlane, y, x); };
  EXPECT_EQ(load_median_dye_pixel(doc, kColourPlane, 6, 5, 0x28000), dye_average(five(6, 5, 1, doc_pixel)));
  EXPECT_EQ(load_median_dye_pixel(doc, kColourPlane, 6, 5, 0x40000), dye_average(five(6, 5, 2, doc_pixel)));
  // One pixel below 1.5 pixels, as it is.
  EXPECT_EQ(load_median_dye_pixel(doc, kColourPlane, 6, 5, 0x10000), doc_pixel(6, 5));
  // Five equal pixels give themselves back.
  layer* flat = add(doc, make_layer(0, 0, kHeight, kWidth, 0x00C86432));
  EXPECT_EQ(load_median_dye_pixel(flat, kColourPlane, 5, 5, 0x30000), 0x00C86432u);
}

TEST_F(DyeAverageTest, AStrokeIntoAMaskAveragesTheMaskValues) {
  user_mask mask;
  mask_entry row;
  row.type = kMaskUser;
  row.mask = &mask;
  picture_database::new_database(mask.database, nullptr, packed_mask_width(kWidth), kHeight, 0,
                                 kTileDataColour, false, 0, 0);
  for (int v = 0; v < kHeight; ++v)
    for (int h = 0; h < kWidth; ++h) {
      uint8_t b = uint8_t(v * 16 + h);
      RIP_pb_put_mask_packed(mask.database, v, h, 1, &b);
    }
  main_drawing_mask = &row;
  auto grey = [](int x, int y) {
    uint32_t m = uint32_t(y * 16 + x);
    return m << 16 | m << 8 | m;
  };
  EXPECT_EQ(load_median_dye_pixel(doc, kColourPlane, 5, 4, 0x10000), grey(5, 4));
  EXPECT_EQ(load_median_dye_pixel(doc, kColourPlane, 5, 4, 0x30000), dye_average(five(5, 4, 2, grey)));
  main_drawing_mask = nullptr;
  mask.database.dispose();
}

TEST_F(DyeAverageTest, TheTargetDecodesOrPicksUp) {
  build_stack();
  main_drawing_buffer = doc;
  main_drawing_picture = high;
  // Decoding: each sample's transparency coding removed.
  BSR.layer_alpha_write = 1;
  auto decoded = [&](int x, int y) {
    short a, r, g, b;
    trans_mask_decode(get_pixel(high, kColourPlane, y, x), a, r, g, b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
  };
  EXPECT_EQ(load_median_dye_pixel(high, kColourPlane, 3, 2, 0x10000), decoded(3, 2));
  EXPECT_EQ(load_median_dye_pixel(high, kColourPlane, 3, 2, 0x30000), dye_average(five(3, 2, 2, decoded)));
  // Another plane is read as it is.
  ASSERT_TRUE(make_picture_plane(high, kDepthPlane, 0x00335577, kTileDataColour));
  EXPECT_EQ(load_median_dye_pixel(high, kDepthPlane, 3, 2, 0x10000), 0x00335577u);

  // Picking up: where the layer is not opaque, what lies below it with the layer over it.
  BSR.layer_alpha_write = 0;
  BSR.pick_up_underlying = 1;
  auto picked = [&](int x, int y) {
    const uint32_t v = get_pixel(high, kColourPlane, y, x);
    if ((v >> 24) == 0) return v;
    const int dx = x + high->origin_h, dy = y + high->origin_v;
    return ref_normal(reference(dy, dx, {low}), v, 30000);
  };
  EXPECT_EQ(load_median_dye_pixel(high, kColourPlane, 3, 2, 0x10000), picked(3, 2));
  EXPECT_EQ(load_median_dye_pixel(high, kColourPlane, 3, 2, 0x30000), dye_average(five(3, 2, 2, picked)));
  EXPECT_EQ(load_median_dye_pixel(high, kColourPlane, 4, 0, 0x10000), get_pixel(high, kColourPlane, 0, 4));
}

TEST_F(DyeAverageTest, OnATransparentDocumentOnlyVisiblePointsCount) {
  main_drawing_buffer = doc;
  main_drawing_picture = doc;
  doc->current_use_mask = 1;
  doc->current_mask_inverted = 1;  // a top byte of 255 is transparent
  // Around (6, 5) at distance 2: left, right, up, down, centre.
  const int xs[5] = {4, 8, 6, 6, 6}, ys[5] = {5, 5, 3, 7, 5};
  const uint32_t colours[5] = {0x00102030, 0xFF405060, 0x00708090, 0xFFA0B0C0, 0x00D0E0F0};
  for (int i = 0; i < 5; ++i) set_pixel(doc, kColourPlane, ys[i], xs[i], colours[i]);
  // Left, up and centre count: n = 3, each channel (sum + 2) / 3.
  uint32_t expected = 0;
  for (int s : {16, 8, 0}) {
    int sum = 0;
    for (int i : {0, 2, 4}) sum += 255 - int((colours[i] >> s) & 0xFF);
    expected |= uint32_t(255 - (sum + 2) / 3) << s;
  }
  EXPECT_EQ(load_median_dye_pixel(doc, kColourPlane, 6, 5, 0x40000), expected);

  // All four arms transparent: the centre alone, n = 1, its density plus one.
  for (int i = 0; i < 4; ++i) set_pixel(doc, kColourPlane, ys[i], xs[i], 0xFF000000);
  set_pixel(doc, kColourPlane, 5, 6, 0xFF20C0FF);
  const uint32_t centre_only = uint32_t(255 - (255 - 0x20 + 1)) << 16 |
                               uint32_t(255 - (255 - 0xC0 + 1)) << 8 |
                               uint32_t(std::max(0, 255 - (255 - 0xFF + 1)));
  EXPECT_EQ(load_median_dye_pixel(doc, kColourPlane, 6, 5, 0x40000), centre_only);
  doc->current_use_mask = 0;
}

}  // namespace
