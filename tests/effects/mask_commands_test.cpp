// The mask commands and Auto Select / Auto Mask: inverting twice restores, a shaped selection
// limits the inversion, clearing a channel; the value of each source with its fallbacks, a white
// canvas selecting nothing, a layer's transparency kept out of the selection, a new channel that
// one Undo removes, and a stop that removes only that channel; a layer's own transparency cleared
// and inverted in the layer's own coordinates, its bounds following the paint; a layer filled
// with a colour over a part or all of it, its transparency kept.
#include <gtest/gtest.h>

#include "ScopedRestore.h"
#include "effect_document.h"
#include "effects/masks/AutoSelect.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/masks/MaskCommands.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/PictureState.h"
#include "raster/Queue.h"
#include "selection/floaters/FloatSelection.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace effecttest {
namespace {

// Each case first picks the target mask with CanvasRow or Channel, because the commands act on
// whichever mask the document has selected. It then reads the result back from the top bytes of
// the pixels or through ChannelAt. In both places 0 means selected and 255 means outside.
class MaskCommandsTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    picture_hooks().mask_list_reset = mask_list_reset;
    // Cases change both of these globals, so every case starts from luminance, not inverted.
    gf_using = kSourceLuminance;
    gf_inverted = false;
    init_edges(doc);
  }
  void TearDown() override {
    // The edges are released first, because this call still needs the document that the base class
    // takes down.
    cleanup_edges(doc);
    EffectDocument::TearDown();
  }
  mask_entry* CanvasRow() {
    mask_entry* row = new_mask(doc, doc, kMaskCanvas, nullptr, nullptr);
    select_mask(doc, row);
    return row;
  }
  // The channel is selected before it is filled, so a command called next works on it and not on
  // the canvas. The check is EXPECT_NE because the ASSERT macros can only be used in functions
  // that return void. The same row of kWidth values, one 32-bit word a pixel, is written to every
  // line.
  user_mask* Channel(uint8_t fill) {
    user_mask* channel = new_user_mask(doc, doc, nullptr);
    EXPECT_NE(channel, nullptr);
    select_mask(doc, new_mask(doc, doc, kMaskUser, nullptr, channel));
    std::vector<uint32_t> row(kWidth, fill);
    for (short y = 0; y < kHeight; ++y) put_mask_span(channel, y, 0, kWidth, row.data(), 0);
    return channel;
  }
  // The span call takes the row before the column, the other way round from this helper. Only the
  // low byte of the word is the mask value.
  static uint32_t ChannelAt(user_mask* m, int x, int y) {
    uint32_t v = 0;
    get_mask_span(m, short(y), short(x), 1, &v, 0);
    return v & 0xFF;
  }
  // The list is a ring whose head sits in the document, so the walk ends when it comes back to the
  // head, which is not counted. A head whose next pointer is null counts as empty.
  int Channels() const {
    int n = 0;
    for (queue* q = doc->user_masks.next; q && q != &doc->user_masks; q = q->next) ++n;
    return n;
  }
  // These members are built before SetUp runs and destroyed after TearDown, so they cover every
  // change a case makes to these globals.
  ScopedRestore<short> using_{gf_using};
  ScopedRestore<bool> inverted_{gf_inverted};
  ScopedRestore<EffectsHooks> host_{effects_hooks()};
  ScopedRestore<picture*> clone_{clone_source};
  ScopedRestore<long> feather_{feather_amount};
};

TEST_F(MaskCommandsTest, InvertingTheSelectionTwiceRestoresIt) {
  Paint(0x30);
  CanvasRow();
  const std::vector<uint32_t> before = All();
  invert_the_mask(false);
  // The top byte 0x30 (48) becomes 255 - 48 = 207, which is 0xCF.
  EXPECT_EQ(At(3, 3) >> 24, 0xCFu);
  // All() holds the rows one after another, so pixel (3, 3) is at 3 * kWidth + 3.
  EXPECT_EQ(At(3, 3) & 0xFFFFFF, before[size_t(3 * kWidth + 3)] & 0xFFFFFF);
  invert_the_mask(false);
  EXPECT_EQ(All(), before);
  // Each inversion is an undo step of its own; the second does not cancel the first in the undo
  // list.
  EXPECT_EQ(Frames(), 2);
}

TEST_F(MaskCommandsTest, AShapedSelectionLimitsTheInversionOfAChannel) {
  // Selected (0) on the left half, outside (255) on the right.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, x < kWidth / 2 ? 0u : 0xFF000000u);
  SelectShape(Rect{0, 0, kHeight, kWidth});
  // The rectangle covers the whole document, so only the shape in the top bytes can keep the right
  // half from changing.
  doc->effect_rect = Rect{0, 0, kHeight, kWidth};
  // The channel is made last because making it also selects it, which turns the inversion away
  // from the canvas. On the left 40 becomes 255 - 40 = 215; on the right it stays 40.
  user_mask* channel = Channel(40);
  invert_the_mask(false);
  EXPECT_EQ(ChannelAt(channel, 5, 5), 215u);
  EXPECT_EQ(ChannelAt(channel, 50, 5), 40u);
  ASSERT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, short(kTokenInvertMask));
}

