// The rectangle and oval selection tools on the program started in process: picked from the
// toolbox, a drag selects the rectangle from the press to the pixel under the release, Shift
// keeps it square, Alt takes a rectangle away, Shift held from the press adds without squaring,
// a drag too small deselects, a drag past the page stays on it; the oval selects inside its
// ellipse, and a plain press inside the selection hands over to the layer adjuster. The drags
// recorded play back to the same mask. The band mid-drag and the ants after are compared with
// reviewed references (JOT_WRITE_REFERENCES=1 writes them anew; look at them before keeping them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "docwindow/layertools/LayerPointer.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/selectiontools/SelectionDrag.h"
#include "docwindow/selectiontools/SelectionModes.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSwitch.h"
#include "picture/model/Canvas.h"
#include "scripting/Playback.h"
#include "scripting/Recording.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/marquee/MarqueeDrawing.h"
#include "selection/SelectionCommands.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;
constexpr short kRectTool = 3, kOvalTool = 4;

class SelectionToolsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    ASSERT_EQ(canvas::main_buffer->zoom, 0x10000) << "the drags below count screen pixels as picture pixels";
    previousTool = CToolSelector::CurrentTool();
    SetSelectionMode(2);
    release_marquee_bitmaps();
    // Each program's clock starts at the same time: a press an earlier test left at the same place
    // would count as the first of a double click.
    last_pointer_press().known = false;
  }
  void TearDown() override {
    CToolSelector::Instance().SetNewTool(previousTool);
    release_marquee_bitmaps();
  }
  // Picks the tool as its toolbox button does, or by its command.
  void Pick(short tool) {
    set_tool_toolbox(short(tool - 1));
    ASSERT_EQ(CToolSelector::CurrentTool(), tool);
  }
  void PickByCommand(short tool) {
    char const* command = tool == kRectTool ? "Toolbox|Rectangular_Selection" : "Toolbox|Oval_Selection";
    EXPECT_EQ(execute_command(command, CMDParams(0, 0, true)), CommandStatus::ran) << command;
    program.Settle();
    ASSERT_EQ(CToolSelector::CurrentTool(), tool) << command;
  }
  // A drag from picture point (h, v) by (dx, dy) screen pixels.
  void Drag(int h, int v, int dx, int dy, std::uint16_t modifiers = 0) {
    program.Stroke(StraightDrag(program.ScreenPoint(h + 0.5, v + 0.5), dx, dy, modifiers));
    EXPECT_FALSE(xor_marquee_shown()) << "the band goes with the release";
    EXPECT_FALSE(making_selection());
  }
  static uint32_t Mask(int h, int v) { return canvas::main_buffer->color_db->GetPixel(v, h) >> 24; }
  static std::vector<uint8_t> Masks(canvas* doc) {
    std::vector<uint8_t> all;
    for (int v = 0; v < doc->height; ++v)
      for (int h = 0; h < doc->width; ++h) all.push_back(uint8_t(doc->color_db->GetPixel(v, h) >> 24));
    return all;
  }
  // Whether exactly `in` less `out` is selected (mask 0) and everything else is not (255).
  static bool SelectedExactly(Rect in, Rect out = Rect{0, 0, 0, 0}) {
    canvas* doc = canvas::main_buffer;
    auto within = [](Rect r, int h, int v) {
      return v >= r.top && v < r.bottom && h >= r.left && h < r.right;
    };
    for (int v = 0; v < doc->height; ++v)
      for (int h = 0; h < doc->width; ++h) {
        bool const inside = within(in, h, v) && !within(out, h, v);
        if (Mask(h, v) != (inside ? 0u : 255u)) {
          ADD_FAILURE() << "mask " << Mask(h, v) << " at " << h << "," << v;
          return false;
        }
      }
    return true;
  }
  void Look(std::string const& name) {
    release_marquee_bitmaps();
    program.clock.advance(200);
    program.Settle();
    referencescreens::ExpectLikeReference(program.Screen(), name, kTolerance);
  }
  // Select > None: the selection and its mask go.
  void None() {
    execute_command("MenuSelect|None", CMDParams(0, 0, true));  // disabled without a selection
    program.Settle();
  }

  Program program;
  short previousTool = 1;
};

