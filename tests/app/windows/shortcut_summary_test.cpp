// How shortcuts read (key names and modifier words), the shortcuts dialog's outlines built from
// the command bars, and the HTML summary written from them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "MenuTestSupport.h"
#include "ScratchRoot.h"
#include "ShortcutTestSupport.h"
#include "TempDataHome.h"
#include "app/core/CommandsShortcuts.h"
#include "app/windows/ShortcutOutline.h"
#include "app/core/ShortcutTexts.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/backends/HeadlessBackend.h"

namespace {

namespace fs = std::filesystem;

std::string Pascal(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class ShortcutSummaryTest : public ::testing::Test {
 protected:
  void SetUp() override { CSCKManager::ResetInstance(); }
  void TearDown() override {
    CSCKManager::ResetInstance();
    for (ShortcutTableKind kind : {kAppMenusTable, kPalMenusTable, kToolboxTable, kOtherTable})
      OutlineOf(kind).clear();
  }
  static void Read(const std::string& text) {
    ASSERT_TRUE(CSCKManager::ReadSCKTables("<root>" + text + "</root>", "bars.xml"))
        << CSCKManager::LastProblem();
  }
  menutest::ShippedStrings strings;
  TempDataHome home;
};

TEST_F(ShortcutSummaryTest, KeyCodesRead) {
  const struct {
    std::uint32_t code;
    const char* words;
    const char* shown;  // the list's column
    const char* key;
  } cases[] = {
      {0x01000061, "Ctrl+A", "Ctrl+A", "A"},
      {0x03000073, "Ctrl+Shift+S", "Ctrl+Shift+S", "S"},
      {0x1B007A10, "Ctrl+Shift+Alt+Super+F1", "Ctrl+Shift+Alt+Super+F1", "F1"},
      {0x6910, "F13", "F13", "F13"},
      {0x3120, "Space", "Space", "Space"},
      {0x0100757F, "Ctrl+Delete", "Ctrl+Delete", "Delete"},
      {0x7E1E, "Up Arrow", "Up Arrow", "Up Arrow"},
      {0x01005510, "Ctrl+", "Ctrl+", ""},                 // a special key without a name
      {0x01000000, "Ctrl+", "                    ", ""},  // no character: twenty spaces in the list
      {0, "", "                    ", ""},
  };
  for (const auto& c : cases) {
    unsigned char text[256];
    GetKeyString(c.code, text);
    EXPECT_EQ(Pascal(text), c.words) << std::hex << c.code;
    EXPECT_EQ(GetKeyString(c.code), c.shown) << std::hex << c.code;
    ExpandKeyString(c.code, text);
    EXPECT_EQ(Pascal(text), c.key) << std::hex << c.code;
  }
}

// A menu with a separator, a command the dialog may not change, one it may not list, a submenu
// holding a submenu, a submenu whose bar is empty, and a flyout back into its own bar.
constexpr const char* kBars = R"(
  <itemData guid="MenuBar|File" flyoutBarRef="FileBar"/>
  <itemData guid="MenuFile|Open"/><itemData guid="MenuFile|Quit"/><itemData guid="MenuFile|Hidden"/>
  <itemData guid="Submenu|Page" flyoutBarRef="PageBar"/><itemData guid="MenuPage|New_Page"/>
  <itemData guid="Submenu|Deep" flyoutBarRef="DeepBar"/><itemData guid="MenuDeep|Inner"/>
  <itemData guid="Submenu|Empty" flyoutBarRef="EmptyBar"/>
  <itemData guid="Submenu|Loop" flyoutBarRef="FileBar"/>
  <itemData guid="Toolbox|Brush" flyoutBarRef="PageBar"/><itemData guid="Toolbox|Eraser"/>
  <commandBarData guid="MainTessaryMenuBar"><item guidRef="MenuBar|File"/><item guidRef="MenuBar|Unknown"/></commandBarData>
  <commandBarData guid="FileBar">
    <item guidRef="MenuFile|Open"/><item guidRef="MenuFile|(-"/>
    <item guidRef="MenuFile|Hidden" customizable="false"/><item guidRef="Submenu|Page"/>
    <item guidRef="Submenu|Empty"/><item guidRef="Submenu|Loop"/>
    <item guidRef="MenuFile|Quit" readonly="true" indent="true"/>
  </commandBarData>
  <commandBarData guid="PageBar"><item guidRef="MenuPage|New_Page"/><item guidRef="Submenu|Deep"/></commandBarData>
  <commandBarData guid="DeepBar"><item guidRef="MenuDeep|Inner"/></commandBarData>
  <commandBarData guid="EmptyBar"></commandBarData>
  <commandBarData guid="Toolbox"><item guidRef="Toolbox|Brush"/><item guidRef="Toolbox|Eraser"/></commandBarData>
  <table tableID="MainShortcutKeyTable"/>
  <keySequence itemRef="MenuFile|Open"><key cmd="true">o</key></keySequence>
  <keySequence itemRef="MenuFile|Open"><key>VK_F2</key></keySequence>
  <keySequence itemRef="MenuPage|New_Page"><key cmd="true" shift="true">n</key></keySequence>
  <keySequence itemRef="MenuDeep|Inner"><key cmd="true">i</key></keySequence>
  <keySequence itemRef="Toolbox|Eraser"><key>e</key></keySequence>)";

TEST_F(ShortcutSummaryTest, OutlinesFollowTheBars) {
  Read(kBars);
  BuildShortcutOutlines();
  const ShortcutOutline expected = {
      {1, {"MenuBar|File", true, 0, 0, false, false}}, {2, {"MenuFile|Open", false, 1, 1, false, false}},
      {3, {"Submenu|Page", true, 1, 1, false, false}}, {4, {"MenuPage|New_Page", false, 3, 2, false, false}},
      {5, {"Submenu|Deep", true, 3, 2, false, false}}, {6, {"MenuDeep|Inner", false, 5, 3, false, false}},
      {7, {"Submenu|Loop", true, 1, 1, false, false}},  // its bar is not walked again
      {8, {"MenuFile|Quit", false, 1, 1, true, true}},
  };
  EXPECT_EQ(g_AppMenus, expected);
  EXPECT_EQ(g_Toolbox.size(), 5u);
  EXPECT_TRUE(g_Other.empty());
  // Built again, the outline holds no rows of an earlier, longer build.
  g_AppMenus[40] = {"Stale", false, 0, 0, false, false};
  InitData("MainTessaryMenuBar", g_AppMenus);
  EXPECT_EQ(g_AppMenus, expected);
}

TEST_F(ShortcutSummaryTest, TheSummaryListsWhatItShould) {
  Read(kBars);
  BuildShortcutOutlines();
  const std::string page = ShortcutSummaryHtml();
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_EQ(Count(page, "<table>"), Count(page, "</table>"));
  EXPECT_EQ(Count(page, "<tr>"), Count(page, "</tr>"));
  EXPECT_EQ(Count(page, "<h2>"), 4u);
  EXPECT_NE(page.find(">F2<"), std::string::npos);  // the lower of Open's two keys
  EXPECT_EQ(page.find("Ctrl+O"), std::string::npos);
  EXPECT_NE(page.find("Ctrl+Shift+N"), std::string::npos);        // level 2
  EXPECT_EQ(page.find("Ctrl+I"), std::string::npos);              // level 3 is left out
  EXPECT_NE(page.find("&nbsp;&nbsp;&nbsp;"), std::string::npos);  // the indented Quit
  EXPECT_NE(page.find(">E<"), std::string::npos);                 // the toolbox's top row
  // The toolbox lists its top rows only: Brush's submenu rows are not repeated there.
  const std::size_t toolbox = page.find("Toolbox</h2>");
  ASSERT_NE(toolbox, std::string::npos);
  EXPECT_EQ(Count(page.substr(toolbox), "<tr><td>"), 2u);
}

TEST_F(ShortcutSummaryTest, TheSummaryIsWrittenWhereTheUserSays) {
  ScopedShippedShortcuts shipped;
  BuildShortcutOutlines();
  std::string folder = (ScratchRoot() / "summary-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  platform::HeadlessBackend backend(100, 100);
  platform::DialogHost host(backend);
  host.setAnswersAutomatically(true);
  platform::DialogHost* const saved = platform::DialogHost::current();
  platform::DialogHost::setCurrent(&host);
  const std::string path = folder + "/Shortcuts.html";
  host.script().push(
      platform::DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, path));
  EXPECT_EQ(HTMLSummary(), 0);
  EXPECT_EQ(HTMLSummary(), 1);  // no answer: cancelled, nothing written
  platform::DialogHost::setCurrent(saved);
  std::ifstream in(path, std::ios::binary);
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(page.find("Ctrl+Z"), std::string::npos);
  EXPECT_EQ(Count(page, "<h2>"), 4u);
  EXPECT_EQ(Count(page, "<table>"), 5u);  // the key words' legend and the four sections
  fs::remove_all(folder);
}

}  // namespace
