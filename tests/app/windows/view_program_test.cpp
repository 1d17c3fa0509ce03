// The document window's view and line keys on the program started in process, each screen compared
// with a reviewed reference: a wheel notch (the title following the zoom), Ctrl+= and Ctrl+-,
// Ctrl+Shift+0; Alt+Space dragged with Shift to a quarter turn and a quick click back; a Space
// drag; three clicks of the brush line and Enter, and a segment held to 45 degrees with Shift;
// Ctrl+Alt+wheel and a wider stroke; an airbrush tip coming near and the pen tip back again.
// Run with JOT_WRITE_REFERENCES=1 to write the references anew (then look at them before keeping
// them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "colour/CurrentColors.h"
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/brushtool/PenEnds.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/PaletteMgr.h"
#include "palettes/scorecards/PropertyBar.h"
#include "picture/model/Canvas.h"
#include "platform/windows/Frame.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;

class ViewProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    doc = canvas::main_buffer;
  }
  void TearDown() override {
    CToolSelector::Instance().SetNewTool(1);
    external_set_draw_style_brush(false);
    forget_end_states();
  }
  void Look(std::string const& name) {
    program.Settle();
    referencescreens::ExpectLikeReference(program.Screen(), name, kTolerance);
  }
  std::string Title() { return program.Area()->GetWindow()->title(); }
  void Wheel(double h, double v, int notches, std::uint16_t modifiers) {
    Event turn;
    turn.type = EventType::MouseWheel;
    turn.where = program.ScreenPoint(h, v);
    turn.wheelNotches = notches;
    turn.modifiers = modifiers;
    program.Deliver(turn);
  }
  // A press at screen point `from`, moves to each of `to`, the release at the last.
  void Drag(platform::Point from, std::vector<platform::Point> const& to, std::uint16_t modifiers) {
    Event down;
    down.type = EventType::MouseDown;
    down.where = from;
    down.button = 1;
    down.buttons = platform::kLeftButton;
    down.modifiers = modifiers;
    std::vector<Event> events{down};
    for (platform::Point p : to) {
      Event move = down;
      move.type = EventType::MouseMoved;
      move.where = p;
      events.push_back(move);
    }
    Event up = events.back();
    up.type = EventType::MouseUp;
    up.buttons = 0;
    events.push_back(up);
    program.Stroke(events);
  }
  void Click(double h, double v, std::uint16_t modifiers = 0) {
    Drag(program.ScreenPoint(h, v), {}, modifiers);
  }
  void Space(bool down, std::uint16_t modifiers) {
    program.Deliver(testevents::Key(' ', modifiers, down ? U' ' : 0,
                                    down ? platform::EventType::KeyDown : platform::EventType::KeyUp));
  }
  void Paint(std::vector<Sample> const& path) { program.Stroke(StrokeEvents(program, path, false)); }
  static std::vector<Sample> Row(double v, double h0, double h1) {
    std::vector<Sample> path;
    for (double h = h0; h <= h1; h += 8) path.push_back({h, v, 1.0});
    return path;
  }

  Program program;
  canvas* doc = nullptr;
};

TEST_F(ViewProgram, TheWheelAndTheZoomKeys) {
  Paint(strokepath::Path());
  Wheel(doc->width / 2.0, doc->height / 2.0, 1, 0);
  EXPECT_NEAR(doc->zoom, 65536 * 10 / 9, 2);
  EXPECT_NE(Title().find("@ 111."), std::string::npos) << Title();
  Look("view-wheel-notch.png");
  program.Key('=', platform::kControl);
  EXPECT_GT(doc->zoom, 65536 * 10 / 9 + 2);
  Look("view-zoom-in.png");
  const int32_t in = doc->zoom;
  program.Key('-', platform::kControl);
  program.Key('-', platform::kControl);
  EXPECT_LT(doc->zoom, in);
  Look("view-zoom-out.png");
  const int32_t out = doc->zoom;
  program.Deliver(testevents::Key('0', platform::kControl | platform::kShift, U')'));
  EXPECT_NE(doc->zoom, out);
  Look("view-fit.png");
}

TEST_F(ViewProgram, TurningThePageAndPanningIt) {
  Paint(strokepath::Path());
  Point centre{};
  program.Area()->picture_fixed_to_window_point(doc->picture_center, &centre);
  const platform::Rect content = platform::contentRect(*program.Area()->GetWindow());
  const platform::Point c{content.x + centre.h, content.y + centre.v};
  const std::uint16_t turn = platform::kAlt | platform::kShift;
  Space(true, turn);
  // From below the centre round to its right: a quarter turn back.
  Drag({c.x, c.y + 100}, {{c.x + 70, c.y + 70}, {c.x + 100, c.y + 5}}, turn);
  Space(false, turn);
  EXPECT_EQ(doc->rotation, 102944);
  Look("view-turned-quarter.png");
  Space(true, platform::kAlt);
  Drag({c.x + 50, c.y}, {}, platform::kAlt);
  Space(false, platform::kAlt);
  EXPECT_EQ(doc->rotation, 0);
  Look("view-turned-back.png");
  const int32_t before[2] = {doc->picture_center[0], doc->picture_center[1]};
  Space(true, 0);
  Drag({c.x, c.y}, {{c.x + 40, c.y + 20}, {c.x + 80, c.y + 40}}, 0);
  Space(false, 0);
  EXPECT_EQ(doc->picture_center[0], before[0] - 80 * 65536);
  EXPECT_EQ(doc->picture_center[1], before[1] - 40 * 65536);
  Look("view-panned.png");
}

