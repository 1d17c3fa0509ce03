// The brush selector bar in the running program, used as a user does with clicks at screen
// points: it comes with the open drawer; its category list drops in rows and, chosen from its view
// menu, as a grid of icons, and a pick there switches the category; its variant list drops and,
// chosen from its view menu, shows the strokes of the variants, and a pick switches the brush; its triangle's
// menu offers Load Brush Library…; and the category chosen last is current again at the next start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/Subsystems.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "framework/ItemFactory.h"
#include "framework/macwindows/MacDrawer.h"
#include "materials_selectors/BrushSelectors.h"
#include "palettes/PaletteMgr.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/scorecards/BrushSelectorBar.h"
#include "palettes/WindowObjects.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

using namespace inprocess;
using namespace Vonti::Tessary::Framework;

constexpr int kScreenW = 1440, kScreenH = 900;
constexpr int kTolerance = 40;  // text antialiasing

Mac::Drawer* TheDrawer() {
  for (IFrameworkObject* container : ItemFactory::instance()->getContainers())
    if (auto* drawer = dynamic_cast<Mac::Drawer*>(container)) return drawer;
  return nullptr;
}

void OpenTheDrawer(Program& program, Mac::Drawer& drawer) {
  const platform::Rect content = platform::contentRect(*drawer.getWindowRef());
  program.Click({content.x + 25, content.y + 23});  // its button
  for (int step = 0; step < 100 && drawer.isAnimating(); ++step) program.Wait(kSampleMs);
  program.Settle();
}

// A press and its release at once at `where`, as a quick click reaches a control that follows
// the pointer until the button comes up.
void QuickClick(Program& program, platform::Point where) {
  program.context.backend->events().post(Program::Pointer(EventType::MouseDown, where));
  program.context.backend->events().post(Program::Pointer(EventType::MouseUp, where));
  program.Settle();
}

platform::Point OnBar(const palettes::palette& bar, int x, int y) {
  const platform::Rect content = platform::contentRect(*bar.window);
  return {content.x + x, content.y + y};
}

// The screen under the bar and the list it dropped.
platform::Surface BarAndList(Program& program, const palettes::palette& bar) {
  platform::Rect r = bar.window->bounds();
  if (glSelectorWindow && glSelectorWindow->visible()) {
    const platform::Rect list = glSelectorWindow->bounds();
    const int right = std::max(r.x + r.width, list.x + list.width),
              bottom = std::max(r.y + r.height, list.y + list.height);
    r.x = std::min(r.x, list.x);
    r.y = std::min(r.y, list.y);
    r.width = right - r.x;
    r.height = bottom - r.y;
  }
  const platform::Surface screen = program.Screen();
  platform::Surface area(r.width, r.height);
  {
    platform::CairoContext cr(area);
    cairo_set_source_surface(cr, screen.cairoSurface(), -r.x, -r.y);
    cairo_paint(cr);
  }
  return area;
}

// The screen point of cell `index` of the list now dropped.
platform::Point CellPoint(const CDropDownListControl& list, int index, int columns, short w, short h) {
  const platform::Rect content = platform::contentRect(*glSelectorWindow);
  const ::Rect& r = list.ListRect();
  const int row = index / columns - list.FirstVisibleRow(), column = index % columns;
  return {content.x + r.left + column * w + w / 2, content.y + r.top + row * h + h / 2};
}

// Chooses item `item` of the dropped list's view menu: a press on its menu button, the release
// over the item.
void PickView(Program& program, const CDropDownListControl& list, short menuId, short item) {
  const platform::Rect content = platform::contentRect(*glSelectorWindow);
  const ::Rect& button = list.MenuButtonRect();
  platform::Menu* menu = platform::MenuList::instance().load(menuId, platform::MenuList::Placement::Off);
  ASSERT_NE(menu, nullptr) << "view menu " << menuId;
  const platform::Rect dropped = platform::popupMenuBounds(
      program.context.backend->screen(), *menu, {content.x + button.left, content.y + button.bottom}, 0);
  program.context.backend->events().post(
      Program::Pointer(EventType::MouseDown, {content.x + button.left + 3, content.y + button.top + 3}));
  program.context.backend->events().post(Program::Pointer(
      EventType::MouseUp, {dropped.x + 20, dropped.y + 1 + (item - 1) * platform::kPopupItemHeight + 5}));
  program.Settle();
}

int IndexOf(const CDropDownListControl& list, const std::string& key) {
  for (int i = 0; i < list.GetCellCount(); ++i)
    if (list.GetKey(i) == key) return i;
  return -1;
}

