// A fresh legacy menu table for each case, platform menus that go away with the case, and a palette
// button that remembers whether it is enabled.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "app/menus/MenuTable.h"
#include "app/commands/CommandsLabels.h"
#include "framework/BundleResources.h"
#include "framework/IndexString.h"
#include "framework/StringTable.h"
#include "palettes/PaletteObj.h"
#include "platform/menus/Menu.h"

namespace menutest {

// A length-prefixed copy of a C string.
struct PStr {
  unsigned char bytes[256] = {};
  explicit PStr(const std::string& s) {
    bytes[0] = static_cast<unsigned char>(s.size());
    std::memcpy(bytes + 1, s.data(), s.size());
  }
  operator const unsigned char*() const { return bytes; }
  operator unsigned char*() { return bytes; }
};

inline std::string str(const unsigned char* p) {
  return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : "";
}

// The texts the program ships (menu labels, titles, numbered lists) for the life of the object.
class ShippedStrings {
 public:
  ShippedStrings() { Use(BinaryDir() + "/resources"); }
  ~ShippedStrings() { Use(""); }
  ShippedStrings(const ShippedStrings&) = delete;
  ShippedStrings& operator=(const ShippedStrings&) = delete;

 private:
  static void Use(const std::string& folder) {
    Vonti::Tessary::Framework::SetBundleResourceFolder(folder);
    Vonti::Tessary::Framework::String::Table::finalize();
    UIItemResourceMap::finalize();
    SetIndexStringSource(nullptr);
  }
};

class Button : public palettes::palette_obj {
 public:
  void Enable(bool enable, bool) override { enabled = enable; }
  bool enabled = true;
};

class MenuTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = exchange_menu_tables(std::make_unique<MenuTables>()); }
  void TearDown() override {
    exchange_menu_tables(std::move(saved_));
    for (short id : menus_) platform::MenuList::instance().remove(id);
  }
  // A hierarchical menu (never on the bar) with the given item texts.
  platform::Menu& MakeMenu(short id, std::initializer_list<const char*> items) {
    platform::Menu& m =
        platform::MenuList::instance().insert(id, "Test", platform::MenuList::Placement::Hierarchical);
    for (const char* text : items) m.appendItem(text);
    menus_.push_back(id);
    return m;
  }
  static const std::vector<menu_updt_table_item*>& Slots(short category) {
    return menu_tables().categories[category].slots;
  }
  // The categories under which a record of this menu item (or button) is filed.
  static std::vector<int> FiledUnder(const menu_table_item* menu, short item,
                                     const palettes::palette_obj* object) {
    std::vector<int> out;
    for (int c = 0; c < kMenuUpdateCategories; ++c)
      for (menu_updt_table_item* r : Slots(static_cast<short>(c)))
        if (r && r->menu == menu && r->item == item && r->object == object) out.push_back(c);
    return out;
  }

 private:
  ShippedStrings strings_;
  std::unique_ptr<MenuTables> saved_;
  std::vector<short> menus_;
};

// Platform menus of a case, each parsed into the legacy menu table as it is added; `RemoveAll`
// takes them off the menu list again.
class RegisteredMenus {
 public:
  platform::Menu& Add(short id, std::initializer_list<const char*> items) {
    platform::Menu& m =
        platform::MenuList::instance().insert(id, "Test", platform::MenuList::Placement::Hierarchical);
    for (const char* text : items) m.appendItem(text);
    ids_.push_back(id);
    parse_a_menu(&m);
    return m;
  }
  void RemoveAll() {
    for (short id : ids_) platform::MenuList::instance().remove(id);
    ids_.clear();
  }

 private:
  std::vector<short> ids_;
};

}  // namespace menutest
