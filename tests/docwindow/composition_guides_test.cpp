// The composition guides as a user edits them: the cards' slider values and the settings they
// store (the worked examples), the guards that mark the document changed, the locks of the layout
// grid, the divine-proportion and proportional-grid tools' drags and resets, and the guides
// drawn over the document in its window.
#include <gtest/gtest.h>

#include <numbers>

#include "docwindow/grids/CompositionGuards.h"
#include "docwindow/grids/GoldenGridPalette.h"
#include "docwindow/grids/GridSliderValues.h"
#include "docwindow/grids/LayoutGridPalette.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/tools/CompositionTools.h"
#include "docwindow/tools/ToolSelector.h"
#include <unistd.h>

#include <filesystem>

#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "base/ResourceStore.h"
#include "docwindow/grids/CompositionPresets.h"
#include "effects/NamedPresets.h"
#include "effects/canvas/CanvasSize.h"
#include "effects/canvas/RotateCanvas.h"
#include "effects/core/EffectsHooks.h"
#include "effects/orientation/Flips.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/UndoRedo.h"
#include "effects/PresetHooks.h"
#include "docwindow/document_fixture.h"
#include "picture/display/DisplayArea.h"
#include "picture/display/DrawPicture.h"
#include "platform/windows/Frame.h"

namespace {

using namespace grid_sliders;

// All the sliders work in 16.16 fixed point, but each kind of setting has its own scale. Changing
// a scale or a rounding rule changes what the cards store, so these checks use exact numbers
// rather than tolerances.
TEST(CompositionSliders, TheCardsShowAndStoreTheWorkedValues) {
  // For sizes, 65536 stands for 100 per cent: 61.8 * 655.36 = 40501.2 becomes 40501, which reads
  // back as 61.7996. A typed size therefore does not survive the slider exactly.
  EXPECT_EQ(size_to_slider(61.8), 40501);
  EXPECT_EQ(slider_to_size(40501), 61.79962158203125);
  // Angles are radians times 65536: half of pi gives 102943.7, rounded up to 102944.
  EXPECT_EQ(angle_to_slider(std::numbers::pi / 2), 102944);
  // Opacity is stored in whole per cent, rounded to the nearest: 49479 is 75.499 and gives 75,
  // while 49480 is 75.5005 and gives 76.
  EXPECT_EQ(slider_to_opacity(49479), 75);
  EXPECT_EQ(slider_to_opacity(49480), 76);
  EXPECT_EQ(opacity_to_slider(75), 49152);
  EXPECT_EQ(rounded_size_to_slider(33.3), 21823);
  EXPECT_EQ(slider_to_size(21823), 33.29925537109375);
  EXPECT_EQ(slider_to_size(32768), 50.0);
  EXPECT_EQ(count_to_slider(5), 5 << 16);
  // A count keeps its whole number in the upper 16 bits. Dragging rounds to the nearest count, and
  // an exact half (32768) goes up.
  EXPECT_EQ(slider_to_count((5 << 16) + 32767), 5);
  EXPECT_EQ(slider_to_count((5 << 16) + 32768), 6);
  // A setting no slider reaches (a damaged file) shows at an end, not as undefined arithmetic.
  EXPECT_EQ(size_to_slider(1e300), 2147483647);
  // Not-a-number has no nearest end of the slider, so it shows as zero.
  EXPECT_EQ(angle_to_slider(std::nan("")), 0);
}

class CompositionGuides : public OpenDocument {
 protected:
  // The base class has to run first, because it supplies the document. The changed flag is then
  // cleared so that each test sees only the marks its own edits make.
  void SetUp() override {
    OpenDocument::SetUp();
    doc->changed = false;
  }
  // Builds a mouse event at a point given in document pixels, so the tool tests depend on neither
  // zoom nor window position.
  DocEvent At(int x, int y) {
    DocEvent e;
    e.doc = doc;
    e.area = area;
    e.docPoint = DocPoint(x, y);
    return e;
  }
};

TEST_F(CompositionGuides, TheActiveGuidesAreTheCurrentDocumentsAndOnlyAChangeMarksIt) {
  EXPECT_EQ(&get_active_golden_grid(), &doc->golden_grid);
  EXPECT_EQ(&get_active_layout_grid(), &doc->layout_grid);
  // The default size of 100 maps to slider value 65536 and back without loss. The guard compares
  // stored values, so a size that did not survive the round trip would mark the document.
  set_golden_grid_size(size_to_slider(100.0));  // the value it has
  set_golden_grid_orientation(2);
  set_enable_layout_vert_color(true);
  EXPECT_FALSE(doc->changed) << "setting what is there changes nothing";
  set_golden_grid_size(40501);
  EXPECT_EQ(doc->golden_grid.size, 61.79962158203125);
  EXPECT_TRUE(doc->changed);
  // Cleared here so that the check further down covers the angle, opacity, levels and spiral
  // setters, not the size edit above.
  doc->changed = false;
  // 514720 / 65536 is 7.85400 radians; less one full turn of 6.28319 that leaves 1.57082. This is
  // still about 0.00002 above half of pi, so the 1e-9 tolerance needs the setter to round the
  // angle as well as wrap it.
  set_golden_grid_angle(102944 * 5);  // two and a half turns
  EXPECT_NEAR(doc->golden_grid.angle, std::numbers::pi / 2, 1e-9);
  set_golden_grid_opacity(49480);
  EXPECT_EQ(doc->golden_grid.opacity, 76);
  set_golden_grid_levels(3 << 16);
  EXPECT_EQ(doc->golden_grid.levels, 3);
  set_enable_golden_spiral_color(false);
  EXPECT_EQ(doc->golden_grid.spiralShown, 0);
  EXPECT_TRUE(doc->changed);
  doc->changed = false;
  toggle_enable_golden_grid();
  EXPECT_EQ(doc->golden_grid.enabled, 1);
  EXPECT_TRUE(doc->changed) << "switching the guide marks the document too";
}

TEST_F(CompositionGuides, TheLocksCopyTheVerticalValueOntoTheHorizontal) {
  LayoutGridParam& l = doc->layout_grid;
  set_layout_grid_vertdiv(5 << 16);
  EXPECT_EQ(l.verticalDivisions, 5);
  EXPECT_EQ(l.horizontalDivisions, 3) << "unlocked, only the one changes";
  // Turning the lock on copies at once, without waiting for the next edit: the horizontal count
  // goes from 3 to the vertical 5.
  set_enable_layout_div_sync(true);
  EXPECT_EQ(l.horizontalDivisions, 5);
  // With the lock on, an edit from the horizontal slider also reaches the vertical count, so the
  // two cannot drift apart.
  set_layout_grid_horzdiv(7 << 16);
  EXPECT_EQ(l.verticalDivisions, 7);
  EXPECT_EQ(l.horizontalDivisions, 7);

  set_layout_grid_vert_size(size_to_slider(80.0));
  set_layout_grid_horz_size(size_to_slider(60.0));
  // One slider step is 100 / 65536, about 0.0015, so a tolerance of 0.002 allows for the loss of a
  // single step.
  EXPECT_NEAR(l.verticalSize, 80.0, 0.002);
  EXPECT_NEAR(l.horizontalSize, 60.0, 0.002);
  set_enable_layout_size_sync(true);
  // Exact equality is right here: the lock copies the stored vertical value and does not pass it
  // through a slider again.
  EXPECT_EQ(l.horizontalSize, l.verticalSize);
  set_enable_layout_size_sync(false);
  EXPECT_EQ(l.horizontalSize, l.verticalSize) << "turning a lock off changes nothing else";

  // A preset can bring a lock with differing counts: the card shows the vertical one on both.
  l.divisionsSynced = 1;
  l.verticalDivisions = 3;
  l.horizontalDivisions = 4;
  // The counts above were written directly, past the setters that keep them equal. Refreshing the
  // card must only read the document: both sliders show 3, but the stored horizontal count stays 4
  // until the user edits it.
  update_layout_grid_controls(false);
  EXPECT_EQ(layout_grid_sliders().vert, 3 << 16);
  EXPECT_EQ(layout_grid_sliders().horz, 3 << 16);
  EXPECT_EQ(l.horizontalDivisions, 4);
}

TEST_F(CompositionGuides, TheToolsDragAGuideThatIsOnAndResetItUnchanged) {
  struct Case {
    short tool;
    double* x;
    double* y;
    uint8_t* enabled;
  } const cases[] = {
      {21, &doc->golden_grid.offsetX, &doc->golden_grid.offsetY, &doc->golden_grid.enabled},
      {22, &doc->layout_grid.offsetX, &doc->layout_grid.offsetY, &doc->layout_grid.enabled},
  };
  // The pointers lead into the open document, so each check reads the live setting. Both tools
  // must behave alike, each on its own guide.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.tool);
    std::unique_ptr<CTool> tool = CToolSelector::CreateTool(c.tool);
    ASSERT_NE(tool, nullptr);
    // Off: a press starts no drag.
    tool->OnMouseDown(At(100, 100));
    tool->OnMouseMove(At(160, 140));
    tool->OnMouseUp(At(160, 140));
    EXPECT_EQ(*c.x, 0.0);
    EXPECT_FALSE(doc->changed);
    *c.enabled = 1;
    // 60 pixels right of 600 and 40 down of 400 move the centre by a tenth each way.
    tool->OnMouseDown(At(100, 100));
    // The first move covers 30 of 600 pixels (0.05) and the second 60 of 600 (0.1). The final
    // offset is the distance from the press point; adding up the two distances would give 0.15.
    tool->OnMouseMove(At(130, 120));
    tool->OnMouseMove(At(160, 140));
    tool->OnMouseUp(At(160, 140));
    // A move after the button is released must be ignored; otherwise the offset would go on to 200
    // / 600, about 0.33.
    tool->OnMouseMove(At(300, 300));
    EXPECT_NEAR(*c.x, 0.1, 1e-12);
    EXPECT_NEAR(*c.y, 0.1, 1e-12);
    EXPECT_TRUE(doc->changed);
    // The drag has marked the document, so the flag is cleared to show what the reset alone does
    // to it.
    doc->changed = false;
    tool->ResetTool();
    EXPECT_EQ(*c.x, 0.0);
    EXPECT_EQ(*c.enabled, 0);
    EXPECT_FALSE(doc->changed) << "a reset does not mark the document";
  }
  // Comparing whole structures shows that neither the drags nor the resets left any other setting
  // different from its default.
  EXPECT_TRUE(doc->golden_grid == GoldenGridParam{});
  EXPECT_TRUE(doc->layout_grid == LayoutGridParam{});
}

