// The tessellation's cells made tiles: the initial triangle alone, one tile per triangle however
// many of its edges reach it, cells that vanish under the grout, the outer vertices' cells left
// out, and the laid tiles taken back by one undo step.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "effects/effect_document.h"
#include "effects/paint/QuadEdge.h"
#include "effects/paint/TessellationTiles.h"
#include "mosaic/MosaicRecords.h"
#include "mosaic/RecordTable.h"
#include "mosaic/TileGeometry.h"

namespace effecttest {
namespace {

class TessellationTilesTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    saved = mosaic_parameters();
    table = init_vlrtab(60000, 300);
    ASSERT_NE(table, nullptr);
    double const w = kWidth, h = kHeight;
    // The corners go counter-clockwise on the screen and enclose the canvas with room to spare: at
    // y = h the triangle still reaches from about -0.17 w to 1.17 w. Sites on the canvas therefore
    // always fall inside it.
    s = init_subdivision(table, {1.7 * w, -0.2 * h}, {-0.7 * w, -0.2 * h}, {0.5 * w, 2.5 * h});
    ASSERT_NE(s, nullptr);
  }
  // The tiles are disposed while the document still exists, and the shared parameters are put back
  // because the tests overwrite the grout.
  void TearDown() override {
    term_vlrtab(table);
    dispose_mosaic(doc);
    mosaic_parameters() = saved;
    EffectDocument::TearDown();
  }
  // The fixed seed repeats the same sites. A refused insertion adds 0 and the loop draws again, so
  // exactly n sites go in.
  void Scatter(int n) {
    std::mt19937 random(8);
    std::uniform_real_distribution<double> x(2, kWidth - 2), y(2, kHeight - 2);
    int added = 0;
    while (added < n) added += InsertSite(s, Point2{x(random), y(random)});
  }
  int Tiles() const { return countqueue(tile_list(doc)); }

  tile_parameters saved{};
  vlr_tab* table = nullptr;
  Subdivision* s = nullptr;
};

TEST_F(TessellationTilesTest, WithoutSitesOnlyTheInitialTriangleBecomesATile) {
  mosaic_parameters().grout = 0x20000;
  // The three outer vertices form one triangle, but without an inner site there is no closed cell
  // for the other two modes.
  struct Case {
    short mode;
    int tiles;
  } const cases[] = {{kTessellationTriangles, 1}, {kTessellationVoronoi, 0}, {kTessellationCentroids, 0}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.mode);
    dispose_mosaic(doc);
    EXPECT_EQ(subdivision_to_tiles(doc, s, c.mode), c.tiles);
    EXPECT_EQ(Tiles(), c.tiles);
  }
  EXPECT_TRUE(log.alerts.empty());
}

TEST_F(TessellationTilesTest, OneTilePerTriangleAndOnePerInnerSite) {
  mosaic_parameters().grout = 0;
  Scatter(12);
  // A site inside a triangle splits it into three, a gain of two: 12 sites turn 1 triangle into
  // 25.
  EXPECT_EQ(subdivision_to_tiles(doc, s, kTessellationTriangles), 1 + 2 * 12)
      << "every triangle once, though three of its edges reach it";
  dispose_mosaic(doc);
  EXPECT_EQ(subdivision_to_tiles(doc, s, kTessellationCentroids), 12)
      << "the outer vertices touch the outside";
  for (queue* q = tile_list(doc)->next; q != tile_list(doc); q = q->next) {
    auto* t = static_cast<mosaic_tile*>(q);
    ASSERT_NE(t->outline, nullptr);
    ASSERT_NE(t->outset, nullptr) << "its grout outline";
  }
}

TEST_F(TessellationTilesTest, TheGroutShrinksTheCellsThinOnesVanishAndUndoTakesTheTilesBack) {
  Scatter(40);
  // The absolute value keeps the sum independent of the direction in which an outline winds.
  auto area = [&] {
    double sum = 0;
    for (queue* q = tile_list(doc)->next; q != tile_list(doc); q = q->next)
      sum += std::abs(double(tile_boundary_area(static_cast<mosaic_tile*>(q)->outline)));
    return sum;
  };
  mosaic_parameters().grout = 0;
  int const all = subdivision_to_tiles(doc, s, kTessellationCentroids);
  double const whole = area();
  dispose_mosaic(doc);
  // Grout is fixed point with 16 fraction bits, so this is 2 pixels and each cell gives up 1 along
  // its sides.
  mosaic_parameters().grout = 0x20000;
  EXPECT_LE(subdivision_to_tiles(doc, s, kTessellationCentroids), all);
  EXPECT_LT(area(), whole) << "each cell shrunk by half the grout";
  dispose_mosaic(doc);
  mosaic_parameters().grout = 0x200000;  // 32 pixels: only the cells reaching the outer triangle stay
  EXPECT_LT(subdivision_to_tiles(doc, s, kTessellationCentroids), all / 4);
  EXPECT_TRUE(log.alerts.empty()) << "dropped without a word";

  // Tiles and undo frames of the earlier builds are cleared, so that the single frame counted
  // below belongs to the next build.
  dispose_mosaic(doc);
  while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
  mosaic_parameters().grout = 0x20000;
  int const made = subdivision_to_tiles(doc, s, kTessellationTriangles);
  EXPECT_EQ(Tiles(), made);
  EXPECT_EQ(Frames(), 1) << "one undo step";
  undo(false);
  EXPECT_EQ(Tiles(), 0);
}

}  // namespace
}  // namespace effecttest
