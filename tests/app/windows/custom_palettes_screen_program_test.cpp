// Custom palettes as drawn in the started program: a paper dragged out of the paper selector and
// let go on the desktop makes a new custom palette holding its icon button; the Window menu's
// Organizer item torn off into that palette through Add Command to Custom Palette joins it as a
// text button; the organizer lists the palette. Each is compared with a reviewed reference.
#include <gtest/gtest.h>

#include <string>

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "ReferenceScreens.h"
#include "app/hooks/PaletteLayoutHooks.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "app/windows/CustomPaletteDialogs.h"
#include "materials_selectors/MaterialSelectors.h"
#include "palettes/custom/CustomPalCommand.h"
#include "palettes/scorecards/ScoreCards.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Screen.h"

namespace {

using namespace inprocess;
using menubar::ItemOf;
using palettes::CScoreCardMgr;

constexpr int kTolerance = 24;

platform::Event Mouse(platform::EventType type, platform::Point at) {
  platform::Event e;
  e.type = type;
  e.where = at;
  e.button = 1;
  e.buttons = type == platform::EventType::MouseUp ? 0 : platform::kLeftButton;
  return e;
}

int children(const palettes::score_card_object* card) {
  int n = 0;
  for (const palettes::TQueue* q = card->children.next; q != &card->children; q = q->next) ++n;
  return n;
}

TEST(CustomPalettesScreenProgram, APaperDraggedOutThenACommandTornOffLookAsDrawn) {
  Program program{1600, 1100};
  ASSERT_TRUE(program.started) << program.failure;
  platform::Screen& screen = program.backend().screen();
  CPaperSelector& papers = CPaperSelector::getInstance();
  ASSERT_GT(papers.GetCellCount(), 2) << "the shipped papers";

  // The drop point: over no palette (the first run's sketchbook page fills the screen), with room
  // around it for the new palette.
  const auto bare_at = [&](platform::Point at) {
    const platform::Window* w = screen.windowAt(at);
    return !w || w->layer() == platform::WindowLayer::Document;
  };
  platform::Point drop{-1, -1};
  for (int y = screen.height() - 260; y > 80 && drop.x < 0; y -= 10)
    for (int x = screen.width() - 120; x > 40; x -= 10) {
      bool bare = true;
      for (int dy = -60; dy <= 220 && bare; dy += 10)
        for (int dx = -30; dx <= 80 && bare; dx += 10) bare = bare_at({x + dx, y + dy});
      if (bare) {
        drop = {x, y};
        break;
      }
    }
  ASSERT_GE(drop.x, 0) << "no room clear of the palettes";
  const platform::Point press{drop.x - 60, drop.y - 40};
  program.backend().events().post(Mouse(platform::EventType::MouseMoved, {press.x - 20, press.y}));
  program.backend().events().post(Mouse(platform::EventType::MouseMoved, drop));
  program.backend().events().post(Mouse(platform::EventType::MouseUp, drop));
  ASSERT_TRUE(papers.do_dragdrop(Mouse(platform::EventType::MouseDown, press), nullptr, 2));
  program.Settle();
  palettes::score_card_object* card = CScoreCardMgr::GetAt(CScoreCardMgr::kFirstCustomCard);
  ASSERT_NE(card, nullptr) << "a new custom palette";
  ASSERT_NE(card->palette, nullptr);
  ASSERT_EQ(children(card), 1);
  auto* paper = dynamic_cast<Vonti::Tessary::Commands::CCustomPalLibCommand*>(
      static_cast<palette_obj*>(card->children.next)->command.get());
  ASSERT_NE(paper, nullptr);
  EXPECT_EQ(paper->Name(), papers.GetKey(2)) << "the dragged paper's button";

  // Window ▸ Custom Palette ▸ Custom Palette Organizer… torn off into that palette.
  platform::Menu* custom = GetMenuInfo(app::kCustomPalettesKey).menu;
  ASSERT_NE(custom, nullptr);
  const short organizer = ItemOf(*custom, "MenuWindow|Organizer");
  ASSERT_GT(organizer, 0);
  platform::DialogHost& host = *program.context.dialogs;
  platform::DialogAnswer add;
  add.templateId = kAddCommandDialog;
  add.thenLook([&](platform::Dialog& d) {
    d.setItemValue(7, 3);  // the first palette after "New Custom Palette" and the line
    d.draw();
    referencescreens::ExpectLikeReference(d.window().surface(), "custom-palette-add-command.png", kTolerance);
  });
  host.script().push(add.thenHit(1));
  do_tear_off_menu_dlog(host, (long(custom->id()) << 16) | organizer);
  program.Settle();
  EXPECT_EQ(CScoreCardMgr::GetAt(CScoreCardMgr::kFirstCustomCard + 1), nullptr) << "no second palette";
  ASSERT_EQ(children(card), 2) << "the text button joined the paper's";
  program.Screen();
  referencescreens::ExpectLikeReference(card->palette->window->surface(),
                                        "custom-palette-paper-and-command.png", kTolerance);

  // The organizer lists it.
  platform::DialogAnswer list;
  list.templateId = kCustomPaletteOrganizerDialog;
  list.thenLook([&](platform::Dialog& d) {
    d.draw();
    referencescreens::ExpectLikeReference(d.window().surface(), "custom-palette-organizer.png", kTolerance);
  });
  host.script().push(list.thenHit(1));
  do_cust_pal_organizer(host);
}

}  // namespace
