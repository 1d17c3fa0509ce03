// Menus built from the command bars: positions and submenus, the command record and shortcut on
// each item, the application menu kept out of the bar, bars switched in and out and disabled,
// palette menus by number, and a flyout that leads back into a bar being filled.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ShortcutTestSupport.h"
#include "TempDataHome.h"
#include "TestPaths.h"
#include "app/menus/CommandBarMenus.h"
#include "app/core/CommandsGeneric.h"
#include "app/core/CommandsShortcuts.h"
#include "app/commands/CommandsLabels.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/MenuChoices.h"
#include "framework/BundleResources.h"
#include "framework/FrameworkHost.h"
#include "framework/controls/Menu.h"
#include "platform/menus/Menu.h"
#include "kvcore/strings/KVString.h"

namespace {

namespace Framework = Vonti::Tessary::Framework;

// Menus, key tables and the glyph hook live in process-wide state, so the fixture clears them on
// both sides of a test: before, against what an earlier test left, and after, so that nothing
// built here is seen by the next one.
class CommandBarMenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be in place before a test loads its bars. The member below has already captured the
    // previous hook, because members are constructed before SetUp runs.
    Vonti::Tessary::Framework::framework_host_hooks().set_menu_cmd_glyph = SetMenuCmdGlyph;
    ResetCommandMenus();
    CSCKManager::ResetInstance();
  }
  // Runs while the fixture's members still exist, so the menus are reset before the old glyph hook
  // comes back.
  void TearDown() override {
    ResetCommandMenus();
    CSCKManager::ResetInstance();
  }
  // The root element turns a list of sibling records into one XML document. A failed ASSERT leaves
  // only this helper, not the test that called it, so the test goes on to its own checks.
  static void Read(const std::string& text) {
    ASSERT_TRUE(CSCKManager::ReadSCKTables("<root>" + text + "</root>", "bars.xml"))
        << CSCKManager::LastProblem();
  }
  // Gives null both for a key without a record and for a record without a menu. It uses find,
  // which inserts nothing, because the tests also check that some keys have no record at all.
  static platform::Menu* Built(const std::string& key) {
    const auto found = g_menuMap.find(key);
    return found == g_menuMap.end() ? nullptr : found->second.menu;
  }
  // Compares addresses, so another menu with the same title or id does not count. A menu can be
  // built and known to the menu list and still give false here.
  static bool InBar(const platform::Menu* menu) {
    for (platform::Menu* m : platform::MenuList::instance().barMenus())
      if (m == menu) return true;
    return false;
  }
  ScopedRestore<decltype(Vonti::Tessary::Framework::FrameworkHostHooks::set_menu_cmd_glyph)> glyphs{
      Vonti::Tessary::Framework::framework_host_hooks().set_menu_cmd_glyph};
  TempDataHome home;
};

// Two top menus (the application menu first), an item list that starts with a separator and holds
// a submenu whose bar is missing and one that exists.
constexpr const char* kBars = R"(
  <itemData guid="MenuFile|Tessary_Menu" flyoutBarRef="AppBar"/>
  <itemData guid="MenuBar|File" flyoutBarRef="FileBar"/>
  <itemData guid="MenuFile|Open"/>
  <itemData guid="MenuFile|Quit"/>
  <itemData guid="Submenu|Lost" flyoutBarRef="NoSuchBar"/>
  <itemData guid="Submenu|Page" flyoutBarRef="PageBar"/>
  <itemData guid="MenuPage|New_Page"/>
  <itemData guid="MenuPalettes|Layers" flyoutBarRef="LayersBar"/>
  <itemData guid="MenuLayers|New_Layer"/>
  <commandBarData guid="MainTessaryMenuBar">
    <item guidRef="MenuFile|Tessary_Menu"/><item guidRef="MenuBar|File"/><item guidRef="MenuBar|NoRecord"/>
  </commandBarData>
  <commandBarData guid="PaletteMenus"><item guidRef="MenuPalettes|Layers"/></commandBarData>
  <commandBarData guid="AppBar"><item guidRef="MenuFile|Quit"/></commandBarData>
  <commandBarData guid="FileBar">
    <item guidRef="MenuFile|(-"/><item guidRef="MenuFile|Open"/><item guidRef="Submenu|Lost"/>
    <item guidRef="Submenu|Page"/><item guidRef="MenuFile|Quit"/>
  </commandBarData>
  <commandBarData guid="PageBar"><item guidRef="MenuPage|New_Page"/></commandBarData>
  <commandBarData guid="LayersBar"><item guidRef="MenuLayers|New_Layer"/></commandBarData>
  <table tableID="MainShortcutKeyTable"/>
  <keySequence itemRef="MenuFile|Open"><key cmd="true">o</key></keySequence>
  <keySequence itemRef="MenuFile|Quit"><key cmd="true" shift="true">q</key></keySequence>
  <table tableID="Other"/>)";

