// The shell's pieces behind the tools' cursor tracking: Ctrl is the command
// key, and the installed hooks reach the tool selector, cursor and palettes.

#include <gtest/gtest.h>

#include "app/dialogs/Cursor.h"
#include "app/edit/ToolTrackingHooks.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/tools/ToolSelector.h"
#include "palettes/PaletteMgr.h"
#include "picture/tree/FloaterCursor.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ToolTrackingHooks.h"

namespace {

TEST(DocModifiers, CtrlIsTheCommandKey) {
  const struct {
    std::uint16_t platform;
    std::uint32_t doc;
  } cases[] = {
      {0, 0},
      {platform::kControl, kDocCommandKey},
      {platform::kCommand, kDocControlKey},  // the logo key
      {platform::kShift | platform::kAlt, kDocShiftKey | kDocOptionKey},
      {platform::kCapsLock, kDocCapsLockKey},
  };
  for (const auto& c : cases) EXPECT_EQ(doc_modifiers(c.platform), c.doc) << c.platform;
}

TEST(ToolTrackingHooks, CtrlSwitchesTheOpenLayerPaletteAndBack) {
  ToolTrackingHooksScope hostScope{ToolTrackingHooks{}};
  const PictureHooks savedPictureHooks = picture_hooks();
  app::installToolTrackingHooks();
  reset_floater_cursor_tracking();

  // The layer palette in its state 1, with the state it shows while no layer is selected.
  palettes::palette layerPalette;
  palettes::palette_state states[2];
  for (short i = 0; i < 2; ++i) {
    states[i].number = i == 0 ? short(1) : kPaletteStateNoLayers;
    states[i].palette = &layerPalette;
    layerPalette.states.PushBack(&states[i]);
  }
  palettes::change_palette_state(&layerPalette, 1, false);
  palettes::CPaletteMgr::SetAt(kLayerPalette, &layerPalette);
  struct Scissors : CTool {
    Scissors() { SetToolId(15); }
  };
  auto saved_tool = CToolSelector::Instance().SwapCurrentTool(std::make_unique<Scissors>());

  DocEvent event;
  event.modifiers = doc_modifiers(platform::kControl);
  set_floater_cursor_and_palettes(event);  // no document, so no layers selected
  EXPECT_EQ(layerPalette.state, kPaletteStateNoLayers);
  EXPECT_EQ(CCursor::current(), 144);

  event.modifiers = 0;
  set_floater_cursor_and_palettes(event);
  EXPECT_EQ(layerPalette.state, 1);
  EXPECT_EQ(CCursor::current(), 145);

  palettes::CPaletteMgr::SetAt(kLayerPalette, nullptr);
  CToolSelector::Instance().SwapCurrentTool(std::move(saved_tool));
  reset_floater_cursor_tracking();
  picture_hooks() = savedPictureHooks;
}

}  // namespace
