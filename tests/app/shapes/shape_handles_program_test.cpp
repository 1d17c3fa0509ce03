// The handles of a shape layer on the program started in process: a press on a handle scales the
// shape, Ctrl on an edge skews it and Ctrl on a corner turns it about its middle; each drag is one
// undo step, so undoing the three gives back the shape's points; the steps recorded and played on
// a fresh document make the same points. The screen after the three drags is compared with a
// reviewed reference (JOT_WRITE_REFERENCES=1 writes it anew; look at it before keeping it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "docwindow/layertools/FloaterHandlesTool.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/tools/ToolHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "scripting/Playback.h"
#include "scripting/Recording.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"
#include "picture/model/TextCruiser.h"
#include "picture/model/UndoFrame.h"
#include "shapes/ShapeCreate.h"
#include "text/TextObject.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;

class ShapeHandlesProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
  }
  shape* AddShape(canvas* doc) {
    shape* s = create_shape(doc, Rect{60, 80, 140, 200}, kShapeRectangle);
    EXPECT_NE(s, nullptr);
    if (s && doc->current_layer != s) set_floating_picture(doc, s);
    program.Settle();
    return s;
  }
  static std::vector<int32_t> Points(shape const* s) {
    std::vector<int32_t> all;
    for (control_point const& c : s->points)
      for (int32_t const* p : {c.anchor, c.wing1, c.wing2}) all.insert(all.end(), p, p + 2);
    return all;
  }
  platform::Point Handle(short n) {
    int32_t points[8][2];
    EXPECT_TRUE(layer_handle_points(canvas::main_buffer->current_layer, points));
    return program.ScreenPoint(points[n][0] / 65536.0, points[n][1] / 65536.0);
  }
  // A press on handle `n` handed to the handles, the moves and release to their tracking.
  void HandleDrag(short n, int dx, int dy, std::uint32_t docModifiers) {
    platform::Point const from = Handle(n);
    std::vector<Event> events;
    for (int step = 1; step <= 4; ++step) {
      Event e;
      e.type = EventType::MouseMoved;
      e.where = {from.x + dx * step / 4, from.y + dy * step / 4};
      e.button = 1;
      e.buttons = platform::kLeftButton;
      events.push_back(e);
    }
    Event up = events.back();
    up.type = EventType::MouseUp;
    up.buttons = 0;
    events.push_back(up);
    DocEvent down(program.Area()->GetWindow(), WinPoint(from.x, from.y), false, docModifiers);
    program.backend().hold(events);
    bool hit = false;
    ASSERT_NE(tool_hooks().floater_handles_proc, nullptr);
    tool_hooks().floater_handles_proc(down, &hit);
    EXPECT_TRUE(hit);
    program.Settle();
  }
  // Scale by the bottom-right corner, skew by the bottom edge, turn by the top-right corner.
  void Drags(shape* s) {
    std::vector<int32_t> before = Points(s);
    HandleDrag(6, 40, 20, 0);
    EXPECT_NE(Points(s), before) << "scaled";
    EXPECT_GT(s->bounds.right, 200 + 30) << "the right side followed the pointer";
    before = Points(s);
    HandleDrag(7, 30, 0, kDocCommandKey);
    EXPECT_NE(Points(s), before) << "skewed";
    before = Points(s);
    HandleDrag(4, 0, 60, kDocCommandKey);
    EXPECT_NE(Points(s), before) << "turned";
  }

  Program program;
};

TEST_F(ShapeHandlesProgram, ThreeDragsAreUndoneStepByStepAndReplayToTheSamePoints) {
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
  session_channel* channel = start_recording_session(true);
  ASSERT_NE(channel, nullptr);
  shape* s = AddShape(first);
  ASSERT_NE(s, nullptr);
  std::vector<int32_t> const original = Points(s);
  Drags(s);
  rec_end_time(channel);
  auto const bytes = memory_stream_bytes(*channel);
  std::vector<std::uint8_t> const script(bytes.begin(), bytes.end());
  token_end(channel);
  delete channel;
  referencescreens::ExpectLikeReference(program.Screen(), "shape-handles-dragged.png", kTolerance);
  std::vector<int32_t> const dragged = Points(s);

  for (int step = 0; step < 3; ++step) program.Key('z', platform::kControl);
  EXPECT_EQ(Points(s), original);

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
  auto* played = static_cast<shape*>(copy->last_member());
  ASSERT_NE(played, nullptr);
  ASSERT_EQ(played->kind, kCruiserShape);
  EXPECT_EQ(Points(played), dragged);
  copy->edit_area->GetDocWindow()->CloseFile(false);
}

TEST_F(ShapeHandlesProgram, ATextLayersHandlesChangeItsSettingsInOneUndoStep) {
  canvas* doc = canvas::main_buffer;
  int32_t const at[2] = {100 * 65536, 120 * 65536};
  text_cruiser* t = new_text(at, doc, const_cast<CanvasTransforms*>(&program.Area()->GetTransforms()));
  ASSERT_NE(t, nullptr);
  insqueue(doc->members.prev, t);
  set_floating_picture(doc, t);
  text_object(t)->ChangeText("Handles");
  text_object(t)->RedrawFloater();
  program.Settle();
  float const size = t->text->point_size, ratio = t->text->ratio;
  Vector2D centre;
  text_object(t)->GetCenter(centre);
  HandleDrag(5, 60, 0, 0);  // the right middle outwards: wider, no taller
  EXPECT_GT(t->text->ratio, ratio);
  EXPECT_GT(t->text->point_size * t->text->ratio, size * ratio);
  EXPECT_NEAR(t->text->point_size * (1 - t->text->ratio), size * (1 - ratio), 1e-3);
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 314);
  HandleDrag(4, 0, 40, kDocCommandKey);  // a turn by the top-right corner
  EXPECT_NE(t->text->angle, 0);
  program.Key('z', platform::kControl);
  program.Key('z', platform::kControl);
  EXPECT_EQ(t->text->point_size, size);
  EXPECT_EQ(t->text->ratio, ratio);
  EXPECT_EQ(t->text->angle, 0);
  Vector2D back;
  text_object(t)->GetCenter(back);
  EXPECT_NEAR(back.x, centre.x, 1e-3);
  EXPECT_NEAR(back.y, centre.y, 1e-3);
}

}  // namespace
