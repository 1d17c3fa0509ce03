// Pointer events reaching the current tool through the edit area's control: the press, the
// tracking steps and the release, with document points at 50 % and after scrolling; the space
// bar's temporary hand; the tool staying out of a click that misses the picture area.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "docwindow/input/DocEvent.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/Documents.h"
#include "docwindow/DocumentWindow.h"
#include "docwindow/input/EditPointer.h"
#include "docwindow/view/MacEditArea.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/ViewZoom.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "picture/hooks/ScopedHook.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"
#include "base/Clock.h"

namespace {

struct Step {
  char what;  // d down, m move, u up, t track
  DocPoint at;
  std::uint32_t ticks = 0;
};
std::vector<Step>* gSteps = nullptr;
platform::Window* gPortAtDown = nullptr;

// A tool that follows drags and logs where each event lands in the picture.
struct RecordingTool : CTool {
  RecordingTool() { SetToolId(3); }
  void OnMouseDown(DocEvent const& e) override {
    gSteps->push_back({'d', e.docPoint, e.ticks});
    gPortAtDown = platform::currentPort();
    active = true;
  }
  void OnMouseMove(DocEvent const& e) override { gSteps->push_back({'m', e.docPoint}); }
  void OnMouseUp(DocEvent const& e) override { gSteps->push_back({'u', e.docPoint}); }
  void OnTrackCursor(DocEvent const& e) override { gSteps->push_back({'t', e.docPoint}); }
};

class PointerRouting : public ::testing::Test {
 protected:
  platform::HeadlessBackend backend{640, 480};
  ScopedWindowObjectHooks host{{.backend = &backend, .fill_edit_slots = fill_document_window_slots}};
  ScopedHook<DocWindowHooks> docHost{docwindow_hooks(), DocWindowHooks{}};
  ScopedHook<EditPointerHooks> pointerHost{edit_pointer_hooks(), EditPointerHooks{}};
  std::vector<Step> steps;
  std::unique_ptr<CTool> saved;
  canvas* doc = nullptr;
  TsryMacEditArea* area = nullptr;
  platform::Rect content;

  void SetUp() override {
    gSteps = &steps;
    make_window_queue();
    saved = CToolSelector::Instance().SwapCurrentTool(std::make_unique<RecordingTool>());
    doc = make_picture(400, 600, "routing", 0x00FFFFFF, false);
    ASSERT_TRUE(make_edit_window(doc));
    area = dynamic_cast<TsryMacEditArea*>(doc->edit_area);
    ASSERT_NE(area, nullptr);
    content = platform::contentRect(*area->GetWindow());
  }
  void TearDown() override {
    while (!open_documents().empty()) open_documents().front()->edit_area->GetDocWindow()->CloseFile(false);
    CToolSelector::Instance().SwapCurrentTool(std::move(saved));
    reset_window_queue();
    gSteps = nullptr;
  }
  void queue(platform::EventType type, int x, int y) {
    platform::Event e;
    e.type = type;
    e.where = {x, y};
    backend.inject(e);
  }
  // The picture point under window (content) point (x, y) at zoom `zoom`, from the view's centre.
  DocPoint expected(int x, int y, double zoom) {
    Rect const& port = doc->content_rect;
    const double cx = (port.left + port.right) / 2.0, cy = (port.top + port.bottom) / 2.0;
    const double px = doc->picture_center[0] / 65536.0, py = doc->picture_center[1] / 65536.0;
    return DocPoint(int(std::floor((x - cx) / zoom + px)), int(std::floor((y - cy) / zoom + py)));
  }
};

TEST_F(PointerRouting, PressMovesAndReleaseReachTheToolAtHalfSize) {
  zoom_window(0x8000, area, nullptr);
  const int x0 = 200, y0 = 150;
  queue(platform::EventType::MouseMoved, content.x + 210, content.y + 160);
  queue(platform::EventType::MouseUp, content.x + 220, content.y + 170);
  area->OnControlClick(Point{short(content.y + y0), short(content.x + x0)}, 0);
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(steps.front().what, 'd');
  EXPECT_EQ(steps.front().at, expected(x0, y0, 0.5));
  EXPECT_EQ(steps.back().what, 'u');
  EXPECT_EQ(steps.back().at, expected(220, 170, 0.5));
  bool movedThrough = false;
  for (const Step& s : steps)
    movedThrough = movedThrough || (s.what == 'm' && s.at == expected(210, 160, 0.5));
  EXPECT_TRUE(movedThrough);
  EXPECT_FALSE(CToolSelector::GetCurrentTool()->IsActive());  // every release stops the action
}

// A press handled some ticks after it came keeps its own time: the brush tool finds the press
// among the tablet's samples by it.
TEST_F(PointerRouting, ThePressKeepsItsOwnTime) {
  queue(platform::EventType::MouseUp, content.x + 100, content.y + 100);
  platform::Control* control = area->GetWindow()->controlAt({100, 100});
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(control->onClick);
  const std::uint64_t pressed = platform::clock().ticks() + 1000;  // far from the clock's now
  EXPECT_TRUE(control->onClick({100, 100}, 0, 1, pressed));
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front().what, 'd');
  EXPECT_EQ(steps.front().ticks, std::uint32_t(pressed));
}

