// File ▸ Import Brush Library… in the running program, answered in the open dialog with an old
// one-file library of two categories with their icons: the library is written to the user's
// brushes and opened on its first category's current variant, and the brush drawer, opened by its
// button, has the imported categories as its tabs and that category's variants as its rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "OldLibraryFiles.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandBarMenus.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "framework/ItemFactory.h"
#include "framework/controls/BrushListHooks.h"
#include "framework/mac/MacBrushList.h"
#include "framework/macwindows/MacDrawer.h"
#include "framework/macwindows/MacTabs.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/menus/Menu.h"

namespace {

using namespace inprocess;
using namespace oldlibraryfiles;
using namespace Vonti::Tessary::Framework;

Mac::Drawer* TheDrawer() {
  for (IFrameworkObject* container : ItemFactory::instance()->getContainers())
    if (auto* drawer = dynamic_cast<Mac::Drawer*>(container)) return drawer;
  return nullptr;
}

template <class T>
T* ChildOf(Mac::Drawer* drawer) {
  for (IFrameworkObject* child : drawer->getChildren())
    if (auto* found = dynamic_cast<T*>(child)) return found;
  return nullptr;
}

std::vector<std::string> Keys(const BrushSelectorList& list) {
  std::vector<std::string> keys;
  for (const SelectorCell& cell : list.cells) keys.push_back(cell.key);
  return keys;
}

// The categories the drawer's tabs show, each with whether it has an icon.
std::vector<std::string> DrawerTabs() {
  std::vector<std::string> tabs;
  const BrushListHooks& hooks = brush_list_hooks();
  for (int i = 0; hooks.category_count && i < hooks.category_count(); ++i) {
    BrushCell cell;
    if (hooks.category_cell(i, cell)) tabs.push_back(cell.key + (cell.iconPath.empty() ? "" : " (icon)"));
  }
  return tabs;
}

// The variants the drawer's list shows for the category it shows.
std::vector<std::string> DrawerRows() {
  std::vector<std::string> keys;
  const BrushListHooks& hooks = brush_list_hooks();
  for (int i = 0; hooks.variant_count && i < hooks.variant_count(); ++i) {
    BrushCell cell;
    if (hooks.variant_cell(i, cell)) keys.push_back(cell.key);
  }
  return keys;
}

platform::Surface Area(Program& program, const platform::Rect& r) {
  const platform::Surface screen = program.Screen();
  platform::Surface area(r.width, r.height);
  {
    platform::CairoContext cr(area);
    cairo_set_source_surface(cr, screen.cairoSurface(), -r.x, -r.y);
    cairo_paint(cr);
  }
  return area;
}

constexpr int kTolerance = 40;  // text antialiasing

// A category icon of the tabs' size (30 × 30), as filed: its rectangle, then big-endian ARGB
// pixels, `ink` where `inside` holds and white elsewhere.
std::vector<std::uint8_t> TabIcon(std::uint32_t ink, bool (*inside)(int x, int y)) {
  constexpr int kSide = 30;
  std::vector<std::uint8_t> icon(8, 0);
  icon[5] = kSide, icon[7] = kSide;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const std::uint32_t p = inside(x, y) ? ink : 0xFFFFFFFFu;
      for (int shift = 24; shift >= 0; shift -= 8) icon.push_back(std::uint8_t(p >> shift));
    }
  return icon;
}

TEST(BrushLibraryImportProgram, TheImportedLibraryIsWhatTheDrawerLists) {
  Program program(1440, 900);
  ASSERT_TRUE(program.started) << program.failure;
  Mac::Drawer* drawer = TheDrawer();
  ASSERT_NE(drawer, nullptr);
  auto* tabs = ChildOf<Mac::Tabs>(drawer);
  auto* list = ChildOf<Mac::BrushList>(drawer);
  ASSERT_TRUE(tabs && list);

  // The old library, as its file came: two categories with their icons, five variants, one of
  // them current.
  const std::filesystem::path old = std::filesystem::path(program.home.root()) / "old";
  std::filesystem::create_directories(old);
  const std::string file = (old / "Pastels.brs").string();
  {
    const std::vector<std::uint8_t> bytes = FileBytes({
        Entry("QZVG", 128, Record(6, "Soft Chalk", true), "Chalks"),
        Entry("QZVG", 129, Record(9, "Hard Chalk"), "Chalks"),
        Entry("QZVG", 130, Record(12, "Wide Chalk"), "Chalks"),
        Entry("QZVG", 131, Record(3, "Fine Ink"), "Inks"),
        Entry("QZVG", 132, Record(5, "Wet Ink"), "Inks"),
        // A stick of orange chalk across, a drop of blue ink.
        Entry("QZBI", 200, TabIcon(0xFFE07020, [](int x, int y) { return std::abs(x - y) < 5; }), "Chalks"),
        Entry(
            "QZBI", 201,
            TabIcon(0xFF2040C0, [](int x, int y) { return (x - 15) * (x - 15) + (y - 15) * (y - 15) < 100; }),
            "Inks"),
    });
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  platform::Menu* menu = GetMenuInfo("MenuBar|File").menu;
  ASSERT_NE(menu, nullptr);
  const short item = menubar::ItemOf(*menu, "MenuFile|Import_Brush_Library");
  ASSERT_GT(item, 0) << "the File menu has Import Brush Library…";
  UpdateMenuItems(*menu);
  ASSERT_TRUE(menu->isItemEnabled(item));
  program.context.dialogs->script().push(
      platform::DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, file));
  do_menu((long(menu->id()) << 16) | item, 0, nullptr);
  program.Settle();

  EXPECT_EQ(std::string(reinterpret_cast<char*>(brush_library_name + 1), brush_library_name[0]),
            "Pastels Brushes");
  EXPECT_EQ(Keys(brush_selector), (std::vector<std::string>{"Chalks", "Inks"}));
  EXPECT_EQ(installed_category, "Chalks");
  EXPECT_EQ(installed_variant, "Soft Chalk") << "the category's current variant";

  // The drawer's button opens it on the imported library.
  const platform::Rect content = platform::contentRect(*drawer->getWindowRef());
  program.Click({content.x + 25, content.y + 23});
  for (int step = 0; step < 100 && drawer->isAnimating(); ++step) program.Wait(kSampleMs);
  program.Settle();
  ASSERT_TRUE(drawer->isOpened());
  EXPECT_EQ(DrawerTabs(), (std::vector<std::string>{"Chalks (icon)", "Inks (icon)"}));
  EXPECT_EQ(tabs->getTabCount(), 2);
  EXPECT_EQ(tabs->getSelectedTab(), 0);
  EXPECT_EQ(DrawerRows(), (std::vector<std::string>{"Hard Chalk", "Soft Chalk", "Wide Chalk"}));
  EXPECT_EQ(list->getRowCount(), 3);
  referencescreens::ExpectLikeReference(Area(program, drawer->getWindowRef()->bounds()),
                                        "brush-drawer-imported-library.png", kTolerance);
}

}  // namespace