TEST_F(CompositionGuides, AGuideThatIsOnIsDrawnOverTheDocument) {
  // A one-column layout grid in pure red at full opacity: its border lies on the picture's left
  // column, which the redraw shows red while the middle stays the paper's white.
  doc->layout_grid.enabled = 1;
  doc->layout_grid.verticalDivisions = 1;
  // With the horizontal lines hidden, red at the left edge can come only from the column border.
  doc->layout_grid.horizontalColorShown = 0;
  doc->layout_grid.verticalColor = 0x00FF0000;
  Rect const all{0, 0, doc->height, doc->width};
  DisplayArea const& display = *area;
  draw_picture(display, &all, nullptr);
  // Points are given as row, then column: both lie on row 200, one in column 0 and one in the
  // middle of the 600-pixel width.
  Point const inside{200, 0}, beside{200, 300};
  Point a, b;
  doc->_picture_point_to_window_point(const_cast<Point*>(&inside), &a);
  doc->_picture_point_to_window_point(const_cast<Point*>(&beside), &b);
  platform::Window& window = *area->GetWindow();
  platform::Point const origin = platform::contentOrigin(window);
  auto const pixel = [&](Point p) {
    // The top byte is masked off, since only the colour matters to the comparison.
    return window.surface().pixel(origin.x + p.h, origin.y + p.v) & 0x00FFFFFFu;
  };
  EXPECT_EQ(pixel(a), 0x00FF0000u);
  EXPECT_EQ(pixel(b), 0x00FFFFFFu);
  doc->layout_grid.enabled = 0;
  // The same area is drawn again with the guide off. White at the edge proves that the guide was
  // laid over the window only and never painted into the picture.
  draw_picture(display, &all, nullptr);
  EXPECT_EQ(pixel(a), 0x00FFFFFFu) << "switched off, the column is the paper again";
}

