// A liquid-ink layer made for painting (its size, margin, shading record and undo frame), one
// that cannot have its rows left out of the document, the one the scratch pad keeps, a layer made
// over a rectangle for reading and copying, the shared rows that only grow, every ink layer of a
// document drawn again (those in groups too), the visible image following its ink through undo
// and redo, a filled rectangle and grown stores, and the commit to an image layer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ScopedRestore.h"
#include "TestHost.h"
#include "brushengine/core/TileWalk.h"
#include "brushengine/stores/Stores.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/commands/LayerBounds.h"
#include "picture/pixels/FillPictureRect.h"
#include "raster/RIP.h"
#include "strokes/MediaLayers.h"

namespace {

std::vector<short>* alerts = nullptr;

uint32_t Bits(float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  return v;
}

class LiquidInkLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(init_undo_vector(8));
    alerts = &seen;
    doc = make_picture(300, 500, TKVStringUTF8(), 0x00FFFFFF, false);
    ASSERT_NE(doc, nullptr);
    canvas::main_buffer = doc;
    host.Install();
    picture_hooks().stop_alert = [](short id) { alerts->push_back(id); };
  }
  void TearDown() override {
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    canvas::main_buffer = nullptr;
    delete doc;
    release_undo_vector();
    alerts = nullptr;
  }
  // Ink above the threshold over the layer's top-left 4 x 4 pixels.
  static void ink_corner(liquid_ink_layer* l) {
    const std::vector<uint32_t> high(4, Bits(1.0f)), colour(4, 0x00204060);
    for (short y = 0; y < 4; ++y) {
      l->depth_db->pb_put(y, 0, 4, high.data());
      l->mask_db->pb_put(y, 0, 4, colour.data());
    }
  }

  TestHost host;
  std::vector<short> seen;
  canvas* doc = nullptr;
  ScopedRestore<StrokesState> keep_strokes{strokes_state};
  ScopedRestore<PictureHooks> keep_hooks{picture_hooks()};
};

TEST_F(LiquidInkLayer, ALayerForPaintingCoversTheCanvasAndItsMargin) {
  liquid_ink_layer* l = liquid_ink_layer::Create(doc, false);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->width, 720) << "500 + 2 x 50, in whole tiles";
  EXPECT_EQ(l->height, 480);
  EXPECT_EQ(l->origin_h, -50);
  EXPECT_EQ(l->origin_v, -50);
  EXPECT_EQ(doc->first_member(), l);
  EXPECT_TRUE(kind_of(l).medium == LayerMedium::kLiquidInk);
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 308);
  EXPECT_EQ(l->threshold, 0.0f);
  EXPECT_EQ(l->amount, 0.0f);
  EXPECT_EQ(l->depth_db->GetPixel(5, 5), kNoInkDepth);
  // The shading record: 0.3, 0.7 and 0, and the same as 4.12 fixed point at byte 24.
  uint8_t want[44] = {};
  const float head[3] = {0.3f, 0.7f, 0.0f};
  std::memcpy(want, head, sizeof head);
  const int16_t fixed[3] = {1229, 2867, 0};
  std::memcpy(want + 24, fixed, sizeof fixed);
  EXPECT_EQ(std::memcmp(&l->shading, want, sizeof want), 0);
  EXPECT_GE(liquid_ink_layer::gRowSize, long(l->width) + 1);
  EXPECT_NE(liquid_ink_layer::gSoftenBuf, nullptr);
  EXPECT_EQ(liquid_ink_layer::gSoftenBufSize, 30000);
}

TEST_F(LiquidInkLayer, ALayerWithoutItsRowsIsNeitherInsertedNorRecorded) {
  strokes_state.refuse_ink_buffers = true;
  liquid_ink_layer::gRowSize = 0;
  EXPECT_EQ(liquid_ink_layer::Create(doc, false), nullptr);
  EXPECT_FALSE(doc->has_members());
  EXPECT_EQ(top_undo_frame(doc), nullptr);
  EXPECT_EQ(seen, std::vector<short>{11});
  EXPECT_EQ(liquid_ink_layer::gRowVal1, nullptr) << "all the shared rows let go";
  EXPECT_EQ(liquid_ink_layer::gSoftenBuf, nullptr);
}

