// Fills and clears through the selection: a layer cut by a transparent fill, partly selected and
// unselected pixels, a half-selected document pixel, clearing that never makes a pixel more
// opaque, a mask channel cleared under the selection, and the mask shifted by whole pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/selection/SelectionHooks.h"
#include "picture/display/BandImaging.h"
#include "picture/model/Canvas.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/pixels/SelectionWrites.h"
#include "picture/picture_test_support.h"
#include "raster/colour/ColourMix.h"
#include "raster/RIP.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"
#include "selection/fills/MaskedFills.h"

namespace {

using picturetest::get_pixel;
using picturetest::set_pixel;

// Each test starts from a 20 by 30 document whose top byte is 255 throughout, so nothing is
// selected until the test lowers that byte. In the document the top byte is the selection mask (0
// selected, 255 not); in a layer the same byte is transparency (255 fully transparent).
class MaskedFills : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(RIP_init()); }
  void SetUp() override {
    app::install_mask_restore_hooks();
    doc = picturetest::make_document(20, 30, 0xFF808080);  // nothing selected
  }
  void TearDown() override {
    if (lay) dispose_picture(lay);
    delete doc;
    // One test points this global at doc, which has just been deleted, so it must not keep that
    // address into the next test.
    canvas::main_buffer = nullptr;
    free_ppof_buffer();
  }
  // Replaces only the mask byte and keeps the colour bytes, so a test can change the selection
  // without disturbing what it later compares.
  void select(int v, int h, uint32_t mask) {
    uint32_t const old = get_pixel(doc, kColourPlane, v, h);
    set_pixel(doc, kColourPlane, v, h, (old & 0x00FFFFFF) | (mask << 24));
  }
  std::vector<uint32_t> mask_row(int v) {
    std::vector<uint32_t> out;
    for (int h = 0; h < doc->width; ++h) out.push_back(get_pixel(doc, kColourPlane, v, h) >> 24);
    return out;
  }

  ScopedHook<SelectionWriteHooks> hooks{selection_write_hooks(), SelectionWriteHooks{}};
  canvas* doc = nullptr;
  layer* lay = nullptr;
};

// A layer at (2, 3) filled through the document's mask: each case is the document's mask byte s
// under the pixel, the layer pixel before and after.
TEST_F(MaskedFills, ALayerFollowsTheDocumentMaskUnderIt) {
  // With the layer's top left at row 2, column 3, layer pixel (1, 1) lies over document pixel (3,
  // 4), the one whose mask the loop sets. For s = 128 about half the remaining opacity goes:
  // transparency 0x40 is 64, leaving 191, and 64 + 96 gives 160, or 0xA0.
  lay = picturetest::make_layer(2, 3, 4, 6, 0x00102030);
  struct Case {
    uint32_t s, before, colour, after;
    char const* what;
  } const cases[] = {
      {0, 0x00102030, 0xFF000000, 0xFF000000, "a transparent fill cuts a selected pixel out"},
      {128, 0x00102030, 0xFF000000, 0x80102030, "a partly selected pixel only grows more transparent"},
      {128, 0x40102030, 0xFF000000, 0xA0102030, "the transparency moves toward the colour's by 1 - s"},
      {255, 0x00102030, 0xFF000000, 0x00102030, "an unselected pixel stays"},
      {255, 0xFF102030, 0x00A0B0C0, 0xFF102030, "a transparent pixel outside the selection stays too"},
      {128, 0xFF102030, 0x00A0B0C0, 0x00A0B0C0, "a transparent pixel partly selected takes the colour"},
      {0, 0x40102030, 0x00A0B0C0, 0x00A0B0C0, "a selected pixel takes the colour"},
  };
  for (Case const& c : cases) {
    // Mask and layer pixel are both written afresh on every pass, so no case depends on the result
    // of the one before.
    select(3, 4, c.s);  // layer pixel (1, 1)
    set_pixel(lay, kColourPlane, 1, 1, c.before);
    Rect const r{0, 0, 4, 6};
    fill_picture_rect_mask(lay, &r, c.colour, true, false);
    EXPECT_EQ(get_pixel(lay, kColourPlane, 1, 1), c.after) << c.what;
  }
}

TEST_F(MaskedFills, TheDocumentTakesTheColourByItsOwnMaskBytes) {
  select(5, 1, 0);
  select(5, 2, 128);
  Rect const r{-5, -5, 100, 100};  // clipped to the document
  fill_picture_rect_mask(doc, &r, 0x00FF0000, true, false);
  EXPECT_EQ(get_pixel(doc, kColourPlane, 5, 1), 0x00FF0000u);
  // The weight is 255 - 128 = 127, widened to 16 bits by 257 (255 * 257 = 65535). The mask byte is
  // mixed like a colour, so it falls from 128 to about 64 and the pixel ends up more selected than
  // before.
  EXPECT_EQ(get_pixel(doc, kColourPlane, 5, 2), mix_colors_mask(0x80808080, 0x00FF0000, 127 * 257))
      << "mask 128: about half the colour, mask byte included";
  uint32_t const half = get_pixel(doc, kColourPlane, 5, 2);
  EXPECT_NEAR(int(half >> 24), 64, 1);
  EXPECT_NEAR(int((half >> 16) & 0xFF), 0xC0, 1);
  EXPECT_EQ(get_pixel(doc, kColourPlane, 5, 3), 0xFF808080u) << "unselected";
}

