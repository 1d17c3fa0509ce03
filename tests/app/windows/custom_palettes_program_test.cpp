// Custom palettes in the program started in process: a command added from Window ▸ Custom Palette
// ▸ Add Command to Custom Palette... makes a palette listed in that submenu; after a quit the
// palette comes back at the next start, with its window, its title and its button, and is written
// again the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "app/Subsystems.h"
#include "app/hooks/PaletteLayoutHooks.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "app/windows/CustomPaletteDialogs.h"
#include "palettes/controls/Buttons.h"
#include "palettes/custom/CustomPalettes.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/windows/Frame.h"
#include "palettes/scorecards/ScoreCards.h"
#include "platform/dialogs/Dialog.h"
#include "platform/menus/Menu.h"

namespace {

using namespace inprocess;
using menubar::ItemOf;
using palettes::CScoreCardMgr;

// Binary mode keeps the carriage returns the palette file is written with. A file that can't be
// opened gives an empty string, which then fails the caller's comparison rather than stopping
// here.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Looks at the first child only. A card without children, whose ring leads straight back to its
// head, and a first child that is not a text button both give an empty string.
std::string procedure_of(const palettes::score_card_object* card) {
  if (card->children.next == &card->children) return {};
  auto* button = dynamic_cast<push_btn_object*>(static_cast<palette_obj*>(card->children.next));
  return button ? std::string(reinterpret_cast<const char*>(button->procedure + 1), button->procedure[0])
                : "";
}

TEST(CustomPalettesProgram, APaletteMadeFromTheMenuComesBackAfterAQuit) {
  // Both runs of the program share this home, which is how the second one finds the file the first
  // one wrote.
  auto home = std::make_shared<TempDataHome>();
  const std::string file = home->workspace() + "/CustomPalettes.pal";
  std::string written;
  {
    // The inner block ends the first program before the second is started; only the home and the
    // text in written outlive it.
    Program program(kScreenWidth, kScreenHeight, home);
    ASSERT_TRUE(program.started) << program.failure;
    platform::Menu* window = GetMenuInfo("MenuBar|Window").menu;
    ASSERT_NE(window, nullptr);
    ASSERT_GT(ItemOf(*window, app::kCustomPalettesKey), 0) << "Window ▸ Custom Palette";
    platform::Menu* custom = GetMenuInfo(app::kCustomPalettesKey).menu;
    ASSERT_NE(custom, nullptr);
    const short organizer = ItemOf(*custom, "MenuWindow|Organizer");
    const short add = ItemOf(*custom, "MenuWindow|Add_Command");
    ASSERT_GT(organizer, 0);
    ASSERT_GT(add, 0);
    // Custom palettes start at slot kFirstCustomCard, so a count no higher than that means there
    // are none yet.
    EXPECT_EQ(CScoreCardMgr::GetCount() > CScoreCardMgr::kFirstCustomCard, false) << "none on a first run";

    // The Organizer's item torn off into a new palette (the dialog starts with no command: the
    // one chosen comes from the menu, here handed over as the dialog's start).
    platform::DialogHost& host = *program.context.dialogs;
    // The answer is queued before the call because the dialog opens and closes inside
    // do_tear_off_menu_dlog.
    host.script().push(platform::DialogAnswer::hit(1, kAddCommandDialog));
    // The menu's id goes in the high 16 bits and the item's number in the low ones.
    do_tear_off_menu_dlog(host, (long(custom->id()) << 16) | organizer);
    program.Settle();
    palettes::score_card_object* card = CScoreCardMgr::GetAt(CScoreCardMgr::kFirstCustomCard);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->palette, nullptr);
    EXPECT_EQ(procedure_of(card), "MenuWindow|Organizer");
    ASSERT_GE(custom->itemCount(), 4);
    // Items count from 1, so itemCount is the number of the last item, where the new palette is
    // added.
    EXPECT_EQ(custom->item(custom->itemCount())->text, "Custom Palette  1") << "its item in the submenu";

    // The save is called directly while the program still runs, so the file can be read and
    // checked before the block ends.
    EXPECT_TRUE(app::saveSubsystems()) << "as a quit does";
    written = slurp(file);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the file begins with this text: the card's slot 46 and title, then the class of its first
    // command.
    EXPECT_EQ(
        written.rfind("<card>46,64,Custom Palette  1</card>\rVonti::Tessary::Commands::CCmdMenuCmd\r", 0), 0u)
        << written;
  }
  Program again(kScreenWidth, kScreenHeight, home);
  ASSERT_TRUE(again.started) << again.failure;
  palettes::score_card_object* card = CScoreCardMgr::GetAt(CScoreCardMgr::kFirstCustomCard);
  ASSERT_NE(card, nullptr) << "read back at start-up";
  ASSERT_NE(card->palette, nullptr) << "kept, with a window";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(card->name + 1), card->name[0]), "Custom Palette  1");
  EXPECT_EQ(procedure_of(card), "MenuWindow|Organizer");
  EXPECT_TRUE(app::saveSubsystems());
  // The second save must give the same bytes as the first, so anything lost or changed in reading
  // the palette back would show here.
  EXPECT_EQ(slurp(file), written) << "written again the same";
}

