// A drag in a headless document window paints through the brush tool with the start-up's default
// variant: the press, the tablet's packets and the release reach the stroke driver's first point,
// next points and end, and the document's pixels change near the path only.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "docwindow/brush_tool_fixture.h"
#include "AlertRecorder.h"
#include "TempDataHome.h"
#include "app/dialogs/Alerts.h"
#include "app/brushes/BrushEngineHost.h"
#include "app/core/Prefs.h"
#include "app/base/ShellGlobals.h"
#include "app/Subsystems.h"
#include "app/brushes/VariantActivation.h"
#include "app/brushes/BrushSystemHooks.h"
#include "app/hooks/BrushToolHooks.h"
#include "app/brushes/VariantSwitchHooks.h"
#include "brushengine/dabs/DabBuild.h"
#include "brushengine/DabTestSupport.h"
#include "brushengine/core/HostRecords.h"
#include "brushes/BrushInit.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "brushlibrary/settings/BrushSizeSettings.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "ScopedRestore.h"
#include "app/colour/ColourControlHooks.h"
#include "app/hooks/ColourPickerHooks.h"
#include "colour/ColourHooks.h"
#include "colour/ColourPicker.h"
#include "colour/CurrentColors.h"
#include "colour/Dropper.h"
#include "colour/PickerHooks.h"
#include "docwindow/tools/ToolHooks.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/Documents.h"
#include "docwindow/DocumentWindow.h"
#include "docwindow/brushtool/DrawPointProcessor.h"
#include "docwindow/input/EditPointer.h"
#include "docwindow/view/MacEditArea.h"
#include "docwindow/brushtool/PenEnds.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSubtools.h"
#include "kvcore/KVTablet.h"
#include "framework/BundleResources.h"
#include "framework/IndexString.h"
#include "framework/StringTable.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/display/DrawPicture.h"
#include "picture/hooks/DisplayHooks.h"
#include "picture/display/KeptComposite.h"
#include "picture/display/TileRasterizer.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/records/RectOps.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/tablet/PlatformTablet.h"
#include "base/Clock.h"
#include "raster/colour/ColourMix.h"
#include "raster/RIP.h"
#include "strokes/CaptureState.h"
#include "strokes/Spooler.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokeUpdates.h"
#include "workspace/ContentsManager.h"
#include "app/brushes/BrushEngineHooks.h"
#include "TestPaths.h"

namespace {

using Vonti::Tessary::Tools::DrawPointProcessor;
using Vonti::Tessary::Tools::DrawPointSink;
using Vonti::Tessary::Tools::stroke_driver_sink;

constexpr std::uint16_t kPenDevice = 12;
platform::TPlatformTablet* gTablet = nullptr;
std::string* gCalls = nullptr;
std::vector<BrushSavePnt>* gPoints = nullptr;  // the points laid, when a test keeps them

// The stroke driver's entries, noted on the way.
void First(BrushSavePnt* p) {
  *gCalls += 'f';
  if (gPoints) gPoints->push_back(*p);
  draw_first_point(p);
}
void Next(BrushSavePnt* p) {
  *gCalls += 'n';
  if (gPoints) gPoints->push_back(*p);
  draw_next_point(p);
}
void End() {
  *gCalls += 'e';
  draw_end();
}

std::vector<uint32_t> Pixels(picture* p) {
  std::vector<uint32_t> all(size_t(p->height) * size_t(p->width));
  for (int v = 0; v < p->height; ++v)
    p->plane(kColourPlane)->pb_get(v, 0, p->width, all.data() + size_t(v) * size_t(p->width));
  return all;
}

class BrushToolPaint : public ::testing::Test {
 protected:
  platform::FakeClock clock{100000};
  platform::ClockOverride useClock{clock};
  platform::HeadlessBackend backend{640, 480};
  ScopedWindowObjectHooks host{{.backend = &backend, .fill_edit_slots = fill_document_window_slots}};
  BrushToolScope scope;  // the tool's hooks, the variant and the sink come back after the test
  TessaryGlobalContext savedContext = glbTessary;
  TessaryGlobalFunctions savedFunctions = glbFunc;
  BrushStateRec* savedBsr = pBSR;
  BrushObjectHooks savedObjectHooks = brush_object_hooks();
  TempDataHome home;
  AlertRecorder alerts;
  std::unique_ptr<OpenResourceFile> resources;
  platform::TPlatformTablet tablet{backend};
  std::string calls;
  canvas* doc = nullptr;
  TsryMacEditArea* area = nullptr;
  platform::Rect content;

