// Composited rows and columns of small documents against per-pixel reference formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "composite_reference.h"
#include "picture/model/Compositor.h"
#include "picture/model/DepthCompositor.h"
#include "picture/records/DigitalWet.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"
#include "picture/hooks/WindowBackground.h"
#include "tree_fixture.h"

using namespace picturetest;

namespace {

constexpr short kHeight = 20, kWidth = 48;

// Wet paint that replaces the colour wherever the wet plane holds a non-zero value.
class FakeWet : public DigitalWet {
 public:
  // Only what AllDry reports; setting it leaves the wet plane's contents as they are, so a caller
  // that does not ask still gets the paint.
  bool dry = false;
  // Counted apart to show that the document's wet paint and a layer's go through different entry
  // points.
  int document_calls = 0, layer_calls = 0;
  bool AllDry() const override { return dry; }
  void ApplyWetPaint(uint32_t* colour, uint32_t* wet, long n, long) override {
    ++document_calls;
    apply(colour, wet, n);
  }
  void ApplyWetPaintLayer(uint32_t* colour, uint32_t* wet, long n, long) override {
    ++layer_calls;
    apply(colour, wet, n);
  }
  // Zero in the wet plane means no paint there, so that pixel's colour stays.
  static void apply(uint32_t* colour, uint32_t* wet, long n) {
    for (long i = 0; i < n; ++i)
      if (wet[i]) colour[i] = wet[i];
  }
};

class CompositorTest : public ::testing::Test {
 protected:
  HostLog host_log;
  // Each test starts without renderers; what it installs goes when it ends.
  ScopedHook<ShapeRendererHooks> shapes{shape_renderer_hooks(), ShapeRendererHooks{}};
  ScopedHook<TextRendererHooks> texts{text_renderer_hooks(), TextRendererHooks{}};
  void SetUp() override {
    composite_start();
    doc = make_document(kHeight, kWidth, 0);
    // Red follows the row and green the column, at most 190 and 235, so no channel overflows and
    // each pixel has its own colour. Reading a wrong row or column therefore shows at once. The
    // top byte stays 0, which is opaque.
    paint(doc, [](int v, int h) { return uint32_t((v * 10) << 16 | (h * 5) << 8 | 0x40); });
  }
  void TearDown() override { delete doc; }

  // Three layers and a group: L1 with every kind of transparency, a translucent L2 and a hidden
  // L3 inside a closed group, and a full-size L4 with a layer mask.
  void build_stack() {
    // The arguments are top, left, height, width and pixel: this one covers rows 2 to 13 and
    // columns 10 to 29.
    l1 = make_layer(2, 10, 12, 20, 0);
    paint(l1, [](int v, int h) {
      // The top byte is transparency, from 0x00 for opaque to 0xFF for invisible, laid in diagonal
      // stripes so that rows and columns both meet all four.
      static const uint32_t ts[] = {0x00, 0x40, 0xC0, 0xFF};
      return ts[(v + h) % 4] << 24 | 0xA01030 | uint32_t(h);
    });
    l2 = make_layer(8, 25, 10, 20, 0);
    l2->opacity = 40000;
    paint(l2, [](int, int h) { return uint32_t((h % 3) * 0x60) << 24 | 0x3050F0; });
    l3 = make_layer(0, 0, kHeight, kWidth, 0x00FF0000);
    // Opaque red over the whole document, so a hidden layer that was composited by mistake would
    // show in every pixel beneath L4's gaps.
    l3->flags |= kCruiserHidden;
    l4 = make_layer(0, 0, kHeight, kWidth, 0);
    // Opaque except for every fifth pixel of row 7, where the layers below come through whatever
    // the mask says.
    paint(l4, [](int v, int h) { return (v == 7 && h % 5 == 0 ? 0xFF000000u : 0u) | 0x20E040; });
    ASSERT_TRUE(initialize_layer_mask(l4, Rect{5, 5, 15, 40}, Rect{5, 5, 15, 40}, 255));
    for (int v = 0; v < 10; ++v)
      for (int h = 0; h < 35; ++h) {
        // Neighbouring bytes differ along both axes, and wrapping at 256 spreads them over the
        // range, so a mask read one row or column off gives another result.
        uint8_t b = uint8_t((h * 7 + v * 13) & 0xFF);
        l4->layer_mask->database->pb_put_mask_packed(v, h, 1, &b);
      }
    fill(doc, {l1, group("G", {l2, l3}), l4});
    // Bottom to top, with the group flattened: the reference composites in this order and skips
    // the hidden L3 itself.
    layers = {l1, l2, l3, l4};
  }

