// The pen and the quick curve end to end, on the program started in process: a pen path with a
// dragged point and a cusp, closed on its first anchor; Delete of the end point of a path being
// drawn; a quick curve left open and one closed; a quick curve extending the selected end of a
// path; a pen press snapped to the grid or the guides; a pen drag whose tablet pressures the
// drawn points keep. The screen is held against reviewed
// references; each press or curve is one step that Ctrl+Z takes back. Run with
// JOT_WRITE_REFERENCES=1 to write the references anew (then look at them before keeping them).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EventBuilders.h"
#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "docwindow/shapetools/QuickCurveTool.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSwitch.h"
#include "docwindow/view/Guides.h"
#include "palettes/layers/InfoReadout.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoSave.h"
#include "picture/model/Shape.h"
#include "picture/records/GridDefinition.h"
#include "shapes/selection/ControlPointSelection.h"
#include "shapes/selection/ShapeWalks.h"
#include "selection/SelectionQueries.h"
#include "selection/paths/FrisketFreehand.h"
#include "picture/records/Frisket.h"
#include "selection/paths/FrisketSet.h"
#include "strokes/Spooler.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;

struct Pt {
  double h, v;
};

class PenAndQuickCurve : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    previousTool = CToolSelector::CurrentTool();
    doc = canvas::main_buffer;
    layersBefore = countqueue(&doc->members);
  }
  void TearDown() override {
    for (int i = 0; i < 40 && countqueue(&doc->members) > layersBefore; ++i)
      program.Key('z', platform::kControl);
    set_tool(previousTool);
    program.Settle();
  }
  void Choose(short tool) {
    set_tool(tool);
    program.Settle();
    ASSERT_EQ(CToolSelector::CurrentTool(), tool);
  }
  // Press at the first point, move through the others, release at the last.
  std::vector<Event> Path(std::vector<Pt> const& at, std::uint16_t modifiers = 0) {
    std::vector<Event> events;
    for (std::size_t i = 0; i < at.size(); ++i) {
      Event e;
      e.type = i == 0 ? EventType::MouseDown : EventType::MouseMoved;
      e.where = program.ScreenPoint(at[i].h, at[i].v);
      e.button = 1;
      e.buttons = platform::kLeftButton;
      e.modifiers = modifiers;
      events.push_back(e);
    }
    Event up = events.back();
    up.type = EventType::MouseUp;
    up.buttons = 0;
    events.push_back(up);
    return events;
  }
  std::vector<Event> Drag(Pt from, Pt to, int steps = 10) {
    std::vector<Pt> at;
    for (int i = 0; i <= steps; ++i)
      at.push_back({from.h + (to.h - from.h) * i / steps, from.v + (to.v - from.v) * i / steps});
    return Path(at);
  }
  void Click(Pt at, std::uint16_t modifiers = 0) { program.Stroke(Path({at, at}, modifiers)); }
  // Points every 4 pixels round an arc of the circle about `centre`.
  static std::vector<Pt> Arc(Pt centre, double radius, double from_degrees, double to_degrees) {
    std::vector<Pt> at;
    double const step = 4.0 / radius;
    for (double a = from_degrees * M_PI / 180; a <= to_degrees * M_PI / 180 + 1e-9; a += step)
      at.push_back({centre.h + radius * std::cos(a), centre.v + radius * std::sin(a)});
    return at;
  }
  shape* Top() const { return static_cast<shape*>(doc->members.prev); }
  int Added() const { return countqueue(&doc->members) - layersBefore; }

  Program program;
  short previousTool = 1;
  canvas* doc = nullptr;
  int layersBefore = 0;
};

TEST_F(PenAndQuickCurve, APenPathWithADraggedPointAndACuspClosed) {
  Choose(9);
  Click({80, 80});
  program.Stroke(Drag({180, 80}, {220, 120}));
  Click({180, 80});  // the last anchor again: a cusp
  Click({180, 180});
  Click({80, 80});  // the first anchor: closed
  ASSERT_EQ(Added(), 1);
  shape* s = Top();
  EXPECT_FALSE(s->is_open_path());
  EXPECT_EQ(s->point_count, 3);
  EXPECT_TRUE(s->points[1].flags & kCornerPoint);
  EXPECT_TRUE(s->stroked());
  EXPECT_FALSE(s->filled());
  referencescreens::ExpectLikeReference(program.Screen(), "pen-path-closed.png", kTolerance);
  // Ctrl+Z opens the path again, one press at a time.
  program.Key('z', platform::kControl);
  EXPECT_TRUE(s->is_open_path());
  EXPECT_EQ(s->point_count, 3);
}

