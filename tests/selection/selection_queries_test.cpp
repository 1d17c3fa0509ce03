// The selection mask encoding and the selection queries: transparency words worked by hand from
// their formulas, the 127/128 threshold, the edges of a rectangular selection, what is_selection
// refuses, what is_selection_effect acts on, and the property bar's read-out kind.
#include <gtest/gtest.h>

#include <array>

#include "ScopedRestore.h"
#include "frisket_test_support.h"
#include "picture/model/Canvas.h"
#include "picture/records/CanvasRecords.h"
#include "picture/records/TransparencyWord.h"
#include "raster/RIP.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/SelectionEffect.h"
#include "selection/SelectionQueries.h"

namespace {

// A rectangle as top, left, bottom, right, for comparisons.
std::array<short, 4> Edges(Rect const& r) { return {r.top, r.left, r.bottom, r.right}; }

TEST(TransparencyWord, WorkedValues) {
  // m = min(128, 200, 100, 50) = 50; k = 0x7F8000 / 205 = 40760;
  // (40760 x 150 + 0x4000) >> 15 = 187, (40760 x 50 + 0x4000) >> 15 = 62, 0.
  uint32_t const word = trans_mask_encode(128, 200, 100, 50);
  // The bytes of the word are m and the three scaled channels: 0x32 = 50, 0xBB = 187, 0x3E = 62
  // and 0.
  EXPECT_EQ(word, 0x32BB3E00u);
  short a = -1, r = -1, g = -1, b = -1;
  EXPECT_TRUE(trans_mask_decode(word, a, r, g, b));
  // The alpha read back is m, not the 128 put in. The colours are rebuilt from it: 50 + 187 x 205
  // / 255 rounds to 200 and 50 + 62 x 205 / 255 rounds to 100.
  EXPECT_EQ(a, 50);
  EXPECT_EQ(r, 200);
  EXPECT_EQ(g, 100);
  EXPECT_EQ(b, 50);
  // 255 - ((((205 x 155 x 257) + 32768) >> 16) + 100) = 255 - (125 + 100).
  EXPECT_TRUE(trans_mask_load(word, 100, a, r, g, b));
  EXPECT_EQ(a, 30);
  // Here the product is 205 x 0, which leaves 255 - (0 + 255) = 0.
  EXPECT_TRUE(trans_mask_load(word, 255, a, r, g, b));
  EXPECT_EQ(a, 0) << "full coverage";

  // At alpha 0 the formulas still hold: m = 0 makes k = 32768, which leaves each channel as it is.
  // At alpha 255 m would be 50, so that end is a case of its own: 255 on top and the colours
  // unscaled.
  struct Exact {
    short alpha;
    uint32_t word;
  } const ends[] = {{0, 0x00C86432u}, {255, 0xFFC86432u}};
  for (Exact const& e : ends) EXPECT_EQ(trans_mask_encode(e.alpha, 200, 100, 50), e.word);
  uint32_t stored = 0;
  EXPECT_EQ(trans_mask_store(&stored, 128, 200, 100, 50), word);
  EXPECT_EQ(stored, word);

  // The colours are delivered even though the answer is false, so a caller can use them without
  // testing the result.
  EXPECT_FALSE(trans_mask_decode(0x00123456u, a, r, g, b)) << "an opaque word";
  EXPECT_EQ(a, 0);
  EXPECT_EQ(r, 0x12);
  EXPECT_EQ(g, 0x34);
  EXPECT_EQ(b, 0x56);
  // 77 marks the outputs: with no coverage the call must return before it writes them, unlike the
  // decode above.
  a = r = g = b = 77;
  EXPECT_FALSE(trans_mask_load(word, 0, a, r, g, b)) << "no coverage";
  EXPECT_EQ(a, 77);
  EXPECT_EQ(r, 77);
}

class SelectionQueries : public ::testing::Test {
 protected:
  // The plane starts with mask byte 255 throughout, so nothing is selected until a test writes a
  // lower byte. The document is made current because the read-out functions take no document and
  // go by canvas::main_buffer.
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    doc = new canvas;
    doc->is_document = true;
    doc->height = 40;
    doc->width = 60;
    doc->bounds = {0, 0, 40, 60};
    ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0xFF000000, kTileDataColour));
    canvas::main_buffer = doc;
  }
  void TearDown() override {
    // The tests hand their paths over to this queue and do not free them. Its head lies inside
    // doc, so it is emptied before doc goes.
    free_frisket_queue(&doc->friskets);
    delete doc;
  }
  // Writes one pixel at row v, column h. The mask is the top byte; the colour bytes become 0, the
  // same black as the fill.
  void SetMask(short v, short h, uint8_t mask) {
    uint32_t const pixel = uint32_t(mask) << 24;
    doc->plane(kColourPlane)->pb_put(v, h, 1, const_cast<uint32_t*>(&pixel));
  }
  // Initialised before SetUp runs, so it takes hold of main_buffer before doc is put there.
  // TearDown itself does not reset the global.
  ScopedRestore<canvas*> current{canvas::main_buffer};
  canvas* doc = nullptr;
};