  // Compares one composited run with the reference, pixel by pixel; masks says whether the
  // reference applies layer masks. A failed ASSERT returns from this helper only, so the caller's
  // loop goes on to the next row.
  void expect_row(short v, short h, short n, std::vector<layer*> const& used, bool masks,
                  std::string const& what) {
    std::vector<uint32_t> out(static_cast<size_t>(n));
    pb_get_composited(doc, v, h, n, out.data(), false);
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(out[size_t(i)], ref_composite(doc, used, v, h + i, masks))
          << what << " row " << v << " column " << h + i;
    }
  }

  canvas* doc = nullptr;
  layer *l1 = nullptr, *l2 = nullptr, *l3 = nullptr, *l4 = nullptr;
  std::vector<layer*> layers;
};

TEST_F(CompositorTest, RowsMatchThePerPixelComposite) {
  build_stack();
  struct Run {
    short h, n;
  };
  // The runs are the full width, one that starts before L1 and ends on its last column, one that
  // starts just past L1 and reaches the document's edge, and a single last pixel.
  for (Run r : {Run{0, kWidth}, Run{7, 23}, Run{30, 18}, Run{47, 1}}) {
    for (short v = 0; v < kHeight; ++v)
      expect_row(v, r.h, r.n, layers, true, "run from " + std::to_string(r.h));
  }
}

TEST_F(CompositorTest, ColumnsMatchThePerPixelCompositeWithoutMasks) {
  build_stack();
  for (short h = 0; h < kWidth; ++h) {
    // The full height and a piece, rows 3 to 14, that starts inside L1 and ends below it.
    for (auto [v0, n] : {std::pair<short, short>{0, kHeight}, {3, 12}}) {
      std::vector<uint32_t> out(static_cast<size_t>(n));
      pb_get_column_composited(doc, v0, h, n, out.data(), false);
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(out[size_t(i)], ref_composite(doc, layers, v0 + i, h, false))
            << "column " << h << " row " << v0 + i;
    }
  }
}

TEST_F(CompositorTest, BelowAnItemOnlyTheItemsUnderItCount) {
  build_stack();
  struct Case {
    cruiser* stop;
    std::vector<layer*> used;
  };
  // The stop item itself is left out. Stopping at the group drops its children too, stopping at L2
  // inside it still counts L1 below the group, and stopping at L1 leaves the bare document. A null
  // stop takes the whole stack.
  const Case cases[] = {
      {nullptr, layers}, {find(doc, "G"), {l1}}, {l2, {l1}}, {l4, {l1, l2, l3}}, {l1, {}},
  };
  for (auto const& c : cases) {
    for (short v = 0; v < kHeight; ++v) {
      std::vector<uint32_t> row(kWidth), column(kHeight);
      // The reference is again without masks: this row form ignores them, although
      // pb_get_composited applies them.
      pb_get_composited_below_floater(doc, c.stop, v, 0, kWidth, row.data());
      for (int h = 0; h < kWidth; ++h)
        ASSERT_EQ(row[size_t(h)], ref_composite(doc, c.used, v, h, false))
            << name_of(c.stop) << " " << v << "," << h;
    }
    for (short h = 0; h < kWidth; ++h) {
      std::vector<uint32_t> column(kHeight);
      pb_get_column_composited_below_floater(doc, c.stop, 0, h, kHeight, column.data());
      for (int v = 0; v < kHeight; ++v)
        ASSERT_EQ(column[size_t(v)], ref_composite(doc, c.used, v, h, false))
            << name_of(c.stop) << " " << v << "," << h;
    }
  }
}

