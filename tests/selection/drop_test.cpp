// Dropping layers into the document: the document's pixels become what the layers showed, the
// layers leave the list, and one undo step lifts them back with the pixels they covered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/model/Compositor.h"
#include "picture/commands/LayerDisplaySettings.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Picture.h"
#include "picture/model/Shape.h"
#include "picture/hooks/PictureHooks.h"
#include "ScopedRestore.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "raster/RIP.h"
#include "selection/StrokeSelection.h"
#include "selection/floaters/Drop.h"

namespace {

// Builds a small document with layers, drops them and compares pixels, layer names and undo state
// before and after. DropEnvironment prepares the raster code and the compositor once for the run;
// the DropTest fixture then gives a test its own undo store and a 120 by 160 document, which is
// also canvas::main_buffer. Expected pixels come from fixed values, from the compositor or from a
// copy taken before the drop. Where a drop keeps an undo frame, most tests go on through undo and
// often redo, and names() turns the layer tree into one string so that order and nesting are
// compared together.
class DropEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(composite_init());
  }
};
// Registering from a static initialiser puts the environment in place before the tests run.
// GoogleTest takes ownership of the object, so nothing here deletes it.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new DropEnvironment);

class DropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(init_undo_vector(kUndoPoolCapacity));
    doc = new canvas;
    doc->is_document = true;
    doc->height = 120;
    doc->width = 160;
    doc->bounds = {0, 0, 120, 160};
    // The top byte of a colour pixel is its mask, where 0 means selected or covered and 255 means
    // not, so this plane is white and fully selected.
    ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0x00FFFFFF, kTileDataColour));
    canvas::main_buffer = doc;
  }
  void TearDown() override {
    // The global pointer is cleared before the document it names is deleted, and the undo store
    // goes last.
    canvas::main_buffer = nullptr;
    delete doc;
    release_undo_vector();
  }
  layer* add_layer(char const* n, short top, short left, short h, short w, uint32_t fill,
                   cruiser_group* to = nullptr) {
    layer* l = make_picture_scrap(h, w, fill);
    l->origin_v = top;
    l->origin_h = left;
    // The bounds repeat the origin and size and must agree with them. The sums are int, so they
    // need the casts to fit a braced list of shorts.
    l->bounds = {top, left, short(top + h), short(left + w)};
    l->use_mask = 1;
    l->opacity = 65535;
    l->name = TKVStringUTF8(n);
    cruiser_group* g = to ? to : doc;
    insqueue(g->members.prev, l);
    return l;
  }
  // What the document shows with its visible layers, in rows of 160 pixels. Taken before a drop,
  // it gives the pixels the document should own afterwards.
  std::vector<uint32_t> composite() {
    std::vector<uint32_t> all(size_t(120 * 160));
    composite_start();
    for (int v = 0; v < 120; ++v) pb_get_composited(doc, short(v), 0, 160, all.data() + v * 160, false);
    return all;
  }
  // Reads the document's colour plane without its layers. The size is fixed at 120 by 160, so in a
  // larger document this covers the top left corner and nothing else.
  std::vector<uint32_t> own_pixels() {
    std::vector<uint32_t> all(size_t(120 * 160));
    for (int v = 0; v < 120; ++v) doc->color_db->pb_get(v, 0, 160, all.data() + v * 160);
    return all;
  }
  // Walks the ring of members until it is back at the head and writes groups with their members in
  // brackets, as in "A G(B) H"; an empty group H gives "H()". An image layer's own floaters are
  // not shown, because its kind is not kCruiserGroup.
  std::string names(cruiser_group* g) {
    std::string s;
    for (queue* q = g->members.next; q != &g->members; q = q->next) {
      auto* item = static_cast<cruiser*>(q);
      s += (s.empty() ? "" : " ") + item->name.ToUTF8();
      if (item->kind == kCruiserGroup) s += "(" + names(as_group(item)) + ")";
    }
    return s;
  }
  canvas* doc = nullptr;
};

