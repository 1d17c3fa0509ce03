// A liquid-ink layer made for painting (its size, margin, shading record and undo frame), one
// that cannot have its rows left out of the document, the shared rows that only grow, every ink
// layer of a document drawn again (those in groups too), and the commit to an image layer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ScopedRestore.h"
#include "TestHost.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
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

}  // namespace
