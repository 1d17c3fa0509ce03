// The rectangle and oval tools end to end, on the program started in process: a drag shows the
// exclusive-or outline while the button is held and leaves a filled shape layer named by its
// type; a click makes nothing; Ctrl+Z and Ctrl+Shift+Z take the layer out and back. The screen is
// compared with reviewed references mid-drag and after the release, at 100 % and at 50 %.
// Run with JOT_WRITE_REFERENCES=1 to write the references anew (then look at them before keeping
// them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "UnsavedMark.h"
#include "ReferenceScreens.h"
#include "docwindow/Documents.h"
#include "docwindow/shapetools/ShapeMarquee.h"
#include "docwindow/tools/ToolSelector.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "platform/surfaces/ImageCompare.h"

namespace {

using namespace inprocess;

// Anti-aliased edges may round a step differently; a misplaced edge differs far more.
constexpr int kTolerance = 8;

void ExpectLikeReference(const platform::Surface& screen, const std::string& name) {
  referencescreens::ExpectLikeReference(screen, name, kTolerance);
}

// The names of the document's layers, bottom first.
std::vector<std::string> LayerNames() {
  std::vector<std::string> names;
  canvas* doc = canvas::main_buffer;
  for (queue* q = doc->members.next; q != &doc->members; q = q->next)
    names.push_back(static_cast<cruiser*>(q)->name.ToUTF8());
  return names;
}

class ShapeTools : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    previousTool = CToolSelector::CurrentTool();
  }
  // The tool selector outlives the program: the next test finds the tool it had.
  void TearDown() override { CToolSelector::Instance().SetNewTool(previousTool); }
  // A press at picture point (fh, fv), moves to (th, tv) in `steps` steps, a release there.
  std::vector<Event> Drag(double fh, double fv, double th, double tv, int steps, std::uint16_t modifiers) {
    std::vector<Event> events;
    for (int i = 0; i <= steps; ++i) {
      Event e;
      e.type = i == 0 ? EventType::MouseDown : EventType::MouseMoved;
      e.where = program.ScreenPoint(fh + (th - fh) * i / steps, fv + (tv - fv) * i / steps);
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
  void Choose(short tool) {
    CToolSelector::Instance().SetNewTool(tool);
    ASSERT_EQ(CToolSelector::CurrentTool(), tool);
  }

  Program program;
  short previousTool = 1;
};

TEST_F(ShapeTools, ARectangleDragShowsItsOutlineAndLeavesAFilledLayer) {
  struct Case {
    const char* name;
    long zoom;  // 16.16
  } const cases[] = {{"100", 0x10000}, {"50", 0x8000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zoom_window(c.zoom, program.Area(), nullptr);
    program.Settle();
    Choose(11);
    const platform::Surface before = program.Screen();
    const std::vector<std::string> layers = LayerNames();
    // Clear of the "Brushes" palette along the screen's left edge.
    const std::vector<Event> drag = Drag(60, 30, 140, 90, 8, 0);
    program.backend().captureAfter(5);  // the press and four moves
    program.Stroke(drag);
    EXPECT_FALSE(shape_marquee_shown()) << "the outline is gone after the release";
    ExpectLikeReference(program.backend().captured(), std::string("rect-drag-") + c.name + ".png");
    const platform::Surface after = program.Screen();
    ExpectLikeReference(after, std::string("rect-shape-") + c.name + ".png");

    std::vector<std::string> with = layers;
    ASSERT_EQ(LayerNames().size(), layers.size() + 1);
    const std::string made = LayerNames().back();
    EXPECT_EQ(made.rfind("Rectangle ", 0), 0u) << made;
    auto* s = static_cast<shape*>(canvas::main_buffer->last_member());
    // 80 x 60 pixels dragged, and one step more: a pixel at 100 %, the two a screen pixel covers
    // at 50 %.
    const int step = c.zoom == 0x10000 ? 1 : 2;
    EXPECT_EQ(s->bounds.right - s->bounds.left, 80 + step);
    EXPECT_EQ(s->bounds.bottom - s->bounds.top, 60 + step);
    program.Key('z', platform::kControl);
    EXPECT_EQ(LayerNames(), layers) << "undone";
    EXPECT_TRUE(unsavedmark::UndoneExactly(before, program.Screen(), program.PageCloseBox()));
    program.Key('Z', platform::kControl | platform::kShift);
    ASSERT_EQ(LayerNames().size(), layers.size() + 1) << "redone";
    EXPECT_EQ(LayerNames().back(), made);
    EXPECT_EQ(platform::countDifferingPixels(after, program.Screen(), 0), 0u);
    program.Key('z', platform::kControl);  // the next view starts from the empty page
  }
}

TEST_F(ShapeTools, AnOvalWithShiftIsRound) {
  Choose(12);
  const std::vector<std::string> layers = LayerNames();
  program.backend().captureAfter(5);
  program.Stroke(Drag(200, 60, 260, 200, 8, platform::kShift));
  ExpectLikeReference(program.backend().captured(), "oval-drag-shift.png");
  ExpectLikeReference(program.Screen(), "oval-shape-shift.png");
  ASSERT_EQ(LayerNames().size(), layers.size() + 1);
  EXPECT_EQ(LayerNames().back().rfind("Oval ", 0), 0u) << LayerNames().back();
  auto* s = static_cast<shape*>(canvas::main_buffer->last_member());
  EXPECT_EQ(s->bounds.right - s->bounds.left, s->bounds.bottom - s->bounds.top) << "a circle";
  EXPECT_EQ(s->shape_type, kShapeOval);
  program.Key('z', platform::kControl);
  EXPECT_EQ(LayerNames(), layers);
  program.Key('Z', platform::kControl | platform::kShift);
  EXPECT_EQ(LayerNames().size(), layers.size() + 1);
}

TEST_F(ShapeTools, AClickOrATinyDragMakesNothing) {
  Choose(11);
  const platform::Surface before = program.Screen();
  const std::vector<std::string> layers = LayerNames();
  program.Stroke(Drag(70, 50, 70, 50, 2, 0));
  program.Stroke(Drag(80, 60, 80.3, 60.3, 2, 0));  // within one pixel
  EXPECT_EQ(LayerNames(), layers);
  EXPECT_EQ(platform::countDifferingPixels(before, program.Screen(), 0), 0u) << "no outline is left";
}

}  // namespace
