// A whole stroke through the three entries with the pen type's real store, tile procedure and
// opacity method, on a document across a tile edge: the pixels against a golden, and undo giving
// back every pixel it touched.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "DabTestSupport.h"
#include "brushengine/DabBuild.h"
#include "brushengine/PenProcedures.h"
#include "brushengine/PenTypes.h"
#include "brushengine/StrokeOutput.h"
#include "kvcore/KVStringUTF8.h"
#include "picture/Canvas.h"
#include "picture/UndoFrame.h"
#include "picture/UndoRedo.h"
#include "picture/UndoSave.h"
#include "platform/ImageCompare.h"
#include "platform/Png.h"
#include "raster/ColourMix.h"
#include "raster/Queue.h"
#include "raster/RIP.h"
#include "raster/RandomStreams.h"

namespace {

constexpr short kRows = 300, kCols = 500;

uint8_t undo_open = 0;
void OpenStrokeFrame() { undo_open = init_undo(canvas::main_buffer, false, 1, nullptr) ? 1 : 0; }
void NoFrame() { undo_open = 0; }
// The picture model's tile touch and size in the host table's forms.
using TouchResult = decltype(glbFunc.touch_tile(nullptr, 0, 0, false, nullptr));
template <typename R = TouchResult>
R TouchTile(IPictureDatabase* db, short column, short row, bool save, IPictureDatabase* undo_db) {
  if constexpr (std::is_void_v<R>) touch_tile(db, column, row, save, undo_db);
  else return touch_tile(db, column, row, save, undo_db);
}
using SizeResult = decltype(glbFunc.kdwGetPictureSize(nullptr, nullptr, nullptr));
SizeResult PictureSize(picture* p, short* rows, short* columns) {
  *rows = p->height;
  *columns = p->width;
  return SizeResult();
}

std::vector<uint32_t> Snapshot(picture* p) {
  std::vector<uint32_t> all(size_t(kRows) * kCols);
  for (int v = 0; v < kRows; ++v) p->plane(kColourPlane)->pb_get(v, 0, kCols, all.data() + size_t(v) * kCols);
  return all;
}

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
    functions.touch_tile = TouchTile<>;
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
    StrokeParams params;
    StructuredCloneParams clone;
    BrushEngine_brush_first_point(&points[0], params, clone, false);
    for (size_t i = 1; i < points.size(); ++i) BrushEngine_brush_next_point(&points[i], params, clone, false);
    BrushEngine_brush_draw_end();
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

  platform::Surface image(kCols, kRows);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kCols; ++x) image.setPixel(x, y, 0xFF000000u | after[size_t(y) * kCols + x]);
  image.markDirty();
  const std::string golden = std::string(JOT_TEST_DATA_DIR) + "/stroke-wave-r8.png";
  if (std::getenv("JOT_WRITE_REFERENCES")) {
    std::string error;
    ASSERT_TRUE(platform::writePng(image, golden, error)) << error;
  } else {
    const platform::ImageCompareResult r = platform::compareWithReference(image, golden);
    EXPECT_TRUE(r.same) << r.message;
  }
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
