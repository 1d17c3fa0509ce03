// The shortcut-key manager: command items, command bars and key tables read from their
// description files, and the key lookups the key path and the menus make.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ShortcutTestSupport.h"
#include "TempDataHome.h"
#include "app/core/CommandsShortcuts.h"
#include "app/menus/CommandsTable.h"
#include "platform/UserDefaults.h"

namespace {

class ShortcutManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { CSCKManager::ResetInstance(); }
  void TearDown() override { CSCKManager::ResetInstance(); }
  TempDataHome home;  // the alert log and the user defaults of the case's own
  static bool Read(const std::string& text, const std::string& name = "test.xml") {
    return CSCKManager::ReadSCKTables("<root>" + text + "</root>", name);
  }
  // The key code one key element binds in a fresh table.
  static std::uint32_t CodeOf(const std::string& key) {
    CSCKManager::ResetInstance();
    EXPECT_TRUE(
        Read("<table tableID=\"t\"/><keySequence itemRef=\"MenuFile|Quit\">" + key + "</keySequence>"));
    return CSCKManager::GetSCKey("MenuFile|Quit");
  }
};

TEST_F(ShortcutManagerTest, KeyElementsFormKeyCodes) {
  const struct {
    const char* key;
    std::uint32_t code;
  } cases[] = {
      {"<key>VK_SPACE</key>", 0x3120},
      {"<key cmd=\"true\">a</key>", 0x01000061},
      {"<key>A</key>", 0x41},  // not the key code of "a": a key press gives the lower case
      {"<key>a</key>", 0x61},
      {"<key cmd=\"true\" shift=\"true\" alt=\"true\" ctrl=\"true\">VK_F1</key>", 0x1B007A10},
      {"<key>VK_UP</key>", 0x7E1E},
      {"<key shift=\"true\">VK_LEFT</key>", 0x02007B1C},
      {"<key cmd=\"true\">VK_NOSUCHKEY</key>", 0x01000000},  // the modifiers alone
      {"<key cmd=\"TRUE\">q</key>", 0x71},                   // only "true" is true
      {"<key cmd=\"true\"></key>", 0x01000000},
  };
  for (const auto& c : cases) EXPECT_EQ(CodeOf(c.key), c.code) << c.key;
  // Without modifiers an unknown name binds key code 0, which no key press forms.
  CSCKManager::ResetInstance();
  EXPECT_TRUE(
      Read("<table tableID=\"t\"/><keySequence itemRef=\"MenuFile|Quit\"><key>VK_NONE</key></keySequence>"));
  EXPECT_EQ(CSCKManager::GetSCKGuid(0), "MenuFile|Quit");
}

TEST_F(ShortcutManagerTest, TheFirstBindingOfAKeyWinsAndACommandShowsItsLowestKey) {
  ASSERT_TRUE(
      Read("<table tableID=\"Main\"/>"
           "<keySequence itemRef=\"MenuEdit|Undo\"><key cmd=\"true\">z</key></keySequence>"
           "<keySequence itemRef=\"MenuEdit|Redo\"><key cmd=\"true\">z</key></keySequence>"
           "<keySequence itemRef=\"MenuEdit|Redo\"><key cmd=\"true\" shift=\"true\">z</key></keySequence>"
           "<keySequence itemRef=\"MenuEdit|Redo\"><key>VK_F4</key></keySequence>"));
  EXPECT_EQ(CSCKManager::GetSCKGuid(0x0100007A), "MenuEdit|Undo");
  EXPECT_EQ(CSCKManager::GetSCKey("MenuEdit|Redo"), 0x7610u);  // F4 is lower than Ctrl+Shift+Z
  EXPECT_EQ(CSCKManager::GetSCKey("MenuFile|Quit"), 0u);
  EXPECT_EQ(CSCKManager::GetSCKGuid(0x71), "");
  EXPECT_EQ(CSCKManager::GetHandler(0x71), nullptr);
  EXPECT_EQ(CSCKManager::GetHandler(0x0100007A), get_handler("MenuEdit|Undo"));
  EXPECT_NE(CSCKManager::GetHandler(0x0100007A), nullptr);
}

