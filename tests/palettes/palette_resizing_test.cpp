// Resizing a palette by its grow box: the limits of its content, the tracking loop that holds the
// size within them (a candidate dragged past a limit must come back within it before the size
// changes again) and the stored size of the base state or of the current state.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "FloatingPalettes.h"
#include "RecordingControl.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteResizing.h"
#include "palettes/scorecards/ScoreCards.h"

namespace {

using namespace palettes;

std::array<short, 4> corners(const Rect& r) { return {r.top, r.left, r.bottom, r.right}; }

class PaletteResizing : public FloatingPalettes {
 protected:
  // Presses the grow box of a palette whose content is 200 × 100, moves the pointer by each
  // offset from the press in turn and releases it.
  void dragGrowBox(palette* p, const std::vector<std::pair<int, int>>& offsets) {
    const platform::Rect content = platform::contentRect(*p->window);
    const platform::Point press{195, 95};  // local: inside the 15-pixel box
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      platform::Event e;
      e.type = i + 1 == offsets.size() ? platform::EventType::MouseUp : platform::EventType::MouseMoved;
      e.where = {content.x + press.x + offsets[i].first, content.y + press.y + offsets[i].second};
      backend.events().post(e);
    }
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    down.where = press;
    palette_mouse_down(p, down);
  }

  static std::pair<int, int> contentSize(const palette* p) {
    const platform::Rect c = platform::contentRect(*p->window);
    return {c.width, c.height};
  }
};

TEST_F(PaletteResizing, LimitsOfTheContent) {
  palette* plain = add(20, 30, 200, 100);
  RecordingControl a(1), b(2);
  a.rect = {10, 10, 30, 50};
  b.rect = {40, 20, 60, 90};
  plain->objects.PushBack(&a);
  plain->objects.PushBack(&b);

  palette* cards = add(300, 30, 200, 100);
  cards->flags = kScoreCardPalette;
  score_card_object card;
  card.rect = {0, 0, 17, 150};
  RecordingControl bar(3, 21);  // the cards' scroll bar
  bar.rect = {0, 260, 300, 275};
  cards->objects.PushBack(&card);
  cards->objects.PushBack(&bar);

  Rect r{};
  calculate_min_pal_rect(plain, r);
  EXPECT_EQ(corners(r), (std::array<short, 4>{0, 0, 72, 102})) << "objects plus 12 right and below";
  calculate_min_pal_rect(cards, r);
  EXPECT_EQ(corners(r), (std::array<short, 4>{0, 0, 17, 200})) << "a card counts 200 wide, the bar not";
  cards->flags = kScoreCardPalette | kPaletteScrollBar;
  calculate_min_pal_rect(cards, r);
  EXPECT_EQ(corners(r), (std::array<short, 4>{0, 0, 31, 226}));

  calculate_max_pal_rect(plain, r);
  EXPECT_EQ(corners(r), (std::array<short, 4>{0, 0, 100, 200}));
  calculate_max_pal_rect(cards, r);
  EXPECT_EQ(r.right, 285) << "270 plus the scroll bar";
  calculate_max_pal_rect(nullptr, r);
  EXPECT_EQ(corners(r), (std::array<short, 4>{0, 0, 0, 0}));

  palette_get_content_rect(plain, r);
  EXPECT_EQ(corners(r), (std::array<short, 4>{0, 0, 100, 200}));
  palette_get_content_rect(cards, r);
  EXPECT_EQ(corners(r), (std::array<short, 4>{0, 1, 100, 184}));
  cards->flags |= kPaletteBottomStrip;
  palette_get_content_rect(cards, r);
  EXPECT_EQ(r.bottom, 85);

  palette corner_only;  // no objects: the top left corner and the margin
  calculate_min_pal_rect(&corner_only, r);
  EXPECT_EQ(corners(r), (std::array<short, 4>{0, 0, 12, 12}));
  for (TQueue* o : {static_cast<TQueue*>(&a), static_cast<TQueue*>(&b), static_cast<TQueue*>(&card),
                    static_cast<TQueue*>(&bar)})
    TQueue::Remove(o);
}

TEST_F(PaletteResizing, TheGrowBoxHoldsTheSizeWithinItsLimits) {
  const struct Case {
    const char* what;
    std::vector<std::pair<int, int>> offsets;
    std::pair<int, int> size;
  } cases[] = {
      {"past the maximum: held there", {{30, 30}}, {200, 100}},
      {"smaller within the limits", {{-60, -20}}, {140, 80}},
      {"past the minimum: held there", {{-150, -50}}, {102, 72}},
      {"back, but still past the minimum", {{-150, -50}, {-120, -40}}, {102, 72}},
      {"back within the limits", {{-150, -50}, {-60, -20}}, {140, 80}},
      {"out past the maximum and back", {{40, 0}, {-20, 0}}, {180, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    palette* p = add(20, 30, 200, 100);
    p->flags = kPaletteGrowBox;
    RecordingControl object(1);
    object.rect = {10, 10, 60, 90};  // the minimum: 102 × 72
    object.flags = kClickable;
    p->objects.PushBack(&object);
    dragGrowBox(p, c.offsets);
    EXPECT_EQ(contentSize(p), c.size);
    EXPECT_EQ(std::make_pair(int(p->width), int(p->height)), c.size) << "the base state's stored size";
    EXPECT_TRUE(object.told.empty()) << "the press was the grow box's";
    TQueue::Remove(&object);
    ShowHidePaletteWindow(p, false, true, false);
  }
}

// Only a drag snaps: a grow box that ends 10 pixels short of another palette's edge leaves the
// size where the pointer put it.
TEST_F(PaletteResizing, ResizingNextToAnotherPaletteIsNeverSnapped) {
  palette* p = add(20, 30, 200, 100);
  p->flags = kPaletteGrowBox;
  const int right_after = p->window->bounds().x + p->window->bounds().width - 60;
  const int bottom_after = p->window->bounds().y + p->window->bounds().height - 20;
  add(right_after + 10 + 1, 30, 100, 100);   // its structure starts 10 pixels further right
  add(20, bottom_after + 10 + 15, 200, 50);  // and one 10 pixels below its title bar
  dragGrowBox(p, {{-60, -20}});
  EXPECT_EQ(contentSize(p), std::make_pair(140, 80));
}

TEST_F(PaletteResizing, AStateKeepsItsOwnSize) {
  palette* p = add(20, 30, 200, 100);
  p->flags = kPaletteGrowBox;
  palette_state state;
  state.number = 1;
  state.width = 200;
  state.height = 100;
  p->current_state = &state;
  p->state = 1;
  dragGrowBox(p, {{-50, -10}});
  EXPECT_EQ(std::make_pair(int(state.width), int(state.height)), std::make_pair(150, 90));
  EXPECT_EQ(std::make_pair(int(p->width), int(p->height)), std::make_pair(200, 100));
  EXPECT_EQ(contentSize(p), std::make_pair(150, 90));
}

TEST_F(PaletteResizing, WithoutAGrowBoxNothingChanges) {
  palette* p = add(20, 30, 200, 100);
  platform::Event e;
  e.type = platform::EventType::MouseUp;
  e.where = {100, 100};
  backend.events().post(e);
  TrackPaletteResize(p, {195, 95}, nullptr, false);
  TrackPaletteResize(nullptr, {195, 95}, nullptr, false);
  EXPECT_EQ(contentSize(p), std::make_pair(200, 100));
}

}  // namespace
