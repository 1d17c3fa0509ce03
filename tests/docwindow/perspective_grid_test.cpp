// The perspective grid as a user works it: the Show Perspective Grid switch beside Show Grid, the
// tool that becomes current with it and drags its points, the property bar's spacing, switches and
// reset, and its named presets kept in a scratch presets file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "base/ResourceStore.h"
#include "colour/ColorSets.h"
#include "colour/CurrentColors.h"
#include "docwindow/document_fixture.h"
#include "docwindow/grids/GridToggles.h"
#include "docwindow/grids/PerspectiveGridColorSelectors.h"
#include "docwindow/grids/PerspectiveGridPalette.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/tools/PerspectiveGridTool.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSwitch.h"
#include "effects/NamedPresets.h"
#include "effects/PresetHooks.h"
#include "docwindow/Documents.h"
#include "docwindow/grids/ViewOverlays.h"
#include "picture/hooks/DisplayHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/UndoRedo.h"
#include "picture/records/GridDefinition.h"

namespace {

class PerspectiveGrid : public OpenDocument {
 protected:
  ScopedRestore<grid_def> shown{global_grid_definition};
  ScopedRestore<bool> tracing{grid_tracing};

  void SetUp() override {
    OpenDocument::SetUp();
    global_grid_definition = grid_def{};
    grid_tracing = false;
    doc->changed = false;
  }
  void TearDown() override {
    CToolSelector::Instance().SetNewTool(1);
    OpenDocument::TearDown();
  }
  DocEvent At(int x, int y) {
    DocEvent e;
    e.doc = doc;
    e.area = area;
    e.docPoint = DocPoint(x, y);
    return e;
  }
  // The perspective grid shown with its tool current, its points placed by hand.
  void ShowWithPoints() {
    toggle_perspective_grid();
    grid_def& g = global_grid_definition;
    g.resetToDocument = 0;
    g.vanishingX = 200, g.vanishingY = 100, g.cornerX = 450, g.cornerY = 300;
  }
};

TEST_F(PerspectiveGrid, ShowPerspectiveGridTakesThePlainGridsPlaceAndThenHidesIt) {
  grid_def const& g = global_grid_definition;
  // From nothing: shown, and its tool comes in with the horizon and handles drawn.
  toggle_perspective_grid();
  EXPECT_TRUE(grid_tracing);
  EXPECT_EQ(g.perspective, 1);
  EXPECT_EQ(CToolSelector::CurrentTool(), 23);
  EXPECT_EQ(g.toolActive, 1);
  toggle_perspective_grid();
  EXPECT_FALSE(grid_tracing) << "pressed again it hides the grid";
  EXPECT_EQ(g.perspective, 0);

  // Over the plain grid: it switches to the perspective grid; again, and no grid shows.
  set_tool(1);
  EXPECT_EQ(g.toolActive, 0) << "leaving the tool takes its marks away";
  toggle_grid();
  ASSERT_TRUE(grid_tracing);
  ASSERT_EQ(g.perspective, 0);
  toggle_perspective_grid();
  EXPECT_TRUE(grid_tracing);
  EXPECT_EQ(g.perspective, 1);
  EXPECT_EQ(CToolSelector::CurrentTool(), 23);
  toggle_perspective_grid();
  EXPECT_FALSE(grid_tracing);
  // Show Grid over the perspective grid goes back to the plain one.
  toggle_perspective_grid();
  toggle_grid();
  EXPECT_TRUE(grid_tracing);
  EXPECT_EQ(g.perspective, 0);
}

TEST_F(PerspectiveGrid, APressIsClassifiedByThePointsWithinTenPixels) {
  ShowWithPoints();
  struct Case {
    int x, y;
    bool handle;
    PerspectiveGridHit hit;
  } const cases[] = {
      {205, 92, true, kPGridVanishingPoint}, {205, 92, false, kPGridHorizon},
      {440, 310, true, kPGridControlPoint},  {440, 311, true, kPGridNothing},
      {20, 110, true, kPGridHorizon},        {190, 200, true, kPGridVanishingX},
      {190, 200, false, kPGridNothing},      {20, 295, true, kPGridFrontLine},
      {450, 200, true, kPGridNothing},  // the control point's column moves nothing by itself
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " handle " << c.handle);
    global_grid_definition.toolActive = c.handle ? 1 : 0;
    EXPECT_EQ(getPGridMouseState(At(c.x, c.y)), c.hit);
  }
  // The plain grid, or none, gives the tool nothing to drag.
  global_grid_definition.perspective = 0;
  EXPECT_EQ(getPGridMouseState(At(205, 92)), kPGridNothing);
  global_grid_definition.perspective = 1;
  grid_tracing = false;
  EXPECT_EQ(getPGridMouseState(At(205, 92)), kPGridNothing);
}

