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
#include "app/BrushEngineHost.h"
#include "app/Prefs.h"
#include "app/base/ShellGlobals.h"
#include "app/Subsystems.h"
#include "app/VariantActivation.h"
#include "app/hooks/BrushSystemHooks.h"
#include "app/hooks/BrushToolHooks.h"
#include "app/hooks/VariantSwitchHooks.h"
#include "brushengine/dabs/DabBuild.h"
#include "brushengine/DabTestSupport.h"
#include "brushengine/core/HostRecords.h"
#include "brushes/BrushInit.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/VariantSwitch.h"
#include "colour/CurrentColors.h"
#include "docwindow/BrushTool.h"
#include "docwindow/DocEvent.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/Documents.h"
#include "docwindow/DocumentWindow.h"
#include "docwindow/DrawPointProcessor.h"
#include "docwindow/EditPointer.h"
#include "docwindow/MacEditArea.h"
#include "docwindow/ToolSelector.h"
#include "framework/BundleResources.h"
#include "framework/IndexString.h"
#include "framework/StringTable.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/UndoSave.h"
#include "platform/Frame.h"
#include "platform/HeadlessBackend.h"
#include "platform/PlatformTablet.h"
#include "base/Clock.h"
#include "raster/ColourMix.h"
#include "raster/RIP.h"
#include "strokes/CaptureState.h"
#include "strokes/Spooler.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokeUpdates.h"
#include "workspace/ContentsManager.h"
#include "app/hooks/BrushEngineHooks.h"
#include "TestPaths.h"

namespace {

using Vonti::Tessary::Tools::DrawPointProcessor;
using Vonti::Tessary::Tools::DrawPointSink;
using Vonti::Tessary::Tools::stroke_driver_sink;

constexpr std::uint16_t kPenDevice = 12;
platform::TPlatformTablet* gTablet = nullptr;
std::string* gCalls = nullptr;

// The stroke driver's entries, noted on the way.
void First(BrushSavePnt* p) {
  *gCalls += 'f';
  draw_first_point(p);
}
void Next(BrushSavePnt* p) {
  *gCalls += 'n';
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
    // The path in the picture (the document shows at 100 %).
    const double row = c.y, left = 40, right = 200;
    const double reach = bdef.radius + 2;
    size_t changed = 0, stray = 0;
    for (int v = 0; v < doc->height; ++v)
      for (int h = 0; h < doc->width; ++h) {
        const size_t i = size_t(v) * size_t(doc->width) + size_t(h);
        if (after[i] == before[i]) continue;
        ++changed;
        const double dx = h + 0.5 < left ? left - (h + 0.5) : h + 0.5 > right ? h + 0.5 - right : 0;
        const double dy = v + 0.5 - row;
        stray += dx * dx + dy * dy > reach * reach;
      }
    EXPECT_GT(changed, 100u);
    EXPECT_EQ(stray, 0u);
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

}  // namespace
