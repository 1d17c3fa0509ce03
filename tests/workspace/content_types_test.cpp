// The default names of the content types, on this system and on the other one.

#include <gtest/gtest.h>

#include <string>

#include "ShippedStrings.h"
#include "workspace/ContentsManager.h"

namespace {

// Checks how the contents manager turns a type number and a platform number into a default file
// name. The first two tests hold a ShippedStrings object while they ask for names; the third
// points the resource folder at a missing path instead. That folder and the string table are
// shared by the whole process, so the third test puts both back at its end.
TEST(ContentTypes, DefaultNamesOnBothSystems) {
  ShippedStrings strings;
  const struct Case {
    short type;
    const char* thisSystem;
    const char* otherSystem;
  } cases[] = {
      {1, "Settings.rsrc", "Settings.rsrc"},
      {2, "Print Settings", "Print Settings"},
      {3, "Selections", "Selections.sel"},
      {4, "Gradients", "Gradients"},
      {6, "Looks", "Looks"},
      {7, "Papers", "Papers.pap"},
      {8, "Nozzles", "Nozzles"},
      {9, "Portfolio", "Portfolio.port"},
      {10, "Scripts", "Scripts.scr"},
      {12, "Patterns", "Patterns"},
      {13, "Weaves", "Weaves"},
      {14, "Colors", "Colors.txt"},
      {15, "Brushes", "Brushes"},
      {16, "Brushes", "Brushes"},
      {17, "Presets", "Presets.prs"},
      {18, "Localized Data", "Localized Data"},
      {19, "KodakOP.ini", "KodakOP.ini"},
      {20, "Brush Tracker.xml", "Brush Tracker.xml"},
      {21, "Color Profiles", "Color Profiles"},
      {22, "Templates", "Templates"},
      {23, "Workspace.xml", "Workspace.xml"},
      {24, "UserPrefs.xml", "UserPrefs.xml"},
      {25, "Auto Painting Styles", "Auto Painting Styles"},
      {26, "Smart Stroke Styles", "Smart Stroke Styles"},
      {27, "Custom AP Style.xml", "Custom AP Style.xml"},
      {28, "Tessary Keys.keys", "Tessary Keys.keys"},
  };
  // One string serves all three calls, so each call has to replace the text rather than append to
  // it: type 3 goes from "Selections" to "Selections.sel" and back. A failed call would leave the
  // previous name in place, hence the ASSERT before each comparison.
  for (const Case& c : cases) {
    std::string name;
    ASSERT_TRUE(ContentsManager::GetDefaultFileName(name, c.type, 0)) << c.type;
    EXPECT_EQ(name, c.thisSystem) << c.type;
    ASSERT_TRUE(ContentsManager::GetDefaultFileName(name, c.type, 1)) << c.type;
    EXPECT_EQ(name, c.otherSystem) << c.type;
    // Any platform but 1 names the files of this system.
    ASSERT_TRUE(ContentsManager::GetDefaultFileName(name, c.type, 7)) << c.type;
    EXPECT_EQ(name, c.thisSystem) << c.type;
  }
}

TEST(ContentTypes, ATypeWithoutANameLeavesTheOutputAsItWas) {
  ShippedStrings strings;
  // 5 and 11 are gaps inside the table, 0 and 29 lie just outside its ends, and 200 and -1 are far
  // off or negative.
  for (short type : {0, 5, 11, 29, 200, -1}) {
    std::string name = "kept";
    EXPECT_FALSE(ContentsManager::GetDefaultFileName(name, type)) << type;
    EXPECT_EQ(name, "kept") << type;
  }
}

// Without the string tables the names a user's files already have still hold.
TEST(ContentTypes, NamesHoldWithoutTheStringTables) {
  Vonti::Tessary::Framework::SetBundleResourceFolder("/nonexistent/jotterine-resources");
  Vonti::Tessary::Framework::String::Table::finalize();
  std::string name;
  EXPECT_TRUE(ContentsManager::GetDefaultFileName(name, kContentSettings));
  EXPECT_EQ(name, "Settings.rsrc");
  EXPECT_TRUE(ContentsManager::GetDefaultFileName(name, kContentBrushesFolder));
  EXPECT_EQ(name, "Brushes");
  EXPECT_EQ(ContentsManager::GetUserFolderName(false), "Jotterine");
  EXPECT_EQ(ContentsManager::GetUserFolderName(true), "1.0");
  // The checks above are EXPECTs, which do not leave the test on failure, so this clean-up is
  // still reached.
  Vonti::Tessary::Framework::SetBundleResourceFolder("");
  Vonti::Tessary::Framework::String::Table::finalize();
}

}  // namespace
