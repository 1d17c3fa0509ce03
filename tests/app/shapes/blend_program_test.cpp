// Shapes > Blend on the program started in process: a rectangle and an oval blended with count 3
// through the dialog give one group of three in-between shapes, drawn as the reviewed reference
// shows (JOT_WRITE_REFERENCES=1 writes it anew; look at it before keeping it); Ctrl+Z takes the
// group away in one step, and the recorded step played on a fresh document makes the same group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "app/shapes/BlendDialog.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "platform/dialogs/DialogRecorder.h"
#include "scripting/Playback.h"
#include "scripting/Recording.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"
#include "shapes/ShapeCreate.h"
#include "shapes/tween/ShapeTween.h"

namespace {

using namespace inprocess;
using platform::DialogAnswer;

// Blends two styled shapes through the menu command while recording, then plays the recorded bytes
// on a second picture and expects the same points. AddPair builds an equal pair on the canvas it
// is given and repoints rect and oval to it, so rect->prev is looked up in whichever picture was
// filled last. Points flattens a group into plain numbers that can be compared across pictures.
// The recording has to be closed and copied before the replay, which needs the copy current and
// its pair selected.
constexpr int kTolerance = 8;
constexpr int kOk = 1, kCount = 4;

class BlendProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
  }
  // A stroked, unfilled rectangle and oval, both selected.
  void AddPair(canvas* doc) {
    rect = create_shape(doc, Rect{20, 60, 100, 120}, kShapeRectangle);
    oval = create_shape(doc, Rect{60, 230, 150, 320}, kShapeOval);
    ASSERT_NE(rect, nullptr);
    ASSERT_NE(oval, nullptr);
    for (shape* s : {rect, oval}) {
      // Only these two bits change; the other flags from create_shape stay.
      s->flags = (s->flags | kCruiserStroked) & ~kCruiserFilled;
      // Widths carry 16 fraction bits, so 3 << 16 is three pixels.
      s->stroke_width = 3 << 16;
      s->stroke_opacity = 0xFFFF;
      shape_bounds(s);
      s->selected = true;
    }
    rect->stroke_color = 0x00C02020;
    oval->stroke_color = 0x002040C0;
    doc->Invalidate();
    program.Settle();
  }
  static std::vector<int32_t> Points(cruiser* group) {
    std::vector<int32_t> all;
    auto* g = as_group(group);
    // The list is circular and ends at the head inside the group. Each control point adds six
    // numbers, two for each of anchor, wing1 and wing2, so a differing count or order also makes
    // two results unequal.
    for (queue* q = g->members.next; q != &g->members; q = q->next)
      for (control_point const& c : static_cast<shape*>(q)->points)
        for (int32_t const* p : {c.anchor, c.wing1, c.wing2}) all.insert(all.end(), p, p + 2);
    return all;
  }
  platform::DialogHost& Dialogs() { return *program.context.dialogs; }

  Program program;
  shape* rect = nullptr;
  shape* oval = nullptr;
  // The blend settings are global and the test overwrites them, so they are put back when the
  // fixture goes.
  ScopedRestore<tween_settings> settings{tween_state};
};

TEST_F(BlendProgram, ARectangleAndAnOvalWithCountThreeAreOneStepAndReplay) {
  ScopedRestore<ScriptSessionHooks> host{script_session_hooks()};
  ScopedRestore<ScriptingState> scripting{scripting_state()};
  scripting_state().session_storage_type = kStorageMemory;
  canvas* first = canvas::main_buffer;
  AddPair(first);
  int const layers = countqueue(&first->members);
  // Recording starts after AddPair, so the pair is not part of the script and the second picture
  // must be given its own.
  session_channel* channel = start_recording_session(true);
  ASSERT_NE(channel, nullptr);
  DialogAnswer answer = DialogAnswer::hit(kOk, kBlendDialog);
  answer.type(kCount, "3");
  Dialogs().script().push(answer);
  EXPECT_EQ(execute_command("MenuShapes|Blend", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  EXPECT_TRUE(Dialogs().script().empty()) << "the dialog was shown";
  // The end time goes in before the bytes are read, and the bytes are copied to a vector because
  // the channel is deleted before the replay.
  rec_end_time(channel);
  auto const bytes = memory_stream_bytes(*channel);
  std::vector<std::uint8_t> const script(bytes.begin(), bytes.end());
  token_end(channel);
  delete channel;

  auto* group = static_cast<cruiser*>(rect->prev);
  ASSERT_TRUE(kind_of(group).group) << "the group stands just below the rectangle";
  EXPECT_EQ(countqueue(&as_group(group)->members), 3);
  // Copied now, since the undo below takes the group away.
  std::vector<int32_t> const blended = Points(group);
  first->Invalidate();
  program.Settle();
  referencescreens::ExpectLikeReference(program.Screen(), "shape-blend-count-3.png", kTolerance);

  program.Key('z', platform::kControl);
  EXPECT_EQ(countqueue(&first->members), layers) << "one undo takes the group away";

  canvas* copy = make_picture(first->height, first->width, "copy", 0x00FFFFFF, false);
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(make_edit_window(copy));
  ASSERT_EQ(canvas::main_buffer, copy);
  AddPair(copy);
  // Back to defaults, so the replay cannot lean on the count the dialog left behind.
  tween_state = tween_settings{};
  auto* state = new playback_state;
  // release() hands the reader over from its smart pointer to the playback state.
  state->channel = open_memory_reader(script).release();
  state->previous = playback_globals().global_pbs;
  playback_globals().global_pbs = state;
  // The body is empty because each call in the condition plays a step, until one returns false.
  while (playback_step(state, false)) {
  }
  EXPECT_TRUE(playback_stop(true));
  program.Settle();
  auto* played = static_cast<cruiser*>(rect->prev);
  ASSERT_TRUE(kind_of(played).group);
  EXPECT_EQ(Points(played), blended);
  copy->edit_area->GetDocWindow()->CloseFile(false);
}

}  // namespace