TEST_F(CompositorTest, LayerMaskBytesScaleTheLayersCoverage) {
  // Column 0: opaque pixel under mask 255 stays exactly opaque; 1: mask 0 hides it; 2: mask 128
  // half shows it; 3: a transparent pixel stays transparent under mask 255.
  layer* l = add(doc, make_layer(0, 0, 1, 4, 0x00FFFFFF));
  set_pixel(l, kColourPlane, 0, 3, 0xFFFFFFFF);
  ASSERT_TRUE(initialize_layer_mask(l, Rect{0, 0, 1, 4}, Rect{0, 0, 1, 4}, 255));
  uint8_t bytes[] = {255, 0, 128, 255};
  l->layer_mask->database->pb_put_mask_packed(0, 0, 4, bytes);
  std::vector<uint32_t> out(4);
  pb_get_composited(doc, 0, 0, 4, out.data(), false);
  uint32_t base0 = get_pixel(doc, kColourPlane, 0, 1), base2 = get_pixel(doc, kColourPlane, 0, 2);
  EXPECT_EQ(out[0], 0x00FFFFFFu);
  EXPECT_EQ(out[1], base0);
  // The mask shows (128 × 255 + 127) / 255 = 128 of the opaque pixel, so its transparency becomes
  // 127 and the blend weight 128 × 257 = 32896, about half of 65535.
  EXPECT_EQ(out[2], ref_mix(base2, 0xFFFFFF, (255 - 127) * 257));
  EXPECT_EQ(out[3], get_pixel(doc, kColourPlane, 0, 3));
}

TEST_F(CompositorTest, OnlyItemsThatTheRunCrosses) {
  // Covers rows 0 to 4 and columns 10 to 39, so a run over columns 0 to 19 enters it halfway.
  layer* right = add(doc, make_layer(0, 10, 5, 30, 0x00123456));
  // On top, full size and white: it would cover the whole run if the hidden flag were missed.
  layer* hidden = add(doc, make_layer(0, 0, kHeight, kWidth, 0x00FFFFFF));
  hidden->flags |= kCruiserHidden;
  std::vector<uint32_t> out(20);
  pb_get_composited(doc, 0, 0, 20, out.data(), false);
  for (int h = 0; h < 20; ++h)
    EXPECT_EQ(out[size_t(h)], h < 10 ? get_pixel(doc, kColourPlane, 0, h) : 0x00123456u) << h;
  pb_get_composited(doc, 6, 0, 20, out.data(), false);  // below the layer's rows
  for (int h = 0; h < 20; ++h) EXPECT_EQ(out[size_t(h)], get_pixel(doc, kColourPlane, 6, h));
  (void)right;
}

