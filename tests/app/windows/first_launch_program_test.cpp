// What a newcomer finds on the screen of a first launch, on the program started in process as a
// user starts it (1440 × 900, every palette as it starts): the Toolbox and the colour wheel in
// view, the wheel opaque with the current colour; the Window menu's palette items saying what
// they will do and doing it; the tool keys choosing their tools; the Shapes menu's conversions
// waiting for a shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "ColourWheelPointing.h"
#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "framework/controls/ColorWheel.h"
#include "docwindow/tools/ToolSelector.h"
#include "framework/ItemFactory.h"
#include "framework/macwindows/MacDrawer.h"
#include "palettes/PaletteRecords.h"
#include "palettes/iconbuttons/Toolbox.h"
#include "palettes/scorecards/PropertyBar.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Window.h"
#include "raster/colour/ColourModel.h"

namespace {

using namespace inprocess;
using menubar::ItemOf;
namespace fw = Vonti::Tessary::Framework;

constexpr int kWidth = 1440, kHeight = 900;

platform::Window* ToolboxWindow() {
  const palettes::palette* p = CPaletteMgr::GetAt(palettes::kToolboxPalette);
  return p ? p->window : nullptr;
}
platform::Window* PropertyBarWindow() {
  const palettes::palette* p = CPaletteMgr::GetAt(palettes::kPropertyBarPalette);
  return p ? p->window : nullptr;
}
platform::Window* DrawerWindow() {
  for (fw::IFrameworkObject* object : fw::ItemFactory::instance()->getContainers())
    if (auto* drawer = dynamic_cast<fw::Mac::Drawer*>(object)) return drawer->getWindowRef();
  return nullptr;
}
bool Shown(platform::Window* window) { return window && window->visible(); }

// The part of the screen under a window.
platform::Surface Under(const platform::Surface& screen, const platform::Rect& r) {
  platform::Surface part(r.width, r.height);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) part.row(y)[x] = screen.pixel(r.x + x, r.y + y);
  part.markDirty();
  return part;
}

// What the colour wheel draws in, on the screen (its window reaches as far as the largest size it
// may take).
platform::Rect WheelFrame() {
  const fw::Rect r = colourwheel::Wheel()->getObjectRect();
  const fw::Rect d = colourwheel::Wheel()->getDrawingBounds();
  return {int(r.x + d.x), int(r.y + d.y), int(d.width), int(d.height)};
}

// A palette's window, the colour wheel's or the brush drawer's.
bool IsPaletteWindow(const platform::Window* w) {
  if (!w) return false;
  for (palettes::TQueue* q = palettes::palettes.Begin(); q != &palettes::palettes; q = q->next)
    if (static_cast<palettes::palette*>(q)->window == w) return true;
  return w == colourwheel::PlatformWindow(colourwheel::Wheel()) || w == DrawerWindow();
}

// How many pixels of the rectangle `b` of the window the screen shows of another palette in front.
int CoveredPixels(const platform::Screen& screen, const platform::Window& window, const platform::Rect& b) {
  int covered = 0;
  for (int y = b.y; y < b.y + b.height; ++y)
    for (int x = b.x; x < b.x + b.width; ++x) {
      const platform::Window* front = screen.windowAt({x, y});
      if (front != &window && IsPaletteWindow(front)) ++covered;
    }
  return covered;
}

class FirstLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    program.WaitForTheWheel();
    window = GetMenuInfo("MenuBar|Window").menu;
    ASSERT_NE(window, nullptr);
  }
  platform::Screen& Screen() { return program.context.backend->screen(); }
  // The item's title as the menu shows it when it opens.
  std::string Title(platform::Menu& menu, const char* key) {
    UpdateMenuItems(menu);
    return menu.item(ItemOf(menu, key))->text;
  }
  bool Enabled(platform::Menu& menu, const char* key) {
    UpdateMenuItems(menu);
    return menu.isItemEnabled(ItemOf(menu, key));
  }
  void Choose(platform::Menu& menu, const char* key) {
    do_menu((long(menu.id()) << 16) | ItemOf(menu, key), 0, nullptr);
    program.Settle();
    program.WaitForTheWheel();
    program.Wait(300);  // the drawer's slide and the cards' redraws
  }

  Program program{kWidth, kHeight, nullptr, ColourWheel::kAsStarted, CardPalettes::kAsStarted};
  platform::Menu* window = nullptr;
};