TEST_F(MaskCommandsTest, ClearingAChannelClearsAllOfIt) {
  user_mask* channel = Channel(17);
  clear_the_mask(false);
  // Steps of 9 and 7 sample the whole channel without reading every pixel; 255 is the cleared
  // value.
  for (int y = 0; y < kHeight; y += 9)
    for (int x = 0; x < kWidth; x += 7) ASSERT_EQ(ChannelAt(channel, x, y), 255u);
  ASSERT_EQ(Frames(), 1);
  undo(true);
  EXPECT_EQ(ChannelAt(channel, 10, 10), 17u);
}

TEST_F(MaskCommandsTest, FeatherMaskFromAScriptSoftensTheChannel) {
  // The channel starts at 0 with a block of 255 over columns 20-39 and rows 10-29. The pixel read
  // later, (20, 20), lies on the block's left edge and ten rows below its top, so a value between
  // the two extremes there comes from softening across that edge.
  user_mask* channel = Channel(0);
  std::vector<uint32_t> full(20, 255);
  for (short y = 10; y < 30; ++y) put_mask_span(channel, y, 20, 20, full.data(), 0);
  feather_amount = 3 * 65536;
  feather_mask(true, false);
  const uint32_t edge = ChannelAt(channel, 20, 20);
  EXPECT_GT(edge, 0u);
  EXPECT_LT(edge, 255u);
  EXPECT_EQ(Frames(), 1);
  // The command must also leave its token in the recording.
  EXPECT_FALSE(bytes_of(*recording).empty());
}

