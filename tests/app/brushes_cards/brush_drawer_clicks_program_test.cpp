// Choosing a brush as a user does in the running program: every choice is a click at a screen
// point, handed to the program as the system delivers it. In the brush drawer the button opens
// it, a tab shows its category, the scroll bar's arrows scroll the rows, and a click on a row
// makes that variant the brush tool's, marks its row and closes the drawer. The "Brushes"
// palette's eleven preset buttons are one group: the one of the brush in use is on, alone, and a
// click on another chooses its variant, also after a variant that is no preset was chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "app/commands/CommandsCurrentBrush.h"
#include "framework/ItemFactory.h"
#include "framework/mac/MacBrushList.h"
#include "framework/mac/MacCheckBox.h"
#include "framework/macwindows/MacPalette.h"
#include "framework/macwindows/MacDrawer.h"
#include "framework/macwindows/MacTabs.h"
#include "picture/model/Canvas.h"
#include "platform/controls/ScrollBar.h"
#include "strokes/MediaLayers.h"

namespace {

using namespace inprocess;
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

int CellOf(const BrushSelectorList& list, const std::string& key) {
  for (std::size_t i = 0; i < list.cells.size(); ++i)
    if (list.cells[i].key == key) return int(i);
  return -1;
}

// A point of the drawer window's content on the screen.
platform::Point OnScreen(Mac::Drawer& drawer, int x, int y) {
  const platform::Rect content = platform::contentRect(*drawer.getWindowRef());
  return {content.x + x, content.y + y};
}

// The preset buttons of the "Brushes" palette, top to bottom.
std::vector<Mac::RadioButton*> PresetButtons() {
  for (IFrameworkObject* container : ItemFactory::instance()->getContainers()) {
    auto* palette = dynamic_cast<Mac::Palette*>(container);
    if (!palette || palette->getCaption() != L"Brushes") continue;
    std::vector<Mac::RadioButton*> buttons;
    for (IFrameworkObject* child : palette->getChildren())
      if (auto* button = dynamic_cast<Mac::RadioButton*>(child)) buttons.push_back(button);
    return buttons;
  }
  return {};
}

platform::Point Middle(Mac::RadioButton& button) {
  const platform::Rect content = platform::contentRect(*button.getWindowRef());
  const platform::Rect b = button.getMark()->bounds();
  return {content.x + b.x + 8, content.y + b.y + b.height / 2};
}

// The presets that are on, by variant key.
std::string PresetsOn(const std::vector<Mac::RadioButton*>& buttons) {
  std::string on;
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]->isChecked()) on += (on.empty() ? "" : " ") + std::string(kPresetBrushVariants[i]);
  return on;
}

// A part of the screen as the user sees it.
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

// How a stroke lies across the page: the ink (255 less the grey) of the screen pixels on a line
// across a stroke through picture point (h, v), 30 pixels each side.
struct Across {
  std::vector<int> ink;

  int darkest() const { return *std::max_element(ink.begin(), ink.end()); }
  // Pixels with any paint.
  int width() const {
    return int(std::count_if(ink.begin(), ink.end(), [](int i) { return i > 8; }));
  }
  // Pixels between a tenth and nine tenths of the darkest ink: the edges' width, both together.
  int edges() const {
    const int d = darkest();
    return int(std::count_if(ink.begin(), ink.end(), [d](int i) { return i > d / 10 && i < d * 9 / 10; }));
  }
  // Turns from lighter to darker inside the stroke by more than 30 levels: the streaks of
  // bristles. A round dab's profile rises once and falls once.
  int streaks() const {
    int turns = 0, low = -1;
    bool falling = false;
    for (std::size_t i = 1; i < ink.size(); ++i) {
      if (ink[i] < ink[i - 1]) {
        falling = true;
        low = low < 0 ? ink[i] : std::min(low, ink[i]);
      } else if (falling && ink[i] > low + 30) {
        ++turns;
        falling = false;
        low = -1;
      }
    }
    return turns;
  }
};