TEST_F(PenAndQuickCurve, DeleteTakesBackTheEndPointDrawn) {
  Choose(9);
  Click({60, 200});
  Click({160, 200});
  Click({220, 250});
  ASSERT_EQ(Top()->point_count, 3);
  program.Deliver(testevents::Key(platform::kKeyDelete, 0, 0x7F));
  ASSERT_EQ(Added(), 1);
  shape* s = Top();
  EXPECT_EQ(s->point_count, 2);
  EXPECT_TRUE(s->points[1].flags & kAnchorSelected) << "the new end is selected";
  referencescreens::ExpectLikeReference(program.Screen(), "pen-delete-end.png", kTolerance);
  program.Key('z', platform::kControl);
  EXPECT_EQ(s->point_count, 3) << "Ctrl+Z brings the point back";
}

TEST_F(PenAndQuickCurve, QuickCurvesLeftOpenAndClosed) {
  Choose(10);
  std::vector<Pt> const arc = Arc({120, 140}, 60, 180, 300);
  program.Stroke(Path(arc));
  ASSERT_EQ(Added(), 1);
  EXPECT_TRUE(Top()->is_open_path());
  Point const shown = palettes::InfoPal_GetMousePt();
  EXPECT_NEAR(shown.h, arc.back().h, 1.0) << "the Info palette follows the drawn points to the last";
  EXPECT_NEAR(shown.v, arc.back().v, 1.0);
  std::vector<Pt> loop = Arc({260, 150}, 50, 0, 350);
  loop.push_back(loop.front());
  program.Stroke(Path(loop));
  ASSERT_EQ(Added(), 2);
  EXPECT_FALSE(Top()->is_open_path()) << "a curve ending where it began is closed";
  referencescreens::ExpectLikeReference(program.Screen(), "quick-curve-open-closed.png", kTolerance);
  program.Key('z', platform::kControl);
  EXPECT_EQ(Added(), 1) << "each curve is one step";
}

TEST_F(PenAndQuickCurve, AQuickCurveExtendsTheSelectedEndOfAPath) {
  Choose(9);
  Click({80, 120});
  Click({180, 120});  // its end stays selected
  Choose(10);
  program.Stroke(Path({{180, 120}, {200, 130}, {220, 150}, {240, 180}, {250, 200}, {252, 240}}));
  ASSERT_EQ(Added(), 1) << "one shape, not two";
  shape* s = Top();
  EXPECT_TRUE(s->is_open_path());
  EXPECT_GE(s->point_count, 3);
  EXPECT_NEAR(s->points[size_t(s->point_count - 1)].anchor[1] / 65536.0, 240, 1.0);
  referencescreens::ExpectLikeReference(program.Screen(), "quick-curve-extended.png", kTolerance);
  program.Key('z', platform::kControl);
  EXPECT_EQ(s->point_count, 2) << "the extension is one step";
}

// A pen press lands on the grid when grid snapping is on, else on a guide that pulls, else where
// it fell; the grid wins over a nearer guide.
TEST_F(PenAndQuickCurve, APenPressSnapsToTheGridElseToTheGuides) {
  ScopedRestore<GridState> grid{grid_state()};
  global_grid_definition = grid_def{};
  global_grid_definition.spacingX = global_grid_definition.spacingY = 20;
  ASSERT_NE(doc->guides, nullptr);
  one_guide_rec* guide = add_guide_direct(doc, int32_t(205 * 65536), true);
  ASSERT_NE(guide, nullptr);
  struct Case {
    char const* what;
    bool grid, guides;
    Pt press, anchor;
  } const cases[] = {
      {"2 pixels off two grid lines", true, false, {82, 62}, {80, 60}},
      {"3 pixels off a guide", false, true, {208, 101}, {205, 101}},
      {"the grid before the guide", true, true, {208, 141}, {200, 140}},
      {"nothing pulls", false, false, {93, 173}, {93, 173}},
  };
  Choose(9);
  for (Case const& c : cases) {
    grid_tracing = grid_snapping = c.grid;
    doc->guides->shown = doc->guides->snap = c.guides;
    Click(c.press);
    control_point const& end = Top()->points[size_t(Top()->point_count - 1)];
    EXPECT_NEAR(end.anchor[0] / 65536.0, c.anchor.h, 0.5) << c.what;
    EXPECT_NEAR(end.anchor[1] / 65536.0, c.anchor.v, 0.5) << c.what;
    if (c.grid) {
      EXPECT_EQ(end.anchor[0] % 65536, 0) << c.what << ": exactly on the line";
      EXPECT_EQ(end.anchor[1] % 65536, 0) << c.what;
    }
  }
  EXPECT_EQ(Top()->point_count, 4) << "one path, a point each press";
  remqueue(guide);
  delete guide;
  doc->guides->shown = doc->guides->snap = 0;
}

