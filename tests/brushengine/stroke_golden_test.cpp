// A whole stroke through the three entries with the pen type's real store, tile procedure and
// opacity method, on a document across a tile edge: the pixels against a golden, and undo giving
// back every pixel it touched.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "DabTestSupport.h"
#include "StrokeTestSupport.h"
#include "brushengine/dabs/DabBuild.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/stores/PenTypes.h"
#include "brushengine/StrokeOutput.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "raster/colour/ColourMix.h"
#include "raster/Queue.h"
#include "raster/RIP.h"
#include "raster/RandomStreams.h"
#include "TestPaths.h"

namespace {

using namespace stroke_test;

constexpr short kRows = 300, kCols = 500;

struct GoldenHost : DabHost {
  GoldenHost() {
    EXPECT_TRUE(RIP_init());
    load_colormix_tables();
    bsr.absorption_table = BSR.absorption_table;
    bsr.density_table = BSR.density_table;
    EXPECT_TRUE(init_undo_vector(4));
    doc = make_picture(kRows, kCols, TKVStringUTF8(), 0x00FFFFFF, false);
    canvas::main_buffer = doc;
    main_drawing_picture = doc;
    main_drawing_buffer = doc;
    bdef.radius = 8;
    bdef.profile = 6;
    bdef.pen_type = 2;
    bdef.opacity = 0.5f;
    bdef.grain = 1;
    bdef.advance = 0.25f;
    bdef.min_advance = 1.0f;
    bdef.opacity_animator = kAnimatorPressure;
    bsr.cur_color = 0x00204080;
    context.main_drawing_undo = &undo_open;
    functions.start_undo_stroke_start = OpenStrokeFrame;
    functions.touch_tile = TouchTile;
    functions.kdwGetPictureSize = PictureSize;
    Install();
    set_pen_type();
    // The opacity method dithers with the airbrush tokens: the same stroke from the same seed.
    RIP_instance()->GetRandomData()->Reset(1);
  }
  ~GoldenHost() {
    dispose_brush();
    canvas::main_buffer = nullptr;
    delete doc;
    release_undo_vector();
  }
  // A wave from left to right across the tile edge at column 240, pressure rising and falling.
  void Stroke() {
    std::vector<BrushSavePnt> points;
    for (int i = 0; i <= 80; ++i) {
      BrushSavePnt p;
      const double x = 20 + i * 5.75, y = 150 + 100 * std::sin(x / 60);
      p.x = int32_t(std::lround(x * kOne));
      p.y = int32_t(std::lround(y * kOne));
      p.pressure = int32_t(kOne * (0.3 + 0.7 * std::sin(i / 80.0 * 3.14159)));
      points.push_back(p);
    }
    PlayStroke(points);
  }
  canvas* doc = nullptr;
};

// The golden was written once from this code (JOT_WRITE_REFERENCES=1) after the spacing tests
// passed and the image was looked at.
TEST(StrokeGolden, AStrokeMatchesItsGoldenAndUndoRestoresEveryPixel) {
  GoldenHost host;
  if (!active_storeproc()) GTEST_SKIP() << "the pen type's store is not built yet";
  ASSERT_EQ(build_brush(nullptr, nullptr), kBuildDone);
  const std::vector<uint32_t> before = Snapshot(host.doc);
  host.Stroke();
  EXPECT_EQ(undo_open, 1);
  const std::vector<uint32_t> after = Snapshot(host.doc);
  ExpectGolden(host.doc, TestDataDir() + "/stroke-wave-r8.png");
  // Paint on both sides of the tile edge.
  for (int x : {100, 300}) {
    const size_t at = size_t(std::lround(150 + 100 * std::sin(x / 60.0))) * kCols + size_t(x);
    EXPECT_NE(after[at], before[at]) << x;
  }

  undo(false);
  EXPECT_TRUE(Snapshot(host.doc) == before);
}

TEST(StrokeGolden, WithoutAnUndoFrameTheStrokePaintsAndSavesNothing) {
  GoldenHost host;
  if (!active_storeproc()) GTEST_SKIP() << "the pen type's store is not built yet";
  host.functions.start_undo_stroke_start = NoFrame;
  host.Install();
  ASSERT_EQ(build_brush(nullptr, nullptr), kBuildDone);
  const std::vector<uint32_t> before = Snapshot(host.doc);
  host.Stroke();
  EXPECT_EQ(top_undo_frame(host.doc), nullptr);
  EXPECT_FALSE(Snapshot(host.doc) == before);
}

}  // namespace
