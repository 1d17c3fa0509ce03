// The menu update pass: a legacy menu's items enable, check and retitle from the update categories
// with and without a document (drawn and compared with reviewed pictures), palette buttons take
// long titles cut to their fields, and items are enabled by name only where the name is the same.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/MenuChoices.h"
#include "app/menus/MenuTable.h"
#include "app/core/ToggleTitles.h"
#include "app/menus/UpdateCategories.h"
#include "app/base/ShellGlobals.h"
#include "app/commands/CommandsMenuState.h"
#include "palettes/controls/Buttons.h"
#include "palettes/WindowObjects.h"
#include "picture/commands/LayerDisplaySettings.h"
#include "picture/undo_test_support.h"
#include "platform/menus/PopupMenu.h"
#include "platform/windows/Window.h"
#include "workspace/PaletteVisibility.h"

namespace {

using namespace menutest;

// Runs each test on an empty set of menu tables and puts the earlier set back afterwards, so
// records filed by other tests neither answer nor get changed by a pass here.
class MenuUpdateTest : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    saved_ = exchange_menu_tables(std::make_unique<MenuTables>());
  }
  void TearDown() override {
    // The tables go back before the menus are removed. The test's own tables come back as the
    // result and are dropped at the end of this statement, while the menus their records refer to
    // still exist.
    exchange_menu_tables(std::move(saved_));
    menus_.RemoveAll();
    UndoTest::TearDown();
  }
  platform::Menu& Registered(short id, std::initializer_list<const char*> items) {
    return menus_.Add(id, items);
  }
  // A selected image layer on top of the document, made current.
  layer* SelectedLayer() {
    layer* l = picturetest::make_layer(10, 10, 20, 20, 0xFF00FF00);
    // The member list is linked in a ring, and its prev end is the top of the stack, so each new
    // layer lands above the earlier ones.
    insqueue(doc->members.prev, l);
    // Earlier layers stay selected: two calls leave two selected layers, with the second one
    // current.
    l->selected = true;
    doc->current_layer = l;
    return l;
  }
  // The window's height follows the item count, so an added or lost item changes the size of the
  // picture and not just its content.
  static void ExpectMenuLike(const platform::Menu& menu, const std::string& reference) {
    platform::Window window(1, platform::WindowLayer::Modal, "",
                            {0, 0, 220, menu.itemCount() * platform::kPopupItemHeight + 2}, true);
    platform::drawPopupMenu(window, menu, 0);
    referencescreens::ExpectLikeReference(window.surface(), reference, 40);
  }

  // As members of the fixture these outlive TearDown, so both flags return to their earlier values
  // even when a test stops halfway through a modal state.
  ScopedRestore<bool> modal_{in_modal_menu_state};
  ScopedRestore<bool> redraw_{need_DrawMenuBar};

 private:
  ShippedStrings strings_;
  std::unique_ptr<MenuTables> saved_;
  menutest::RegisteredMenus menus_;
};

// The item numbers in the rows of the next test are positions in this list, counted from 1.
// "Toggle Rulers" has no title of its own, so it shows its command name until a pass retitles it.
constexpr std::initializer_list<const char*> kLookMenu = {
    "Edit…|Edit Look",
    "Zoom In",
    "Copy",
    "Toggle Rulers",
    "Toggle Clear New Frames",
    "Toggle Layer Indicators|Toggle Display Floater Marquee"};

