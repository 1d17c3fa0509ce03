// Duplicating items: a raster copy carries every plane and attribute to the same document
// positions, a group copies its members in order, notes, annotations and selection paths follow
// the copy's own placement, and a copy that cannot be finished leaves nothing behind.
#include <cstring>
#include <string>

#include "picture/hooks/LayerCopyHooks.h"
#include "picture/tree/LayerDuplicate.h"
#include "tree_fixture.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

// Builds items and their copies outside the document and compares them through document
// coordinates. None of these items is inserted into the fixture's document, so tests hand each one
// to keep() and TearDown disposes of it. For a group only the group itself is handed over, not its
// members, so that no item is disposed of twice.
class LayerDuplicateTest : public UndoTest {
 protected:
  void TearDown() override {
    // Runs ahead of the base teardown, while the state that UndoTest set up still exists.
    for (cruiser* c : made) dispose_cruiser(c);
    UndoTest::TearDown();
  }
  // Null passes straight through without being listed, so a call can wrap duplicate_cruiser()
  // directly and the test can still assert on the result.
  cruiser* keep(cruiser* c) {
    if (c) made.push_back(c);
    return c;
  }
  // The pixel of `plane` of `l` over document point (v, h).
  static uint32_t at(layer* l, PictureLayerType plane, int v, int h) {
    // Subtracting the layer's own origin lets one document point be compared in source and copy
    // even when their pictures start at different places. For the 20 x 25 source at (30, 40),
    // document (49, 64) reads pixel (19, 24).
    return get_pixel(l, plane, v - l->origin_v, h - l->origin_h);
  }
  std::vector<cruiser*> made;
};

TEST_F(LayerDuplicateTest, ARasterCopyHoldsTheSamePlanesAndAttributesAtTheSamePlace) {
  layer* l = make_layer(30, 40, 20, 25, 0x00102030);
  keep(l);
  // Each plane gets its own fill and its own marked pixel, so a copy that mixed up planes or
  // shifted one of them would show a wrong value.
  ASSERT_TRUE(make_picture_plane(l, kMaskPlane, 0x11111111, kTileDataColour));
  ASSERT_TRUE(make_picture_plane(l, kDepthPlane, 0, kTileDataColour));
  set_pixel(l, kColourPlane, 0, 0, 0x00AABBCC);    // document (30, 40)
  set_pixel(l, kColourPlane, 19, 24, 0x00010203);  // document (49, 64)
  set_pixel(l, kMaskPlane, 5, 6, 0x22222222);      // document (35, 46)
  set_pixel(l, kDepthPlane, 7, 8, 0x00000777);     // document (37, 48)
  l->name = TKVStringUTF8("Paint");
  // The attributes are set to non-zero values, so one the copy forgot and left at zero would fail
  // its check below.
  l->opacity = 1234;
  l->layer_composite_method = 5;
  l->depth_method = 2;
  l->mask_inverted = 1;
  l->background_mask = 1;
  l->background_inverted = 1;
  l->painted_mask = true;
  // A length-prefixed string: the first byte, 4, counts the letters and the closing zero of the
  // literal is not part of it. The hex escape ends before "memo" because m is not a hex digit.
  unsigned char note[] = "\x04memo";
  l->AddNote(note);

  for (bool with_where : {false, true}) {
    SCOPED_TRACE(with_where ? "over a rectangle" : "as a scrap");
    // The same 20 x 25 size as the source but elsewhere. The expected bounds are the same in both
    // passes: the rectangle does not move the copy in the document.
    Rect const where{100, 200, 120, 225};
    auto* c = static_cast<layer*>(keep(duplicate_cruiser(l, with_where ? &where : nullptr)));
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, l);
    EXPECT_EQ(c->kind, kCruiserImageLayer);
    EXPECT_EQ(c->bounds.top, 30);
    EXPECT_EQ(c->bounds.left, 40);
    EXPECT_EQ(c->bounds.bottom, 50);
    EXPECT_EQ(c->bounds.right, 65);
    EXPECT_EQ(c->name.ToUTF8(), "Paint");
    EXPECT_EQ(at(c, kColourPlane, 30, 40), 0x00AABBCCu);
    EXPECT_EQ(at(c, kColourPlane, 49, 64), 0x00010203u);
    // A point that was never painted, so it must still show the source's fill colour.
    EXPECT_EQ(at(c, kColourPlane, 40, 50), 0x00102030u);
    EXPECT_EQ(at(c, kMaskPlane, 35, 46), 0x22222222u);
    EXPECT_EQ(at(c, kDepthPlane, 37, 48), 0x00000777u);
    EXPECT_EQ(c->opacity, 1234);
    EXPECT_EQ(c->layer_composite_method, 5);
    EXPECT_EQ(c->depth_method, 2);
    // The test never assigns use_mask itself; the copy is expected to have it on together with the
    // mask plane it received.
    EXPECT_EQ(c->use_mask, 1);
    EXPECT_EQ(c->mask_inverted, 1);
    EXPECT_EQ(c->background_mask, 1);
    EXPECT_EQ(c->background_inverted, 1);
    EXPECT_TRUE(c->painted_mask);
    ASSERT_NE(c->note, nullptr);
    // Source and copy are disposed of separately, so the copy needs its own note bytes and not the
    // source's pointer.
    EXPECT_NE(c->note, l->note);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(c->note + 1), c->note[0]), "memo");
    EXPECT_FALSE(c->plane_valid(kWetPlane)) << "a plane the source lacks is not made";
  }
}