// Follows one set of bars through the load: ids and places first, then the commands and shortcuts
// on the items, then submenus and palette menus.
TEST_F(CommandBarMenusTest, ItemsKeepTheirPlacesAndCarryTheirCommands) {
  Read(kBars);
  LoadCommandMenus();
  // The text declares a second table, "Other", after this one. The table read last must therefore
  // not end up as the current one, or the shortcuts checked below would be missing.
  EXPECT_EQ(CSCKManager::CurrentTableName(), "MainShortcutKeyTable");

  platform::Menu* app = Built("MenuFile|Tessary_Menu");
  platform::Menu* file = Built("MenuBar|File");
  ASSERT_TRUE(app && file);
  // Ids are handed out from 100 in the order of the bar's items: the application menu gets 100 and
  // File 101.
  EXPECT_EQ(GetMenuInfo("MenuFile|Tessary_Menu").id, 100);
  EXPECT_EQ(GetMenuInfo("MenuBar|File").id, 101);
  EXPECT_FALSE(InBar(app));  // the application menu never stands in the bar
  EXPECT_TRUE(InBar(file));
  EXPECT_EQ(g_menuMap.count("MenuBar|NoRecord"), 0u);  // no record: nothing built, its id used up

  // Separator, Open, Lost, Page, Quit. The submenu whose bar is missing still takes its place, so
  // Quit stays item 5 instead of moving up to 4.
  ASSERT_EQ(file->itemCount(), 5);
  EXPECT_EQ(file->item(1)->text, "-");  // the leading separator is item 1
  EXPECT_FALSE(file->isItemEnabled(1));
  // A separator carries no command, and its key reads as an empty string. The loops over shipped
  // menus further down rely on that to pass over separators.
  EXPECT_EQ(command_key_of(file->item(1)), "");
  EXPECT_EQ(command_key_of(file->item(2)), "MenuFile|Open");
  EXPECT_EQ(command_key_of(file->item(5)), "MenuFile|Quit");
  // The table gives the key as a small "o"; the item holds the capital letter.
  EXPECT_EQ(file->itemCommand(2), 'O');
  // Quit is bound with both cmd and shift, yet the whole value equals the shift bit: the command
  // key is implied by the shortcut and adds no modifier of its own.
  EXPECT_EQ(file->itemModifiers(5), platform::kMenuShiftModifier);

  // Submenus: the hierarchical mark names the submenu's id; a missing bar leaves it empty.
  EXPECT_EQ(file->itemCommand(3), 0x1B);
  EXPECT_EQ(file->itemCommand(4), 0x1B);
  EXPECT_EQ(Built("Submenu|Lost"), nullptr);
  platform::Menu* page = Built("Submenu|Page");
  ASSERT_NE(page, nullptr);
  // The mark is a char that holds a menu id. The cast keeps an id above 127 from turning negative
  // in the comparison.
  EXPECT_EQ(static_cast<unsigned char>(file->item(4)->mark), page->id());
  // Lost stands one item before Page and so took the id before it. The mark names that id although
  // no menu was built for it.
  EXPECT_EQ(static_cast<unsigned char>(file->item(3)->mark), page->id() - 1);
  EXPECT_TRUE(platform::MenuList::instance().isHierarchical(page->id()));
  EXPECT_EQ(command_key_of(page->item(1)), "MenuPage|New_Page");

  // Palette menus are built and listed, but never shown in the bar.
  platform::Menu* layers = Built("MenuPalettes|Layers");
  ASSERT_NE(layers, nullptr);
  EXPECT_FALSE(InBar(layers));
}

