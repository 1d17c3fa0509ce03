// What the command table shares with the rest of the shell: the shortcut shown
// on a menu item, the key event behind a command, the command labels, the
// current-brush source, and the Quit command through the quit gate.

#include <gtest/gtest.h>

#include "EventBuilders.h"

#include <set>
#include <string>
#include <vector>

#include "TempDataHome.h"
#include "app/commands/CommandsCurrentBrush.h"
#include "app/core/CommandsGeneric.h"
#include "app/commands/CommandsLabels.h"
#include "app/commands/CommandsMenuState.h"
#include "app/menus/CommandsTable.h"
#include "app/core/Prefs.h"
#include "app/base/ShellGlobals.h"
#include "framework/BundleResources.h"
#include "base/Event.h"
#include "platform/menus/Menu.h"
#include "workspace/ContentsManager.h"
#include "TestPaths.h"
#include "app/dialogs/Alerts.h"
#include "framework/IndexString.h"
#include "framework/StringTable.h"
#include "scripting/Playback.h"
#include "app/dialogs/StringTableIds.h"

namespace {

platform::Menu& GlyphMenu() {
  platform::Menu& menu =
      platform::MenuList::instance().insert(3200, "Glyphs", platform::MenuList::Placement::Hierarchical);
  if (menu.itemCount() == 0) menu.appendItem("Item");
  menu.setItemCommand(1, 'Q');
  menu.setItemKeyGlyph(1, 0x55);
  return menu;
}

TEST(MenuCmdGlyph, CharactersGlyphsAndKeysWithoutEither) {
  struct Case {
    long key;
    char command;        // after the call
    std::uint8_t glyph;  // after the call
  } cases[] = {
      {0x0061, 'A', 0},                              // a plain character, upper-cased; the glyph is cleared
      {0x0031, '1', 0},        {0x7A10, 'Q', 0x6F},  // F1: only the glyph
      {0x6910, 'Q', 0x87},                           // F13
      {0x7301, 'Q', 0x18},                           // Home
      {0x7704, 'Q', 0x1A},                           // End
      {0x3120, 'Q', 0x61},                           // Space
      {0x12347E1E, 'Q', 0x68},                       // bits above the low 16 are ignored: up arrow
      {0x1234, 'Q', 0x55},                           // neither: nothing changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    platform::Menu& menu = GlyphMenu();
    SetMenuCmdGlyph(&menu, 1, c.key);
    EXPECT_EQ(menu.itemCommand(1), c.command);
    EXPECT_EQ(menu.itemKeyGlyph(1), c.glyph);
  }
  SetMenuCmdGlyph(nullptr, 1, 0x61);  // no menu: nothing to do
}

// The update of a command that is enabled only on a condition: the modal state and the
// condition each disable the item; without `flag` the item stays as it was.
TEST(UpdateEnabledWhen, TheModalStateAndTheConditionEachDisable) {
  const bool kept_modal = in_modal_menu_state;
  struct Case {
    bool flag, modal, condition, was, enabled;
  } cases[] = {
      {true, false, true, false, true}, {true, false, false, true, false}, {true, true, true, true, false},
      {true, true, false, true, false}, {false, false, false, true, true}, {false, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flag " << c.flag << " modal " << c.modal << " condition "
                                    << c.condition);
    platform::Menu& menu = GlyphMenu();
    if (c.was) menu.enableItem(1);
    else menu.disableItem(1);
    in_modal_menu_state = c.modal;
    CMDUpdateEnabledWhen(CMDUpdateParams{c.flag, 3200, 1, nullptr}, c.condition);
    EXPECT_EQ(menu.isItemEnabled(1), c.enabled);
  }
  in_modal_menu_state = kept_modal;
}

TEST(MenuCmdGlyph, TheGlyphTableHasOneGlyphPerKey) {
  std::set<std::uint16_t> keys;
  std::set<std::uint8_t> glyphs;
  for (const KeyGlyph& g : key_glyphs()) {
    keys.insert(g.key);
    glyphs.insert(g.glyph);
    EXPECT_NE(g.key >> 8, 0) << g.name;  // a glyph key never reads as a plain character
  }
  EXPECT_EQ(key_glyphs().size(), 27u);
  EXPECT_EQ(keys.size(), 27u);
  EXPECT_EQ(glyphs.size(), 27u);
}

TEST(KeyEventFromEvent, SpecialKeysCarryTheirGlyphKey) {
  KeyEvent f1(testevents::Key(platform::kKeyF1, platform::kShift | platform::kCommand));
  EXPECT_EQ(f1.message, 0x7A10u);
  EXPECT_EQ(f1.modifiers, static_cast<std::uint32_t>(platform::kShift | platform::kCommand));
  EXPECT_FALSE(f1.is_auto_key);

  KeyEvent letter(testevents::Key('a', 0, U'A', platform::EventType::AutoKey));
  EXPECT_EQ(letter.message, static_cast<std::uint32_t>('A'));
  EXPECT_TRUE(letter.is_auto_key);

  // The message is what the shortcut glyph code reads.
  platform::Menu& menu = GlyphMenu();
  const KeyEvent left(testevents::Key(platform::kKeyArrowLeft, 0, 0, platform::EventType::AutoKey));
  SetMenuCmdGlyph(&menu, 1, static_cast<long>(left.message));
  EXPECT_EQ(menu.itemKeyGlyph(1), 0x64);
  EXPECT_EQ(KeyEvent().message, 0u);
}

TEST(CommandLabels, EveryCommandHasAnEnglishLabel) {
  Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
  UIItemResourceMap::finalize();  // read from that folder, whatever read the labels before
  std::wstring text;
  EXPECT_FALSE(GetUIItemString("", text));
  ASSERT_TRUE(GetUIItemString("MenuFile|Quit", text));
  EXPECT_EQ(text, L"Quit");
  for (const UIITEM_DATA& row : g_itemData) {
    const std::string key = row.key;
    SCOPED_TRACE(key);
    ASSERT_TRUE(GetUIItemString(key, text));
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find(L'~'), std::wstring::npos);  // not the table's mark of a missing text
    EXPECT_EQ(text.find(L'_'), std::wstring::npos);  // written for people, not a key
  }
  // A key with no label comes back as the table's fallback, still true.
  EXPECT_TRUE(GetUIItemString("MenuFile|No_Such_Item", text));
  EXPECT_NE(text, L"");
  Vonti::Tessary::Framework::SetBundleResourceFolder("");
}

