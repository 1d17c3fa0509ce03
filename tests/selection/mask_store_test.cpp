// A mask channel's store combined with the selection: every save and load rule checked byte by
// byte against its written formula and against the rule on amounts, the worked values, the tile
// walks over a picture whose size is not a multiple of a tile, clearing, runs and sampling.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "ScopedRestore.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/Sampling.h"
#include "picture/pixels/MaskReads.h"
#include "picture/records/CanvasRecords.h"
#include "raster/RIP.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace {

// The byte formulas as the rules are written: P the selection byte, M the channel byte.
int SaveByte(int op, bool vm, int P, int M) {
  // A selection byte of 0 means fully selected and 255 not selected, so the selected amount is 255
  // - P. The channel byte holds the amount itself, or 255 minus it when vm is set. Adding P = 205
  // to M = 10 gives 10 + 50 = 60, and sums stop at 255 or 0.
  switch (op) {
    case kCombineReplace:
      return vm ? P : 255 - P;
    case kCombineAdd:
      if (!vm) return P <= M ? 255 : M + (255 - P);
      return 255 - P >= M ? 0 : M - (255 - P);
    case kCombineSubtract:
      if (!vm) return P + M <= 255 ? 0 : M + P - 255;
      return (255 - P) + M > 254 ? 255 : M + (255 - P);
    default:
      // Adding 127 before the division rounds to the nearest value: P = 0 and M = 128 give (255 *
      // 128 + 127) / 255 = 128, so a fully selected pixel leaves the channel as it was.
      if (!vm) return ((255 - P) * M + 127) / 255;
      return 255 - ((255 - P) * (255 - M) + 127) / 255;
  }
}

int LoadByte(int op, bool vm, int P, int M) {
  // Here the selection byte is the one written. It counts the opposite way to a plain channel, so
  // adding lowers it: P = 200 and M = 50 give 150. With vm set both sides count the same way, and
  // replace copies M unchanged.
  switch (op) {
    case kCombineReplace:
      return vm ? M : 255 - M;
    case kCombineAdd:
      if (!vm) return M >= P ? 0 : P - M;
      return 255 - M >= P ? 0 : P - (255 - M);
    case kCombineSubtract:
      if (!vm) return P + M >= 255 ? 255 : P + M;
      return (255 - M) + P > 254 ? 255 : P + 255 - M;
    default:
      if (!vm) return 255 - ((255 - P) * M + 127) / 255;
      return 255 - ((255 - M) * (255 - P) + 127) / 255;
  }
}

// The same rules on amounts: the written side's amount a and the other side's b.
int Amount(int op, int a, int b) {
  // An amount runs from 0 for nothing to 255 for fully selected, whichever way the bytes are
  // stored. Saving passes the channel as a and the selection as b, loading the other way round;
  // the order matters for replace and subtract. Subtracting P = 100, an amount of 155, from 200
  // gives 45.
  switch (op) {
    case kCombineReplace:
      return b;
    case kCombineAdd:
      return std::min(255, a + b);
    case kCombineSubtract:
      return std::max(0, a - b);
    default:
      return (a * b + 127) / 255;
  }
}

constexpr int kRow = kTileRowBytes;