// A command bound to several keys shows the one the key table names for it (its lowest code),
// whichever binding was read first.
TEST_F(CommandBarMenusTest, ACommandWithSeveralKeysShowsTheTablesOwn) {
  // Each text closes the keySequence that the surrounding literal opened and starts a second one,
  // which the literal's end then closes. The two passes differ only in whether o or p is read
  // first.
  for (const char* keys : {R"(<key cmd="true">o</key></keySequence>
                              <keySequence itemRef="MenuFile|Open"><key cmd="true">p</key>)",
                           R"(<key cmd="true">p</key></keySequence>
                              <keySequence itemRef="MenuFile|Open"><key cmd="true">o</key>)"}) {
    SCOPED_TRACE(keys);
    // Both passes use the same keys and bar names, so the second must not find the bindings of the
    // first.
    ResetCommandMenus();
    CSCKManager::ResetInstance();
    Read(R"(<itemData guid="MenuBar|File" flyoutBarRef="FileBar"/><itemData guid="MenuFile|Open"/>
            <commandBarData guid="MainTessaryMenuBar"><item guidRef="MenuBar|File"/></commandBarData>
            <commandBarData guid="FileBar"><item guidRef="MenuFile|Open"/></commandBarData>
            <table tableID="MainShortcutKeyTable"/><keySequence itemRef="MenuFile|Open">)" +
         std::string(keys) + "</keySequence>");
    LoadCommandMenus();
    platform::Menu* file = Built("MenuBar|File");
    ASSERT_NE(file, nullptr);
    const std::uint32_t code = CSCKManager::GetSCKey("MenuFile|Open");
    ASSERT_NE(code, 0u);
    // The two bindings have the same modifiers, so their codes differ by the letter alone and O
    // comes before P. The table is ordered by code, which makes its first entry the expected one
    // in both passes.
    EXPECT_EQ(code, CSCKManager::CurrentTable()->begin()->first) << "the lowest code of the two";
    EXPECT_EQ(file->itemCommand(1), 'O');
  }
}

// A palette number leads to a key, and the key to a menu if the loaded bars built one. Here 28
// finds Layers, while 17 and 228, which do have menus in the shipped bars, give null because these
// bars lack them.
TEST_F(CommandBarMenusTest, PaletteMenusByNumber) {
  Read(kBars);
  LoadCommandMenus();
  const struct {
    short palette;
    bool hasMenu;
  } cases[] = {{28, true}, {17, false}, {20, false}, {0, false}, {228, false}};
  for (const auto& c : cases) EXPECT_EQ(GetPaletteMenuHandle(c.palette) != nullptr, c.hasMenu) << c.palette;
  EXPECT_EQ(GetPaletteMenuHandle(28), Built("MenuPalettes|Layers"));
  // The key is found from the number alone; no menu for this palette has been built here.
  EXPECT_STREQ(PaletteMenuKey(226), "MenuPalettes|Selection_Portfolio");
}