Across AcrossAt(Program& program, double h, double v) {
  const platform::Surface screen = program.Screen();
  const platform::Point middle = program.ScreenPoint(h, v);
  Across a;
  for (int y = middle.y - 30; y <= middle.y + 30; ++y) {
    const std::uint32_t p = screen.pixel(middle.x, y);
    a.ink.push_back(255 - int(((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3));
  }
  return a;
}

// A mouse stroke from left to right along picture row v.
void PaintRow(Program& program, double v) {
  std::vector<Sample> path;
  for (int i = 0; i <= 40; ++i) path.push_back({140.0 + 4 * i, v, 1.0});
  program.Stroke(StrokeEvents(program, path, false));
}

std::string Profile(const Across& a) {
  std::string text;
  for (int i : a.ink) text += std::to_string(i) + " ";
  return text;
}

// The slide is timed: time passes until it has ended.
void WaitForTheSlide(Program& program, Mac::Drawer& drawer) {
  for (int step = 0; step < 100 && drawer.isAnimating(); ++step) program.Wait(kSampleMs);
  program.Settle();
}

// The drawer stands at the left edge below the middle of a screen of the usual size.
constexpr int kScreenW = 1440, kScreenH = 900;

TEST(BrushDrawerClicks, TabArrowAndRowChooseTheBrushToolsVariant) {
  Program program(kScreenW, kScreenH);
  ASSERT_TRUE(program.started) << program.failure;
  Mac::Drawer* drawer = TheDrawer();
  ASSERT_NE(drawer, nullptr);
  auto* tabs = ChildOf<Mac::Tabs>(drawer);
  auto* list = ChildOf<Mac::BrushList>(drawer);
  ASSERT_TRUE(tabs && list);
  ASSERT_FALSE(drawer->isOpened());

  // The button at the top of the closed strip.
  program.Click(OnScreen(*drawer, 25, 23));
  WaitForTheSlide(program, *drawer);
  ASSERT_TRUE(drawer->isOpened()) << "the drawer's button opened it";

  // A category that is not the current brush's, then Scrivelle, each by its tab.
  const int scrivelle = CellOf(brush_selector, "Scrivelle");
  const int other = CellOf(brush_selector, "Oils");
  ASSERT_GE(scrivelle, 0);
  ASSERT_GE(other, 0);
  const platform::Rect strip = tabs->getControlRef()->bounds();
  auto tab = [&](int index) {
    return OnScreen(*drawer, strip.x + Mac::Tabs::kFirstTab + Mac::Tabs::kTabWidth * index + 18,
                    strip.y + 20);
  };
  program.Click(tab(other));
  EXPECT_EQ(tabs->getSelectedTab(), other);
  EXPECT_EQ(brush_selector.selected, other) << "the tab showed its category";
  EXPECT_EQ(list->getRowCount(), int(variant_selector.cells.size()));
  program.Click(tab(scrivelle));
  EXPECT_EQ(brush_selector.selected, scrivelle);
  ASSERT_EQ(list->getRowCount(), int(variant_selector.cells.size()));
  ASSERT_TRUE(drawer->isOpened()) << "a tab keeps the drawer open";

  // Scrivelle's eleven rows do not fit: the bar's down arrow scrolls a row at a time.
  ASSERT_TRUE(list->isScrollBarShown());
  const platform::Rect listBox = list->getListControl()->bounds();
  auto* bar = dynamic_cast<platform::ScrollBar*>(list->getListControl()->window()->controlAt(
      {listBox.x + listBox.width - 2, listBox.y + listBox.height / 2}));
  ASSERT_NE(bar, nullptr) << "the scroll bar lies over the list's right edge";
  const platform::Rect down = bar->downArrowRect();
  program.Click(OnScreen(*drawer, down.x + down.width / 2, down.y + down.height / 2));
  EXPECT_EQ(list->getScrollTop(), 40) << "one row's height";
  const platform::Rect up = bar->upArrowRect();
  program.Click(OnScreen(*drawer, up.x + up.width / 2, up.y + up.height / 2));
  EXPECT_EQ(list->getScrollTop(), 0);

  // The row of Airbrush.
  const int airbrush = CellOf(variant_selector, "Airbrush");
  ASSERT_GE(airbrush, 0);
  program.Click(OnScreen(*drawer, listBox.x + 60, listBox.y + 40 * airbrush + 20));
  EXPECT_EQ(installed_variant, "Airbrush") << "the row chose its variant";
  EXPECT_EQ(installed_category, "Scrivelle");
  WaitForTheSlide(program, *drawer);
  EXPECT_FALSE(drawer->isOpened()) << "choosing closes the drawer";
  // The next stroke is the airbrush's: wide and soft.
  PaintRow(program, 150);
  const Across sprayed = AcrossAt(program, 220, 150);
  EXPECT_GE(sprayed.width(), 24) << Profile(sprayed);
  EXPECT_GE(sprayed.edges(), 16) << Profile(sprayed);

  // Open again: the row of the brush in use is marked.
  program.Click(OnScreen(*drawer, 25, 23));
  WaitForTheSlide(program, *drawer);
  ASSERT_TRUE(drawer->isOpened());
  referencescreens::ExpectLikeReference(Area(program, drawer->getWindowRef()->bounds()),
                                        "brush-drawer-airbrush-marked.png", kTolerance);
}

TEST(BrushDrawerClicks, ThePresetButtonsAreOneGroupThatChoosesTheBrush) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  const std::vector<Mac::RadioButton*> buttons = PresetButtons();
  ASSERT_EQ(buttons.size(), std::size(kPresetBrushVariants));
  EXPECT_EQ(PresetsOn(buttons), "Pencil") << "the first run's brush";

  struct Step {
    const char* press;
    const char* chosen;
  };
  const Step steps[] = {
      {"Airbrush", "Airbrush"}, {"Oil", "Oil"}, {"Oil", "Oil"}, {"Watercolor", "Watercolor"}, {"Pen", "Pen"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.press);
    const auto at = std::find(std::begin(kPresetBrushVariants), std::end(kPresetBrushVariants), step.press);
    program.Click(Middle(*buttons[std::size_t(at - std::begin(kPresetBrushVariants))]));
    EXPECT_EQ(installed_category, "Scrivelle");
    EXPECT_EQ(installed_variant, step.chosen);
    EXPECT_EQ(PresetsOn(buttons), step.chosen) << "one on at a time";
  }
  const platform::Window& palette = *buttons.front()->getWindowRef();
  referencescreens::ExpectLikeReference(Area(program, palette.bounds()), "preset-brushes-pen-on.png",
                                        kTolerance);

  // A variant that is no preset, from the drawer: no button is on; Pen chosen again is the brush.
  Mac::Drawer* drawer = TheDrawer();
  ASSERT_NE(drawer, nullptr);
  goto_brush_by_key("Oils", "Digital Oil");
  ASSERT_EQ(installed_variant, "Digital Oil");
  EXPECT_EQ(PresetsOn(buttons), "");
  program.Click(Middle(*buttons[kQuillardPen]));
  EXPECT_EQ(installed_variant, "Pen") << "the preset chosen again after another variant";
  EXPECT_EQ(PresetsOn(buttons), "Pen");
}

}  // namespace