TEST_F(SelectionToolsProgram, RectangleDragsMakeAddAndTakeAwayTheSelection) {
  canvas* doc = canvas::main_buffer;
  short const H = doc->height, W = doc->width;
  ASSERT_LT(280, W);
  ASSERT_LT(200, H);
  Pick(kRectTool);
  // The band mid-drag: a dotted rectangle from the press to the pointer.
  None();
  program.backend().captureAfter(4);
  Drag(60, 40, 100, 60);
  referencescreens::ExpectLikeReference(program.backend().captured(), "select-rect-band.png", kTolerance);
  struct Case {
    char const* what;
    bool fresh;  // starts without a selection
    int h, v, dx, dy;
    std::uint16_t modifiers;
    Rect in, out;
  } const cases[] = {
      {"a plain drag", true, 60, 40, 100, 60, 0, {40, 60, 101, 161}, {}},
      {"backwards, the same rectangle", true, 160, 100, -100, -60, 0, {40, 60, 101, 161}, {}},
      {"Shift keeps it square", true, 60, 40, 100, 60, platform::kShift, {40, 60, 101, 121}, {}},
      {"Alt takes a rectangle away",
       false,
       100,
       50,
       20,
       20,
       platform::kAlt,
       {40, 60, 101, 161},
       {50, 100, 71, 121}},
      {"Shift from the press adds, not square",
       false,
       150,
       90,
       40,
       20,
       platform::kShift,
       {40, 60, 111, 191},
       {}},
      {"past the page it stays on it", true, 280, 200, 100, 100, 0, {200, 280, H, W}, {}},
      {"Alt without a selection selects nothing", true, 60, 40, 100, 60, platform::kAlt, {}, {}},
  };
  for (Case const& c : cases) {
    // A press inside the selection would move it: each rectangle starts from none.
    None();
    if (!c.fresh) {
      Drag(60, 40, 100, 60);
      ASSERT_TRUE(SelectedExactly({40, 60, 101, 161})) << c.what;
    }
    Drag(c.h, c.v, c.dx, c.dy, c.modifiers);
    if (c.modifiers == platform::kShift && !c.fresh) {
      // The add of a rectangle beside the first: the union, less nothing.
      for (auto [h, v, inside] : {std::tuple{150, 100, true}, std::tuple{190, 110, true},
                                  std::tuple{190, 89, false}, std::tuple{149, 105, false}})
        EXPECT_EQ(Mask(h, v), inside ? 0u : 255u) << c.what << " at " << h << "," << v;
      EXPECT_TRUE(doc->selection_active) << c.what;
      continue;
    }
    EXPECT_TRUE(SelectedExactly(c.in, c.out)) << c.what;
    EXPECT_EQ(bool(doc->selection_active), c.in.bottom > c.in.top) << c.what;
  }
  None();
}

// Shift held from the press adds; let go and pressed again during the drag, it squares.
TEST_F(SelectionToolsProgram, ShiftPressedAgainDuringAnAddingDragSquaresIt) {
  Pick(kRectTool);
  Drag(60, 40, 100, 60);
  platform::Point const from = program.ScreenPoint(150.5, 90.5);
  struct Step {
    EventType type;
    int dx, dy;
    std::uint16_t modifiers;
  } const steps[] = {{EventType::MouseDown, 0, 0, platform::kShift},
                     {EventType::MouseMoved, 20, 5, platform::kShift},
                     {EventType::MouseMoved, 40, 10, 0},
                     {EventType::MouseMoved, 100, 30, platform::kShift},
                     {EventType::MouseUp, 100, 30, platform::kShift}};
  std::vector<Event> events;
  for (Step const& st : steps) {
    Event e;
    e.type = st.type;
    e.where = {from.x + st.dx, from.y + st.dy};
    e.button = 1;
    e.buttons = st.type == EventType::MouseUp ? 0 : platform::kLeftButton;
    e.modifiers = st.modifiers;
    events.push_back(e);
  }
  program.Stroke(events);
  EXPECT_EQ(Mask(65, 45), 0u) << "added to the first rectangle";
  EXPECT_EQ(Mask(175, 115), 0u) << "the square";
  EXPECT_EQ(Mask(180, 120), 0u) << "its far corner";
  EXPECT_EQ(Mask(181, 115), 255u) << "no wider than tall";
  EXPECT_EQ(Mask(240, 115), 255u) << "no wider than tall";
  None();
}

