// Effects ▸ Surface Control ▸ Apply Lighting… in the started program: a click on the list loads
// that setup and the library mover opens and comes back; the dialog opens on the first built-in
// setup, a click on empty preview space places a light that the same drag turns,
// a second one is placed beside it (the dialog compared with a reviewed reference), OK lights the
// document in one undo step (compared likewise) that Ctrl+Z takes back, the light list is empty
// afterwards, and Cancel changes nothing. JOT_WRITE_REFERENCES=1 writes the references anew.
#include <gtest/gtest.h>

#include <vector>

#include "InProcessProgram.h"
#include "MenuChoose.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/effects/surface/LightingLibrary.h"
#include "app/menus/MenuChoices.h"
#include "effects/surface/Lighting.h"
#include "materials/libraries/LibraryMover.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/menus/Menu.h"

namespace {

using namespace inprocess;
using platform::Event;
using platform::EventType;

constexpr short kLightingDialog = 87;

std::vector<uint32_t> Pixels(canvas* doc) {
  std::vector<uint32_t> out;
  for (short y = 0; y < doc->height; y += 3)
    for (short x = 0; x < doc->width; x += 3) out.push_back(doc->color_db->GetPixel(y, x) & 0xFFFFFF);
  return out;
}

// A press at (x, y) of the preview item dragged by (dx, dy) and released.
void DragInPreview(Program& program, platform::Dialog& d, int x, int y, int dx, int dy) {
  const platform::Rect content = d.contentBounds(), item = d.itemRect(3);
  const platform::Point from{content.x + item.x + x, content.y + item.y + y};
  const platform::Point to{from.x + dx, from.y + dy};
  program.context.backend->events().post(Program::Pointer(EventType::MouseDown, from));
  Event move = Program::Pointer(EventType::MouseMoved, to);
  move.buttons = platform::kLeftButton;
  program.backend().hold({move, Program::Pointer(EventType::MouseUp, to)});
}

TEST(LightingProgram, LightsArePlacedOnThePreviewAndApplyInOneUndoStep) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* surface = GetMenuInfo("Submenu|Surface_Control").menu;
  ASSERT_NE(surface, nullptr);
  ScopedRestore<effects::LightingState> state{effects::lighting_state()};
  // A dark ramp, which three lights brighten without clipping much.
  for (short y = 0; y < doc->height; ++y)
    for (short x = 0; x < doc->width; ++x) {
      const uint32_t v = uint32_t(24 + x * 48 / doc->width);
      const uint32_t p = v << 16 | v << 8 | v;
      doc->color_db->pb_put(y, x, 1, &p);
    }
  const std::vector<uint32_t> before = Pixels(doc);
  platform::DialogHost& dialogs = *program.context.dialogs;

  // A click on the list's second cell loads that setup; the library mover opens from item 16 and
  // comes back to the dialog; then Cancel.
  std::string picked;
  size_t picked_lights = 0;
  platform::DialogAnswer mover_then_cancel;
  mover_then_cancel.templateId = kLightingDialog;
  mover_then_cancel
      .thenLook([&](platform::Dialog& d) {
        const platform::Rect content = d.contentBounds(), list = d.itemRect(13);
        const platform::Point at{content.x + list.x + 70 + 30, content.y + list.y + 30};
        program.context.backend->events().post(Program::Pointer(EventType::MouseDown, at));
        program.backend().hold({Program::Pointer(EventType::MouseUp, at)});
      })
      .thenLook([&](platform::Dialog&) {
        picked = lighting_library().cur_lighting_style_name;
        picked_lights = effects::lights().size();
      })
      .thenHit(16)
      .thenHit(2);
  dialogs.script().push(std::move(mover_then_cancel));
  dialogs.script().push(platform::DialogAnswer::hit(kMoverDone, kMoverDialog));
  ASSERT_TRUE(Choose(program, *surface, "MenuSurfaceControl|Apply_Lighting"));
  EXPECT_TRUE(dialogs.script().empty());
  EXPECT_EQ(Pixels(doc), before) << "Cancel changes nothing";
  EXPECT_EQ(top_undo_frame(doc), nullptr);
  EXPECT_TRUE(effects::lights().empty());
  EXPECT_EQ(picked, "Two Lamps");
  EXPECT_EQ(picked_lights, 2u);
  EXPECT_EQ(lighting_library().cl_index, 1) << "the dialog reopens at the remembered place";
  lighting_library().cl_index = 0;  // the rest of the case starts from the first setup

  size_t lights_shown = 0;
  platform::Surface shown;
  platform::DialogAnswer answer;
  answer.templateId = kLightingDialog;
  answer.thenLook([&](platform::Dialog& d) { DragInPreview(program, d, 60, 60, 0, 30); })
      .thenLook([&](platform::Dialog& d) { DragInPreview(program, d, 170, 110, 0, 0); })
      .thenLook([&](platform::Dialog&) {
        lights_shown = effects::lights().size();
        shown = program.Screen();
      })
      .thenHit(1);
  dialogs.script().push(std::move(answer));
  ASSERT_TRUE(Choose(program, *surface, "MenuSurfaceControl|Apply_Lighting"));
  EXPECT_TRUE(dialogs.script().empty());
  EXPECT_EQ(lights_shown, 3u) << "the built-in setup's light and the two placed";
  referencescreens::ExpectLikeReference(shown, "lighting-dialog.png", 24);
  EXPECT_TRUE(effects::lights().empty()) << "the list is emptied after the run";
  EXPECT_NE(Pixels(doc), before);
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(undo_display_name(*top_undo_frame(doc)), L"Apply Lighting");
  referencescreens::ExpectLikeReference(program.Screen(), "lighting-document.png", 24);
  program.Key('z', platform::kControl);
  EXPECT_EQ(Pixels(doc), before);
}

}  // namespace
