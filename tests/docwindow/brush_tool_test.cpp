// The brush tool in a headless document window: presses, drags and releases reach it through the
// edit area, its points reach the draw-point processor's driver (recorded here) and the stroke's
// end; the tablet's packets when the platform tablet taps the events, else the events.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "docwindow/brush_tool_fixture.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/brushtool/BrushToolConstraints.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/Documents.h"
#include "docwindow/DocumentWindow.h"
#include "docwindow/brushtool/DrawPointProcessor.h"
#include "docwindow/input/EditPointer.h"
#include "docwindow/view/MacEditArea.h"
#include "docwindow/brushtool/SnapToShape.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolHooks.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/LayerKinds.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/model/Picture.h"
#include "picture/hooks/ScopedHook.h"
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/tablet/PlatformTablet.h"
#include "base/Clock.h"
#include "raster/Queue.h"
#include "selection/floaters/FloaterSelection.h"
#include "shapes/ShapeDistance.h"
#include "shapes/shape_fixture.h"
#include "strokes/MediaLayers.h"
#include "strokes/Spooler.h"
#include "strokes/StrokeDriver.h"
#include "view_reference.h"
#include "app/selection/SelectionHooks.h"

namespace {

using Vonti::Tessary::Tools::DrawPointProcessor;
using Vonti::Tessary::Tools::DrawPointSink;

struct Call {
  char what;  // f first point, n next point, e stroke end
  int32_t x, y;
  int32_t pressure;
};
std::vector<Call>* gCalls = nullptr;
platform::TPlatformTablet* gTablet = nullptr;
constexpr std::uint16_t kPenDevice = 12;

void RecordFirst(BrushSavePnt* p) { gCalls->push_back({'f', p->x, p->y, p->pressure}); }
void RecordNext(BrushSavePnt* p) { gCalls->push_back({'n', p->x, p->y, p->pressure}); }
void RecordEnd() { gCalls->push_back({'e', 0, 0, 0}); }

class BrushToolTest : public ::testing::Test {
 protected:
  platform::FakeClock clock;
  platform::ClockOverride useClock{clock};
  platform::HeadlessBackend backend{640, 480};
  ScopedWindowObjectHooks host{{.backend = &backend, .fill_edit_slots = fill_document_window_slots}};
  BrushToolScope scope;  // the tool's hooks, the variant and the sink come back after the test
  std::unique_ptr<platform::TPlatformTablet> tablet;
  std::vector<Call> calls;
  canvas* doc = nullptr;
  TsryMacEditArea* area = nullptr;
  platform::Rect content;

  void SetUp() override {
    gCalls = &calls;
    make_window_queue();
    ASSERT_EQ(CToolSelector::CurrentTool(), 1);
    doc = make_picture(300, 400, "brush", 0x00FFFFFF, false);
    ASSERT_TRUE(make_edit_window(doc));
    area = dynamic_cast<TsryMacEditArea*>(doc->edit_area);
    ASSERT_NE(area, nullptr);
    content = platform::contentRect(*area->GetWindow());
    DrawPointProcessor::Instance().SetSink({RecordFirst, RecordNext});
    brush_tool_hooks().stroke_end = RecordEnd;
    spooler_hooks().tablet = [] { return static_cast<TKVTablet*>(gTablet); };
    bdef.radius = 10;
    bdef.boost = 0;  // every point goes to the driver: no run is held back
    bdef.dab_type = 1;
    bdef.ncubicintermediates = 0;
    bdef.damping = 0;
    bdef.mouse_pressure = 1;
    clock.advance(1000);
  }
  void TearDown() override {
    gTablet = nullptr;
    tablet.reset();
    while (!open_documents().empty()) open_documents().front()->edit_area->GetDocWindow()->CloseFile(false);
    reset_window_queue();
    gCalls = nullptr;
  }
  // The platform tablet taps the events; a pen with pressure is in its range.
  void UseTablet() {
    tablet = std::make_unique<platform::TPlatformTablet>(backend);
    gTablet = tablet.get();
    platform::TabletProximity pen;
    pen.vendorId = platform::kWacomVendorId;
    pen.deviceId = kPenDevice;
    pen.pointerType = platform::kPointerPen;
    pen.capabilities = platform::kTabletHasPressure;
    pen.entering = true;
    backend.injectProximity(pen);
  }
  CBrushTool& Tool() { return *dynamic_cast<CBrushTool*>(CToolSelector::GetCurrentTool()); }

