// The stroke designer's panels of the brush controls palette: the cards' controls move into
// their panels and back, a wide card is narrowed to the panel width, an id without a panel stops
// the move there, and the panel list follows the default order passing over missing ids.

#include <gtest/gtest.h>

#include "brushlab/creator/BLBrushPanels.h"
#include "palettes/ScoreCardFixture.h"

namespace {

using namespace palettes;

class BrushPanels : public ScoreCardFixture {
 protected:
  palette_obj* control_of(palette_state* s) { return static_cast<palette_obj*>(s->objects.Begin()); }
  void build_cards(std::initializer_list<short> numbers) {
    std::vector<score_card_element_descriptor> list;
    for (short n : numbers) list.push_back(card(n, true));
    ASSERT_NE(build_new_score_card_palette(6, list), nullptr);
  }
};

TEST_F(BrushPanels, ControlsMoveIntoThePanelsAndBack) {
  palette_state* first = add_state(24, 40);
  palette_state* second = add_state(12, 40);
  palette_obj* a = control_of(first);
  palette_obj* b = control_of(second);
  build_cards({24, 12});
  score_card_object* wide = CScoreCardMgr::GetAt(24);
  ASSERT_NE(wide, nullptr);
  wide->OnParentResize(short(260 - (wide->rect.right - wide->rect.left)), 0);
  ASSERT_EQ(wide->rect.right - wide->rect.left, 260);
  const short narrowWidth = short(CScoreCardMgr::GetAt(12)->rect.right - CScoreCardMgr::GetAt(12)->rect.left);

  BrushLab::move_brush_palettes(true);
  EXPECT_EQ(wide->rect.right - wide->rect.left, 200);
  EXPECT_EQ(CScoreCardMgr::GetAt(12)->rect.right - CScoreCardMgr::GetAt(12)->rect.left, narrowWidth);
  EXPECT_EQ(a->state, first);
  EXPECT_EQ(b->state, second);
  EXPECT_EQ(a->score_card, nullptr);

  BrushLab::move_brush_palettes(false);
  EXPECT_EQ(a->score_card, wide);
  EXPECT_EQ(b->score_card, CScoreCardMgr::GetAt(12));
  EXPECT_EQ(a->state, nullptr);
}

TEST_F(BrushPanels, AMissingPanelStopsTheMove) {
  // 24 and 12 come first in the order, 13 third: without a panel 12, 13 stays in its card.
  palette_state* first = add_state(24, 40);
  palette_state* third = add_state(13, 40);
  palette_obj* a = control_of(first);
  palette_obj* c = control_of(third);
  build_cards({24, 13});
  BrushLab::move_brush_palettes(true);
  EXPECT_EQ(a->state, first);
  EXPECT_EQ(c->state, nullptr);
  EXPECT_EQ(c->score_card, CScoreCardMgr::GetAt(13));
  BrushLab::move_brush_palettes(false);
  EXPECT_EQ(a->score_card, CScoreCardMgr::GetAt(24));
}

TEST_F(BrushPanels, PanelListInTheDefaultOrder) {
  palette_state* s43 = add_state(43, 10);
  palette_state* s13 = add_state(13, 10);
  palette_state* s24 = add_state(24, 10);
  add_state(99, 10);  // not a brush panel
  std::vector<palette_state*> panels;
  BrushLab::init_palette_states(panels);
  EXPECT_EQ(panels, (std::vector<palette_state*>{s24, s13, s43}));
  EXPECT_EQ(source->state, 24);
  EXPECT_EQ(source->current_state, s24);
  // A palette already showing a panel keeps it.
  source->state = 13;
  source->current_state = s13;
  panels.clear();
  BrushLab::init_palette_states(panels);
  EXPECT_EQ(panels.size(), 3u);
  EXPECT_EQ(source->state, 13);
}

}  // namespace
