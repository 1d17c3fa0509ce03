// The Brush Creator's previews in the program started in process: once the window has settled,
// the main preview shows the current brush's stroke painted on its checkerboard and the
// randomizer's items show their variations, each played into a canvas of its own while the
// documents, the kept stroke and the user's brush stay as they were; and the background image
// list of the creator's File menu.
#include <gtest/gtest.h>

#include "BrushCreatorOpening.h"
#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "brushlab/creator/BLEventHandler.h"
#include "brushlab/creator/BLRandomizer.h"
#include "brushlab/BrushEngines.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "brushlibrary/BrushVariables.h"
#include "raster/RandomStreams.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/newfile/NewFile.h"
#include "docwindow/view/TsryEditArea.h"
#include "app/commands/CommandsTypes.h"
#include "app/menus/CommandsTable.h"
#include "brushlab/creator/BLBackgrounds.h"
#include "picture/model/Sampling.h"
#include "picture/model/Canvas.h"
#include "platform/menus/Menu.h"
#include "strokes/StrokeBuffer.h"

namespace {

using namespace inprocess;

BLEventHandler* OpenCreator(Program& program) {
  canvas* pad = open_brush_creator(program);
  return pad ? dynamic_cast<BLEventHandler*>(pad->edit_area->GetBrushLabEvents()) : nullptr;
}

// Pixels of a preview that are neither square of its checkerboard: the paint.
int Painted(StrokePreview* p) {
  int n = 0;
  for (uint32_t px : p->get_pixmap()) n += px != 0xE6E6E6 && px != 0xCCCCCC;
  return n;
}

TEST(BrushCreatorPreviewsProgram, TheMainPreviewAndTheGridShowStrokes) {
  Program program(800, 600);
  ASSERT_TRUE(program.started) << program.failure;
  const BrushDefinition user = bdef;
  const short kept = nstroke;
  // The variations and the grain of the strokes draw on the random streams: the same ones each
  // run, whatever ran before.
  RandomizerEngine::sRand().SetSeed(19088743);
  rnd_seed() = eng_rnd_seed() = 1;
  if (auto seed = brush_object_hooks().set_seed) seed(1);
  BLEventHandler* handler = OpenCreator(program);
  ASSERT_NE(handler, nullptr);
  handler->getTabControl()->setCurrentTab(0);
  program.Settle();
  for (int turn = 0; turn < 50 && !BLPreviewButton::dirtyList().empty(); ++turn) program.Settle();
  EXPECT_TRUE(BLPreviewButton::dirtyList().empty()) << "every preview computed";

  StrokePreview* main = handler->getMainPreview()->getStrokePreview();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->played());
  EXPECT_GT(Painted(main), 200) << "the stroke shows over the checkerboard";
  auto* randomizer = dynamic_cast<BLRandomizer*>(handler->getTabControl()->getChildren().front());
  ASSERT_NE(randomizer, nullptr);
  ASSERT_FALSE(randomizer->getGrid().empty());
  // A variation may stray as far as to paint next to nothing; the others show their stroke.
  size_t shown = 0;
  for (BLRandomizer::GridItem* item : randomizer->getGrid()) {
    ASSERT_NE(item->getStrokePreview(), nullptr);
    EXPECT_TRUE(item->getStrokePreview()->played());
    shown += Painted(item->getStrokePreview()) > 50;
  }
  EXPECT_GT(shown, 0u);
  EXPECT_EQ(bdef.radius, user.radius) << "the user's brush is given back";
  EXPECT_EQ(nstroke, kept) << "and the kept stroke";
  EXPECT_TRUE(canvas::main_buffer && canvas::main_buffer->edit_area &&
              canvas::main_buffer->edit_area->GetBrushLabEvents() == handler);
  referencescreens::ExpectNearReference(program.Screen(), "brush-creator-previews.png", 8, 400);
  canvas::main_buffer->edit_area->GetDocWindow()->CloseFile(false);
  program.Settle();
}

}  // namespace

namespace {

// File ▸ Background Image lists the other documents by their windows' titles (the creator's own
// window is not one of them), the same three after building the list twice, and an item chosen
// from it stretches its document over the scratch pad and is checked.
TEST(BrushCreatorBackgroundImageProgram, ListsTheDocumentsAndStretchesTheChosenOne) {
  Program program(800, 600);
  ASSERT_TRUE(program.started) << program.failure;
  const char* titles[] = {"Left red", "Small", "Wide"};
  const short sizes[][2] = {{800, 600}, {40, 30}, {200, 50}};
  for (int i = 0; i < 3; ++i) {
    const TKVStringUTF8 title(titles[i]);
    ASSERT_TRUE(new_file(sizes[i][0], sizes[i][1], 72.0, 1, 1, 1, 0xFF0000FF, 0, &title));
    program.Settle();
  }
  canvas* first = open_documents()[open_documents().size() - 3];
  ASSERT_EQ(first->width, 800);
  // The left half red, the right half blue.
  for (short y = 0; y < 600; y += 1)
    for (short x = 0; x < 400; ++x) save_pixel_layer(first, kColourPlane, x, y, 0xFFFF0000);
  BLEventHandler* handler = OpenCreator(program);
  ASSERT_NE(handler, nullptr);
  platform::Menu* list = GetMenuInfo("MenuFile|Background_Image").menu;
  ASSERT_NE(list, nullptr);
  InitBLMenus();
  InitBLMenus();
  // The sketchbook's page the program starts with, then ours, titled as their windows are.
  ASSERT_EQ(list->itemCount(), 4);
  for (short i = 2; i <= 4; ++i)
    EXPECT_EQ(list->item(i)->text.rfind(std::string(titles[i - 2]) + " @ ", 0), 0u) << list->item(i)->text;

  do_menu((long(list->id()) << 16) | 2, 0, nullptr);
  program.Settle();
  canvas* pad = canvas::main_buffer;
  ASSERT_TRUE(pad && pad->edit_area && pad->edit_area->GetBrushLabEvents() == handler);
  const int w = pad->width, h = pad->height;
  EXPECT_EQ(load_pixel(pad, 2, short(h / 2)) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(load_pixel(pad, short(w / 2 - 2), short(h - 1)) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(load_pixel(pad, short(w / 2 + 2), 0) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(load_pixel(pad, short(w - 1), short(h - 1)) & 0xFFFFFF, 0x0000FFu);
  UpdateMenuItems(*list);
  EXPECT_TRUE(list->isItemChecked(2));
  EXPECT_FALSE(list->isItemChecked(3));
  // Choosing the Checkerboard takes the mark off.
  if (const UIITEM_DATA* row = find_command_row("MenuFile|Checkerboard"))
    row->handler(CMDParams(0, 0, false));
  UpdateMenuItems(*list);
  EXPECT_FALSE(list->isItemChecked(2));
  // An item number past the list leaves the background alone.
  SetBrushLabBackgroundImage(5, pad);
  EXPECT_EQ(load_pixel(pad, 0, 0) & 0xFFFFFF, 0xE6E6E6u);
  pad->edit_area->GetDocWindow()->CloseFile(false);
  program.Settle();
  for (int i = 0; i < 3; ++i) {
    open_documents().back()->edit_area->GetDocWindow()->CloseFile(false);
    program.Settle();
  }
}

}  // namespace