// A floating selection inside the current image layer goes down onto that layer before the quick
// curve draws, as a step of its own.
TEST_F(PenAndQuickCurve, AQuickCurveDropsTheFloatingSelectionFirst) {
  layer* holder = make_picture_scrap(60, 80, 0xFFFFFFFF);
  layer* floating = make_picture_scrap(20, 20, 0xFF0000FF);
  ASSERT_TRUE(holder && floating);
  holder->name = TKVStringUTF8("Holder");
  floating->name = TKVStringUTF8("Floating");
  insqueue(holder->members.prev, floating);
  // Inserted as an undo step, so that the fixture's undos take it out again.
  insqueue(doc->members.prev, holder);
  init_operations_undo(kOperationQuickCurve);
  add_undo_insert(holder, doc);
  Choose(10);
  set_floating_picture(doc, holder);
  program.Stroke(Path(Arc({220, 200}, 40, 0, 120)));
  EXPECT_TRUE(emptyqueue(&holder->members)) << "dropped onto its layer";
  EXPECT_TRUE(is_shape_item(Top())) << "and the curve drawn";
}

// A pen drag is drawn from the tablet's samples: the points keep the pen's pressure through the
// spooler's table (the first and the last as sampled, those between smoothed), for the quick curve
// and the lasso alike.
TEST_F(PenAndQuickCurve, APenDragKeepsTheTabletPressuresOfItsPoints) {
  program.backend().events().postProximity(PenProximity(true));
  program.Settle();
  std::vector<strokepath::Sample> path;
  std::vector<Pt> const arc = Arc({200, 160}, 70, 180, 300);
  for (std::size_t i = 0; i < arc.size(); ++i)
    path.push_back({arc[i].h, arc[i].v, 0.2 + 0.8 * double(i) / double(arc.size() - 1)});
  struct Case {
    char const* what;
    short tool;
    int added;
  } const cases[] = {{"quick curve", 10, 1}, {"lasso", 5, 0}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    Choose(c.tool);
    int const before = Added();
    program.Stroke(StrokeEvents(program, path, true));
    frisket const* entry = frisket_set_state.entry_frisket;
    ASSERT_NE(entry, nullptr);
    int const count = entry->npoints;
    ASSERT_GT(count, 10);
    std::vector<int32_t> const& table = CSpooler::getInstance()->pressureTable();
    ASSERT_EQ(table.size(), 4096u) << "the pen's levels";
    EXPECT_EQ(entry_point_pressure(0), table[size_t(std::lround(0.2 * 4095))]);
    EXPECT_EQ(entry_point_pressure(count - 1), table.back());
    EXPECT_LT(entry_point_pressure(0), entry_point_pressure(count - 1));
    for (int i = 1; i < count; ++i)
      EXPECT_LE(entry_point_pressure(i - 1), entry_point_pressure(i)) << "point " << i;
    // The points lie on the arc drawn, in picture pixels.
    for (int i = 0; i < count; ++i) {
      double const h = entry->points[2 * i] / 65536.0 - 200, v = entry->points[2 * i + 1] / 65536.0 - 160;
      EXPECT_NEAR(std::hypot(h, v), 70, 1.5) << "point " << i;
    }
    EXPECT_EQ(Added() - before, c.added);
    if (c.added) EXPECT_TRUE(Top()->is_open_path());
    else EXPECT_TRUE(is_selection(doc, nullptr)) << "the lasso selects";
  }
}

}  // namespace