  void SetUp() override {
    gCalls = &calls;
    gTablet = &tablet;
    Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
    SetIndexStringSource(nullptr);
    SetAlertPresenter(&alerts);
    resources = std::make_unique<OpenResourceFile>(kProgramResources);
    ASSERT_TRUE(RIP_init());
    load_colormix_tables();
    ASSERT_EQ(ContentsManager::GetInstance().Initialize(-1, kResetNothing), 0);
    prefs = default_prefs();
    ASSERT_TRUE(init_undo_vector(4));
    application_rsrcid = resources->ref();
    make_window_queue();
    doc = make_picture(160, 240, "paint", 0x00FFFFFF, false);
    ASSERT_TRUE(make_edit_window(doc));
    area = dynamic_cast<TsryMacEditArea*>(doc->edit_area);
    ASSERT_NE(area, nullptr);
    content = platform::contentRect(*area->GetWindow());
    fore_rgb_color = 0x00203040u;
    // The brush system as start-up makes it: the engine, its tables, the library's first brush.
    InitBrushEngine();
    ASSERT_TRUE(RunStartUpStep("colour-mix tables"));
    app::install_brush_library_hooks();
    app::install_brush_objects();
    ASSERT_TRUE(CBrushInit());
    app::install_variant_switch_hooks();
    app::install_variant_activation();
    ASSERT_TRUE(app::open_start_brushes());
    app::installBrushToolHooks();
    brush_tool_hooks().stroke_end = End;
    DrawPointProcessor::Instance().SetSink({First, Next});
    spooler_hooks().tablet = [] { return static_cast<TKVTablet*>(gTablet); };
    platform::TabletProximity pen;
    pen.vendorId = platform::kWacomVendorId;
    pen.deviceId = kPenDevice;
    pen.pointerType = platform::kPointerPen;
    pen.capabilities = platform::kTabletHasPressure;
    pen.entering = true;
    backend.injectProximity(pen);
  }
  void TearDown() override {
    while (!open_documents().empty()) open_documents().front()->edit_area->GetDocWindow()->CloseFile(false);
    reset_window_queue();
    dispose_brush();
    zap_penpic();
    release_undo_vector();
    brush_object_hooks() = savedObjectHooks;
    BEInit(savedContext, savedFunctions);
    pBSR = savedBsr;
    installed_category.clear();
    installed_variant.clear();
    SetAlertPresenter(nullptr);
    ContentsManager::finalize();
    resources.reset();
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
    gTablet = nullptr;
    gCalls = nullptr;
    gPoints = nullptr;
    external_set_draw_style_brush(false);
    forget_end_states();
  }
  static bool RunStartUpStep(const char* name) {
    for (const app::StartupStep& step : app::startupSteps())
      if (std::string(step.name) == name) {
        app::AppContext context;
        std::string error;
        return step.run(context, error);
      }
    return false;
  }
  // A click at picture point (x, y) with the platform's modifiers, dispatched as the program does.
  void Click(int x, int y, std::uint16_t modifiers = 0) {
    const WinPoint w = area->picture_point_to_window_point(DocPoint(x, y));
    platform::Event down = Pointer(platform::EventType::MouseDown, w.x, w.y, -1);
    platform::Event up = Pointer(platform::EventType::MouseUp, w.x, w.y, -1);
    down.modifiers = up.modifiers = modifiers;
    backend.inject(down);
    backend.inject(up);
    backend.events().take(platform::maskOf(platform::EventType::MouseDown));
    area->OnControlClick(Point{short(content.y + w.y), short(content.x + w.x)}, doc_modifiers(modifiers));
    // A click the tool did not track leaves its release behind.
    backend.events().flush(platform::kMouseEvents);
  }
  // A pen end coming near the tablet.
  static TKVTabletEventData Near(std::uint8_t type, std::uint64_t pen) {
    TKVTabletEventData d;
    d.state = TKVTabletEventData::kEntered;
    d.cursor_type = type;
    d.tool_id = pen;
    return d;
  }
  platform::Event Pointer(platform::EventType type, int x, int y, float pressure) {
    platform::Event e;
    e.type = type;
    e.where = {content.x + x, content.y + y};
    e.buttons = type == platform::EventType::MouseUp ? 0 : platform::kLeftButton;
    e.button = 1;
    if (pressure >= 0) {
      platform::TabletPoint point;
      point.deviceId = kPenDevice;
      point.pressure = std::uint16_t(pressure * 4095);
      point.buttons = e.buttons;
      e.tablet = point;
      e.pen.pressure = pressure;
      e.pen.source = platform::PointerSource::Pen;
    }
    return e;
  }
  // A drag along a row of the window from picture point (x0, y) to (x1, y), the press dispatched to
  // the edit area as the program does.
  void Drag(int y, int x0, int x1, float p0, float p1) {
    const WinPoint a = area->picture_point_to_window_point(DocPoint(x0, y));
    const WinPoint b = area->picture_point_to_window_point(DocPoint(x1, y));
    y = a.y;
    x0 = a.x;
    x1 = b.x;
    const int steps = (x1 - x0) / 4;
    for (int i = 0; i <= steps; ++i) {
      const platform::EventType type =
          i == 0 ? platform::EventType::MouseDown : platform::EventType::MouseMoved;
      backend.inject(Pointer(type, x0 + 4 * i, y, p0 < 0 ? -1 : p0 + (p1 - p0) * i / steps));
    }
    backend.inject(Pointer(platform::EventType::MouseUp, x0 + 4 * steps, y, p0 < 0 ? -1 : p1));
    backend.events().take(platform::maskOf(platform::EventType::MouseDown));
    area->OnControlClick(Point{short(content.y + y), short(content.x + x0)}, 0);
  }
  // The mouse dragged along picture row y with `modifiers` held throughout.
  void DragWith(std::uint16_t modifiers, int y, int x0, int x1) {
    const WinPoint a = area->picture_point_to_window_point(DocPoint(x0, y));
    const WinPoint b = area->picture_point_to_window_point(DocPoint(x1, y));
    for (int x = a.x; x <= b.x; x += 4) {
      platform::Event e =
          Pointer(x == a.x ? platform::EventType::MouseDown : platform::EventType::MouseMoved, x, a.y, -1);
      e.modifiers = modifiers;
      backend.inject(e);
    }
    platform::Event up = Pointer(platform::EventType::MouseUp, b.x, a.y, -1);
    up.modifiers = modifiers;
    backend.inject(up);
    backend.events().take(platform::maskOf(platform::EventType::MouseDown));
    area->OnControlClick(Point{short(content.y + a.y), short(content.x + a.x)}, doc_modifiers(modifiers));
    backend.events().flush(platform::kMouseEvents);
  }
};

TEST_F(BrushToolPaint, APenAndAMouseDragPaintWithTheDefaultVariantNearTheirPathOnly) {
  ASSERT_EQ(installed_variant, "Pencil");
  struct Case {
    const char* what;
    int y;
    float p0, p1;  // pen pressure; negative: the mouse
    float radius;  // a changed radius, built at the press; 0: the variant's
  } const cases[] = {{"pen 0.2 to 1.0", 40, 0.2f, 1.0f, 0}, {"mouse, the radius changed", 110, -1, -1, 4}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    if (c.radius) bdef.radius = c.radius;
    const std::vector<uint32_t> before = Pixels(doc);
    Drag(c.y, 40, 200, c.p0, c.p1);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), 'f');
    EXPECT_EQ(calls.back(), 'e');
    EXPECT_NE(calls.find('n'), std::string::npos);
    EXPECT_FALSE(CToolSelector::GetCurrentTool()->IsActive());
    EXPECT_FALSE(pdef_modified());
    const std::vector<uint32_t> after = Pixels(doc);
    // The path in the picture (the document shows at 100 %). The press lands on the picture
    // point at the corner of the pixel shown under it, where the brush centres its dab on that
    // pixel: pixel (h, v) stands at (h, v).
    const double row = c.y, left = 40, right = 200;
    const double reach = bdef.radius + 2;
    size_t changed = 0, stray = 0;
    for (int v = 0; v < doc->height; ++v)
      for (int h = 0; h < doc->width; ++h) {
        const size_t i = size_t(v) * size_t(doc->width) + size_t(h);
        if (after[i] == before[i]) continue;
        ++changed;
        const double dx = h < left ? left - h : h > right ? h - right : 0;
        const double dy = v - row;
        stray += dx * dx + dy * dy > reach * reach;
      }
    EXPECT_GT(changed, 100u);
    EXPECT_EQ(stray, 0u);
  }
  EXPECT_TRUE(alerts.shown.empty());
}

