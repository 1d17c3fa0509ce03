// The legacy menu table and the menu update table: item texts split into title and command name,
// shortcut keys, filing by command name, slot arrays that double and reuse emptied slots, the
// limit of 100 menus, and update records that follow their items when item records move.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "ScopedRestore.h"
#include "app/core/CommandsShortcuts.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/MenuTable.h"
#include "app/commands/CommandsMenuState.h"
#include "app/commands/CommandsNames.h"
#include "palettes/dialogs/FunctionKeys.h"
#include "platform/events/ShortcutKeys.h"

namespace {

using namespace menutest;

// Splitting works in place: the text keeps the shown part, the name receives the command, and the
// result says whether a split happened. In "A|B|C" the first bar wins, so the name keeps the
// second one as "B|C".
TEST(MenuItemText, SplitsAtTheFirstBarThatIsNotLast) {
  struct Case {
    const char* text;
    bool split;
    const char* shown;
    const char* name;
  } const cases[] = {
      {"Edit…|Edit Look", true, "Edit…", "Edit Look"},
      {"Plain Item", false, "Plain Item", ""},
      {"Trailing|", false, "Trailing|", ""},  // a bar in last position does not split
      {"|Name", true, "", "Name"},
      {"A|B|C", true, "A", "B|C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PStr text(c.text), name("");
    EXPECT_EQ(parse_a_menu_item(text, name), c.split);
    EXPECT_EQ(str(text), c.shown);
    // The name is compared only after a split, so the table's empty names for the unsplit rows are
    // not checked.
    if (c.split) {
      EXPECT_EQ(str(name), c.name);
    }
  }
}

class MenuTableTest : public MenuTablesTest {};

// An empty current key table for the life of a test.
class ScopedShortcutTable {
 public:
  // Dropping the old instance first means no binding from an earlier test can supply a key. The
  // map must exist before AddHandler is called.
  ScopedShortcutTable() {
    CSCKManager::ResetInstance();
    CSCKManager::NewMap("Main");
  }
  // The manager is reached through static calls, so bindings left behind would still be there for
  // the next test that registers a menu.
  ~ScopedShortcutTable() { CSCKManager::ResetInstance(); }
};

// A text with no bar serves as title and command name at once, which is why "Export Look" and
// "Copy" are filed although they name no separate command.
TEST_F(MenuTableTest, ARegisteredMenuShowsTitlesAndFilesItsItemsByName) {
  platform::Menu& m = MakeMenu(901, {"Edit…|Edit Look", "Export Look", "Nonsense Entry", "Copy"});
  // Both keys must be set before registration, because parse_a_menu is what turns 'n' into 'N'
  // with Shift. The item that already has 'N' shows that an upper-case key gains no modifier.
  m.setItemCommand(1, 'n');
  m.setItemCommand(2, 'N');
  parse_a_menu(&m);

  EXPECT_EQ(m.item(1)->text, "Edit…");
  EXPECT_EQ(m.item(2)->text, "Export Look");
  // A lower-case key means Shift and the key.
  EXPECT_EQ(m.itemCommand(1), 'N');
  EXPECT_EQ(m.itemModifiers(1), platform::kMenuShiftModifier);
  EXPECT_EQ(m.itemCommand(2), 'N');
  EXPECT_EQ(m.itemModifiers(2), 0);

  menu_table_item* record = get_menu_table_item(901);
  ASSERT_NE(record, nullptr);
  // The unknown third entry counts too: it keeps its place and its name in the record and merely
  // has no category, so item numbers still match the menu's.
  EXPECT_EQ(record->count, 4);
  EXPECT_EQ(str(record->nameOf(1)), "Edit Look");
  EXPECT_EQ(str(record->nameOf(3)), "Nonsense Entry");
  EXPECT_EQ(FiledUnder(record, 1, nullptr), std::vector<int>{180});
  EXPECT_EQ(FiledUnder(record, 2, nullptr), std::vector<int>{180});
  EXPECT_TRUE(FiledUnder(record, 3, nullptr).empty());  // a name NameToCommand does not know
  EXPECT_EQ(FiledUnder(record, 4, nullptr), (std::vector<int>{17, 27}));
}

// A registered item takes its command key from the current key table: Command and a key gives
// the upper-case key, Command-Shift the key with Shift; any other shortcut leaves the item's own.
TEST_F(MenuTableTest, ARegisteredItemTakesItsShortcutFromTheKeyTable) {
  // A key's case means nothing in a bound code: 'k' with Command gives plain 'K', and only the
  // Shift flag in the row for 'j' adds the Shift modifier. This differs from an item's own key,
  // where lower case stands for Shift.
  struct Case {
    const char* name;
    std::uint32_t code;  // 0: no shortcut bound
    char resourceKey;    // the item's key before registration
    char key;
    std::uint16_t modifiers;
  } const cases[] = {
      {"Copy", platform::kShortcutCommand | 'k', 0, 'K', 0},
      {"Cut", platform::kShortcutCommand | platform::kShortcutShift | 'j', 0, 'J',
       platform::kMenuShiftModifier},
      {"Paste Normal", 0, 'V', 'V', 0},                         // unbound: the item keeps its key
      {"Clear", platform::kShortcutOption | 'q', 'W', 'W', 0},  // no Command: not a menu key
      {"Select All", platform::kShortcutCommand | platform::kShortcutOption | 'a', 0, 0, 0},
      {"Deselect", platform::kShortcutCommand | 0x7A00 | 0x1B, 0, 0, 0},  // not printable
  };
  // The table has to be filled before the menus are registered, since parse_a_menu reads the
  // bindings at that moment.
  ScopedShortcutTable keys;
  // A binding is stored under the command's guid, reached by way of NameToCommand, and not under
  // its name.
  for (const Case& c : cases)
    if (c.code)
      CSCKManager::AddHandler(c.code, get_guid(static_cast<unsigned>(NameToCommand(c.name))).c_str());
  // Each row gets a menu of its own, 930 to 935, so a key set for one row cannot show up in
  // another.
  short id = 930;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A command without a guid could never be matched to a binding, and the rows that expect no
    // change would then pass without testing anything.
    ASSERT_FALSE(get_guid(static_cast<unsigned>(NameToCommand(c.name))).empty());
    platform::Menu& m = MakeMenu(id, {(std::string("Shown|") + c.name).c_str()});
    if (c.resourceKey) m.setItemCommand(1, c.resourceKey);
    parse_a_menu(&m);
    EXPECT_EQ(m.item(1)->text, "Shown");
    EXPECT_EQ(m.itemCommand(1), c.key);
    EXPECT_EQ(m.itemModifiers(1), c.modifiers);
    ++id;
  }
}

TEST_F(MenuTableTest, QueriesAnswerTheCategoryOfTheFourNamesAndNoneForUnknownOnes) {
  struct Case {
    const char* name;
    std::uint16_t category;
  } const cases[] = {
      {"Paste Normal", 79},
      {"Paste In New Image", 79},
      {"Last Effect", 115},
      {"2nd Last Effect", 116},
      {"No Such Command", kNoUpdateCategory},
      {"", kNoUpdateCategory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The starting 7 is not the category of any of the four names, so a query that wrote nothing
    // would fail their rows.
    std::uint16_t out = 7;
    menu_update_table_manager(kMenuUpdtQuery, nullptr, 0, nullptr, PStr(c.name), &out);
    EXPECT_EQ(out, c.category);
  }
  // Filing an unknown or empty name files nothing.
  Button b;
  menu_update_table_manager(kMenuUpdtInsert, nullptr, 0, &b, PStr("No Such Command"), nullptr);
  menu_update_table_manager(kMenuUpdtInsert, nullptr, 0, &b, PStr(""), nullptr);
  EXPECT_TRUE(menu_tables().records.empty());
}

TEST_F(MenuTableTest, SlotArraysDoubleWhenFullAndReuseEmptiedSlots) {
  Button a, b, c, d;
  // These records have no menu and item 0, so the button's address is all that tells one from
  // another. The removal below passes the same null menu and 0 for that reason.
  auto file = [](Button& button) {
    insert_item_in_menu_update_table(50, create_menu_updt_table_item(nullptr, 0, 0, 2, &button));
  };
  file(a);
  EXPECT_EQ(Slots(50).size(), 1u);
  file(b);
  EXPECT_EQ(Slots(50).size(), 2u);
  file(c);
  // The third button finds both slots taken and the array grows from 2 to 4, which leaves slot 3
  // null. Code that walks the slots has to expect null entries.
  ASSERT_EQ(Slots(50).size(), 4u);
  EXPECT_EQ(Slots(50)[2]->object, &c);
  EXPECT_EQ(Slots(50)[3], nullptr);

  remove_item_from_menu_update_table(50, nullptr, 0, &a);
  EXPECT_EQ(Slots(50)[0], nullptr);
  EXPECT_EQ(Slots(50).size(), 4u);  // removing never shrinks
  file(d);
  // Slots 0 and 3 are both free here, and the first one is taken.
  EXPECT_EQ(Slots(50)[0]->object, &d);
  EXPECT_EQ(Slots(50).size(), 4u);
}

// Both buttons carry the same command name and so sit in the same three categories. Removal has to
// match the object as well as the name, or the second button would stop being updated.
TEST_F(MenuTableTest, ARemovedButtonLeavesEveryCategoryOfItsRowAndNoOther) {
  Button cut, other;
  menu_update_table_manager(kMenuUpdtInsert, nullptr, 0, &cut, PStr("Cut"), nullptr);
  menu_update_table_manager(kMenuUpdtInsert, nullptr, 0, &other, PStr("Cut"), nullptr);
  EXPECT_EQ(FiledUnder(nullptr, 0, &cut), (std::vector<int>{17, 27, 28}));

  menu_update_table_manager(kMenuUpdtRemove, nullptr, 0, &cut, PStr("Cut"), nullptr);
  EXPECT_TRUE(FiledUnder(nullptr, 0, &cut).empty());
  EXPECT_EQ(FiledUnder(nullptr, 0, &other), (std::vector<int>{17, 27, 28}));
}

TEST_F(MenuTableTest, GroupRecordsComeFirstAndRowsAddTheirOwn) {
  struct Case {
    const char* name;
    std::vector<int> categories;
  } const cases[] = {
      {"Zoom In", {2}},                              // no document functions
      {"Growth", {3, 13, 17, 25, 33, 177}},          // effects of type 2 and D13
      {"Apply Lighting", {0, 3, 17, 25, 33, 177}},   // non-FPU effects
      {"Toggle Clear New Frames", {2, 7, 13, 117}},  // no movie functions and C117
      {"Add Current Color To Color Set", {68}},      // locked colour set
      {"Free Transform", {3, 17, 32, 33, 37, 38, 39, 46}},
  };
  // One button serves all rows, so it must be taken out after each. Otherwise the categories of
  // "Zoom In" would still be there when "Growth" is compared.
  Button b;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    menu_update_table_manager(kMenuUpdtInsert, nullptr, 0, &b, PStr(c.name), nullptr);
    EXPECT_EQ(FiledUnder(nullptr, 0, &b), c.categories);
    menu_update_table_manager(kMenuUpdtRemove, nullptr, 0, &b, PStr(c.name), nullptr);
    EXPECT_TRUE(FiledUnder(nullptr, 0, &b).empty());
  }
}

TEST(MenuRegistrations, EveryListedNameIsALegacyCommandThatCanBeFiled) {
  // The kinds of the first and last rows of the table, read back by name.
  const std::vector<MenuRegistration> fade = menu_registrations_of("Fade");
  // One name can own several records, each with its own kind and category, and they come back in a
  // fixed order that the checks on the first one rely on.
  ASSERT_EQ(fade.size(), 3u);
  EXPECT_EQ(fade[0].kind, 'E');
  EXPECT_EQ(fade[0].category, 101);
  EXPECT_EQ(menu_registrations_of("Edit Look").front().category, 180);
  EXPECT_TRUE(menu_registrations_of("No Such Command").empty());
  for (const LegacyName& n : legacy_command_names()) {
    const std::vector<MenuRegistration> records = menu_registrations_of(n.name);
    // Many commands may have no update records. The limit on the command number applies just to
    // names that do have some.
    if (records.empty()) continue;
    SCOPED_TRACE(n.name);
    EXPECT_LE(n.number, kLastFiledCommand);
    for (const MenuRegistration& r : records) {
      // A kind is one of the four letters in this string; find answers npos for any other
      // character.
      EXPECT_NE(std::string("EDCT").find(r.kind), std::string::npos);
      // The category must stay strictly below the number of categories, while the command number
      // above may equal its limit.
      EXPECT_LT(r.category, kMenuUpdateCategories);
    }
  }
}

TEST_F(MenuTableTest, TheHundredAndFirstMenuIsNotRecorded) {
  // With a limit of 100 this fills the table with ids 1000 to 1099, so the extra menu's 1200
  // cannot collide with a recorded one.
  for (short id = 1000; id < 1000 + kMenuTableSize; ++id) {
    platform::Menu& m = MakeMenu(id, {"Copy"});
    parse_a_menu(&m);
  }
  platform::Menu& extra = MakeMenu(1200, {"Title|Copy"});
  parse_a_menu(&extra);
  EXPECT_EQ(get_menu_table_item(1200), nullptr);
  EXPECT_EQ(extra.item(1)->text, "Title");  // its names are still cut off the texts
  // The last menu inside the limit, 1099, must be present. Without this check a table that stopped
  // one menu early would pass as well.
  EXPECT_NE(get_menu_table_item(1000 + kMenuTableSize - 1), nullptr);
}

TEST_F(MenuTableTest, UpdateRecordsFollowTheirItemsWhenItemRecordsMove) {
  platform::Menu& m = MakeMenu(902, {"Copy", "Cut", "Save Stroke"});
  parse_a_menu(&m);
  // This pointer is used again after the insertion and the removal, so the menu's own record has
  // to stay where it is while its item records move.
  menu_table_item* record = get_menu_table_item(902);
  ASSERT_NE(record, nullptr);
  const std::vector<int> save_stroke = FiledUnder(record, 3, nullptr);
  ASSERT_EQ(save_stroke, std::vector<int>{84});

  // A new item 2 pushes Cut and Save Stroke down one, records and all.
  ASSERT_EQ(insert_menu_item_rec(902, 2, "Edit Look"), 0);
  EXPECT_EQ(record->count, 4);
  EXPECT_EQ(str(record->nameOf(2)), "Edit Look");
  EXPECT_EQ(str(record->nameOf(3)), "Cut");
  EXPECT_EQ(FiledUnder(record, 2, nullptr), std::vector<int>{180});
  // Category 28 tells Cut from Copy, which has just 17 and 27, so this list proves that the right
  // item moved to position 3.
  EXPECT_EQ(FiledUnder(record, 3, nullptr), (std::vector<int>{17, 27, 28}));
  EXPECT_EQ(FiledUnder(record, 4, nullptr), save_stroke);

  // Removing it brings them back and leaves nothing filed for the removed item.
  remove_menu_item_rec(902, 2);
  EXPECT_EQ(record->count, 3);
  EXPECT_EQ(str(record->nameOf(2)), "Cut");
  EXPECT_EQ(FiledUnder(record, 2, nullptr), (std::vector<int>{17, 27, 28}));
  EXPECT_EQ(FiledUnder(record, 3, nullptr), save_stroke);
  // Removal empties slots but keeps the array's length, so entries may remain here as long as each
  // of them is null.
  EXPECT_TRUE(Slots(180).empty() || std::all_of(Slots(180).begin(), Slots(180).end(),
                                                [](menu_updt_table_item* r) { return r == nullptr; }));
}

TEST_F(MenuTableTest, InsertingPastTheEndAppends) {
  platform::Menu& m = MakeMenu(903, {"Copy"});
  parse_a_menu(&m);
  // Position 40 in a menu of one item is not an error: the call still answers 0 and the new record
  // becomes item 2.
  ASSERT_EQ(insert_menu_item_rec(903, 40, "Cut"), 0);
  menu_table_item* record = get_menu_table_item(903);
  EXPECT_EQ(record->count, 2);
  EXPECT_EQ(str(record->nameOf(2)), "Cut");
}

TEST_F(MenuTableTest, PlugInFloaterItemsAreFiledByTheirDescriptorFlags) {
  platform::Menu& m = MakeMenu(904, {"Bevel World", "Liquid Lens"});
  m.disableItem(1);
  // The flags run parallel to the items, the first for item 1. A flag of 1 adds categories 3, 17
  // and 27 to the 2, 13 and 33 that both items get.
  const std::uint32_t flags[] = {1, 0};
  // This call does the registering by itself, with no parse_a_menu before it. It takes names from
  // the item texts and enables the item that was greyed above.
  set_menu_items_rec_info_pfloater(&m, flags);
  menu_table_item* record = get_menu_table_item(904);
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(m.isItemEnabled(1));
  EXPECT_EQ(str(record->nameOf(2)), "Liquid Lens");
  EXPECT_EQ(FiledUnder(record, 1, nullptr), (std::vector<int>{2, 3, 13, 17, 27, 33}));
  EXPECT_EQ(FiledUnder(record, 2, nullptr), (std::vector<int>{2, 13, 33}));
}

TEST_F(MenuTableTest, ChoicesOutsideTheMenuDoNothingAndCustomisingHandsTheItemBack) {
  ScopedRestore keys(customizing_keys);
  ScopedRestore result(tear_off_menu_result);
  platform::Menu& m = MakeMenu(905, {"Zoom In"});
  parse_a_menu(&m);
  menu_table_item* record = get_menu_table_item(905);
  tear_off_menu_result = 0;
  customizing_keys = true;
  // Items count from 1 and this menu has one, so 0 and 2 are the nearest choices outside it on
  // either side.
  execute_menu_command(record, 0, 0, nullptr);
  execute_menu_command(record, 2, 0, nullptr);
  EXPECT_EQ(tear_off_menu_result, 0);
  execute_menu_command(record, 1, 0, nullptr);
  // The menu id fills the upper 16 bits and the item the lower, as in the number do_menu takes:
  // 905 * 65536 + 1 is 59310081.
  EXPECT_EQ(tear_off_menu_result, 905L * 65536 + 1);
}

TEST_F(MenuTableTest, ACapturedChoiceIsRecordedForTheFunctionKeysAndTheNextReplacesIt) {
  ScopedRestore keys(customizing_keys), tearing(tearing_off_menu);
  ScopedRestore result(tear_off_menu_result);
  ScopedRestore menu_id(palettes::new_menu_id), item_id(palettes::new_menu_item_id);
  platform::Menu& m = MakeMenu(906, {"Zoom In", "Zoom Out"});
  parse_a_menu(&m);
  menu_table_item* record = get_menu_table_item(906);
  struct Case {
    bool customizing, tearing;
    short item;
  } const cases[] = {{true, false, 2}, {false, true, 1}};
  // Either flag is enough to capture a choice. The rows use different items, so the second one
  // fails if the values of the first, 906 and 2, are still in place.
  for (const Case& c : cases) {
    customizing_keys = c.customizing;
    tearing_off_menu = c.tearing;
    execute_menu_command(record, c.item, 0, nullptr);
    EXPECT_EQ(palettes::new_menu_id, 906);
    EXPECT_EQ(palettes::new_menu_item_id, c.item);
    EXPECT_EQ(tear_off_menu_result, 906L * 65536 + c.item);
  }
}

}  // namespace