TEST_F(FirstLaunch, TheToolboxShowsInFrontOfEveryOtherWindow) {
  platform::Window* toolbox = ToolboxWindow();
  ASSERT_TRUE(Shown(toolbox));
  EXPECT_EQ(CoveredPixels(Screen(), *toolbox, toolbox->bounds()), 0)
      << "another palette stands over the Toolbox";
  referencescreens::ExpectLikeReference(Under(program.Screen(), toolbox->bounds()),
                                        "toolbox-first-launch.png", 2);
}

TEST_F(FirstLaunch, TheColourWheelShowsTheCurrentColourOpaqueAndUncovered) {
  // The wheel follows the current colour's source, which a program started before in this process
  // has let go: it is told the colour #de5093 directly, as the source tells it.
  auto* wheel = colourwheel::Wheel();
  ASSERT_NE(wheel, nullptr);
  fw::ColorWheel* control = nullptr;
  for (fw::IFrameworkObject* child : wheel->getChildren())
    if (auto* found = dynamic_cast<fw::ColorWheel*>(child)) control = found;
  ASSERT_NE(control, nullptr);
  const fw::DataSource<unsigned long> colour(rgb2hsv(0xDE5093));
  control->onSourceChanged(&colour);
  // The current colour in the wheel's own form, hue, saturation and lightness: its RGB as the
  // wheel reckons it (#de5094 for #de5093).
  const std::uint32_t expected = hsv2rgb(CPixel{rgb2hsv(0xDE5093)}).Get() & 0xFFFFFFu;
  program.Wait(200);
  platform::Window* window = colourwheel::PlatformWindow(wheel);
  ASSERT_TRUE(Shown(window));
  const platform::Rect b = WheelFrame();
  ASSERT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.width <= kWidth && b.y + b.height <= kHeight)
      << "on the screen";
  EXPECT_EQ(CoveredPixels(Screen(), *window, b), 0) << "a palette stands over the wheel";
  // The swatch left of the triangle is the colour itself, not a blend with the page behind: a
  // disc of it, pixel for pixel, on the display the user sees, before the pointer comes near.
  const platform::Surface& shown = program.backend().shown();
  int exact = 0;
  for (int y = b.y; y < b.y + b.height; ++y)
    for (int x = b.x; x < b.x + b.width; ++x)
      if ((shown.pixel(x, y) & 0x00FFFFFFu) == expected) ++exact;
  EXPECT_GT(exact, 200) << "pixels of the current colour " << std::hex << expected << " in the wheel";
  referencescreens::ExpectLikeReference(Under(program.Screen(), b), "colour-wheel-first-launch.png", 2);
}

TEST_F(FirstLaunch, ClosedByItsCloseBoxTheWheelComesBackFromTheWindowMenu) {
  ASSERT_TRUE(program.PutTheWheelAway());
  EXPECT_FALSE(colourwheel::OnScreen());
  EXPECT_EQ(Title(*window, "MenuWindow|ShowHide_Colors"), "Show Colors");
  Choose(*window, "MenuWindow|ShowHide_Colors");
  EXPECT_TRUE(colourwheel::OnScreen());
  EXPECT_EQ(Title(*window, "MenuWindow|ShowHide_Colors"), "Hide Colors");
}

