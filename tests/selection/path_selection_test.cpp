// A new path made part of the selection: replacing, adding and taking away, the soft edges of the
// paths drawn before left as they were, and a selection kept as mask pixels alone taking the path
// straight into its mask.
#include <gtest/gtest.h>

#include <vector>

#include "ScopedRestore.h"
#include "frisket_test_support.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/PathSelection.h"

namespace {

using namespace frisket_test;

class PathSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    doc = new canvas;
    doc->is_document = true;
    doc->height = 60;
    doc->width = 80;
    doc->bounds = {0, 0, 60, 80};
    // The top byte of a pixel is the selection mask, where 255 is unselected and 0 is selected, so
    // the document starts with nothing selected.
    ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0xFF000000, kTileDataColour));
    init_edges(doc);
    canvas::main_buffer = doc;
  }
  void TearDown() override {
    // The queue's head lives inside the document, so its paths are freed before the document is.
    free_frisket_queue(&doc->friskets);
    cleanup_edges(doc);
    delete doc;
  }
  // GetPixel takes the row first, the reverse of this helper's order.
  int Mask(int h, int v) const { return int(doc->color_db->GetPixel(v, h) >> 24); }
  // The mask along a row across the triangle's slanted side.
  std::vector<int> SlantedEdge() const {
    std::vector<int> row;
    // At the middle of row 20 the slanted side lies at 2.3 + 17.8 / 47.5 * 35.3, about 15.5, so
    // columns 0 to 39 run from inside to well outside.
    for (int h = 0; h < 40; ++h) row.push_back(Mask(h, 20));
    return row;
  }
  // The fractional corners put the sides between pixels, which is what makes them soft.
  static frisket* Triangle() { return Outline({{2.3, 2.7}, {37.6, 50.2}, {2.3, 50.2}}); }

  // Initialised with the fixture, before SetUp points main_buffer at the test's document.
  ScopedRestore<canvas*> current{canvas::main_buffer};
  canvas* doc = nullptr;
};

TEST_F(PathSelection, JoiningPathsLeavesTheEdgesDrawnBeforeAsTheyWere) {
  add_path_to_selection(doc, Triangle(), kPathReplaces, false, false);
  std::vector<int> const edge = SlantedEdge();
  ASSERT_EQ(edge[5], 0) << "inside";
  ASSERT_EQ(edge[39], 255) << "outside";
  int soft = 0;
  // Counts partly selected pixels; with none, the comparisons below would say nothing about soft
  // edges.
  for (int m : edge) soft += m > 0 && m < 255;
  ASSERT_GT(soft, 0) << "the slanted side is soft";
  add_path_to_selection(doc, Outline({{60, 10}, {75, 10}, {75, 30}, {60, 30}}), kPathAdds, false, false);
  EXPECT_EQ(SlantedEdge(), edge) << "added beside it";
  EXPECT_EQ(Mask(70, 20), 0) << "the square is selected";
  // This square lies within the triangle but in rows 40 to 43, so row 20 must not change.
  add_path_to_selection(doc, Outline({{4, 40}, {8, 40}, {8, 44}, {4, 44}}), kPathSubtracts, false, false);
  EXPECT_EQ(SlantedEdge(), edge) << "taken away elsewhere";
  EXPECT_EQ(Mask(6, 42), 255) << "the small square is taken away";
  EXPECT_EQ(Mask(70, 20), 0);
  EXPECT_TRUE(doc->selection_active);

  add_path_to_selection(doc, Outline({{60, 40}, {70, 40}, {70, 50}, {60, 50}}), kPathReplaces, false, false);
  EXPECT_EQ(Mask(5, 20), 255) << "replaced";
  EXPECT_EQ(Mask(65, 45), 0);
  int paths = 0;
  // The queue is a ring that ends at its own head; one path means the earlier ones were removed,
  // not merely hidden.
  for (queue* q = doc->friskets.next; q != &doc->friskets; q = q->next) ++paths;
  EXPECT_EQ(paths, 1);
}

TEST_F(PathSelection, ASelectionOfMaskPixelsTakesThePathIntoItsMask) {
  uint32_t const selected = 0x00000000;  // a wand's pixel
  doc->color_db->pb_put(1, 1, 1, &selected);
  // Mask pixels are selected while the path queue is empty, so there is no path from which that
  // pixel could be drawn again if the mask were rebuilt.
  doc->mask_selection = 1;
  doc->selection_bounds = Rect{1, 1, 2, 2};
  add_path_to_selection(doc, Outline({{10, 10}, {20, 10}, {20, 20}, {10, 20}}), kPathAdds, false, false);
  EXPECT_TRUE(emptyqueue(&doc->friskets)) << "no path is kept";
  EXPECT_EQ(Mask(15, 15), 0);
  EXPECT_EQ(Mask(1, 1), 0) << "the pixels there stay";
  EXPECT_TRUE(doc->selection_active);
}

}  // namespace
