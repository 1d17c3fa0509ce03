// The custom palettes' dialogs, answered headless: the organizer's list (several rows selected,
// the buttons they enable, Delete), the target pop-up of the dialog that adds a command, and
// commands torn off a menu into a new palette or an existing one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordedDialogs.h"
#include "ScopedRestore.h"
#include "app/commands/CommandsMenuState.h"
#include "app/core/CommandsShortcuts.h"
#include "app/windows/CustomPaletteDialogs.h"
#include "framework/controls/Menu.h"
#include "palettes/WindowObjects.h"
#include "palettes/controls/Buttons.h"
#include "palettes/custom/CustomPalCommand.h"
#include "palettes/custom/CustomPalettes.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "platform/dialogs/Dialog.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Frame.h"

namespace {

using palettes::CScoreCardMgr;
using palettes::score_card_object;
using Vonti::Tessary::UI::Palettes::CustomPalettes;

// The card's name is a length-prefixed string: name[0] holds the count and the text starts at
// name[1]. The count is passed on explicitly, so no terminating zero is needed.
std::string title_of(const score_card_object* card) {
  return std::string(reinterpret_cast<const char*>(card->name + 1), card->name[0]);
}

class CustomPaletteDialogs : public ::testing::Test {
 protected:
  // A failed ASSERT_TRUE returns from SetUp at once, and gtest then skips the test body but still
  // runs TearDown. The hooks are reset to their defaults before the recorded backend is put in, so
  // nothing set by an earlier test stays in them.
  void SetUp() override {
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    make_window_queue();
    reset_window_queue();
    window_object_hooks() = WindowObjectHooks{};
    window_object_hooks().backend = &dialogs.backend;
  }
  void TearDown() override {
    // The custom palettes go first, while their score cards still exist; the remaining cards
    // follow, and the window queue is reset last.
    CustomPalettes::DeleteAllPalettes();
    palettes::dispose_all_score_cards();
    reset_window_queue();
  }
  score_card_object* make(const char* name) {
    return CustomPalettes::Create({100, 100, 300, 164}, -1, name, 64, true);
  }
  // A press on row `row` (from 0) of the organizer's list, with modifier keys.
  void QueueRowPress(platform::Dialog& d, int row, std::uint16_t modifiers = 0) {
    // itemRect is relative to the dialog's content, while an event's position is not, so the two
    // origins are added. Item 4 is the organizer's list.
    const platform::Rect c = d.contentBounds(), r = d.itemRect(4);
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    // Rows are 16 pixels high and the extra 8 aims at the middle of one: row 2 is pressed 2 * 16 +
    // 8 = 40 pixels below the list's top.
    down.where = {c.x + r.x + 20, c.y + r.y + row * 16 + 8};
    down.button = 1;
    down.buttons = platform::kLeftButton;
    down.modifiers = modifiers;
    // The release copies the press, so it has the same place and modifiers; only its type and the
    // held buttons differ.
    platform::Event up = down;
    up.type = platform::EventType::MouseUp;
    up.buttons = 0;
    // The events are only queued here. A look that calls this can't see their effect yet, so the
    // result has to be read in a later look.
    dialogs.backend.events().post(down);
    dialogs.backend.events().post(up);
  }

