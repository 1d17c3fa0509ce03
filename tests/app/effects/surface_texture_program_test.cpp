// Effects ▸ Surface Control ▸ Apply Surface Texture… in the started program: Cancel after a preset
// puts the lights back; a preset and a drag of its icon on the sphere (the dialog compared with a
// reviewed reference) then OK texture the document in one undo step (compared likewise) that
// Ctrl+Z takes back, and the Last Effect asks again. JOT_WRITE_REFERENCES=1 writes the references
// anew.
#include <gtest/gtest.h>

#include <vector>

#include "EventBuilders.h"
#include "InProcessProgram.h"
#include "MenuChoose.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/effects/surface/SurfaceLightEdits.h"
#include "app/menus/MenuChoices.h"
#include "effects/surface/SurfaceTexture.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/menus/Menu.h"
#include "raster/BrushState.h"

namespace {

using namespace inprocess;
using platform::Event;
using platform::EventType;

// Template number put on each scripted answer in these tests.
constexpr short kSurfaceDialog = 33;

// Samples each third pixel in both directions, row by row, and masks off the top byte. Two results
// compare position by position as long as the document keeps its size; a change confined to the
// skipped pixels or to the top byte does not show.
std::vector<uint32_t> Pixels(canvas* doc) {
  std::vector<uint32_t> out;
  for (short y = 0; y < doc->height; y += 3)
    for (short x = 0; x < doc->width; x += 3) out.push_back(doc->color_db->GetPixel(y, x) & 0xFFFFFF);
  return out;
}

TEST(SurfaceTextureProgram, APresetAndAnIconDragTextureTheDocumentInOneUndoStep) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* surface = GetMenuInfo("Submenu|Surface_Control").menu;
  platform::Menu* effects_menu = GetMenuInfo("MenuBar|Effects").menu;
  ASSERT_TRUE(surface && effects_menu);
  // The dialog edits these settings and lights in place and they outlive the test, so both are put
  // back on leaving, also when a failed ASSERT returns early.
  ScopedRestore<effects::SurfaceSettings> settings{effects::surface_settings()};
  ScopedRestore<CEmap> lights{effects::surface_lights()};
  effects::surface_settings().using_source = 3;  // the picture's luminance
  // Soft diagonal bands to raise.
  for (short y = 0; y < doc->height; ++y)
    for (short x = 0; x < doc->width; ++x) {
      // Bands 12 pixels wide along x + y: sums 0 to 11 give 0x60 and the pixel 0x604070, sums 12
      // to 23 give 0xC0 and 0xC0A070.
      const uint32_t v = (x + y) / 12 % 2 ? 0xC0u : 0x60u;
      const uint32_t p = v << 16 | (v - 0x20) << 8 | 0x70;
      doc->color_db->pb_put(y, x, 1, &p);
    }
  const std::vector<uint32_t> before = Pixels(doc);
  platform::DialogHost& dialogs = *program.context.dialogs;

  // A copy, not a reference, since the dialog changes the light itself and a reference would only
  // compare it with itself.
  const illuminant first = effects::surface_lights().lights[0];
  platform::DialogAnswer cancel = platform::DialogAnswer::hit(21, kSurfaceDialog);
  cancel.thenHit(2);
  dialogs.script().push(std::move(cancel));
  ASSERT_TRUE(Choose(program, *surface, "MenuSurfaceControl|Apply_Surface_Tex"));
  EXPECT_TRUE(dialogs.script().empty());
  EXPECT_EQ(effects::surface_lights().lights[0].x, first.x) << "Cancel puts the lights back";
  EXPECT_EQ(effects::surface_settings().lightdir, 7);
  EXPECT_EQ(Pixels(doc), before);
  // The bands were written straight into the pixels, which left no undo frame, so a cancelled
  // dialog has to leave the stack empty.
  EXPECT_EQ(top_undo_frame(doc), nullptr);