TEST_F(DropTest, SelectedLayersGoIntoTheDocumentAndComeBackOnUndo) {
  layer* a = add_layer("A", 10, 10, 50, 60, 0x00FF0000);
  layer* b = add_layer("B", 30, 40, 40, 50, 0x400000FF);
  b->opacity = 40000;
  add_layer("C", 80, 100, 20, 20, 0x0000FF00);
  a->selected = b->selected = true;
  set_floating_picture(doc, b);
  std::vector<uint32_t> const original = own_pixels();
  // What the document shows with A and B, and without C's part.
  doc->last_member()->flags |= kCruiserHidden;
  std::vector<uint32_t> const with_a_and_b = composite();
  doc->last_member()->flags &= ~kCruiserHidden;

  drop(doc, true);
  EXPECT_EQ(names(doc), "C");
  EXPECT_EQ(doc->current_layer, nullptr);
  EXPECT_EQ(own_pixels(), with_a_and_b);
  undo_stack_entry* f = top_undo_frame(doc);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->menu_text_id, 89);

  undo(false);
  EXPECT_EQ(names(doc), "A B C");
  EXPECT_EQ(own_pixels(), original);
}

TEST_F(DropTest, DropAllDrawsEveryVisibleLayerAndTakesGroupsAlong) {
  add_layer("A", 0, 0, 30, 30, 0x00112233);
  auto* g = new cruiser_group;
  g->kind = kCruiserGroup;
  g->name = TKVStringUTF8("G");
  insqueue(doc->members.prev, g);
  add_layer("B", 20, 20, 30, 30, 0x20445566, g);
  // H would paint the whole picture black, so drawing it by mistake could not go unnoticed. It
  // still leaves the list with the others and returns on undo.
  layer* h = add_layer("H", 0, 0, 120, 160, 0x00000000);
  h->flags |= kCruiserHidden;
  std::vector<uint32_t> const original = own_pixels();
  std::vector<uint32_t> const shown = composite();

  drop_all(doc);
  EXPECT_EQ(names(doc), "");
  EXPECT_EQ(own_pixels(), shown) << "the hidden layer is not drawn";
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 100);

  undo(false);
  EXPECT_EQ(names(doc), "A G(B) H");
  EXPECT_EQ(own_pixels(), original);
}

TEST_F(DropTest, ADropWithoutUndoDisposesOfTheLayers) {
  layer* a = add_layer("A", 0, 0, 10, 10, 0x00ABCDEF);
  a->selected = true;
  add_layer("B", 50, 50, 10, 10, 0x00000000);
  // With false there is no frame to hold the dropped layer, so the pointer a must not be used from
  // here on.
  drop(doc, false);
  EXPECT_EQ(names(doc), "B");
  EXPECT_EQ(top_undo_frame(doc), nullptr);
  uint32_t p = 0;
  doc->color_db->pb_get(5, 5, 1, &p);
  EXPECT_EQ(p, 0x00ABCDEFu);
}

uint32_t mask_byte(canvas* doc, int v, int h) {
  uint32_t p = 0;
  doc->color_db->pb_get(v, h, 1, &p);
  return p >> 24;
}

TEST_F(DropTest, DropWithMaskSelectsWhatTheLayersCoveredAndUndoBringsTheOldSelectionBack) {
  // Nothing selected but a square far from the layers, in another tile.
  doc->height = doc->width = 480;
  doc->bounds = {0, 0, 480, 480};
  // The plane is made again for the new size, now wholly unselected. Tiles are 240 pixels wide and
  // high, so the picture has two by two of them; the layers lie in the first and the old selection
  // in the last.
  ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0xFFFFFFFF, kTileDataColour));
  Rect const old_selection{300, 330, 310, 340};
  for (int v = old_selection.top; v < old_selection.bottom; ++v) {
    std::vector<uint32_t> row(10, 0x00FFFFFF);
    doc->color_db->pb_put(v, old_selection.left, 10, row.data());
  }
  doc->selection_bounds = old_selection;
  layer* a = add_layer("A", 10, 10, 20, 20, 0x00FF0000);
  layer* b = add_layer("B", 40, 40, 10, 10, 0x8000FF00);
  a->selected = b->selected = true;
  set_floating_picture(doc, b);
  std::vector<uint32_t> const original = own_pixels();
  ScopedHook store(drop_store_mask, true);

  drop(doc, true);
  struct Probe {
    int v, h;
    uint32_t mask;
  };
  // The probes hit A (mask 0), B (its own 0x80), the old selection, a far corner and, at 35,35,
  // the gap between A and B. The gap lies inside the new bounds but under no layer, so it must
  // stay at 255.
  for (Probe const& p : {Probe{15, 15, 0x00}, Probe{45, 45, 0x80}, Probe{305, 335, 0xFF}, Probe{0, 0, 0xFF},
                         Probe{35, 35, 0xFF}}) {
    EXPECT_EQ(mask_byte(doc, p.v, p.h), p.mask) << p.v << "," << p.h;
  }
  EXPECT_EQ(doc->mask_selection, 1);
  Rect const dropped{10, 10, 50, 50};
  EXPECT_EQ(std::vector<short>({doc->selection_bounds.top, doc->selection_bounds.left,
                                doc->selection_bounds.bottom, doc->selection_bounds.right}),
            std::vector<short>({dropped.top, dropped.left, dropped.bottom, dropped.right}));

  undo(false);
  EXPECT_EQ(names(doc), "A B");
  // This compares the top left corner; the old selection lies outside it, so the next check reads
  // it by itself.
  EXPECT_EQ(own_pixels(), original);
  EXPECT_EQ(mask_byte(doc, 305, 335), 0x00u) << "the old selection is back, though the layers lay elsewhere";
  EXPECT_EQ(doc->selection_bounds.left, old_selection.left);
}