// The stroke code turns local points back into screen ones through the current port (the tablet
// finds the press among its samples so): the clicked window is current while the tool runs.
TEST_F(PointerRouting, TheClickedWindowIsTheCurrentPortWhileTheToolRuns) {
  gPortAtDown = nullptr;
  platform::setCurrentPort(nullptr);
  queue(platform::EventType::MouseUp, content.x + 100, content.y + 100);
  area->OnControlClick(Point{short(content.y + 100), short(content.x + 100)}, 0);
  EXPECT_EQ(gPortAtDown, area->GetWindow());
  EXPECT_EQ(platform::currentPort(), nullptr) << "the port before is back";
}

TEST_F(PointerRouting, AfterScrollingThePointsFollowTheView) {
  zoom_window(0x20000, area, nullptr);
  area->move_window(-40, 0);
  queue(platform::EventType::MouseUp, content.x + 100, content.y + 100);
  area->OnControlClick(Point{short(content.y + 100), short(content.x + 100)}, 0);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front().at, expected(100, 100, 2.0));
}

TEST_F(PointerRouting, TheSpaceBarTakesTheHoverForTheViewTools) {
  static bool space = false;
  static int cursor = 0;
  edit_pointer_hooks().space_bar_down = [] { return space; };
  docwindow_hooks().set_cursor = [](int id) { cursor = id; };
  struct Case {
    bool space;
    std::uint32_t modifiers;
    int cursor;    // 0: left alone
    bool reaches;  // the tool's own hover
  };
  const Case cases[] = {
      {true, kDocCommandKey, 208, false},
      {true, kDocCommandKey | kDocOptionKey, 209, false},
      {true, kDocOptionKey, 140, false},
      {true, 0, 205, false},  // the hand is entered for the space bar: its cursor
      {false, kDocCommandKey, 0, true},
  };
  for (const Case& c : cases) {
    space = c.space;
    cursor = 0;
    steps.clear();
    DocEvent hover(area->GetWindow(), WinPoint(50, 50), true, c.modifiers);
    EDI__track_cursor(hover);
    EXPECT_EQ(cursor, c.cursor) << c.space << " " << c.modifiers;
    EXPECT_EQ(!steps.empty(), c.reaches) << c.space << " " << c.modifiers;
  }
}

TEST_F(PointerRouting, APressWhileTheToolIsBusyOrOffThePictureAreaIsNotTheTools) {
  DocEvent press(area->GetWindow(), WinPoint(50, 50), true, 0);
  CToolSelector::GetCurrentTool()->SetActive(true);
  EDI__mouse_down_event(press);
  EXPECT_TRUE(steps.empty());
  CToolSelector::GetCurrentTool()->SetActive(false);
  DocEvent outside(area->GetWindow(), WinPoint(-5, 50), true, 0);
  EDI__mouse_down_event(outside);
  EXPECT_TRUE(steps.empty());
  EDI__mouse_down_event(press);
  EXPECT_EQ(steps.size(), 1u);
}