TEST_F(PerspectiveGrid, TheToolDragsWhatItPressedAndLeavesTheDocumentAlone) {
  struct Case {
    int x, y;                                          // the press
    int16_t vanishingX, vanishingY, cornerX, cornerY;  // after a drag to (300, 250) by way of (10, 10)
  } const cases[] = {
      {200, 100, 300, 250, 450, 300},  // the vanishing point
      {450, 300, 200, 100, 300, 250},  // the control point
      {30, 100, 200, 250, 450, 300},   // the horizon
      {200, 200, 300, 100, 450, 300},  // the vanishing point's column
      {30, 300, 200, 100, 450, 250},   // the front line
      {30, 200, 200, 100, 450, 300},   // nothing: the whole drag changes nothing
  };
  void* const checkpoint = get_undo_checkpoint();
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    ShowWithPoints();
    CTool* tool = CToolSelector::GetCurrentTool();
    ASSERT_EQ(tool->GetToolId(), 23);
    tool->OnMouseDown(At(c.x, c.y));
    tool->OnMouseMove(At(10, 10));
    tool->OnMouseMove(At(300, 250));
    tool->OnMouseUp(At(300, 250));
    tool->OnMouseMove(At(500, 380));  // after the release nothing follows the pointer
    grid_def const& g = global_grid_definition;
    EXPECT_EQ(g.vanishingX, c.vanishingX);
    EXPECT_EQ(g.vanishingY, c.vanishingY);
    EXPECT_EQ(g.cornerX, c.cornerX);
    EXPECT_EQ(g.cornerY, c.cornerY);
    toggle_perspective_grid();  // hidden again for the next case
  }
  EXPECT_FALSE(doc->changed) << "the grid belongs to the run, not to the document";
  EXPECT_EQ(get_undo_checkpoint(), checkpoint) << "a drag is no undo step";
}

TEST_F(PerspectiveGrid, APointDraggedOffTheRecordsRangeStopsAtItsEdge) {
  ShowWithPoints();
  CTool* tool = CToolSelector::GetCurrentTool();
  tool->OnMouseDown(At(450, 300));
  tool->OnMouseMove(At(70000, -70000));
  tool->OnMouseUp(At(70000, -70000));
  EXPECT_EQ(global_grid_definition.cornerX, 32767);
  EXPECT_EQ(global_grid_definition.cornerY, -32768);
}

