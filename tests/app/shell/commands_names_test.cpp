// The legacy command names (and category names beside them): what the tables hold, exact matching.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/commands/CommandsNames.h"
#include "app/menus/CommandsTable.h"

namespace {

// Walks 0 to highest, the end included, and keeps the numbers no entry of names gives. The result
// comes out in ascending order, so a test can compare it with a sorted list.
std::vector<int> NumbersWithoutName(std::span<const LegacyName> names, int highest) {
  std::set<int> named;
  for (const LegacyName& n : names) named.insert(n.number);
  std::vector<int> missing;
  for (int i = 0; i <= highest; ++i)
    if (!named.count(i)) missing.push_back(i);
  return missing;
}

// A set drops repeats, so a number given by several names counts once: "Toggle Shape Fill" and
// "Toggle Shape Stroke" both give 584 and add one.
std::size_t DistinctNumbers(std::span<const LegacyName> names) {
  std::set<int> numbers;
  for (const LegacyName& n : names) numbers.insert(n.number);
  return numbers.size();
}

std::size_t DistinctNames(std::span<const LegacyName> names) {
  std::set<std::string> unique;
  for (const LegacyName& n : names) unique.insert(n.name);
  return unique.size();
}

TEST(LegacyNames, CommandTable) {
  EXPECT_EQ(legacy_command_names().size(), 819u);
  EXPECT_EQ(DistinctNames(legacy_command_names()), 819u);
  EXPECT_EQ(DistinctNumbers(legacy_command_names()), 810u);
  // 0 to 830 are 831 numbers; less the 21 listed here that leaves 810, the distinct count above,
  // so no entry's number lies outside that range.
  EXPECT_EQ(NumbersWithoutName(legacy_command_names(), 830),
            (std::vector<int>{38,  62,  89,  312, 436, 444, 462, 515, 521, 524, 571,
                              630, 631, 632, 728, 741, 742, 744, 746, 767, 829}));
  // Every name of the table is found, and gives its own number.
  for (const LegacyName& n : legacy_command_names()) EXPECT_EQ(NameToCommand(n.name), n.number) << n.name;
}

TEST(LegacyNames, ExactMatchesOnly) {
  struct Case {
    const char* name;
    int command;
    int category;
  } cases[] = {
      {"Copy", 80, -1},
      {"copy", -1, -1},
      {"Set Brush Size", 340, -1},
      {"Set Brush Size ", -1, -1},
      {" Set Brush Size", -1, -1},
      {"Set Brush", -1, -1},
      {"Toggle Shape Fill", 584, -1},
      {"Toggle Shape Stroke", 584, -1},
      {"Red", -1, 107},
      {"Color Red", -1, 107},
      {"Brush Size", -1, 80},
      {"Clear Scratch Pad", 199, 199},  // a name in both tables
      {"16 x 16 Pixels", 0, -1},
      {"4-Point Tiling", -1, 0},
      {"", -1, -1},
  };
  // Each name goes through both lookups, since it may stand in one table, in both or in neither.
  // Only -1 means not found: 0 is a real answer, as for "16 x 16 Pixels" and "4-Point Tiling".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NameToCommand(c.name), c.command);
    EXPECT_EQ(NameToCategory(c.name), c.category);
  }
  EXPECT_EQ(NameToCommand(nullptr), -1);
}

// "Tool" is also the end of "Mixer Tool" yet has its own answer, 0, so the whole name is compared.
TEST(LegacyNames, RadioButtonDoubleClick) {
  EXPECT_EQ(NameToRadioButtonDoubleClick("Mixer Tool"), 1);
  EXPECT_EQ(NameToRadioButtonDoubleClick("Tool"), 0);
  EXPECT_EQ(NameToRadioButtonDoubleClick("tool"), -1);
  EXPECT_EQ(NameToRadioButtonDoubleClick(""), -1);
}

// Rows whose legacy number no name gives are reached by number only.
TEST(LegacyNames, RowNumbersThatNoNameGives) {
  std::set<int> named;
  for (const LegacyName& n : legacy_command_names()) named.insert(n.number);
  std::set<std::string> unreachable;
  // Rows with 7777 are passed over as having no number of their own. The comparison below fails
  // both when a further row lacks a name and when one of these gains it.
  for (const UIITEM_DATA& row : g_itemData)
    if (row.number != 7777 && !named.count(static_cast<int>(row.number))) unreachable.insert(row.key);
  EXPECT_EQ(unreachable,
            (std::set<std::string>{"MenuFile|Quick_Clone", "MenuMixerPal|Use_Subtractive_Mixing",
                                   "MenuWindow|ShowHide_Restoration", "MenuWindow|SHDivProp",
                                   "MenuWindow|SHLayout_Grid", "MenuWindow|ShowHide_Source_Image",
                                   "MenuWindow|Toggle_Brush_Drawer"}));
}

}  // namespace