// The wheel over a document: a notch zooms by 10/9 (9/10 down), and notches back return to the
// exact scale they left; only the exact modifier words do something else, and with a tool that is
// not a brush those do nothing here.
TEST_F(PointerRouting, TheWheelZoomsByATenthAndOnlyTheExactWordsDoOtherThings) {
  zoom_window(0x10000, area, nullptr);
  struct Case {
    std::uint32_t modifiers;
    long delta;
    int32_t zoom;
  } const cases[] = {
      {0, 1, 72817},                                                  // 655360 / 9
      {kDocCapsLockKey, 1, 80907},                                    // Caps Lock zooms too
      {kDocCommandKey | kDocOptionKey, 3, 80907},                     // the brush's size: no brush
      {kDocCommandKey | kDocShiftKey | kDocOptionKey, 1, 80907},      // the brush's opacity
      {kDocCommandKey, 1, 80907},                                     // the layer's opacity: none
      {kDocShiftKey, -1, 80907},                                      // the next layer: none
      {kDocCommandKey | kDocOptionKey | kDocCapsLockKey, -1, 72817},  // back to the notch before
      {kDocCommandKey | kDocShiftKey, -1, 65536},                     // and to 100 % exactly
  };
  for (auto const& c : cases) {
    HandleMouseWheel(content.x + 100, content.y + 100, c.modifiers, c.delta);
    EXPECT_EQ(doc->zoom, c.zoom) << std::hex << c.modifiers;
  }
  // While the tool is busy the wheel does nothing.
  CToolSelector::GetCurrentTool()->SetActive(true);
  HandleMouseWheel(content.x + 100, content.y + 100, 0, 1);
  EXPECT_EQ(doc->zoom, 65536);
  CToolSelector::GetCurrentTool()->SetActive(false);
}

// A magnifier press held still for 20 ticks zooms on by a quarter each step, the picture point
// under the pointer kept there, and the release adds no click; a press let go sooner is a click.
TEST_F(PointerRouting, AMagnifierPressHeldStillZoomsOn) {
  platform::FakeClock fake(1000 * 1000);
  platform::ClockOverride clock(fake);
  struct Case {
    std::vector<std::uint64_t> movesAfterMs;  // pointer reports at the press point
    bool zoomIn;
    int32_t zoom;
  } const cases[] = {
      {{}, true, 81920},                // a click: a quarter in
      {{300}, true, 81920},             // 18 ticks: still a click
      {{400}, true, 81920},             // 24 ticks: one held step, no click after it
      {{400, 100, 100}, true, 114688},  // three held steps
      {{400, 100}, false, 32768},       // zooming out
  };
  const WinPoint at(200, 150);
  for (Case const& c : cases) {
    zoom_window(0x10000, area, nullptr);
    const DocPoint under = area->window_point_to_picture_point(at);
    DocEvent press(area->GetWindow(), at, true, 0);
    press.ticks = std::uint32_t(platform::clock().ticks());
    for (std::uint64_t ms : c.movesAfterMs) {
      fake.advance(ms);
      queue(platform::EventType::MouseMoved, content.x + at.x, content.y + at.y);
    }
    queue(platform::EventType::MouseUp, content.x + at.x, content.y + at.y);
    mag_tool_hit(press, c.zoomIn);
    EXPECT_EQ(doc->zoom, c.zoom) << c.movesAfterMs.size();
    EXPECT_EQ(area->window_point_to_picture_point(at), under) << c.movesAfterMs.size();
  }
}

