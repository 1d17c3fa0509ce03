// Dropping layers into the document: the document's pixels become what the layers showed, the
// layers leave the list, and one undo step lifts them back with the pixels they covered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/Compositor.h"
#include "picture/Picture.h"
#include "picture/UndoFrame.h"
#include "picture/UndoRedo.h"
#include "raster/RIP.h"
#include "selection/Drop.h"

namespace {

class DropEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(composite_init());
  }
};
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
    ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0x00FFFFFF, kTileDataColour));
    canvas::main_buffer = doc;
  }
  void TearDown() override {
    canvas::main_buffer = nullptr;
    delete doc;
    release_undo_vector();
  }
  layer* add_layer(char const* n, short top, short left, short h, short w, uint32_t fill,
                   cruiser_group* to = nullptr) {
    layer* l = make_picture_scrap(h, w, fill);
    l->origin_v = top;
    l->origin_h = left;
    l->bounds = {top, left, short(top + h), short(left + w)};
    l->use_mask = 1;
    l->opacity = 65535;
    l->name = TKVStringUTF8(n);
    cruiser_group* g = to ? to : doc;
    insqueue(g->members.prev, l);
    return l;
  }
  std::vector<uint32_t> composite() {
    std::vector<uint32_t> all(size_t(120 * 160));
    composite_start();
    for (int v = 0; v < 120; ++v) pb_get_composited(doc, short(v), 0, 160, all.data() + v * 160, false);
    return all;
  }
  std::vector<uint32_t> own_pixels() {
    std::vector<uint32_t> all(size_t(120 * 160));
    for (int v = 0; v < 120; ++v) doc->color_db->pb_get(v, 0, 160, all.data() + v * 160);
    return all;
  }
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
  drop(doc, false);
  EXPECT_EQ(names(doc), "B");
  EXPECT_EQ(top_undo_frame(doc), nullptr);
  uint32_t p = 0;
  doc->color_db->pb_get(5, 5, 1, &p);
  EXPECT_EQ(p, 0x00ABCDEFu);
}

}  // namespace