TEST_F(DropTest, DepthMergesByTheLayersDepthMethodWithinAStoredPlane) {
  struct Case {
    char const* name;
    short method;
    uint32_t below, layer_depth, layer_colour, expected;
  };
  // Depth 32768 counts as level, so a layer depth of 32818 is 50 above it. Add gives 32868 + 50 =
  // 32918, carve 32868 - 50 = 32818, and cover takes 32818 itself, which is the same number here.
  // In the clamped case 65500 + 100 would be 65600 and stops at 65535. Mask 0x80 leaves a coverage
  // of 255 - 128 = 127, so 50 shrinks to 25 and gives 32893.
  Case const cases[] = {
      {"none", 0, 32868, 32818, 0x00FF0000, 32868},
      {"add", 1, 32868, 32818, 0x00FF0000, 32918},
      {"carve", 2, 32868, 32818, 0x00FF0000, 32818},
      {"cover", 3, 32868, 32818, 0x00FF0000, 32818},
      {"add, clamped", 1, 65500, 32868, 0x00FF0000, 65535},
      {"add, half covered", 1, 32868, 32818, 0x8000FF00, 32893},  // 50 * 127 / 255, rounded
      {"add, not covered", 1, 32868, 32818, 0xFF00FF00, 32868},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // The earlier case may have changed this plane, so it is made again with the case's own depth.
    // The dropped layer is gone too, as the drop below keeps no undo.
    ASSERT_TRUE(make_picture_plane(doc, kDepthPlane, c.below, kTileDataInt));
    layer* l = add_layer("L", 10, 10, 4, 4, c.layer_colour);
    ASSERT_TRUE(make_picture_plane(l, kDepthPlane, c.layer_depth, kTileDataInt));
    l->depth_method = c.method;
    l->selected = true;
    set_floating_picture(doc, l);
    drop(doc, false);
    uint32_t merged = 0, outside = 0;
    doc->depth_db->pb_get(11, 11, 1, &merged);
    doc->depth_db->pb_get(20, 20, 1, &outside);
    EXPECT_EQ(merged, c.expected);
    EXPECT_EQ(outside, c.below);
  }
}

}  // namespace