TEST_F(CompositorTest, WetPaintOfTheDocumentAndOfLayers) {
  FakeWet doc_wet, layer_wet;
  doc->digital_wet = &doc_wet;
  make_picture_plane(doc, kWetPlane, 0, kTileDataColour);
  set_pixel(doc, kWetPlane, 3, 4, 0x00ABCDEF);
  layer* l = add(doc, make_layer(3, 10, 1, 5, 0x00111111));
  l->digital_wet = &layer_wet;
  make_picture_plane(l, kWetPlane, 0, kTileDataColour);
  // The layer starts at row 3, column 10, so its pixel (0, 2) lands on document column 12. Column
  // 11 has no wet paint and shows the layer's own colour.
  set_pixel(l, kWetPlane, 0, 2, 0x00222222);

  std::vector<uint32_t> out(kWidth);
  pb_get_composited(doc, 3, 0, kWidth, out.data(), false);
  EXPECT_EQ(out[4], 0x00ABCDEFu);
  EXPECT_EQ(out[12], 0x00222222u);
  EXPECT_EQ(out[11], 0x00111111u);
  EXPECT_GT(doc_wet.document_calls, 0);
  EXPECT_GT(layer_wet.layer_calls, 0);

  // All dry: the display row reads the colour planes alone; the column form applies wet paint
  // whenever there is a wet plane.
  doc_wet.dry = layer_wet.dry = true;
  // The wet planes still hold their pixels; the row form asks AllDry first and passes them over.
  pb_get_composited(doc, 3, 0, kWidth, out.data(), false);
  EXPECT_EQ(out[4], get_pixel(doc, kColourPlane, 3, 4));
  EXPECT_EQ(out[12], 0x00111111u);
  std::vector<uint32_t> column(kHeight);
  pb_get_column_composited(doc, 0, 4, kHeight, column.data(), false);
  EXPECT_EQ(column[3], 0x00ABCDEFu);
  // Both wet objects are locals of this test, while the fixture deletes the document afterwards,
  // so the pointers are cleared before they dangle.
  doc->digital_wet = nullptr;
  l->digital_wet = nullptr;
}

TEST_F(CompositorTest, DissolvePatternDependsOnPositionNotOnHowRunsAreCut) {
  layer* l = add(doc, make_layer(0, 0, kHeight, kWidth, 0x00FFFFFF));
  l->layer_composite_method = 9;
  // About half opacity, so the pattern takes some pixels of a row and leaves others.
  l->opacity = 32768;
  for (short v : {0, 5, 19}) {
    std::vector<uint32_t> whole(kWidth), parts(kWidth), below(kWidth), column(kHeight);
    pb_get_composited(doc, v, 0, kWidth, whole.data(), false);
    // The same row cut in two at column 17. A pattern seeded from the start of each run would
    // differ in the second part.
    pb_get_composited(doc, v, 0, 17, parts.data(), false);
    pb_get_composited(doc, v, 17, kWidth - 17, parts.data() + 17, false);
    EXPECT_EQ(whole, parts) << v;
    pb_get_composited_below_floater(doc, nullptr, v, 0, 17, below.data());
    pb_get_composited_below_floater(doc, nullptr, v, 17, kWidth - 17, below.data() + 17);
    EXPECT_EQ(whole, below) << v;
    int changed = 0;
    // The document's blue is 0x40 throughout, so a white pixel can only come from the layer. The
    // count must lie strictly between none and the whole row, otherwise no pattern was at work.
    for (int h = 0; h < kWidth; ++h) changed += whole[size_t(h)] == 0x00FFFFFF;
    EXPECT_GT(changed, 0);
    EXPECT_LT(changed, kWidth);
  }
  // A column run meets the same pattern as the rows that cross it.
  std::vector<uint32_t> column(kHeight);
  pb_get_column_composited(doc, 0, 9, kHeight, column.data(), false);
  for (short v = 0; v < kHeight; ++v) {
    uint32_t px;
    // Runs of a single pixel are the shortest cut possible and must still agree with the column.
    pb_get_composited(doc, v, 9, 1, &px, false);
    EXPECT_EQ(column[size_t(v)], px) << v;
  }
}

TEST_F(CompositorTest, DocumentWithoutLayersIsItsOwnRow) {
  std::vector<uint32_t> out(kWidth);
  pb_get_composited(doc, 9, 0, kWidth, out.data(), false);
  for (int h = 0; h < kWidth; ++h) EXPECT_EQ(out[size_t(h)], get_pixel(doc, kColourPlane, 9, h));
}