  // A pointer event at window (content) point (x, y), pen pressure 0..1 when given.
  platform::Event Pointer(platform::EventType type, int x, int y, float pressure = -1,
                          std::uint32_t modifiers = 0) {
    platform::Event e;
    e.type = type;
    for (int bit = 0; bit < 16; ++bit)  // the platform's keys for the tools' modifier bits
      if (doc_modifiers(std::uint16_t(1u << bit)) & modifiers) e.modifiers |= std::uint16_t(1u << bit);
    e.where = {content.x + x, content.y + y};
    e.buttons = type == platform::EventType::MouseUp ? 0 : platform::kLeftButton;
    e.button = 1;
    if (pressure >= 0) {
      platform::TabletPoint point;
      point.deviceId = kPenDevice;
      point.pressure = std::uint16_t(pressure * (platform::TPlatformTablet::kPressureLevels - 1));
      point.buttons = e.buttons;
      e.tablet = point;
      e.pen.pressure = pressure;
      e.pen.source = platform::PointerSource::Pen;
    }
    return e;
  }
  void Inject(platform::EventType type, int x, int y, float pressure = -1) {
    backend.inject(Pointer(type, x, y, pressure));
  }
  // A whole drag through the edit area's click, as the program dispatches a press: the events are
  // queued (the tablet sees them), the press is taken from the queue and handed to the area. The
  // clock stands still, so the click is handled at the time of its press.
  void Drag(std::vector<WinPoint> const& path, std::uint32_t modifiers = 0, float pressure = -1) {
    backend.inject(
        Pointer(platform::EventType::MouseDown, path.front().x, path.front().y, pressure, modifiers));
    for (size_t i = 1; i < path.size(); ++i)
      backend.inject(Pointer(platform::EventType::MouseMoved, path[i].x, path[i].y, pressure, modifiers));
    backend.inject(Pointer(platform::EventType::MouseUp, path.back().x, path.back().y, pressure, modifiers));
    backend.events().take(platform::maskOf(platform::EventType::MouseDown));
    area->OnControlClick(Point{short(content.y + path.front().y), short(content.x + path.front().x)},
                         modifiers);
  }
  // The picture point (16.16) under a window point, from the view's inputs.
  std::pair<int32_t, int32_t> Picture(double x, double y) { return viewreference::PictureFixed(*doc, x, y); }
  std::string Kinds() const {
    std::string s;
    for (Call const& c : calls) s += c.what;
    return s;
  }
};

TEST_F(BrushToolTest, AClickWithoutMovementLaysTheFirstPointAgainAndEndsTheStroke) {
  for (bool pen : {false, true}) {
    SCOPED_TRACE(pen ? "tablet" : "events");
    calls.clear();
    if (pen) UseTablet();
    Drag({{100, 80}}, 0, pen ? 0.5f : -1);
    ASSERT_EQ(Kinds(), "fne");
    const auto at = Picture(100, 80);
    for (int i : {0, 1}) {
      EXPECT_EQ(calls[i].x, at.first);
      EXPECT_EQ(calls[i].y, at.second);
    }
    EXPECT_FALSE(Tool().IsActive());
    EXPECT_FALSE(brush_stroke_state().tracking);
  }
}

TEST_F(BrushToolTest, AStrokeFromThePensPacketsCarriesItsPressure) {
  UseTablet();
  // Level 1024 of 4096 through the default pressure curve (scale 18350, power 146145):
  // 1024 / 4095 = 16388 in 16.16; / 0.28 = 58528; to the power 2.23 = 50927.
  Drag({{100, 80}, {110, 80}, {120, 85}, {130, 90}}, 0, 0.2501f);
  ASSERT_EQ(Kinds(), "fnnnne");  // the lift's packet lays nothing: the release repeats the last
  const auto last = Picture(130, 90);
  EXPECT_EQ(calls[4].x, last.first);
  EXPECT_EQ(calls[4].y, last.second);
  for (size_t i = 0; i + 1 < calls.size(); ++i) EXPECT_EQ(calls[i].pressure, 50927) << i;
}

// A click at a given zoom and scroll reaches the picture point the view puts under it: here the
// picture point (200, 100) is scrolled to the content's point (300, 200) at 200 % and at 50 %.
TEST_F(BrushToolTest, AClickReachesThePicturePointUnderItAtAnyZoomAndScroll) {
  struct Case {
    char const* name;
    int32_t zoom;
    int x, y;                     // the click, in the content
    double picture_x, picture_y;  // where it must land
  } const cases[] = {
      {"200 %, at the centre", 0x20000, 300, 200, 200, 100},
      {"200 %, right and down", 0x20000, 320, 210, 210, 105},
      {"200 %, left and up by an odd step", 0x20000, 291, 197, 195.5, 98.5},
      {"50 %, right and down", 0x8000, 310, 205, 220, 110},
      {"50 %, left and up", 0x8000, 290, 190, 180, 80},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    doc->zoom = c.zoom;
    doc->picture_center[0] = 200 << 16;
    doc->picture_center[1] = 100 << 16;
    doc->window_center[0] = 300 << 16;
    doc->window_center[1] = 200 << 16;
    doc->init_view_transforms();
    Drag({{c.x, c.y}});
    ASSERT_EQ(Kinds(), "fne");
    EXPECT_EQ(calls[0].x, int32_t(c.picture_x * 65536));
    EXPECT_EQ(calls[0].y, int32_t(c.picture_y * 65536));
  }
}

TEST_F(BrushToolTest, InBetweensWaitForFourPacketsAndTheReleaseCurvesOnToTheLast) {
  UseTablet();
  bdef.ncubicintermediates = 3;
  DocEvent press(area->GetWindow(), WinPoint(content.x + 50, content.y + 50), false, 0);
  backend.inject(Pointer(platform::EventType::MouseDown, 50, 50, 0.5f));
  backend.events().take(platform::maskOf(platform::EventType::MouseDown));
  press.ticks = std::uint32_t(clock.ticks());
  Inject(platform::EventType::MouseMoved, 60, 50, 0.5f);
  Inject(platform::EventType::MouseMoved, 70, 50, 0.5f);
  Tool().OnMouseDown(press);
  ASSERT_TRUE(brush_stroke_state().tracking);
  Tool().OnMouseMove(press);
  EXPECT_EQ(Kinds(), "f");  // three packets: no segment yet
  Inject(platform::EventType::MouseMoved, 80, 50, 0.5f);
  Tool().OnMouseMove(press);
  // The segment from the second to the third packet, four points.
  ASSERT_EQ(Kinds(), "fnnnn");
  EXPECT_EQ(calls[1].x, Picture(60, 50).first);
  EXPECT_EQ(calls[3].x, Picture(65, 50).first);
  Inject(platform::EventType::MouseUp, 80, 50, 0.5f);
  Tool().OnMouseUp(DocEvent(area->GetWindow(), WinPoint(content.x + 80, content.y + 50), false, 0));
  // The point held from the segment, then the tail: the in-betweens from the third packet on to
  // the fourth, not one straight jump, ending on it.
  const std::string kinds = Kinds();
  ASSERT_GE(kinds.size(), 8u) << kinds;
  EXPECT_EQ(kinds, "fnnnn" + std::string(kinds.size() - 6, 'n') + "e");
  EXPECT_EQ(calls[4].x, Picture(67.5, 50).first);
  EXPECT_EQ(calls[calls.size() - 2].x, Picture(80, 50).first);
  for (std::size_t i = 5; i + 1 < calls.size(); ++i) {
    EXPECT_GT(calls[i].x, calls[i - 1].x) << i;
    EXPECT_EQ(calls[i].y, Picture(80, 50).second) << i;
  }
}

// Fewer than four packets make no segment while the button is held; the release then lays the
// curve through all of them, with its in-betweens, ending on the last.
TEST_F(BrushToolTest, FewerThanFourPacketsAreCurvedThroughAtTheRelease) {
  UseTablet();
  bdef.ncubicintermediates = 3;
  Drag({{50, 50}, {60, 50}, {70, 52}});
  const std::string kinds = Kinds();
  ASSERT_GE(kinds.size(), 5u) << kinds;
  EXPECT_EQ(kinds, "f" + std::string(kinds.size() - 2, 'n') + "e");
  EXPECT_EQ(calls[calls.size() - 2].x, Picture(70, 52).first);
  EXPECT_EQ(calls[calls.size() - 2].y, Picture(70, 52).second);
  for (std::size_t i = 1; i + 1 < calls.size(); ++i) EXPECT_GT(calls[i].x, calls[i - 1].x) << i;
}

TEST_F(BrushToolTest, DampingHoldsEachPacketBackTowardsTheOneBefore) {
  UseTablet();
  struct Case {
    float damping;
    double x1, x2;  // the window x of the two moves as laid
  } const cases[] = {
      {0, 60, 80}, {0.5f, 55, 67.5}, {1.0f, 50 + 10 / 32.0, 50 + 10 / 32.0 + (80 - 50 - 10 / 32.0) / 32}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.damping);
    calls.clear();
    bdef.damping = c.damping;
    Drag({{50, 50}, {60, 50}, {80, 50}});
    ASSERT_EQ(Kinds(), "fnnne");
    EXPECT_EQ(calls[1].x, Picture(c.x1, 50).first);
    EXPECT_EQ(calls[2].x, Picture(c.x2, 50).first);
    // The release goes on to where the button came up, which damping held the last point back from.
    EXPECT_EQ(calls[3].x, Picture(80, 50).first);
  }
}

