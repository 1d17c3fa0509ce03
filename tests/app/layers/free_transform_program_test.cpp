// Free transform on the program started in process: Orientation > Free Transform turns an image
// layer into a reference layer drawn unchanged with its handles; a Shift drag of a corner scales
// it in proportion, a Ctrl drag of an edge skews it and a Ctrl drag of a corner rotates it (the
// last two through the brush tool's layer-adjust press); Commit Transform renders it; undoing
// every step gives back the layer's pixels and the screen exactly; the steps recorded and played
// on a fresh copy of the document give the same layer. The screens are compared with
// reviewed references. Run with JOT_WRITE_REFERENCES=1 to write them anew (then look at them
// before keeping them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BandedLayers.h"
#include "InProcessProgram.h"
#include "UnsavedMark.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/view/Guides.h"
#include "docwindow/tools/ToolHooks.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSwitch.h"
#include "picture/commands/LayerBounds.h"
#include "picture/commands/LayerSelect.h"
#include "picture/model/Canvas.h"
#include "picture/tree/LayerCreate.h"
#include "scripting/Playback.h"
#include "scripting/Recording.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"
#include "picture/model/LayerKinds.h"
#include "transform_layers/FloaterHandles.h"
#include "transform_layers/ReferenceLayers.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;
constexpr short kBrushTool = 1;
constexpr Rect kLayerRect{60, 80, 140, 200};  // 120 x 80

class FreeTransformProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    CToolSelector::Instance().SetNewTool(kBrushTool);
  }
  // An opaque image layer of colour bands, current and selected.
  layer* AddLayer() {
    canvas* doc = canvas::main_buffer;
    layer* l = bandedlayers::Add(doc, kLayerRect);
    EXPECT_NE(l, nullptr);
    if (!l) return nullptr;
    doc->Invalidate();
    program.Settle();
    return l;
  }
  static std::vector<uint32_t> Pixels(picture* l) { return bandedlayers::Pixels(l); }
  void Run(char const* command) {
    EXPECT_EQ(execute_command(command, CMDParams(0, 0, true)), CommandStatus::ran) << command;
    program.Settle();
  }
  // The screen point of handle `n` of the current layer.
  platform::Point Handle(short n) {
    int32_t points[8][2];
    EXPECT_TRUE(floater_handle_points(canvas::main_buffer->current_layer, points));
    return program.ScreenPoint(points[n][0] / 65536.0, points[n][1] / 65536.0);
  }
  static std::vector<Event> Drag(platform::Point from, int dx, int dy, std::uint16_t modifiers) {
    return StraightDrag(from, dx, dy, modifiers);
  }
  // A drag through the brush tool's press: Ctrl makes it the layer-adjust press.
  void ToolDrag(short handle, int dx, int dy) {
    program.Stroke(Drag(Handle(handle), dx, dy, platform::kControl));
  }
  // A drag handed to the handles directly, as the layer adjuster will: the press goes to the
  // handles, the rest to their tracking.
  void HandleDrag(short handle, int dx, int dy, std::uint32_t docModifiers) {
    std::vector<Event> events = Drag(Handle(handle), dx, dy, 0);
    DocEvent down(program.Area()->GetWindow(), WinPoint(events[0].where.x, events[0].where.y), false,
                  docModifiers);
    events.erase(events.begin());
    program.backend().hold(events);
    bool hit = false;
    ASSERT_NE(tool_hooks().floater_handles_proc, nullptr);
    tool_hooks().floater_handles_proc(down, &hit);
    EXPECT_TRUE(hit);
    program.Settle();
  }
  void Look(std::string const& name) {
    program.Settle();
    referencescreens::ExpectLikeReference(program.Screen(), name, kTolerance);
  }
  static ref_trans Transform() {
    return static_cast<layer*>(canvas::main_buffer->current_layer)->reference_transform;
  }

  // Free Transform, a Shift corner scale, a Ctrl edge skew, a Ctrl corner rotate and Commit, each
  // changing the layer, the screens compared when `look`.
  void TransformSteps(bool look) {
    Run("MenuOrientation|Free_Transform");
    ASSERT_TRUE(IsReference(canvas::main_buffer->current_layer));
    if (look) Look("free-transform.png");

    ref_trans const identity = Transform();
    // Handles run clockwise from the bottom-left corner (0): 4 is the top-right corner, 6 the
    // bottom-right, 7 the middle of the bottom edge.
    HandleDrag(6, 40, 10, kDocShiftKey);  // the bottom-right corner outwards, in proportion
    ref_trans const scaled = Transform();
    EXPECT_NE(scaled, identity);
    EXPECT_EQ(scaled.forwards_xx, scaled.forwards_yy) << "Shift keeps the proportions";
    if (look) Look("free-transform-scaled.png");

    ToolDrag(7, 30, 0);  // the bottom edge, sideways
    ref_trans const skewed = Transform();
    EXPECT_NE(skewed, scaled);
    if (look) Look("free-transform-skewed.png");

    ToolDrag(4, 0, 60);  // the top-right corner down: turned about the middle
    EXPECT_NE(Transform(), skewed);
    if (look) Look("free-transform-rotated.png");

    Run("MenuOrientation|Commit_Transform");
    EXPECT_FALSE(IsReference(canvas::main_buffer->current_layer));
    if (look) Look("free-transform-committed.png");
  }
  static bool IsReference(cruiser* item) {
    return item && !item->is_document && static_cast<layer*>(item)->reference_kind > 0;
  }

  Program program;
};