TEST(MaskCombineRules, EverySaveAndLoadRuleMatchesItsFormulaAndItsAmounts) {
  // One row of 256 values per selection byte: M runs across the row.
  std::vector<uint32_t> pixels(kRow / 4 * 2);
  std::vector<uint8_t> mask(kRow);
  for (int op = 0; op < kCombineCount; ++op)
    for (bool vm : {false, true})
      for (int P = 0; P < 256; ++P) {
        SCOPED_TRACE(testing::Message() << kMaskCombineRules[op].name << " viewMasked " << vm << " P " << P);
        // The part is 240 pixels wide, so the 256 channel values need two passes. The second
        // starts at 240, reaches 255 at i = 15 and repeats 255 for the rest of the row.
        Rect const part{0, 0, 1, 240};
        for (int half = 0; half < 2; ++half) {  // M 0..239, then 240..255 (and a few again)
          auto m_at = [&](int i) { return half == 0 ? i : std::min(255, 240 + i); };
          for (int i = 0; i < 240; ++i) {
            pixels[i] = uint32_t(P) << 24 | 0x00ABCDEF;
            mask[i] = uint8_t(m_at(i));
          }
          save_tile_routine(op)(pixels.data(), mask.data(), part, vm);
          for (int i = 0; i < 240; ++i) {
            int const M = m_at(i), out = mask[i];
            ASSERT_EQ(out, SaveByte(op, vm, P, M)) << "M " << M;
            // Both channel bytes are turned into amounts before they are compared. One rule then
            // covers both settings of vm and checks the byte formula by a second route.
            int const m = vm ? 255 - M : M, m_after = vm ? 255 - out : out;
            ASSERT_EQ(m_after, Amount(op, m, 255 - P)) << "M " << M;
            ASSERT_EQ(pixels[i], uint32_t(P) << 24 | 0x00ABCDEF) << "saving leaves the pixel";
          }
          // Saving has changed the channel bytes, so both sides are filled again before the load.
          for (int i = 0; i < 240; ++i) {
            pixels[i] = uint32_t(P) << 24 | 0x00ABCDEF;
            mask[i] = uint8_t(m_at(i));
          }
          load_tile_routine(op)(mask.data(), pixels.data(), part, vm);
          for (int i = 0; i < 240; ++i) {
            int const M = m_at(i), out = int(pixels[i] >> 24);
            ASSERT_EQ(out, LoadByte(op, vm, P, M)) << "M " << M;
            ASSERT_EQ(255 - out, Amount(op, 255 - P, vm ? 255 - M : M)) << "M " << M;
            ASSERT_EQ(pixels[i] & 0x00FFFFFF, 0x00ABCDEFu) << "colours stay";
            ASSERT_EQ(mask[i], m_at(i)) << "loading leaves the channel";
          }
        }
      }
  // A rule number outside the table gives null instead of a routine, so a caller with an unchecked
  // number has to test the result before calling it.
  EXPECT_EQ(save_tile_routine(4), nullptr);
  EXPECT_EQ(load_tile_routine(-1), nullptr);
}

TEST(MaskCombineRules, WorkedValuesInBothSenses) {
  struct Case {
    char const* what;
    bool save;
    int op, P, M, expected;  // the expected byte for viewMasked 0
  } const cases[] = {
      {"add 205 into 10", true, kCombineAdd, 205, 10, 60},
      {"add a fully selected pixel", true, kCombineAdd, 0, 10, 255},
      {"add an unselected pixel", true, kCombineAdd, 255, 10, 10},
      {"subtract 100 from 200", true, kCombineSubtract, 100, 200, 45},
      {"subtract 55 from 200", true, kCombineSubtract, 55, 200, 0},
      {"intersect saves 128", true, kCombineIntersect, 0, 128, 128},
      {"intersect loads 127", false, kCombineIntersect, 0, 128, 127},
      {"replace a full selection", true, kCombineReplace, 0, 0, 255},
      {"replace loads it back", false, kCombineReplace, 255, 255, 0},
  };
  // Each case runs in both senses. The selection byte keeps its meaning while the channel byte is
  // complemented, so a saved result is complemented as well, but a loaded one is not. For
  // "subtract 100 from 200" the channel goes from 200 to 45, or from 55 to 210 when viewMasked.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool vm : {false, true}) {
      uint32_t pixel = uint32_t(c.P) << 24;
      // A viewMasked channel stores the complement of the same selection.
      uint8_t byte = uint8_t(vm ? 255 - c.M : c.M);
      Rect const part{0, 0, 1, 1};
      if (c.save) {
        save_tile_routine(c.op)(&pixel, &byte, part, vm);
        EXPECT_EQ(byte, vm ? 255 - c.expected : c.expected) << "viewMasked " << vm;
      } else {
        load_tile_routine(c.op)(&byte, &pixel, part, vm);
        EXPECT_EQ(int(pixel >> 24), c.expected) << "viewMasked " << vm;
      }
    }
  }
}