TEST_F(BrushToolTest, AShiftStrokeWaitsForTenPixelsThenKeepsItsDirection) {
  UseTablet();
  // Pixels here are picture pixels at 100 %: the jitter circle is 10 window pixels.
  Drag({{100, 100}, {105, 95}, {107, 93}, {112, 88}, {130, 88}}, kDocShiftKey);
  // (105, 95) and (107, 93) lie within 10 pixels; (112, 88) passes at 45°, and so does the rest.
  ASSERT_EQ(Kinds(), "fnne");  // the release lays no point of its own on a constrained stroke
  const auto origin = Picture(100, 100);
  for (int i : {1, 2}) EXPECT_EQ(calls[i].x - origin.first, -(calls[i].y - origin.second)) << i;
  EXPECT_EQ(calls[1].x, Picture(112, 88).first);
  EXPECT_EQ(calls[2].x, Picture(121, 79).first);  // (130, 88) projected onto the diagonal
}

TEST_F(BrushToolTest, TheJitterCircleIsTenPixelsOnTheScreenAtAnyZoom) {
  struct Case {
    int32_t zoom;     // 16.16
    double distance;  // picture pixels
    bool passed;
  } const cases[] = {{0x10000, 9.9, false}, {0x10000, 10.1, true}, {0x20000, 4.9, false},
                     {0x20000, 5.1, true},  {0x8000, 19.9, false}, {0x8000, 20.1, true}};
  for (Case const& c : cases) {
    zoom_window(c.zoom, area, nullptr);
    DocEvent event(area->GetWindow(), WinPoint(60, 60), true, 0);
    long origin[2] = {100 * 65536, 100 * 65536};
    long point[2] = {long((100 + c.distance) * 65536), 100 * 65536};
    EXPECT_EQ(IsDistanceGreaterThanJitter(event, origin, point), c.passed) << c.zoom << " " << c.distance;
  }
}