TEST_F(SelectionToolsProgram, AClickOrATinyDragDeselectsAndUndoBringsTheSelectionBack) {
  canvas* doc = canvas::main_buffer;
  Pick(kRectTool);
  for (int d : {0, 2}) {
    // The rectangle comes back with each undo: a press inside it would move it.
    if (d == 0) Drag(60, 40, 100, 60);
    ASSERT_TRUE(doc->selection_active);
    Drag(200, 150, d, d);
    EXPECT_FALSE(doc->selection_active) << d;
    program.Key('z', platform::kControl);
    EXPECT_TRUE(doc->selection_active) << d << ": the deselect is one undo step";
    EXPECT_TRUE(SelectedExactly({40, 60, 101, 161})) << d;
  }
  Drag(200, 150, 5, 0);
  EXPECT_TRUE(SelectedExactly({150, 200, 151, 206})) << "five pixels wide is a selection";
  // Deselected by a bare click (a press and a release, no move between), the old selection does
  // not come back with the next Shift drag.
  Drag(60, 40, 100, 60);
  Event down;
  down.type = EventType::MouseDown;
  down.where = program.ScreenPoint(250.5, 160.5);
  down.button = 1;
  down.buttons = platform::kLeftButton;
  Event up = down;
  up.type = EventType::MouseUp;
  up.buttons = 0;
  program.Stroke({down, up});
  ASSERT_FALSE(doc->selection_active) << "a click deselects";
  Drag(200, 150, 20, 10, platform::kShift);
  EXPECT_TRUE(SelectedExactly({150, 200, 161, 211})) << "a new square selection, nothing of the old";
  None();
}

TEST_F(SelectionToolsProgram, TheOvalSelectsInsideItsEllipseAndShowsItsAnts) {
  canvas* doc = canvas::main_buffer;
  None();
  Pick(kOvalTool);
  program.backend().captureAfter(4);
  Drag(60, 40, 100, 60);
  referencescreens::ExpectLikeReference(program.backend().captured(), "select-oval-band.png", kTolerance);
  ASSERT_TRUE(doc->selection_active);
  EXPECT_GE(doc->selection_bounds.left, 60);
  EXPECT_GE(doc->selection_bounds.top, 40);
  EXPECT_LE(doc->selection_bounds.right, 161);
  EXPECT_LE(doc->selection_bounds.bottom, 101);
  EXPECT_GT(doc->selection_bounds.right - doc->selection_bounds.left, 95);
  for (auto [h, v, inside] :
       {std::tuple{110, 70, true}, std::tuple{65, 70, true}, std::tuple{110, 44, true},
        std::tuple{62, 42, false}, std::tuple{158, 99, false}, std::tuple{30, 70, false}})
    EXPECT_EQ(Mask(h, v), inside ? 0u : 255u) << h << "," << v;
  Look("select-oval.png");

  // Shift squares it to a circle; Alt then takes a small oval out of its middle.
  None();
  Drag(60, 40, 100, 60, platform::kShift);
  EXPECT_EQ(doc->selection_bounds.right - doc->selection_bounds.left,
            doc->selection_bounds.bottom - doc->selection_bounds.top);
  Drag(80, 60, 20, 20, platform::kAlt);
  EXPECT_EQ(Mask(90, 70), 255u) << "taken away";
  EXPECT_EQ(Mask(90, 95), 0u) << "the rest stays";
  None();
}

// A plain press inside the selection with either tool drags the selection (its path, the mask
// following) in one undo step, rather than drawing a new one.
TEST_F(SelectionToolsProgram, APlainPressInsideTheSelectionDragsIt) {
  canvas* doc = canvas::main_buffer;
  for (short tool : {kRectTool, kOvalTool}) {
    SCOPED_TRACE(tool);
    None();
    Pick(kRectTool);
    Drag(60, 40, 100, 60);
    ASSERT_TRUE(SelectedExactly({40, 60, 101, 161}));
    Pick(tool);
    Drag(100, 70, 40, 30);
    EXPECT_EQ(doc->current_layer, nullptr) << "nothing floated";
    EXPECT_TRUE(SelectedExactly({70, 100, 131, 201})) << "the selection moved with the pointer";
    program.Key('z', platform::kControl);
    EXPECT_TRUE(SelectedExactly({40, 60, 101, 161})) << "one undo step";
  }
  None();
}

