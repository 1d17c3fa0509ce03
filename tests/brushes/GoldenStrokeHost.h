// A document of 300 x 500 with undo, the program's resources and the brush objects made, on which
// a test selects a dab type and plays a stroke through the engine's three point entries; or a
// layer at (100, 50) painted instead.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brushengine/DabTestSupport.h"
#include "brushengine/StrokeTestSupport.h"
#include "brushengine/stores/PenTypes.h"
#include "brushengine/StrokeOutput.h"
#include "brushes/BrushInit.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "raster/colour/ColourMix.h"
#include "raster/Queue.h"
#include "raster/RIP.h"
#include "app/brushes/BrushEngineHooks.h"

namespace stroke_test {

// Builds a painting environment for stroke tests: a document, undo, resources, brush objects and
// fixed brush settings. The constructor gives the context addresses of this object's own members,
// so the host must stay alive and in place while strokes run. Select() must come before Stroke(),
// and so must PaintOnLayer() when the layer is the target; Stroke() generates a path and hands it
// to PlayStroke(). The destructor releases the document and puts the saved hooks back.
constexpr short kRows = 300, kCols = 500;

struct GoldenStrokeHost : DabHost {
  GoldenStrokeHost() : resources(kProgramResources), saved_hooks(brush_object_hooks()) {
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow;
    // a failed step is reported and construction goes on.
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
  ~GoldenStrokeHost() {
    canvas::main_buffer = nullptr;
    if (sheet) {
      // The layer is linked into the document's member queue, so it is taken out and disposed of
      // before the document is deleted.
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
    // A fixed seed gives the brush the same random sequence after every Select(), which repeatable
    // strokes depend on.
    g->random->SetSeed(4242);
    select_brush_object(dab_type, fore_rgb_color);
  }
  // A layer at (100, 50) over the document, painted instead of it.
  void PaintOnLayer() {
    sheet = make_picture_scrap(200, 300, 0xFF000000u);
    sheet->origin_h = 100;
    sheet->origin_v = 50;
    insqueue(doc->members.prev, sheet);
    // Only the picture being painted changes; main_drawing_buffer still names the document.
    main_drawing_picture = sheet;
    Install();
  }
  // A wave across the tile edge at column 240, pressure rising and falling.
  void Stroke(double left, double width, double middle, double height) {
    std::vector<BrushSavePnt> points;
    for (int i = 0; i <= 60; ++i) {
      BrushSavePnt p;
      // One full sine period over 61 points: y is middle + height at i = 15 and about middle -
      // height at i = 45. Pressure runs over half a period, from 0.3 up to 1.0 at i = 30 and back.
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

}  // namespace stroke_test