TEST_F(CompositorTest, ExtendedRowsShowTheBackgroundOutsideTheDocument) {
  // The fixture's document is replaced by a wider one; TearDown deletes whichever doc points to at
  // the end.
  delete doc;
  doc = make_document(10, 100, 0);
  // The column number sits in the red byte, at most 99, and the 7 keeps column 0 apart from black.
  paint(doc, [](int, int h) { return uint32_t(0x00010000 * h + 7); });
  uint32_t bg = window_background_color;
  std::vector<uint32_t> out(10);
  pb_get_composited_extended(doc, -1, 0, 10, out.data());
  EXPECT_EQ(out, std::vector<uint32_t>(10, bg));
  pb_get_composited_extended(doc, 10, 0, 10, out.data());
  EXPECT_EQ(out, std::vector<uint32_t>(10, bg));
  // The run starts five columns left of the document: five background pixels, then columns 0 to 4.
  pb_get_composited_extended(doc, 2, -5, 10, out.data());
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(out[size_t(i)], i < 5 ? bg : uint32_t(0x00010000 * (i - 5) + 7)) << i;
  // Columns 93 to 99 fill seven pixels and the last three lie past the right edge.
  pb_get_composited_extended(doc, 2, 93, 10, out.data());
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(out[size_t(i)], i >= 7 ? bg : uint32_t(0x00010000 * (93 + i) + 7)) << i;
  // Columns −10 to −1: the run ends just before the document begins, so no document pixel may
  // appear.
  pb_get_composited_extended(doc, 2, -10, 10, out.data());
  EXPECT_EQ(out, std::vector<uint32_t>(10, bg));

  // Below a layer the run may leave the document too: outside it the plane's fill is read.
  pb_get_composited_below_floater(doc, nullptr, 2, -3, 10, out.data());
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(out[size_t(i)], i < 3 ? 0u : uint32_t(0x00010000 * (i - 3) + 7)) << i;
}

struct TextCall {
  float tx, ty;
  long rows, columns;
  Rect clip;
};
// At namespace level because the renderer lambda captures nothing and has to leave its arguments
// where the test can read them.
std::vector<TextCall> text_calls;

TEST_F(CompositorTest, TextIsRenderedIntoTheRunThroughItsRenderer) {
  text_calls.clear();
  text_renderer_hooks().render = [](text_cruiser*, DTAffine2D const& t, uint32_t*, long rows, long columns,
                                    Rect* clip) {
    text_calls.push_back({t.e, t.f, rows, columns, *clip});
  };
  auto* t = new text_cruiser;
  t->bounds = {2, 5, 4, 15};
  add(doc, t);
  std::vector<uint32_t> out(kWidth);
  pb_get_composited(doc, 3, 10, 20, out.data(), false);
  ASSERT_EQ(text_calls.size(), 1u);
  TextCall c = text_calls[0];
  // The translation brings document coordinates into the run's buffer, whose first pixel is
  // document (row 3, column 10).
  EXPECT_EQ(c.tx, -10.0f);
  EXPECT_EQ(c.ty, -3.0f);
  EXPECT_EQ(c.rows, 1);
  EXPECT_EQ(c.columns, 20);
  // The text covers columns 5 to 14. Less the run's start at 10 that leaves 0 to 5, with the right
  // edge exclusive, and the part left of the run is cut off.
  EXPECT_EQ((std::vector<int>{c.clip.top, c.clip.left, c.clip.bottom, c.clip.right}),
            (std::vector<int>{0, 0, 1, 5}));

  pb_get_column_composited(doc, 1, 7, 10, out.data(), false);
  ASSERT_EQ(text_calls.size(), 2u);
  c = text_calls[1];
  EXPECT_EQ(c.rows, 10);
  EXPECT_EQ(c.columns, 1);
  // For column 7 from row 1 the buffer is one pixel wide and ten rows high. The text's rows 2 and
  // 3 become 1 to 3, again with an exclusive end.
  EXPECT_EQ((std::vector<int>{c.clip.top, c.clip.left, c.clip.bottom, c.clip.right}),
            (std::vector<int>{1, 0, 3, 1}));

  pb_get_composited(doc, 3, 10, 20, out.data(), true);      // not marked: left out
  pb_get_composited(doc, 6, 0, kWidth, out.data(), false);  // below the text
  EXPECT_EQ(text_calls.size(), 2u);
}