// Ctrl+Space clicks zoom a quarter in (Alt: out) and keep the clicked picture point under the
// pointer.
TEST_F(PointerRouting, CtrlSpaceClicksZoomAboutTheClick) {
  static bool space = false;
  edit_pointer_hooks().space_bar_down = [] { return space; };
  zoom_window(0x10000, area, nullptr);
  space = true;
  struct Case {
    std::uint32_t modifiers;
    int32_t zoom;
  } const cases[] = {
      {kDocCommandKey, 81920}, {kDocCommandKey, 98304}, {kDocCommandKey | kDocOptionKey, 81920}};
  for (auto const& c : cases) {
    const WinPoint at(200, 150);
    const DocPoint under = area->window_point_to_picture_point(at);
    queue(platform::EventType::MouseUp, content.x + at.x, content.y + at.y);
    EDI__mouse_down_event(DocEvent(area->GetWindow(), at, true, c.modifiers));
    EXPECT_EQ(doc->zoom, c.zoom);
    const DocPoint now = area->window_point_to_picture_point(at);
    EXPECT_NEAR(now.x, under.x, 1);
    EXPECT_NEAR(now.y, under.y, 1);
  }
  EXPECT_TRUE(steps.empty()) << "the tool never saw the clicks";
  space = false;
}

// Alt+Space drags turn the page about the view's centre; with Shift only by quarter turns. A
// quick click on a turned page turns it back.
TEST_F(PointerRouting, AltSpaceDragsTurnThePageAndAQuickClickTurnsItBack) {
  static bool space = false;
  edit_pointer_hooks().space_bar_down = [] { return space; };
  space = true;
  Point c{};
  area->picture_fixed_to_window_point(doc->picture_center, &c);
  // From below the centre to nearly right of it: the pointer turns back a quarter.
  queue(platform::EventType::MouseMoved, content.x + c.h + 100, content.y + c.v + 5);
  queue(platform::EventType::MouseUp, content.x + c.h + 100, content.y + c.v + 5);
  EDI__mouse_down_event(
      DocEvent(area->GetWindow(), WinPoint(c.h, c.v + 100), true, kDocOptionKey | kDocShiftKey));
  EXPECT_EQ(doc->rotation, 102944);  // pi / 2
  const int32_t quarter[4] = {0, 65536, -65536, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(doc->rotation_matrix[i], quarter[i]) << i;
  // The quick click.
  queue(platform::EventType::MouseUp, content.x + c.h + 50, content.y + c.v + 1);
  EDI__mouse_down_event(DocEvent(area->GetWindow(), WinPoint(c.h + 50, c.v), true, kDocOptionKey));
  EXPECT_EQ(doc->rotation, 0);
  const int32_t upright[4] = {65536, 0, 0, 65536};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(doc->rotation_matrix[i], upright[i]) << i;
  EXPECT_TRUE(steps.empty());
  space = false;
}

// A Space drag pans with the hand; a quick Space click puts the picture's middle in the middle.
TEST_F(PointerRouting, SpaceDragsPanAndAQuickSpaceClickCentres) {
  static bool space = false;
  edit_pointer_hooks().space_bar_down = [] { return space; };
  zoom_window(0x20000, area, nullptr);
  space = true;
  EDI__track_cursor(DocEvent(area->GetWindow(), WinPoint(100, 100), true, 0));  // the hand comes
  ASSERT_EQ(CToolSelector::CurrentTool(), 30);
  const int32_t before[2] = {doc->picture_center[0], doc->picture_center[1]};
  queue(platform::EventType::MouseMoved, content.x + 130, content.y + 110);
  queue(platform::EventType::MouseUp, content.x + 130, content.y + 110);
  area->OnControlClick(Point{short(content.y + 100), short(content.x + 100)}, 0);
  // 30 and 10 window pixels at 200 %: 15 and 5 picture pixels, the picture following the hand.
  EXPECT_EQ(doc->picture_center[0], before[0] - 15 * 65536);
  EXPECT_EQ(doc->picture_center[1], before[1] - 5 * 65536);
  queue(platform::EventType::MouseUp, content.x + 100, content.y + 100);
  area->OnControlClick(Point{short(content.y + 100), short(content.x + 100)}, 0);
  EXPECT_NEAR(doc->picture_center[0], 300 * 65536, 65536);
  EXPECT_NEAR(doc->picture_center[1], 200 * 65536, 65536);
  EXPECT_TRUE(steps.empty()) << "the tool never saw the drags";
  space = false;
  EDI__track_cursor(DocEvent(area->GetWindow(), WinPoint(100, 100), true, 0));  // the tool is back
  EXPECT_EQ(CToolSelector::CurrentTool(), 3);
}

}  // namespace
