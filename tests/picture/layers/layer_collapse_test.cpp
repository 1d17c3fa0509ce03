// Collapsing groups: the collapsed layer shows what the group showed, it takes the group's place and
// name in one undoable step, groups holding watercolour are refused, an object that cannot be drawn
// leaves the group as it was, and the layer-mask cache is built and destroyed with the same drawing.
#include <vector>

#include "picture/model/GroupBounds.h"
#include "picture/tree/LayerCollapse.h"
#include "picture/tree/LayerCollapseHooks.h"
#include "picture/tree/LayerMaskCache.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "tree_fixture.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

// Treats a document as floating exactly when it has a current layer, so set_floating_picture is
// all a test needs to switch that state; a null document counts as not floating.
LayerSelectionHooks current_layer_floats() {
  LayerSelectionHooks h;
  h.is_floating = [](canvas* doc) { return doc && doc->current_layer != nullptr; };
  return h;
}

class LayerCollapseTest : public UndoTest {
 protected:
  // Reads the document's composite one row at a time into a row-major vector: the pixel at
  // document (v, h) lands at index (v - top) * cols + (h - left). composite_start runs once,
  // before the first row is read.
  std::vector<uint32_t> composite(int top, int left, int rows, int cols) {
    std::vector<uint32_t> all(size_t(rows * cols));
    composite_start();
    for (int v = 0; v < rows; ++v)
      pb_get_composited(doc, short(top + v), short(left), short(cols), all.data() + v * cols, false);
    return all;
  }
  // Returns the layer it was given so that naming can be nested inside the member lists passed to
  // group and fill.
  layer* named(layer* l, char const* n) {
    l->name = TKVStringUTF8(n);
    return l;
  }
  ScopedHook<LayerSelectionHooks> selection_{layer_selection_hooks(), current_layer_floats()};
};

// Compares the document's pixels before and after a collapse, then undoes it. Partial transparency
// and a reduced opacity on A, with B overlapping it, make the merge do real blending instead of
// plain copying.
TEST_F(LayerCollapseTest, TwoLayersCollapseToOneShowingTheSameComposite) {
  layer* a = named(make_layer(10, 10, 40, 50, 0x80FF0000), "A");  // half transparent red
  a->opacity = 40000;
  layer* b = named(make_layer(30, 20, 30, 30, 0x000000FF), "B");
  b->layer_composite_method = 0;
  cruiser_group* g = group("G", {a, b});
  g->selected = true;
  fill(doc, {named(make_layer(0, 0, 100, 100, 0x0000FF00), "Under"), g});
  set_floating_picture(doc, g);
  // Has to be read before the collapse, since the group's members are replaced by a single layer
  // afterwards.
  std::vector<uint32_t> const before = composite(0, 0, 80, 80);

  ASSERT_TRUE(init_operations_undo(136));
  // Counted after the frame is opened, so an unchanged count later means the collapse added its
  // records to this frame and opened none of its own.
  int const frames = countqueue(&doc->undo_list);
  ASSERT_TRUE(collapse_group(g));
  EXPECT_EQ(shape_of(doc), "Under G");
  cruiser* collapsed = find(doc, "G");
  ASSERT_NE(collapsed, nullptr);
  EXPECT_EQ(collapsed->kind, kCruiserImageLayer);
  EXPECT_EQ(doc->current_layer, collapsed);
  // The bounds are the union of both members: A spans rows 10 to 50 and columns 10 to 60, B rows
  // 30 to 60 and columns 20 to 50, which gives 10, 10, 60, 60.
  EXPECT_EQ(collapsed->bounds.top, 10);
  EXPECT_EQ(collapsed->bounds.left, 10);
  EXPECT_EQ(collapsed->bounds.bottom, 60);
  EXPECT_EQ(collapsed->bounds.right, 60);
  // A's opacity of 40000 is already worked into the merged pixels, so the result must be fully
  // opaque as a layer or it would be applied twice.
  EXPECT_EQ(static_cast<layer*>(collapsed)->opacity, 65535);
  EXPECT_EQ(countqueue(&doc->undo_list), frames) << "recorded in the open frame";
  std::vector<uint32_t> const after = composite(0, 0, 80, 80);
  int differing = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    // Channels are compared separately because an off-by-one in a high byte would look like a huge
    // difference between whole pixel words.
    for (int shift : {0, 8, 16, 24}) {
      int const x = int(before[i] >> shift & 0xFF), y = int(after[i] >> shift & 0xFF);
      if (std::abs(x - y) > 1) ++differing;  // rounding of a two-step blend may differ by one
    }
  }
  EXPECT_EQ(differing, 0);
  expect_tree_consistent(doc);
  undo(false);
  // A single undo brings back the group along with both members in their old order.
  EXPECT_EQ(shape_of(doc), "Under G(A B)");
  expect_tree_consistent(doc);
}