// The window as a user sees it with each guide on (reviewed references: the golden rectangle with
// its squares, spiral and axis in their default colours; a turned 4 × 3 layout grid at half its
// opacity).
TEST_F(CompositionGuides, CanvasSizeAndRotationMoveTheGuidesAndUndoPutsThemBack) {
  doc->golden_grid.enabled = 1;
  doc->layout_grid.enabled = 1;
  doc->layout_grid.offsetX = 0.25;
  canvas_size(true, 0, 100, 0, 100, nullptr);
  ASSERT_EQ(doc->width, 800);
  EXPECT_DOUBLE_EQ(doc->golden_grid.size, 75.0) << "the 600 pixels it covered, of 800";
  // Offsets are fractions of the width measured from the middle. The guide's centre was at 600 *
  // 0.75 = 450; with 100 pixels added on the left it is at 550 of 800, which gives 0.1875.
  EXPECT_DOUBLE_EQ(doc->layout_grid.offsetX, (600 * 0.75 + 100) / 800.0 - 0.5);
  undo(false);
  ASSERT_EQ(doc->width, 600);
  EXPECT_DOUBLE_EQ(doc->golden_grid.size, 100.0);
  EXPECT_DOUBLE_EQ(doc->layout_grid.offsetX, 0.25);
  redo();
  EXPECT_DOUBLE_EQ(doc->golden_grid.size, 75.0);
  // Back to 600 pixels wide, so that the rotation below starts from the original guides.
  undo(false);

  ASSERT_TRUE(do_rotate_document(90.0, false));
  ASSERT_EQ(doc->width, 400);
  EXPECT_NEAR(doc->golden_grid.angle, std::numbers::pi / 2, 1e-9);
  // The centre lay 150 pixels right of the middle. After the quarter turn it lies 150 above it, in
  // a picture now 600 high, hence -0.25.
  EXPECT_NEAR(doc->layout_grid.offsetY, -0.25, 1e-9) << "the right of the picture turned to its top";
  undo(false);
  EXPECT_EQ(doc->golden_grid.angle, 0.0);
  EXPECT_DOUBLE_EQ(doc->layout_grid.offsetX, 0.25);
}