TEST_F(LiquidInkLayer, TheSharedRowsOnlyGrow) {
  liquid_ink_layer* wide = liquid_ink_layer::Create(10, 600, 0xFF000000);
  liquid_ink_layer* narrow = liquid_ink_layer::Create(10, 100, 0xFF000000);
  ASSERT_TRUE(wide && narrow);
  ASSERT_TRUE(wide->assure_private_buffers());
  const long grown = liquid_ink_layer::gRowSize;
  EXPECT_EQ(grown, long(wide->width) + 1);
  ASSERT_TRUE(narrow->assure_private_buffers());
  EXPECT_EQ(liquid_ink_layer::gRowSize, grown);
  // Drawing the wide one again in full reads every row through them.
  ink_corner(wide);
  wide->m2d_draw_R(nullptr);
  dispose_picture_scrap(wide);
  dispose_picture_scrap(narrow);
}

TEST_F(LiquidInkLayer, EveryInkLayerIsDrawnAgainThoseInGroupsToo) {
  liquid_ink_layer* top = liquid_ink_layer::Create(doc, false);
  ASSERT_NE(top, nullptr);
  auto* group = new cruiser_group;
  group->kind = kind_with(&LayerKind::group);
  insqueue(doc->members.prev, group);
  liquid_ink_layer* inner = liquid_ink_layer::Create(40, 40, 0xFF000000);
  ASSERT_NE(inner, nullptr);
  inner->bounds = Rect{0, 0, 40, 40};
  insqueue(&group->members, inner);
  for (liquid_ink_layer* l : {top, inner}) ink_corner(l);
  recompute_all_liquid_ink_layers();
  for (liquid_ink_layer* l : {top, inner}) {
    EXPECT_EQ(l->color_db->GetPixel(1, 1), 0x00204060u) << "inked: opaque ink colour";
    EXPECT_EQ(l->color_db->GetPixel(10, 10) >> 24, 0xFFu) << "no ink: transparent";
  }
}

TEST_F(LiquidInkLayer, CommittingLeavesAnImageLayerOfTheVisibleImage) {
  liquid_ink_layer* l = liquid_ink_layer::Create(doc, false);
  ASSERT_NE(l, nullptr);
  ink_corner(l);
  l->m2d_draw_R(nullptr);
  ASSERT_TRUE(init_operations_undo(1));
  ASSERT_TRUE(l->Commit());
  auto* copy = static_cast<layer*>(doc->first_member());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(static_cast<cruiser*>(copy), static_cast<cruiser*>(l));
  EXPECT_EQ(copy->kind, kind_with(&LayerKind::layer_mask_on_pixels)) << "an image layer";
  EXPECT_EQ(copy->color_db->GetPixel(1 + copy->content_top, 1 + copy->content_left) & 0xFFFFFF, 0x204060u);
  EXPECT_FALSE(copy->depth_db.valid()) << "the ink height stays behind";
  EXPECT_FALSE(copy->mask_db.valid()) << "and so does the ink colour";
}

TEST_F(LiquidInkLayer, TheScratchPadPaintsOnTheInkLayerItHas) {
  doc->is_scratch_pad = true;
  liquid_ink_layer* first = liquid_ink_layer::Create(doc, false);
  ASSERT_NE(first, nullptr);
  undo_stack_entry* frame = top_undo_frame(doc);
  EXPECT_EQ(liquid_ink_layer::Create(doc, true), first) << "the one it has";
  EXPECT_EQ(top_undo_frame(doc), frame) << "no undo step for it";
  EXPECT_EQ(first->next, &doc->members) << "no second layer";
  EXPECT_EQ(first->prev, &doc->members);
  doc->is_scratch_pad = false;
  liquid_ink_layer* second = liquid_ink_layer::Create(doc, false);
  EXPECT_NE(second, first) << "a document gets a new one each time";
}

TEST_F(LiquidInkLayer, ALayerOverARectangleForReadingAndCopying) {
  const Rect r{-20, 30, 100, 290};
  struct Case {
    const char* what;
    bool with_doc;
    const Rect* over;
    Rect bounds;
    short height, width;
  } const kCases[] = {
      {"a rectangle", true, &r, r, 240, 480},
      {"a rectangle without a document", false, &r, r, 240, 480},
      {"the canvas's bounds", true, nullptr, Rect{0, 0, 300, 500}, 480, 720},
  };
  for (auto const& c : kCases) {
    liquid_ink_layer* l = liquid_ink_layer::Create(c.with_doc ? doc : nullptr, c.over);
    ASSERT_NE(l, nullptr) << c.what;
    EXPECT_TRUE(kind_of(l).medium == LayerMedium::kLiquidInk) << c.what;
    EXPECT_EQ(l->bounds.top, c.bounds.top) << c.what;
    EXPECT_EQ(l->bounds.left, c.bounds.left) << c.what;
    EXPECT_EQ(l->bounds.bottom, c.bounds.bottom) << c.what;
    EXPECT_EQ(l->bounds.right, c.bounds.right) << c.what;
    EXPECT_EQ(l->origin_v, c.bounds.top) << c.what << ": its store starts at the rectangle";
    EXPECT_EQ(l->origin_h, c.bounds.left) << c.what;
    EXPECT_EQ(l->height, c.height) << c.what << ": whole tiles";
    EXPECT_EQ(l->width, c.width) << c.what;
    EXPECT_EQ(l->depth_db->GetPixel(5, 5), kNoInkDepth) << c.what;
    EXPECT_GE(liquid_ink_layer::gRowSize, long(l->width) + 1) << c.what << ": its rows are had";
    EXPECT_FALSE(doc->has_members()) << c.what << ": not inserted";
    EXPECT_EQ(top_undo_frame(doc), nullptr) << c.what << ": nor recorded";
    dispose_picture_scrap(l);
  }
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(liquid_ink_layer::Create(nullptr, nullptr), nullptr) << "neither a rectangle nor a document";
  strokes_state.refuse_ink_buffers = true;
  liquid_ink_layer::gRowSize = 0;
  EXPECT_EQ(liquid_ink_layer::Create(doc, &r), nullptr) << "without its rows";
  EXPECT_EQ(seen, std::vector<short>{11});
}