TEST_F(ViewProgram, ThreeBrushLineClicksAndEnterCloseATriangle) {
  program.Key('v', 0);
  ASSERT_TRUE(brush_stroke_state().straightLine);
  // Above the property bar, which lies across the page's lower part.
  Click(80, 150);
  Click(200, 10);
  Click(320, 150);
  program.Deliver(testevents::Key(platform::kKeyReturn, 0, U'\r'));
  Look("view-line-triangle.png");
}

// The brush tool's Straight and Freehand buttons on the property bar choose the draw style: two
// clicks after Straight lay a line between them; Freehand goes back to strokes.
TEST_F(ViewProgram, TheBarsDrawStyleButtonsChooseStraightLinesOrFreehand) {
  palettes::palette* bar = CPaletteMgr::GetAt(palettes::kPropertyBarPalette);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->current_state, nullptr);
  ASSERT_EQ(bar->current_state->number, 1) << "the brush tool's settings";
  const platform::Rect c = platform::contentRect(*bar->window);
  Drag({c.x + 34, c.y + 14}, {}, 0);  // Straight
  ASSERT_TRUE(brush_stroke_state().straightLine);
  Click(80, 120);
  Click(320, 120);
  program.Deliver(testevents::Key(platform::kKeyReturn, 0, U'\r'));
  const platform::Surface screen = program.Screen();
  const platform::Point middle = program.ScreenPoint(200, 120);
  EXPECT_LT(screen.pixel(middle.x, middle.y) & 0xFF, 0x80u) << "the line between the clicks";
  Drag({c.x + 98, c.y + 14}, {}, 0);  // Freehand
  EXPECT_FALSE(brush_stroke_state().straightLine);
}

// Shift holds each segment to the nearest eighth of a turn: level, then up the diagonal; Enter
// closes back to the first click.
TEST_F(ViewProgram, ShiftHoldsBrushLinesTo45Degrees) {
  program.Key('v', 0);
  // Above the property bar, which lies across the page's lower part.
  Click(60, 140);
  Click(180, 130, platform::kShift);  // level: (180, 140)
  Click(260, 80, platform::kShift);   // 80 across, 60 up: the diagonal to (250, 70)
  program.Deliver(testevents::Key(platform::kKeyReturn, 0, U'\r'));
  const platform::Surface screen = program.Screen();
  auto inked = [&](double h, double v) {
    const platform::Point p = program.ScreenPoint(h, v);
    return (screen.pixel(p.x, p.y) & 0xFF) < 0x80;
  };
  EXPECT_TRUE(inked(120, 140)) << "the level segment";
  EXPECT_TRUE(inked(215, 105)) << "the diagonal";
  EXPECT_FALSE(inked(240, 95)) << "not the pointer's own line";
  Look("view-line-45.png");
}

TEST_F(ViewProgram, CtrlAltWheelWidensTheNextStroke) {
  const float radius = bdef.radius;
  Paint(Row(100, 60, 340));
  // Over the page above the property bar, which lies across the page's lower part.
  Wheel(200, 150, 6, platform::kControl | platform::kAlt);
  EXPECT_GT(bdef.radius, radius);
  Paint(Row(150, 60, 340));
  Look("view-wider-stroke.png");
}

TEST_F(ViewProgram, ThePenTipComesBackWithItsColourAndVariant) {
  ScopedRestore<ColourState> colours{colour_state};
  auto near = [&](std::uint16_t vendorType, bool entering) {
    platform::TabletProximity p = PenProximity(entering);
    p.vendorId = platform::kWacomVendorId;
    p.vendorPointerType = vendorType;
    p.pointerSerial = 0x5A;
    program.backend().events().postProximity(p);
    program.Settle();
  };
  constexpr std::uint16_t kTip = 0x0802, kAirbrush = 0x0902;
  near(kTip, true);
  set_fg_bg_colors(0x00C02020, 0x00FFFFFF);
  Paint(Row(80, 60, 340));
  near(kTip, false);
  near(kAirbrush, true);
  EXPECT_EQ(installed_variant, "Airbrush");
  set_fg_bg_colors(0x002040C0, 0x00FFFFFF);
  Paint(Row(160, 60, 340));
  near(kAirbrush, false);
  near(kTip, true);
  EXPECT_EQ(installed_variant, "Pencil");
  EXPECT_EQ(fore_rgb_color & 0x00FFFFFF, 0x00C02020u);
  EXPECT_EQ(CToolSelector::CurrentTool(), 1);
  Paint(Row(240, 60, 340));
  Look("view-pen-ends.png");
}

}  // namespace