// Checks the refusal for a direct member and for one nested a group deeper, and that a group is
// refused as well when the document has no current layer.
TEST_F(LayerCollapseTest, GroupsHoldingWatercolourAtAnyDepthAreRefused) {
  auto watercolour = [](char const* n) {
    layer* l = leaf(n);
    l->kind = kCruiserWatercolour;
    return l;
  };
  struct Case {
    char const* what;
    cruiser_group* group;
    bool current;
    bool expected;
  };
  Case const cases[] = {
      {"plain layers", group("G1", {leaf("a"), leaf("b")}), true, true},
      {"a watercolour member", group("G2", {leaf("a"), watercolour("w")}), true, false},
      {"a watercolour member of a member group", group("G3", {group("inner", {watercolour("w")})}), true,
       false},
      {"no current layer", group("G4", {leaf("a")}), false, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // fill appends, so groups from earlier cases stay in the document; the checks after the loop
    // rely on that to find "a" and to reuse G1.
    fill(doc, {c.group});
    set_floating_picture(doc, c.current ? c.group : nullptr);
    EXPECT_EQ(collapsable_group(c.group), c.expected);
  }
  // Without a group the current layer is asked about, which must itself be a group.
  set_floating_picture(doc, find(doc, "a"));
  // A null argument falls back on the current layer, here a plain leaf, which is not a group.
  EXPECT_FALSE(collapsable_group(nullptr));
  set_floating_picture(doc, cases[0].group);
  EXPECT_TRUE(collapsable_group(nullptr));
}

// Pairs a drawable layer with a shape that has no engine, so the failure comes after the group has
// passed as an ordinary one. Tree, current layer, undo records and cache state must all come out
// unchanged.
TEST_F(LayerCollapseTest, AnObjectThatCannotBeDrawnLeavesTheGroupInPlace) {
  auto* s = new cruiser;
  s->kind = kCruiserShape;
  s->name = TKVStringUTF8("S");
  s->bounds = {0, 0, 10, 10};
  layer* l = make_layer(0, 0, 10, 10, 0x00FFFFFF);
  l->name = TKVStringUTF8("L");
  cruiser_group* g = group("G", {l, s});
  fill(doc, {g});
  set_floating_picture(doc, g);
  ASSERT_TRUE(init_operations_undo(136));
  undo_stack_entry* frame = top_undo_frame(doc);
  // Taken with the frame already open, to show that a failed collapse leaves no stray records in
  // it.
  int const records = countqueue(&frame->records);
  // No shape engine installed: the shape cannot be rasterised.
  EXPECT_FALSE(collapse_group(g));
  EXPECT_EQ(log.alerts, std::vector<short>{11});
  EXPECT_EQ(shape_of(doc), "G(L S)");
  EXPECT_EQ(countqueue(&frame->records), records);
  EXPECT_EQ(doc->current_layer, g);
  EXPECT_EQ(collapse_group_2(g), nullptr);
  // The cache is built from the same drawing, so it fails on the same shape, and the group keeps a
  // null cache that is still marked dirty.
  EXPECT_EQ(create_lm_cache(g), nullptr);
  EXPECT_EQ(g->cached_picture, nullptr);
  EXPECT_TRUE(g->GetCacheDirty());
}

TEST_F(LayerCollapseTest, CountingObjectsAndTheProgressThatFollowsThem) {
  // Static so that the captureless lambda below can reach it; it is cleared first because its
  // contents would outlive one run of the test.
  static std::vector<float> fractions;
  fractions.clear();
  ScopedHook progress(picture_hooks().progress_fraction, [](float f) {
    fractions.push_back(f);
    return false;
  });
  // Stands in for the shape engine and yields two rasters, a fill and a stroke, whose different
  // colours show which one ends on top.
  ScopedHook rasterize(layer_collapse_hooks().rasterize_item, [](cruiser*, layer* rasters[2], int* count) {
    rasters[0] = make_layer(0, 0, 4, 4, 0x00000011);
    rasters[1] = make_layer(0, 0, 4, 4, 0x00000022);
    *count = 2;
    return RasterOutcome::kMade;
  });
  // Must agree with the number of rasters above, or the progress fractions would not end at
  // exactly 1.
  ScopedHook count(layer_collapse_hooks().count_objects, [](cruiser*) { return short(2); });
  auto* s = new cruiser;
  s->kind = kCruiserShape;
  s->bounds = {0, 0, 4, 4};
  // A layer (1), a shape's fill and stroke (2), an image layer holding a member (1 + 1), and a
  // member group holding a layer (1): six objects.
  cruiser_group* g = group("G", {make_layer(0, 0, 4, 4, 0), s, holder("H", {make_layer(2, 2, 4, 4, 0)}),
                                 group("inner", {make_layer(20, 30, 5, 5, 0)})});
  // Shrinks H to the single pixel (0, 0). Its member starts at (2, 2) and the inner group's layer
  // at (20, 30), which leaves the shape visible at (1, 1).
  static_cast<layer*>(find(g, "H"))->bounds = {0, 0, 1, 1};
  fill(doc, {g});
  set_floating_picture(doc, g);
  // Returns the object count and also refreshes the group's bounds: the inner layer at (20, 30), 5
  // by 5, pushes them to 20 + 5 = 25 and 30 + 5 = 35.
  EXPECT_EQ(collapsed_group_rect(g), 6);
  EXPECT_EQ(g->bounds.bottom, 25);
  EXPECT_EQ(g->bounds.right, 35);
  ASSERT_TRUE(init_operations_undo(136));
  ASSERT_TRUE(collapse_group(g));
  ASSERT_EQ(fractions.size(), 6u);
  EXPECT_FLOAT_EQ(fractions.front(), 1.0f / 6.0f);
  EXPECT_FLOAT_EQ(fractions.back(), 1.0f);
  // The shape's second raster was merged over its first (at (1, 1) nothing later covers it).
  cruiser* collapsed = doc->first_member();
  // get_pixel takes coordinates within the layer's own picture, so the origin is subtracted from
  // the document position (1, 1).
  EXPECT_EQ(get_pixel(static_cast<layer*>(collapsed), kColourPlane, 1 - collapsed->origin_v,
                      1 - collapsed->origin_h),
            0x00000022u);
}

TEST_F(LayerCollapseTest, WhatNeedsCommitting) {
  layer* reference = leaf("ref");
  // The kind stays that of an image layer; these two fields alone make the item need committing.
  reference->floating = 1;
  reference->reference_kind = 1;
  auto kind = [](unsigned short k) {
    layer* l = leaf("k");
    l->kind = k;
    return l;
  };
  struct Case {
    char const* what;
    cruiser* item;
    bool expected;
  };
  Case const cases[] = {
      {"nothing", nullptr, false},
      {"an image layer", leaf("img"), false},
      {"a floating reference layer", reference, true},
      {"a shape", kind(kCruiserShape), true},
      {"a plug-in layer", kind(kCruiserPlugin), true},
      {"a watercolour layer", kind(kCruiserWatercolour), true},
      {"a liquid-ink layer", kind(kCruiserLiquidInk), true},
      {"text", kind(kCruiserText), true},
      {"a group of image layers", group("g", {leaf("a"), group("h", {leaf("b")})}), false},
      {"a group holding text deep down", group("g", {leaf("a"), group("h", {kind(kCruiserText)})}), true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(group_needs_commit(c.item), c.expected);
    // The items were never put into a document, so the loop disposes of them itself.
    if (c.item) dispose_cruiser(c.item);
  }
}

TEST_F(LayerCollapseTest, TheMaskCacheOfAGroupHoldsItsDrawingAndAnImageLayerNeedsNone) {
  layer* plain = make_layer(0, 0, 8, 8, 0x00123456);
  fill(doc, {plain});
  // An image layer serves as its own mask picture: the call returns the layer and stores no cache
  // on it.
  EXPECT_EQ(create_lm_cache(plain), plain);
  EXPECT_EQ(plain->cached_picture, nullptr);

  cruiser_group* g = group("G", {make_layer(5, 6, 10, 10, 0x00ABCDEF)});
  g->selected = true;
  fill(doc, {g});
  compute_group_rect(g);
  // Set beforehand so that the check after the call can tell whether the flag survived the
  // drawing.
  g->view_mask = true;
  picture* cache = create_lm_cache(g);
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(g->cached_picture, cache);
  EXPECT_FALSE(g->GetCacheDirty());
  EXPECT_TRUE(g->view_mask) << "restored after drawing";
  EXPECT_EQ(cache->bounds.top, 5);
  EXPECT_EQ(cache->bounds.left, 6);
  EXPECT_TRUE(cache->selected);
  EXPECT_EQ(name_of(cache), "G");
  EXPECT_EQ(get_pixel(cache, kColourPlane, 5 - cache->origin_v, 6 - cache->origin_h), 0x00ABCDEFu);
  // One row above the member's first row, so the cache must be fully transparent there.
  EXPECT_EQ(get_pixel(cache, kColourPlane, 4 - cache->origin_v, 6 - cache->origin_h), 0xFF000000u);
  destroy_lm_cache(g);
  EXPECT_EQ(g->cached_picture, nullptr);
  EXPECT_TRUE(g->GetCacheDirty());
}

}  // namespace
}  // namespace picturetest
