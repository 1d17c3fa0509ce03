// Canvas ▸ Rotate Canvas and Canvas ▸ Resize from the menu bar of the program started in process:
// the items are enabled with a document open, a quarter turn exchanges the document's width and
// height, Resize answered with twice the size doubles it, and Undo takes each back.
#include <gtest/gtest.h>

#include <string>

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "effects/canvas/ResizeImage.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoRedo.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/menus/Menu.h"

namespace {

using namespace inprocess;
using menubar::ItemOf;

TEST(CanvasTurnProgram, RotateAndResizeFromTheCanvasMenu) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* menu = GetMenuInfo("MenuBar|Canvas").menu;
  ASSERT_NE(menu, nullptr);
  UpdateMenuItems(*menu);
  const short w = doc->width, h = doc->height;
  auto choose = [&](const char* key) {
    const short item = ItemOf(*menu, key);
    ASSERT_GT(item, 0) << key;
    EXPECT_TRUE(menu->isItemEnabled(item)) << key;
    do_menu((long(menu->id()) << 16) | item, 0, nullptr);
    program.Settle();
  };

  choose("MenuCanvas|90_CCW");
  EXPECT_EQ(doc->width, h);
  EXPECT_EQ(doc->height, w);
  undo(false);
  program.Settle();
  EXPECT_EQ(doc->width, w);

  resize_keeps_pixels() = false;
  program.context.dialogs->script().push(platform::DialogAnswer::hit(1, kResizeDialog)
                                             .type(3, std::to_string(2 * w))
                                             .type(5, std::to_string(2 * h)));
  choose("MenuCanvas|Resize");
  EXPECT_EQ(doc->width, 2 * w);
  EXPECT_EQ(doc->height, 2 * h);
  undo(false);
  program.Settle();
  EXPECT_EQ(doc->width, w);
  EXPECT_EQ(doc->height, h);
}

}  // namespace