TEST_F(ShortcutManagerTest, UpdatingMovesAKeyAddingDoesNot) {
  CSCKManager::NewMap("Main");
  CSCKManager::AddHandler(0x0100007A, "MenuEdit|Undo");
  CSCKManager::AddHandler(0x0100007A, "MenuEdit|Redo");
  EXPECT_EQ(CSCKManager::GetSCKGuid(0x0100007A), "MenuEdit|Undo");
  CSCKManager::UpdateSCK(0x0100007A, "MenuEdit|Redo");
  EXPECT_EQ(CSCKManager::GetSCKGuid(0x0100007A), "MenuEdit|Redo");
  EXPECT_EQ(CSCKManager::GetSCKey("MenuEdit|Undo"), 0u);
  CSCKManager::DeleteKey(0x0100007A);
  EXPECT_EQ(CSCKManager::GetSCKey("MenuEdit|Redo"), 0u);
  CSCKManager::AddHandler(0x71, nullptr);  // nothing to bind
  EXPECT_EQ(CSCKManager::GetSCKGuid(0x71), "");
}

TEST_F(ShortcutManagerTest, TablesAreSwitchedByNameAndAMissingOneServesAsEmpty) {
  CSCKManager::NewMap("Main");
  CSCKManager::AddHandler(0x71, "MenuFile|Quit");
  CSCKManager::NewMap("Creator");
  EXPECT_EQ(CSCKManager::GetSCKGuid(0x71), "");
  CSCKManager::SwitchTable("Main");
  EXPECT_EQ(CSCKManager::GetSCKGuid(0x71), "MenuFile|Quit");
  CSCKManager::SwitchTable("Nowhere");
  EXPECT_EQ(CSCKManager::GetSCKGuid(0x71), "");
  CSCKManager::AddHandler(0x72, "MenuFile|Open");  // kept nowhere
  CSCKManager::UpdateSCK(0x72, "MenuFile|Open");
  EXPECT_EQ(CSCKManager::GetSCKey("MenuFile|Open"), 0u);
  CSCKManager::SwitchTable("Main");
  EXPECT_EQ(CSCKManager::GetSCKey("MenuFile|Open"), 0u);
  CSCKManager::FinalizeSCKManager();  // the tables go, the items stay
  EXPECT_EQ(CSCKManager::GetSCKGuid(0x71), "");
}