TEST_F(LayerDuplicateTest, AnnotationsMoveWithTheCopysContentAndAnEmptyPathListStaysEmpty) {
  layer* l = make_layer(0, 0, 10, 10, 0);
  keep(l);
  auto* a = new annotation_record;
  a->src = {1, 2};
  a->dest = {3, 4};
  std::strcpy(a->text, "look");
  insqueue(l->annotations.prev, a);
  // Over (10, 20, ...) of the document the copy's content starts 50 + 20 columns and 50 + 10 rows
  // into its picture; the source's starts at 0: the annotation moves by (70, 60).
  Rect const where{10, 20, 20, 30};
  auto* c = static_cast<layer*>(keep(duplicate_cruiser(l, &where)));
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(countqueue(&c->annotations), 1);
  auto* moved = static_cast<annotation_record*>(c->annotations.next);
  // Rows move by 60 and columns by 70, for both ends of the annotation: (1, 2) becomes (61, 72)
  // and (3, 4) becomes (63, 74).
  EXPECT_EQ(moved->src.v, 61);
  EXPECT_EQ(moved->src.h, 72);
  EXPECT_EQ(moved->dest.v, 63);
  EXPECT_EQ(moved->dest.h, 74);
  EXPECT_STREQ(moved->text, "look");
  EXPECT_TRUE(emptyqueue(&c->friskets));
}

TEST_F(LayerDuplicateTest, AGroupOfTwoLayersBecomesAGroupOfTwoCopiesInOrder) {
  layer* a = make_layer(0, 0, 4, 4, 0x000000AA);
  a->name = TKVStringUTF8("A");
  layer* b = make_layer(10, 12, 6, 5, 0x000000BB);
  b->name = TKVStringUTF8("B");
  // The last argument opens the group, which lets the check on c->open below tell a copied state
  // from a default one.
  cruiser_group* g = group("G", {a, b}, true);
  keep(g);
  auto* c = static_cast<cruiser_group*>(keep(duplicate_cruiser(g, nullptr)));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->kind, kCruiserGroup);
  EXPECT_TRUE(c->open);
  EXPECT_EQ(shape_of(c), "A B");
  auto* ca = static_cast<layer*>(c->first_member());
  auto* cb = static_cast<layer*>(c->last_member());
  // The members must be new items too; a copy that took over the originals would empty the source
  // group.
  EXPECT_NE(ca, a);
  EXPECT_NE(cb, b);
  EXPECT_EQ(ca->bounds.bottom, 4);
  EXPECT_EQ(cb->bounds.top, 10);
  EXPECT_EQ(cb->bounds.left, 12);
  EXPECT_EQ(cb->bounds.bottom, 16);
  EXPECT_EQ(cb->bounds.right, 17);
  // The far corner of B: 15 - 10 and 16 - 12 give its last pixel (5, 4), so the fill has to reach
  // the end of the copy.
  EXPECT_EQ(at(cb, kColourPlane, 15, 16), 0x000000BBu);
  // The group's bounds are its members' union.
  EXPECT_EQ(c->bounds.top, 0);
  // A covers (0, 0) to (4, 4) and B covers (10, 12) to (16, 17), so the union runs from (0, 0) to
  // (16, 17).
  EXPECT_EQ(c->bounds.left, 0);
  EXPECT_EQ(c->bounds.bottom, 16);
  EXPECT_EQ(c->bounds.right, 17);
  expect_tree_consistent(c);
}