// The start brushes opened again after the brush was disposed (as the program's tests do one after
// another) build the start variant's pens anew, though its definition is the one built before.
TEST_F(BrushToolPaint, TheStartBrushesOpenedAgainAfterTheBrushIsDisposedPaint) {
  struct Case {
    const char* what;
    int y;
    bool disposed;  // the brush disposed and the start brushes opened again before the drag
  } const cases[] = {{"as opened", 40, false}, {"opened again", 90, true}, {"and again", 140, true}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.disposed) {
      dispose_brush();
      ASSERT_TRUE(app::open_start_brushes());
    }
    ASSERT_EQ(installed_variant, "Pencil");
    const std::vector<uint32_t> before = Pixels(doc);
    Drag(c.y, 40, 200, -1, -1);
    const std::vector<uint32_t> after = Pixels(doc);
    size_t changed = 0;
    for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
    EXPECT_GT(changed, 100u);
  }
  EXPECT_TRUE(alerts.shown.empty());
}

// The clock stands still, so the refresh a long batch makes every two ticks never comes: what each
// move laid must reach the screen once the tool has handled it, not wait for the next move.
TEST_F(BrushToolPaint, WhatAMoveLaidIsOnTheScreenBeforeTheNextMove) {
  CTool* tool = CToolSelector::GetCurrentTool();
  ASSERT_NE(tool, nullptr);
  auto at = [&](int x, int y) {
    DocEvent e(area->GetWindow());
    e.SetFromWindowPoint(area->picture_point_to_window_point(DocPoint(x, y)), true);
    return e;
  };
  const int row = 80;
  tool->OnMouseDown(at(40, row));
  std::vector<int> unshown;  // the moves whose dabs wait for a later refresh
  for (int x = 44; x <= 160; x += 4) {
    tool->OnMouseMove(at(x, row));
    if (!draw_extents_virgin) unshown.push_back(x);
  }
  EXPECT_EQ(unshown, std::vector<int>{});
  // Well behind the pointer (the curve trails it by design) the stroke is on the screen already.
  const WinPoint w = area->picture_point_to_window_point(DocPoint(100, row));
  const uint32_t shown = backend.screen().surface().pixel(content.x + w.x, content.y + w.y);
  EXPECT_NE(shown & 0x00FFFFFFu, 0x00FFFFFFu);
  tool->OnMouseUp(at(160, row));
  EXPECT_TRUE(alerts.shown.empty());
}

