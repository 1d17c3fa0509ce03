// The layer commands' row of the subsystem table: wet-media layers duplicate through the maker it
// installs, with their planes and settings, and the delete command takes the current layer; the
// layers palette's delete button records its step.
#include <gtest/gtest.h>

#include <string>

#include "app/base/AppContext.h"
#include "app/hooks/LayerHooks.h"
#include "picture/tree/LayerCollapseHooks.h"
#include "picture/hooks/LayerCopyHooks.h"
#include "picture/tree/LayerDuplicate.h"
#include "picture/commands/LayerDelete.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/UndoFrame.h"
#include "picture/hooks/LayerControlHooks.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/model/UndoRedo.h"
#include "raster/RIP.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/StreamHelpers.h"
#include "strokes/MediaLayers.h"
#include "picture/picture_test_support.h"

namespace {

using picturetest::get_pixel;
using picturetest::set_pixel;

class LayerHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(init_undo_vector(kUndoPoolCapacity));
    doc = picturetest::make_document(100, 100, 0x00FFFFFF);
    std::string error;
    ASSERT_TRUE(app::connectLayerCommands(context, error)) << error;
  }
  void TearDown() override {
    canvas::main_buffer = nullptr;
    delete doc;
    release_undo_vector();
  }
  template <typename MediaLayer>
  MediaLayer* placed(MediaLayer* l) {
    l->bounds = {20, 30, 30, 40};
    l->origin_v = 20;
    l->origin_h = 30;
    l->name = TKVStringUTF8("Wet");
    return l;
  }

  ScopedHook<LayerCopyHooks> copy_{layer_copy_hooks(), LayerCopyHooks{}};
  ScopedHook<LayerCollapseHooks> collapse_{layer_collapse_hooks(), LayerCollapseHooks{}};
  ScopedHook<LayerCommandHooks> commands_{layer_command_hooks(), LayerCommandHooks{}};
  ScopedHook<LayerControlHooks> controls_{layer_control_hooks(), LayerControlHooks{}};
  ScopedHook<LayerSelectionHooks> selection_{layer_selection_hooks(), LayerSelectionHooks{}};
  app::AppContext context;
  canvas* doc = nullptr;
};

TEST_F(LayerHooksTest, WetLayersDuplicateWithTheirPlanesAndSettings) {
  auto* wet = placed(water_color_layer::Create(10, 10, 0xFF000000));
  ASSERT_NE(wet, nullptr);
  set_pixel(wet, kColourPlane, 3, 4, 0x00123456);
  set_pixel(wet, kWetPlane, 3, 4, 0x11223344);
  auto* copy = dynamic_cast<layer*>(duplicate_cruiser(wet, nullptr));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->kind, kCruiserWatercolour);
  EXPECT_TRUE(copy->plane_valid(kWetPlane));
  EXPECT_TRUE(copy->plane_valid(kDepthPlane));
  // The same document position holds the same paint.
  EXPECT_EQ(get_pixel(copy, kColourPlane, 23 - copy->origin_v, 34 - copy->origin_h), 0x00123456u);
  EXPECT_EQ(get_pixel(copy, kWetPlane, 23 - copy->origin_v, 34 - copy->origin_h), 0x11223344u);
  EXPECT_EQ(copy->bounds.top, 20);
  EXPECT_EQ(copy->bounds.left, 30);
  dispose_picture_scrap(copy);
  dispose_picture_scrap(wet);

  auto* ink = placed(liquid_ink_layer::Create(10, 10, 0xFF000000));
  ASSERT_NE(ink, nullptr);
  ink->threshold = 0.25f;
  ink->amount = 0.75f;
  auto* ink_copy = dynamic_cast<liquid_ink_layer*>(duplicate_cruiser(ink, nullptr));
  ASSERT_NE(ink_copy, nullptr);
  EXPECT_EQ(ink_copy->threshold, 0.25f);
  EXPECT_EQ(ink_copy->amount, 0.75f);
  dispose_picture_scrap(ink_copy);
  dispose_picture_scrap(ink);
}

// The layers palette's delete takes the current layer; the Delete key, with no selection to empty,
// takes it too.
TEST_F(LayerHooksTest, TheDeleteCommandTakesTheCurrentLayer) {
  auto remove = layer_command_hooks().do_pixel_delete;
  ASSERT_NE(remove, nullptr);
  for (bool layersOnly : {true, false}) {
    layer* l = picturetest::make_layer(0, 0, 4, 4, 0);
    insqueue(doc->members.prev, l);
    set_floating_picture(doc, l);
    remove(doc, layersOnly, false);
    EXPECT_FALSE(doc->has_members()) << layersOnly;
    EXPECT_EQ(top_undo_frame(doc)->kind, kUndoLayerRemoved) << layersOnly;
  }
}

// The button deletes the current layer as the Delete key does, and records the step as the
// button's ("delete_btn": flag 1).
TEST_F(LayerHooksTest, TheDeleteButtonRecordsItsStep) {
  layer* l = picturetest::make_layer(0, 0, 4, 4, 0);
  insqueue(doc->members.prev, l);
  set_floating_picture(doc, l);
  canvas::main_buffer = doc;
  const SessionChannelPtr recording = open_memory_writer(true);
  delete_btn_proc(false);
  EXPECT_FALSE(doc->has_members());
  const Bytes bytes = bytes_of(*recording);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0, 49, 0, 1}));
}

}  // namespace