TEST(ScriptingAlerts, EachPlaybackAlertHasAnEnglishText) {
  Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
  Vonti::Tessary::Framework::String::Table::finalize();
  SetIndexStringSource(nullptr);
  for (short id : {kAlertPlaybackNeedsDocument, kAlertPlaybackOpensDocument, kAlertFrameOutputOpensDocument,
                   kAlertPlaybackNestedTooDeep})
    EXPECT_FALSE(EntryText(kMessagesList, id).empty()) << "alert " << id;
  Vonti::Tessary::Framework::SetBundleResourceFolder("");
  Vonti::Tessary::Framework::String::Table::finalize();
}

TEST(CurrentBrush, SettingTellsTheListenersOncePerChange) {
  DataSourceCurrentBrush& source = DataSourceCurrentBrush::getInstance();
  EXPECT_EQ(source.getName(), "current-brush");
  struct Told : Vonti::Tessary::Framework::IDataListener {
    std::vector<short> values;
    void onSourceChanged(const Vonti::Tessary::Framework::IDataSource* s) override {
      values.push_back(static_cast<const DataSourceCurrentBrush*>(s)->getValue());
    }
  } told;
  DataSourceCurrentBrush::setCurrentBrush(kQuillardNoBrush);
  source.registerForChangeNotifications(&told, false);
  DataSourceCurrentBrush::setCurrentBrush(static_cast<eQuillardBrushes>(3));
  DataSourceCurrentBrush::setCurrentBrush(kQuillardNoBrush);
  DataSourceCurrentBrush::setCurrentBrush(kQuillardNoBrush);  // unchanged: nobody is told
  source.unregisterForChangeNotifications(&told);
  EXPECT_EQ(told.values, (std::vector<short>{3, 999}));
  EXPECT_EQ(source.getValue(), 999);
}

class QuitCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ContentsManager::GetInstance().Initialize(-1, kResetNothing), 0);
    load_prefs();
    gDoneTessary = were_done = movie_playing = doing_mosaic = can_quit = false;
    in_modal_menu_state = tearing_off_menu = false;
  }
  void TearDown() override {
    gDoneTessary = were_done = can_quit = movie_playing = doing_mosaic = false;
    in_modal_menu_state = false;
    ContentsManager::finalize();
  }
  TempDataHome home;
};

TEST_F(QuitCommand, QuitRunsThroughTheQuitGateAndSaves) {
  prefs.units = 4;
  // Inside event handling the gate is closed; the command opens it for itself.
  EXPECT_EQ(execute_command("MenuFile|Quit", CMDParams(0, 0, true)), CommandStatus::ran);
  EXPECT_TRUE(gDoneTessary);
  EXPECT_TRUE(were_done);
  ContentsManager::finalize();
  ASSERT_EQ(ContentsManager::GetInstance().Initialize(-1, kResetNothing), 0);
  load_prefs();
  EXPECT_EQ(prefs.units, 4);  // the quit saved the preferences
}

TEST_F(QuitCommand, TheGateStillRefusesWhileAMoviePlays) {
  movie_playing = true;
  EXPECT_EQ(execute_command(266u, CMDParams(0, 0, true)), CommandStatus::ran);
  EXPECT_FALSE(gDoneTessary);
  EXPECT_FALSE(were_done);
}

TEST_F(QuitCommand, AModalDialogKeepsQuitDisabled) {
  in_modal_menu_state = true;
  EXPECT_EQ(execute_command("MenuFile|Exit", CMDParams(0, 0, true)), CommandStatus::disabled);
  EXPECT_FALSE(gDoneTessary);
}

}  // namespace
