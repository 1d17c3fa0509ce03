// Which vector items must be rasterised for output, and the rasters attached to shapes meanwhile.
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "picture/records/Frisket.h"
#include "picture/model/Shape.h"
#include "picture/pixels/TemporaryRasters.h"
#include "picture/model/TextCruiser.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "tree_fixture.h"

using namespace picturetest;

namespace {

// Checks which items of a picture must go out as pixels, and how rasters are attached to shapes
// and dropped again. A fake rasteriser, installed through the shape hooks, reports through the
// globals below. Tests fill a fresh document, run the marking pass or a rasterising pass, then
// look at the mark bits, the returned counts and the floaters on the shapes. Rasterising only the
// needed shapes relies on marks from a marking pass run beforehand.
int rasterize_calls = 0;
bool rasterize_fails = false;
int text_conversions = 0;

// Stands in for the shape rasteriser: rasters of the shape's bounds, filled with a flat colour.
bool fake_rasterize(shape* s, layer** fill, layer** stroke) {
  ++rasterize_calls;
  if (rasterize_fails) return false;
  // Bounds are half open: {0, 0, 4, 6} gives 4 rows of 6 pixels, so row 3, column 5 is the last
  // pixel filled.
  short h = short(s->bounds.bottom - s->bounds.top), w = short(s->bounds.right - s->bounds.left);
  // Only the parts the shape draws get a raster; the other pointer stays as the caller set it, and
  // the call still succeeds. A stroke of width 0 counts as not drawn.
  if (s->filled()) *fill = make_layer(s->bounds.top, s->bounds.left, h, w, 0x00112233);
  if (s->stroked() && s->stroke_width > 0)
    *stroke = make_layer(s->bounds.top, s->bounds.left, h, w, 0x00445566);
  return true;
}

// The origin follows the top left corner of the bounds. Four points and a non-zero stroke width
// make the shape drawable; the "dot" and "thin" shapes below each lower one of them.
shape* make_shape(char const* n, Rect bounds, uint32_t flags) {
  auto* s = new shape;
  s->name = TKVStringUTF8(n);
  s->bounds = bounds;
  s->origin_v = bounds.top;
  s->origin_h = bounds.left;
  s->flags |= flags;
  s->point_count = 4;
  s->stroke_width = 65536;
  return s;
}

text_cruiser* make_text(char const* n, Rect bounds) {
  auto* t = new text_cruiser;
  t->name = TKVStringUTF8(n);
  t->bounds = bounds;
  return t;
}

bool marked(cruiser* c) { return (c->flags & kCruiserRasterizeMark) != 0; }

// TearDown runs before the members are destroyed, so the document is deleted while the hooks of
// the test are still installed.
class RasterTest : public ::testing::Test {
 protected:
  HostLog host_log;
  // Each test starts with the fake rasteriser and no text renderer; both are put back when it ends.
  ScopedHook<ShapeRendererHooks> shapes{shape_renderer_hooks(),
                                        ShapeRendererHooks{.rasterize = fake_rasterize}};
  ScopedHook<TextRendererHooks> texts{text_renderer_hooks(), TextRendererHooks{}};
  void SetUp() override {
    // Globals outlive a test: rasterize_fails left true by the failure test would make the fake
    // refuse in whichever test runs next.
    rasterize_calls = 0;
    rasterize_fails = false;
    text_conversions = 0;
    doc = make_document(50, 50, 0);
  }
  void TearDown() override { delete doc; }
  canvas* doc = nullptr;
};

TEST_F(RasterTest, TransparencyOfEachKindOfItem) {
  auto shape_with = [](uint32_t flags, uint16_t fill_op, uint16_t stroke_op) {
    auto* s = make_shape("s", {0, 0, 1, 1}, flags);
    s->fill_opacity = fill_op;
    s->stroke_opacity = stroke_op;
    return s;
  };
  // The shadow opacity matters only with a shadow method other than 0: the same 0.5 is expected to
  // count with method 1 and not with method 0.
  auto text_with = [](float op, short shadow, float shadow_op) {
    auto* t = make_text("t", {0, 0, 1, 1});
    t->text->opacity = op;
    t->text->shadow_method = shadow;
    t->text->shadow_opacity = shadow_op;
    return t;
  };
  // A new layer has opacity 0, which already counts as transparent. It is therefore raised first,
  // and set then changes the one property under test, which may be the opacity again.
  auto layer_with = [](void (*set)(layer*)) {
    auto* l = new layer;
    l->opacity = 65535;  // opaque, as the layer commands make layers
    set(l);
    return l;
  };
  struct Case {
    char const* name;
    cruiser* item;
    bool expected;
  };
  auto* hidden = new layer;
  hidden->flags |= kCruiserHidden;
  std::vector<Case> cases = {
      {"hidden", hidden, true},
      {"group", group("g", {}), false},
      {"opaque shape", shape_with(kCruiserFilled | kCruiserStroked, 65535, 65535), false},
      {"method 8 shape", shape_with(kCruiserFilled | (8u << 20), 65535, 65535), false},
      {"multiply shape", shape_with(kCruiserFilled | (11u << 20), 65535, 65535), true},
      {"translucent fill", shape_with(kCruiserFilled, 65534, 65535), true},
      {"translucent stroke", shape_with(kCruiserStroked, 65535, 100), true},
      {"translucent stroke not drawn", shape_with(kCruiserFilled, 65535, 100), false},
      {"opaque text", text_with(1.0f, 0, 0.5f), false},
      {"half text", text_with(0.5f, 0, 1.0f), true},
      {"translucent shadow", text_with(1.0f, 1, 0.5f), true},
      {"plain layer", layer_with([](layer*) {}), false},
      {"fresh layer (opacity 0)", new layer, true},
      {"item masked layer", layer_with([](layer* l) { l->use_mask = 1; }), true},
      {"background masked", layer_with([](layer* l) { l->background_mask = 1; }), true},
      {"translucent layer", layer_with([](layer* l) { l->opacity = 1; }), true},
      {"screen layer", layer_with([](layer* l) { l->layer_composite_method = 12; }), true},
      {"mask view", layer_with([](layer* l) { l->view_mask = true; }), true},
  };
  // These items belong to no document, so the loop disposes of each. EXPECT rather than ASSERT
  // lets it go on after a mismatch and reach the rest.
  for (auto const& c : cases) {
    EXPECT_EQ(cruiser_has_transparency(c.item), c.expected) << c.name;
    dispose_cruiser(c.item);
  }
}

// The last item of the list is the topmost. Marks spread downwards: translucent is marked for its
// own opacity, and under_marked, which shares the area {42, 2, 45, 5} with it, has to follow.
TEST_F(RasterTest, MarkingDecidesFromTheTopDown) {
  shape* free_shape = make_shape("free", {0, 0, 10, 10}, kCruiserFilled);
  shape* covered = make_shape("covered", {20, 20, 30, 30}, kCruiserFilled);
  shape* under_marked = make_shape("under", {40, 0, 45, 5}, kCruiserFilled);
  shape* translucent = make_shape("translucent", {42, 2, 48, 8}, kCruiserFilled);
  translucent->fill_opacity = 30000;
  auto* hidden = make_shape("hidden", {20, 20, 30, 30}, kCruiserFilled);
  // The mark is set beforehand to show that the pass clears it from a hidden item.
  hidden->flags |= kCruiserHidden | kCruiserRasterizeMark;
  // Covers the whole document and lies above free_shape, yet forces nothing below it to be
  // rasterised.
  auto* wet = leaf("wet", {0, 0, 50, 50});
  wet->kind = kCruiserWatercolour;
  text_cruiser* half = make_text("half", {0, 40, 5, 45});
  half->text->opacity = 0.5f;
  text_cruiser* shadowed = make_text("shadowed", {0, 30, 5, 35});
  shadowed->text->shadow_method = 2;
  layer* over = make_layer(25, 25, 10, 10, 0);  // overlaps "covered" only
  fill(doc, {free_shape, covered, under_marked, translucent, hidden, wet, half, shadowed, over});

  // The count returned is of items left without a mark: 9 in the document less 6 marked.
  short unmarked = mark_cruisers_needing_rasterization(doc, false);
  EXPECT_FALSE(marked(free_shape));
  EXPECT_TRUE(marked(covered));
  EXPECT_TRUE(marked(under_marked));  // a marked vector item above it overlaps it
  EXPECT_TRUE(marked(translucent));
  EXPECT_FALSE(marked(hidden));
  EXPECT_FALSE(marked(wet));
  EXPECT_TRUE(marked(half));
  EXPECT_TRUE(marked(shadowed));
  EXPECT_TRUE(marked(over));  // an image layer is rasterised unless it is a plain path cut-out
  EXPECT_EQ(unmarked, 3);     // free, hidden, wet
}

TEST_F(RasterTest, PlainLayerCutOutByAPathGoesOutAsVector) {
  layer* l = add(doc, make_layer(0, 0, 5, 5, 0));
  auto* path = new frisket;
  path->flags = kFrisketRendered;
  // The path owns its point store: one point, freed with the path.
  path->points = static_cast<int32_t*>(std::calloc(2, sizeof(int32_t)));
  insqueue(&l->friskets, path);
  EXPECT_EQ(mark_cruisers_needing_rasterization(doc, false), 1);
  EXPECT_FALSE(marked(l));
  // Opacity 100 out of 65535 makes the layer translucent, so the path no longer keeps it vector
  // and the unmarked count falls from 1 to 0.
  l->opacity = 100;
  EXPECT_EQ(mark_cruisers_needing_rasterization(doc, false), 0);
  EXPECT_TRUE(marked(l));
}

TEST_F(RasterTest, RastersAreMadeKeptAndReleased) {
  shape* filled = add(doc, make_shape("filled", {0, 0, 4, 6}, kCruiserFilled));
  shape* outline = add(doc, make_shape("outline", {10, 10, 12, 12}, kCruiserStroked));
  shape* thin = add(doc, make_shape("thin", {0, 0, 2, 2}, kCruiserStroked));
  thin->stroke_width = 0;
  shape* dot = add(doc, make_shape("dot", {0, 0, 2, 2}, kCruiserFilled));
  dot->point_count = 1;
  shape* hidden = add(doc, make_shape("hidden", {0, 0, 3, 3}, kCruiserFilled));
  hidden->flags |= kCruiserHidden;

  // Two, from filled and outline: a zero-width stroke, a single point and a hidden shape yield
  // none. Passing true as the second argument adds hidden shapes, which makes it three below.
  EXPECT_EQ(rasterize_all_shapes_temporary(doc, false), 2);
  ASSERT_NE(filled->fill_floater, nullptr);
  EXPECT_EQ(filled->stroke_floater, nullptr);
  EXPECT_EQ(get_pixel(filled->fill_floater, kColourPlane, 3, 5), 0x00112233u);
  EXPECT_NE(outline->stroke_floater, nullptr);
  EXPECT_EQ(thin->stroke_floater, nullptr);
  EXPECT_EQ(dot->fill_floater, nullptr);
  EXPECT_EQ(hidden->fill_floater, nullptr);
  // No marking pass ran in this test, so rasterising sets the mark itself.
  EXPECT_TRUE(marked(filled));

  // Rasterising again replaces the rasters (the old ones are freed, not leaked).
  EXPECT_EQ(rasterize_all_shapes_temporary(doc, true), 3);
  EXPECT_NE(hidden->fill_floater, nullptr);

  release_all_shapes_temporary(doc);
  EXPECT_EQ(filled->fill_floater, nullptr);
  EXPECT_EQ(outline->stroke_floater, nullptr);
  EXPECT_NE(hidden->fill_floater, nullptr);  // hidden shapes keep theirs
}

TEST_F(RasterTest, OnlyMarkedShapesWhenAsked) {
  shape* plain = add(doc, make_shape("plain", {0, 0, 4, 4}, kCruiserFilled));
  shape* marked_shape = add(doc, make_shape("marked", {10, 10, 14, 14}, kCruiserFilled));
  marked_shape->fill_opacity = 10;
  mark_cruisers_needing_rasterization(doc, false);
  EXPECT_EQ(rasterize_needed_shapes_temporary(doc), 1);
  EXPECT_EQ(plain->fill_floater, nullptr);
  EXPECT_NE(marked_shape->fill_floater, nullptr);
}

TEST_F(RasterTest, FailureAlertsOnceAndLeavesShapesWithoutRasters) {
  shape* a = add(doc, make_shape("a", {0, 0, 4, 4}, kCruiserFilled));
  add(doc, make_shape("b", {0, 0, 4, 4}, kCruiserFilled));
  EXPECT_EQ(rasterize_all_shapes_temporary(doc, false), 2);
  rasterize_fails = true;
  // The pass goes on after the first refusal, hence 2 + 2 = 4 calls, but alerts once for the two.
  // The raster from the first run is dropped rather than kept stale.
  EXPECT_EQ(rasterize_all_shapes_temporary(doc, false), 0);
  EXPECT_EQ(rasterize_calls, 4);
  EXPECT_EQ(HostLog::alerts, (std::vector<short>{11}));
  EXPECT_EQ(a->fill_floater, nullptr);
}

TEST_F(RasterTest, TextToShapesLeavesNoUndoStep) {
  text_renderer_hooks().generate_shapes = [](text_cruiser*, canvas*, cruiser_group* into) {
    ++text_conversions;
    insqueue(into->members.prev, make_shape("glyph", {0, 0, 1, 1}, kCruiserFilled));
  };
  // An older frame gives the conversion something it must not remove: afterwards the top frame and
  // the count of 1 are the same as before.
  init_other_undo(doc, 5, 1, false);
  undo_stack_entry* before = top_undo_frame(doc);
  text_cruiser* t = add(doc, make_text("t", {0, 0, 5, 5}));
  cruiser_group* into = group("shapes", {});
  convert_text_to_shapes_temporary(t, into);
  EXPECT_EQ(text_conversions, 1);
  EXPECT_EQ(countqueue(&into->members), 1);
  EXPECT_EQ(top_undo_frame(doc), before);
  EXPECT_EQ(countqueue(&doc->undo_list), 1);

  // A frame that the text code opens for itself stays; only the conversion's own goes.
  text_renderer_hooks().generate_shapes = [](text_cruiser*, canvas* d, cruiser_group*) {
    // Opened while the conversion's own frame is on the stack, so simply removing the top frame
    // would take this one instead.
    init_other_undo(d, 32, 7, false);
  };
  convert_text_to_shapes_temporary(t, into);
  ASSERT_EQ(countqueue(&doc->undo_list), 2);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 7);
  EXPECT_EQ(static_cast<undo_stack_entry*>(doc->undo_list.prev), before);  // the oldest
  dispose_cruiser(into);
}

}  // namespace