TEST_F(BrushToolTest, AnEraserOnALiquidInkLayerPaintsWithTheInkDabAndIsAnEraserAgain) {
  static int builds = 0;
  builds = 0;
  brush_tool_hooks().build_current_variant = [](bool) { ++builds; };
  liquid_ink_layer* ink = liquid_ink_layer::Create(300, 400, 0xFF000000);
  ASSERT_NE(ink, nullptr);
  insqueue(doc->members.prev, ink);
  doc->current_layer = ink;
  bdef.dab_type = 4;  // the eraser
  int32_t dabDuringStroke = 0;
  static int32_t* seen = nullptr;
  seen = &dabDuringStroke;
  brush_tool_hooks().stroke_end = [] {
    *seen = bdef.dab_type;
    RecordEnd();
  };
  Drag({{100, 80}, {110, 80}});
  EXPECT_EQ(dabDuringStroke, 14);
  EXPECT_EQ(bdef.dab_type, 4);
  EXPECT_EQ(builds, 2);  // switched and switched back, each rebuilt
  EXPECT_FALSE(Tool().EraserDabSwitched());

  // A press that starts no stroke after the switch (here: a playback click, which replays the
  // kept stroke instead, and a cloner without a source replays nothing) leaves the eraser as it
  // was too.
  builds = 0;
  calls.clear();
  stroke_playback = true;
  bdef.clone_sample = true;
  clone_source = nullptr;
  Drag({{100, 80}, {110, 80}});
  bdef.clone_sample = false;
  stroke_playback = false;
  EXPECT_EQ(Kinds(), "");
  EXPECT_EQ(bdef.dab_type, 4);
  EXPECT_FALSE(Tool().EraserDabSwitched());
  EXPECT_FALSE(Tool().IsActive());
  doc->current_layer = nullptr;
  remqueue(ink);
  dispose_picture_scrap(ink);
}

