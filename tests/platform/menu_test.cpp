// The menu model: numbered items and their state, and which menus make the bar.

#include "ScratchRoot.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "TestPaths.h"
#include "base/ResourceStore.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"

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
// The first value an item keeps is held apart from the others: each is found, replaced and kept
// only on its own item, whichever place it has, and moves with its item.
TEST(Menu, ItemPropertiesAreKeptPerCreatorAndTag) {
  static const int a = 1, b = 2, c = 3, d = 4;
  struct Set {
    std::uint32_t creator, tag;
    const void* value;
  };
  struct Case {
    const char* what;
    std::vector<Set> sets;
    std::vector<Set> expected;  // looked up afterwards
  };
  const Case cases[] = {
      {"none kept", {}, {{1, 1, nullptr}}},
      {"one", {{1, 1, &a}}, {{1, 1, &a}, {1, 2, nullptr}, {2, 1, nullptr}}},
      {"the first replaced", {{1, 1, &a}, {1, 1, &b}}, {{1, 1, &b}}},
      {"three", {{1, 1, &a}, {1, 2, &b}, {2, 1, &c}}, {{1, 1, &a}, {1, 2, &b}, {2, 1, &c}, {2, 2, nullptr}}},
      {"a later one replaced", {{1, 1, &a}, {1, 2, &b}, {1, 2, &d}}, {{1, 1, &a}, {1, 2, &d}}},
      {"creator 0 and tag 0", {{0, 0, &c}}, {{0, 0, &c}, {0, 1, nullptr}}},
      {"cleared", {{1, 1, &a}, {1, 1, nullptr}}, {{1, 1, nullptr}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    Menu menu(202, "Window");
    menu.appendItem("Other");
    menu.appendItem("Kept");
    for (const Set& set : test.sets) menu.setItemProperty(2, set.creator, set.tag, set.value);
    for (const Set& want : test.expected) {
      EXPECT_EQ(menu.itemProperty(2, want.creator, want.tag), want.value);
      EXPECT_EQ(menu.itemProperty(1, want.creator, want.tag), nullptr);
    }
    // An item put before it moves it down with its values.
    menu.insertItem(1, "Before");
    for (const Set& want : test.expected) EXPECT_EQ(menu.itemProperty(3, want.creator, want.tag), want.value);
    EXPECT_EQ(menu.itemProperty(9, 1, 1), nullptr);
  }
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

// Menus made only when first needed: whatever first reaches one of the lister's ids lists them
// (once, before it acts), other ids and the bar leave them waiting, and listWaiting lists them
// when nothing has asked.
int& listedTimes() {
  static int times = 0;
  return times;
}
void listLateMenus() {
  ++listedTimes();
  MenuList::instance().insert(9101, "Methods", MenuList::Placement::Hierarchical).appendItem("Cover");
  MenuList::instance().insert(9102, "Dabs", MenuList::Placement::Hierarchical);
}

TEST(MenuList, MenusMadeWhenNeededAreListedBeforeTheFirstUseOfTheirIds) {
  const struct {
    const char* what;
    void (*touch)(MenuList& list);
    int listed;
  } cases[] = {
      {"find", [](MenuList& l) { EXPECT_EQ(l.find(9101)->itemCount(), 1); }, 1},
      {"find another id", [](MenuList& l) { EXPECT_EQ(l.find(9103), nullptr); }, 0},
      {"the bar", [](MenuList& l) { l.barMenus(); }, 0},
      {"isHierarchical", [](MenuList& l) { EXPECT_TRUE(l.isHierarchical(9102)); }, 1},
      {"load", [](MenuList& l) { EXPECT_EQ(l.load(9101, MenuList::Placement::Off)->title(), "Methods"); }, 1},
      {"remove", [](MenuList& l) { l.remove(9101); }, 1},
      {"place", [](MenuList& l) { l.place(9102, MenuList::Placement::Off); }, 1},
      // The menu listed first is kept, as when the lister ran at start-up.
      {"insert",
       [](MenuList& l) { EXPECT_EQ(l.insert(9102, "Other", MenuList::Placement::Bar).title(), "Dabs"); }, 1},
      {"adopt",
       [](MenuList& l) {
         EXPECT_NE(l.adopt(std::make_unique<Menu>(9101, "Other"), MenuList::Placement::Bar), nullptr);
       },
       1},
      {"when there is time", [](MenuList& l) { l.listWaiting(); }, 1},
  };
  MenuList& list = MenuList::instance();
  for (const auto& c : cases) {
    listedTimes() = 0;
    list.listWhenNeeded({9105}, listLateMenus);
    list.listWhenNeeded({9101, 9102}, listLateMenus);  // given again: the new ids
    EXPECT_TRUE(list.listerWaiting(listLateMenus)) << c.what;
    c.touch(list);
    EXPECT_EQ(listedTimes(), c.listed) << c.what;
    EXPECT_EQ(list.listerWaiting(listLateMenus), c.listed == 0) << c.what;
    list.find(9101);
    list.find(9102);
    EXPECT_EQ(listedTimes(), 1) << c.what << ": listed once";
    for (short id : {9101, 9102}) list.remove(id);
  }
  EXPECT_FALSE(list.listerWaiting(listLateMenus));
}

// Menus read from a resource file: the build's round-trip file holds menu 207, and a scratch
// file holds a damaged one as menu 208.
class StoredMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& store = platform::ResourceStore::Instance();
    compiled_ = store.OpenFile(BinaryDir() + "/tests/rescomp/roundtrip.rsrc", platform::kResPermRead);
    ASSERT_GT(compiled_, 0) << store.LastError();
    platform::ResourceFileImage image;
    image.entries.push_back({platform::MakeResType("MENU"), 208, 0, std::nullopt, {0, 1, 0, 3, 'M'}});
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(platform::SerializeResourceFile(image, bytes), platform::kResOK);
    path_ = ScratchRoot() / ("menu-test-" + std::to_string(::getpid()) + ".rsrc");
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    damaged_ = store.OpenFile(path_.string(), platform::kResPermRead);
    ASSERT_GT(damaged_, 0) << store.LastError();
  }
  void TearDown() override {
    for (short id : {207, 208}) MenuList::instance().remove(id);
    auto& store = platform::ResourceStore::Instance();
    if (damaged_ > 0) store.CloseFile(damaged_);
    if (compiled_ > 0) store.CloseFile(compiled_);
    std::filesystem::remove(path_);
  }
  std::int16_t compiled_ = -1, damaged_ = -1;
  std::filesystem::path path_;
};

TEST_F(StoredMenus, ItemsKeysSeparatorsAndSubmenusComeFromTheResource) {
  MenuList& list = MenuList::instance();
  Menu* menu = list.load(207, MenuList::Placement::Hierarchical);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->title(), "Tools");
  EXPECT_TRUE(list.isHierarchical(207));
  ASSERT_EQ(menu->itemCount(), 5);
  struct Expected {
    const char* text;
    bool enabled;
    char command;
    std::uint8_t modifiers;
    short submenu;
  };
  const Expected expected[] = {
      {"Brush", true, 'B', 0, 0},
      {"Eraser", true, 'E', platform::kMenuShiftModifier | platform::kMenuOptionModifier, 0},
      {"-", false, 0, 0, 0},
      {"Locked", false, 0, 0, 0},
      {"More", true, platform::kSubmenuCommand, 0, 208},
  };
  for (short i = 1; i <= 5; ++i) {
    const Expected& e = expected[i - 1];
    const platform::MenuItem& item = *menu->item(i);
    EXPECT_EQ(item.text, e.text) << i;
    EXPECT_EQ(item.enabled, e.enabled) << i;
    EXPECT_EQ(item.commandChar, e.command) << i;
    EXPECT_EQ(item.shortcutModifiers, e.modifiers) << i;
    EXPECT_EQ(platform::submenuIdOf(item), e.submenu) << i;
    EXPECT_FALSE(item.checked) << i;
  }
  EXPECT_TRUE(platform::isMenuSeparator(*menu->item(3)));
  // Loaded once: a second load is the listed menu, with what the program changed in it.
  menu->appendItem("Added");
  EXPECT_EQ(list.load(207, MenuList::Placement::Bar), menu);
  EXPECT_EQ(menu->itemCount(), 6);
  EXPECT_TRUE(list.isHierarchical(207));
}

TEST_F(StoredMenus, MissingOrDamagedMenusAreNotListed) {
  MenuList& list = MenuList::instance();
  EXPECT_EQ(list.load(209, MenuList::Placement::Off), nullptr);
  EXPECT_EQ(list.load(208, MenuList::Placement::Off), nullptr);  // its title runs past the end
  EXPECT_EQ(list.find(208), nullptr);
  EXPECT_EQ(list.find(209), nullptr);
  // A menu the program made is found whether or not the resources hold one.
  Menu& made = list.insert(208, "Made", MenuList::Placement::Off);
  EXPECT_EQ(list.load(208, MenuList::Placement::Off), &made);
}

}  // namespace
