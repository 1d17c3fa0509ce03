// Items of a kind the kinds table has no row for (a file from a later version, a damaged kind
// field) are kept and drawn as plain pictures: from their planes, holding nothing, named nothing.
#include <gtest/gtest.h>

#include <vector>

#include "composite_reference.h"
#include "picture/model/Compositor.h"
#include "picture/model/GroupBounds.h"
#include "picture/tree/LayerNaming.h"
#include "picture/pixels/TemporaryRasters.h"
#include "tree_fixture.h"

using namespace picturetest;

namespace {

constexpr unsigned short kUnknown = 42;

class UnknownKindTest : public ::testing::Test {
 protected:
  HostLog host_log;
  void SetUp() override {
    composite_start();
    doc = make_document(4, 8, 0);
    paint(doc, [](int v, int h) { return uint32_t(0x00102030 + v * 0x010000 + h * 0x0100); });
  }
  void TearDown() override { delete doc; }
  canvas* doc = nullptr;
};

TEST_F(UnknownKindTest, IsDrawnFromItsPlanesLikeAPlainLayer) {
  layer* l = add(doc, make_layer(1, 2, 2, 4, 0x40C08040));
  l->kind = kUnknown;
  std::vector<uint32_t> row(8), column(4);
  pb_get_composited(doc, 1, 0, 8, row.data(), false);
  for (int h = 0; h < 8; ++h) {
    uint32_t d = get_pixel(doc, kColourPlane, 1, h);
    EXPECT_EQ(row[size_t(h)], h >= 2 && h < 6 ? ref_normal(d, 0x40C08040, 65535) : d) << h;
  }
  pb_get_column_composited(doc, 0, 3, 4, column.data(), false);
  for (int v = 0; v < 4; ++v) {
    uint32_t d = get_pixel(doc, kColourPlane, v, 3);
    EXPECT_EQ(column[size_t(v)], v >= 1 && v < 3 ? ref_normal(d, 0x40C08040, 65535) : d) << v;
  }
}

TEST_F(UnknownKindTest, HoldsNothingKeepsItsBoundsAndNameAndGoesOutAsPixels) {
  layer* l = add(doc, make_layer(0, 0, 2, 2, 0));
  l->kind = kUnknown;
  l->name = TKVStringUTF8("kept");
  add(l, make_layer(0, 0, 1, 1, 0));  // members of an unknown kind are not entered
  EXPECT_FALSE(is_container(l));
  Rect r;
  l->bounds = {0, 0, 7, 7};
  compute_item_rect(l, &r);
  EXPECT_EQ((std::vector<int>{r.top, r.left, r.bottom, r.right}), (std::vector<int>{0, 0, 7, 7}));
  name_this_layer(l);
  EXPECT_EQ(name_of(l), "kept");
  l->use_mask = 0;
  EXPECT_FALSE(cruiser_has_transparency(l));
  l->opacity = 100;
  EXPECT_TRUE(cruiser_has_transparency(l));
  EXPECT_EQ(mark_cruisers_needing_rasterization(doc, false), 1);  // neither vector nor image layer
}

}  // namespace
