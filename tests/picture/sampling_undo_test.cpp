// Sampling the pixels a document's top undo frame saved: whole pixels and bilinear samples read
// what was there before the change, clamped and never wrapped.

#include <cstdint>

#include "picture/model/PictureWrap.h"
#include "picture/model/Sampling.h"
#include "undo_test_support.h"

namespace {

using namespace picturetest;

// What the pixel at (row, col) held before the change, and after it.
uint32_t before_at(int row, int col) {
  return uint32_t(row * 3) << 24 | uint32_t(col) << 16 | 0x8000 | uint32_t(row);
}
constexpr uint32_t kAfter = 0x11223344;

int32_t lerp(int32_t a, int32_t b, int32_t w) { return a + (((b - a) * w) >> 15); }
// The bilinear blend of four pixels, channel by channel, vertical first.
uint32_t blend(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, int32_t fx, int32_t fy) {
  uint32_t out = 0;
  for (int s = 0; s < 32; s += 8) {
    auto c = [s](uint32_t v) { return int32_t((v >> s) & 0xFF); };
    out |= uint32_t(lerp(lerp(c(tl), c(bl), fy), lerp(c(tr), c(br), fy), fx) & 0xFF) << s;
  }
  return out;
}

class SamplingUndoTest : public UndoTest {
 protected:
  // Paints `p` with its "before" values, opens a frame that saves them, and overwrites them.
  void change(picture* p) {
    paint_before(p);
    ASSERT_TRUE(p == doc ? init_undo(doc, false, 7, nullptr) : init_floating_undo(doc, p, false, 7, nullptr));
    ASSERT_TRUE(save_pixels_for_undo(doc, p, nullptr, false));
    std::vector<uint32_t> row(size_t(p->width), kAfter);
    for (int v = 0; v < p->height; ++v) p->plane(kColourPlane)->pb_put(v, 0, p->width, row.data());
  }
  static void paint_before(picture* p) {
    std::vector<uint32_t> row(size_t(p->width));
    for (int v = 0; v < p->height; ++v) {
      for (int h = 0; h < p->width; ++h) row[size_t(h)] = before_at(v, h);
      p->plane(kColourPlane)->pb_put(v, 0, p->width, row.data());
    }
  }
};

constexpr long centre(int i) { return (long(i) << 16) + 0x8000; }

TEST_F(SamplingUndoTest, NothingSavedReadsZero) {
  EXPECT_EQ(load_pixel_undo(doc, 3, 3), 0u);
  EXPECT_EQ(pb_get_tmap_undo(doc, centre(3), centre(3)), 0u);
  EXPECT_EQ(load_pixel_undo(nullptr, 3, 3), 0u);
  EXPECT_EQ(pb_get_tmap_undo(nullptr, centre(3), centre(3)), 0u);
  // A frame that saved no pixels (a selection change) has nothing to read either.
  ASSERT_TRUE(save_frisket_only_undo(doc, 7));
  EXPECT_EQ(load_pixel_undo(doc, 3, 3), 0u);
}

TEST_F(SamplingUndoTest, WholePixelsAreTheSavedOnesClampedIntoTheDocument) {
  change(doc);
  ASSERT_EQ(load_pixel(doc, 5, 7), kAfter);
  struct Case {
    short x, y;
    int row, col;
  };
  // 480 rows, 720 columns.
  const Case cases[] = {{5, 7, 7, 5},         {0, 0, 0, 0},         {-4, -9, 0, 0},
                        {719, 479, 479, 719}, {800, 500, 479, 719}, {300, 250, 250, 300}};
  for (const Case& c : cases)
    EXPECT_EQ(load_pixel_undo(doc, c.x, c.y), before_at(c.row, c.col)) << c.x << "," << c.y;
}

TEST_F(SamplingUndoTest, BilinearSamplesBlendTheSavedPixels) {
  change(doc);
  struct Case {
    const char* name;
    long x, y;
    int col, row;    // the top left pixel of the four
    int32_t fx, fy;  // 15-bit weights
  };
  const Case cases[] = {
      {"pixel centre", centre(10), centre(20), 10, 20, 0, 0},
      {"half way both ways", centre(10) + 0x8000, centre(20) + 0x8000, 10, 20, 16384, 16384},
      {"a quarter across a tile edge", centre(239) + 0x4000, centre(239), 239, 239, 8192, 0},
      {"left of and above the document", -(7L << 16), -(1L << 16), 0, 0, 0, 0},
      {"at the right and bottom edges", 720L << 16, 480L << 16, 718, 478, 32767, 32767},
  };
  for (const Case& c : cases) {
    const uint32_t expected = blend(before_at(c.row, c.col), before_at(c.row, c.col + 1),
                                    before_at(c.row + 1, c.col), before_at(c.row + 1, c.col + 1), c.fx, c.fy);
    EXPECT_EQ(pb_get_tmap_undo(doc, c.x, c.y), expected) << c.name;
  }
  EXPECT_EQ(pb_get_tmap_undo(doc, centre(10), centre(20)), before_at(20, 10));  // all four channels
}

TEST_F(SamplingUndoTest, AWrappingDocumentIsStillClampedNotFolded) {
  change(doc);
  picture_wrap w;
  w.enabled = true;
  w.mode = 1;
  set_wrap(doc, w);
  EXPECT_EQ(load_pixel_undo(doc, -1, 0), before_at(0, 0));
  EXPECT_EQ(pb_get_tmap_undo(doc, -(1L << 16), centre(0)), before_at(0, 0));
  forget_wrap(doc);
}

TEST_F(SamplingUndoTest, ALayerFrameClampsToTheLayer) {
  layer* l = add(doc, make_layer(10, 20, 30, 40, 0));
  doc->current_layer = l;
  change(l);
  // 30 rows, 40 columns: the sample beyond the layer's right edge blends its last two columns.
  const uint32_t expected =
      blend(before_at(5, 38), before_at(5, 39), before_at(6, 38), before_at(6, 39), 32767, 0);
  EXPECT_EQ(pb_get_tmap_undo(doc, 100L << 16, centre(5)), expected);
  EXPECT_EQ(pb_get_tmap_undo(doc, centre(3), centre(4)), before_at(4, 3));
}

}  // namespace
