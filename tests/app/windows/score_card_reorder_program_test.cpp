// In the started program a card dragged by its title bar onto the lower half of the first card of
// its palette drops right after it; the marker line and the dragged outline are gone afterwards.
#include <gtest/gtest.h>

#include <vector>

#include "InProcessProgram.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "platform/windows/Frame.h"
#include "platform/windows/ScreenOverlay.h"
#include "platform/windows/Window.h"

namespace {

using inprocess::Program;
using palettes::score_card_object;

// The cards of the palette's list in order, hidden ones included.
std::vector<score_card_object*> cards_of(palettes::palette* p) {
  std::vector<score_card_object*> out;
  for (TQueue* q = p->objects.Begin(); q != &p->objects; q = q->next)
    if (auto* card = dynamic_cast<score_card_object*>(static_cast<palettes::palette_obj*>(q)))
      out.push_back(card);
  return out;
}

TEST(ScoreCardReorder, ACardDraggedByItsTitleBarDropsAfterTheCardItWasReleasedOver) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  // The palette of the Papers card, with three of its cards shown (closed, so that they fit).
  palettes::ToggleScoreCard(3);
  program.Settle();
  ASSERT_NE(palettes::find_score_card(3), nullptr);
  palettes::palette* p = palettes::find_score_card(3)->palette;
  ASSERT_NE(p, nullptr);
  int shown = 0;
  for (score_card_object* card : cards_of(p)) {
    if (shown == 3) {
      palettes::ShowHideScoreCard(card, false, false);
      continue;
    }
    palettes::ShowHideScoreCard(card, true, false);
    card->close(true);
    ++shown;
  }
  program.Settle();
  ASSERT_EQ(shown, 3) << "the palette holds three cards";
  std::vector<score_card_object*> before;
  for (score_card_object* card : cards_of(p))
    if (card->Visible()) before.push_back(card);
  score_card_object* first = before.front();
  score_card_object* last = before.back();

  // Pressed on the bar past its title and before its boxes; released over the lower half of the
  // first card.
  const platform::Rect content = platform::contentRect(*p->window);
  const platform::Point press{content.x + last->rect.right - 45, content.y + last->rect.top + 8};
  const platform::Point drop{content.x + 100, content.y + first->update_rect.bottom - 3};
  platform::EventQueue& queue = program.context.backend->events();
  platform::Event e;
  e.type = platform::EventType::MouseDown;
  e.where = press;
  e.button = 1;
  e.buttons = platform::kLeftButton;
  queue.post(e);
  e.type = platform::EventType::MouseMoved;
  for (platform::Point at : {platform::Point{press.x, press.y - 10}, drop}) {
    e.where = at;
    queue.post(e);
  }
  e.type = platform::EventType::MouseUp;
  e.buttons = 0;
  queue.post(e);
  program.Settle();

  std::vector<score_card_object*> after;
  for (score_card_object* card : cards_of(p))
    if (card->Visible()) after.push_back(card);
  std::vector<score_card_object*> expected = before;
  expected.pop_back();
  expected.insert(expected.begin() + 1, last);
  EXPECT_EQ(after, expected);
  EXPECT_EQ(last->palette, p);
  EXPECT_TRUE(p->window->overlay().empty()) << "the marker line is gone";
  EXPECT_TRUE(platform::screenOverlay().empty()) << "and the dragged outline";
}

}  // namespace
