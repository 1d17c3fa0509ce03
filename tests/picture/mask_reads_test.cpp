// Mask channel reads and the transparency coding of layer pixels.

#include <gtest/gtest.h>

#include <cstdint>

#include "picture/model/LayerMask.h"
#include "picture/records/CanvasRecords.h"
#include "picture/pixels/MaskReads.h"
#include "picture/model/PictureWrap.h"
#include "picture_test_support.h"

namespace {

// A picture of w x h with a mask channel whose byte at (row, col) is (row x 16 + col) & 0xFF.
struct MaskedPicture {
  MaskedPicture(short h, short w) : p(make_picture_scrap(h, w, 0)) {
    picture_database::new_database(mask.database, nullptr, packed_mask_width(w), h, 0xFFFFFFFF,
                                   kTileDataColour, false, 0, 0);
    for (int r = 0; r < h; ++r) {
      for (int c = 0; c < w; ++c) {
        uint8_t byte = uint8_t(r * 16 + c);
        RIP_pb_put_mask_packed(mask.database, r, c, 1, &byte);
      }
    }
  }
  ~MaskedPicture() {
    forget_wrap(p);
    mask.database.dispose();
    dispose_picture_scrap(p);
  }
  static uint32_t value(int row, int col) { return uint32_t((row * 16 + col) & 0xFF) << 24; }
  layer* p;
  user_mask mask;
};

TEST(MaskReads, OneValueFollowsThePicturesWrap) {
  struct Case {
    const char* name;
    short mode, shift;  // mode 0: no wrap
    short x, y;
    int row, col;  // where the value comes from
  };
  // 12 x 10 (height x width).
  const Case cases[] = {
      {"inside", 0, 0, 3, 4, 4, 3},
      {"clamped left and above", 0, 0, -5, -1, 0, 0},
      {"clamped right and below", 0, 0, 40, 30, 11, 9},
      {"mode 1 folds both", 1, 0, -1, 13, 1, 9},
      {"mode 2 shifts a row band", 2, 4, 0, 12 + 3, 3, 4},
      {"mode 2 band above", 2, 4, 5, -1, 11, 1},
      {"mode 3 shifts a column band", 3, 5, 10 + 2, 1, 6, 2},
  };
  for (const Case& c : cases) {
    MaskedPicture m(12, 10);
    if (c.mode) {
      picture_wrap w;
      w.enabled = true;
      w.mode = c.mode;
      w.shift = c.shift;
      set_wrap(m.p, w);
    }
    EXPECT_EQ(load_pixel_mask(m.p, &m.mask, c.x, c.y), MaskedPicture::value(c.row, c.col)) << c.name;
  }
}

TEST(MaskReads, MissingPicturesAndMasksReadZero) {
  MaskedPicture m(4, 4);
  user_mask empty;
  EXPECT_EQ(load_pixel_mask(nullptr, &m.mask, 0, 0), 0u);
  EXPECT_EQ(load_pixel_mask(m.p, nullptr, 0, 0), 0u);
  EXPECT_EQ(load_pixel_mask(m.p, &empty, 0, 0), 0u);
}

TEST(MaskReads, ALayersOwnLayerMaskReadsInTheMasksCoordinates) {
  MaskedPicture m(10, 10);
  m.p->origin_h = 2;
  m.p->origin_v = 3;
  m.p->bounds = {3, 2, 8, 7};  // five by five at the layer's top left corner
  ASSERT_TRUE(new_layer_mask(m.p, m.p->bounds, 200));
  layer_mask* lm = m.p->layer_mask;
  uint8_t byte = 17;
  RIP_pb_put_mask_packed(lm->database, 1, 2, 1, &byte);
  EXPECT_EQ(load_pixel_mask(m.p, lm, 2, 1), 17u << 24);
  EXPECT_EQ(load_pixel_mask(m.p, lm, 0, 0), 200u << 24);
  EXPECT_EQ(load_pixel_mask(m.p, lm, 6, 6), 200u << 24);  // outside the mask: its fill
  EXPECT_EQ(load_pixel_mask(m.p, lm, -1, 2), 200u << 24);
  dispose_layer_mask(static_cast<cruiser*>(m.p));
}

TEST(MaskReads, DrawingIntoAMaskMeansARowOfOneOfTheThreeMaskKinds) {
  user_mask m;
  mask_entry row;
  row.mask = &m;
  mask_entry* saved = main_drawing_mask;
  main_drawing_mask = nullptr;
  EXPECT_FALSE(painting_into_mask());
  main_drawing_mask = &row;
  for (mask_type type : {kMaskUser, kMaskFloaterUser, kMaskLayer}) {
    row.type = type;
    EXPECT_TRUE(painting_into_mask()) << int(type);
  }
  for (mask_type type : {kMaskCanvas, kMaskFloater}) {
    row.type = type;
    EXPECT_FALSE(painting_into_mask()) << int(type);
  }
  row.type = kMaskUser;
  row.mask = nullptr;
  EXPECT_FALSE(painting_into_mask()) << "a row without its mask";
  main_drawing_mask = saved;
}

// The visible colour of a stored channel under transparency t, seen over white.
int visible(int c, int t) { return t == 0 ? c : 255 - (((255 - c) * (255 - t) * 257 + 32768) >> 16); }

TEST(TransparencyCoding, DecodeUndoesTheScalingOverWhite) {
  struct Case {
    uint32_t word;
    short alpha, red, green, blue;
    bool transparent;
  };
  const Case cases[] = {
      // Stored 187, 62, 0 under transparency 50 is the colour (200, 100, 50).
      {0x32BB3E00, 50, 200, 100, 50, true},
      {0x00123456, 0, 0x12, 0x34, 0x56, false},  // opaque: the stored bytes
      {0xFF000000, 255, 255, 255, 255, true},    // fully transparent: white
      {0xFFFFFFFF, 255, 255, 255, 255, true},
      {0x80FFFFFF, 128, 255, 255, 255, true},  // white stays white
  };
  for (const Case& c : cases) {
    short a = -1, r = -1, g = -1, b = -1;
    EXPECT_EQ(trans_mask_decode(c.word, a, r, g, b), c.transparent) << std::hex << c.word;
    EXPECT_EQ(a, c.alpha) << std::hex << c.word;
    EXPECT_EQ(r, c.red) << std::hex << c.word;
    EXPECT_EQ(g, c.green) << std::hex << c.word;
    EXPECT_EQ(b, c.blue) << std::hex << c.word;
  }
  // Every stored value under a few transparencies against the formula.
  for (int t : {1, 7, 128, 254}) {
    for (int c = 0; c < 256; c += 17) {
      short a, r, g, b;
      trans_mask_decode(uint32_t(t) << 24 | uint32_t(c) << 16 | uint32_t(c) << 8 | uint32_t(c), a, r, g, b);
      EXPECT_EQ(r, visible(c, t)) << t << " " << c;
      EXPECT_EQ(b, visible(c, t)) << t << " " << c;
    }
  }
}

TEST(TransparencyCoding, StoreRescalesBetweenTheEnds) {
  struct Case {
    short alpha, red, green, blue;
    uint32_t word;
  };
  const Case cases[] = {
      {128, 200, 100, 50, 0x32BB3E00},  // kept transparency 50 = the least channel
      {0, 12, 34, 56, 0x000C2238},      // the ends are stored as given
      {255, 255, 255, 255, 0xFFFFFFFF},
      {20, 200, 100, 50, 0x14C35721},  // alpha below every channel: kept
  };
  for (const Case& c : cases) {
    uint32_t pixel = 0xDEADBEEF;
    EXPECT_EQ(trans_mask_store(&pixel, c.alpha, c.red, c.green, c.blue), c.word) << c.alpha;
    EXPECT_EQ(pixel, c.word) << c.alpha;
  }
  // Decoding a stored word gives the colour back, within rounding, for every kept transparency.
  for (int a = 1; a < 255; a += 23) {
    for (int v = a; v < 256; v += 31) {
      uint32_t pixel;
      trans_mask_store(&pixel, short(a), short(v), short(255), short(a));
      short t, r, g, b;
      trans_mask_decode(pixel, t, r, g, b);
      EXPECT_EQ(t, a);
      EXPECT_NEAR(r, v, 1) << a;
      EXPECT_EQ(g, 255);
      EXPECT_EQ(b, a);
    }
  }
}

TEST(TransparencyCoding, LoadUnitesOpacityWithCoverage) {
  struct Case {
    uint32_t word;
    int coverage;
    bool paints;
    short alpha;
  };
  const Case cases[] = {
      {0x32BB3E00, 100, true, 30},  // 255 - (((205 x 155 x 257 + 32768) >> 16) + 100)
      {0x32BB3E00, 255, true, 0},   // full coverage: opaque whatever the word
      {0xFF000000, 255, true, 0},  {0xFF000000, 40, true, 215},  // fully transparent: the coverage alone
      {0x00102030, 10, true, 0},                                 // opaque stays opaque
      {0x32BB3E00, 0, false, -1},                                // no coverage: outputs untouched
      {0xFE000000, 256, true, 0},  // a weight of 1.0 counts as full, never negative
  };
  for (const Case& c : cases) {
    short a = -1, r = -1, g = -1, b = -1;
    EXPECT_EQ(trans_mask_load(c.word, c.coverage, a, r, g, b), c.paints) << std::hex << c.word;
    EXPECT_EQ(a, c.alpha) << std::hex << c.word << " " << std::dec << c.coverage;
    if (!c.paints) {
      EXPECT_EQ(r, -1);
    }
  }
  short a, r, g, b;
  trans_mask_load(0x32BB3E00, 100, a, r, g, b);
  EXPECT_EQ(r, 200);
  EXPECT_EQ(g, 100);
  EXPECT_EQ(b, 50);
}

}  // namespace