TEST_F(PerspectiveGrid, TheSpacingSliderRoundsToThePixelAndResetBringsTheDefaultsBack) {
  grid_def& g = global_grid_definition;
  struct Case {
    long slider;
    int16_t spacing;
  } const cases[] = {
      {long(100.5 * 65536), 101}, {long(100.49 * 65536), 100}, {0, 1}, {long(40000) << 16, 32767}};
  for (Case const& c : cases) {
    grid_spacing_slider_value() = c.slider;
    grid_spacing_changeproc();
    EXPECT_EQ(g.perspectiveSpacing, c.spacing) << c.slider;
  }
  toggle_show_vertical_grid();
  toggle_show_horizontal_grid();
  EXPECT_EQ(g.verticalLines, 0);
  EXPECT_EQ(g.horizontalLines, 0);
  set_horizontal_grid_color(0x00123456);
  set_vertical_grid_color(0xFF654321);
  EXPECT_EQ(get_horizontal_grid_color(), 0x00123456u);
  EXPECT_EQ(get_vertical_grid_color(), 0x00654321u) << "the colour has no top byte";
  reset_perspective_grid();
  EXPECT_EQ(g.horizontalColor, 0x008080FFu);
  EXPECT_EQ(g.verticalColor, 0x008000FFu);
  EXPECT_EQ(g.verticalLines, 1);
  EXPECT_EQ(g.horizontalLines, 1);
  EXPECT_EQ(g.perspectiveSpacing, 100);
  EXPECT_EQ(grid_spacing_slider_value(), 100 * 65536);
}

TEST_F(PerspectiveGrid, ResetGridPositionFitsThePointsToThePictureDrawnNext) {
  ScopedHook<DisplayHooks> display{
      display_hooks(), DisplayHooks{.display_area = [](TsryEditArea* a) -> DisplayArea* { return a; },
                                    .overlays_shown = view_overlays_shown,
                                    .draw_overlays = draw_view_overlays}};
  ShowWithPoints();
  reset_grid_position();
  // Chosen over this document; the one drawn next is 800 x 600.
  canvas* other = make_picture(600, 800, "other", 0x00FFFFFF, false);
  ASSERT_TRUE(make_edit_window(other));
  update_canvas(*other->edit_area);
  grid_def const& g = global_grid_definition;
  EXPECT_EQ(g.resetToDocument, 0);
  EXPECT_EQ(g.vanishingX, 200);
  EXPECT_EQ(g.vanishingY, 150);
  EXPECT_EQ(g.cornerX, 600);
  EXPECT_EQ(g.cornerY, 450);
}

// Presets in a scratch presets file, named without the name dialog.
class PerspectivePresets : public PerspectiveGrid {
 protected:
  void SetUp() override {
    PerspectiveGrid::SetUp();
    path_ = ScratchRoot() / ("perspective-presets-" + std::to_string(::getpid()) + ".rsrc");
    std::filesystem::remove(path_);
    ASSERT_EQ(store().CreateFile(path_), platform::kResOK);
    g_presets = store().OpenFile(path_, platform::kResPermReadWrite);
    ASSERT_NE(g_presets, -1);
    preset_hooks().presets_file = [](bool) { return g_presets; };
    preset_hooks().display_string = [](const std::string& key, std::string& display, CReverseLookup& lookup) {
      display = key;
      lookup.add(display, key);
    };
  }
  void TearDown() override {
    store().CloseFile(g_presets);
    std::filesystem::remove(path_);
    PerspectiveGrid::TearDown();
  }
  static platform::ResourceStore& store() { return platform::ResourceStore::Instance(); }
  bool Save(const std::string& name) {
    return save_resource(platform::fourCharCode("PGPS"), name, g_presets, kPerspectiveGridPresetSize,
                         perspective_grid_preset_packer, get_PGPS_resid, 0);
  }
  static inline std::int16_t g_presets = -1;
  ScopedRestore<PresetHooks> hooks_{preset_hooks()};
  std::filesystem::path path_;
};

