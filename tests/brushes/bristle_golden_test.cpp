// CamelHair and Flat strokes through the engine's three point entries, on a document and on a
// layer at (100, 50): the pixels against goldens, and on the document undo giving back every pixel.
#include <gtest/gtest.h>

#include <cstdint>

#include "GoldenStrokeHost.h"
#include "TestPaths.h"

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

}  // namespace
