// CamelHair and Flat strokes through the engine's three point entries, on a document and on a
// layer at (100, 50): the pixels against goldens, and on the document undo giving back every pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "brushengine/DabTestSupport.h"
#include "brushengine/StrokeTestSupport.h"
#include "brushengine/stores/PenTypes.h"
#include "brushengine/StrokeOutput.h"
#include "brushes/BristleBrush.h"
#include "brushes/BrushInit.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "raster/colour/ColourMix.h"
#include "raster/Queue.h"
#include "raster/RIP.h"
#include "app/brushes/BrushEngineHooks.h"
#include "TestPaths.h"
#include "ScopedRestore.h"

namespace {

using namespace stroke_test;

constexpr short kRows = 300, kCols = 500;

struct BristleGoldenHost : DabHost {
  BristleGoldenHost() : resources(kProgramResources), saved_hooks(brush_object_hooks()) {
    EXPECT_TRUE(RIP_init());
    load_colormix_tables();
    EXPECT_TRUE(init_undo_vector(4));
    application_rsrcid = resources.ref();
    doc = make_picture(kRows, kCols, TKVStringUTF8(), 0x00FFFFFF, false);
    canvas::main_buffer = doc;
    main_drawing_picture = doc;
    main_drawing_buffer = doc;
    context.fBrushGlobals = &globals;
    context.fBrushes = &table;
    context.main_drawing_undo = &undo_open;
    functions.start_undo_stroke_start = OpenStrokeFrame;
    functions.touch_tile = TouchTile;
    functions.kdwGetPictureSize = PictureSize;
    bdef.radius = 12;
    bdef.min_radius_fraction = 0.6f;
    bdef.feature_size = 1;
    bdef.opacity = 0.8f;
    bdef.resat = 0.6f;
    bdef.bleed = 0.3f;
    bdef.advance = 0.25f;
    bdef.damping = 0.3f;
    bdef.radius_animator = kAnimatorPressure;
    bdef.angle_animator = kAnimatorNone;
    bdef.opacity_animator = kAnimatorNone;
    fore_rgb_color = 0x00C03020u;
    Install();
    app::install_brush_objects();
    EXPECT_TRUE(CBrushInit());
  }
  ~BristleGoldenHost() {
    canvas::main_buffer = nullptr;
    if (sheet) {
      remqueue(sheet);
      dispose_picture(sheet);
    }
    delete doc;
    release_undo_vector();
    brush_object_hooks() = saved_hooks;
  }
  void Select(int32_t dab_type) {
    bdef.dab_type = dab_type;
    Install();
    set_pen_type();
    CBrushGlobals* g = brush_globals();
    ASSERT_TRUE(g);
    g->random->SetSeed(4242);
    select_brush_object(dab_type, fore_rgb_color);
  }
  // A layer at (100, 50) over the document, painted instead of it.
  void PaintOnLayer() {
    sheet = make_picture_scrap(200, 300, 0xFF000000u);
    sheet->origin_h = 100;
    sheet->origin_v = 50;
    insqueue(doc->members.prev, sheet);
    main_drawing_picture = sheet;
    Install();
  }
  // A wave across the tile edge at column 240, pressure rising and falling.
  void Stroke(double left, double width, double middle, double height) {
    std::vector<BrushSavePnt> points;
    for (int i = 0; i <= 60; ++i) {
      BrushSavePnt p;
      const double x = left + i * width / 60, y = middle + height * std::sin(i / 60.0 * 6.2832);
      p.x = int32_t(std::lround(x * kOne));
      p.y = int32_t(std::lround(y * kOne));
      p.pressure = int32_t(kOne * (0.3 + 0.7 * std::sin(i / 60.0 * 3.14159)));
      points.push_back(p);
    }
    PlayStroke(points);
  }

  OpenResourceFile resources;
  BrushObjectHooks saved_hooks;
  CBrushGlobals* globals = nullptr;
  CBrushTable* table = nullptr;
  canvas* doc = nullptr;
  layer* sheet = nullptr;
};

// The goldens were written once from this code (JOT_WRITE_REFERENCES=1) after the bristle tests
// passed and the images were looked at.
TEST(BristleGolden, StrokesOnTheDocumentMatchTheirGoldensAndUndoRestoresEveryPixel) {
  struct Case {
    int32_t dab_type;
    const char* golden;
  } cases[] = {{5, "bristle-camelhair-doc.png"}, {6, "bristle-flat-doc.png"}};
  for (const Case& c : cases) {
    BristleGoldenHost host;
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
    BristleGoldenHost host;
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
void UseDeformable(BristleGoldenHost& host) {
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
  BristleGoldenHost host;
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
  BristleGoldenHost host;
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
