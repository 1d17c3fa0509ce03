// The grid, the guides and the rulers as a document window shows them, compared with reviewed
// reference images (JOT_WRITE_REFERENCES=1 writes them anew; look at them before keeping them),
// and checked where their lines must fall.
#include <gtest/gtest.h>

#include <string>

#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/Documents.h"
#include "docwindow/document_fixture.h"
#include "docwindow/grids/RulerDrawing.h"
#include "docwindow/grids/RulerTicks.h"
#include "docwindow/grids/ViewOverlays.h"
#include "docwindow/grids/GridToggles.h"
#include "docwindow/view/Guides.h"
#include "picture/hooks/DisplayHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/records/GridDefinition.h"
#include "platform/windows/Frame.h"

namespace {

// AtPicture masks the top byte away, so both values keep that byte zero; neither equals the white
// paper 0x00FFFFFF.
constexpr uint32_t kLineColour = 0x000000FFu, kGuideColour = 0x00FF0000u;

class ViewOverlays : public OpenDocument {
 protected:
  // The edit area serves as its own display area here, and the real overlay functions are hooked
  // in, so a canvas update runs the drawing under test.
  ScopedHook<DisplayHooks> display{
      display_hooks(), DisplayHooks{.display_area = [](TsryEditArea* a) -> DisplayArea* { return a; },
                                    .overlays_shown = view_overlays_shown,
                                    .draw_overlays = draw_view_overlays}};
  // The grid definition, the tracing flag and the ruler state are globals that outlive a test;
  // these members hold their values while the tests overwrite them.
  ScopedRestore<grid_def> shown{global_grid_definition};
  ScopedRestore<bool> tracing{grid_tracing};
  ScopedRestore<RulerDrawingState> ruler_state{ruler_drawing_state()};

  void SetUp() override {
    OpenDocument::SetUp();
    // This hook is a bare pointer set by hand, so TearDown must clear it, and does so before the
    // base class takes the document down.
    docwindow_hooks().draw_view_marks = [](TsryEditArea* a) { draw_rulers(*a); };
  }
  void TearDown() override {
    docwindow_hooks().draw_view_marks = nullptr;
    OpenDocument::TearDown();
  }
  void Redraw() { update_canvas(*area); }
  platform::Surface const& Screen() { return area->GetWindow()->surface(); }
  // The colour bits of the window pixel showing picture point (x, y).
  uint32_t AtPicture(double x, double y) {
    // Picture positions are 16.16 fixed point: 40 becomes 2621440.
    int32_t at[2] = {int32_t(x * 65536), int32_t(y * 65536)};
    Point w;
    area->picture_fixed_to_window_point(at, &w);
    // The mapped point counts from the window's content, the surface from its own corner; the
    // content origin bridges the two.
    platform::Point const o = platform::contentOrigin(*area->GetWindow());
    return Screen().pixel(o.x + w.h, o.y + w.v) & 0x00FFFFFFu;
  }
  // Starts from a fresh grid_def so nothing carries over from the kind before. Spacing 20 puts
  // lines at 40 and 60, with 50 midway. Nothing shows until Redraw.
  void ShowGrid(int16_t kind) {
    grid_def d;
    d.kind = kind;
    d.spacingX = d.spacingY = 20;
    d.lineColor = kLineColour;
    global_grid_definition = d;
    grid_tracing = true;
  }
};

TEST_F(ViewOverlays, EachKindOfGridLiesOverThePictureWhereItsLinesAre) {
  struct Case {
    int16_t kind;
    bool on_vertical, on_horizontal;
  } const cases[] = {{kGridLines, true, true},
                     {kGridVertical, true, false},
                     {kGridHorizontal, false, true},
                     {kGridDots, false, false}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.kind);
    ShowGrid(c.kind);
    Redraw();
    // (40, 50) lies on a vertical line but between horizontal ones, and (50, 40) the other way
    // round, so the two probes tell the kinds apart.
    EXPECT_EQ(AtPicture(40, 50) == kLineColour, c.on_vertical);
    EXPECT_EQ(AtPicture(50, 40) == kLineColour, c.on_horizontal);
    EXPECT_EQ(AtPicture(50, 50), 0x00FFFFFFu);
    if (c.kind == kGridDots) {
      // Dots stand only where lines would cross, which both line probes miss.
      EXPECT_EQ(AtPicture(40, 40), kLineColour);
    }
    referencescreens::ExpectLikeReference(Screen(), "grid-kind-" + std::to_string(c.kind) + ".png", 24);
  }
  // The definition stays set; clearing the flag alone must hide the grid.
  grid_tracing = false;
  Redraw();
  EXPECT_EQ(AtPicture(40, 50), 0x00FFFFFFu);  // hidden, the next redraw takes it away
}