// Three palettes selected in the organizer are exported to a file; importing it appends three
// palettes with windows, stacked 30 pixels apart from (100, 100).
TEST(CustomPalettesProgram, PalettesExportedFromTheOrganizerImportAtTheEnd) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  // The three palettes take slots 46 to 48. They are made away from (100, 100), so the positions
  // checked at the end can't simply be the ones they had before the export.
  for (const char* name : {"Red", "Green", "Blue"})
    ASSERT_NE(Vonti::Tessary::UI::Palettes::CustomPalettes::Create({200, 300, 400, 364}, -1, name, 64, true),
              nullptr);
  const std::string path = program.home.workspace() + "/Three.pal";
  platform::DialogHost& host = *program.context.dialogs;
  platform::DialogAnswer organizer;
  organizer.templateId = kCustomPaletteOrganizerDialog;
  organizer.thenLook([&](platform::Dialog& d) {
    // The first row, then the third with shift: all three.
    const platform::Rect c = d.contentBounds(), r = d.itemRect(4);
    // Row 0 is pressed plainly and sets the start; row 2 is pressed with shift and extends the
    // selection over the row between.
    for (int row : {0, 2}) {
      platform::Event down;
      down.type = platform::EventType::MouseDown;
      down.where = {c.x + r.x + 20, c.y + r.y + row * 16 + 8};
      down.button = 1;
      down.buttons = platform::kLeftButton;
      down.modifiers = row ? platform::kShift : 0;
      platform::Event up = down;
      up.type = platform::EventType::MouseUp;
      up.buttons = 0;
      program.context.backend->events().post(down);
      program.context.backend->events().post(up);
    }
  });
  // Item 8 exports the selection, item 7 imports and item 1 closes the organizer.
  organizer.thenHit(8);
  organizer.thenHit(7);
  organizer.thenHit(1);
  host.script().push(organizer);
  // Each of the two file dialogs takes one answer, in the order they open: the first names the
  // file to write, the second the same file to read.
  host.script().push(
      platform::DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, path));
  host.script().push(
      platform::DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, path));
  do_cust_pal_organizer(host);
  program.Settle();
  ASSERT_TRUE(std::filesystem::exists(path)) << "exported";
  // The exported palettes sit in slots 46 to 48, so a card written with its slot would begin with
  // "<card>4".
  EXPECT_EQ(slurp(path).find("<card>4"), std::string::npos) << "no slots in an export";
  const char* titles[] = {"Red", "Green", "Blue"};
  for (short i = 0; i < 3; ++i) {
    // The originals still hold 46 to 48, so the imported copies follow in 49, 50 and 51, in the
    // order they were exported.
    palettes::score_card_object* card = CScoreCardMgr::GetAt(short(49 + i));
    ASSERT_NE(card, nullptr) << i;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(card->name + 1), card->name[0]), titles[i]);
    ASSERT_NE(card->palette, nullptr);
    const platform::Rect content = platform::contentRect(*card->palette->window);
    // Each copy is 30 pixels further right and down than the one before: the third, with i = 2, is
    // at (160, 160).
    EXPECT_EQ(content.x, 100 + 30 * i);
    EXPECT_EQ(content.y, 100 + 30 * i);
  }
}

}  // namespace