namespace {

// Drops that change no pixel still take their layers into the frame, and undo and redo move them
// out and in again.
TEST_F(DropTest, DropsThatDrawNothingStillTakeTheLayersAndAreUndoneAndRedone) {
  struct Case {
    char const* name;
    bool all;
    char const* before;
  } const cases[] = {
      {"a layer of opacity 0", false, "A"},
      {"drop all of groups only", true, "G(H())"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.all) {
      auto* g = new cruiser_group;
      g->kind = kCruiserGroup;
      g->name = TKVStringUTF8("G");
      insqueue(doc->members.prev, g);
      auto* h = new cruiser_group;
      h->kind = kCruiserGroup;
      h->name = TKVStringUTF8("H");
      insqueue(g->members.prev, h);
    } else {
      layer* a = add_layer("A", 10, 10, 30, 30, 0x00FF0000);
      a->opacity = 0;
      a->selected = true;
      set_floating_picture(doc, a);
    }
    std::vector<uint32_t> const original = own_pixels();
    if (c.all) drop_all(doc);
    else drop(doc, true);
    EXPECT_EQ(names(doc), "");
    EXPECT_EQ(own_pixels(), original);
    // A frame is needed even though no pixel changed, as it holds the layers that undo puts back.
    ASSERT_NE(top_undo_frame(doc), nullptr);
    undo(false);
    EXPECT_EQ(names(doc), c.before);
    redo();
    EXPECT_EQ(names(doc), "");
    EXPECT_EQ(own_pixels(), original);
  }
}

// A shape that cannot be drawn (no rasteriser here) is taken all the same, with the alert of its
// kind: Drop All's own for a shape, the drop's for text; the layers beside it still drop.
TEST_F(DropTest, AnItemThatCannotBeDrawnGoesWithTheAlertOfItsKind) {
  struct Case {
    char const* name;
    std::uint16_t kind;
    short alert;
  } const cases[] = {
      {"a shape", kCruiserShape, kAlertDropAllShape},
      {"a text", kCruiserText, kAlertCannotRasterize},
  };
  // The hook's lambda captures nothing, so the list it fills is static and has to be cleared for
  // each case.
  static std::vector<short> alerts;
  ScopedRestore keep_alert(picture_hooks().stop_alert);
  picture_hooks().stop_alert = [](short id) { alerts.push_back(id); };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    alerts.clear();
    layer* a = add_layer("A", 10, 10, 30, 30, 0x00FF0000);
    auto* s = new shape;
    s->kind = c.kind;
    s->name = TKVStringUTF8("S");
    s->bounds = {20, 20, 60, 60};
    insqueue(doc->members.prev, s);
    drop_all(doc);
    EXPECT_EQ(alerts, std::vector<short>{c.alert});
    EXPECT_EQ(names(doc), "") << "the item went with the layer";
    // Point 15,15 lies in A, 10 to 40, and outside the item, which starts at 20. The mask byte is
    // cut off, as the check is about colour.
    EXPECT_EQ(own_pixels()[size_t(15 * 160 + 15)] & 0x00FFFFFF, 0x00FF0000u) << "the layer was drawn";
    undo(false);
    EXPECT_EQ(names(doc), "A S");
    // The very same layer object returns, not a copy, and at the head of the list.
    EXPECT_EQ(doc->members.next, static_cast<queue*>(a));
    redo();
    EXPECT_EQ(names(doc), "") << "redo takes them again";
  }
}

TEST_F(DropTest, ARedoneDropDrawsTheLayersAgain) {
  for (bool const all : {false, true}) {
    SCOPED_TRACE(all ? "drop all" : "drop");
    // The pass before ended with a redone drop, so the plane is filled with white again.
    ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0x00FFFFFF, kTileDataColour));
    layer* a = add_layer("A", 10, 10, 30, 30, 0x00FF0000);
    layer* b = add_layer("B", 20, 20, 30, 30, 0x400000FF);
    a->selected = b->selected = true;
    set_floating_picture(doc, b);
    std::vector<uint32_t> const original = own_pixels();
    if (all) drop_all(doc);
    else drop(doc, true);
    std::vector<uint32_t> const dropped = own_pixels();
    // If the drop changed no pixel, the comparisons after undo and redo would prove nothing.
    ASSERT_NE(dropped, original);
    undo(false);
    EXPECT_EQ(names(doc), "A B");
    EXPECT_EQ(own_pixels(), original);
    redo();
    EXPECT_EQ(names(doc), "");
    EXPECT_EQ(own_pixels(), dropped);
  }
}

}  // namespace