  // Members are initialised in the order they are declared, so dialogs must stay above host, which
  // refers into it.
  RecordedDialogs dialogs{800, 600, RecordedDialogs::Texts::WithBundle};
  platform::DialogHost& host = dialogs.host;
  // These three are initialised when the fixture is constructed, which is before SetUp, so hooks_
  // is given the hooks as they stood before SetUp replaced them.
  ScopedRestore<bool> modal_{in_modal_menu_state};
  ScopedRestore<bool> tearing_{tearing_off_menu};
  ScopedRestore<WindowObjectHooks> hooks_{window_object_hooks()};
};

TEST_F(CustomPaletteDialogs, TheOrganizersListSelectsRowsAndEnablesItsButtonsByTheirCount) {
  for (const char* name : {"One", "Two", "Three"}) make(name);
  CustomPaletteList list;
  // The palettes are made before the rebuild, which gives the list one row for each of them.
  list.rebuild();
  ASSERT_EQ(list.rows(), 3);
  struct Case {
    const char* what;
    int row;
    bool extend, toggle;
    std::vector<bool> selected;
    // The remove flag is also the expectation for Export: both need at least one row, while Rename
    // needs exactly one.
    bool rename, remove;
  } const cases[] = {
      {"a row", 0, false, false, {true, false, false}, true, true},
      {"shift extends from it", 2, true, false, {true, true, true}, false, true},
      {"control takes one out", 1, false, true, {true, false, true}, false, true},
      {"control puts it back", 1, false, true, {true, true, true}, false, true},
      {"a plain press selects one alone", 1, false, false, {false, true, false}, true, true},
      {"below the rows selects none", -1, false, false, {false, false, false}, false, false},
  };
  // All the cases share one list, so each starts from the selection the case before left. Shift on
  // row 2 selects all three rows only because row 0 was clicked just before; the order of the
  // table matters.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.click(c.row, c.extend, c.toggle);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(list.isSelected(row), c.selected[std::size_t(row)]) << row;
    // The array has two slots although up to three rows are selected, and its size is passed
    // along. The buttons need no more than to tell none, one and several apart.
    score_card_object* cards[2] = {};
    const short count = GetSelectedScoreCards(list, cards, 2);
    const OrganizerButtons b = organizer_buttons(count);
    EXPECT_EQ(b.rename, c.rename);
    EXPECT_EQ(b.remove, c.remove);
    EXPECT_EQ(b.exportFile, c.remove);
    // The array starts out null, so a non-null first slot shows that the call filled it.
    if (count >= 1) {
      EXPECT_NE(cards[0], nullptr);
    }
  }
}

TEST_F(CustomPaletteDialogs, TwoRowsSelectedInTheOrganizerAreDeletedTogether) {
  for (const char* name : {"One", "Two", "Three"}) make(name);
  platform::DialogAnswer answer;
  answer.templateId = kCustomPaletteOrganizerDialog;
  bool none[3] = {}, two[3] = {};
  // The looks run inside do_cust_pal_organizer, so capturing the local arrays by reference is
  // fine: they outlive the dialog.
  answer.thenLook([&](platform::Dialog& d) {
    const int buttons[] = {5, 6, 8};  // Rename, Delete, Export
    for (int i = 0; i < 3; ++i) none[i] = d.itemEnabled(buttons[i]);
    QueueRowPress(d, 0);
    // Control adds row 2 to row 0 and leaves row 1 out, so the two selected rows are not
    // neighbours.
    QueueRowPress(d, 2, platform::kControl);
  });
  answer.thenLook([&](platform::Dialog& d) {
    two[0] = d.itemEnabled(5);
    two[1] = d.itemEnabled(6);
    two[2] = d.itemEnabled(8);
  });
  // Item 6 deletes the selection, then item 1 closes the organizer.
  answer.thenHit(6);
  answer.thenHit(1);
  host.script().push(answer);
  do_cust_pal_organizer(host);
  EXPECT_FALSE(none[0] || none[1] || none[2]) << "nothing selected: Rename, Delete and Export grey";
  EXPECT_FALSE(two[0]) << "Rename takes one palette";
  EXPECT_TRUE(two[1]);
  EXPECT_TRUE(two[2]);
  // The palettes took slots 46, 47 and 48 in the order they were made. Deleting "One" and "Three"
  // empties 46 and 48, and "Two" stays in 47: the slots are not closed up.
  EXPECT_EQ(CScoreCardMgr::GetAt(46), nullptr);
  ASSERT_NE(CScoreCardMgr::GetAt(47), nullptr);
  EXPECT_EQ(title_of(CScoreCardMgr::GetAt(47)), "Two");
  EXPECT_EQ(CScoreCardMgr::GetAt(48), nullptr);
  EXPECT_FALSE(in_modal_menu_state) << "the menus come back";
}

TEST_F(CustomPaletteDialogs, TheTargetPopUpOffersANewPaletteThenEachPalette) {
  platform::Menu menu(kCustomPaletteTargetMenu, "Add To");
  menu.appendItem("New Custom Palette");
  fill_target_menu(menu);
  EXPECT_EQ(menu.itemCount(), 1) << "no custom palette: no separator";
  score_card_object* a = make("Alpha");
  make("Beta");
  score_card_object* c = make("Gamma");
  // Slot 47 holds "Beta", the second palette made. Deleting it leaves a gap between slots 46 and
  // 48 that the menu must pass over.
  score_card_object* gone[] = {CScoreCardMgr::GetAt(47)};
  CustomPalettes::DeleteCustomPalettes(gone, 1);
  fill_target_menu(menu);
  std::vector<std::string> items;
  // Menu items count from 1, so the loop includes itemCount itself.
  for (short i = 1; i <= menu.itemCount(); ++i) items.push_back(menu.item(i)->text);
  EXPECT_EQ(items, (std::vector<std::string>{"New Custom Palette", "-", "Alpha", "Gamma"}));
  struct Case {
    // The value is an item's number in the menu. 1 is the new palette and gives null, 3 and 4 are
    // the first and second palettes after the separator, and 5 is past the end and gives null.
    // Item 4 is "Gamma" although its slot is 48, so the mapping must skip the empty slot too.
    short value;
    score_card_object* palette;
  } const cases[] = {{1, nullptr}, {3, a}, {4, c}, {5, nullptr}};
  for (const Case& k : cases) EXPECT_EQ(target_palette(k.value), k.palette) << k.value;
}