int renders = 0;
// Stands in for the shape renderer: it counts its calls and paints the clip's columns in the run's
// buffer, so a test sees both that it was called and where.
void count_render(shape*, Rect*, short, uint32_t* buffer, short, short columns, Rect* clip, bool, bool,
                  bool) {
  ++renders;
  for (int h = clip->left; h < clip->right && h < columns; ++h) buffer[h] = 0x00ABCDEF;
}

TEST_F(CompositorTest, MarkedOnlyLeavesOutUnmarkedVectorItems) {
  shape_renderer_hooks().render = count_render;
  auto* s = new shape;
  s->bounds = {0, 0, 5, 5};
  s->flags |= kCruiserFilled;
  add(doc, s);
  add(doc, make_layer(0, 10, 5, 5, 0x00123456));
  std::vector<uint32_t> out(kWidth);
  renders = 0;
  pb_get_composited(doc, 1, 0, kWidth, out.data(), true);
  EXPECT_EQ(renders, 0);
  // The unmarked shape is left out, but the layer beside it is drawn: the marked-only argument
  // does not hold back layers.
  EXPECT_EQ(out[12], 0x00123456u);
  pb_get_composited(doc, 1, 0, kWidth, out.data(), false);
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(out[2], 0x00ABCDEFu);
  s->flags |= kCruiserRasterizeMark;
  pb_get_composited(doc, 1, 0, kWidth, out.data(), true);
  EXPECT_EQ(renders, 2);
}

std::vector<bool> depth_flags;
// Keeps only the last argument, the depth mode, and draws nothing.
void record_depth_flag(shape*, Rect*, short, uint32_t*, short, short, Rect*, bool, bool, bool depth) {
  depth_flags.push_back(depth);
}

TEST_F(CompositorTest, ShapesAreRenderedInDepthModeIntoDepthRows) {
  shape_renderer_hooks().render = record_depth_flag;
  depth_flags.clear();
  auto* s = new shape;
  s->bounds = {0, 0, 5, 5};
  s->flags |= kCruiserFilled | kCruiserStroked;
  add(doc, s);
  std::vector<uint32_t> depth(kWidth);
  pb_get_depth_composited(doc, nullptr, 1, 0, kWidth, depth.data());
  // One call for the fill and one for the stroke, both in depth mode.
  EXPECT_EQ(depth_flags, (std::vector<bool>{true, true}));
  pb_get_composited(doc, 1, 0, kWidth, depth.data(), false);
  // The vector was not cleared, so the colour row's two calls follow the depth row's, with the
  // flag off.
  EXPECT_EQ(depth_flags, (std::vector<bool>{true, true, false, false}));
}

TEST_F(CompositorTest, ShapeRastersCombineLikeLayers) {
  auto* s = new shape;
  s->bounds = {4, 6, 9, 16};
  s->flags |= kCruiserFilled | kCruiserStroked;
  s->fill_floater = make_layer(4, 6, 5, 10, 0x80FF0000);
  // Fully transparent but for one pixel. Its place (1, 3) in the raster is document row 5, column
  // 9, since the shape starts at row 4, column 6.
  s->stroke_floater = make_layer(4, 6, 5, 10, 0xFF000000);
  set_pixel(s->stroke_floater, kColourPlane, 1, 3, 0x000000FF);
  add(doc, s);
  std::vector<uint32_t> out(kWidth);
  pb_get_composited(doc, 5, 0, kWidth, out.data(), false);
  for (int h = 0; h < kWidth; ++h) {
    uint32_t expected = get_pixel(doc, kColourPlane, 5, h);
    // The fill's raster goes down first and the stroke's over the result, which matters at column
    // 9, where both cover the pixel.
    if (h >= 6 && h < 16) expected = ref_normal(expected, 0x80FF0000, 65535);
    if (h == 9) expected = ref_normal(expected, 0x000000FF, 65535);
    ASSERT_EQ(out[size_t(h)], expected) << h;
  }
}

