// Hiding and showing every palette through the visibility service: the user's Hide Palettes
// command and suspend/resume hide the palettes that showed and bring back just those, the close
// box keeps the service and the Window menu in step, and leaving the hidden state brings back the
// frame-stack window. The program's own wiring (app/hooks) connects palettes and service here.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "FloatingPalettes.h"
#include "app/base/DispatcherHooks.h"
#include "app/windows/PaletteCommands.h"
#include "app/windows/PaletteVisibilityHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "workspace/PaletteVisibility.h"

namespace {

using namespace palettes;
using workspace::PaletteVisibility;

std::vector<std::pair<short, bool>>* menu_updates = nullptr;

class PaletteVisibilityCommands : public FloatingPalettes {
 protected:
  std::vector<std::pair<short, bool>> updates;
  ScopedHook<void (*)()> suspend_{dispatcher_hooks().hide_palettes, nullptr};
  ScopedHook<void (*)()> resume_{dispatcher_hooks().show_palettes, nullptr};
  ScopedRestore<std::vector<std::pair<short, bool>>*> menus_{menu_updates};

  void SetUp() override {
    FloatingPalettes::SetUp();
    PaletteVisibility::finalize();  // a fresh service for each case
    menu_updates = &updates;
    WindowObjectHooks& h = window_object_hooks();
    h.update_menu_category = [](short category, bool checked) {
      menu_updates->push_back({category, checked});
    };
    app::installPaletteVisibility(h);
  }
  void TearDown() override {
    FloatingPalettes::TearDown();
    PaletteVisibility::finalize();
  }

  // The Toolbox (1) and palette 2 show, palette 3 is closed; all three are tracked by the menu.
  // Palette 3 is the property bar, holding the settings of a current tool (a bar without any
  // never shows).
  std::vector<palette*> fixedPalettes() {
    std::vector<palette*> fixed{add(10, 30, 80, 200, 1), add(120, 30, 150, 100, 2),
                                add(300, 30, 150, 100, 3)};
    barState_.number = 13;
    fixed[2]->current_state = &barState_;
    fixed[2]->state = 13;
    ShowHidePaletteWindow(fixed[2], false, true, false);
    return fixed;
  }
  palette_state barState_;

  // The updates of the menu categories other than the cards' (126 to 168), in order; and how
  // many card categories were updated.
  std::vector<std::pair<short, bool>> paletteUpdates(int* card_categories = nullptr) const {
    std::vector<std::pair<short, bool>> out;
    int cards = 0;
    for (auto u : updates) {
      if (u.first >= 126 && u.first <= 168) ++cards;
      else out.push_back(u);
    }
    if (card_categories) *card_categories = cards;
    return out;
  }