// The visible image follows the ink planes when they change other than by painting.
class InkUpkeep : public LiquidInkLayer {
 protected:
  void SetUp() override {
    LiquidInkLayer::SetUp();
    ink = liquid_ink_layer::Create(doc, false);
    ASSERT_NE(ink, nullptr);
    done_with_undo();
  }
  // Ink laid over the layer's top-left 4 x 4 pixels in an undo step of its own, as a stroke lays
  // it: the ink planes' tiles saved, the visible image drawn from them afterwards.
  void paint_corner() {
    ASSERT_TRUE(init_floating_undo(doc, ink, false, 1, nullptr));
    uint8_t saving = 1;
    host.context.main_drawing_undo = &saving;
    host.main_drawing_buffer = doc;
    host.functions.touch_tile = touch_tile;
    host.Install();
    tileinfo first;
    first.width = first.height = kTileSide;
    for (picture_database* plane : {&ink->depth_db, &ink->mask_db})
      ASSERT_TRUE(save_plane_tile_for_undo(ink, *plane, &first));
    ink_corner(ink);
    const Rect corner{0, 0, 4, 4};
    ink->m2d_draw_R(&corner);
    done_with_undo();
    host.context.main_drawing_undo = nullptr;
    host.Install();
  }
  uint32_t shown() const { return ink->color_db->GetPixel(1, 1); }

  liquid_ink_layer* ink = nullptr;
  ScopedHook<void (*)(picture*, Rect const*)> redraws{picture_hooks().redraw_media_layer, redraw_media_layer};
};

TEST_F(InkUpkeep, UndoAndRedoShowTheInkTheyTakeBackAndBringAgain) {
  paint_corner();
  ASSERT_EQ(shown(), 0x00204060u);
  undo(false);
  EXPECT_EQ(ink->depth_db->GetPixel(1, 1), kNoInkDepth) << "the ink taken back";
  EXPECT_EQ(shown() >> 24, 0xFFu) << "and no longer shown";
  redo();
  EXPECT_EQ(shown(), 0x00204060u) << "redone: shown again";
}

TEST_F(InkUpkeep, AFilledRectangleAndGrownStoresDrawTheImageAgain) {
  paint_corner();
  ASSERT_EQ(shown(), 0x00204060u);
  const Rect filled{0, 0, 2, 2};
  ASSERT_TRUE(fill_picture_rect(ink, &filled, 0x00FF0000, false, false));
  EXPECT_EQ(ink->color_db->GetPixel(0, 0) >> 24, 0xFFu) << "the filled ink is gone from the image";
  EXPECT_EQ(ink->color_db->GetPixel(2, 2), 0x00204060u) << "the ink beside it stays";

  // The layer moved past the document's right edge: its stores grow by a tile column there, and
  // the ink's edge at the old last column is drawn against the new empty one.
  ink_corner(ink);
  ink->m2d_draw_R(nullptr);
  ink->threshold = 5;  // the ink now lies below the edge: an image drawn again shows none
  ink->floating = 1;   // its stores follow where it lies
  ink->origin_h = short(doc->width - ink->width + 20);
  ink->bounds = Rect{ink->origin_v, ink->origin_h, short(ink->origin_v + 4), short(ink->origin_h + 4)};
  const short before = ink->width;
  normalize_orphan_layer_border(ink, doc->height, doc->width);
  ASSERT_GT(ink->width, before) << "the stores grew";
  EXPECT_EQ(shown() >> 24, 0xFFu) << "the image was drawn again";
}

}  // namespace