// The dabs laid since the last look, as one rectangle of the document (the stroke paints the
// document itself here).
Rect gDabs{0, 0, 0, 0};
bool gNoDabs = true;
void (*gLaid)(Rect*, short, bool) = nullptr;
void NoteDab(Rect* r, short update, bool force) {
  if (r) gDabs = gNoDabs ? *r : union_rect(gDabs, *r);
  gNoDabs = gNoDabs && !r;
  if (gLaid) gLaid(r, update, force);
}

// What each move shows is redrawn from the dabs' rectangle alone, at the view's scale: the
// document pixels composited again are those of the rectangle (a pixel wider all round), and the
// window pixels written (the window is filled with a colour no redraw writes before each move) lie
// within the rectangle mapped to the window.
TEST_F(BrushToolPaint, EachMovesRedrawCoversOnlyItsDabsRectangleOnTheScreen) {
  struct Case {
    char const* what;
    int32_t zoom;
    bool averaged;
    int row;
  } const cases[] = {{"100 %", 0x10000, false, 50}, {"50 %, averaged", 0x8000, true, 110}};
  CTool* tool = CToolSelector::GetCurrentTool();
  ASSERT_NE(tool, nullptr);
  // The refresh draws through the document's edit area, as the program's display does.
  ScopedHook<DisplayHooks> display{display_hooks(), DisplayHooks{}};
  display_hooks().display_area = [](TsryEditArea* a) -> DisplayArea* { return a; };
  ScopedRestore laid{glbFunc.output_point_update};
  gLaid = glbFunc.output_point_update;
  glbFunc.output_point_update = NoteDab;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedHook<bool> averaging{rasterizer_settings().area_averaging, c.averaged};
    DocPoint const centre{120, 80};
    zoom_window(c.zoom, area, &centre);
    draw_picture(doc, nullptr, nullptr);
    KeptComposite const* kept = kept_composite_of(doc, false);
    ASSERT_NE(kept, nullptr) << "the view is not shown from the kept composite";
    platform::Window& window = *area->GetWindow();
    platform::Rect const bounds = window.bounds();
    constexpr uint32_t kUnwritten = 0x00ABCDEF;  // transparent: every redraw writes opaque pixels
    auto pixel = [&](int x, int y) -> uint32_t& {
      return window.surface().row(content.y - bounds.y + y)[content.x - bounds.x + x];
    };
    auto at = [&](int x, int y) {
      DocEvent e(area->GetWindow());
      e.SetFromWindowPoint(area->picture_point_to_window_point(DocPoint(x, y)), true);
      return e;
    };
    tool->OnMouseDown(at(40, c.row));
    int moves = 0, stray = 0, written = 0;
    for (int x = 44; x <= 200; x += 4) {
      for (int y = 0; y < content.height; ++y)
        for (int wx = 0; wx < content.width; ++wx) pixel(wx, y) = kUnwritten;
      uint64_t const made = kept->PixelsMade();
      gNoDabs = true;
      tool->OnMouseMove(at(x, c.row));
      if (gNoDabs) continue;
      ++moves;
      Rect const d = gDabs;
      Rect const noted{short(std::max(d.top - 1, 0)), short(std::max(d.left - 1, 0)),
                       short(std::min<int>(d.bottom + 1, doc->height)),
                       short(std::min<int>(d.right + 1, doc->width))};
      EXPECT_EQ(kept->PixelsMade() - made,
                uint64_t(noted.bottom - noted.top) * uint64_t(noted.right - noted.left))
          << "at " << x;
      Rect dabs = d, mapped;
      area->picture_rect_to_window_rect(&dabs, &mapped);
      for (int y = 0; y < content.height; ++y)
        for (int wx = 0; wx < content.width; ++wx) {
          if (pixel(wx, y) == kUnwritten) continue;
          ++written;
          bool const inside =
              y >= mapped.top - 1 && y <= mapped.bottom && wx >= mapped.left - 1 && wx <= mapped.right;
          if (!inside && ++stray <= 3)
            ADD_FAILURE() << "window pixel " << wx << ", " << y << " written at " << x;
        }
    }
    tool->OnMouseUp(at(200, c.row));
    EXPECT_GT(moves, 10);
    EXPECT_GT(written, 0);
    EXPECT_EQ(stray, 0);
    window.surface().markDirty();
    draw_picture(doc, nullptr, nullptr);
  }
  EXPECT_TRUE(alerts.shown.empty());
}