TEST_F(ShortcutManagerTest, BarItemsKeepTheirFlagsAndOnlyItemsForThisSystemAndSwitch) {
  std::string problem;
  ASSERT_TRUE(platform::UserDefaults(platform::UserDefaultsPath()).set("ShowExtras", true, problem))
      << problem;
  ASSERT_TRUE(Read(R"(<commandBarData guid="Bar">
      <item guidRef="MenuFile|New"/>
      <item guidRef="MenuFile|(-" customizable="false"/>
      <item guidRef="MenuFile|Open" readonly="true" indent="true"/>
      <item guidRef="MenuFile|Save" customizable="TRUE"/>
      <item guidRef="MenuFile|Print" os="mac"/>
      <item guidRef="MenuFile|Clone" os="windows"/>
      <item guidRef="MenuFile|Place" enable-key="HideExtras"/>
      <item guidRef="MenuFile|Revert" enable-key="ShowExtras"/>
      <item title="Close" indent="true" guidRef="MenuFile|Close" readonly="false"/>
    </commandBarData>)"));
  const BarData* bar = CSCKManager::FindBar("Bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->items,
            (std::vector<std::string>{"MenuFile|New", "MenuFile|(-", "MenuFile|Open", "MenuFile|Save",
                                      "MenuFile|Print", "MenuFile|Revert", "MenuFile|Close"}));
  EXPECT_EQ(bar->notCustomizable, (std::set<std::string>{"MenuFile|(-", "MenuFile|Save"}));
  EXPECT_EQ(bar->readOnly, std::set<std::string>{"MenuFile|Open"});
  // Attributes in any order; one of no meaning is passed over.
  EXPECT_EQ(bar->indented, (std::set<std::string>{"MenuFile|Open", "MenuFile|Close"}));
  EXPECT_EQ(CSCKManager::GetBarList().size(), 1u);
}

TEST_F(ShortcutManagerTest, ItemsAreFoundByTheirWholeReference) {
  ASSERT_TRUE(Read(R"(<itemData guid="MenuWindow|ShowHide_DeformableBristle"/>
      <itemData guid="MenuWindow|ShowHide_Deformable" flyoutBarRef="Sub"/>
      <itemData guid="MenuWindow|ShowHide_DeformableBristle" flyoutBarRef="Second"/>
      <commandBarData guid="Bar"><item guidRef="MenuWindow|ShowHide_DeformableBristle"/></commandBarData>
      <table tableID="t"/>
      <keySequence itemRef="MenuWindow|ShowHide_DeformableBristle"><key>VK_SPACE</key></keySequence>
      <keySequence itemRef="MenuWindow|ShowHide_Deformable"><key>VK_TAB</key></keySequence>)"));
  // 37 characters: a reference cut at 36 would name another command.
  const ItemData* item = CSCKManager::GetItem("MenuWindow|ShowHide_DeformableBristle");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->flyoutBarRef, "");  // the first of its guid
  EXPECT_EQ(CSCKManager::GetItem("MenuWindow|ShowHide_Deformable")->flyoutBarRef, "Sub");
  EXPECT_EQ(CSCKManager::FindBar("Bar")->items,
            std::vector<std::string>{"MenuWindow|ShowHide_DeformableBristle"});
  EXPECT_EQ(CSCKManager::GetSCKGuid(0x3120), "MenuWindow|ShowHide_DeformableBristle");
  EXPECT_EQ(CSCKManager::GetItem("MenuWindow|ShowHide_DeformableBristl"), nullptr);
  // Once items are read, a command the files do not name has no record.
  EXPECT_EQ(CSCKManager::GetItem("MenuFile|Quit"), nullptr);
}

// Many more items than the program ships with: each is still found by its key, and keeps its
// own record, as the index grows.
TEST_F(ShortcutManagerTest, EveryItemOfALongListIsFoundByItsKey) {
  std::string items;
  for (int i = 0; i < 2000; ++i)
    items += "<itemData guid=\"Menu|Command_" + std::to_string(i) + "_of_a_long_list\" flyoutBarRef=\"Bar" +
             std::to_string(i) + "\"/>";
  ASSERT_TRUE(Read(items));
  for (int i = 0; i < 2000; i += 37) {
    const std::string key = "Menu|Command_" + std::to_string(i) + "_of_a_long_list";
    const ItemData* item = CSCKManager::GetItem(key);
    ASSERT_NE(item, nullptr) << key;
    EXPECT_EQ(item->guid, key);
    EXPECT_EQ(item->flyoutBarRef, "Bar" + std::to_string(i));
  }
  EXPECT_EQ(CSCKManager::GetItem("Menu|Command_2000_of_a_long_list"), nullptr);
}

TEST_F(ShortcutManagerTest, UntilTheFilesAreReadEveryCommandHasARecord) {
  ASSERT_NE(CSCKManager::GetItem("MenuFile|Quit"), nullptr);
  EXPECT_EQ(CSCKManager::GetItem("MenuFile|Quit")->guid, "MenuFile|Quit");
  EXPECT_EQ(CSCKManager::GetItem("MenuFile|NoSuchCommand"), nullptr);
}

TEST_F(ShortcutManagerTest, ElementsWithNothingToGoIntoAreLeftOutAndNamed) {
  EXPECT_TRUE(
      Read("<item guidRef=\"MenuFile|New\"/>\n"
           "<keySequence itemRef=\"MenuFile|Quit\"><key cmd=\"true\">q</key></keySequence>\n"
           "<commandBarData guid=\"Bar\"><item guidRef=\"MenuFile|Open\"/></commandBarData>",
           "CommandBars.xml"));
  const std::string& said = CSCKManager::LastProblem();
  EXPECT_NE(said.find("CommandBars.xml, line 1: <item> stands before any <commandBarData>"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("CommandBars.xml, line 2: <keySequence> stands before any <table>"), std::string::npos)
      << said;
  EXPECT_EQ(CSCKManager::FindBar("Bar")->items, std::vector<std::string>{"MenuFile|Open"});
  // A bar of one file does not carry over into the next.
  EXPECT_TRUE(Read("<item guidRef=\"MenuFile|Save\"/>", "Other.xml"));
  EXPECT_EQ(CSCKManager::FindBar("Bar")->items, std::vector<std::string>{"MenuFile|Open"});
}

// Elements and attributes are known by their whole names: one that only begins or ends like a
// known one, or is a part of it, is no such element.
TEST_F(ShortcutManagerTest, NamesThatOnlyLookLikeKnownOnesAreIgnored) {
  EXPECT_TRUE(
      Read("<commandBarData guid=\"Bar\">"
           "<ite guidRef=\"MenuFile|New\"/><items guidRef=\"MenuFile|Open\"/>"
           "<item guidRe=\"MenuFile|Save\"/><item guidRefs=\"MenuFile|Close\"/>"
           "<item guidRef=\"MenuFile|Quit\" indents=\"true\" readonl=\"true\"/>"
           "</commandBarData><commandBarDat guid=\"Other\"/>"
           "<itemDatas guid=\"MenuFile|Cut\"/><itemDat guid=\"MenuFile|Copy\"/>"
           "<itemData gui=\"MenuFile|Paste\"/>"
           "<tables tableID=\"t\"/><table tableId=\"u\"/><table tableID=\"keys\"/>"
           "<keySequenc itemRef=\"MenuFile|New\"><key>n</key></keySequenc>"
           "<keySequence itemRef=\"MenuFile|Quit\"><keys>x</keys><key cmds=\"true\">q</key></keySequence>"));
  const BarData* bar = CSCKManager::FindBar("Bar");
  ASSERT_NE(bar, nullptr);
  // An item without a known reference keeps the one before it, as an attribute left out would.
  EXPECT_EQ(bar->items, (std::vector<std::string>{"", "", "MenuFile|Quit"}));
  EXPECT_TRUE(bar->indented.empty());
  EXPECT_TRUE(bar->readOnly.empty());
  EXPECT_EQ(CSCKManager::FindBar("Other"), nullptr);
  EXPECT_EQ(CSCKManager::GetBarList().size(), 1u);
  EXPECT_EQ(CSCKManager::GetItem("MenuFile|Cut"), nullptr);
  EXPECT_EQ(CSCKManager::GetItem("MenuFile|Copy"), nullptr);
  EXPECT_NE(CSCKManager::GetItem(""), nullptr);  // the item whose guid went unread
  EXPECT_EQ(CSCKManager::CurrentTableName(), "keys");
  EXPECT_EQ(CSCKManager::GetSCKey("MenuFile|New"), 0u);
  EXPECT_EQ(CSCKManager::GetSCKey("MenuFile|Quit"), std::uint32_t('q'));
}

TEST_F(ShortcutManagerTest, ADamagedFileFailsNamingFileAndLineAndKeepsWhatWasRead) {
  EXPECT_FALSE(CSCKManager::ReadSCKTables(
      "<commandBars>\n<commandBarData guid=\"Bar\">\n<item guidRef=\"MenuFile|New\"/>\n</commandBar>\n",
      "CommandBars.xml"));
  EXPECT_NE(CSCKManager::LastProblem().find("CommandBars.xml, line 4: mismatched tag"), std::string::npos)
      << CSCKManager::LastProblem();
  EXPECT_FALSE(CSCKManager::ReadSCKTables("", "Empty.xml"));
  EXPECT_NE(CSCKManager::LastProblem().find("Empty.xml, line 1"), std::string::npos);
  // Longer than one block of the reader.
  std::string many = "<table tableID=\"t\"/>";
  for (int i = 0; i < 400; ++i)
    many += "<keySequence itemRef=\"MenuFile|Quit\"><key>VK_F" + std::to_string(1 + i % 12) +
            "</key></keySequence>";
  EXPECT_TRUE(Read(many));
  EXPECT_EQ(CSCKManager::GetSCKGuid(0x7A10), "MenuFile|Quit");
}

// The quick reader and the full parser leave the manager alike: the shipped files, and small
// files with references, attributes in any order, elements out of place and damage.
TEST_F(ShortcutManagerTest, TheQuickReaderLeavesTheManagerAsTheFullParserDoes) {
  using Files = std::vector<std::pair<std::string, std::string>>;
  Files shipped;
  for (const char* name : {"ItemData.xml", "CommandBars.xml", "ShortcutKeyTable.xml"})
    shipped.emplace_back(name, ShippedDescription(name));
  const Files cases[] = {
      shipped,
      {{"bars.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- bars -->\n<commandBars>\n"
        "<item guidRef=\"MenuFile|Open\"/>\n"  // before any bar: left out, naming its line
        "<commandBarData guid=\"A&amp;B\">\n"
        "  <item indent=\"true\" readonly=\"true\" customizable=\"false\" guidRef=\"MenuFile|New\"/>\n"
        "  <item guidRef=\"MenuFile|Save\"\n        os=\"nosuchos\"/>\n"
        "  <item guidRef='MenuFile|&#81;uit'></item>\n"
        "</commandBarData>\n</commandBars>\n"},
       {"keys.xml",
        "<tables><keySequence itemRef=\"MenuFile|New\"><key>n</key></keySequence>\n"
        "<table tableID=\"t\"/><keySequence itemRef=\"MenuFile|New\"><key ctrl=\"true\" "
        "cmd=\"true\">&#110;</key>"
        "</keySequence><keySequence itemRef=\"MenuFile|Quit\"><key>VK_F1</key></keySequence></tables>"}},
      {{"damaged.xml",
        "<commandBars>\n<commandBarData guid=\"Bar\">\n<item guidRef=\"MenuFile|New\"/>\n</commandBar>\n"}},
      {{"entity.xml", "<commandBars><commandBarData guid=\"&nbsp;\"/></commandBars>"}},
  };
  for (const Files& files : cases) {
    std::vector<std::string> quick, full;
    for (auto* read : {&CSCKManager::ReadSCKTables, &CSCKManager::ReadSCKTablesFully}) {
      CSCKManager::ResetInstance();
      const std::size_t said = CSCKManager::LastProblem().size();  // what earlier reads said stays
      bool ok = true;
      for (const auto& [name, text] : files) ok = read(text, name) && ok;
      std::vector<std::string>& snapshot = read == &CSCKManager::ReadSCKTables ? quick : full;
      snapshot = ManagerSnapshot();
      std::string saidNow = CSCKManager::LastProblem().substr(said);
      if (!saidNow.empty() && saidNow.front() == '\n') saidNow.erase(0, 1);  // the joint to earlier words
      snapshot.push_back("said " + saidNow);
      snapshot.push_back(ok ? "read" : "failed");
    }
    EXPECT_EQ(quick, full) << files.front().first;
    EXPECT_GT(quick.size(), 2u) << files.front().first;
  }
}

// The files that ship: every command has an item and stands in one bar; the key tables bind the
// shortcuts the program promises.
TEST_F(ShortcutManagerTest, TheShippedFilesPlaceEveryCommandOnceAndBindItsShortcuts) {
  ScopedShippedShortcuts shipped;
  std::map<std::string, int> placed;
  for (const BarData* bar : CSCKManager::GetBarList())
    for (const std::string& key : bar->items) ++placed[key];
  // Open Recent stands in no bar: the recent documents' items, put into their submenu at start-up,
  // carry it; so do the custom palettes' items of the Custom Palette submenu for the command that
  // shows and hides one.
  const std::set<std::string> carriedByListedItems = {"MenuFile|OpenRecent",
                                                      "MenuWindow|ToggleCustomPalette"};
  for (const UIITEM_DATA& row : g_itemData) {
    EXPECT_NE(CSCKManager::GetItem(row.key), nullptr) << row.key;
    EXPECT_EQ(placed[row.key], carriedByListedItems.contains(row.key) ? 0 : 1) << row.key;
  }
  EXPECT_EQ(placed["MenuFile|Recent"], 1);
  // Every flyout names a bar, and the menu bar's menus are File to Help.
  for (const BarData* bar : CSCKManager::GetBarList())
    for (const std::string& key : bar->items) {
      const ItemData* item = CSCKManager::GetItem(key);
      if (!item || item->flyoutBarRef.empty()) continue;
      EXPECT_NE(CSCKManager::FindBar(item->flyoutBarRef), nullptr) << key;
    }
  const BarData* menus = CSCKManager::FindBar("MainTessaryMenuBar");
  ASSERT_NE(menus, nullptr);
  EXPECT_EQ(menus->items.front(), "MenuBar|File");
  EXPECT_EQ(menus->items.back(), "MenuBar|Help");
  EXPECT_EQ(CSCKManager::FindBar("MenuFile")->items.back(), "MenuFile|Quit");
  for (const char* bar : {"PaletteMenus", "BrushCreatorMenuBar", "Toolbox", "MenuOtherMenuBar"})
    EXPECT_NE(CSCKManager::FindBar(bar), nullptr) << bar;
  // The palettes' menus, the brush selector bar's last.
  EXPECT_EQ(CSCKManager::FindBar("PaletteMenus")->items.size(), 16u);
  EXPECT_EQ(CSCKManager::FindBar("PaletteMenus")->items.back(), "MenuPalettes|Brush_Palette");

  EXPECT_EQ(CSCKManager::CurrentTableName(), "MainShortcutKeyTable");
  const struct {
    std::uint32_t code;
    const char* command;
  } keys[] = {
      {0x0100006E, "MenuFile|New"},
      {0x0100006F, "MenuFile|Open"},
      {0x01000073, "MenuFile|Save"},
      {0x03000073, "MenuFile|Save_As"},
      {0x01000077, "MenuFile|Close"},
      {0x01000071, "MenuFile|Quit"},
      {0x0100007A, "MenuEdit|Undo"},
      {0x0300007A, "MenuEdit|Redo"},
      {0x01000078, "MenuEdit|Cut"},
      {0x01000063, "MenuEdit|Copy"},
      {0x01000076, "MenuEdit|Paste"},
      {0x01000061, "MenuSelect|All"},
      {0x01000064, "MenuSelect|None"},
      {0x0100003D, "MenuWindow|Zoom_In"},
      {0x0300003D, "MenuWindow|Zoom_In"},
      {0x0100002D, "MenuWindow|Zoom_Out"},
      {0x2B, "MenuWindow|Zoom_In"},  // the keypad's + and -
      {0x2D, "MenuWindow|Zoom_Out"},
      {0x03000030, "MenuWindow|Zoom_To_Fit"},
      {0x09000030, "MenuOther|Zoom_to_Actual_Pixels"},
      {0x5B, "MenuOther|Decrease_Brush_Size"},
      {0x5D, "MenuOther|Increase_Brush_Size"},
      {0x0200005B, "MenuOther|Decrease_Brush_Size_By10"},
      {0x0200005D, "MenuOther|Increase_Brush_Size_By10"},
      {0x01000031, "MenuOther|Set_Opacity_to_10%"},
      {0x01000039, "MenuOther|Set_Opacity_to_90%"},
      {0x01000030, "MenuOther|Set_Opacity_to_100%"},
      // The arrow keys nudge a step, with Shift ten; Delete and Backspace delete.
      {0x7B1C, "MenuOther|Nudge_Selection_Left"},
      {0x7C1D, "MenuOther|Nudge_Selection_Right"},
      {0x7E1E, "MenuOther|Nudge_Selection_Up"},
      {0x7D1F, "MenuOther|Nudge_Selection_Down"},
      {0x02007B1C, "MenuOther|Move_Selection_Left"},
      {0x02007C1D, "MenuOther|Move_Selection_Right"},
      {0x02007E1E, "MenuOther|Move_Selection_Up"},
      {0x02007D1F, "MenuOther|Move_Selection_Down"},
      {0x757F, "MenuOther|Delete_SelectionNode"},
      {0x3308, "MenuOther|Delete_SelectionNode"},
  };
  for (const auto& k : keys) EXPECT_EQ(CSCKManager::GetSCKGuid(k.code), k.command) << std::hex << k.code;
  // Unmodified letters are left to the tools; fifteen of them pick one, and Shift with O, M and U
  // the other tool of that pair.
  const std::pair<char, const char*> toolLetters[] = {
      {'h', "Toolbox|Grabber"},      {'z', "Toolbox|Magnifier"},
      {'r', "Toolbox|Rotate_Page"},  {'b', "Toolbox|Brush"},
      {'v', "Toolbox|Brush_Line"},   {'e', "Toolbox|Eraser"},
      {'s', "Toolbox|Rubber_Stamp"}, {'c', "Toolbox|Cloner"},
      {'o', "Toolbox|Dodge"},        {'m', "Toolbox|Rectangular_Selection"},
      {'w', "Toolbox|Magic_Wand"},   {'u', "Toolbox|Rectangular_Shape"},
      {'t', "Toolbox|Text"},         {'k', "Toolbox|Paint_Bucket"},
      {'l', "Toolbox|Lasso"}};
  const std::pair<char, const char*> shiftedToolLetters[] = {
      {'o', "Toolbox|Burn"}, {'m', "Toolbox|Oval_Selection"}, {'u', "Toolbox|Oval_Shape"}};
  for (char c = 'a'; c <= 'z'; ++c) {
    std::string expected, shifted;
    for (const auto& [letter, command] : toolLetters)
      if (letter == c) expected = command;
    for (const auto& [letter, command] : shiftedToolLetters)
      if (letter == c) shifted = command;
    EXPECT_EQ(CSCKManager::GetSCKGuid(std::uint32_t(c)), expected) << c;
    EXPECT_EQ(CSCKManager::GetSCKGuid(0x02000000u | std::uint32_t(c)), shifted) << "Shift+" << c;
  }
}

}  // namespace
