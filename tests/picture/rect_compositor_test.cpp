// The rectangle compositor against the row compositor: the same pixels for every row of the
// rectangle, whatever the layers' opacity, method, masks, visibility and mask view.
#include <vector>

#include "picture/model/LayerMask.h"
#include "picture/pixels/RectCompositor.h"
#include "picture/hooks/WindowBackground.h"
#include "tree_fixture.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

class RectCompositorTest : public UndoTest {
 protected:
  // Pixels that differ in every channel from place to place, with the given transparency.
  static void pattern_fill(layer* l, uint32_t transparency, uint32_t seed) {
    int const h = l->bounds.bottom - l->bounds.top, w = l->bounds.right - l->bounds.left;
    std::vector<uint32_t> row(static_cast<size_t>(w));
    for (int v = 0; v < h; ++v) {
      for (int x = 0; x < w; ++x)
        row[size_t(x)] = (transparency << 24) | ((uint32_t(v * 7 + x * 3) * seed) & 0x00FFFFFF);
      l->color_db->pb_put(v, 0, w, row.data());
    }
  }
  std::vector<uint32_t> by_rows(Rect const& r) {
    int const w = r.right - r.left;
    std::vector<uint32_t> all(size_t((r.bottom - r.top) * w));
    composite_start();
    for (int v = r.top; v < r.bottom; ++v)
      pb_get_composited(doc, short(v), r.left, short(w), all.data() + size_t(v - r.top) * size_t(w), false);
    return all;
  }
  std::vector<uint32_t> as_rect(Rect const& r) {
    int const w = r.right - r.left, h = r.bottom - r.top;
    std::vector<uint32_t> all(size_t(h * w), 0xDEADBEEF);
    pb_get_composited_bitmap(doc, all.data(), short(h), short(w), &r);
    return all;
  }
};

TEST_F(RectCompositorTest, EveryRowMatchesTheRowCompositor) {
  layer* a = make_layer(10, 20, 100, 150, 0);
  pattern_fill(a, 0, 2654435761u);
  layer* b = make_layer(60, 100, 120, 200, 0);
  pattern_fill(b, 0x40, 40503u);
  b->opacity = 30000;
  layer* c = make_layer(0, 0, 50, 60, 0);
  pattern_fill(c, 0x10, 97u);
  c->layer_composite_method = 3;
  layer* hidden = make_layer(0, 0, 300, 400, 0x00FF00FF);
  hidden->flags |= kCruiserHidden;
  layer* masked = make_layer(150, 250, 80, 90, 0x000000FF);
  ASSERT_TRUE(initialize_layer_mask(masked, Rect{150, 250, 230, 340}, Rect{150, 250, 230, 340}, 100));
  layer* viewed = make_layer(200, 10, 40, 40, 0x00123456);
  fill(doc, {a, group("G", {b, c}), hidden, masked, viewed});

  for (Rect const r :
       {Rect{20, 30, 120, 230}, Rect{0, 0, 300, 400}, Rect{140, 240, 260, 360}, Rect{5, 5, 6, 400}}) {
    SCOPED_TRACE(testing::Message() << r.top << "," << r.left << "," << r.bottom << "," << r.right);
    EXPECT_EQ(as_rect(r), by_rows(r));
  }
  // The mask view is not shown in a bitmap: the viewed layer's colour is there.
  EXPECT_EQ(as_rect(Rect{210, 20, 211, 21})[0] & 0x00FFFFFF, 0x123456u);
}

TEST_F(RectCompositorTest, ARectangleMissingEveryLayerIsTheDocumentsOwnPixels) {
  fill(doc, {make_layer(0, 0, 10, 10, 0x00FF0000)});
  std::vector<uint32_t> const out = as_rect(Rect{50, 50, 52, 53});
  EXPECT_EQ(out, std::vector<uint32_t>(6, 0xFF000000u));
}