TEST_F(FreeTransformProgram, ScaleSkewRotateAndCommitAreUndoneStepByStepToTheOriginal) {
  layer* original = AddLayer();
  std::vector<uint32_t> const pixels = Pixels(original);
  platform::Surface const before = program.Screen();
  const short tool = CToolSelector::CurrentTool();
  Look("free-transform-layer.png");

  TransformSteps(true);

  for (int step = 0; step < 5; ++step) program.Key('z', platform::kControl);
  cruiser* back = canvas::main_buffer->current_layer;
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(IsReference(back));
  EXPECT_EQ(Pixels(static_cast<picture*>(back)), pixels);
  // Undo leaves the tool the transform took; picked again, the Toolbox shows it as before.
  set_tool(tool);
  program.Settle();
  platform::Surface const after = program.Screen();
  ASSERT_EQ(after.width(), before.width());
  ASSERT_EQ(after.height(), before.height());
  EXPECT_TRUE(unsavedmark::UndoneExactly(before, after, program.PageCloseBox()))
      << "the screen after undoing every step";
}

TEST_F(FreeTransformProgram, TheRecordedStepsPlayedOnAFreshCopyGiveTheSamePixels) {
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
  AddLayer();
  session_channel* channel = start_recording_session(true);
  ASSERT_NE(channel, nullptr);
  TransformSteps(false);
  rec_end_time(channel);
  auto const bytes = memory_stream_bytes(*channel);
  std::vector<std::uint8_t> const script(bytes.begin(), bytes.end());
  token_end(channel);
  delete channel;
  cruiser* made = first->current_layer;
  ASSERT_NE(made, nullptr);
  ASSERT_FALSE(made->is_document);
  std::vector<uint32_t> const expected = Pixels(static_cast<picture*>(made));
  Rect const expectedBounds = made->bounds;
  ASSERT_NE(expectedBounds.right - expectedBounds.left, kLayerRect.right - kLayerRect.left) << "turned";

  canvas* copy = make_picture(first->height, first->width, "copy", 0x00FFFFFF, false);
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(make_edit_window(copy));
  ASSERT_EQ(canvas::main_buffer, copy);
  AddLayer();
  auto* state = new playback_state;
  state->channel = open_memory_reader(script).release();
  state->previous = playback_globals().global_pbs;
  playback_globals().global_pbs = state;
  while (playback_step(state, false)) {
  }
  EXPECT_TRUE(playback_stop(true));
  program.Settle();
  cruiser* played = copy->current_layer;
  ASSERT_NE(played, nullptr);
  ASSERT_FALSE(played->is_document);
  EXPECT_FALSE(IsReference(played));
  EXPECT_EQ(played->bounds.left, expectedBounds.left);
  EXPECT_EQ(played->bounds.top, expectedBounds.top);
  EXPECT_EQ(played->bounds.right, expectedBounds.right);
  EXPECT_EQ(played->bounds.bottom, expectedBounds.bottom);
  EXPECT_EQ(Pixels(static_cast<picture*>(played)), expected);
  copy->edit_area->GetDocWindow()->CloseFile(false);
}

// A scale drag that ends a few window pixels short of a vertical guide puts the layer's edge on
// the guide when snapping is on, and leaves it where the pointer is when snapping is off; a
// turn is never pulled.
TEST_F(FreeTransformProgram, AScaleDragEndingNearAGuideLandsTheEdgeOnIt) {
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc->guides, nullptr);
  constexpr double kGuideX = 250;
  one_guide_rec* guide = add_guide_direct(doc, int32_t(kGuideX * 65536), true);
  ASSERT_NE(guide, nullptr);
  struct Case {
    uint8_t snap;
    bool onGuide;
  } const cases[] = {{0, false}, {1, true}};
  for (auto const& c : cases) {
    deselect_all_items();  // the layer of the case before stays, unselected
    AddLayer();
    Run("MenuOrientation|Free_Transform");
    doc->guides->shown = 1;
    doc->guides->snap = c.snap;
    // The right edge's middle handle (5) dragged to three window pixels left of the guide.
    platform::Point const from = Handle(5);
    platform::Point const guideAt = program.ScreenPoint(kGuideX, 100);
    HandleDrag(5, guideAt.x - 3 - from.x, 0, 0);
    int32_t points[8][2];
    ASSERT_TRUE(floater_handle_points(doc->current_layer, points));
    double const edge = points[5][0] / 65536.0;
    if (c.onGuide) {
      EXPECT_NEAR(edge, kGuideX, 0.01) << "snapping on (the transform keeps 16.16 products)";
    } else {
      EXPECT_LT(edge, kGuideX - 1) << "snapping off";
    }
    Run("MenuOrientation|Commit_Transform");
  }
  remqueue(guide);
  delete guide;
  doc->guides->shown = doc->guides->snap = 0;
}

}  // namespace