TEST_F(MenuUpdateTest, AFullPassGreysChecksAndRetitlesWithAndWithoutADocument) {
  platform::Menu& m = Registered(910, kLookMenu);
  m.checkItem(5, true);  // category 117 has no value: the mark stays as it is

  // The document is set aside and not closed; it must be put back before the second half, which
  // adds rulers and a layer to it.
  canvas* const open = doc;
  canvas::main_buffer = nullptr;
  complete_menu_update();
  EXPECT_TRUE(need_DrawMenuBar);
  struct Row {
    short item;
    bool enabled;
    bool checked;
    const char* text;
  };
  // The marquee flag is a global that may hold either value here, so the last row works out its
  // text from the flag.
  const Row without[] = {
      {1, false, false, "Edit…"},  // no brush look is current
      {2, false, false, "Zoom In"},
      {3, false, false, "Copy"},
      {4, false, false, "Show Rulers"},
      {5, false, true, "Toggle Clear New Frames"},
      {6, false, false, display_item_marquee ? "Hide Layer Indicators" : "Show Layer Indicators"},
  };
  for (const Row& r : without) {
    SCOPED_TRACE(r.item);
    EXPECT_EQ(m.isItemEnabled(r.item), r.enabled);
    EXPECT_EQ(m.isItemChecked(r.item), r.checked);
    EXPECT_EQ(m.item(r.item)->text, r.text);
  }
  ScopedRestore<bool> marquee(display_item_marquee);
  // The reference picture holds one wording of item 6, so the flag is fixed and the pass run again
  // before drawing.
  display_item_marquee = true;
  complete_menu_update();
  ExpectMenuLike(m, "menu_update_no_document.png");

  canvas::main_buffer = open;
  // Rulers marked as shown are what turn item 4 from "Show Rulers" into "Hide Rulers".
  doc->rulers = new ruler_record;
  doc->rulers->shown = 1;
  SelectedLayer();
  complete_menu_update();
  // Item 6 has no row here; it is compared through the picture alone. Item 1 stays grey even with
  // a document, since its command waits for a brush look.
  const Row with[] = {
      {1, false, false, "Edit…"},      {2, true, false, "Zoom In"},
      {3, true, false, "Copy"},  // a layer is selected and not several
      {4, true, false, "Hide Rulers"}, {5, false, true, "Toggle Clear New Frames"},  // not a movie
  };
  for (const Row& r : with) {
    SCOPED_TRACE(r.item);
    EXPECT_EQ(m.isItemEnabled(r.item), r.enabled);
    EXPECT_EQ(m.isItemChecked(r.item), r.checked);
    EXPECT_EQ(m.item(r.item)->text, r.text);
  }
  ExpectMenuLike(m, "menu_update_document.png");
  // The test made this record, so it frees it and clears the pointer; the fixture's teardown would
  // otherwise find a pointer to freed memory in the document.
  delete doc->rulers;
  doc->rulers = nullptr;
}

// Two conditions meet in one item: the current layer must be writable, and no more than one layer
// may be selected. Each failing row breaks exactly one of them.
TEST_F(MenuUpdateTest, WritableAndNotSeveralEnablesAnItemFiledAsE3AndD17) {
  platform::Menu& m = Registered(911, {"Express Texture"});  // E3 D17 D33 D177
  layer* first = SelectedLayer();
  struct Case {
    const char* what;
    bool second_selected;
    bool locked;
    bool enabled;
  } const cases[] = {
      {"one writable layer", false, false, true},
      {"two layers selected", true, false, false},
      {"the current layer locked", false, true, false},
  };
  layer* second = SelectedLayer();
  // Making the second layer also made it current. The first is set back, because the lock in the
  // last row has to fall on the current layer.
  doc->current_layer = first;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both states are written anew for every row, so the second selection of row two is gone when
    // row three tests the lock alone.
    second->selected = c.second_selected;
    first->flags = c.locked ? kCruiserLocked : 0;
    complete_menu_update();
    EXPECT_EQ(m.isItemEnabled(1), c.enabled);
  }
}