TEST(BrushSelectorBar, ItsListsDropInEachViewAndAPickSwitchesTheBrush) {
  auto home = std::make_shared<TempDataHome>();
  {
    Program program(kScreenW, kScreenH, home);
    ASSERT_TRUE(program.started) << program.failure;
    Mac::Drawer* drawer = TheDrawer();
    ASSERT_NE(drawer, nullptr);
    palettes::palette* bar = CPaletteMgr::GetAt(palettes::kBrushSelectorBarPalette);
    ASSERT_TRUE(bar && bar->window);
    EXPECT_FALSE(bar->window->visible()) << "the bar waits for the drawer";
    OpenTheDrawer(program, *drawer);
    ASSERT_TRUE(drawer->isOpened());
    ASSERT_TRUE(bar->window->visible()) << "the bar comes with the open drawer";

    CBrushSelector& categories = CBrushSelector::getInstance();
    CVariantSelector& variants = CVariantSelector::getInstance();
    ASSERT_EQ(categories.GetCellCount(), int(brush_selector.cells.size()));
    EXPECT_EQ(categories.GetSelectedKey(), installed_category);
    EXPECT_EQ(variants.GetSelectedKey(), installed_variant);

    // The categories in rows, then as a grid of icons.
    categories.RedoList(CDropDownListControl::kRowMode);
    QuickClick(program, OnBar(*bar, 20, 20));
    ASSERT_TRUE(categories.IsOpen()) << "a click on the category control drops its list";
    referencescreens::ExpectLikeReference(BarAndList(program, *bar), "brush-selector-bar-categories.png",
                                          kTolerance);
    PickView(program, categories, CBrushSelector::kViewMenu, 2);
    EXPECT_EQ(categories.ViewMode(), CDropDownListControl::kGridMode) << "Icons";
    ASSERT_TRUE(categories.IsOpen()) << "a view choice keeps the list dropped";
    referencescreens::ExpectLikeReference(BarAndList(program, *bar), "brush-selector-bar-category-icons.png",
                                          kTolerance);
    const int oils = IndexOf(categories, "Oils");
    ASSERT_GE(oils, 0);
    QuickClick(program, CellPoint(categories, oils, CDropDownListControl::kGridColumns,
                                  CDropDownListControl::kGridCell, CDropDownListControl::kGridCell));
    EXPECT_FALSE(categories.IsOpen());
    EXPECT_EQ(installed_category, "Oils") << "the pick switched the category";

    // The variants of the category with their strokes.
    ASSERT_TRUE(bar->window->visible()) << "a category pick keeps the drawer and the bar";
    EXPECT_EQ(variants.Category(), "Oils");
    variants.RedoList(CDropDownListControl::kRowMode);
    QuickClick(program, OnBar(*bar, 74, 20));
    ASSERT_TRUE(variants.IsOpen()) << "a click on the variant control drops its list";
    EXPECT_EQ(variants.Category(), "Oils");
    PickView(program, variants, CVariantSelector::kViewMenu, 3);
    EXPECT_EQ(variants.ViewMode(), CDropDownListControl::kPreviewMode) << "Strokes";
    ASSERT_TRUE(variants.IsOpen());
    // Dropped again, the list keeps the view chosen and is placed for its new size.
    variants.CloseList();
    QuickClick(program, OnBar(*bar, 74, 20));
    ASSERT_TRUE(variants.IsOpen());
    EXPECT_EQ(variants.ViewMode(), CDropDownListControl::kPreviewMode) << "the view chosen is kept";
    referencescreens::ExpectLikeReference(BarAndList(program, *bar), "brush-selector-bar-variant-strokes.png",
                                          kTolerance);
    ASSERT_GE(variants.GetCellCount(), 2);
    const std::string second = variants.GetKey(1);
    QuickClick(program, CellPoint(variants, 1, 1, CDropDownListControl::kRowWidth,
                                  CDropDownListControl::kPreviewRowHeight));
    EXPECT_FALSE(variants.IsOpen());
    EXPECT_EQ(installed_variant, second) << "the pick switched the brush";
    EXPECT_EQ(installed_category, "Oils");

    // The triangle's menu: the library first, then the stroke commands.
    auto lookup = palette_layout_hooks().menu_for_id;
    platform::Menu* menu = lookup ? lookup(palettes::kBrushSelectorBarPalette) : nullptr;
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(menu->itemCount(), 2);
    EXPECT_EQ(menu->item(1)->text, "Load Brush Library...");
    // As a quit does once nothing can be cancelled: the category is remembered.
    EXPECT_TRUE(app::saveSubsystems());
  }
  Program again(kScreenW, kScreenH, home);
  ASSERT_TRUE(again.started) << again.failure;
  EXPECT_EQ(installed_category, "Oils") << "the category chosen last is current again";
}

}  // namespace
