// The framed "Brushes" palette of preset brushes in the program started in process: a click in
// its close box puts it away through the source the Window menu toggles, so the menu item brings
// it back.
#include <gtest/gtest.h>

#include "InProcessProgram.h"
#include "app/menus/CommandsTable.h"
#include "platform/windows/Frame.h"
#include "workspace/PaletteVisibility.h"

namespace {

using namespace inprocess;

constexpr short kPresetBrushes = 134;

platform::Window* BrushesPalette(platform::Screen& screen) {
  for (platform::Window* window : screen.windowsBackToFront())
    if (window->title() == "Brushes") return window;
  return nullptr;
}

TEST(PresetBrushesPaletteProgram, ItsCloseBoxPutsItAwayAndTheWindowMenuBringsItBack) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  workspace::PaletteVisibility& visibility = workspace::PaletteVisibility::instance();
  platform::Window* palette = BrushesPalette(program.context.backend->screen());
  ASSERT_NE(palette, nullptr);
  ASSERT_TRUE(palette->visible());
  ASSERT_TRUE(visibility.isVisible(kPresetBrushes));

  const platform::Rect box = platform::frameStyle(*palette).closeBox;
  ASSERT_GT(box.width, 0) << "a free palette has a close box";
  program.Click({palette->bounds().x + box.x + box.width / 2, palette->bounds().y + box.y + box.height / 2});
  program.Settle();
  EXPECT_FALSE(palette->visible()) << "the close box put it away";
  EXPECT_FALSE(visibility.isVisible(kPresetBrushes)) << "through the source the menu item toggles";

  ASSERT_EQ(execute_command("MenuWindow|ShowHide_Scrivelle", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  EXPECT_TRUE(palette->visible());
  EXPECT_TRUE(visibility.isVisible(kPresetBrushes));
}

}  // namespace