TEST_F(CompositionGuides, ACanvasFlipMirrorsTheGuidesAndUndoPutsThemBack) {
  // The flip commands reach the guides through these hooks, so the test connects them to the
  // document's own mirroring for as long as this object lives.
  ScopedHook<EffectsHooks> flips{
      effects_hooks(),
      EffectsHooks{.flip_golden_grid = [](canvas* d, bool horizontal) { d->FlipGoldenGrid(horizontal); },
                   .flip_layout_grid = [](canvas* d, bool horizontal) { d->FlipLayoutGrid(horizontal); }}};
  doc->golden_grid.enabled = 1;
  doc->golden_grid.orientation = 2;
  doc->golden_grid.offsetX = 0.125;
  doc->layout_grid.enabled = 1;
  doc->layout_grid.offsetX = 0.25;
  doc->layout_grid.offsetY = 0.1;
  GoldenGridParam const golden = doc->golden_grid;
  LayoutGridParam const layout = doc->layout_grid;
  // Each pass ends with an undo, so the vertical flip starts from the same guides as the
  // horizontal one.
  for (bool const horizontal : {true, false}) {
    SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
    horizontal ? do_flip_canvas_horizontal(false) : do_flip_canvas_vertical(false);
    GoldenGridParam const flippedGolden = doc->golden_grid;
    LayoutGridParam const flippedLayout = doc->layout_grid;
    // Only the offset along the flipped axis is checked, and it changes sign: 0.25 becomes -0.25
    // across, 0.1 becomes -0.1 down.
    EXPECT_DOUBLE_EQ(horizontal ? flippedLayout.offsetX : flippedLayout.offsetY, horizontal ? -0.25 : -0.1);
    undo(false);
    EXPECT_TRUE(doc->golden_grid == golden) << "the flip's undo leaves no guide mirrored";
    EXPECT_TRUE(doc->layout_grid == layout);
    redo();
    // Redo has to arrive at exactly the flipped state; mirroring twice or not at all would show
    // here.
    EXPECT_TRUE(doc->golden_grid == flippedGolden);
    EXPECT_TRUE(doc->layout_grid == flippedLayout);
    undo(false);
  }
}

