// The stroke designer: the brush controls move into the hosted palette's panels while the tab is
// shown and active and back when it is hidden or goes; the vertical tabs select a panel on a
// click, reorder on a drag past the slop, tell disabled panels, and keep order and current panel
// in the settings.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "brushlab/creator/BLSettings.h"
#include "brushlab/creator/BLStrokeDesigner.h"
#include "palettes/ScoreCardFixture.h"
#include "palettes/controls/Buttons.h"

namespace {

using namespace palettes;

Rect R(int top, int left, int bottom, int right) {
  return Rect{short(top), short(left), short(bottom), short(right)};
}

// Moves the pointer along the case's points.
class ScriptedTab : public BLVerticalTab {
 public:
  using BLVerticalTab::BLVerticalTab;
  std::vector<Point> path;
  bool press(Point at) { return mouse_down_event(BLEvent{at, 0}); }

 protected:
  void followMouse(Point, std::function<void(Point)> const& moved) override {
    for (Point p : path) moved(p);
  }
};

std::array<int, 4> Edges(Rect const& r) { return {r.top, r.left, r.bottom, r.right}; }

Point P(int v, int h) { return Point{short(v), short(h)}; }

class StrokeDesigner : public ScoreCardFixture {
 protected:
  std::vector<short> order(const BLVerticalTab& tab) {
    std::vector<short> out;
    for (palette_state* s : tab.getPanels()) out.push_back(s->number);
    return out;
  }
};

TEST_F(StrokeDesigner, ControlsFollowTheTabBeingShown) {
  palette_state* first = add_state(24, 40);
  palette_state* second = add_state(12, 40);
  auto* a = static_cast<palette_obj*>(first->objects.Begin());
  auto* b = static_cast<palette_obj*>(second->objects.Begin());
  const score_card_element_descriptor list[] = {card(24, true), card(12, true)};
  ASSERT_NE(build_new_score_card_palette(6, list), nullptr);
  ASSERT_EQ(a->state, nullptr);

  auto* root = new BLView(R(0, 0, 500, 400));
  auto* designer = new BLStrokeDesigner(R(30, 10, 430, 370));
  root->addView(designer);
  EXPECT_EQ(a->state, first) << "made visible";
  root->activate_event(true, false);
  EXPECT_EQ(designer->getSwitchingPalette()->hostedPalette(), source);
  EXPECT_EQ(a->state, first);
  EXPECT_EQ(b->state, second);
  designer->show(false);  // another tab
  EXPECT_EQ(a->score_card, CScoreCardMgr::GetAt(24));
  EXPECT_EQ(b->score_card, CScoreCardMgr::GetAt(12));
  EXPECT_EQ(designer->getSwitchingPalette()->hostedPalette(), nullptr);
  designer->show(true);
  EXPECT_EQ(a->state, first);
  root->activate_event(false, false);
  EXPECT_EQ(a->score_card, CScoreCardMgr::GetAt(24));
  root->activate_event(true, false);
  EXPECT_EQ(a->state, first);
  delete root;  // leaving the creator
  EXPECT_EQ(a->score_card, CScoreCardMgr::GetAt(24));
  EXPECT_EQ(b->score_card, CScoreCardMgr::GetAt(12));
}

TEST_F(StrokeDesigner, DragThreePlacesDownAndClickOnlySelects) {
  for (short id : {24, 12, 13, 25}) add_state(id, 20);
  add_state(77, 20);  // not a brush panel
  ScriptedTab tab(R(100, 0, 400, 150), nullptr);
  ASSERT_EQ(order(tab), (std::vector<short>{24, 12, 13, 25}));
  EXPECT_EQ(source->state, 24);
  EXPECT_EQ(Edges(tab.tabRect(1)), Edges(R(116, 0, 132, 150)));

  // Within the slop, then slowly down over three tabs.
  tab.path = {P(106, 21), P(107, 22), P(121, 20), P(137, 20), P(153, 20), P(154, 20)};
  tab.press(P(105, 20));
  EXPECT_EQ(order(tab), (std::vector<short>{12, 13, 25, 24}));
  EXPECT_EQ(source->state, 24);

  tab.path = {P(135, 21), P(133, 22)};
  tab.press(P(134, 20));  // the third tab, held without leaving the slop
  EXPECT_EQ(order(tab), (std::vector<short>{12, 13, 25, 24}));
  EXPECT_EQ(source->state, 25);
  EXPECT_EQ(source->current_state->number, 25);
  tab.path = {};
  tab.press(P(180, 20));  // below the last tab
  EXPECT_EQ(source->state, 25);

  BLSettings s;
  tab.getSettings(s);
  EXPECT_EQ(s.panelCount, 4);
  EXPECT_EQ(std::vector<int32_t>(s.panelOrder, s.panelOrder + 4), (std::vector<int32_t>{12, 13, 25, 24}));
  EXPECT_EQ(s.currentPanel, 25);
  source->state = 0;
  source->current_state = nullptr;
  ScriptedTab again(R(100, 0, 400, 150), nullptr);
  EXPECT_EQ(order(again), (std::vector<short>{24, 12, 13, 25}));
  again.setSettings(s);
  EXPECT_EQ(order(again), (std::vector<short>{12, 13, 25, 24}));
  EXPECT_EQ(source->state, 25);
}

TEST_F(StrokeDesigner, PanelsWithoutAnEnabledControlAreDisabled) {
  palette_state* plain = add_state(24, 20);  // its one control is of no enabling kind
  palette_state* buttons = add_state(12, 20);
  auto* button = new push_btn_object();
  button->palette = source;
  button->state = buttons;
  buttons->objects.PushBack(button);
  EXPECT_TRUE(BLVerticalTab::isDisabled(plain));
  EXPECT_FALSE(BLVerticalTab::isDisabled(buttons));
  button->disabled = true;
  EXPECT_TRUE(BLVerticalTab::isDisabled(buttons));
  EXPECT_TRUE(BLVerticalTab::isDisabled(nullptr));
}

}  // namespace