TEST_F(ViewOverlays, ThePerspectiveGridOfANewPictureFitsItsPointsToIt) {
  // An 800 x 600 picture, seen whole: the points follow its size on its first drawing.
  canvas* wide = make_picture(600, 800, "wide", 0x00FFFFFF, false);
  ASSERT_TRUE(make_edit_window(wide));
  // Redraw, Screen and AtPicture work through area, so it has to point at the new window.
  area = wide->edit_area;
  zoom_to_fit(area, false);
  grid_def d;
  d.perspective = 1;
  d.toolActive = 1;
  d.horizontalColor = kLineColour;
  d.verticalColor = kGuideColour;
  global_grid_definition = d;
  grid_tracing = true;
  Redraw();
  // Drawing writes the fitted points into the global, not into d. They fall at a quarter and three
  // quarters of each side: 800 gives 200 and 600, 600 gives 150 and 450.
  grid_def const& g = global_grid_definition;
  EXPECT_EQ(g.resetToDocument, 0);
  EXPECT_EQ(g.vanishingY, 150);
  EXPECT_EQ(g.vanishingX, 200);
  EXPECT_EQ(g.cornerY, 450);
  EXPECT_EQ(g.cornerX, 600);
  // Seen whole the lines fall between window pixels and are blended with the paper.
  EXPECT_NE(AtPicture(700, 150), 0x00FFFFFFu) << "the horizon crosses the picture";
  EXPECT_EQ(AtPicture(700, 100), 0x00FFFFFFu);
  referencescreens::ExpectLikeReference(Screen(), "perspective-grid-800x600.png", 24);
}

TEST_F(ViewOverlays, AGuideIsDrawnInItsColourAcrossThePicture) {
  one_guide_rec* g = add_guide_direct(doc, 100 * 65536, true);
  ASSERT_NE(g, nullptr);
  g->color = kGuideColour;
  // This guide keeps its default colour, which the probe at (10, 60) expects to be black.
  add_guide_direct(doc, 60 * 65536, false);
  doc->guides->shown = 1;
  doc->rulers->shown = 1;
  toggle_rulers();  // laid out with its rulers
  toggle_rulers();
  Redraw();
  EXPECT_EQ(AtPicture(100, 10), kGuideColour);
  EXPECT_EQ(AtPicture(100, 390), kGuideColour);
  EXPECT_EQ(AtPicture(10, 60), 0u);
  // One pixel to the right is paper again, so the guide is a single pixel wide.
  EXPECT_EQ(AtPicture(101, 10), 0x00FFFFFFu);
  referencescreens::ExpectLikeReference(Screen(), "guides.png", 24);
  doc->guides->shown = 0;
  Redraw();
  EXPECT_EQ(AtPicture(100, 10), 0x00FFFFFFu);
}

TEST_F(ViewOverlays, TheRulersCountInTheDocumentsUnitsAtItsZoom) {
  doc->resolution = 72;
  doc->rulers->unit = 2;
  toggle_rulers();
  ASSERT_EQ(doc->rulers->shown, 1);
  Redraw();
  EXPECT_DOUBLE_EQ(ruler_drawing_state().drawing_increment_no_zoom, 72);
  referencescreens::ExpectLikeReference(Screen(), "rulers-100.png", 24);
  doc->rulers->unit = 3;
  // Zoom is 16.16 as well: 0x4000 / 0x10000 is 25 %. The unit was changed without another toggle,
  // so the redraw itself must pick it up.
  zoom_window(0x4000, area, nullptr);
  Redraw();
  // That is about 226.8 picture pixels, or 56.7 on screen.
  EXPECT_NEAR(ruler_drawing_state().drawing_increment_no_zoom, 8 / 2.54 * 72, 1e-9);  // 8 cm at 25 %
  referencescreens::ExpectLikeReference(Screen(), "rulers-25.png", 24);
}

}  // namespace