// Select > None takes a dragged selection away whole; Reselect brings back the same mask, active,
// for either tool.
TEST_F(SelectionToolsProgram, ReselectBringsBackADraggedSelection) {
  canvas* doc = canvas::main_buffer;
  for (short tool : {kRectTool, kOvalTool}) {
    None();
    PickByCommand(tool);
    Drag(60, 40, 100, 60);
    Drag(100, 50, 20, 20, platform::kAlt);
    std::vector<uint8_t> const dragged = Masks(doc);
    None();
    ASSERT_FALSE(doc->selection_active) << tool;
    EXPECT_EQ(Mask(65, 45), 255u) << tool << ": the mask goes with Select > None";
    EXPECT_EQ(execute_command("MenuSelect|Reselect", CMDParams(0, 0, true)), CommandStatus::ran) << tool;
    program.Settle();
    EXPECT_TRUE(doc->selection_active) << tool;
    EXPECT_TRUE(Masks(doc) == dragged) << tool << ": the same mask comes back";
  }
  None();
}

// A double click on either tool's toolbox button takes the selection away, or without one
// selects what the window shows of the page.
TEST_F(SelectionToolsProgram, ADoubleClickOnTheToolDeselectsOrSelectsTheWindow) {
  canvas* doc = canvas::main_buffer;
  for (short tool : {kRectTool, kOvalTool}) {
    Pick(tool);
    Drag(60, 40, 100, 60);
    ASSERT_TRUE(doc->selection_active) << tool;
    tool_double_click(short(tool - 1));
    program.Settle();
    EXPECT_FALSE(doc->selection_active) << tool;
    tool_double_click(short(tool - 1));
    program.Settle();
    EXPECT_TRUE(doc->selection_active) << tool;
    EXPECT_TRUE(doc->rectangle_selection) << tool;
    Rect const b = doc->selection_bounds;
    EXPECT_TRUE(b.top <= 40 && b.left <= 60 && b.bottom > 101 && b.right > 161)
        << tool << ": the visible page";
    EXPECT_TRUE(b.top >= 0 && b.left >= 0 && b.bottom <= doc->height && b.right <= doc->width) << tool;
    None();
  }
}

TEST_F(SelectionToolsProgram, TheDragsRecordedPlayBackToTheSameSelection) {
  ScopedRestore<ScriptSessionHooks> host{script_session_hooks()};
  script_session_hooks().rectangular_selection = [](std::int16_t rect[4]) {
    canvas* doc = canvas::main_buffer;
    if (!doc) return false;
    rect[0] = rect[1] = 0;
    rect[2] = doc->height;
    rect[3] = doc->width;
    return true;
  };
  ScopedRestore<ScriptingState> scripting{scripting_state()};
  scripting_state().session_storage_type = kStorageMemory;
  canvas* first = canvas::main_buffer;
  None();
  session_channel* channel = start_recording_session(true);
  ASSERT_NE(channel, nullptr);
  Pick(kRectTool);
  Drag(60, 40, 100, 60);
  Drag(100, 50, 20, 20, platform::kAlt);
  Pick(kOvalTool);
  Drag(170, 30, 50, 80, platform::kShift);
  rec_end_time(channel);
  auto const bytes = memory_stream_bytes(*channel);
  std::vector<std::uint8_t> const script(bytes.begin(), bytes.end());
  token_end(channel);
  delete channel;
  std::vector<uint8_t> const made = Masks(first);
  ASSERT_EQ(Mask(65, 45), 0u);
  ASSERT_EQ(Mask(190, 60), 0u) << "the oval added";

  canvas* copy = make_picture(first->height, first->width, "copy", 0x00FFFFFF, false);
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(make_edit_window(copy));
  ASSERT_EQ(canvas::main_buffer, copy);
  auto* state = new playback_state;
  state->channel = open_memory_reader(script).release();
  state->previous = playback_globals().global_pbs;
  playback_globals().global_pbs = state;
  while (playback_step(state, false)) {
  }
  EXPECT_TRUE(playback_stop(true));
  program.Settle();
  EXPECT_TRUE(Masks(copy) == made) << "the played selection differs";
  EXPECT_TRUE(copy->selection_active);
  copy->edit_area->GetDocWindow()->CloseFile(false);
}

}  // namespace
