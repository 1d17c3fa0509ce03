// CamelHair and Flat strokes through the engine's three point entries, on a document and on a
// layer at (100, 50): the pixels against goldens, and on the document undo giving back every pixel;
// the deformable CamelHair's stroke and click.
#include <gtest/gtest.h>

#include <cstdint>

#include "GoldenStrokeHost.h"
#include "ScopedRestore.h"
#include "TestPaths.h"
#include "brushes/BristleBrush.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushVariables.h"

namespace {

using namespace stroke_test;

// The goldens were written once from this code (JOT_WRITE_REFERENCES=1) after the bristle tests
// passed and the images were looked at.
TEST(BristleGolden, StrokesOnTheDocumentMatchTheirGoldensAndUndoRestoresEveryPixel) {
  struct Case {
    int32_t dab_type;
    const char* golden;
  } cases[] = {{5, "bristle-camelhair-doc.png"}, {6, "bristle-flat-doc.png"}};
  for (const Case& c : cases) {
    GoldenStrokeHost host;
    host.Select(c.dab_type);
    const std::vector<uint32_t> before = Snapshot(host.doc);
    host.Stroke(40, 420, 150, 60);
    EXPECT_EQ(undo_open, 1);
    const std::vector<uint32_t> after = Snapshot(host.doc);
    EXPECT_NE(after, before) << c.golden;
    ExpectGolden(host.doc, TestDataDir() + "/" + c.golden);
    undo(false);
    EXPECT_TRUE(Snapshot(host.doc) == before) << c.golden;
  }
}

TEST(BristleGolden, StrokesOnALayerMatchTheirGoldens) {
  struct Case {
    int32_t dab_type;
    const char* golden;
  } cases[] = {{5, "bristle-camelhair-layer.png"}, {6, "bristle-flat-layer.png"}};
  for (const Case& c : cases) {
    GoldenStrokeHost host;
    host.PaintOnLayer();
    host.Select(c.dab_type);
    const std::vector<uint32_t> before = Snapshot(host.sheet);
    host.Stroke(20, 260, 100, 50);
    const std::vector<uint32_t> after = Snapshot(host.sheet);
    EXPECT_NE(after, before) << c.golden;
    ExpectGolden(host.sheet, TestDataDir() + "/" + c.golden);
    // Which frame keeps a layer's tiles is the stroke driver's choice; its tests undo layer strokes.
  }
}

// The deformable model on for the host's variant and the program's (the simulation reads that).
void UseDeformable(GoldenStrokeHost& host) {
  host.bdef.behavior_flags |= kDeformableBrush;
  host.bdef.boost = 0.5f;
  host.bdef.oil_profile = 1;
  host.bdef.dm_fanness = 0.5f;
  host.bdef.dm_roundness = 0.6f;
  host.bdef.dm_profile = 0.5f;
  host.bdef.dm_length = 1.5f;
  host.bdef.dm_rigidity = 0.3f;
  host.bdef.dm_friction = 0.6f;
  host.bdef.dm_height_min = 0.2f;
  bdef = host.bdef;
  host.Select(5);
  ASSERT_TRUE(static_cast<CBristleBrush*>(brush_globals()->currentBrush)->HasDeformableMedia());
}

// The deformable CamelHair: bristles that bend under the pressure, lag behind the turns and splay.
TEST(BristleGolden, ADeformableCamelHairStrokeMatchesItsGolden) {
  GoldenStrokeHost host;
  ScopedRestore<BrushDefinition> keep{bdef};
  UseDeformable(host);
  const std::vector<uint32_t> before = Snapshot(host.doc);
  host.Stroke(40, 420, 150, 60);
  const std::vector<uint32_t> after = Snapshot(host.doc);
  EXPECT_NE(after, before);
  ExpectGolden(host.doc, TestDataDir() + "/bristle-deformable-camelhair-doc.png");
  undo(false);
  EXPECT_TRUE(Snapshot(host.doc) == before);
}

// A click without movement still lays the brush's footprint, and undo takes it back.
TEST(BristleGolden, ADeformableClickWithoutMovementPaints) {
  GoldenStrokeHost host;
  ScopedRestore<BrushDefinition> keep{bdef};
  UseDeformable(host);
  const std::vector<uint32_t> before = Snapshot(host.doc);
  BrushSavePnt p;
  p.x = 200 * int32_t(kOne);
  p.y = 150 * int32_t(kOne);
  p.pressure = int32_t(kOne);
  std::vector<BrushSavePnt> click{p};
  PlayStroke(click);
  const std::vector<uint32_t> after = Snapshot(host.doc);
  size_t painted = 0;
  for (size_t i = 0; i < after.size(); ++i) painted += after[i] != before[i];
  EXPECT_GT(painted, 50u);
  undo(false);
  EXPECT_TRUE(Snapshot(host.doc) == before);
}

}  // namespace