// Picture points of the segments laid, as (x0, y0, x1, y1) in whole pixels, with the time stamps.
struct Segment {
  int x0, y0, x1, y1;
  int32_t t0, t1;
};
std::vector<Segment> Segments(std::vector<BrushSavePnt> const& points) {
  std::vector<Segment> out;
  for (size_t i = 0; i + 1 < points.size(); i += 2) {
    auto px = [](int32_t v) { return int((v + 0x8000) >> 16); };
    out.push_back({px(points[i].x), px(points[i].y), px(points[i + 1].x), px(points[i + 1].y),
                   points[i].ticks, points[i + 1].ticks});
  }
  return out;
}

TEST_F(BrushToolPaint, StraightLineClicksLaySegmentsAndEnterClosesThePolyline) {
  std::vector<BrushSavePnt> points;
  gPoints = &points;
  external_set_draw_style_brush(true);
  EXPECT_TRUE(get_draw_style_brush_value());
  Click(40, 40);  // the origin: nothing is painted yet
  EXPECT_EQ(calls, "");
  Click(120, 40);
  Click(80, 100);
  EXPECT_EQ(calls, "fnefne");
  ASSERT_TRUE(CToolSelector::GetCurrentTool()->OnEnterKey());
  EXPECT_EQ(calls, "fnefnefne");
  // A second Enter has no polyline to close.
  EXPECT_FALSE(CToolSelector::GetCurrentTool()->OnEnterKey());
  const std::vector<Segment> got = Segments(points);
  ASSERT_EQ(got.size(), 3u);
  // Each segment starts at 1000 ticks and lasts its length in pixels plus one: 80, 72.1, 72.1.
  const Segment want[] = {
      {40, 40, 120, 40, 1000, 1081}, {120, 40, 80, 100, 1000, 1073}, {80, 100, 40, 40, 1000, 1073}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(got[i].x0, want[i].x0) << i;
    EXPECT_EQ(got[i].y0, want[i].y0) << i;
    EXPECT_EQ(got[i].x1, want[i].x1) << i;
    EXPECT_EQ(got[i].y1, want[i].y1) << i;
    EXPECT_EQ(got[i].t0, want[i].t0) << i;
    EXPECT_EQ(got[i].t1, want[i].t1) << i;
    EXPECT_EQ(points[2 * i].pressure, 65536) << i;
    EXPECT_EQ(points[2 * i].tilt, 0) << i;
  }
  EXPECT_FALSE(CToolSelector::GetCurrentTool()->IsActive());
  EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(BrushToolPaint, AStraightSegmentOfNoLengthPaintsNothingAndShiftHoldsItTo45Degrees) {
  std::vector<BrushSavePnt> points;
  gPoints = &points;
  external_set_draw_style_brush(true);
  Click(40, 40);
  Click(40, 40);  // released on its own start
  EXPECT_EQ(calls, "");
  // 60 across and 50 down with Shift: the diagonal, 55 each way.
  Click(100, 90, platform::kShift);
  const std::vector<Segment> got = Segments(points);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].x0, 40);
  EXPECT_EQ(got[0].y0, 40);
  EXPECT_EQ(got[0].x1, 95);
  EXPECT_EQ(got[0].y1, 95);
  // The next segment starts where the held one ended.
  Click(95, 20);
  const std::vector<Segment> more = Segments(points);
  ASSERT_EQ(more.size(), 2u);
  EXPECT_EQ(more[1].x0, 95);
  EXPECT_EQ(more[1].y0, 95);
}

TEST_F(BrushToolPaint, SwitchingTheStraightLineStyleOnAgainStartsANewPolyline) {
  std::vector<BrushSavePnt> points;
  gPoints = &points;
  external_set_draw_style_brush(true);
  Click(40, 40);
  // The origin marker shows in the window: white in its middle, over the white paper a black cross.
  const WinPoint o = area->picture_point_to_window_point(DocPoint(40, 40));
  EXPECT_EQ(area->GetWindow()->surface().pixel(content.x + o.x + 5, content.y + o.y) & 0xFFFFFFu, 0u);
  external_set_draw_style_brush(true);
  Click(120, 40);  // a new origin, not a segment
  EXPECT_EQ(calls, "");
  Click(120, 100);
  const std::vector<Segment> got = Segments(points);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].x0, 120);
  EXPECT_EQ(got[0].y0, 40);
  EXPECT_EQ(got[0].y1, 100);
  // Freehand again: the same clicks paint strokes of their own.
  external_set_draw_style_brush(false);
  EXPECT_FALSE(get_draw_style_brush_value());
  EXPECT_FALSE(CToolSelector::GetCurrentTool()->OnEnterKey());
}