TEST_F(SelectionQueries, TheMaskThresholdIs127) {
  doc->selection_active = 1;
  doc->mask_selection = 1;
  struct Case {
    uint8_t mask;
    bool inside;
  } const cases[] = {{0, true}, {127, true}, {128, false}, {255, false}};
  for (Case const& c : cases) {
    SetMask(5, 7, c.mask);
    // Starts as the opposite of the expected answer, so the check below fails if the call leaves
    // it unwritten.
    bool rect = true;
    EXPECT_EQ(in_a_selection(doc, Point{5, 7}, &rect), c.inside) << int(c.mask);
    EXPECT_FALSE(rect);
  }
  doc->selection_active = 0;
  SetMask(5, 7, 0);
  EXPECT_FALSE(in_a_selection(doc, Point{5, 7}, nullptr)) << "an inactive selection holds nothing";
}

// The mask stays at 255 here, so a point can be inside by the rectangle alone. Rows 10 to 29 and
// columns 20 to 39 belong to it; the flag reports a rectangle for points outside as well.
TEST_F(SelectionQueries, ARectangularSelectionExcludesItsRightAndBottomEdges) {
  doc->selection_limits_drawing = 1;
  doc->rectangle_selection = 1;
  doc->effect_rect = Rect{10, 20, 30, 40};
  struct Case {
    short v, h;
    bool inside;
  } const cases[] = {{10, 20, true}, {29, 39, true}, {30, 25, false}, {15, 40, false}, {9, 25, false}};
  for (Case const& c : cases) {
    bool rect = false;
    EXPECT_EQ(in_a_selection(doc, Point{c.v, c.h}, &rect), c.inside) << c.v << "," << c.h;
    EXPECT_TRUE(rect);
  }
}

TEST_F(SelectionQueries, IsSelectionWantsAnActiveDocumentSelection) {
  // Set to true first: a refusal has to clear it too.
  bool rect = true;
  doc->mask_selection = 1;
  SetMask(1, 1, 0);
  EXPECT_FALSE(is_selection(doc, &rect)) << "selection-active clear, selected pixels notwithstanding";
  EXPECT_FALSE(rect);
  doc->selection_active = 1;
  EXPECT_TRUE(is_selection(doc, &rect));
  EXPECT_FALSE(rect);
  // With both kinds flagged, the rectangle is the one reported.
  doc->rectangle_selection = 1;
  EXPECT_TRUE(is_selection(doc, &rect));
  EXPECT_TRUE(rect);
  doc->is_document = false;
  EXPECT_FALSE(is_selection(doc, &rect)) << "a picture that is not a document";
  doc->is_document = true;
  // Pixel (1, 1) still has mask byte 0 after this, so the refusal below shows that the
  // mask_selection flag counts and not the pixels.
  doc->rectangle_selection = 0;
  doc->mask_selection = 0;
  EXPECT_FALSE(is_selection(doc, nullptr)) << "nothing in the mask, no paths";
  insqueue(doc->friskets.prev, frisket_test::Group({frisket_test::Outline({{0, 0}, {1, 0}, {1, 1}})}));
  EXPECT_TRUE(is_selection(doc, nullptr)) << "a rendered path inside a group";
  EXPECT_TRUE(are_rendered_friskets(doc));
  EXPECT_FALSE(are_selected_friskets(doc));
}

