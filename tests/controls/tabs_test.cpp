// The category tabs: the tab under a point (36 pixels apart from 10 in, none beyond the last tab
// or below the strip), a click on the selected tab leaving the selector alone, the help tag
// coming and going, the tabs made again when the categories change, and the strip drawn with the
// selected tab on top.

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "ScopedRestore.h"
#include "framework/controls/BrushListHooks.h"
#include "framework/macwindows/MacTabs.h"
#include "platform/events/ViewDispatch.h"

namespace tabstest {
namespace {

using namespace Vonti::Tessary::Framework;

// The category selector the hooks show.
struct Selector {
  std::vector<std::string> names{"Scrivelle", "Oils", "Bristles", "Cloners"};
  std::vector<std::string> icons;  // the icon files of the first categories
  int selected = 1;
  std::vector<int> selections;  // what the tabs asked for
};
Selector*& current() {
  static Selector* s = nullptr;
  return s;
}

class TabsTest : public ControlsTest {
 protected:
  TabsTest() {
    current() = &selector;
    auto& h = brush_list_hooks();
    h.category_count = [] { return int(current()->names.size()); };
    h.selected_category = [] { return current()->selected; };
    h.category_cell = [](int i, BrushCell& out) {
      if (i < 0 || i >= int(current()->names.size())) return false;
      out.key = out.name = current()->names[std::size_t(i)];
      if (std::size_t(i) < current()->icons.size()) out.iconPath = current()->icons[std::size_t(i)];
      return true;
    };
    h.select_category = [](int i) {
      current()->selections.push_back(i);
      current()->selected = i;
    };
    tabs = new Mac::Tabs(owner);
    std::map<std::string, std::string> a{
        {"x", "0"}, {"y", "0"}, {"width", "300"}, {"height", "150"}, {"data-source", "category-under-test"}};
    tabs->initializeAttributes(a);
    tabs->preCreate();
    tabs->create();
    tabs->postCreate();
  }
  ~TabsTest() override { current() = nullptr; }

  ScopedRestore<BrushListHooks> restoreHooks{brush_list_hooks()};
  DataSource<short> category{"category-under-test", 1};
  Selector selector;
  Mac::Tabs* tabs = nullptr;
};

TEST_F(TabsTest, TheTabUnderAPoint) {
  EXPECT_EQ(tabs->getTabCount(), 4);
  EXPECT_EQ(tabs->getSelectedTab(), 1);
  struct Case {
    long x, y;
    int tab;
  } cases[] = {
      {10, 5, 0},   {45, 5, 0},   {46, 5, 1},  {153, 5, 3},   // 10 + 36 * 4 = 154 is past the last tab
      {154, 5, -1}, {290, 5, -1}, {50, 40, 1}, {50, 41, -1},  // the strip is 41 high
      {3, 5, 0},                                              // truncated towards zero
  };
  for (const Case& c : cases) EXPECT_EQ(tabs->tabAt(Point(c.x, c.y)), c.tab) << c.x << "," << c.y;
}

TEST_F(TabsTest, AClickSelectsAnotherCategoryOnly) {
  struct Case {
    long x, y;
    std::vector<int> selections;
  } cases[] = {
      {50, 10, {}},   // the selected tab: the selector is not told
      {200, 10, {}},  // beyond the last tab
      {90, 60, {}},   // below the strip
      {90, 10, {2}},  // tab 2
      {90, 12, {2}},  // tab 2 again: already selected
      {15, 10, {2, 0}},
  };
  for (const Case& c : cases) {
    tabs->onClick(Point(c.x, c.y));
    EXPECT_EQ(selector.selections, c.selections) << c.x << "," << c.y;
  }
  EXPECT_EQ(tabs->getSelectedTab(), 0);
}

TEST_F(TabsTest, TheHelpTagNamesTheTabAndGoesBeyondTheLast) {
  platform::Control* pane = tabs->getControlRef();
  ASSERT_NE(pane, nullptr);
  struct Case {
    int x, y;
    std::string tag;
    bool shown;
  } cases[] = {
      {100, 10, "Bristles", true}, {250, 10, "", false}, {20, 10, "Scrivelle", true}, {20, 80, "", false}};
  for (const Case& c : cases) {
    platform::UiEvent move;
    move.type = {platform::kClassMouse, platform::kMouseMoved};
    move.hasLocation = true;
    move.location = {c.x, c.y};
    platform::sendEventToChain(*window, nullptr, move);
    EXPECT_EQ(pane->helpTag(), c.tag) << c.x;
    EXPECT_EQ(tabs->isTagShown(), c.shown) << c.x;
  }
}

TEST_F(TabsTest, ANewCategoryListMakesTheTabsAgain) {
  selector.names = {"Scrivelle", "Oils"};
  selector.selected = 0;
  category.setValue(0);
  EXPECT_EQ(tabs->getTabCount(), 2);
  EXPECT_EQ(tabs->getSelectedTab(), 0);
  EXPECT_EQ(tabs->tabAt(Point(90, 5)), -1);
}

TEST_F(TabsTest, TheSelectedTabIsDrawnOverItsNeighbours) {
  platform::drawViews(*window);
  const platform::Point o = platform::contentOrigin(*window);
  // Tab 1 (46..82) is selected: a white body with a face of grey 248; the others have bodies of
  // grey 247 and faces of grey 236.
  auto grey = [&](int cx, int cy) { return window->surface().pixel(o.x + cx, o.y + cy) & 0xFFu; };
  EXPECT_EQ(grey(60, 5), 255u);
  EXPECT_EQ(grey(60, 30), 248u);
  EXPECT_EQ(grey(25, 5), 247u);
  EXPECT_EQ(grey(25, 20), 236u);
  EXPECT_EQ(grey(100, 20), 236u);
}

// A square icon file of one colour.
void WriteIcon(const std::filesystem::path& file, double r, double g, double b) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 30, 30);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_write_to_png(surface, file.c_str());
  cairo_surface_destroy(surface);
}

// The icons are read when the strip first draws them, not when the tabs are made: a file there by
// the first draw shows, and a new category list shows its own icons.
TEST_F(TabsTest, TheIconsAreReadWhenTheStripFirstShowsThem) {
  const std::filesystem::path red = folder / "red.png", blue = folder / "blue.png";
  selector.icons = {red.string()};
  category.setValue(0);  // the tabs are made again, with the icon's path
  category.setValue(1);
  WriteIcon(red, 1, 0, 0);
  WriteIcon(blue, 0, 0, 1);
  const platform::Point o = platform::contentOrigin(*window);
  auto colour = [&](int cx, int cy) { return window->surface().pixel(o.x + cx, o.y + cy) & 0xFFFFFFu; };
  platform::drawViews(*window);
  EXPECT_EQ(colour(25, 20), 0xFF0000u) << "tab 0 shows its icon";
  EXPECT_EQ(colour(100, 20) & 0xFFu, 236u) << "a tab without an icon keeps its face";

  selector.icons = {blue.string()};
  category.setValue(0);
  category.setValue(1);
  platform::drawViews(*window);
  EXPECT_EQ(colour(25, 20), 0x0000FFu) << "the new list's icon";
}

}  // namespace
}  // namespace tabstest
