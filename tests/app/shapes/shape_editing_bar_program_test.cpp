// The property bar of Shape Selection on the program started in process: it shows the selected
// shape's stroke and fill switches; a press on a switch edits the selected shape alone, as one
// step that Ctrl+Z takes back and Ctrl+Shift+Z brings again; a double click on a colour swatch
// gives it the default colour, a click opens the chooser; with nothing selected a press changes
// nothing and leaves no step. The screen after the fill is turned on is held against a
// reviewed reference (JOT_WRITE_REFERENCES=1 writes it anew; look at it before keeping it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "colour/ColourHooks.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSwitch.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/UpdateTable.h"
#include "palettes/scorecards/PropertyBar.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "platform/windows/Frame.h"
#include "picture/model/UndoFrame.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapePropertyBar.h"
#include "shapes/selection/ControlPointSelection.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;
constexpr short kShapeSelectionTool = 14;

// The middles of the bar's two switches and two swatches
// (resources/palettes/states/shape-selection.txt).
constexpr platform::Point kStrokeSwitch{20, 14}, kFillSwitch{130, 14};
constexpr platform::Point kStrokeSwatch{86, 14}, kFillSwatch{190, 14};
// Longer than the double-click time (half a second).
constexpr std::uint64_t kPastDoubleClickMs = 800;

int gChooserOpened = 0;
bool CountChooser(uint32_t, uint32_t*, const char*) {
  ++gChooserOpened;
  return false;  // cancelled
}

class ShapeEditingBar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    previousTool = CToolSelector::CurrentTool();
    doc = canvas::main_buffer;
    layersBefore = countqueue(&doc->members);
    rect = create_shape(doc, Rect{40, 60, 100, 140}, kShapeRectangle);
    oval = create_shape(doc, Rect{60, 200, 160, 300}, kShapeOval);
    ASSERT_TRUE(rect && oval);
    rect->flags |= kCruiserFilled;
    rect->flags &= ~kCruiserStroked;
    oval->flags |= kCruiserStroked;  // stroked, not filled
    oval->flags &= ~kCruiserFilled;
    rect->fill_color = 0x00CC6633;
    oval->fill_color = 0x003366CC;  // the bar's fill swatch and the filled oval show it
    clear_all_selected_bits(doc);
    control_point_shape_selection_scan(doc);
  }
  void TearDown() override {
    for (int i = 0; i < 30 && countqueue(&doc->members) > layersBefore; ++i)
      program.Key('z', platform::kControl);
    set_tool(previousTool);
    program.Settle();
  }
  // Picks `s` alone as the layers list would, then the tool: its bar shows what `s` has.
  void SelectAndChoose(shape* s) {
    for (queue* q = doc->members.next; q != &doc->members; q = q->next)
      static_cast<cruiser*>(q)->selected = false;
    if (s) {
      s->selected = true;
      doc->current_layer = s;
    }
    set_tool(kShapeSelectionTool);
    program.Settle();
    ASSERT_EQ(CToolSelector::CurrentTool(), kShapeSelectionTool);
  }
  // A press and release at a point of the property bar's content (`times` of them at once: 2 is
  // a double click).
  void PressBar(platform::Point at, int times = 1) {
    palette* bar = CPaletteMgr::GetAt(palettes::kPropertyBarPalette);
    ASSERT_TRUE(bar && bar->window) << "the bar shows under Shape Selection";
    platform::Rect const c = platform::contentRect(*bar->window);
    Event e;
    e.type = EventType::MouseDown;
    e.where = {c.x + at.x, c.y + at.y};
    e.button = 1;
    e.buttons = platform::kLeftButton;
    Event up = e;
    up.type = EventType::MouseUp;
    up.buttons = 0;
    std::vector<Event> events;
    for (int i = 0; i < times; ++i) events.insert(events.end(), {e, up});
    program.Stroke(events);
  }
  // Whether every fill switch of the shape tools' states shows `on`.
  static bool FillShown(bool on) {
    int boxes = 0;
    for (palettes::palette_obj* o = palettes::get_next_obj_in_upd_cat(nullptr, kCatShapeFillBox); o;
         o = palettes::get_next_obj_in_upd_cat(o, kCatShapeFillBox), ++boxes)
      if (o->GetBool() != on) return false;
    return boxes > 0;
  }
  static std::uint32_t Paint(shape const* s) { return s->flags & (kCruiserFilled | kCruiserStroked); }

  Program program;
  short previousTool = 1;
  canvas* doc = nullptr;
  int layersBefore = 0;
  shape *rect = nullptr, *oval = nullptr;
};