TEST_F(CompositorTest, CleanMaskCacheStandsInForTheItem) {
  layer* l = add(doc, make_layer(0, 0, 2, 2, 0x00111111));
  ASSERT_TRUE(initialize_layer_mask(l, Rect{0, 0, 2, 2}, Rect{0, 0, 2, 2}, 255));
  layer* cache = make_layer(0, 0, 2, 2, 0x00222222);
  // Another colour than the layer's own, so the output tells which of the two was read.
  l->cached_picture = cache;
  l->cache_dirty = false;
  std::vector<uint32_t> out(2);
  pb_get_composited(doc, 0, 0, 2, out.data(), false);
  EXPECT_EQ(out[0], 0x00222222u);
  l->cache_dirty = true;
  pb_get_composited(doc, 0, 0, 2, out.data(), false);
  EXPECT_EQ(out[0], 0x00111111u);
  // Detached before it is disposed of, so that the layer is not left holding a pointer to it when
  // the document is deleted.
  l->cached_picture = nullptr;
  dispose_cruiser(cache);
}

// The first column (or row) of the pair the sampler reads at a 16.16 position in a picture of
// `size` pixels: half a pixel off, kept so that both lie inside.
int first_of_pair(long pos, int size) {
  // The upper limit leaves room for the second of the pair: with 48 pixels the largest position is
  // just under 47.0, so the first index is at most 46 and the second 47. The lower limit keeps
  // positions in the first half pixel at 0.
  long p = std::max(0L, std::min(pos - 0x8000, (long(size) << 16) - 0x10001));
  return int(p >> 16);
}

// The sampler's reference: items whose bounds hold the point contribute the pixels of their own
// pair of columns and rows, each read at the item's own position.
uint32_t sample_ref(canvas* doc, std::vector<layer*> const& used, long x, long y, int dv, int dh) {
  // Whether an item counts is decided once, by the pixel that holds the point, not separately for
  // the four samples. Layer masks are left out.
  int v = int(y >> 16), h = int(x >> 16);
  uint32_t d =
      get_pixel(doc, kColourPlane, first_of_pair(y, doc->height) + dv, first_of_pair(x, doc->width) + dh);
  for (layer* l : used) {
    Rect const& b = l->bounds;
    if (l->is_hidden() || v < b.top || v >= b.bottom || h < b.left || h >= b.right) continue;
    // The position is moved into the item's own coordinates before the pair is chosen, so the
    // clamp works on the item's edges rather than the document's. At an edge its pair can
    // therefore differ from the document's.
    long lx = x - (long(l->origin_h) << 16), ly = y - (long(l->origin_v) << 16);
    uint32_t s =
        get_pixel(l, kColourPlane, first_of_pair(ly, l->height) + dv, first_of_pair(lx, l->width) + dh);
    d = ref_normal(d, s, l->opacity);
  }
  return d;
}

