// The recent brushes while the Brush Creator is the current document, in the program started in
// process: opening the creator lists the brush in use; a recent brush chosen becomes the brush,
// the visible tab's selectors show its variant and the main preview follows it (also when only
// its settings differ from the brush in use); the list's context menu and its commands lock,
// unlock, clear and save the selected item in creator mode; a stroke on the scratch pad lists
// the brush it was painted with.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BrushCreatorOpening.h"
#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "app/commands/CommandsCurrentBrush.h"
#include "app/commands/CommandsTypes.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/ContextMenus.h"
#include "app/menus/MenuChoices.h"
#include "brushlab/BLTrackerBuddy.h"
#include "brushlab/creator/BLEventHandler.h"
#include "brushlab/creator/BLPreviews.h"
#include "brushlab/creator/BLRandomizer.h"
#include "brushlab/creator/BLSelectors.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureComposites.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

using namespace inprocess;

std::string Text(unsigned char const* pascal) {
  return pascal ? std::string(reinterpret_cast<char const*>(pascal + 1), pascal[0]) : std::string();
}

class BrushCreatorTracker : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    recent = *get_tracker_buddy("main");
    ASSERT_NE(recent, nullptr);
    recent->clearAll(true);
    choose("Pencil");
    pad = open_brush_creator(program);
    ASSERT_NE(pad, nullptr) << "Window > Brush Creator";
    handler = dynamic_cast<BLEventHandler*>(pad->edit_area->GetBrushLabEvents());
    ASSERT_NE(handler, nullptr);
    handler->getTabControl()->setCurrentTab(0);
    drain();
  }
  void TearDown() override {
    if (pad) pad->edit_area->GetDocWindow()->CloseFile(false);
    program.Settle();
    if (recent) recent->clearAll(true);
  }
  void choose(const char* variant) {
    goto_brush_by_key(std::string(kPresetBrushCategory), variant);
    program.Settle();
  }
  void drain() {
    for (int turn = 0; turn < 80 && !BLPreviewButton::dirtyList().empty(); ++turn) program.Settle();
    program.Settle();
  }
  unsigned find(const char* variant) const {
    for (unsigned i = 1; i <= recent->Count(); ++i)
      if (recent->GetItem(i)->getKey() == variant) return i;
    return 0;
  }
  BLCommonTab* visibleTab() const {
    return dynamic_cast<BLCommonTab*>(handler->getTabControl()->getChildren().front());
  }

  Program program{800, 600};
  BLTrackerBuddy* recent = nullptr;
  canvas* pad = nullptr;
  BLEventHandler* handler = nullptr;
};

TEST_F(BrushCreatorTracker, AChosenRecentBrushBecomesTheCreatorsBrush) {
  ASSERT_EQ(recent->Count(), 1u) << "opening the creator lists the brush in use";
  EXPECT_EQ(recent->GetItem(1)->getKey(), "Pencil");
  choose("Airbrush");
  recent->addCurrentBrush();
  const BrushDefinition airbrush = bdef;
  choose("Pencil");
  drain();
  ASSERT_EQ(visibleTab()->getVariantSelector()->GetSelectedKey(), "Pencil");

  // Another variant: the selectors and the main preview follow.
  const unsigned item = find("Airbrush");
  ASSERT_GT(item, 0u);
  ASSERT_TRUE(recent->SetSelected(static_cast<unsigned short>(item)));
  EXPECT_EQ(Text(CurrentBrushSelection::getVariantKey()), "Airbrush");
  EXPECT_FALSE(bdef != airbrush);
  EXPECT_EQ(visibleTab()->getVariantSelector()->GetSelectedKey(), "Airbrush");
  EXPECT_FALSE(BLPreviewButton::dirtyList().empty()) << "the main preview is queued";
  drain();
  EXPECT_FALSE(handler->getMainPreview()->lastBrush() != airbrush);

  // The same variant with other settings: only the controller's message tells the creator.
  BrushDefinition softer = airbrush;
  softer.opacity = airbrush.opacity > 0.5f ? 0.25f : 0.75f;
  recent->insertTrackerItem(
      std::make_unique<BLTrackerItem>(recent->GetItem(item)->getBrushStyle(), "Airbrush", "Airbrush", softer),
      1);
  ASSERT_TRUE(recent->SetSelected(1));
  EXPECT_FLOAT_EQ(bdef.opacity, softer.opacity);
  EXPECT_FALSE(BLPreviewButton::dirtyList().empty()) << "the main preview is queued";
  drain();
  EXPECT_FLOAT_EQ(handler->getMainPreview()->lastBrush().opacity, softer.opacity);
}