namespace {

// Each of four media chosen by its preset button paints as that medium: the pen a narrow stroke
// of full ink with hard edges, the airbrush a wide one fading softly to its edges, the oil
// streaked by its bristles, the watercolour into a watercolour layer of its own where the paint
// goes on spreading while the program idles.
TEST(BrushDrawerClicks, EachPresetsStrokeLooksLikeItsMedium) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  const std::vector<Mac::RadioButton*> buttons = PresetButtons();
  ASSERT_EQ(buttons.size(), std::size(kPresetBrushVariants));
  auto choose = [&](eQuillardBrushes preset) {
    program.Click(Middle(*buttons[std::size_t(preset)]));
    ASSERT_EQ(installed_variant, kPresetBrushVariants[preset]);
  };

  choose(kQuillardPen);
  PaintRow(program, 40);
  const Across pen = AcrossAt(program, 220, 40);
  EXPECT_GE(pen.darkest(), 250) << Profile(pen);
  EXPECT_LE(pen.width(), 9) << Profile(pen);
  EXPECT_LE(pen.edges(), 4) << "hard edges: " << Profile(pen);
  EXPECT_EQ(pen.streaks(), 0) << Profile(pen);

  choose(kQuillardAirbrush);
  PaintRow(program, 100);
  const Across spray = AcrossAt(program, 220, 100);
  EXPECT_GE(spray.width(), 24) << Profile(spray);
  EXPECT_GE(spray.edges(), 16) << "soft edges: " << Profile(spray);
  EXPECT_EQ(spray.streaks(), 0) << Profile(spray);

  choose(kQuillardOil);
  PaintRow(program, 160);
  const Across oil = AcrossAt(program, 220, 160);
  EXPECT_GE(oil.width(), 10) << Profile(oil);
  EXPECT_GE(oil.streaks(), 3) << "bristle streaks: " << Profile(oil);

  ASSERT_EQ(dynamic_cast<water_color_layer*>(canvas::main_buffer->current_layer), nullptr);
  choose(kQuillardWatercolor);
  PaintRow(program, 220);
  EXPECT_NE(dynamic_cast<water_color_layer*>(canvas::main_buffer->current_layer), nullptr)
      << "the paint went into a watercolour layer";
  const platform::Surface wet = program.Screen();
  EXPECT_GE(AcrossAt(program, 220, 220).width(), 10);
  program.Wait(500);
  EXPECT_GT(platform::countDifferingPixels(wet, program.Screen(), 0), 50u) << "the wet paint spread";
}

}  // namespace