// Presets in a scratch presets file, named without the name dialog.
class CompositionPresets : public CompositionGuides {
 protected:
  void SetUp() override {
    CompositionGuides::SetUp();
    // The process number keeps test runs going on at the same time from sharing one file.
    path_ = ScratchRoot() / ("composition-presets-" + std::to_string(::getpid()) + ".rsrc");
    std::filesystem::remove(path_);
    ASSERT_EQ(store().CreateFile(path_), platform::kResOK);
    g_presets = store().OpenFile(path_, platform::kResPermReadWrite);
    ASSERT_NE(g_presets, -1);
    // The hook captures nothing, which is why the file number is a static member and not one of
    // the fixture object.
    preset_hooks().presets_file = [](bool) { return g_presets; };
    preset_hooks().display_string = [](const std::string& key, std::string& display, CReverseLookup& lookup) {
      display = key;
      lookup.add(display, key);
    };
  }
  void TearDown() override {
    // The file is closed before it is deleted, and both happen before the base class takes the
    // document down.
    store().CloseFile(g_presets);
    std::filesystem::remove(path_);
    CompositionGuides::TearDown();
  }
  static platform::ResourceStore& store() { return platform::ResourceStore::Instance(); }
  static inline std::int16_t g_presets = -1;
  // Takes a copy of the hooks before SetUp replaces them and puts it back when the fixture is
  // destroyed, so later tests do not read from this file.
  ScopedRestore<PresetHooks> hooks_{preset_hooks()};
  std::filesystem::path path_;
};

TEST_F(CompositionPresets, AChosenPresetBringsEverySettingButTheSwitch) {
  GoldenGridParam& g = doc->golden_grid;
  g.orientation = 6, g.size = 61.8, g.offsetX = -0.25, g.levels = 4, g.spiralColor = 0x00123456;
  ASSERT_TRUE(save_resource(platform::fourCharCode("GGPS"), "Wide", g_presets, kGoldenGridBodySize,
                            golden_grid_preset_packer, get_GGPS_resid, 0));
  GoldenGridParam const saved = g;
  // The settings go back to their defaults with the guide switched on. The preset was saved with
  // it off, so a switch that stays on shows that presets leave it alone.
  g = GoldenGridParam{};
  g.enabled = 1;
  doc->changed = false;
  golden_grid_preset_select(0, "Wide");
  GoldenGridParam expected = saved;
  expected.enabled = 1;
  EXPECT_TRUE(g == expected);
  EXPECT_TRUE(doc->changed);
  // A preset that is no longer there changes nothing.
  doc->changed = false;
  golden_grid_preset_select(1, "Gone");
  EXPECT_TRUE(g == expected);
  EXPECT_FALSE(doc->changed);

  // A layout preset brings its locks; a damaged angle comes back within one turn.
  LayoutGridParam& l = doc->layout_grid;
  l.divisionsSynced = 1, l.verticalDivisions = 3, l.horizontalDivisions = 4, l.angle = 1e308;
  ASSERT_TRUE(save_resource(platform::fourCharCode("LGPS"), "Odd", g_presets, kLayoutGridBodySize,
                            layout_grid_preset_packer, get_LGPS_resid, 0));
  // Cleared so that the values checked below can come only from the stored preset.
  l = LayoutGridParam{};
  layout_grid_preset_select(0, "Odd");
  EXPECT_EQ(l.divisionsSynced, 1);
  EXPECT_EQ(l.horizontalDivisions, 4);
  // Only the range is checked: at 1e308 neighbouring doubles lie far more than a turn apart, so no
  // particular remainder would mean anything.
  EXPECT_GE(l.angle, 0.0);
  EXPECT_LE(l.angle, 2 * std::numbers::pi);
  EXPECT_EQ(l.enabled, 0);
}

// The document's part of its window (the title names a temporary file).
platform::Surface Content(TsryEditArea const& area) {
  platform::Window& window = *area.GetWindow();
  platform::Point const origin = platform::contentOrigin(window);
  // This rectangle is relative to the content's origin, so both are added when reading from the
  // window's surface, which also holds the frame.
  Rect const r = area.GetContentRect();
  platform::Surface out(r.right - r.left, r.bottom - r.top);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x)
      out.row(y)[x] = window.surface().pixel(origin.x + r.left + x, origin.y + r.top + y);
  return out;
}

TEST_F(CompositionGuides, TheGuidesAsShown) {
  doc->golden_grid.enabled = 1;
  DisplayArea const& display = *area;
  draw_picture(display, nullptr, nullptr);
  referencescreens::ExpectLikeReference(Content(*area), "golden_grid.png", 2);
  // Switched off before the second picture, so that each reference shows a single guide.
  doc->golden_grid.enabled = 0;
  LayoutGridParam& l = doc->layout_grid;
  l.enabled = 1, l.verticalDivisions = 4, l.horizontalSize = 80, l.verticalSize = 70, l.angle = 0.2,
  l.opacity = 50;
  draw_picture(display, nullptr, nullptr);
  referencescreens::ExpectLikeReference(Content(*area), "layout_grid.png", 2);
}

}  // namespace