TEST_F(BrushCreatorTracker, TheContextMenuAndTheCommandsWorkInCreatorMode) {
  choose("Airbrush");
  recent->addCurrentBrush();
  choose("Chalk");
  recent->addCurrentBrush();
  ASSERT_EQ(recent->Count(), 3u);  // Chalk, Airbrush, Pencil
  ASSERT_TRUE(recent->SetSelected(3));
  ASSERT_EQ(recent->GetItem(3)->getKey(), "Pencil");

  // The menu the control-click shows: the last item selected offers its items.
  auto object = CPaletteContextMMngr::Create()->CreateCMenu(kContextTracker);
  platform::Menu* menu = object->GetCMenu(platform::Event{});
  ASSERT_NE(menu, nullptr);
  for (short i : {1, 3, 4}) EXPECT_TRUE(menu->isItemEnabled(i)) << "item " << i;
  const std::string lockText = menu->item(3)->text;
  object->Dispatch(platform::Event{}, 3);  // Lock
  platform::MenuList::instance().remove(kTrackerContextMenu);
  EXPECT_TRUE(recent->GetItem(1)->IsLocked());
  EXPECT_EQ(recent->GetItem(1)->getKey(), "Pencil") << "a locked item goes to the top";
  EXPECT_EQ(recent->GetSelected(), 1u);
  menu = object->GetCMenu(platform::Event{});
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(menu->item(3)->text, lockText) << "the item now unlocks";
  platform::MenuList::instance().remove(kTrackerContextMenu);

  // The commands, as the creator's keys and menus leave them reachable.
  EXPECT_EQ(execute_command("MenuTrackerPal|Lock_Variant", CMDParams(0, 0, false)), CommandStatus::ran);
  EXPECT_FALSE(recent->GetItem(1)->IsLocked()) << "unlocked";
  ASSERT_TRUE(recent->SetSelected(2));
  const std::string cleared = recent->GetItem(2)->getKey();
  EXPECT_EQ(execute_command("MenuTrackerPal|Clear_Selected", CMDParams(0, 0, false)), CommandStatus::ran);
  EXPECT_EQ(recent->Count(), 2u);
  EXPECT_EQ(find(cleared.c_str()), 0u);
  EXPECT_TRUE(handler->isActive()) << "the creator is still the current document";
}

TEST_F(BrushCreatorTracker, AStrokeOnTheScratchPadListsItsBrush) {
  choose("Chalk");
  drain();
  ASSERT_EQ(find("Chalk"), 0u);
  // Across the pad's canvas where it shows (the current document's picture points).
  const platform::Point from = program.ScreenPoint(10, 10);
  ASSERT_TRUE(handler->getScratchPad()->isHitBy(
      Point{short(from.y - platform::contentRect(*handler->getWindow()).y),
            short(from.x - platform::contentRect(*handler->getWindow()).x)}))
      << "over the scratch pad";
  auto pixels = [this] {
    std::vector<uint32_t> out;
    for (short y = 0; y < pad->height; ++y)
      for (short x = 0; x < pad->width; ++x) out.push_back(load_pixel_composited(pad, x, y));
    return out;
  };
  const std::vector<uint32_t> before = pixels();
  program.Stroke(StraightDrag(from, 80, 30, 0, 12));
  program.Settle();
  ASSERT_NE(pixels(), before) << "the stroke painted on the pad";
  ASSERT_GE(recent->Count(), 1u);
  EXPECT_EQ(recent->GetItem(1)->getKey(), "Chalk") << "the newest first";
  EXPECT_TRUE(recent->GetItem(1)->brushIsEqual(bdef));
}

}  // namespace