TEST_F(ShapeEditingBar, TheFillSwitchFillsTheSelectedShapeInOneStep) {
  SelectAndChoose(oval);
  EXPECT_TRUE(FillShown(false)) << "the bar shows the selected shape unfilled";
  std::uint32_t const rectBefore = Paint(rect);
  PressBar(kFillSwitch);
  EXPECT_TRUE(FillShown(true));
  EXPECT_TRUE(oval->filled()) << "the fill switch fills the selected shape";
  EXPECT_TRUE(oval->stroked()) << "its stroke stays";
  EXPECT_EQ(Paint(rect), rectBefore) << "the shape not selected is left alone";
  referencescreens::ExpectLikeReference(program.Screen(), "shape-bar-fill-on.png", kTolerance);
  program.Key('z', platform::kControl);
  EXPECT_FALSE(oval->filled()) << "undone in one step";
  EXPECT_TRUE(oval->stroked());
  EXPECT_TRUE(FillShown(false)) << "the bar follows the undo";
  program.Key('Z', platform::kControl | platform::kShift);
  EXPECT_TRUE(oval->filled()) << "redone";
  EXPECT_TRUE(FillShown(true));
}

// Each switch flips its own attribute of the selected shape and no other.
TEST_F(ShapeEditingBar, EachSwitchFlipsItsAttribute) {
  struct Case {
    char const* what;
    platform::Point at;
    std::uint32_t bit;
  };
  for (Case const& c :
       {Case{"stroke", kStrokeSwitch, kCruiserStroked}, Case{"fill", kFillSwitch, kCruiserFilled}}) {
    SCOPED_TRACE(c.what);
    SelectAndChoose(rect);
    std::uint32_t const before = Paint(rect), ovalBefore = Paint(oval);
    PressBar(c.at);
    EXPECT_EQ(Paint(rect), before ^ c.bit);
    EXPECT_EQ(Paint(oval), ovalBefore);
    program.Key('z', platform::kControl);
    EXPECT_EQ(Paint(rect), before) << "undone";
  }
}

// A double click on a colour swatch gives the selected shape the default colour of new shapes, as
// one step, and opens no chooser; a single click opens the chooser once the double-click time has
// passed.
TEST_F(ShapeEditingBar, ASwatchDoubleClickGivesTheDefaultColourAndAClickOpensTheChooser) {
  ScopedRestore<ColourHooks> hooks{colour_hooks()};
  colour_hooks().choose_local_color = CountChooser;
  struct Case {
    char const* what;
    platform::Point at;
    std::uint32_t shape::*colour;
    std::uint32_t (*by_default)();
  } const cases[] = {
      {"fill", kFillSwatch, &shape::fill_color, GetDefaultShapeFillColor},
      {"stroke", kStrokeSwatch, &shape::stroke_color, GetDefaultShapeStrokeColor},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    SelectAndChoose(oval);
    oval->*c.colour = c.by_default() ^ 0x00FFFFFF;
    std::uint32_t const was = oval->*c.colour, rectWas = rect->*c.colour;
    gChooserOpened = 0;
    PressBar(c.at, 2);
    program.Wait(kPastDoubleClickMs);
    EXPECT_EQ(oval->*c.colour, c.by_default()) << "the selected shape takes the default";
    EXPECT_EQ(rect->*c.colour, rectWas) << "the other is left alone";
    EXPECT_EQ(gChooserOpened, 0) << "a double click opens no chooser";
    program.Key('z', platform::kControl);
    EXPECT_EQ(oval->*c.colour, was) << "undone in one step";

    PressBar(c.at);
    EXPECT_EQ(gChooserOpened, 0) << "not before the double-click time has passed";
    program.Wait(kPastDoubleClickMs);
    EXPECT_EQ(gChooserOpened, 1) << "a single click opens the chooser";
    EXPECT_EQ(oval->*c.colour, was) << "cancelled: nothing changes";
  }
}

TEST_F(ShapeEditingBar, WithNothingSelectedAPressChangesNothingAndLeavesNoStep) {
  SelectAndChoose(nullptr);
  undo_stack_entry const* const top = top_undo_frame(doc);
  std::uint32_t const rectBefore = Paint(rect), ovalBefore = Paint(oval);
  PressBar(kFillSwitch);
  EXPECT_EQ(Paint(rect), rectBefore);
  EXPECT_EQ(Paint(oval), ovalBefore);
  EXPECT_EQ(top_undo_frame(doc), top) << "no empty undo step";
}

}  // namespace