namespace {

// Takes a point in document coordinates and moves it into the layer's own by taking off the
// origin.
uint32_t layer_pixel(layer* l, int v, int h) {
  uint32_t p = 0;
  l->color_db->pb_get(v - l->origin_v, h - l->origin_h, 1, &p);
  return p;
}

// A floating selection inside an image layer goes into that layer: its pixels mixed by the
// floater's opacity, the floater into the frame (or kept), and undo and redo take it out and in.
TEST_F(DropTest, AFloatingSelectionDropsIntoItsLayer) {
  struct Case {
    char const* name;
    uint16_t opacity;
    uint32_t under;
    bool keep;
    uint32_t expected;
  } const cases[] = {
      {"opaque", 65535, 0x00FFFFFF, false, 0x00FF0000},
      {"opacity 0 drops nothing", 0, 0x00FFFFFF, false, 0x00FFFFFF},
      {"a clear pixel takes the floater's", 0x4000, 0xFFFFFFFF, false, 0x00FF0000},
      {"kept floating", 65535, 0x00FFFFFF, true, 0x00FF0000},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    layer* g = add_layer("G", 0, 0, 40, 40, c.under);
    layer* f = add_layer("F", 10, 10, 10, 10, 0x00FF0000, g);
    f->opacity = c.opacity;
    set_floating_picture(doc, f);
    std::vector<uint32_t> const document = own_pixels();

    // A null floater stands for the current layer, set to F just above.
    ASSERT_TRUE(drop_floater_on_layer(doc, nullptr, c.keep));
    EXPECT_EQ(layer_pixel(g, 15, 15), c.expected);
    EXPECT_EQ(layer_pixel(g, 5, 5), c.under) << "outside the floater";
    EXPECT_EQ(own_pixels(), document) << "the document's own pixels stay";
    EXPECT_EQ(g->has_members(), c.keep);
    EXPECT_EQ(doc->current_layer, c.keep ? static_cast<cruiser*>(f) : g);
    undo(false);
    EXPECT_EQ(layer_pixel(g, 15, 15), c.under);
    ASSERT_TRUE(g->has_members());
    EXPECT_EQ(g->first_member(), f);
    EXPECT_EQ(doc->current_layer, f);
    redo();
    EXPECT_EQ(layer_pixel(g, 15, 15), c.expected);
    EXPECT_EQ(g->has_members(), c.keep);
    // The current layer is unset and G unlinked before G is disposed of, so the document keeps no
    // pointer to it.
    set_floating_picture(doc, nullptr);
    remqueue(g);
    dispose_cruiser(g);
  }
}

TEST_F(DropTest, HalfAnOpacityMixesHalfWayAndOnlyAFloaterInAnImageLayerDrops) {
  layer* g = add_layer("G", 0, 0, 40, 40, 0x00FFFFFF);
  layer* f = add_layer("F", 10, 10, 10, 10, 0x00FF0000, g);
  layer* top = add_layer("T", 0, 0, 10, 10, 0x0000FF00);
  // 32768 of 65535 is just over a half: red over white keeps red at 255, while green and blue fall
  // from 255 to about 128, with one step allowed for rounding.
  f->opacity = 32768;
  set_floating_picture(doc, top);
  // T stands in the document itself, so there is no layer to drop into: the call returns false and
  // leaves no undo frame.
  EXPECT_FALSE(drop_floater_on_layer(doc, nullptr, false)) << "a layer of the document";
  EXPECT_EQ(top_undo_frame(doc), nullptr);
  ASSERT_TRUE(drop_floater_on_layer(doc, f, false));
  uint32_t const p = layer_pixel(g, 15, 15);
  EXPECT_EQ(p >> 16 & 0xFF, 0xFFu);
  EXPECT_NEAR(double(p >> 8 & 0xFF), 128, 1);
  EXPECT_NEAR(double(p & 0xFF), 128, 1);
}

// With drop with mask the floater's coverage becomes the selection, also where the layer and the
// floater stand partly off the document.
TEST_F(DropTest, DropOnALayerWithMaskSelectsTheFloatersCoverageOnTheDocument) {
  ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0xFFFFFFFF, kTileDataColour));
  layer* g = add_layer("G", -10, -10, 40, 40, 0x00FFFFFF);
  layer* f = add_layer("F", -5, -5, 10, 10, 0x4000FF00, g);
  set_floating_picture(doc, f);
  ScopedHook store(drop_store_mask, true);
  ASSERT_TRUE(drop_floater_on_layer(doc, nullptr, false));
  // F covers -5 to 5 in both directions, so its part on the document is rows and columns 0 to 4.
  // Point 5,5 is under G but beyond F, which shows that the layer's own coverage is not selected.
  EXPECT_EQ(mask_byte(doc, 2, 2), 0x40u) << "under the floater";
  EXPECT_EQ(mask_byte(doc, 4, 4), 0x40u) << "its last column and row";
  EXPECT_EQ(mask_byte(doc, 5, 5), 0xFFu) << "beside it";
  EXPECT_EQ(doc->mask_selection, 1);
}

}  // namespace