TEST_F(BrushToolTest, APressWithModifierKeysTakesItsShortcutInsteadOfPainting) {
  static std::string taken;
  ScopedHook<ToolHooks> services{tool_hooks(), ToolHooks{}};
  tool_hooks().dropper_down = [](DocEvent const&, bool) { taken += 'd'; };
  tool_hooks().ptr_down = [](DocEvent const& e, bool, bool, bool) {
    taken += (e.modifiers & kDocShiftKey) ? 'L' : 'l';  // the layer adjuster, Shift kept or not
    return false;
  };
  struct Case {
    std::uint32_t modifiers;
    const char* taken;   // d the dropper, l/L the layer adjuster
    const char* points;  // what reached the driver
  } const cases[] = {
      {0, "", "fne"},
      {kDocOptionKey, "d", ""},
      {kDocCommandKey, "l", ""},
      {kDocCommandKey | kDocShiftKey | kDocOptionKey, "l", ""},  // Shift is taken off for the adjuster
      {kDocCommandKey | kDocOptionKey, "", ""},                  // resizing: none yet
      {kDocOptionKey | kDocShiftKey, "", ""},  // paints along a shape: none is in reach here
  };
  for (Case const& c : cases) {
    taken.clear();
    calls.clear();
    Drag({{100, 80}}, c.modifiers);
    EXPECT_EQ(taken, c.taken) << std::hex << c.modifiers;
    EXPECT_EQ(Kinds(), c.points) << std::hex << c.modifiers;
    EXPECT_FALSE(Tool().IsActive());
  }
}

TEST_F(BrushToolTest, AnOptionShiftStrokeFollowsTheShapeInReach) {
  using Vonti::Tessary::Tools::snap_prefs_hooks;
  using Vonti::Tessary::Tools::SnapPrefsHooks;
  static canvas* focused = nullptr;
  focused = doc;
  ScopedHook<canvas* (*)()> focus{layer_command_hooks().edit_area_document, [] { return focused; }};
  ScopedHook<cruiser* (*)(cruiser*, Point)> finder{layer_ops_hooks().shape_hit_at, shape_hit_at};
  ScopedHook<SnapPrefsHooks> reach{snap_prefs_hooks(),
                                   SnapPrefsHooks{[] { return int32_t(20 * 65536); }, [] { return false; }}};
  shape* square =
      shapetest::rectangle(shapetest::px(50), shapetest::px(50), shapetest::px(150), shapetest::px(150));
  insqueue(doc->members.prev, square);
  UseTablet();
  // Down the square's left side, three pixels outside it.
  std::vector<WinPoint> path;
  for (int y = 60; y <= 120; y += 10) path.push_back(area->picture_point_to_window_point(DocPoint(47, y)));
  Drag(path, kDocOptionKey | kDocShiftKey, 0.5f);
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls.front().what, 'f');
  EXPECT_EQ(calls.back().what, 'e');
  for (size_t i = 0; i + 1 < calls.size(); ++i) EXPECT_EQ(calls[i].x, 50 * 65536) << i;  // on the side
  EXPECT_NEAR(calls[calls.size() - 2].y, 120 * 65536, 65536);  // the release, where it was
  remqueue(square);
  delete square;
  Vonti::Tessary::Tools::SnapToShape::ResetSnapShape();
  Vonti::Tessary::Tools::SnapToShape::m_pPreferredShape = nullptr;
}