TEST_F(BrushToolPaint, EachPenEndBringsBackItsOwnColoursAndVariant) {
  forget_end_states();
  constexpr std::uint64_t kPen = 0x5A;
  constexpr std::uint8_t kTip = 1, kAirbrush = 5, kPuck = 3;
  process_KVTablet_event(Near(kTip, kPen));
  ASSERT_EQ(end_state_count(), 1);
  EXPECT_EQ(installed_category, "Scrivelle");
  EXPECT_EQ(installed_variant, "Pencil");
  fore_rgb_color = 0x00112233u;
  process_KVTablet_event(Near(kAirbrush, kPen));
  ASSERT_EQ(end_state_count(), 2);
  EXPECT_EQ(installed_variant, "Airbrush");
  EXPECT_EQ(fore_rgb_color, 0x00112233u);  // a new end starts with the colours in use
  fore_rgb_color = 0x00445566u;
  process_KVTablet_event(Near(kTip, kPen));
  EXPECT_EQ(end_state_count(), 2);
  EXPECT_EQ(current_end_state(), 0);
  EXPECT_EQ(installed_variant, "Pencil");
  EXPECT_EQ(fore_rgb_color, 0x00112233u);
  process_KVTablet_event(Near(kAirbrush, kPen));
  EXPECT_EQ(installed_variant, "Airbrush");
  EXPECT_EQ(fore_rgb_color, 0x00445566u);
  EXPECT_EQ(CToolSelector::CurrentTool(), 1);

  // The end already current: nothing saved, nothing applied.
  fore_rgb_color = 0x00778899u;
  process_KVTablet_event(Near(kAirbrush, kPen));
  EXPECT_EQ(fore_rgb_color, 0x00778899u);
  EXPECT_EQ(stored_end_state(1).mainColour, 0x00445566u);

  // A puck keeps nothing of its own: the current end is saved and none is current.
  process_KVTablet_event(Near(kPuck, kPen));
  EXPECT_EQ(current_end_state(), -1);
  EXPECT_EQ(stored_end_state(1).mainColour, 0x00778899u);
  EXPECT_EQ(fore_rgb_color, 0x00778899u);
  EXPECT_EQ(installed_variant, "Airbrush");
}

// The eraser end takes the eraser tool, with the variant and colours in use; the two airbrush ends
// take the brush tool and the variants of their list entries.
TEST_F(BrushToolPaint, EachNewPenEndStartsWithItsOwnToolAndVariant) {
  forget_end_states();
  struct Case {
    std::uint8_t type;
    short storedTool;
    short currentTool;
    const char* variant;  // the brush in use afterwards
  } const cases[] = {
      {1, 1, 1, "Pencil"},
      {2, 26, 26, "Pencil"},
      {5, 1, 1, "Airbrush"},
      {6, 1, 1, "Eraser"},
  };
  fore_rgb_color = 0x00102030u;
  for (Case const& c : cases) {
    SCOPED_TRACE(int(c.type));
    process_KVTablet_event(Near(c.type, 7));
    ASSERT_EQ(current_end_state(), end_state_count() - 1);
    EXPECT_EQ(stored_end_state(current_end_state()).tool, c.storedTool);
    EXPECT_EQ(CToolSelector::CurrentTool(), c.currentTool);
    EXPECT_EQ(installed_variant, c.variant);
    EXPECT_EQ(fore_rgb_color, 0x00102030u);
  }
}

TEST_F(BrushToolPaint, TheHundredAndFirstPenEndGetsNoStateAndChangesNothing) {
  forget_end_states();
  for (std::uint64_t pen = 1; pen <= 100; ++pen) process_KVTablet_event(Near(1, pen));
  ASSERT_EQ(end_state_count(), 100);
  EXPECT_EQ(current_end_state(), 99);
  fore_rgb_color = 0x00ABCDEFu;
  process_KVTablet_event(Near(5, 1));  // an airbrush: a new end, but no room
  EXPECT_EQ(end_state_count(), 100);
  EXPECT_EQ(current_end_state(), -1);
  EXPECT_EQ(installed_variant, "Pencil");
  EXPECT_EQ(fore_rgb_color, 0x00ABCDEFu);
  // The end that was current kept what was in use when it was left.
  EXPECT_EQ(stored_end_state(99).mainColour, 0x00ABCDEFu);
}