TEST_F(MaskedFills, ClearingALayerNeverMakesAPixelMoreOpaque) {
  lay = picturetest::make_layer(0, 0, 1, 6, 0);
  // Document mask s and layer transparency a along row 0.
  uint32_t const s[6] = {0, 100, 100, 200, 255, 100};
  uint32_t const a[6] = {0, 50, 200, 10, 0, 255};
  // Each result is the larger of a and 255 - s: s = 100 gives 155, which replaces 50 but leaves
  // 200 alone, and s = 255 gives 0, which changes nothing.
  uint32_t const after[6] = {255, 155, 200, 55, 0, 255};
  for (int h = 0; h < 6; ++h) {
    select(0, h, s[h]);
    set_pixel(lay, kColourPlane, 0, h, (a[h] << 24) | 0x123456);
  }
  Rect const r{0, 0, 1, 6};
  clear_floater_mask_frisket(lay, &r, false);
  for (int h = 0; h < 6; ++h) {
    uint32_t const px = get_pixel(lay, kColourPlane, 0, h);
    EXPECT_EQ(px >> 24, after[h]) << h;
    EXPECT_GE(px >> 24, a[h]) << h;
    EXPECT_EQ(px & 0xFFFFFF, 0x123456u) << "colour bytes stay";
  }
}

// The same rule clears a mask channel under the document's mask: the channel's value takes the
// place of the layer's transparency.
TEST_F(MaskedFills, ClearingAMaskChannelNeverLowersAValue) {
  canvas::main_buffer = doc;
  user_mask* channel = new_user_mask(doc, doc, nullptr);
  ASSERT_NE(channel, nullptr);
  // The entry is made over the channel. The test clears through the entry but writes and reads
  // through the channel, so the values checked show that the clear reached the channel's own data.
  mask_entry* entry = new_mask(doc, doc, kMaskUser, nullptr, channel);
  ASSERT_NE(entry, nullptr);
  uint32_t const s[6] = {0, 100, 100, 200, 255, 100};
  uint32_t const v[6] = {0, 50, 200, 10, 0, 255};
  uint32_t const after[6] = {255, 155, 200, 55, 0, 255};
  for (int h = 0; h < 6; ++h) {
    select(0, h, s[h]);
    uint32_t value = v[h];
    put_mask_span(channel, 0, short(h), 1, &value, 0);
  }
  Rect const r{0, 0, 1, 6};
  clear_mask_frisket(entry, &r, false);
  for (int h = 0; h < 6; ++h) {
    uint32_t value = 0;
    get_mask_span(channel, 0, short(h), 1, &value, 0);
    EXPECT_EQ(value & 0xFF, after[h]) << h;
  }
  // The entry goes before the channel it refers to, and both before TearDown deletes the document
  // they were made with.
  delete_mask(doc, entry);
  delete_user_mask(doc, channel);
}

TEST_F(MaskedFills, TranslatingMovesOnlyMaskBytesAndUncoversUnselectedPixels) {
  // The pattern stays below 128, so a 255 found later can only come from an uncovered pixel.
  // Values step by 1 along a row and by 7 between rows, wrapping at 128, so a shift by the wrong
  // distance shows up.
  for (int v = 0; v < doc->height; ++v)
    for (int h = 0; h < doc->width; ++h)
      set_pixel(doc, kColourPlane, v, h, uint32_t((v * 7 + h) & 0x7F) << 24 | 0x55);
  // The shift changes the document in place, so the mask is copied first for comparison.
  std::vector<std::vector<uint32_t>> before;
  for (int v = 0; v < doc->height; ++v) before.push_back(mask_row(v));

  // The first distance is horizontal and positive to the right: column h now holds what column h -
  // 3 held.
  translate_selection(doc, 3, 0);
  for (int v = 0; v < doc->height; ++v) {
    std::vector<uint32_t> const row = mask_row(v);
    for (int h = 0; h < 3; ++h) EXPECT_EQ(row[size_t(h)], 255u) << "left columns unselected";
    for (int h = 3; h < doc->width; ++h) EXPECT_EQ(row[size_t(h)], before[size_t(v)][size_t(h - 3)]);
  }
  // Column 0 was uncovered by the shift, so its mask byte is new while its colour must be the old
  // one.
  EXPECT_EQ(get_pixel(doc, kColourPlane, 7, 0) & 0xFFFFFF, 0x55u) << "colours stay";

  // This moves the already shifted mask, so the two shifts add up.
  translate_selection(doc, 0, -2);
  for (int v = doc->height - 2; v < doc->height; ++v)
    EXPECT_EQ(mask_row(v), std::vector<uint32_t>(size_t(doc->width), 255u)) << "bottom rows unselected";
  // Traced back, (0, 5) came from (2, 5), which the first shift filled from (2, 2), where the
  // pattern gives 2 * 7 + 2 = 16.
  EXPECT_EQ(mask_row(0)[5], before[2][2]) << "row 2 moved up by two";
}

}  // namespace