// Each item says Hide while its palette or card is on the screen and Show while it is not, and
// choosing it twice hides and shows it again (or shows and hides it).
TEST_F(FirstLaunch, TheWindowMenusPaletteItemsSayWhatTheyDoAndDoIt) {
  constexpr short kLayersCategory = 150, kSizeCategory = 131, kGeneralCategory = 130;
  struct Case {
    const char* key;
    const char* name;  // the item's title after "Hide " or "Show "
    std::function<bool()> shown;
  } const cases[] = {
      {"MenuWindow|ShowHide_Toolbox", "Toolbox", [] { return Shown(ToolboxWindow()); }},
      {"MenuWindow|ShowHide_Brush_Selector", "Brush Selector Bar", [] { return Shown(DrawerWindow()); }},
      {"MenuWindow|ShowHide_Layers", "Layers",
       [] { return palettes::score_card_category_visible(kLayersCategory); }},
      {"MenuWindow|ShowHide_Size", "Size",
       [] { return palettes::score_card_category_visible(kSizeCategory); }},
      {"MenuWindow|ShowHide_General", "General",
       [] { return palettes::score_card_category_visible(kGeneralCategory); }},
      {"MenuWindow|ShowHide_Colors", "Colors", [] { return colourwheel::OnScreen(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_GT(ItemOf(*window, c.key), 0);
    const bool first = c.shown();
    EXPECT_TRUE(Enabled(*window, c.key));
    EXPECT_EQ(Title(*window, c.key), std::string(first ? "Hide " : "Show ") + c.name) << "at start";
    for (bool expected : {!first, first}) {
      Choose(*window, c.key);
      EXPECT_EQ(c.shown(), expected);
      EXPECT_EQ(Title(*window, c.key), std::string(expected ? "Hide " : "Show ") + c.name);
    }
  }
}

// The property bar shows only a tool's settings: with the brush, which has none here, its item is
// grey and offers to show it; with the text tool it hides and shows the bar.
TEST_F(FirstLaunch, ThePropertyBarItemWaitsForAToolWithSettings) {
  const char* key = "MenuWindow|ShowHide_Property_Bar";
  // The brush tool, current at a first launch, has settings: the bar shows them.
  ASSERT_TRUE(Shown(PropertyBarWindow()));
  EXPECT_TRUE(Enabled(*window, key));
  EXPECT_EQ(Title(*window, key), "Hide Property Bar");
  program.Key('h', 0);  // the grabber has none
  ASSERT_FALSE(Shown(PropertyBarWindow()));
  EXPECT_FALSE(Enabled(*window, key));
  EXPECT_EQ(Title(*window, key), "Show Property Bar");
  program.Key('t', 0);
  ASSERT_TRUE(palettes::property_bar_has_state());
  ASSERT_TRUE(Shown(PropertyBarWindow()));
  EXPECT_TRUE(Enabled(*window, key));
  EXPECT_EQ(Title(*window, key), "Hide Property Bar");
  Choose(*window, key);
  EXPECT_FALSE(Shown(PropertyBarWindow()));
  EXPECT_EQ(Title(*window, key), "Show Property Bar");
  Choose(*window, key);
  EXPECT_TRUE(Shown(PropertyBarWindow()));
  EXPECT_EQ(Title(*window, key), "Hide Property Bar");
}

TEST_F(FirstLaunch, ToolKeysChooseTheirTools) {
  struct Case {
    char32_t key;
    std::uint16_t modifiers;
    short tool;
  } const cases[] = {
      {'m', 0, 3},
      {'m', platform::kShift, 4},
      {'w', 0, 6},
      {'u', 0, 11},
      {'u', platform::kShift, 12},
      {'t', 0, 13},
      {'b', 0, 1},
      {'h', 0, 30},
      {'z', 0, 29},
      {'r', 0, 31},
      {'e', 0, 26},
      {'s', 0, 25},
      {'c', 0, 24},
      {'o', 0, 19},
      {'o', platform::kShift, 20},
  };
  for (const Case& c : cases) {
    program.Key(c.key, c.modifiers);
    EXPECT_EQ(CToolSelector::CurrentTool(), c.tool)
        << (c.modifiers ? "Shift+" : "") << char(c.key) << " chooses tool " << c.tool;
  }
}

// Convert to Layer and Convert to Selection wait for a selected shape; one drawn with the
// rectangle shape tool (U) enables both.
TEST_F(FirstLaunch, TheShapesMenusConversionsEnableWithAShape) {
  platform::Menu* shapes = GetMenuInfo("MenuBar|Shapes").menu;
  ASSERT_NE(shapes, nullptr);
  const char* const conversions[] = {"MenuShapes|Convert_To_Layer", "MenuShapes|Convert_To_Selection"};
  for (const char* key : conversions) EXPECT_FALSE(Enabled(*shapes, key)) << key << " without a shape";
  program.Key('u', 0);
  program.Stroke(StraightDrag(program.ScreenPoint(100, 100), 120, 80, 0));
  for (const char* key : conversions) EXPECT_TRUE(Enabled(*shapes, key)) << key << " with a shape";
}

}  // namespace