TEST_F(CompositorTest, NeighbourhoodSamplerCompositesFourPixels) {
  build_stack();
  struct Case {
    int v, h;
    unsigned short frac_x, frac_y;      // of the position
    // The fraction left after taking off half a pixel, halved to 15 bits: 0x4000 − 0x8000 borrows
    // a pixel and leaves 0xC000, which gives 0x6000. At the far corner the clamped position has
    // fraction 0xFFFF, hence 0x7FFF.
    unsigned short weight_x, weight_y;  // 15-bit, of the position less half a pixel
    cruiser* stop;
    std::vector<layer*> used;
  };
  const Case cases[] = {
      {3, 12, 0x4000, 0x8000, 0x6000, 0, nullptr, layers},
      {9, 26, 0, 0xFFFF, 0x4000, 0x3FFF, nullptr, layers},
      {9, 26, 0x1234, 0x10, 0x491A, 0x4008, l4, {l1, l2, l3}},
      {10, 27, 0x10, 0x10, 0x4008, 0x4008, find(doc, "G"), {l1}},
      {0, 0, 1, 1, 0, 0, nullptr, layers},                        // clamped at the top left corner
      {19, 47, 0xF000, 0xF000, 0x7FFF, 0x7FFF, nullptr, layers},  // and at the bottom right
      {7, 10, 0x100, 0x9000, 0x4080, 0x0800, nullptr, layers},    // a layer's left edge keeps its first pair
  };
  for (auto const& c : cases) {
    uint32_t upper[2], lower[2];
    unsigned short fx = 0, fy = 0;
    long x = (long(c.h) << 16) | c.frac_x, y = (long(c.v) << 16) | c.frac_y;
    pb_get_tmap_comp_neighborhood_below_floater(doc, c.stop, x, y, upper, lower, &fx, &fy);
    EXPECT_EQ(fx, c.weight_x) << c.v << "," << c.h;
    EXPECT_EQ(fy, c.weight_y) << c.v << "," << c.h;
    EXPECT_EQ(upper[0], sample_ref(doc, c.used, x, y, 0, 0)) << c.v << "," << c.h;
    EXPECT_EQ(upper[1], sample_ref(doc, c.used, x, y, 0, 1)) << c.v << "," << c.h;
    EXPECT_EQ(lower[0], sample_ref(doc, c.used, x, y, 1, 0)) << c.v << "," << c.h;
    EXPECT_EQ(lower[1], sample_ref(doc, c.used, x, y, 1, 1)) << c.v << "," << c.h;
  }
}

bool raster_fill(shape* s, layer** fill, layer** stroke) {
  *fill = make_layer(s->bounds.top, s->bounds.left, short(s->bounds.bottom - s->bounds.top),
                     short(s->bounds.right - s->bounds.left), 0x00ABCDEF);
  *stroke = nullptr;
  // Reports success with a fill raster the size of the shape's bounds and no stroke.
  return true;
}

TEST_F(CompositorTest, SamplerGivesAShapeTheRasterItLacks) {
  shape_renderer_hooks().rasterize = raster_fill;
  auto* s = new shape;
  s->bounds = {2, 2, 6, 6};
  // The origin matches the top left of the bounds, because the sampler reads an item's raster
  // relative to its origin.
  s->origin_v = s->origin_h = 2;
  s->point_count = 4;
  s->flags |= kCruiserFilled;
  add(doc, s);
  uint32_t upper[2], lower[2];
  unsigned short fx, fy;
  // The shape starts without a raster, so sampling has to make one through the hook and keep it in
  // fill_floater.
  pb_get_tmap_comp_neighborhood_below_floater(doc, nullptr, 3L << 16, 3L << 16, upper, lower, &fx, &fy);
  ASSERT_NE(s->fill_floater, nullptr);
  EXPECT_EQ(upper[0], 0x00ABCDEFu);
  EXPECT_EQ(lower[1], 0x00ABCDEFu);
  layer* kept = s->fill_floater;
  pb_get_tmap_comp_neighborhood_below_floater(doc, nullptr, 3L << 16, 3L << 16, upper, lower, &fx, &fy);
  // The same pointer after a second sample shows that the raster was reused and not made again.
  EXPECT_EQ(s->fill_floater, kept);
}

TEST_F(CompositorTest, SamplerShowsTheDocumentsMaskAsGrey) {
  // The top byte 0x80 is what the mask view should show; the colour bytes must not appear.
  set_pixel(doc, kColourPlane, 1, 1, 0x80123456);
  doc->view_mask = true;
  uint32_t upper[2], lower[2];
  unsigned short fx, fy;
  // The centre of pixel (1, 1): the pair there and to its right.
  long const centre = (1L << 16) + 0x8000;
  pb_get_tmap_comp_neighborhood_below_floater(doc, nullptr, centre, centre, upper, lower, &fx, &fy);
  EXPECT_EQ(upper[0], 0x00808080u);
  // The neighbour's top byte is 0, so it shows as black in spite of its colour.
  EXPECT_EQ(upper[1], 0x00000000u);
}

}  // namespace
