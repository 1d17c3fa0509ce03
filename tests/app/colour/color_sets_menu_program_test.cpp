// The Color Sets palette's menu in the started program offers Swap Colors: chosen there, every
// pixel of a swatch's colour takes the swatch's other colour in one step that Ctrl+Z takes back.
#include <gtest/gtest.h>

#include "InProcessProgram.h"
#include "MenuChoose.h"
#include "ScopedRestore.h"
#include "app/menus/CommandBarMenus.h"
#include "colour/ColorSets.h"
#include "colour/CurrentColors.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "platform/menus/Menu.h"

namespace {

using namespace inprocess;

TEST(ColorSetsMenuProgram, SwapColorsIsOfferedAndTakenBackInOneStep) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* menu = GetMenuInfo("MenuPalettes|Color_Sets").menu;
  ASSERT_NE(menu, nullptr);
  ScopedRestore<ColorSetState> sets{color_set_state()};
  ScopedRestore<set_color**> handle{colour_state.color_set_handle};
  ASSERT_FALSE(read_color_set_text("R:0,G:0,B:255,AR:0,AG:255,AB:0 blue to green\n"));
  const uint32_t blue = 0x000000FF, other = 0x00102030;
  doc->color_db->pb_put(3, 4, 1, &blue);
  doc->color_db->pb_put(5, 6, 1, &other);
  undo_stack_entry* const top = top_undo_frame(doc);

  ASSERT_TRUE(Choose(program, *menu, "MenuUnknown|SwapQuorvaleColors"));
  EXPECT_EQ(doc->color_db->GetPixel(3, 4) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(doc->color_db->GetPixel(5, 6) & 0xFFFFFF, other);
  ASSERT_NE(top_undo_frame(doc), top);
  program.Key('z', platform::kControl);
  EXPECT_EQ(doc->color_db->GetPixel(3, 4) & 0xFFFFFF, blue);
  EXPECT_EQ(top_undo_frame(doc), top);
}

}  // namespace