// The program's colour and dropper hooks over a fresh picker, all put back when the case ends.
struct PickingSetUp {
  ScopedRestore<ToolHooks> tools{tool_hooks()};
  ScopedRestore<ColourState> colours{colour_state};
  ScopedRestore<ColourHooks> colourHooks{colour_hooks()};
  ScopedRestore<PickerHooks> pickerHooks{picker_hooks()};
  ScopedRestore<DropperState> dropper{dropper_state()};
  PickingSetUp() {
    app::installColourHooks();
    app::installDropperHooks();
    colour_state.cur_rgb_color = colour_state.cur_hsv_color = nullptr;
    init_color_picker();
  }
};

// An Alt-press with the brush tool on a red patch picks red through the dropper, and the next
// stroke paints red.
TEST_F(BrushToolPaint, AnAltPressOnARedPatchPicksRedForTheNextStroke) {
  PickingSetUp picking;
  set_color_rgb(0x00203040, false);
  // A red patch at picture columns 100 - 119, rows 10 - 29.
  const std::vector<uint32_t> red(20, 0x00FF0000);
  for (short v = 10; v < 30; ++v) doc->color_db->pb_put(v, 100, 20, red.data());
  Click(110, 20, platform::kAlt);
  EXPECT_EQ(fore_rgb_color, 0x00FF0000u) << std::hex << fore_rgb_color;
  EXPECT_FALSE(dropper_state().droppering) << "the release ended the pick";
  // A stroke across the white below: where it paints, the pixels are red.
  const std::vector<uint32_t> before = Pixels(doc);
  Drag(100, 40, 200, -1, -1);
  const std::vector<uint32_t> after = Pixels(doc);
  size_t changed = 0, not_red = 0, deep = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i] == before[i]) continue;
    ++changed;
    const uint32_t r = (after[i] >> 16) & 0xFF, g = (after[i] >> 8) & 0xFF, b = after[i] & 0xFF;
    not_red += !(r == 0xFF && g == b);  // red over white: full red, green and blue alike
    deep += g < 0x40;
  }
  EXPECT_GT(changed, 100u);
  EXPECT_EQ(not_red, 0u);
  EXPECT_GT(deep, 0u) << "the stroke's middle is near pure red";
}

TEST_F(BrushToolPaint, ADropperDragPicksAlongItsWayUnlessTheBrushLoadsManyColours) {
  PickingSetUp picking;
  ASSERT_NE(glbTessary.bdef, nullptr);
  ScopedRestore<uint32_t> flags{glbTessary.bdef->behavior_flags};
  const std::vector<uint32_t> red(20, 0x00FF0000);
  for (short v = 10; v < 30; ++v) doc->color_db->pb_put(v, 100, 20, red.data());
  // The dropper tool follows the drag (the brush tool's Alt-pick takes the press alone).
  std::unique_ptr<CTool> brush = CToolSelector::Instance().SwapCurrentTool(CToolSelector::CreateTool(27));
  struct Case {
    const char* what;
    bool many_colours;
    uint32_t picked;
  } const cases[] = {
      {"one colour: the white where the drag ends", false, 0x00FFFFFF},
      {"many colours: the drag samples nothing", true, 0x00203040},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_color_rgb(0x00203040, false);
    if (c.many_colours) glbTessary.bdef->behavior_flags |= kMultiColorBrush;
    else glbTessary.bdef->behavior_flags &= ~kMultiColorBrush;
    DragWith(0, 20, 110, 160);
    EXPECT_EQ(fore_rgb_color, c.picked) << std::hex << fore_rgb_color;
    EXPECT_FALSE(dropper_state().droppering);
  }
  CToolSelector::Instance().SwapCurrentTool(std::move(brush));
}

TEST_F(BrushToolPaint, TheColourSetAndTheSwatchesReachTheVariantsColourVariability) {
  float old_h = 0, old_s = 0, old_v = 0;
  app::brush_colour_variability(&old_h, &old_s, &old_v);
  struct Case {
    float h, s, v;
    long global_h;  // the hue slider's value, 16.16
    bool on;
  } const cases[] = {
      {0.5f, 0.25f, 0.0f, 32768, true},
      {0.0f, 0.0f, 0.125f, 0, true},
      {0.0f, 0.0f, 0.0f, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h + c.s + c.v);
    app::set_brush_colour_variability(c.h, c.s, c.v);
    float h = -1, s = -1, v = -1;
    app::brush_colour_variability(&h, &s, &v);
    EXPECT_FLOAT_EQ(h, c.h);
    EXPECT_FLOAT_EQ(s, c.s);
    EXPECT_FLOAT_EQ(v, c.v);
    EXPECT_FLOAT_EQ(bdef.h_jitter, c.h);
    EXPECT_EQ(global_h_jitter, c.global_h);
    EXPECT_EQ(app::brush_colour_modifier(2, nullptr), c.on) << "variability on";
  }
  app::set_brush_colour_variability(0.0f, 0.0f, 0.5f);
  uint32_t hsv = 0x00808000;  // grey, value 0x80
  bool changed = false;
  for (int i = 0; i < 8 && !changed; ++i)
    changed = app::brush_colour_modifier(3, &hsv) && (hsv >> 8 & 0xFF) != 0x80;
  EXPECT_TRUE(changed) << "a value variability of one half moves the value";
  app::set_brush_colour_variability(old_h, old_s, old_v);
}