TEST_F(PerspectivePresets, AChosenPresetBringsThePointsLinesSpacingAndColours) {
  grid_def& g = global_grid_definition;
  g.vanishingX = -20, g.vanishingY = 50, g.cornerX = 700, g.cornerY = -3;
  g.horizontalLines = 0, g.verticalLines = 1, g.perspectiveSpacing = 37;
  g.horizontalColor = 0x00112233, g.verticalColor = 0x00445566;
  ASSERT_TRUE(Save("Street"));
  grid_def const saved = g;
  g = grid_def{};
  PB_select_grid_preset("Street");
  EXPECT_EQ(g.vanishingX, -20) << "a negative point comes back";
  EXPECT_EQ(g.vanishingY, 50);
  EXPECT_EQ(g.cornerX, 700);
  EXPECT_EQ(g.cornerY, -3);
  EXPECT_EQ(g.horizontalLines, 0);
  EXPECT_EQ(g.verticalLines, 1);
  EXPECT_EQ(g.perspectiveSpacing, 37);
  EXPECT_EQ(grid_spacing_slider_value(), 37 * 65536) << "the bar follows";
  EXPECT_EQ(g.horizontalColor, saved.horizontalColor);
  EXPECT_EQ(g.verticalColor, saved.verticalColor);
  // A missing preset changes nothing.
  g.cornerX = 5;
  PB_select_grid_preset("Gone");
  EXPECT_EQ(g.cornerX, 5);
}

TEST_F(PerspectivePresets, TheBodyIsNineValuesAndADamagedSizeIsRefused) {
  grid_def& g = global_grid_definition;
  g.vanishingX = -20, g.perspectiveSpacing = 37, g.horizontalLines = 1, g.verticalColor = 0x00445566;
  std::uint8_t body[kPerspectiveGridPresetSize] = {};
  perspective_grid_preset_packer(body);
  int32_t values[9];
  std::memcpy(values, body, sizeof values);
  EXPECT_EQ(values[0], -20) << "the 16-bit fields are sign-extended";
  EXPECT_EQ(values[4], 1);
  EXPECT_EQ(values[6], 37);
  EXPECT_EQ(values[8], 0x00445566);
  // A switch of any non-zero value is on; a body of another length is no preset of this kind.
  values[5] = 7;
  std::memcpy(body, values, sizeof values);
  g = grid_def{};
  g.verticalLines = 0;
  perspective_grid_preset_unpacker(std::span<const std::uint8_t>(body, 35));
  EXPECT_EQ(g.vanishingX, grid_def{}.vanishingX);
  perspective_grid_preset_unpacker(body);
  EXPECT_EQ(g.vanishingX, -20);
  EXPECT_EQ(g.verticalLines, 1);
}

}  // namespace

namespace {

// The Grid Vertical Color and Grid Horizontal Color selectors show the grid's colours, and a pick
// from the colour set becomes the one colour the selector stands for.
TEST_F(PerspectiveGrid, AColourSelectorsPickBecomesItsGridLinesColour) {
  ScopedRestore<ColorSetState> set(color_set_state());
  ScopedRestore<short> count(colour_state.n_colors_in_set);
  ScopedRestore<set_color**> handle(colour_state.color_set_handle);
  ASSERT_FALSE(
      read_color_set_text("R: 200, G:040, B:010 HV:0.00, SV:0.00, VV:0.00 Vermilion\n"
                          "R: 010, G:020, B:200 HV:0.00, SV:0.00, VV:0.00 Ultramarine\n"));
  set_vertical_grid_color(0x8000FF);
  set_horizontal_grid_color(0x8080FF);
  CGridVerticalColorSelector vertical;
  CGridHorizontalColorSelector horizontal;
  vertical.ResetData();
  vertical.SelectByIndex(0);
  vertical.OnSelectionChanged();
  EXPECT_EQ(get_vertical_grid_color(), 0xC8280Au);
  EXPECT_EQ(get_horizontal_grid_color(), 0x8080FFu) << "the other colour stays";
  horizontal.ResetData();
  horizontal.SelectByIndex(1);
  horizontal.OnSelectionChanged();
  EXPECT_EQ(get_horizontal_grid_color(), 0x0A14C8u);
  EXPECT_EQ(get_vertical_grid_color(), 0xC8280Au);
  set_vertical_grid_color(0x8000FF);
  set_horizontal_grid_color(0x8080FF);
}

}  // namespace