  // Filled in by the looks below, which run inside Choose and capture these by reference, so they
  // have to outlive that call.
  platform::Surface shown;
  int lights_added = 0, lights_left = 0;
  platform::DialogAnswer answer;
  answer.templateId = kSurfaceDialog;
  // The steps run in this order. A look posts input and a later look reads what came of it, so the
  // result of an event is not checked in the look that posts it.
  answer
      .thenHit(20)  // up right
      .thenLook([&](platform::Dialog& d) {
        const platform::Rect content = d.contentBounds(), item = d.itemRect(12);
        // This Rect takes top, left, bottom, right, while the item's has x, y, width, height: an
        // item at 10, 20 sized 100 by 80 becomes {20, 10, 100, 110}.
        const Rect area{short(item.y), short(item.x), short(item.y + item.height),
                        short(item.x + item.width)};
        const illuminant& l = effects::surface_lights().lights[0];
        const float dir[3] = {l.x, l.y, l.z};
        // The icon's place is worked out from the light's present direction, so the press lands on
        // it wherever the preset moved the light. The area already holds the item's offset, which
        // leaves only the content's origin to add.
        const Point icon = surface_editor::sphere_point(dir, area);
        const platform::Point from{content.x + icon.h, content.y + icon.v};
        program.context.backend->events().post(Program::Pointer(EventType::MouseDown, from));
        Event move = Program::Pointer(EventType::MouseMoved, {from.x - 20, from.y + 6});
        // Marks the left button as still down during the move. The release comes at the same
        // point, so a press at 200, 100 ends at 180, 106.
        move.buttons = platform::kLeftButton;
        program.backend().hold({move, Program::Pointer(EventType::MouseUp, {from.x - 20, from.y + 6})});
      })
      .thenLook([&](platform::Dialog&) { shown = program.Screen(); })
      .thenLook([&](platform::Dialog& d) {
        // A click on an empty part of the sphere adds a light; Delete takes it away again.
        const platform::Rect content = d.contentBounds(), item = d.itemRect(12);
        // Near the left edge at half height, away from the icon; a press that hit the icon would
        // not add a light and the count would stay at 1.
        const platform::Point at{content.x + item.x + 12, content.y + item.y + item.height / 2};
        program.context.backend->events().post(Program::Pointer(EventType::MouseDown, at));
        program.backend().hold({Program::Pointer(EventType::MouseUp, at)});
      })
      .thenLook([&](platform::Dialog&) {
        // Read before Delete is posted, while the added light is still there.
        lights_added = effects::surface_lights().nlights;
        program.context.backend->events().post(testevents::Key(platform::kKeyDelete, 0, 127));
      })
      .thenLook([&](platform::Dialog&) { lights_left = effects::surface_lights().nlights; })
      .thenHit(1);
  dialogs.script().push(std::move(answer));
  ASSERT_TRUE(Choose(program, *surface, "MenuSurfaceControl|Apply_Surface_Tex"));
  EXPECT_TRUE(dialogs.script().empty());
  // The picture was taken after the drag but before the second light was added, so the reference
  // shows one light.
  referencescreens::ExpectLikeReference(shown, "surface-texture-dialog.png", 24);
  EXPECT_EQ(effects::surface_settings().lightdir, -1) << "the drag deselected the preset";
  EXPECT_EQ(lights_added, 2);
  EXPECT_EQ(lights_left, 1);
  EXPECT_EQ(effects::surface_lights().nlights, 1);
  const std::vector<uint32_t> applied = Pixels(doc);
  EXPECT_NE(applied, before);
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(undo_display_name(*top_undo_frame(doc)), L"Apply Surface Texture");
  referencescreens::ExpectLikeReference(program.Screen(), "surface-texture-document.png", 24);
  program.Key('z', platform::kControl);
  EXPECT_EQ(Pixels(doc), before);

  // Last Effect asks again and applies the same.
  dialogs.script().push(platform::DialogAnswer::hit(1, kSurfaceDialog));
  // Ctrl+Z took back the pixels, not the settings and lights that OK left, so a plain OK gives the
  // same result again.
  ASSERT_TRUE(Choose(program, *effects_menu, "MenuEffects|Last_Effect"));
  EXPECT_TRUE(dialogs.script().empty());
  EXPECT_EQ(Pixels(doc), applied);
  program.Key('z', platform::kControl);
  EXPECT_EQ(Pixels(doc), before);
}

// A colour chosen while the dialog is open becomes the current light's colour; Cancel puts the
// light's colour back.
TEST(SurfaceTextureProgram, TheCurrentLightFollowsTheCurrentColour) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  platform::Menu* surface = GetMenuInfo("Submenu|Surface_Control").menu;
  ASSERT_NE(surface, nullptr);
  ASSERT_NE(pBSR, nullptr);
  ScopedRestore<effects::SurfaceSettings> settings{effects::surface_settings()};
  ScopedRestore<CEmap> lights{effects::surface_lights()};
  ScopedRestore<uint32_t> colour{pBSR->cur_color};
  pBSR->cur_color = 0x00336699;  // the colour before the dialog opens is not followed
  const illuminant before = effects::surface_lights().lights[0];
  struct Seen {
    float red, green, blue;
  } unchanged{}, followed{};
  // Copies the colour out at the moment of the call, so the two readings stay apart while the
  // light goes on changing.
  auto seen = [](Seen& into) {
    const illuminant& l = effects::surface_lights().lights[0];
    into = {l.red, l.green, l.blue};
  };
  platform::DialogAnswer answer;
  answer.templateId = kSurfaceDialog;
  answer
      .thenLook([&](platform::Dialog&) {
        // The pointer move gives the open dialog an event to handle while the colour is unchanged,
        // as the baseline for the next step.
        program.context.backend->events().post(Program::Pointer(EventType::MouseMoved, {1, 1}));
      })
      .thenLook([&](platform::Dialog&) {
        seen(unchanged);
        // The colour is set directly, and the move posted after it gives the dialog a turn in
        // which to pick it up before the next look.
        pBSR->cur_color = 0x00FF8000;
        program.context.backend->events().post(Program::Pointer(EventType::MouseMoved, {2, 2}));
      })
      .thenLook([&](platform::Dialog&) { seen(followed); })
      .thenHit(2);
  program.context.dialogs->script().push(std::move(answer));
  ASSERT_TRUE(Choose(program, *surface, "MenuSurfaceControl|Apply_Surface_Tex"));
  EXPECT_TRUE(program.context.dialogs->script().empty());
  EXPECT_EQ(unchanged.red, before.red) << "no change of colour leaves the light alone";
  EXPECT_EQ(unchanged.blue, before.blue);
  EXPECT_EQ(followed.red, 1.0f);
  // Channels run from 0 to 1: 0xFF8000 gives 255 / 255 = 1, 128 / 255 or about 0.502, and 0. Only
  // the green one is a rounded fraction, hence the tolerant comparison.
  EXPECT_FLOAT_EQ(followed.green, 128.0f / 255);
  EXPECT_EQ(followed.blue, 0.0f);
  EXPECT_EQ(effects::surface_lights().lights[0].blue, before.blue) << "Cancel puts the colour back";
}

}  // namespace
