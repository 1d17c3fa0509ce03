// The menu model: numbered items and their state, and which menus make the bar.

#include <gtest/gtest.h>

#include "platform/Menu.h"

namespace {

using platform::Menu;
using platform::MenuList;

TEST(Menu, ItemsAreNumberedFromOne) {
  Menu menu(200, "File");
  EXPECT_EQ(menu.appendItem("New"), 1);
  EXPECT_EQ(menu.appendItem("Open"), 2);
  ASSERT_NE(menu.item(2), nullptr);
  EXPECT_EQ(menu.item(2)->text, "Open");
  EXPECT_EQ(menu.item(0), nullptr);
  EXPECT_EQ(menu.item(3), nullptr);
  // A new item is enabled, unchecked, without shortcut.
  EXPECT_TRUE(menu.isItemEnabled(1));
  EXPECT_FALSE(menu.isItemChecked(1));
  EXPECT_EQ(menu.itemCommand(1), 0);
  EXPECT_EQ(menu.itemKeyGlyph(1), 0);
}

TEST(Menu, StateChangesTouchOnlyTheirItem) {
  Menu menu(201, "Edit");
  menu.appendItem("Undo");
  menu.appendItem("Redo");
  menu.disableItem(2);
  menu.checkItem(1, true);
  menu.setItemCommand(1, 'Z');
  menu.setItemKeyGlyph(2, 0x17);
  menu.setItemText(2, "Redo Stroke");
  EXPECT_TRUE(menu.isItemEnabled(1));
  EXPECT_FALSE(menu.isItemEnabled(2));
  EXPECT_TRUE(menu.isItemChecked(1));
  EXPECT_FALSE(menu.isItemChecked(2));
  EXPECT_EQ(menu.itemCommand(1), 'Z');
  EXPECT_EQ(menu.itemCommand(2), 0);
  EXPECT_EQ(menu.itemKeyGlyph(2), 0x17);
  EXPECT_EQ(menu.item(2)->text, "Redo Stroke");
  // Items the menu does not have: ignored, and reported as plain.
  menu.disableItem(9);
  menu.setItemText(-1, "x");
  EXPECT_FALSE(menu.isItemEnabled(9));
  EXPECT_EQ(menu.itemCount(), 2);
}

TEST(MenuList, HierarchicalMenusAreNotOnTheBar) {
  MenuList& list = MenuList::instance();
  Menu& file = list.insert(9001, "File", MenuList::Placement::Bar);
  Menu& hidden = list.insert(9002, " ", MenuList::Placement::Hierarchical);
  Menu& edit = list.insert(9003, "Edit", MenuList::Placement::Bar);
  EXPECT_EQ(&list.insert(9001, "Other", MenuList::Placement::Hierarchical), &file);  // ids are unique
  EXPECT_EQ(file.title(), "File");
  EXPECT_FALSE(list.isHierarchical(9001));
  EXPECT_TRUE(list.isHierarchical(9002));
  std::vector<Menu*> ours;
  for (Menu* m : list.barMenus())
    if (m->id() > 9000) ours.push_back(m);
  EXPECT_EQ(ours, (std::vector<Menu*>{&file, &edit}));
  EXPECT_EQ(list.find(9002), &hidden);
  for (short id : {9001, 9002, 9003}) list.remove(id);
  EXPECT_EQ(list.find(9002), nullptr);
}

}  // namespace