TEST_F(LayerDuplicateTest, KindsWithoutACopierAndRefusedTargetsGiveNone) {
  cruiser* shape = keep(new cruiser);
  shape->kind = kCruiserShape;
  EXPECT_EQ(duplicate_cruiser(shape, nullptr), nullptr) << "no shape copier installed";
  {
    // Static because the lambda has no captures; it can still reach a static local.
    static cruiser* copied = nullptr;
    ScopedHook hook(layer_copy_hooks().copy_shape, [](cruiser* s) {
      copied = new cruiser(*s);
      return copied;
    });
    shape->name = TKVStringUTF8("Curve");
    cruiser* c = keep(duplicate_cruiser(shape, nullptr));
    EXPECT_EQ(c, copied);
    EXPECT_EQ(c->name.ToUTF8(), "Curve");
  }
  layer* l = make_layer(0, 0, 4, 4, 0);
  keep(l);
  // Stays owned by the test: the refused calls below return null and the layer is deleted by hand
  // afterwards.
  layer* into = new layer;
  Rect const where{0, 0, 4, 4};
  EXPECT_EQ(duplicate_cruiser(into, l, &where), nullptr) << "into with a rectangle";
  EXPECT_EQ(duplicate_cruiser(into, shape, nullptr), nullptr) << "a shape into a layer";
  EXPECT_EQ(duplicate_cruiser(into, nullptr, nullptr), nullptr);
  delete into;
  // Built as an ordinary layer and then relabelled, so that the refusal depends on the kind alone.
  cruiser* wet = keep(make_layer(0, 0, 4, 4, 0));
  wet->kind = kCruiserLiquidInk;
  EXPECT_EQ(duplicate_cruiser(wet, nullptr), nullptr) << "no media layer maker installed";
}

TEST_F(LayerDuplicateTest, StoppingTheProgressLeavesNoCopy) {
  layer* a = make_layer(0, 0, 4, 4, 0);
  layer* b = make_layer(0, 0, 4, 4, 0);
  cruiser_group* g = group("G", {a, b});
  keep(g);
  // The second layer's copy is stopped: the whole group copy is given up.
  static int rows = 0;
  // A static keeps its value between runs of the test in one process, so it is reset here.
  rows = 0;
  // Answering true asks for a stop. Four calls pass and the fifth is refused; with layers four
  // rows high, one call a row puts that in the second layer.
  ScopedHook stop(picture_hooks().progress_fraction, [](float) { return ++rows > 4; });
  EXPECT_EQ(duplicate_cruiser(g, nullptr), nullptr);
  // Shows that the null result came after the stop was asked for, not from an earlier refusal.
  EXPECT_GT(rows, 4);
}

TEST_F(LayerDuplicateTest, ADocumentBecomesALayerHoldingAllItsPlanes) {
  canvas* placed = another_document();  // 240 x 240, fill 0
  ASSERT_TRUE(make_picture_plane(placed, kDepthPlane, 7, kTileDataColour));
  set_pixel(placed, kColourPlane, 0, 0, 0x00ABCDEF);
  set_pixel(placed, kColourPlane, 239, 239, 0x00FEDCBA);
  set_pixel(placed, kDepthPlane, 100, 50, 0x00000999);
  placed->name = TKVStringUTF8("Placed");
  auto* a = new annotation_record;
  a->src = {1, 2};
  a->dest = {3, 4};
  insqueue(placed->annotations.prev, a);
  layer* l = create_layer_from_canvas(placed);
  keep(l);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->bounds.bottom, 240);
  EXPECT_EQ(l->bounds.right, 240);
  EXPECT_EQ(at(l, kColourPlane, 0, 0), 0x00ABCDEFu);
  EXPECT_EQ(at(l, kColourPlane, 239, 239), 0x00FEDCBAu);
  // An untouched pixel between the two painted corners keeps the document's fill of 0.
  EXPECT_EQ(at(l, kColourPlane, 120, 120), 0u);
  EXPECT_EQ(at(l, kDepthPlane, 100, 50), 0x00000999u);
  EXPECT_EQ(l->use_mask, 0);
  EXPECT_EQ(l->opacity, 0);
  EXPECT_EQ(l->layer_composite_method, 8);
  EXPECT_EQ(l->reference_kind, 0);
  EXPECT_EQ(l->name.ToUTF8(), "Placed");
  EXPECT_FALSE(doc->has_members()) << "not inserted";
  // The layer's content starts 50 pixels into its picture: the annotation moves by (50, 50).
  ASSERT_EQ(countqueue(&l->annotations), 1);
  EXPECT_EQ(static_cast<annotation_record*>(l->annotations.next)->src.v, 51);
  EXPECT_EQ(static_cast<annotation_record*>(l->annotations.next)->src.h, 52);
}

}  // namespace
}  // namespace picturetest