// Red and green of 100 (0x64) give 30 and 59, so they weigh 30% and 59%. The colour distance grows
// by ten for each step of blue: 25 gives 250, while 26 would give 260 and is held at 255, since a
// byte would otherwise wrap to 4. Adding 25 or 26 to 0x30 does not carry into green.
TEST(AutoSelectValuesTest, EachSourceHasItsValue) {
  struct Case {
    const char* name;
    uint8_t got, want;
  } const cases[] = {
      {"white is bright", luminance_of(0x00FFFFFF), 255},
      {"luminance weights", luminance_of(0x00640000), 30},
      {"green weighs most", luminance_of(0x00006400), 59},
      {"the current colour itself", colour_distance_of(0x00102030, 0x00102030), 0},
      {"a difference of 25", colour_distance_of(0x00102030, 0x00102030 + 25), 250},
      {"saturating at 26", colour_distance_of(0x00102030, 0x00102030 + 26), 255},
      {"clone difference", clone_difference_of(0x00000000, 0x00303030), 48},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST_F(MaskCommandsTest, SourcesThatCannotBeHadFallBackToLuminance) {
  // It is static so that the lambda below can read it without a capture.
  static bool haveClone = false;
  effects_hooks().has_clone_source = [] { return haveClone; };
  canvas* source = make_picture(4, 4, TKVStringUTF8(), 0, false);
  struct Case {
    bool clone, clone_selection;
    short source, usable;
  } const cases[] = {
      {false, false, kSourceCloneColour, kSourceLuminance},
      {false, false, kSourceCloneSelection, kSourceLuminance},
      {false, false, kSourceCloneLuminance, kSourceLuminance},
      {false, false, kSourcePaper, kSourcePaper},
      {true, false, kSourceCloneColour, kSourceCloneColour},
      {true, false, kSourceCloneSelection, kSourceLuminance},
      {true, true, kSourceCloneSelection, kSourceCloneSelection},
      {true, false, kSourceCurrentColour, kSourceCurrentColour},
  };
  // The clone sources need a clone source to be present, and the clone's selection also needs that
  // picture to have one. With a clone but no selection in it, kSourceCloneSelection therefore
  // still falls back to luminance. Paper and the current colour pass through unchanged.
  for (const Case& c : cases) {
    haveClone = c.clone;
    clone_source = c.clone ? source : nullptr;
    source->mask_selection = c.clone_selection;
    EXPECT_EQ(usable_source(c.source), c.usable) << c.source << " " << c.clone << c.clone_selection;
  }
  // The global is cleared before the picture is deleted, so it does not point at freed memory.
  clone_source = nullptr;
  delete source;
}

TEST_F(MaskCommandsTest, AutoSelectByLuminanceOnAWhiteCanvas) {
  struct Case {
    bool inverted;
    uint32_t top;
  } const cases[] = {{false, 255}, {true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inverted);
    // The canvas is painted again in each round because the round before wrote its result into the
    // top bytes.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, 0x00FFFFFF);
    gf_using = kSourceLuminance;
    gf_inverted = c.inverted;
    do_generate_selection(true);
    // White has luminance 255, which as a top byte means not selected. Inverted it becomes 255 -
    // 255 = 0, selected everywhere.
    EXPECT_EQ(At(7, 7) >> 24, c.top);
    EXPECT_EQ(At(7, 7) & 0xFFFFFF, 0xFFFFFFu);
    // The selection counts as active even in the round where no pixel is selected.
    EXPECT_TRUE(doc->selection_active);
  }
}

TEST_F(MaskCommandsTest, AutoSelectOnALayerKeepsItsTransparentPartsOut) {
  Rect area{10, 10, 20, 30};
  layer* l = make_floating_picture(doc, &area, 0x00000000);
  ASSERT_NE(l, nullptr);
  l->bounds = area;
  // The origin is chosen so that the layer's content starts at the area's corner; a document
  // position minus the origin is a position in the layer. Column 15 becomes 15 - (10 -
  // content_left), which is content_left + 5.
  l->origin_h = short(area.left - l->content_left);
  l->origin_v = short(area.top - l->content_top);
  insqueue(doc->members.prev, l);
  doc->current_layer = l;
  // Black and opaque, but the pixel under (15, 12) of the document is transparent.
  uint32_t clear = 0xFF000000u;
  l->color_db->pb_put(12 - l->origin_v, 15 - l->origin_h, 1, &clear);
  gf_using = kSourceLuminance;
  do_generate_selection(true);
  EXPECT_EQ(At(16, 12) >> 24, 0u) << "black and opaque: selected";
  // By luminance alone this black pixel would be selected like its neighbour at column 16; the
  // layer's top byte of 255 is what keeps it out.
  EXPECT_EQ(At(15, 12) >> 24, 255u) << "transparent: kept out";
  // The layer is taken out of the current slot and the list before it is deleted, so the document
  // keeps no pointer to it.
  doc->current_layer = nullptr;
  remqueue(l);
  delete l;
}

// A layer over rows 10-19, columns 10-29 of the document: red and opaque on its left half, clear on
// its right, with its bounds over the whole area; its own transparency is the selected mask.
class LayerTransparencyTest : public MaskCommandsTest {
 protected:
  void SetUp() override {
    MaskCommandsTest::SetUp();
    l = make_floating_picture(doc, &area, 0xFF000000u);
    ASSERT_NE(l, nullptr);
    l->kind = kind_with(&LayerKind::real_picture);
    l->bounds = area;
    l->origin_h = short(area.left - l->content_left);
    l->origin_v = short(area.top - l->content_top);
    for (short y = area.top; y < area.bottom; ++y)
      for (short x = area.left; x < area.right; ++x) {
        uint32_t p = x < 20 ? 0x00FF0000u : 0xFF000000u;
        l->color_db->pb_put(short(y - l->origin_v), short(x - l->origin_h), 1, &p);
      }
    insqueue(doc->members.prev, l);
    doc->current_layer = l;
    transparency.type = kMaskFloater;
    transparency.owner = l;
  }
  // The layer is unlinked and deleted while the document still exists; the base class comes last.
  void TearDown() override {
    doc->current_layer = nullptr;
    remqueue(l);
    delete l;
    MaskCommandsTest::TearDown();
  }
  // Takes document coordinates and subtracts the layer's origin, so the cases can use the same
  // numbers as the area.
  uint32_t LayerAt(int x, int y) const {
    uint32_t p = 0;
    l->color_db->pb_get(short(y - l->origin_v), short(x - l->origin_h), 1, &p);
    return p;
  }
  Rect area{10, 10, 20, 30};
  layer* l = nullptr;
  // Filled in by hand and never put in the document's mask list; the commands get its address
  // directly and find the layer through its owner.
  mask_entry transparency;
};

TEST_F(LayerTransparencyTest, ClearingMakesTheLayerOpaqueAndOneUndoRestoresIt) {
  clear_this_mask(&transparency);
  EXPECT_EQ(LayerAt(12, 12), 0x00FF0000u) << "opaque paint stays as it was";
  EXPECT_EQ(LayerAt(25, 12), 0x00000000u) << "a clear pixel becomes opaque, its colour kept";
  // This is the last pixel of the area, so clearing has reached the far corner.
  EXPECT_EQ(LayerAt(29, 19), 0x00000000u);
  ASSERT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, short(kTokenClearMask));
  undo(true);
  EXPECT_EQ(LayerAt(25, 12), 0xFF000000u);
  EXPECT_EQ(LayerAt(12, 12), 0x00FF0000u);
}

TEST_F(LayerTransparencyTest, AReferenceLayerIsNotCleared) {
  l->reference_kind = 1;
  clear_this_mask(&transparency);
  EXPECT_EQ(LayerAt(25, 12), 0xFF000000u);
  // A refused command records no undo step either.
  EXPECT_EQ(Frames(), 0);
  l->reference_kind = 0;
}

TEST_F(LayerTransparencyTest, InvertingMovesTheLayersBoundsToItsNewPaint) {
  invert_this_mask(&transparency);
  EXPECT_EQ(LayerAt(12, 12) >> 24, 0xFFu) << "the painted half is clear now";
  EXPECT_EQ(LayerAt(25, 12) >> 24, 0x00u) << "the clear half is painted";
  // The paint was in columns 10-19 and is now in 20-29, so the left bound moves from 10 to 20. The
  // right bound is exclusive and stays 30. Both halves cover all ten rows, so top and bottom do
  // not move.
  EXPECT_EQ(l->bounds.left, 20);
  EXPECT_EQ(l->bounds.right, 30);
  EXPECT_EQ(l->bounds.top, 10);
  EXPECT_EQ(l->bounds.bottom, 20);
  EXPECT_TRUE(l->painted_mask);
}

TEST_F(LayerTransparencyTest, FillingTheLayerRecoloursItAndKeepsItsTransparency) {
  // A part of the layer, in its own coordinates: document columns 15-24 of rows 12-13.
  const Rect part{short(12 - l->origin_v), short(15 - l->origin_h), short(14 - l->origin_v),
                  short(25 - l->origin_h)};
  ASSERT_TRUE(fill_floating_selection(doc, &part, 0x120000FFu));
  EXPECT_EQ(LayerAt(16, 12), 0x000000FFu) << "opaque paint takes the colour, not its top byte";
  EXPECT_EQ(LayerAt(24, 13), 0xFF0000FFu) << "a clear pixel takes the colour and stays clear";
  EXPECT_EQ(LayerAt(14, 12), 0x00FF0000u) << "left of the part";
  EXPECT_EQ(LayerAt(16, 14), 0x00FF0000u) << "below the part";
  // Without a rectangle the whole layer; clearing its mask then leaves every pixel opaque.
  ASSERT_TRUE(fill_floating_selection(doc, nullptr, 0x00008000u));
  EXPECT_EQ(LayerAt(10, 10), 0x00008000u);
  // The colour's top byte is 0, yet this pixel keeps 0xFF: filling does not make clear pixels
  // opaque. That takes the separate clearing call below.
  EXPECT_EQ(LayerAt(29, 19), 0xFF008000u);
  ASSERT_TRUE(clear_floating_selection_mask(doc, nullptr));
  EXPECT_EQ(LayerAt(29, 19), 0x00008000u);
  doc->current_layer = nullptr;
  EXPECT_FALSE(fill_floating_selection(doc, nullptr, 0)) << "no image layer to fill";
}

TEST_F(MaskCommandsTest, AutoMaskMakesAChannelThatOneUndoRemoves) {
  Paint();
  // With the canvas row selected and no channels yet, the channel found afterwards must come from
  // the command.
  CanvasRow();
  ASSERT_EQ(Channels(), 0);
  do_generate_mask(true);
  ASSERT_EQ(Channels(), 1);
  ASSERT_NE(doc->selected_mask, nullptr);
  EXPECT_EQ(doc->selected_mask->type, kMaskUser);
  EXPECT_TRUE(mask_is_visible(doc->selected_mask));
  EXPECT_EQ(ChannelAt(doc->selected_mask->mask, 0, 0), 0u) << "black: luminance 0";
  ASSERT_EQ(Frames(), 1);
  undo(true);
  // Undo takes the whole channel out of the list; it does not just empty it.
  EXPECT_EQ(Channels(), 0);
}

TEST_F(MaskCommandsTest, AStoppedAutoMaskRemovesOnlyItsChannel) {
  Paint();
  CanvasRow();
  // The user's step before: a filled rectangle, undoable.
  Rect r{0, 0, 10, 10};
  // The rectangle is saved before the pixels are written, so the step holds the old values, and
  // done_with_undo closes it before the command starts.
  ASSERT_TRUE(save_for_undo_inner(doc, &r, false, 48));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) Put(x, y, 0x00ABCDEF);
  done_with_undo();
  const std::vector<uint32_t> before = All();
  log.stopAfter = 3;
  do_generate_mask(true);
  EXPECT_EQ(Channels(), 0);
  // Exactly one step is left: the one for the stopped channel is gone and the user's own is not.
  EXPECT_EQ(Frames(), 1) << "the step before is still there";
  EXPECT_EQ(All(), before);
  // The flag must be down again, or the stop would carry over into whatever runs next.
  EXPECT_FALSE(effects::aborted);
  EXPECT_TRUE(bytes_of(*recording).empty());
}

}  // namespace
}  // namespace effecttest
