// Effects ▸ Surface Control in the started program: Dye Concentration, Apply Screen, Color Overlay
// and Express Texture open their dialogs with live panes (compared with reviewed references: Dye on Paper
// between 0.5 and 1.0, Screen's three swatches, Overlay at +1.0 and, as hiding power, at −1.0,
// Express Texture from the image's luminance),
// Cancel puts back what a click changed, OK applies in one undo step that Ctrl+Z takes back, and
// Last Effect runs the effect again. JOT_WRITE_REFERENCES=1 writes the references anew.
#include <gtest/gtest.h>

#include <vector>

#include "InProcessProgram.h"
#include "MenuChoose.h"
#include "MenuBarPointing.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "colour/ColourHooks.h"
#include "effects/surface/ApplyScreen.h"
#include "effects/surface/ColourOverlay.h"
#include "effects/surface/DyeConcentration.h"
#include "effects/surface/ExpressTexture.h"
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
using menubar::ItemOf;

std::vector<uint32_t> Pixels(canvas* doc) {
  std::vector<uint32_t> out;
  for (short y = 0; y < doc->height; y += 3)
    for (short x = 0; x < doc->width; x += 3) out.push_back(doc->color_db->GetPixel(y, x) & 0xFFFFFF);
  return out;
}

TEST(SurfaceControlProgram, EachDialogPreviewsAppliesUndoesAndRepeats) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* surface = GetMenuInfo("Submenu|Surface_Control").menu;
  platform::Menu* effects_menu = GetMenuInfo("MenuBar|Effects").menu;
  ASSERT_TRUE(surface && effects_menu);
  ScopedRestore<effects::DyeSettings> dye{effects::dye_settings()};
  ScopedRestore<effects::ScreenSettings> screen{effects::screen_settings()};
  ScopedRestore<effects::OverlaySettings> overlay{effects::overlay_settings()};
  ScopedRestore<effects::ExpressSettings> express{effects::express_settings()};
  ScopedRestore<uint32_t> colour{pBSR->cur_color};
  pBSR->cur_color = 0xC03020;
  // The colour chooser answers a fixed colour.
  ScopedRestore<ColourHooks> colourHooks{colour_hooks()};
  colour_hooks().choose_local_color = [](uint32_t, uint32_t* out, const char*) {
    *out = 0x00FF00;
    return true;
  };
  // A colour ramp for the effects to work on.
  for (short y = 0; y < doc->height; ++y)
    for (short x = 0; x < doc->width; ++x) {
      const uint32_t p = uint32_t((x * 255 / doc->width) << 16 | (y * 255 / doc->height) << 8 | 0x80);
      doc->color_db->pb_put(y, x, 1, &p);
    }
  const std::vector<uint32_t> before = Pixels(doc);
  platform::DialogHost& dialogs = *program.context.dialogs;

  struct Case {
    const char* key;
    short dialog;
    void (*settle)();
    int cancel_click;  // an item clicked before Cancel (0: none)
    int ok_click;      // an item clicked before the look and OK
    const char* reference;
    const wchar_t* undo;
  } const cases[] = {
      {"MenuSurfaceControl|Dye_Concentration", effects::kDyeDialog,
       [] {
         effects::dye_settings() = effects::DyeSettings{1.0, 0.5, 2};
       },
       0, 0, "dye-concentration-dialog.png", L"Dye Concentration"},
      {"MenuSurfaceControl|Apply_Screen", effects::kScreenDialog,
       [] {
         effects::screen_settings() = effects::ScreenSettings{0xFFFFFF, 0x2060C0, 0x000000, 1.1, 0.8, 2};
       },
       5, 0, "apply-screen-dialog.png", L"Apply Screen"},
      {"MenuSurfaceControl|Color_Overlay", effects::kOverlayDialog,
       [] {
         effects::overlay_settings() = effects::OverlaySettings{1.0, 1, 0};
       },
       0, 0, "color-overlay-dialog.png", L"Color Overlay"},
      {"MenuSurfaceControl|Express_Texture", effects::kExpressTextureDialog,
       [] {
         effects::express_settings() = effects::ExpressSettings{2, 1.0, 0.5, 1.5};
       },
       0, 0, "express-texture-dialog.png", L"Express Texture"},
      {"MenuSurfaceControl|Color_Overlay", effects::kOverlayDialog,
       [] {
         effects::overlay_settings() = effects::OverlaySettings{-1.0, 1, 0};
       },
       8, 8, "color-overlay-hiding-dialog.png", L"Color Overlay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    c.settle();
    // Cancel after a click on the hiding power button or a swatch puts the setting back.
    const short model = effects::overlay_settings().model;
    const uint32_t between = effects::screen_settings().colour2;
    bool changedLive = c.cancel_click == 0;
    undo_stack_entry* const top = top_undo_frame(doc);
    platform::DialogAnswer cancel =
        platform::DialogAnswer::hit(c.cancel_click ? c.cancel_click : 2, c.dialog);
    if (c.cancel_click) {
      cancel.thenLook([&](platform::Dialog&) {
        changedLive =
            effects::overlay_settings().model != model || effects::screen_settings().colour2 != between;
      });
      cancel.thenHit(2);
    }
    dialogs.script().push(std::move(cancel));
    ASSERT_TRUE(Choose(program, *surface, c.key));
    EXPECT_TRUE(dialogs.script().empty());
    EXPECT_TRUE(changedLive) << "the click changed the setting while the dialog was up";
    EXPECT_EQ(effects::overlay_settings().model, model);
    EXPECT_EQ(effects::screen_settings().colour2, between);
    EXPECT_EQ(Pixels(doc), before);
    EXPECT_EQ(top_undo_frame(doc), top);

    // OK, with a look at the pane first.
    platform::Surface shown;
    platform::DialogAnswer answer;
    answer.templateId = c.dialog;
    if (c.ok_click) answer.thenHit(c.ok_click);
    answer.thenLook([&](platform::Dialog&) { shown = program.Screen(); });
    answer.thenHit(1);
    dialogs.script().push(std::move(answer));
    ASSERT_TRUE(Choose(program, *surface, c.key));
    EXPECT_TRUE(dialogs.script().empty());
    referencescreens::ExpectLikeReference(shown, c.reference, 24);
    const std::vector<uint32_t> applied = Pixels(doc);
    EXPECT_NE(applied, before);
    ASSERT_NE(top_undo_frame(doc), top);
    EXPECT_EQ(undo_display_name(*top_undo_frame(doc)), c.undo) << "the Undo item names the effect";
    program.Key('z', platform::kControl);
    EXPECT_EQ(Pixels(doc), before);

    // Last Effect asks again and applies the same.
    dialogs.script().push(platform::DialogAnswer::hit(1, c.dialog));
    ASSERT_TRUE(Choose(program, *effects_menu, "MenuEffects|Last_Effect"));
    EXPECT_TRUE(dialogs.script().empty());
    EXPECT_EQ(Pixels(doc), applied);
    program.Key('z', platform::kControl);
    ASSERT_EQ(Pixels(doc), before);
  }
}

}  // namespace