  static std::vector<bool> shown(const std::vector<palette*>& ps) {
    std::vector<bool> out;
    for (const palette* p : ps) out.push_back(is_palette_visible(p));
    return out;
  }
};

TEST_F(PaletteVisibilityCommands, ShowingAPaletteTellsItsMenuCategorysSource) {
  const std::vector<palette*> fixed = fixedPalettes();
  // Each follows the source of its main palette: the Toolbox, the brush selector, the property bar.
  EXPECT_TRUE(PaletteVisibility::instance().isVisible(131));
  EXPECT_TRUE(PaletteVisibility::instance().isVisible(132));
  EXPECT_FALSE(PaletteVisibility::instance().isVisible(0));
  palette* other = add(400, 200, 60, 60);  // number 6: no menu category tracks it
  EXPECT_EQ(palette_menu_category(other->index), -1);
  EXPECT_FALSE(PaletteVisibility::instance().isVisible(69));

  PaletteVisibility::instance().source(132) = false;  // the source leads, the window follows
  EXPECT_EQ(shown(fixed), (std::vector<bool>{true, false, false}));
}

// The Window menu's items toggle the main palettes' sources, and the windows follow; showing one
// out of Hide Palettes shows just it, and the next Show Palettes every palette.
TEST_F(PaletteVisibilityCommands, TheWindowMenusItemsShowAndHideTheirPalettes) {
  const std::vector<palette*> fixed = fixedPalettes();
  const struct {
    short id;
    std::vector<bool> after;
  } cases[] = {{131, {false, true, false}}, {132, {true, false, false}}, {0, {true, true, true}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ::toggle_palette(c.id);
    EXPECT_EQ(shown(fixed), c.after);
    ::toggle_palette(c.id);
    EXPECT_EQ(shown(fixed), (std::vector<bool>{true, true, false}));
  }
  hide_all_palettes();
  ::toggle_palette(131);
  EXPECT_EQ(shown(fixed), (std::vector<bool>{true, false, false}));
  show_all_palettes();
  EXPECT_EQ(shown(fixed), (std::vector<bool>{true, true, true})) << "every palette, the closed one too";
}

TEST_F(PaletteVisibilityCommands, HidePalettesHidesWhatShowedAndShowPalettesBringsJustThatBack) {
  const std::vector<palette*> fixed = fixedPalettes();
  updates.clear();
  toggle_all_palettes();
  EXPECT_EQ(shown(fixed), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(palettes_state.palettes_hidden);
  int card_categories = 0;
  EXPECT_EQ(paletteUpdates(&card_categories),
            (std::vector<std::pair<short, bool>>{{59, false}, {60, false}, {61, false}, {69, true}}));
  EXPECT_EQ(card_categories, 43) << "every card's item too";
  EXPECT_FALSE(PaletteVisibility::instance().anyVisible());

  updates.clear();
  toggle_all_palettes();
  EXPECT_EQ(shown(fixed), (std::vector<bool>{true, true, false})) << "the closed palette stays closed";
  EXPECT_FALSE(palettes_state.palettes_hidden);
  EXPECT_EQ(paletteUpdates(&card_categories),
            (std::vector<std::pair<short, bool>>{{59, true}, {60, true}, {61, false}, {69, false}}));
  EXPECT_EQ(card_categories, 43);
  auto* toolbox = static_cast<compiled_interface_object*>(find_object(fixed[0]->window));
  EXPECT_TRUE(toolbox->shown);
}

TEST_F(PaletteVisibilityCommands, HidePalettesAlsoTakesAwayPalettesNoMenuCategoryTracks) {
  const std::vector<palette*> fixed = fixedPalettes();
  palette* cards = add(400, 200, 60, 60);   // a score-card palette, say: no category tracks it
  palette* closed = add(500, 200, 60, 60);  // closed by the user before the command
  ShowHidePaletteWindow(closed, false, true, false);

  toggle_all_palettes();
  EXPECT_EQ(shown({cards, closed}), (std::vector<bool>{false, false}));
  toggle_all_palettes();
  EXPECT_EQ(shown({cards, closed}), (std::vector<bool>{true, false})) << "the closed palette stays closed";

  // With only such a palette showing, the command still reads as Hide Palettes.
  for (palette* p : fixed) ShowHidePaletteWindow(p, false, true, false);
  toggle_all_palettes();
  EXPECT_FALSE(is_palette_visible(cards));
  EXPECT_TRUE(palettes_state.palettes_hidden);
  end_palettes_hidden();  // one palette opened from the Window menu brings the others back
  EXPECT_TRUE(is_palette_visible(cards));
  EXPECT_FALSE(is_palette_visible(closed));
}

TEST_F(PaletteVisibilityCommands, SuspendInsideHiddenPalettesKeepsWhatShowedBeforeTheUsersHide) {
  const std::vector<palette*> fixed = fixedPalettes();
  dispatcher_hooks().hide_palettes();  // suspend
  EXPECT_EQ(shown(fixed), (std::vector<bool>{false, false, false}));
  hide_all_palettes();                 // already remembered: a second hide keeps the first values
  dispatcher_hooks().show_palettes();  // resume
  EXPECT_EQ(shown(fixed), (std::vector<bool>{true, true, false}));
  dispatcher_hooks().show_palettes();  // nothing remembered: nothing changes
  EXPECT_EQ(shown(fixed), (std::vector<bool>{true, true, false}));
}

TEST_F(PaletteVisibilityCommands, TheCloseBoxUpdatesTheSourceAndTheMenuCategory) {
  const std::vector<palette*> fixed = fixedPalettes();
  const struct Case {
    short palette;
    short category;
    short id;
  } cases[] = {{1, 59, 131}, {2, 60, 132}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.palette);
    updates.clear();
    window_obj* obj = find_object(CPaletteMgr::GetAt(c.palette)->window);
    obj->go_away(obj);
    EXPECT_FALSE(PaletteVisibility::instance().isVisible(c.id));
    EXPECT_EQ(updates, (std::vector<std::pair<short, bool>>{{c.category, false}}));
  }
  EXPECT_FALSE(PaletteVisibility::instance().anyVisible());
  updates.clear();
  toggle_all_palettes();  // nothing shows: Show Palettes
  EXPECT_EQ(updates.back(), (std::pair<short, bool>{69, false}));
}

// The user's choice keeps the property bar shown, but a tool without settings leaves the bar
// with no state and hidden: with the other palettes closed nothing shows, so the Window menu offers
// Show Palettes and its command shows them rather than hiding what is already hidden.
struct BarCase {
  const char* what;
  bool chosen;    // the user's choice for the bar
  bool settings;  // the current tool has a state on the bar
  bool anyShown;  // Hide Palettes (true) or Show Palettes
  friend std::ostream& operator<<(std::ostream& out, const BarCase& c) { return out << c.what; }
};
const BarCase kBarCases[] = {
    {"chosen, a tool with settings: the bar shows", true, true, true},
    {"chosen, a tool without settings: nothing shows", true, false, false},
    {"not chosen, a tool with settings", false, true, false},
    {"not chosen, no settings", false, false, false},
};
class PropertyBarAlone : public PaletteVisibilityCommands, public ::testing::WithParamInterface<BarCase> {};

TEST_P(PropertyBarAlone, CountsAsShownOnlyWhenItShows) {
  const BarCase& c = GetParam();
  const std::vector<palette*> fixed = fixedPalettes();
  for (short id : {131, 132}) PaletteVisibility::instance().changeVisibility(id, false);
  if (!c.settings) fixed[2]->current_state = nullptr;
  PaletteVisibility::instance().changeVisibility(0, c.chosen);
  EXPECT_EQ(shown(fixed), (std::vector<bool>{false, false, c.chosen && c.settings}));
  EXPECT_EQ(PaletteVisibility::instance().anyVisible(), c.anyShown);
  updates.clear();
  toggle_all_palettes();
  ASSERT_FALSE(updates.empty());
  EXPECT_EQ(updates.back(), (std::pair<short, bool>{69, c.anyShown}));
  EXPECT_EQ(shown(fixed), (std::vector<bool>{!c.anyShown, !c.anyShown, !c.anyShown && c.settings}));
}
INSTANTIATE_TEST_SUITE_P(Cases, PropertyBarAlone, ::testing::ValuesIn(kBarCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(PaletteVisibilityCommands, LeavingTheHiddenStateBringsTheFrameStackWindowToTheFront) {
  const std::vector<palette*> fixed = fixedPalettes();
  hide_all_palettes();
  platform::Window& stack_window =
      backend.screen().createWindow(platform::WindowLayer::Floating, "Frames", {500, 300, 100, 80}, false);
  frame_stack_object stack;
  blessD(&stack, kFrameStackWindowKind);
  ASSERT_TRUE(member(&stack, kFrameStackWindowKind));
  stack.Init(&stack, &stack_window);
  updates.clear();
  end_palettes_hidden();
  EXPECT_FALSE(palettes_state.palettes_hidden);
  EXPECT_TRUE(stack_window.visible());
  EXPECT_EQ(backend.screen().windowAt({550, 340}), &stack_window) << "in front of the other palettes";
  EXPECT_EQ(updates.front(), (std::pair<short, bool>{69, false}));
  stack.Destroy(&stack);
}

TEST_F(PaletteVisibilityCommands, WithoutAShownPaletteWindowThePalettesCountAsHidden) {
  const std::vector<palette*> fixed = fixedPalettes();
  for (palette* p : fixed) ShowHidePaletteWindow(p, false, true, false);
  for (palette* p : fixed) FindPaletteWindowObj(p)->shown = false;
  updates.clear();
  update_show_hide();
  EXPECT_TRUE(palettes_state.palettes_hidden);
  EXPECT_EQ(updates, (std::vector<std::pair<short, bool>>{{69, true}}));
  ShowHidePaletteWindow(fixed[1], true, true, false);
  update_show_hide();
  EXPECT_FALSE(palettes_state.palettes_hidden);
}

}  // namespace