TEST_F(MenuUpdateTest, CategoriesAnswerTheirValuesWithoutADocument) {
  canvas* const open = doc;
  canvas::main_buffer = nullptr;
  // A value of 2 means the category has no answer and the item keeps its state, as category 117
  // does for the check mark in the full pass. An index outside the table, such as -1, gets the
  // same 2.
  struct Case {
    short category;
    short value;
  } const cases[] = {
      {0, 1},  {2, 0},   {3, 0},   {6, 0},   {7, 2},   {16, 0},  {22, 2},  {24, 2},  {31, 2}, {39, 2},
      {87, 0}, {101, 2}, {102, 2}, {103, 2}, {117, 2}, {173, 1}, {179, 2}, {181, 2}, {-1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    EXPECT_EQ(get_update_cat_value(c.category), c.value);
  }
  canvas::main_buffer = open;
  // With the document back, category 2 changes from 0 to 1, and category 31 from no answer to a
  // plain 0.
  EXPECT_EQ(get_update_cat_value(2), 1);
  EXPECT_EQ(get_update_cat_value(31), 0);  // no layers yet
}

// A palette push button files itself under its command's categories: it greys and comes back
// with the command's menu items, and once deleted no pass reaches it.
TEST_F(MenuUpdateTest, APushButtonEnablesWithItsCommandAndLeavesTheTableWhenDeleted) {
  ScopedRestore<decltype(window_object_hooks().file_menu_command)> hook(
      window_object_hooks().file_menu_command);
  // The button files itself through this hook while it is being constructed, so the hook must be
  // set before the first button is made.
  window_object_hooks().file_menu_command = file_palette_control;
  auto button = std::make_unique<palettes::push_btn_object>(
      1, 0, nullptr, nullptr, Rect{0, 0, 20, 60}, "Texture", "Express Texture", "");  // E3 D17 D33 D177
  auto plain = std::make_unique<palettes::push_btn_object>(2, 0, nullptr, nullptr, Rect{0, 0, 20, 60},
                                                           "Plain", "", "");  // no command: never filed
  layer* l = SelectedLayer();
  complete_menu_update();
  EXPECT_FALSE(button->disabled);
  l->flags = kCruiserLocked;
  complete_menu_update();
  EXPECT_TRUE(button->disabled);
  EXPECT_FALSE(plain->disabled);
  l->flags = 0;
  complete_menu_update();
  EXPECT_FALSE(button->disabled);

  // Kept just to compare addresses in the slots; after the reset it must not be followed.
  const palettes::palette_obj* gone = button.get();
  button.reset();
  // The whole table is searched, because the command has records in several categories and one
  // forgotten slot would hand the next pass a dangling pointer. Emptied slots are null, hence the
  // test before the object is read.
  for (const menu_update_category& category : menu_tables().categories)
    for (const menu_updt_table_item* slot : category.slots) EXPECT_FALSE(slot && slot->object == gone);
  complete_menu_update();  // must not reach the deleted button
}

TEST_F(MenuUpdateTest, AModalStateGreysEveryItemUntilItEnds) {
  platform::Menu& m = Registered(912, {"Zoom In", "Copy"});
  SelectedLayer();
  modal_menu_state(true);
  EXPECT_TRUE(in_modal_menu_state);
  EXPECT_FALSE(m.isItemEnabled(1));
  menu_update();  // does nothing while modal
  EXPECT_FALSE(m.isItemEnabled(1));
  // The test runs no pass of its own after this: leaving the modal state is itself what brings the
  // items back.
  modal_menu_state(false);
  EXPECT_FALSE(in_modal_menu_state);
  EXPECT_TRUE(m.isItemEnabled(1));
  EXPECT_TRUE(m.isItemEnabled(2));
}

// Both items of the first menu share category 79, so an implementation that went by category would
// grey the second one too.
TEST_F(MenuUpdateTest, EnablingByNameReachesOnlyItemsWithTheSameName) {
  platform::Menu& a = Registered(913, {"Paste Normal", "Paste In Place"});  // both filed under 79
  platform::Menu& b = Registered(914, {"Paste Normal"});
  Button button;
  button.type = 0;
  menu_update_table_manager(kMenuUpdtInsert, nullptr, 0, &button, PStr("Paste Normal"), nullptr);
  disable_enable_menu_item_smart(PStr("Paste Normal"), false);
  EXPECT_FALSE(a.isItemEnabled(1));
  EXPECT_TRUE(a.isItemEnabled(2));
  EXPECT_FALSE(b.isItemEnabled(1));
  EXPECT_TRUE(button.enabled);  // a bare object carries no command name of its own
  disable_enable_menu_item_smart(PStr("Paste normal"), true);  // names match byte for byte
  EXPECT_FALSE(a.isItemEnabled(1));
  // Given a menu, the call stays inside it, so the item of the same name in the first menu remains
  // grey from the earlier call.
  disable_enable_menu_items_in_menu(PStr("Paste Normal"), &b, true);
  EXPECT_TRUE(b.isItemEnabled(1));
  EXPECT_FALSE(a.isItemEnabled(1));
}

TEST_F(MenuUpdateTest, TheEditMenuNamesTheStepsUndoAndRedoTake) {
  // This menu goes straight into the menu list and not through Registered, so TearDown does not
  // know it and the test removes it at the end.
  platform::Menu& edit =
      platform::MenuList::instance().insert(950, "Edit", platform::MenuList::Placement::Bar);
  edit.appendItem("Undo");
  edit.appendItem("Redo");
  undo_paste_enables();
  EXPECT_EQ(edit.item(1)->text, "Can't Undo");
  EXPECT_EQ(edit.item(2)->text, "Can't Redo");
  EXPECT_FALSE(edit.isItemEnabled(2));

  Rect r{10, 10, 60, 60};
  ASSERT_TRUE(save_for_undo(doc, &r, 1));
  // The step is closed before the titles are asked for. Token 1 stands for a brush stroke, which
  // supplies the name in "Undo Brush Stroke".
  done_with_undo();
  undo_paste_enables();
  EXPECT_EQ(edit.item(1)->text, "Undo Brush Stroke");
  EXPECT_TRUE(edit.isItemEnabled(1));
  EXPECT_EQ(edit.item(2)->text, "Can't Redo");

  // Undoing the single step moves it to the other side: Undo has nothing left, and Redo offers the
  // same name.
  undo(false);
  undo_paste_enables();
  EXPECT_EQ(edit.item(1)->text, "Can't Undo");
  EXPECT_EQ(edit.item(2)->text, "Redo Brush Stroke");
  EXPECT_TRUE(edit.isItemEnabled(2));
  platform::MenuList::instance().remove(950);
}

TEST_F(MenuUpdateTest, TheUndoItemNamesEachKindOfStep) {
  platform::Menu& edit =
      platform::MenuList::instance().insert(950, "Edit", platform::MenuList::Placement::Bar);
  edit.appendItem("Undo");
  edit.appendItem("Redo");
  const struct {
    short token;
    const char* name;
  } cases[] = {{96, "Undo Duplicate Layer"},
               {135, "Undo Canvas Size"},
               {265, "Undo Crop"},
               {327, "Undo Remove Selection"},
               {328, "Undo Reselect"}};
  Rect r{10, 10, 60, 60};
  // No step is undone between rows, so the stack grows and the title must come from the newest
  // step each time.
  for (const auto& c : cases) {
    ASSERT_TRUE(save_for_undo(doc, &r, c.token));
    done_with_undo();
    undo_paste_enables();
    EXPECT_EQ(edit.item(1)->text, c.name) << c.token;
  }
  platform::MenuList::instance().remove(950);
}

TEST(PaletteButtonTitles, ALongTitleIsCutToSixtyThreeAndThirtyOneCharacters) {
  Button button;
  const std::wstring seventy(70, L'x');
  set_palette_object_titles(&button, seventy);
  // The first element of these strings is their length: 70 characters are cut to 63 in the title
  // and 31 in the name.
  EXPECT_EQ(button.title[0], 63);
  EXPECT_EQ(button.name[0], 31);
  // A shorter title must replace the length as well, from 31 down to 9, or the tail of the old
  // name would still show.
  set_palette_object_titles(&button, L"Hide Grid");
  EXPECT_EQ(str(button.name), "Hide Grid");
}

TEST_F(MenuUpdateTest, TogglesTitleThemselvesOnlyWhenTheirStateIsThere) {
  canvas* const open = doc;
  canvas::main_buffer = nullptr;
  // The word is a marker: a function that finds no state to describe must leave its argument
  // alone, and any write would replace it.
  std::wstring title = L"kept";
  reset_show_hide_impasto(title);
  EXPECT_EQ(title, L"kept");
  reset_lock_unlock_floater(title);
  EXPECT_EQ(title, L"kept");
  reset_show_hide_sel_marquee(title);
  EXPECT_EQ(title, L"Hide Marquee");
  reset_enable_disable_layer_mask(title, nullptr);
  // The layer mask title differs from the two before it: with no layer to describe it is emptied
  // and not kept.
  EXPECT_EQ(title, L"");
  canvas::main_buffer = open;
  layer* l = SelectedLayer();
  reset_enable_disable_layer_mask(title, nullptr);
  EXPECT_EQ(title, L"Disable Layer Mask");
  l->flags = kCruiserLocked;
  reset_lock_unlock_floater(title);
  EXPECT_EQ(title, L"Unlock");
  // Both strings start empty, so a function that wrote nothing would fail. The two grids share one
  // wording.
  std::wstring grid, perspective;
  reset_show_hide_grid(grid);
  reset_show_hide_perspective_grid(perspective);
  EXPECT_EQ(grid, L"Show Grid");
  EXPECT_EQ(perspective, L"Show Grid");
}

// Every card the Window menu toggles has both titles; hidden cards offer to show themselves.
TEST_F(MenuUpdateTest, EveryCardToggleHasItsShowAndHideTitles) {
  auto& table = Vonti::Tessary::Framework::String::Table::instance();
  // The titles lie in pairs, show before hide: card 126 uses entries 1 and 2, and card 168 uses 85
  // and 86.
  for (short card = 126; card <= 168; ++card) {
    const std::wstring show = table.getString(L"402", std::to_wstring(2 * card - 251));
    const std::wstring hide = table.getString(L"402", std::to_wstring(2 * card - 250));
    EXPECT_EQ(show.rfind(L"Show ", 0), 0u) << card;
    EXPECT_EQ(hide.rfind(L"Hide ", 0), 0u) << card;
    // "Show " and "Hide " are both five characters long, so what remains is the card's name, which
    // must be the same in both.
    EXPECT_EQ(show.substr(5), hide.substr(5)) << card;
  }
  // The wheel's title follows its visibility source, whatever an earlier program left in it.
  workspace::PaletteVisibility::Source& wheel = workspace::PaletteVisibility::instance().source(126);
  // The source belongs to a shared instance, so its value is noted here and written back after the
  // loop.
  const bool was = wheel.getValue();
  for (bool shown : {false, true}) {
    wheel = shown;
    std::wstring title;
    reset_show_hide_score_card(126, title);
    EXPECT_EQ(title, shown ? L"Hide Colors" : L"Show Colors") << "the colour wheel, shown " << shown;
  }
  wheel = was;
}

}  // namespace