TEST_F(SelectionQueries, WhatAnEffectActsOn) {
  struct Flags {
    bool rectangle_only, on_floater, on_mask, whole;
  };
  auto run = [&] {
    // All four start true, so a false read later was written by the call.
    Flags f{true, true, true, true};
    is_selection_effect(doc, &f.rectangle_only, &f.on_floater, &f.on_mask, &f.whole, false);
    return f;
  };
  Flags none = run();
  EXPECT_TRUE(none.whole);
  EXPECT_TRUE(none.rectangle_only);
  EXPECT_FALSE(none.on_floater);
  EXPECT_FALSE(none.on_mask);
  EXPECT_EQ(Edges(doc->effect_rect), Edges(Rect{0, 0, 40, 60}));

  // The flags are set step by step and never cleared, so each later part runs on top of the ones
  // before it.
  doc->selection_active = 1;
  doc->mask_selection = 1;
  doc->selection_bounds = Rect{3, 4, 13, 24};
  Flags mask_only = run();
  EXPECT_FALSE(mask_only.rectangle_only) << "the effect must obey the mask";
  EXPECT_FALSE(mask_only.whole);
  EXPECT_EQ(Edges(doc->effect_rect), Edges(Rect{3, 4, 13, 24}));
  EXPECT_EQ(Edges(doc->effect_rect_local), Edges(Rect{3, 4, 13, 24}));

  // selection_bounds still holds 3, 4, 13, 24 from above. The rectangle must win over it, and the
  // local copy must follow the rectangle.
  doc->rectangle_selection = 1;
  doc->effect_rect = Rect{1, 2, 5, 9};
  Flags rect = run();
  EXPECT_TRUE(rect.rectangle_only);
  EXPECT_EQ(Edges(doc->effect_rect), Edges(Rect{1, 2, 5, 9})) << "the working rectangle stays";
  EXPECT_EQ(Edges(doc->effect_rect_local), Edges(Rect{1, 2, 5, 9}));

  mask_entry channel;
  channel.type = kMaskUser;
  doc->selected_mask = &channel;
  EXPECT_TRUE(run().on_mask);
  // The channel is a local of this test, while doc lives on into TearDown, so the pointer is
  // dropped first.
  doc->selected_mask = nullptr;
}

TEST_F(SelectionQueries, ReadOutKinds) {
  EXPECT_EQ(rt_corner_display_kind(), 0);
  // selection_active is not set at this point: a rectangle is read out without it, whereas the
  // paths below need it.
  doc->rectangle_selection = 1;
  doc->effect_rect = Rect{1, 2, 3, 4};
  EXPECT_EQ(rt_corner_display_kind(), 1);
  EXPECT_EQ(Edges(rt_corner_rect()), Edges(Rect{1, 2, 3, 4}));
  doc->rectangle_selection = 0;
  insqueue(doc->friskets.prev, frisket_test::Outline({{0, 0}, {1, 0}, {1, 1}}));
  EXPECT_EQ(rt_corner_display_kind(), 0) << "rendered paths of an inactive selection";
  doc->selection_active = 1;
  doc->selection_bounds = Rect{5, 6, 7, 8};
  EXPECT_EQ(rt_corner_display_kind(), 2);
  EXPECT_EQ(Edges(rt_corner_rect()), Edges(Rect{5, 6, 7, 8}));
  canvas::main_buffer = nullptr;
  EXPECT_EQ(rt_corner_display_kind(), 0);
}

}  // namespace