TEST_F(BrushToolTest, ThePlainBrushOnAShapePaintsOnANewImageLayer) {
  ScopedHook<LayerSelectionHooks> selecting{layer_selection_hooks(), layer_selection_hooks()};
  app::install_floater_selection_hooks();  // a new layer is selected, as in the program
  shape* square =
      shapetest::rectangle(shapetest::px(50), shapetest::px(50), shapetest::px(150), shapetest::px(150));
  insqueue(doc->members.prev, square);
  doc->current_layer = square;
  Drag({{100, 80}, {110, 80}});
  EXPECT_EQ(Kinds(), "fnne");
  ASSERT_NE(doc->current_layer, nullptr);
  EXPECT_NE(doc->current_layer, square);
  EXPECT_EQ(doc->current_layer->kind, kCruiserImageLayer);
  Vonti::Tessary::Tools::SnapToShape::m_pPreferredShape = nullptr;  // the shape was preferred
}

TEST_F(BrushToolTest, TheHoverCursorSaysWhatAPressWouldDo) {
  static int cursor = 0;
  docwindow_hooks().set_cursor = [](int id) { cursor = id; };
  layer* locked = make_picture_scrap(20, 20, 0x00FFFFFF);
  struct Case {
    std::uint32_t modifiers;
    bool lockedLayer;
    int expected;
  } const cases[] = {
      {0, false, 155},                             // painting
      {0, true, 160},                              // a locked layer takes no paint
      {kDocOptionKey, false, 204},                 // the dropper
      {kDocCommandKey | kDocOptionKey, false, 2},  // resizing
      {kDocShiftKey, true, 160},
  };
  for (Case const& c : cases) {
    locked->flags = c.lockedLayer ? locked->flags | kCruiserLocked : locked->flags & ~kCruiserLocked;
    doc->current_layer = c.lockedLayer ? locked : nullptr;
    cursor = 0;
    Tool().OnTrackCursor(DocEvent(area->GetWindow(), WinPoint(60, 60), true, c.modifiers));
    EXPECT_EQ(cursor, c.expected) << std::hex << c.modifiers << " locked " << c.lockedLayer;
  }
  doc->current_layer = nullptr;
  dispose_picture_scrap(locked);
}

TEST_F(BrushToolTest, APenRestingDrawsTheHeldRunAndAbortingEndsTheStroke) {
  UseTablet();
  bdef.boost = 100;  // straight runs are held back
  backend.inject(Pointer(platform::EventType::MouseDown, 50, 50, 0.5f));
  backend.events().take(platform::maskOf(platform::EventType::MouseDown));
  DocEvent press(area->GetWindow(), WinPoint(content.x + 50, content.y + 50), false, 0);
  Inject(platform::EventType::MouseMoved, 60, 50, 0.5f);
  Inject(platform::EventType::MouseMoved, 70, 50, 0.5f);
  Inject(platform::EventType::MouseMoved, 80, 50, 0.5f);
  Tool().OnMouseDown(press);
  Tool().OnMouseMove(press);
  // 60, 70 and 80 are one straight run: held until the tablet has nothing new (the pen rests).
  ASSERT_EQ(Kinds(), "fn");
  EXPECT_EQ(calls[1].x, Picture(80, 50).first);
  EXPECT_FALSE(DrawPointProcessor::Instance().IsPending());
  Tool().OnMouseMove(press);  // resting on: nothing more
  EXPECT_EQ(Kinds(), "fn");

  Inject(platform::EventType::MouseUp, 80, 50, 0.5f);
  Tool().AbortAction();
  EXPECT_FALSE(Tool().IsActive());
  EXPECT_FALSE(brush_stroke_state().tracking);
  EXPECT_FALSE(CSpooler::getInstance()->notDoneStroke());
  EXPECT_EQ(Kinds(), "fnne");
  Tool().OnMouseUp(press);  // the release after an abort ends nothing again
  EXPECT_EQ(Kinds(), "fnne");
}

}  // namespace