TEST_F(CommandBarMenusTest, BarsSwitchAndDisableAsAWhole) {
  // The extra submenu opens PageBar, which Submenu|Page opens too. Two flyouts may share a bar as
  // long as neither lies inside that bar.
  Read(kBars + std::string(R"(<itemData guid="Submenu|Brush_Creator" flyoutBarRef="PageBar"/>
      <commandBarData guid="BrushCreatorMenuBar"><item guidRef="Submenu|Brush_Creator"/></commandBarData>)"));
  LoadCommandMenus();
  // Builds the second bar's menus without showing them: the creator menu exists below but is not
  // in the bar.
  InsertContainer("BrushCreatorMenuBar", false, false);
  platform::Menu* file = Built("MenuBar|File");
  platform::Menu* creator = Built("Submenu|Brush_Creator");
  ASSERT_TRUE(file && creator);
  EXPECT_FALSE(InBar(creator));

  // Disabling goes by container. It reaches the application menu, although that never stands in
  // the bar, and leaves Layers alone because Layers belongs to PaletteMenus.
  UpdateContainer("MainTessaryMenuBar", false);
  EXPECT_FALSE(file->enabled());
  EXPECT_FALSE(Built("MenuFile|Tessary_Menu")->enabled());
  EXPECT_TRUE(Built("MenuPalettes|Layers")->enabled());
  EXPECT_EQ(g_menuMap.count("MenuBar|NoRecord"), 0u);  // the update makes no empty records
  UpdateContainer("MainTessaryMenuBar", true);
  EXPECT_TRUE(file->enabled());

  // The old bar is taken out before the new one goes in, so the menus of the two never stand side
  // by side.
  RemoveMenuBar("MainTessaryMenuBar");
  AddMenuBar("BrushCreatorMenuBar");
  EXPECT_FALSE(InBar(file));
  EXPECT_TRUE(InBar(creator));
  // The id still leads to the same object, so a menu pointer or id held elsewhere stays good
  // across a switch of bars.
  EXPECT_EQ(platform::MenuList::instance().find(file->id()), file);  // kept, not rebuilt

  RemoveMenuBar("BrushCreatorMenuBar");
  AddMenuBar("MainTessaryMenuBar");
  EXPECT_TRUE(InBar(file));
  // Putting the bar back goes by the same rule as the first load: the application menu is passed
  // over again.
  EXPECT_FALSE(InBar(Built("MenuFile|Tessary_Menu")));
  AddMenuBar("NoSuchBar");  // nothing
}

// Filling a bar fills the bars its items open, so a flyout back into a bar still being filled
// would never come to an end. It is left out and noted instead.
TEST_F(CommandBarMenusTest, AFlyoutBackIntoABarBeingFilledIsSkippedAndReported) {
  // In the first case bar A holds an item that opens A. In the second A opens B and B opens A, so
  // the way back is found only one level further down.
  const struct {
    const char* name;
    const char* bars;
  } cases[] = {
      {"itself",
       R"(<itemData guid="MenuBar|Loop" flyoutBarRef="A"/><itemData guid="Submenu|A" flyoutBarRef="A"/>
          <commandBarData guid="MainTessaryMenuBar"><item guidRef="MenuBar|Loop"/></commandBarData>
          <commandBarData guid="A"><item guidRef="Submenu|A"/></commandBarData>)"},
      {"through another bar",
       R"(<itemData guid="MenuBar|Loop" flyoutBarRef="A"/><itemData guid="Submenu|A" flyoutBarRef="B"/>
          <itemData guid="Submenu|B" flyoutBarRef="A"/>
          <commandBarData guid="MainTessaryMenuBar"><item guidRef="MenuBar|Loop"/></commandBarData>
          <commandBarData guid="A"><item guidRef="Submenu|A"/></commandBarData>
          <commandBarData guid="B"><item guidRef="Submenu|B"/></commandBarData>)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases use the same keys with different flyouts, so each starts from empty tables.
    ResetCommandMenus();
    CSCKManager::ResetInstance();
    Read(c.bars);
    InsertContainer("MainTessaryMenuBar", true, false);
    // Exactly one report for one loop. The ASSERT also guards the access to element 0 on the next
    // line.
    ASSERT_EQ(SkippedMenuCycles().size(), 1u);
    // A search for the prefix at position 0 only, in other words "starts with". Bar A is the one
    // entered again in both cases; the text after it may differ.
    EXPECT_EQ(SkippedMenuCycles()[0].rfind("A inside ", 0), 0u);
    ASSERT_NE(Built("MenuBar|Loop"), nullptr);
    // Only the contents of the looping flyout are skipped. The item that would open it keeps its
    // place in the menu.
    EXPECT_EQ(Built("MenuBar|Loop")->itemCount(), 1);
  }
}

// Runs the same load on the shipped tables instead of a short text, so it fails when an edit to
// those tables drops a menu, adds a loop or loses a shortcut.
TEST_F(CommandBarMenusTest, TheShippedBarsGiveTheMenuBar) {
  ScopedShippedShortcuts shipped;
  LoadCommandMenus();
  EXPECT_TRUE(SkippedMenuCycles().empty());
  platform::Menu* file = Built("MenuBar|File");
  platform::Menu* edit = Built("MenuBar|Edit");
  ASSERT_TRUE(file && edit);
  EXPECT_TRUE(InBar(file) && InBar(edit));
  for (short palette : {17, 18, 19, 22, 28, 31, 35, 37, 38, 53, 176, 181, 226, 227, 228})
    EXPECT_NE(GetPaletteMenuHandle(palette), nullptr) << palette;
  // Undo carries its command and its shortcut.
  bool undoFound = false;
  // Menu items are numbered from 1, so the last one is itemCount itself.
  for (short i = 1; i <= edit->itemCount(); ++i)
    if (command_key_of(edit->item(i)) == "MenuEdit|Undo") {
      // The shortcut check sits inside the search and would pass unnoticed if Undo were gone; this
      // flag makes its absence a failure.
      undoFound = true;
      EXPECT_EQ(edit->itemCommand(i), 'Z');
    }
  EXPECT_TRUE(undoFound);
}

// Every item of the shipped menus shows its command's label as the labels' table gives it (in
// UTF-8, the degree sign of the canvas rotations too), and every submenu its item's.
TEST_F(CommandBarMenusTest, TheShippedItemsShowTheirLabels) {
  ScopedShippedShortcuts shipped;
  // The resource folder is global. It is kept here and put back at the end of the test.
  const std::string folder = Framework::BundleResourceFolder();
  // Set before the load, so that the texts put on the menus and those fetched by the label helper
  // come from the same folder.
  Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
  LoadCommandMenus();
  // The label table gives wide text while menus hold UTF-8, so both sides are brought to UTF-8
  // before they are compared.
  const auto label = [](const std::string& key) {
    std::wstring text;
    GetUIItemString(key, text);
    return w_to_utf8(text);
  };
  int items = 0;
  bool degrees = false;
  for (const auto& [key, info] : g_menuMap) {
    // A record may exist without a menu, and then there is no title or item to compare.
    if (!info.menu) continue;
    EXPECT_EQ(info.menu->title(), label(key)) << key;
    for (short i = 1; i <= info.menu->itemCount(); ++i) {
      const std::string command = command_key_of(info.menu->item(i));
      if (command.empty()) continue;
      ++items;
      EXPECT_EQ(info.menu->item(i)->text, label(command)) << command;
      degrees = degrees || info.menu->item(i)->text.find("\xC2\xB0") != std::string::npos;
    }
  }
  // Without a minimum the loops would also pass on an empty menu map, having compared nothing.
  EXPECT_GT(items, 300);
  EXPECT_TRUE(degrees);
  Framework::SetBundleResourceFolder(folder);
  // Comes after the last use of the label helper, which reads the labels.
  UIItemResourceMap::finalize();
}

TEST_F(CommandBarMenusTest, TheLayersPaletteMenuHoldsTheLayerCommandsAndTheThumbnailSizes) {
  ScopedShippedShortcuts shipped;
  LoadCommandMenus();
  platform::Menu* layers = GetPaletteMenuHandle(28);
  ASSERT_NE(layers, nullptr);
  // Separators go in as empty strings, so the comparison covers the grouping of the commands as
  // well as their order.
  std::vector<std::string> keys;
  for (short i = 1; i <= layers->itemCount(); ++i) keys.push_back(command_key_of(layers->item(i)));
  const std::vector<std::string> expected{"MenuLayersPal|New_Layer",
                                          "MenuLayersPal|New_Watercolor_Layer",
                                          "MenuLayersPal|New_Liquid_Ink_Layer",
                                          "MenuLayersPal|Duplicate_Layer",
                                          "MenuLayersPal|Delete_Layer",
                                          "",
                                          "MenuLayersPal|Group",
                                          "MenuLayersPal|Ungroup",
                                          "MenuLayersPal|Collapse",
                                          "",
                                          "MenuLayersPal|Drop",
                                          "MenuLayersPal|Drop_All",
                                          "MenuLayersPal|Drop_and_Select",
                                          "MenuLayersPal|Deselect",
                                          "",
                                          "MenuLayersPal|Move_to_Top",
                                          "MenuLayersPal|Move_Up_One_Layer",
                                          "MenuLayersPal|Move_Down_One_Layer",
                                          "MenuLayersPal|Move_to_Bottom",
                                          "",
                                          "MenuLayersPal|Lock",
                                          "MenuLayersPal|Layer_Attributes",
                                          "MenuLayersPal|Options",
                                          "",
                                          "MenuLayersPal|No_Thumbnail_Layer",
                                          "MenuLayersPal|Small_Thumbnail_Layer",
                                          "MenuLayersPal|Medium_Thumbnail_Layer",
                                          "MenuLayersPal|Large_Thumbnail_Layer"};
  // The whole list is compared, 23 commands and 5 separators, so an item added, dropped or moved
  // in the shipped bar has to be changed here too.
  EXPECT_EQ(keys, expected);
  // Every command of the menu has a row of the command table.
  for (const std::string& key : keys) {
    if (key.empty()) continue;
    SCOPED_TRACE(key);
    UIITEM_DATA* row = find_command_row(key);
    ASSERT_NE(row, nullptr);
  }
}

}  // namespace
