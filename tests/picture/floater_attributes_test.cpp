// The attributes the layer controls give layers and shapes, the opacity value the controls share,
// and the layers model's merge mode and visibility: what each changes, and what undo gives back.
#include <string>
#include <utility>
#include <vector>

#include "picture/FloaterAttributes.h"
#include "picture/LayersModel.h"
#include "picture/Shape.h"
#include "tree_fixture.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

class FloaterAttributes : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    pixels = add(doc, make_layer(10, 20, 8, 8, 0xFF00FF00));
    pixels->opacity = 40000;
    outline = add(doc, new shape);
    HostLog::updates.clear();
  }
  layer* pixels = nullptr;
  shape* outline = nullptr;
};

TEST_F(FloaterAttributes, OpacityIsClampedAndUndone) {
  struct Case {
    long value;
    uint16_t stored;
  };
  for (Case c : {Case{65536, 65535}, Case{32768, 32768}, Case{-5, 0}, Case{70000, 65535}}) {
    const uint16_t before = pixels->opacity;
    new_opacity_value(pixels, c.value);
    EXPECT_EQ(pixels->opacity, c.stored) << c.value;
    undo(false);
    EXPECT_EQ(pixels->opacity, before) << "undo gives back the opacity it had";
    new_opacity_value(pixels, c.value);
  }
  new_opacity_value(outline, 16384);
  EXPECT_EQ(outline->fill_opacity, 16384);
  EXPECT_EQ(outline->stroke_opacity, 16384);

  cruiser_group* g = add(doc, group("g", {}));
  const auto frames = stacks(doc);
  new_opacity_value(g, 100);
  new_opacity_value(nullptr, 100);
  EXPECT_EQ(stacks(doc), frames) << "a group has no opacity of its own: no frame";
}

TEST_F(FloaterAttributes, FeatherIsRecordedOnlyWhenAsked) {
  pixels->feather = 3 * 65536;
  new_feather_value(pixels, 10 * 65536, false);
  EXPECT_EQ(pixels->feather, 10 * 65536);
  EXPECT_EQ(stacks(doc).first, 0);
  new_feather_value(pixels, 20 * 65536, true);
  EXPECT_EQ(pixels->feather, 20 * 65536);
  undo(false);
  EXPECT_EQ(pixels->feather, 10 * 65536);
}

TEST_F(FloaterAttributes, LineWidthGoesToTheShape) {
  new_linewidth_value(outline, 5 * 65536 + 32768);
  EXPECT_EQ(outline->stroke_width, 5 * 65536 + 32768);
  new_linewidth_value(nullptr, 1);
}

TEST_F(FloaterAttributes, ChangingAnItemMovesItAndItsMembers) {
  layer* member = make_layer(0, 0, 4, 4, 0);
  cruiser_group* g = add(doc, group("g", {member}));
  g->bounds = {0, 0, 4, 4};
  const Rect memberBefore = member->bounds;
  const short gh = g->origin_h, gv = g->origin_v;
  const unsigned char name[] = "\x04Sky!";
  change_float_item(g, name, 3, -2, 9);
  EXPECT_EQ(name_of(g), "Sky!");
  EXPECT_EQ(g->origin_h, gh - 2);
  EXPECT_EQ(g->origin_v, gv + 3);
  EXPECT_EQ(member->bounds.top, memberBefore.top + 3);
  EXPECT_EQ(member->bounds.left, memberBefore.left - 2);
  EXPECT_EQ(member->bounds.bottom, memberBefore.bottom + 3);
  EXPECT_EQ(member->bounds.right, memberBefore.right - 2);

  // A pixel layer takes the method even without a move.
  const Rect before = pixels->bounds;
  change_float_item(pixels, nullptr, 0, 0, 11);
  EXPECT_EQ(pixels->layer_composite_method, 11);
  EXPECT_EQ(pixels->bounds.top, before.top);
  EXPECT_EQ(pixels->bounds.left, before.left);
  // The list redraws every time and the document counts as changed.
  EXPECT_EQ(HostLog::updates, (std::vector<short>{192, 192}));
  EXPECT_TRUE(doc->changed);
}

TEST_F(FloaterAttributes, TheSharedOpacityAnswersOnlyWhenSet) {
  static int responses = 0;
  responses = 0;
  FloaterOpacity& opacity = floater_opacity();
  ScopedHook response(
      opacity.on_change, +[] { ++responses; });
  opacity = 1000;
  EXPECT_EQ(long(opacity), 1000);
  EXPECT_EQ(responses, 0) << "assignment is silent";
  *opacity.address() = 2000;
  EXPECT_EQ(long(opacity), 2000) << "a slider writes through the address";
  opacity.Set(3000);
  EXPECT_EQ(long(opacity), 3000);
  EXPECT_EQ(responses, 1);

  // Re-syncing the controls shows the current layer's opacity, full opacity as 1.0.
  set_floating_picture(doc, pixels);
  pixels->opacity = 65535;
  flo_reset(true);
  EXPECT_EQ(long(opacity), 65536);
  pixels->opacity = 32768;
  flo_reset(true);
  EXPECT_EQ(long(opacity), 32768);
  EXPECT_EQ(responses, 1) << "re-syncing does not answer back";
}

TEST(MergeMode, KeysFollowTheCompositeMethod) {
  static std::vector<short> heard;
  heard.clear();
  MergeModeDataSource::reset();
  ScopedHook listener(
      MergeModeDataSource::listener, +[](short method) { heard.push_back(method); });
  struct Case {
    short method;
    const char* key;
  };
  const Case cases[] = {{9, "alg_dissolve"}, {11, "alg_multiply"},      {2, "alg_opacity"},
                        {20, "alg_opacity"}, {1, "alg_dye_absorption"}, {19, "alg_difference"},
                        {-1, "alg_opacity"}};
  for (Case c : cases) {
    MergeModeDataSource::setMergeMode(c.method);
    EXPECT_EQ(MergeModeDataSource::mergeMode(), c.key) << c.method;
  }
  // Only a change is heard, with the method of the new key (2 and 20 have none of their own).
  EXPECT_EQ(heard, (std::vector<short>{9, 11, 0, 1, 19, 0}));
  EXPECT_EQ(MergeModeDataSource::methodOfKey("alg_screen"), 12);
  EXPECT_EQ(MergeModeDataSource::methodOfKey("nothing"), 0);
  MergeModeDataSource::reset();
}

TEST(LayersVisibility, TheBadgeHearsEachItem) {
  static std::vector<std::pair<cruiser*, bool>> heard;
  heard.clear();
  cruiser item;
  Layers::SetVisible(&item, false);  // nobody listens: nothing happens
  ScopedHook listener(
      Layers::visibility_listener, +[](cruiser* c, bool visible) { heard.emplace_back(c, visible); });
  Layers::SetVisible(&item, false);
  Layers::SetVisible(&item, true);
  Layers::SetVisible(nullptr, true);
  EXPECT_EQ(heard, (std::vector<std::pair<cruiser*, bool>>{{&item, false}, {&item, true}}));
}

}  // namespace
}  // namespace picturetest