class PreviewCompositorTest : public RectCompositorTest {
 protected:
  void SetUp() override {
    RectCompositorTest::SetUp();
    a = make_layer(10, 20, 100, 150, 0);
    pattern_fill(a, 0x20, 2654435761u);
    b = make_layer(60, 100, 120, 200, 0);
    pattern_fill(b, 0x40, 40503u);
    b->opacity = 30000;
    clear = make_layer(200, 300, 50, 50, 0xFF000000);  // fully transparent
    fill(doc, {a, b, clear});
  }
  std::vector<uint32_t> preview(Rect const& r, uint32_t const* preview, bool whole_layer, picture* target) {
    int const w = r.right - r.left, h = r.bottom - r.top;
    std::vector<uint32_t> all(size_t(h * w), 0xDEADBEEF);
    pb_get_composited_bitmap_preview(doc, all.data(), short(h), short(w), &r, preview, whole_layer, target);
    return all;
  }
  // A picture's own colour plane read at the document positions of `r` (its fill outside it).
  static std::vector<uint32_t> own_pixels(picture* p, Rect const& r) {
    int const w = r.right - r.left;
    std::vector<uint32_t> all(size_t((r.bottom - r.top) * w));
    for (int v = r.top; v < r.bottom; ++v) {
      for (int h = r.left; h < r.right; ++h) {
        uint32_t px = p->color_db->GetConstValue();
        int const pv = v - p->origin_v, ph = h - p->origin_h;
        if (pv >= 0 && ph >= 0 && pv < p->height && ph < p->width) px = get_pixel(p, kColourPlane, pv, ph);
        all[size_t((v - r.top) * w + (h - r.left))] = px;
      }
    }
    return all;
  }
  layer* a = nullptr;
  layer* b = nullptr;
  layer* clear = nullptr;
};

TEST_F(PreviewCompositorTest, APreviewOfUnchangedPixelsIsTheComposite) {
  Rect const r{20, 30, 120, 230};
  EXPECT_EQ(preview(r, own_pixels(doc, r).data(), false, doc), by_rows(r)) << "the document as target";
  EXPECT_EQ(preview(r, own_pixels(b, r).data(), false, b), by_rows(r)) << "a layer as target";
}

TEST_F(PreviewCompositorTest, TheTargetLayersTransparencyHoldsItsPreview) {
  Rect const r{190, 290, 260, 360};
  std::vector<uint32_t> const red(size_t(70 * 70), 0x00FF0000);
  // Where the layer is fully transparent, the preview does not show.
  EXPECT_EQ(preview(r, red.data(), false, clear), by_rows(r));
  // Over the whole layer picture, it does, combined by the layer over the transparent document (whose
  // transparency the normal method keeps).
  std::vector<uint32_t> const whole = preview(r, red.data(), true, clear);
  EXPECT_EQ(whole[size_t(20 * 70 + 20)] & 0x00FFFFFF, 0x00FF0000u);  // document (210, 310)
  // While the document's selected mask is a layer mask the preview replaces the layer's pixels.
  mask_entry entry;
  entry.type = kMaskLayer;
  doc->selected_mask = &entry;
  std::vector<uint32_t> const replaced = preview(r, red.data(), false, clear);
  doc->selected_mask = nullptr;
  EXPECT_EQ(replaced[size_t(20 * 70 + 20)], 0x00FF0000u);
  EXPECT_EQ(replaced[0], by_rows(r)[0]) << "outside the layer's bounds nothing changes";
}

TEST_F(PreviewCompositorTest, OutsideTheDocumentIsWindowBackground) {
  // Wholly outside.
  Rect const away{500, 800, 502, 803};
  std::vector<uint32_t> const none(6, 0);
  EXPECT_EQ(preview(away, none.data(), false, doc), std::vector<uint32_t>(6, window_background_color));
  // Straddling the right edge (the document is 720 wide): two columns inside, three outside.
  Rect const edge{0, 718, 2, 723};
  std::vector<uint32_t> const own = own_pixels(doc, edge);
  std::vector<uint32_t> const out = preview(edge, own.data(), false, doc);
  for (int v = 0; v < 2; ++v) {
    for (int h = 0; h < 5; ++h) {
      uint32_t const expected = h < 2 ? own[size_t(v * 5 + h)] : window_background_color;
      EXPECT_EQ(out[size_t(v * 5 + h)], expected) << v << "," << h;
    }
  }
}

}  // namespace
}  // namespace picturetest