TEST_F(CustomPaletteDialogs, AMenuCommandTornOffBecomesATextButtonRunningItsKey) {
  platform::Menu& menu =
      platform::MenuList::instance().insert(3901, "Test", platform::MenuList::Placement::Off);
  // Items 1 and 3 are both given this object's address. Static storage keeps it valid after the
  // test returns.
  static const ItemData organizer{"MenuWindow|Organizer", ""};
  menu.appendItem("Custom Palette Organizer...");
  menu.setItemProperty(1, Vonti::Tessary::Framework::kItemDataCreator,
                       Vonti::Tessary::Framework::kItemDataTag, &organizer);
  menu.appendItem("No command");
  menu.appendItem("Greyed");
  menu.setItemProperty(3, Vonti::Tessary::Framework::kItemDataCreator,
                       Vonti::Tessary::Framework::kItemDataTag, &organizer);
  menu.disableItem(3);

  // "New": a palette of its own at (100, 100) with one text button.
  platform::DialogAnswer answer;
  answer.templateId = kAddCommandDialog;
  std::string shown;
  bool ok = false;
  answer.thenLook([&](platform::Dialog& d) {
    shown = d.itemText(5);
    ok = d.itemEnabled(1);
  });
  answer.thenHit(1);
  host.script().push(answer);
  // The menu's id is in the high 16 bits and the item's number, from 1, in the low ones: 3901 *
  // 65536 + 1 = 255655937 means item 1 of menu 3901.
  do_tear_off_menu_dlog(host, 3901L * 65536 + 1);
  EXPECT_EQ(shown, "Custom Palette Organizer...");
  EXPECT_TRUE(ok) << "a command is chosen";
  EXPECT_FALSE(tearing_off_menu);
  score_card_object* card = CScoreCardMgr::GetAt(46);
  ASSERT_NE(card, nullptr);
  ASSERT_NE(card->palette, nullptr);
  const platform::Rect content = platform::contentRect(*card->palette->window);
  EXPECT_EQ(content.x, 100);
  EXPECT_EQ(content.y, 100);
  // The children form a ring through the card's own head, so when the second link leads back to
  // the head there is exactly one child.
  ASSERT_EQ(card->children.next->next, &card->children) << "one button";
  // A link of the ring is first cast to the palette object it belongs to; the dynamic cast then
  // gives null if that object is not a text button.
  auto* button = dynamic_cast<push_btn_object*>(static_cast<palette_obj*>(card->children.next));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(button->procedure + 1), button->procedure[0]),
            "MenuWindow|Organizer");
  EXPECT_FALSE(button->disabled);
  EXPECT_EQ(button->font_size, -1);

  // Into that palette: an item without a command adds nothing; a greyed one starts disabled.
  EXPECT_EQ(tear_off_menu(3901L * 65536 + 2, card), nullptr);
  auto* grey = dynamic_cast<push_btn_object*>(tear_off_menu(3901L * 65536 + 3, card));
  ASSERT_NE(grey, nullptr);
  EXPECT_TRUE(grey->disabled);
  auto* command = dynamic_cast<Vonti::Tessary::Commands::CCustomPalCommand*>(grey->command.get());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->row, 0);
  EXPECT_GE(command->column, 1) << "after the first button";

  // Cancel tears nothing off.
  host.script().push(platform::DialogAnswer::hit(2, kAddCommandDialog));
  do_tear_off_menu_dlog(host, 3901L * 65536 + 1);
  // The first palette is in slot 46, so a second one would show up in 47.
  EXPECT_EQ(CScoreCardMgr::GetAt(47), nullptr);
  // The menu list is a single shared instance, so the test's menu would otherwise still be there
  // for later tests.
  platform::MenuList::instance().remove(3901);
}

}  // namespace