// A document of a size that fills no tile exactly, with a channel.
class MaskStoreWalk : public ::testing::Test {
 protected:
  static constexpr short kHeight = 300, kWidth = 1000;

  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    doc = new canvas;
    doc->is_document = true;
    doc->height = kHeight;
    doc->width = kWidth;
    doc->bounds = {0, 0, kHeight, kWidth};
    // The top byte of the fill colour is 0, so the document starts fully selected.
    ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0x00102030, kTileDataColour));
    channel = new_user_mask(doc, doc, nullptr);
    ASSERT_NE(channel, nullptr);
  }
  void TearDown() override {
    dispose_mask_params(doc);
    delete doc;
  }

  // The two patterns step differently along x and y, so bytes taken from a neighbouring row or
  // column give another result: P goes from 0 to 7 between columns 0 and 1, M from 40 to 43.
  static int P(int x, int y) { return (x * 7 + y * 13) & 255; }
  static int M(int x, int y) { return (x * 3 + y * 29 + 40) & 255; }

  void FillBoth() {
    std::vector<uint32_t> row(kWidth);
    std::vector<uint8_t> bytes(kWidth);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        row[x] = uint32_t(P(x, y)) << 24 | 0x00102030;
        bytes[x] = uint8_t(M(x, y));
      }
      doc->color_db->pb_put(y, 0, kWidth, row.data());
      channel->database->pb_put_mask_packed(y, 0, kWidth, bytes.data());
    }
  }
  // The helpers take x before y, while the store's calls take the row first.
  int Channel(int x, int y) {
    uint8_t b = 0;
    channel->database->pb_get_mask_packed(y, x, 1, &b, false);
    return b;
  }
  int Selection(int x, int y) {
    uint32_t p = 0;
    doc->color_db->pb_get(y, x, 1, &p);
    return int(p >> 24);
  }

  canvas* doc = nullptr;
  user_mask* channel = nullptr;
};

