// Custom palettes on the headless screen: their slots and titles, the grid their buttons sit on,
// items dropped out of a list, deleting them, the Window menu's items, and the custom palettes
// file (saved, read back without windows, exported and imported, damaged).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CustomPaletteTestSupport.h"
#include "ScoreCardFixture.h"
#include "ScratchRoot.h"
#include "documents/DocumentsHooks.h"
#include "palettes/controls/Buttons.h"
#include "palettes/custom/CustomPaletteHooks.h"
#include "palettes/custom/CustomPalettes.h"
#include "palettes/picturecontrols/RectPictureButton.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/menus/Menu.h"

namespace {

namespace fs = std::filesystem;
using namespace Vonti::Tessary::Commands;
using customtest::TestCommand;
using customtest::TestList;
using Vonti::Tessary::UI::Palettes::CustomPalettes;
using Vonti::Tessary::UI::Palettes::GetNextAddIndex;

// Card names are Pascal strings: the first byte is the length and the characters follow, with no
// terminating zero to rely on.
std::string title_of(const score_card_object* card) {
  return std::string(reinterpret_cast<const char*>(card->name + 1), card->name[0]);
}

std::string text_of(const unsigned char* p) {
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// The children form a ring whose head is the card's own `children` member, so the walk ends on
// coming back to it and an empty card gives an empty vector. The order is that of adding, which
// lets tests take the newest button with back(). The pointers still belong to the card.
std::vector<palette_obj*> buttons_of(const score_card_object* card) {
  std::vector<palette_obj*> out;
  for (const palettes::TQueue* q = card->children.next; q != &card->children; q = q->next)
    out.push_back(static_cast<palette_obj*>(const_cast<palettes::TQueue*>(q)));
  return out;
}

// Gives null for a button whose command is of another kind. The tests dereference the result
// directly, so they may call it just for buttons made by CustomPalettes.
CCustomPalCommand* command_of(const palette_obj* o) {
  return dynamic_cast<CCustomPalCommand*>(o->command.get());
}

// Opened as binary so that the carriage returns and any stray line feed reach the comparison
// unchanged. A file that cannot be opened reads as an empty string.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Runs custom palettes against a scratch user folder, a menu of its own and a selector list of
// four cells. The hooks are replaced in SetUp, so a test may change them again for itself.
class CustomPalettesTest : public ScoreCardFixture {
 protected:
  // The folder and the menu are static because the hook lambdas capture nothing and could not
  // reach members of the fixture object.
  static inline fs::path folder;
  static inline platform::Menu menu{301, "Custom Palette"};
  ScopedRestore<DocumentsHooks> documents_{documents_hooks()};
  ScopedRestore<CustomPaletteHooks> custom_{custom_palette_hooks()};
  // Its cells are numbered 0 to 3 with the keys "k0" to "k3"; index 4 is the first one past the
  // end.
  TestList list{4};

  void SetUp() override {
    ScoreCardFixture::SetUp();
    // The process number keeps test processes running side by side out of each other's files. The
    // folder is emptied first in case an earlier process with the same number left something
    // behind.
    folder = ScratchRoot() / ("custom-palettes-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    documents_hooks().user_folder = [] { return folder.string(); };
    custom_palette_hooks() = {};
    // Just this one string is supplied, the stem of the numbered titles; any other request gets an
    // empty string.
    palette_layout_hooks().list_string = [](short list, short index) {
      return list == 400 && index == 74 ? std::string("Custom Palette") : std::string();
    };
    while (menu.itemCount() > 0) menu.removeItem(menu.itemCount());
    menu.appendItem("Organizer");
    menu.appendItem("Add Command");
    // Palettes are listed from item 4: items 1 and 2 are the fixed commands appended above, and
    // item 3 is the separator "-" that the tests expect before the first title.
    palette_layout_hooks().custom_palettes_menu = [](short& first) -> platform::Menu* {
      first = 4;
      return &menu;
    };
    customtest::g_list = &list;
  }
  void TearDown() override {
    customtest::g_list = nullptr;
    // The palettes go while the base fixture still stands, since their cards and windows live in
    // the state it sets up.
    CustomPalettes::DeleteAllPalettes();
    ScoreCardFixture::TearDown();
    fs::remove_all(folder);
  }

  // Rect lists top, left, bottom, right, the reverse of the parameter order here. The sums are
  // cast back to short because a braced initializer does not accept a narrowing from int.
  static Rect at(short left, short top) { return Rect{top, left, short(top + 200), short(left + 64)}; }
  // A null name asks for a numbered title and index -1 for the next slot at the end. The 64
  // becomes the card's open height.
  score_card_object* make(const char* name = nullptr, short index = -1) {
    return CustomPalettes::Create(at(100, 100), index, name, 64, true);
  }
  // An icon button picking cell `cell` of the list, at a grid place.
  palette_obj* add_icon(score_card_object* card, int cell, short row, short column) {
    // The cell's key serves as both name and tool tip. The name matters more, because the icon is
    // found through it.
    auto command = std::make_unique<TestCommand>("Lib", list.GetKey(cell), list.GetKey(cell));
    // The grid place must be set before the call below, which takes the command over and places
    // the button from it.
    command->row = row;
    command->column = column;
    command->width = 1;
    return CustomPalettes::AddObjectButton(card, std::move(command));
  }
  std::vector<std::string> menu_items() const {
    std::vector<std::string> out;
    // Menu items count from 1, so the loop includes itemCount().
    for (short i = 1; i <= menu.itemCount(); ++i) out.push_back(menu.item(i)->text);
    return out;
  }
  // Turns a point in the window's content into a screen point, as DropObject expects. The card
  // must have a window, which cards read from the user's file do not have at first.
  static platform::Point global(const score_card_object* card, int h, int v) {
    const platform::Rect content = platform::contentRect(*card->palette->window);
    return {content.x + h, content.y + v};
  }
};

TEST_F(CustomPalettesTest, NewPalettesTakeTheNextSlotAndANumberedTitle) {
  score_card_object* first = make();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->card_number, 46);
  EXPECT_EQ(title_of(first), "Custom Palette  1") << "the number right-aligned in two places";
  EXPECT_EQ(first->flags & 0x2000, 0x2000);
  EXPECT_EQ(first->open_height, 64);
  EXPECT_EQ(first->min_height, 64);
  EXPECT_FALSE(first->closed);
  EXPECT_EQ(first->palette_number, first->palette->index);
  EXPECT_EQ(title_of(make()), "Custom Palette  2");
  // Slots 46 and 47 are taken by now, so the next is 48.
  EXPECT_EQ(GetNextAddIndex(), 48);

  // The cases build on each other. Taking slot 50 leaves 48 and 49 empty, yet the next slot is 51,
  // because new cards go behind the highest one in use and gaps are not filled. Asking for 50
  // again therefore gives 51, then 10 gives 52 and -1 gives 53.
  struct Case {
    const char* what;
    short index, slot;
  } const cases[] = {
      {"a free slot is taken", 50, 50},
      {"a slot taken goes to the end", 50, 51},
      {"a built-in card's slot goes to the end", 10, 52},
      {"none goes to the end", -1, 53},
  };
  for (const Case& c : cases) {
    score_card_object* card = make("Mine", c.index);
    ASSERT_NE(card, nullptr) << c.what;
    EXPECT_EQ(card->card_number, c.slot) << c.what;
    EXPECT_EQ(CScoreCardMgr::GetAt(c.slot), card) << c.what;
  }
  // Titles are cut to 31 characters, and the expected text is exactly that long.
  EXPECT_EQ(title_of(make("A title of more than thirty-one characters")), "A title of more than thirty-one");
  // The menu follows the slot order and keeps equal titles apart as separate items, so a title
  // does not identify a palette.
  EXPECT_EQ(menu_items(), (std::vector<std::string>{"Organizer", "Add Command", "-", "Custom Palette  1",
                                                    "Custom Palette  2", "Mine", "Mine", "Mine", "Mine",
                                                    "A title of more than thirty-one"}));
}

TEST_F(CustomPalettesTest, MenuCommandsGoAfterTheLastButtonInCellsTheirTextNeeds) {
  score_card_object* card = make();
  // Started at 0 so that the -1 expected below must have been written by the call. A palette
  // without buttons answers -1 for both, and the first button then goes to row 0, column 0.
  short row = 0, column = 0;
  CustomPalettes::FindLastGridPos(card, row, column);
  EXPECT_EQ(row, -1);
  EXPECT_EQ(column, -1);
  palette_obj* first = CustomPalettes::AddMenuCommand(card, "Go", "Go there", "MenuWindow|Organizer");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(command_of(first)->row, 0);
  EXPECT_EQ(command_of(first)->column, 0);
  EXPECT_EQ(first->type, palettes::kPushButtonType);
  EXPECT_EQ(text_of(static_cast<push_btn_object*>(first)->procedure), "MenuWindow|Organizer");
  // A button whose text fits 44 pixels takes one cell, a wider one two.
  struct Width {
    // The step lies between 44 and 45 pixels. A text of 120 pixels would fill three cells of 44
    // but still gets two, so the result is capped and not simply rounded up.
    short pixels, cells;
  } const widths[] = {{20, 1}, {44, 1}, {45, 2}, {120, 2}};
  for (const Width& w : widths)
    EXPECT_EQ(Vonti::Tessary::UI::Palettes::menu_button_cells(w.pixels), w.cells) << w.pixels;
  // The second button is added while the list is built, before the loop body first runs. A button
  // of two cells must be 88 pixels wide in both of its rectangles.
  for (palette_obj* b : {first, CustomPalettes::AddMenuCommand(card, "Add Command to Custom Palette", "Add",
                                                               "MenuWindow|Add_Command")}) {
    const short width = short(b->rect.right - b->rect.left);
    EXPECT_EQ(width, 44 * command_of(b)->width);
    EXPECT_EQ(b->update_rect.right - b->update_rect.left, width);
  }
  // The last button covers row 2, columns 3 and 4: the next goes to row 2, column 5.
  command_of(buttons_of(card)[1])->row = 2;
  // The place is changed in the command alone and the button's rectangle stays where it was. The
  // next button still lands at column 3 + 2 = 5, so the last position comes from the commands and
  // not from the screen.
  command_of(buttons_of(card)[1])->column = 3;
  ASSERT_EQ(command_of(buttons_of(card)[1])->width, 2);
  palette_obj* next = CustomPalettes::AddMenuCommand(card, "X", "X", "MenuFile|Save");
  EXPECT_EQ(command_of(next)->row, 2);
  EXPECT_EQ(command_of(next)->column, 5);
  // Without a name or without a card nothing is added, and the caller gets null.
  EXPECT_EQ(CustomPalettes::AddMenuCommand(card, nullptr, "t", "f"), nullptr);
  EXPECT_EQ(CustomPalettes::AddMenuCommand(nullptr, "n", "t", "f"), nullptr);

  // Buttons now start at column 0 of row 0 and at columns 3 and 5 of row 2. A range is refused
  // when a button starts inside it: columns 2 and 3 of row 2 reach the one at 3. Column 4 alone
  // counts as empty, as no button starts there.
  struct Case {
    short column, row, width;
    bool empty;
  } const cells[] = {{0, 0, 1, false}, {1, 0, 1, true}, {5, 2, 1, false}, {4, 2, 1, true},
                     {2, 2, 2, false}, {0, 2, 3, true}, {0, 1, 9, true}};
  // The arguments go column, then row, while FindLastGridPos takes row, then column. All are
  // shorts, so the compiler would not notice a swap.
  for (const Case& c : cells)
    EXPECT_EQ(CustomPalettes::IsGridPositionEmpty(card, c.column, c.row, c.width), c.empty)
        << c.column << "," << c.row << " x" << c.width;
}

TEST_F(CustomPalettesTest, IconButtonsFrameTheIconInWhiteAndRunUseCommand) {
  score_card_object* card = make();
  palette_obj* button = add_icon(card, 2, 0, 0);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->type, 19);
  auto* picture = static_cast<rect_picture_object*>(button);
  EXPECT_EQ(text_of(picture->procedure), "Use Command");
  EXPECT_EQ(text_of(picture->tool_tip), "k2");
  // The icon is 4 pixels on a side and gets a border of 5 all round, which makes 14.
  EXPECT_EQ(button->rect.right - button->rect.left, 4 + 10);
  EXPECT_EQ(button->rect.bottom - button->rect.top, 4 + 10);
  const std::uint32_t* pixels = pic_pixels(picture->picture);
  EXPECT_EQ(pixels[0], 0xFFFFFFFFu) << "the border";
  // Index 5 * 14 + 5 is row 5, column 5 of the 14 pixel wide picture, the first pixel inside the
  // border and so the icon's top left corner.
  EXPECT_EQ(pixels[5 * 14 + 5], 0x00102032u) << "the icon, its mask byte cleared";
  // Placed in its cell, centred: 10 pixels in, then (44 - 14) / 2.
  EXPECT_EQ(button->rect.left - card->ro_rect.left, 10 + 15);
  // A command without an icon makes nothing.
  auto none = std::make_unique<TestCommand>("Lib", "no such cell", "tip");
  // The command is handed over even though no button comes of it, so the caller has nothing left
  // to retry with.
  EXPECT_EQ(CustomPalettes::AddObjectButton(card, std::move(none)), nullptr);
  EXPECT_EQ(buttons_of(card).size(), 1u);
}

TEST_F(CustomPalettesTest, ItemsDroppedOutOfAListJoinThePaletteUnderThePointer) {
  score_card_object* card = make();
  // The window is shown first because the drops below are aimed at points on it.
  ShowHidePaletteWindow(card->palette, true, true, false);
  add_icon(card, 0, 0, 0);
  // Rows count from the title bar's top here: (v - top - 10) / 44.
  const short top = card->update_rect.top, left = card->update_rect.left;
  // The cases run in order on one palette. The first point is 59 pixels from the left, (59 - 10) /
  // 44 = column 1, and 13 down, row 0. The second falls in column 0, which is taken, as is column
  // 1 since the first case, so it ends in column 2. The third is 186 across and 54 down, giving
  // column 4, row 1.
  struct Case {
    const char* what;
    int h, v;
    short index;
    short row, column;
  } const cases[] = {
      {"an empty cell", left + 10 + 44 + 5, top + 10 + 3, 1, 0, 1},
      {"an occupied cell moves right to the first free one", left + 12, top + 12, 2, 0, 2},
      {"the selected item", left + 10 + 44 * 4, top + 10 + 44, -1, 1, 4},
  };
  // Index -1 stands for the list's selected item, so the third case drops cell 3, whose key "k3"
  // is checked after the loop.
  list.SetSelected(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = buttons_of(card).size();
    CustomPalettes::DropObject(global(card, c.h, c.v), &list, c.index);
    ASSERT_EQ(buttons_of(card).size(), before + 1);
    const CCustomPalCommand* command = command_of(buttons_of(card).back());
    EXPECT_EQ(command->row, c.row);
    EXPECT_EQ(command->column, c.column);
    EXPECT_EQ(command->width, 1);
  }
  EXPECT_EQ(command_of(buttons_of(card).back())->GetName(), "k3");
  // Past the list's cells nothing happens.
  CustomPalettes::DropObject(global(card, left + 12, top + 12), &list, 4);
  // The count is the icon added at the start plus the three drops; the index past the end added
  // none.
  EXPECT_EQ(buttons_of(card).size(), 4u);

  // Where no palette is, a new one holds the item at row 0, column 0.
  CustomPalettes::DropObject({400, 300}, &list, 1);
  score_card_object* made = CScoreCardMgr::GetAt(47);
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(buttons_of(made).size(), 1u);
  EXPECT_EQ(command_of(buttons_of(made)[0])->row, 0);
  EXPECT_EQ(command_of(buttons_of(made)[0])->column, 0);
  const platform::Rect content = platform::contentRect(*made->palette->window);
  // The new window is placed relative to the pointer, 16 pixels to its left and 48 above it, so
  // the content starts at (384, 252).
  EXPECT_EQ(content.x, 400 - 16);
  EXPECT_EQ(content.y, 300 - 48);
}

TEST_F(CustomPalettesTest, DeletedPalettesLeaveTheirSlotsEmptyAndTheMenu) {
  score_card_object* cards[] = {make("One"), make("Two"), make("Three")};
  add_icon(cards[1], 0, 0, 0);
  // Read before the deletion, because neither the card nor its palette may be touched afterwards.
  const short second = cards[1]->palette->index;
  // The null in the middle must be skipped without ending the work, so the count of 3 covers the
  // whole array. Deleted entries are set to null, which keeps the caller from holding pointers to
  // cards that are gone.
  score_card_object* doomed[] = {cards[0], nullptr, cards[1]};
  CustomPalettes::DeleteCustomPalettes(doomed, 3);
  EXPECT_EQ(doomed[0], nullptr);
  EXPECT_EQ(doomed[2], nullptr);
  EXPECT_EQ(CScoreCardMgr::GetAt(46), nullptr);
  EXPECT_EQ(CScoreCardMgr::GetAt(47), nullptr);
  // The remaining card keeps its slot. Moving it down would break whatever refers to it by number.
  EXPECT_EQ(CScoreCardMgr::GetAt(48), cards[2]);
  EXPECT_EQ(CPaletteMgr::GetAt(second), nullptr) << "a palette left without a card is disposed";
  EXPECT_EQ(menu_items(), (std::vector<std::string>{"Organizer", "Add Command", "-", "Three"}));
  EXPECT_EQ(GetNextAddIndex(), 49) << "new palettes are appended";
}

// ---- the file -------------------------------------------------------------------------------

TEST_F(CustomPalettesTest, PalettesSurviveASaveAndAReadWithoutWindows) {
  score_card_object* a = make("Alpha");
  add_icon(a, 1, 0, 0);
  CustomPalettes::AddMenuCommand(a, "Go", "Go there", "MenuWindow|Organizer");
  // The height of 90 differs from the default 64, so the test would notice if it were not saved.
  make("Beta", 50)->open_height = 90;
  ASSERT_TRUE(CustomPalettes::SaveCustomPalettes());
  const fs::path file = folder / "CustomPalettes.pal";
  EXPECT_EQ(fs::path(CustomPalettes::GetDefaultFileName()), file);
  const std::string bytes = slurp(file);
  // A search backwards from position 0 can match only at the start, so this tests how the file
  // begins. The card line gives slot, open height and title. The icon size 72 is 8 bytes of
  // rectangle and 4 * 4 pixels of 4 bytes.
  EXPECT_EQ(bytes.rfind("<card>46,64,Alpha</card>\rTests::TestCommand\rHas Icon\r72\r", 0), 0u) << bytes;
  // The first two carriage returns are the end of Alpha's last line and the empty line that closes
  // its list. Beta has no buttons, so its closing empty line comes straight after the card line.
  EXPECT_NE(bytes.find("\r\r<card>50,90,Beta</card>\r\r"), std::string::npos);
  EXPECT_EQ(bytes.find('\n'), std::string::npos) << "carriage returns only";
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    EXPECT_EQ(e.path().filename(), "CustomPalettes.pal") << "no temporary left";

  // This clears the palettes in memory and leaves the file, so what is found after loading must
  // have come from the file.
  CustomPalettes::DeleteAllPalettes();
  // A null name means the user's own file. The result is the number of palettes read, not of
  // buttons.
  EXPECT_EQ(CustomPalettes::LoadCustomPalettes(nullptr), 2);
  score_card_object* alpha = CScoreCardMgr::GetAt(46);
  score_card_object* beta = CScoreCardMgr::GetAt(50);
  ASSERT_NE(alpha, nullptr);
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(alpha->palette, nullptr) << "the user's file gives no windows";
  EXPECT_EQ(beta->open_height, 90);
  ASSERT_EQ(buttons_of(alpha).size(), 2u);
  EXPECT_EQ(buttons_of(alpha)[0]->type, 19);
  EXPECT_EQ(command_of(buttons_of(alpha)[0])->GetName(), "k1");
  EXPECT_EQ(buttons_of(alpha)[1]->type, palettes::kPushButtonType);
  // "Go" was placed after the icon in column 0, and its column comes back from the record's grid
  // line.
  EXPECT_EQ(command_of(buttons_of(alpha)[1])->column, 1);

  // No saved layout places them: each gets its own window, stacked from (100, 100), and is kept.
  CustomPalettes::GiveWindowsToUnplaced();
  ASSERT_NE(alpha->palette, nullptr);
  ASSERT_NE(beta->palette, nullptr);
  const platform::Rect first = platform::contentRect(*alpha->palette->window);
  const platform::Rect second = platform::contentRect(*beta->palette->window);
  EXPECT_EQ(first.x, 100);
  EXPECT_EQ(first.y, 100);
  EXPECT_EQ(second.x, 130);
  EXPECT_EQ(second.y, 130);
  ASSERT_TRUE(CustomPalettes::SaveCustomPalettes());
  // Equal bytes show that the window positions given above are not part of this file, and that
  // slots, heights, icons and grid places pass through a load unchanged.
  EXPECT_EQ(slurp(file), bytes) << "written again the same";
}

TEST_F(CustomPalettesTest, ExportedPalettesCarryNoSlotsAndAreImportedAtTheEnd) {
  score_card_object* cards[] = {make("One"), make("Two"), make("Three")};
  add_icon(cards[0], 0, 0, 0);
  const fs::path file = folder / "Exported.pal";
  // With a file name and a list of cards this is an export. Slots are written as -1, since a
  // number from this user's set could collide with another's.
  ASSERT_TRUE(CustomPalettes::SaveCustomPalettes(file.c_str(), cards, 3));
  const std::string bytes = slurp(file);
  EXPECT_NE(bytes.find("<card>-1,64,One</card>"), std::string::npos);
  EXPECT_NE(bytes.find("<card>-1,64,Three</card>"), std::string::npos);
  EXPECT_EQ(bytes.find("<card>46"), std::string::npos);

  EXPECT_EQ(CustomPalettes::LoadCustomPalettes(file.c_str()), 3);
  for (short i = 0; i < 3; ++i) {
    // The originals are still there in slots 46 to 48, so the imports follow in 49 to 51, in the
    // order of the file.
    score_card_object* card = CScoreCardMgr::GetAt(short(49 + i));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(title_of(card), title_of(cards[i]));
    ASSERT_NE(card->palette, nullptr) << "imported palettes get windows";
    const platform::Rect r = platform::contentRect(*card->palette->window);
    EXPECT_EQ(r.x, 100 + 30 * i);
    EXPECT_EQ(r.y, 100 + 30 * i);
  }
  EXPECT_EQ(buttons_of(CScoreCardMgr::GetAt(49)).size(), 1u);
}

TEST_F(CustomPalettesTest, ReadingStopsAtTheFirstLineThatIsNoCardLine) {
  // In the damaged record the empty line is taken as the tool tip and the next card line as the
  // grid line, which has no three numbers. The record fails, "Lost" is used up with it, and
  // "First" remains as the one palette read.
  struct Case {
    const char* what;
    std::string text;
    int palettes;
    std::string title;
  } const cases[] = {
      {"a title with \"<\" is read up to it", "<card>-1,64,A<B</card>\r\r", 1, "A"},
      {"an empty title ends the file", "<card>-1,64,</card>\r\r<card>-1,64,Next</card>\r\r", 0, ""},
      {"a missing number ends it", "<card>-1,Title</card>\r\r", 0, ""},
      {"a damaged record ends the file with the palettes read so far",
       "<card>-1,64,First</card>\rTests::TestCommand\rNo Icon\rName\r\r<card>-1,64,Lost</card>\r\r", 1,
       "First"},
      {"no file at all", "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CustomPalettes::DeleteAllPalettes();
    const fs::path file = folder / "Damaged.pal";
    // The file of the previous case must go, or the last case, which writes nothing, would read it
    // again.
    fs::remove(file);
    // The stream is a temporary, so it is closed at the end of this statement and the text is on
    // disk before the load opens the file.
    if (!c.text.empty()) std::ofstream(file, std::ios::binary) << c.text;
    EXPECT_EQ(CustomPalettes::LoadCustomPalettes(file.c_str()), c.palettes);
    if (c.palettes) {
      // Palettes are appended at the end, so the slot before the next free one holds the last one
      // read.
      EXPECT_EQ(title_of(CScoreCardMgr::GetAt(short(GetNextAddIndex() - 1))), c.title);
    }
  }
}

TEST_F(CustomPalettesTest, AFailedSaveLeavesTheOldFileWhole) {
  score_card_object* card = make("Kept");
  // A name so long that no temporary can be made beside it.
  const fs::path file = folder / std::string(250, 'p');
  std::ofstream(file, std::ios::binary) << "the old palettes";
  // The save has to fail before it touches the target. Writing straight into the file would have
  // destroyed the old text checked below.
  EXPECT_FALSE(CustomPalettes::SaveCustomPalettes(file.c_str(), &card, 1));
  EXPECT_EQ(slurp(file), "the old palettes");
  // A list of cards without a file name is refused, so an export cannot land in the user's own
  // file by mistake.
  EXPECT_FALSE(CustomPalettes::SaveCustomPalettes(nullptr, &card, 1));
  // No user folder: nothing to save into.
  documents_hooks().user_folder = [] { return std::string(); };
  EXPECT_FALSE(CustomPalettes::SaveCustomPalettes());
}

}  // namespace