TEST_F(BrushToolPaint, TheDropperWithShiftOnASelectedChannelPicksItsGrey) {
  PickingSetUp picking;
  const std::vector<uint32_t> red(20, 0x00FF0000);
  for (short v = 10; v < 30; ++v) doc->color_db->pb_put(v, 100, 20, red.data());
  // A channel holding 0x40 over the whole document, selected.
  user_mask* channel = new_user_mask(doc, doc, nullptr);
  ASSERT_NE(channel, nullptr);
  std::vector<uint32_t> quarter(doc->width, 0x40000000u);
  for (short y = 0; y < doc->height; ++y) put_mask_span(channel, y, 0, doc->width, quarter.data(), 3);
  mask_entry* entry = new_mask(doc, doc, kMaskUser, nullptr, channel);
  ASSERT_NE(entry, nullptr);
  select_mask(doc, entry);
  std::unique_ptr<CTool> brush = CToolSelector::Instance().SwapCurrentTool(CToolSelector::CreateTool(27));
  struct Case {
    const char* what;
    std::uint16_t modifiers;
    uint32_t picked;
  } const cases[] = {
      {"Shift: the channel's value as grey", platform::kShift, 0x00404040},
      {"no key: the image's red", 0, 0x00FF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_color_rgb(0x00203040, false);
    Click(110, 20, c.modifiers);
    EXPECT_EQ(fore_rgb_color, c.picked) << std::hex << fore_rgb_color;
  }
  CToolSelector::Instance().SwapCurrentTool(std::move(brush));
  doc->selected_mask = nullptr;
  free_mask_list(doc);
  dispose_mask_params(doc);
}

// The layer mask's values, row by row over its rectangle.
std::vector<uint8_t> MaskValues(layer_mask* m) {
  const Rect full = m->GetFullRect();
  const int w = full.right - full.left, h = full.bottom - full.top;
  std::vector<uint8_t> all(size_t(w) * size_t(h));
  for (int v = 0; v < h; ++v)
    m->database->pb_get_mask_packed(v, 0, w, all.data() + size_t(v) * size_t(w), false);
  return all;
}

// With a layer's mask row selected, a drag paints the mask where it went: the mask's rectangle
// starts neither at the document's corner nor at the layer's, so the stroke must land in the
// mask's own coordinates. The layer's and the document's pixels stay; undo gives the mask back.
TEST_F(BrushToolPaint, AStrokeOnASelectedLayerMaskPaintsTheMaskWhereItWentAndUndoGivesItBack) {
  layer* lay = make_picture_scrap(100, 180, 0x00808080);
  ASSERT_NE(lay, nullptr);
  lay->origin_v = 30;
  lay->origin_h = 20;
  lay->bounds = {30, 20, 130, 200};
  insqueue(doc->members.prev, lay);
  doc->current_layer = lay;
  ASSERT_TRUE(new_layer_mask(lay, Rect{10, 5, 150, 230}, 255));
  mask_list_reset();
  select_mask(doc, get_nth_mask(doc, 1));
  ASSERT_NE(doc->selected_mask, nullptr);
  ASSERT_EQ(doc->selected_mask->type, kMaskLayer);
  const Rect full = lay->layer_mask->GetFullRect();
  ASSERT_EQ(full.top, 10);
  ASSERT_EQ(full.left, 5);
  const int width = full.right - full.left;

  const std::vector<uint8_t> mask_before = MaskValues(lay->layer_mask);
  const std::vector<uint32_t> layer_before = Pixels(lay), doc_before = Pixels(doc);
  const double row = 80, left = 60, right = 160;
  Drag(int(row), int(left), int(right), -1, -1);
  const std::vector<uint8_t> painted = MaskValues(lay->layer_mask);
  const double reach = bdef.radius + 2;
  size_t changed = 0, stray = 0;
  for (size_t i = 0; i < painted.size(); ++i) {
    if (painted[i] == mask_before[i]) continue;
    ++changed;
    // Back to document coordinates.
    const double x = double(i % size_t(width)) + full.left + 0.5,
                 y = double(i / size_t(width)) + full.top + 0.5;
    const double dx = x < left ? left - x : x > right ? x - right : 0, dy = y - row;
    stray += dx * dx + dy * dy > reach * reach;
  }
  EXPECT_GT(changed, 100u);
  EXPECT_EQ(stray, 0u) << "painted away from the stroke";
  EXPECT_EQ(Pixels(lay), layer_before) << "the layer's pixels";
  EXPECT_EQ(Pixels(doc), doc_before) << "the document's pixels";

  undo(false);
  EXPECT_EQ(MaskValues(lay->layer_mask), mask_before);
  EXPECT_TRUE(alerts.shown.empty());
}

}  // namespace
