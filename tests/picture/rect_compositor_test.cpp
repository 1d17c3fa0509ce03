// The rectangle compositor against the row compositor: the same pixels for every row of the
// rectangle, whatever the layers' opacity, method, masks, visibility and mask view.
#include <vector>

#include "picture/LayerMask.h"
#include "picture/RectCompositor.h"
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
  masked->layer_mask = new layer_mask;
  ASSERT_TRUE(masked->layer_mask->Create(Rect{150, 250, 230, 340}, 100));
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

}  // namespace
}  // namespace picturetest