TEST_F(MaskStoreWalk, StoringCombinesOnlyTheRectangleAndLeavesTheRestOfTheLastTiles) {
  // store_user_mask works with whichever routine gSaveProc holds, so the global is put back after
  // the test.
  ScopedRestore<save_tile_proc> keep(gSaveProc);
  struct Case {
    char const* what;
    Rect r;
  } const cases[] = {
      {"the whole picture", {0, 0, kHeight, kWidth}},
      {"a part starting inside the second tile column", {250, 300, 290, 700}},
      {"a part beyond the picture is cut to it", {-5, 900, 400, 1200}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    FillBoth();
    gSaveProc = save_tile_intersect;
    // The store call gets a copy, which leaves c.r as the uncut reference for the check below. In
    // the last case -5 to 400 by 900 to 1200 comes down to rows 0 to 299 and columns 900 to 999.
    Rect r = c.r;
    store_user_mask(doc, channel, &r);
    for (int y = 0; y < kHeight; y += 7)
      for (int x = 0; x < kWidth; x += 3) {
        bool const inside = y >= c.r.top && y < c.r.bottom && x >= c.r.left && x < c.r.right;
        int const want = inside ? SaveByte(kCombineIntersect, false, P(x, y), M(x, y)) : M(x, y);
        ASSERT_EQ(Channel(x, y), want) << "at " << x << ", " << y;
      }
    // The store's columns past the picture's width keep their first value.
    EXPECT_EQ(Channel(kWidth, 0), 0);
    EXPECT_EQ(Channel(1919, kHeight - 1), 0);
  }
}

TEST_F(MaskStoreWalk, LoadingNeedsThePicturesSizeAndRoundTripsAReplace) {
  ScopedRestore<save_tile_proc> keep_save(gSaveProc);
  ScopedRestore<load_tile_proc> keep_load(gLoadProc);
  FillBoth();
  gLoadProc = load_tile_add;
  // One column short of the picture is enough to refuse the load. This differs from storing, which
  // accepts a part of the picture.
  Rect smaller{0, 0, kHeight, short(kWidth - 1)};
  load_user_mask(doc, channel, &smaller);
  EXPECT_EQ(Selection(5, 5), P(5, 5)) << "a rectangle of another size loads nothing";

  Rect whole{0, 0, kHeight, kWidth};
  load_user_mask(doc, channel, &whole);
  for (int y = 0; y < kHeight; y += 11)
    for (int x = 0; x < kWidth; x += 5)
      ASSERT_EQ(Selection(x, y), LoadByte(kCombineAdd, false, P(x, y), M(x, y))) << x << ", " << y;

  // Fully selected, saved with replace into a new channel: 255; loaded back: fully selected.
  std::vector<uint32_t> selected(kWidth, 0x00102030);
  for (int y = 0; y < kHeight; ++y) doc->color_db->pb_put(y, 0, kWidth, selected.data());
  user_mask* fresh = new_user_mask(doc, doc, nullptr);
  ASSERT_NE(fresh, nullptr);
  gSaveProc = save_tile_replace;
  store_user_mask(doc, fresh, &whole);
  uint8_t b = 0;
  fresh->database->pb_get_mask_packed(kHeight - 1, kWidth - 1, 1, &b, false);
  EXPECT_EQ(b, 255);
  // Everything is unselected before the channel is loaded, so the zeros found afterwards must have
  // come from the channel and not from the earlier selection.
  std::vector<uint32_t> none(kWidth, 0xFF102030);
  for (int y = 0; y < kHeight; ++y) doc->color_db->pb_put(y, 0, kWidth, none.data());
  gLoadProc = load_tile_replace;
  load_user_mask(doc, fresh, &whole);
  EXPECT_EQ(Selection(0, 0), 0);
  EXPECT_EQ(Selection(kWidth - 1, kHeight - 1), 0);
}

// Cleared pixels get 255, not 0. The rectangle includes its top and left edges but not its bottom
// and right ones, so column 979 and row 19 are cleared while column 980 and row 20 keep their
// values.
TEST_F(MaskStoreWalk, ClearingSetsTheRectangleOfMaskRowsOnly) {
  FillBoth();
  mask_entry image, document_channel;
  image.type = kMaskCanvas;
  image.mask = channel;  // even pointing at a channel, the image row clears nothing
  document_channel.type = kMaskUser;
  document_channel.mask = channel;
  Rect r{10, 950, 20, 980};
  clear_mask_rect(&image, &r);
  EXPECT_EQ(Channel(960, 15), M(960, 15));
  clear_mask_rect(&document_channel, &r);
  for (int x : {949, 950, 959, 960, 979, 980})
    for (int y : {9, 10, 19, 20}) {
      bool const inside = x >= 950 && x < 980 && y >= 10 && y < 20;
      EXPECT_EQ(Channel(x, y), inside ? 255 : M(x, y)) << x << ", " << y;
    }
}

TEST_F(MaskStoreWalk, RunsGoToTheirByteOfEachWord) {
  FillBoth();
  std::vector<uint32_t> words(12, 0x11223344);
  // The last argument picks the byte within the word: 3 is the top byte and 0 the lowest. Reading
  // replaces that byte and keeps the other three, so 0x11223344 keeps 0x223344.
  get_mask_span(channel, 4, 955, 12, words.data(), 3);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(words[i], uint32_t(M(955 + i, 4)) << 24 | 0x223344) << i;
  for (uint32_t& w : words) w = 0x000000AB;
  put_mask_span(channel, 4, 955, 12, words.data(), 0);
  std::vector<uint8_t> bytes(12);
  get_mask_span_packed(channel, 4, 955, 12, bytes.data());
  for (uint8_t b : bytes) EXPECT_EQ(b, 0xAB);
}

TEST_F(MaskStoreWalk, SamplingInterpolatesAndStaysInsideTheChannel) {
  FillBoth();
  // (0, 0) and half a pixel in: the first value.
  EXPECT_EQ(pb_get_tmap_mask(doc, channel, 0, 0), uint32_t(M(0, 0)) << 24);
  // Coordinates have 16 fraction bits, so 0x8000 is 0.5, the centre of the first pixel. Positions
  // before it have no left or upper neighbour and take the same value.
  EXPECT_EQ(pb_get_tmap_mask(doc, channel, 0x8000, 0x8000), uint32_t(M(0, 0)) << 24);
  // Halfway between two columns of row 0 (pixel centres at 0.5 and 1.5).
  uint32_t const mid = pb_get_tmap_mask(doc, channel, 0x10000, 0x8000);
  // Position 1.0 lies midway between the two centres: the values 40 and 43 should give about 41,
  // and a difference of 1 is allowed for rounding.
  EXPECT_NEAR(int(mid >> 24), (M(0, 0) + M(1, 0)) / 2, 1);
  EXPECT_EQ(mid & 0x00FFFFFF, 0u);
  // Far past the last column and row: clamped to just short of the last pixel centre, so the last
  // two columns and rows are blended by 32767 / 32768; nothing comes from the store's padding.
  channel->database->pb_put_mask_packed(kHeight - 1, kWidth, 1, std::vector<uint8_t>{7}.data());
  // The shift rounds down, so a rising pair ends just short: from 0 to 100 it gives 99. A falling
  // pair from 100 to 0 still reaches 0. Since each step rounds, the order counts: first down the
  // two columns, then across.
  auto lerp = [](int a, int b) { return a + (((b - a) * 32767) >> 15); };
  int const left = lerp(M(kWidth - 2, kHeight - 2), M(kWidth - 2, kHeight - 1));
  int const right = lerp(M(kWidth - 1, kHeight - 2), M(kWidth - 1, kHeight - 1));
  EXPECT_EQ(pb_get_tmap_mask(doc, channel, 5000L << 16, 900L << 16), uint32_t(lerp(left, right)) << 24);
}

TEST(MaskStoreSampling, APictureOnePixelWideOrHighReadsOnlyItsOwnValues) {
  ASSERT_TRUE(RIP_init());
  // With a single row or column there is no second pixel to blend with. The picture holds 77 and
  // its neighbours in the store hold 200, so a sample that reached past the edge would come out
  // above 77.
  for (auto [h, w] : {std::pair<short, short>{1, 1}, {1, 5}, {5, 1}}) {
    SCOPED_TRACE(testing::Message() << h << " x " << w);
    canvas doc;
    doc.is_document = true;
    doc.height = h;
    doc.width = w;
    user_mask* m = new_user_mask(nullptr, &doc, nullptr);
    ASSERT_NE(m, nullptr);
    std::vector<uint8_t> values(size_t(w), 77), padding(1, 200);
    for (int y = 0; y < h; ++y) m->database->pb_put_mask_packed(y, 0, w, values.data());
    // What lies beyond the picture in the store must not be read.
    m->database->pb_put_mask_packed(0, w, 1, padding.data());
    m->database->pb_put_mask_packed(h, 0, 1, padding.data());
    for (long x : {0L, 0x8000L, 0x18000L, 0x7FFFFL})
      for (long y : {0L, 0x8000L, 0x18000L, 0x7FFFFL}) EXPECT_EQ(pb_get_tmap_mask(&doc, m, x, y), 77u << 24);
    // The picture itself lives on the stack, so its mask data is released here and the picture
    // goes at the end of the loop body.
    dispose_mask_params(&doc);
  }
}

TEST(MaskStoreSampling, LoadPixelMaskFollowsTheWrapModes) {
  ASSERT_TRUE(RIP_init());
  constexpr short kH = 20, kW = 30;
  canvas doc;
  doc.height = kH;
  doc.width = kW;
  user_mask* m = new_user_mask(nullptr, &doc, nullptr);
  ASSERT_NE(m, nullptr);
  std::vector<uint8_t> row(kW);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) row[x] = uint8_t(y * kW + x);
    m->database->pb_put_mask_packed(y, 0, kW, row.data());
  }
  // The values run on through the rows and wrap at 256: (10, 3) is 3 * 30 + 10 = 100. The result
  // is expected in the top byte with the rest 0.
  auto value = [](int x, int y) { return uint32_t((y * kW + x) & 255) << 24; };
  struct Case {
    char const* what;
    uint8_t enabled;
    short mode, shift, x, y;
    int want_x, want_y;
  } const cases[] = {
      {"off: clamped", 0, 0, 0, -4, kH + 9, 0, kH - 1},
      {"plain tiling", 1, 1, 0, -1, kH + 2, kW - 1, 2},
      {"rows offset: y = h + 3, x = 0 reads row 3, column 10", 1, 2, 10, 0, kH + 3, 10, 3},
      {"columns offset", 1, 3, 4, kW + 1, 2, 1, 6},
  };
  // With wrapping off, x = -4 and y = 29 stop at 0 and 19. Plain tiling turns -1 into 29 and 22
  // into 2. In mode 2, y = 23 is one picture down, so x moves by the shift of 10; in mode 3, x =
  // 31 is one picture across, so y goes from 2 to 6.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    doc.wrap_enabled = c.enabled;
    doc.wrap_mode = c.mode;
    doc.wrap_shift = c.shift;
    EXPECT_EQ(load_pixel_mask(&doc, m, c.x, c.y), value(c.want_x, c.want_y));
  }
  dispose_mask_params(&doc);
}

}  // namespace
