// The palette layouts learn from the program how much of the screen's top the menu bar takes, so
// that a palette is never laid out with its title bar under the bar.

#include <gtest/gtest.h>

#include "app/hooks/PaletteLayoutHooks.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "platform/menus/MenuBar.h"

namespace {

TEST(PaletteLayoutHooks, TheMenuBarHeightFollowsTheBarBeingShown) {
  ScopedHook hooks(palette_layout_hooks(), PaletteLayoutHooks{});
  bool const wasShown = platform::menuBarShown();
  app::installPaletteLayoutHooks();
  ASSERT_NE(palette_layout_hooks().menu_bar_height, nullptr);
  for (bool shown : {true, false}) {
    platform::setMenuBarShown(shown);
    EXPECT_EQ(palette_layout_hooks().menu_bar_height(), shown ? platform::kMenuBarHeight : 0) << shown;
  }
  platform::setMenuBarShown(wasShown);
}

}  // namespace
