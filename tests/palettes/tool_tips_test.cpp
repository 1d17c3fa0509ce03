// Tool tips of palette objects: the rest timer (11 ticks within 4 pixels), the tip text by type
// with "(none)", multi-line tip windows fitted onto the screen, and closed cards giving none.
#include <gtest/gtest.h>

#include "ScoreCardFixture.h"
#include "palettes/sliders/SliderControl.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Screen.h"

namespace {

using namespace palettes;

class ToolTips : public ScoreCardFixture {
 protected:
  void SetUp() override {
    ScoreCardFixture::SetUp();
    // Tips are switched on whatever the user's setting is; without that the timer would start
    // nothing.
    palette_layout_hooks().tool_tips_on = [] { return true; };
  }
  // Writes a Pascal string: the length byte, then the characters, with no closing zero. The field
  // must have room for both, and a length above 255 does not fit its first byte.
  static void set_text(unsigned char* field, const std::string& text) {
    field[0] = static_cast<unsigned char>(text.size());
    std::memcpy(field + 1, text.data(), text.size());
  }
  platform::Event at(int h, int v, std::uint64_t when,
                     platform::EventType type = platform::EventType::MouseMoved) {
    platform::Event e;
    e.type = type;
    // An event's place is horizontal first, whereas a palette Point is vertical first. Mixing them
    // up would test a different spot.
    e.where = {h, v};
    e.when = when;
    return e;
  }
};

TEST_F(ToolTips, LinesAndValidity) {
  struct Case {
    std::string text;
    short lines;
    std::string second;
  };
  for (const Case& c : {Case{"one", 1, ""}, Case{"one\rtwo", 2, "two"}, Case{"a\rb\rc", 3, "b"},
                        Case{"", 1, ""}, Case{"a\r\rc", 3, ""}}) {
    EXPECT_EQ(CountLines(c.text), c.lines) << c.text;
    EXPECT_EQ(MultiLineString(c.text, 2), c.second) << c.text;
  }
  EXPECT_EQ(MultiLineString("a\rb", 5), "");
  std::string tip = "kept";
  // Three outcomes: empty text is refused and leaves the output alone, "(none)" is accepted but
  // empties it, and other text is copied. The caller can thus tell "no tip given" from "no tip
  // wanted".
  EXPECT_FALSE(is_valid_tool_tip(tip, ""));
  EXPECT_EQ(tip, "kept");
  EXPECT_TRUE(is_valid_tool_tip(tip, "(none)"));
  EXPECT_EQ(tip, "");
  EXPECT_TRUE(is_valid_tool_tip(tip, "Opacity"));
  EXPECT_EQ(tip, "Opacity");
  // Each direction is compared on its own: 4 both ways is still close, though the straight
  // distance is about 5.7. A difference of 5 in one direction is too far.
  EXPECT_TRUE(mouse_position_is_close({10, 10}, {14, 6}));
  EXPECT_FALSE(mouse_position_is_close({10, 10}, {15, 10}));
}

TEST_F(ToolTips, AThreeLineTipIs39HighAndStaysOnTheScreen) {
  palette* p = add(20, 20, 100, 100);
  platform::Window* tip = create_tool_tip("First\rSecond line\rThird", Point{10, 10}, p->window);
  ASSERT_NE(tip, nullptr);
  // Three lines of 13 pixels each; a tip of one line is 13 high.
  EXPECT_EQ(tip->bounds().height, 39);
  EXPECT_EQ(tip->bounds().width, MultiLineStringWidth("First\rSecond line\rThird", 3) + 4);
  const platform::Rect c = platform::contentRect(*p->window);
  // The tip's corner lies 5 to the right of the point and 20 below it: 10 + 5 = 15 and 10 + 20 =
  // 30.
  EXPECT_EQ(tip->bounds().x, c.x + 15);
  EXPECT_EQ(tip->bounds().y, c.y + 30);
  backend.screen().closeWindow(tip->id());
  // Near the screen's bottom right corner it moves back onto the screen.
  palette* corner = add(560, 330, 70, 60);
  // Unmoved, the tip would start at about 620 across and 410 down on a screen of 640 x 400, so it
  // has to go left and up.
  platform::Window* moved = create_tool_tip("A rather long tip text", Point{60, 55}, corner->window);
  ASSERT_NE(moved, nullptr);
  EXPECT_LE(moved->bounds().x + moved->bounds().width, 640);
  EXPECT_LE(moved->bounds().y + moved->bounds().height, 400);
  backend.screen().closeWindow(moved->id());
  // Top and bottom are both 10, so the rectangle has no height and no window is made.
  EXPECT_EQ(create_popup_window(Rect{10, 10, 10, 50}), nullptr) << "an empty rectangle";
}

TEST_F(ToolTips, TheTipShowsAfterElevenTicksOfRest) {
  palette* p = add(20, 20, 150, 100);
  auto* slider = new slider_object();
  slider->rect = slider->update_rect = {10, 10, 30, 120};
  slider->palette = p;
  set_text(slider->name, "Opacity");
  set_text(slider->tool_tip, "Layer opacity");
  p->objects.PushBack(slider);
  // The rest is counted from the second event, not the first: this one only sets the place, and
  // the one at 101 is close to it and starts the clock. So 111 is 10 ticks of rest and too early,
  // and 112 is the eleventh.
  CPI_update_tooltip(p, at(50, 20, 100));  // moved: the rest point
  CPI_update_tooltip(p, at(51, 21, 101));  // a rest starts
  CPI_update_tooltip(p, at(52, 20, 111));  // 10 ticks
  EXPECT_EQ(get_global_tool_tip(), nullptr);
  CPI_update_tooltip(p, at(52, 22, 112));  // 11 ticks
  ASSERT_NE(get_global_tool_tip(), nullptr);
  platform::Window* shown = get_global_tool_tip();
  CPI_update_tooltip(p, at(52, 22, 140));  // still resting: the same tip, no second one
  EXPECT_EQ(get_global_tool_tip(), shown);
  CPI_update_tooltip(p, at(52, 22, 141, platform::EventType::MouseDown));
  EXPECT_EQ(get_global_tool_tip(), nullptr) << "a press removes it";
  // Tips switched off: nothing starts.
  palette_layout_hooks().tool_tips_on = [] { return false; };
  CPI_update_tooltip(p, at(52, 22, 200));
  // A hundred ticks at the same spot would be more than enough if tips were on.
  CPI_update_tooltip(p, at(52, 22, 300));
  EXPECT_EQ(get_global_tool_tip(), nullptr);
  // Taken out of the palette's queue before it is deleted, so that the queue is not left linking
  // to freed memory.
  TQueue::Remove(slider);
  delete slider;
}

TEST_F(ToolTips, NoneHidesTheNameAndAClosedCardGivesNoTip) {
  palette* p = add(20, 20, 150, 100);
  auto* behind = new slider_object();
  behind->rect = behind->update_rect = {0, 0, 60, 140};
  set_text(behind->name, "Behind");
  auto* front = new slider_object();
  front->rect = front->update_rect = {10, 10, 30, 120};
  set_text(front->name, "Front");
  set_text(front->tool_tip, "(none)");
  // The order of pushing matters: the later object lies over the earlier one, and the point (20,
  // 20) is inside both.
  for (auto* s : {behind, front}) {
    s->palette = p;
    p->objects.PushBack(s);
  }
  std::string tip;
  // True with an empty text means that the object has answered and wants no tip, so its name is
  // not used instead.
  EXPECT_TRUE(object_tool_tip(front, tip, Point{20, 20}));
  EXPECT_EQ(tip, "") << "(none) gives no tip, and not the name either";
  platform::Window* w = show_tool_tip(p, Point{20, 20});
  ASSERT_NE(w, nullptr) << "the object behind gives its own";
  // One line of text, the name "Behind", gives a height of 13.
  EXPECT_EQ(w->bounds().height, 13);
  backend.screen().closeWindow(w->id());
  EXPECT_TRUE(object_tool_tip(behind, tip, Point{20, 20}));
  EXPECT_EQ(tip, "Behind") << "no tip text of its own: the name";
  palette_obj other;
  other.type = 40;
  EXPECT_FALSE(object_tool_tip(&other, tip, Point{0, 0})) << "types above 30 give nothing";
  for (auto* s : {behind, front}) {
    TQueue::Remove(s);
    delete s;
  }

  add_state(3, 40);
  const score_card_element_descriptor list[] = {card(3, true)};
  palette* cards = build_new_score_card_palette(6, list);
  ASSERT_NE(cards, nullptr);
  score_card_object* c = find_score_card(3);
  auto* child = static_cast<palette_obj*>(c->children.Begin());
  set_text(child->name, "Child");
  child->type = kPushButtonType;
  // Two pixels inside the child's top left corner, vertical first.
  const Point inside{short(child->rect.top + 2), short(child->rect.left + 2)};
  platform::Window* open_tip = show_tool_tip(cards, inside);
  ASSERT_NE(open_tip, nullptr);
  backend.screen().closeWindow(open_tip->id());
  // The same card gave a tip while it was open. Once closed it must give none, even for a point
  // two pixels below its own top edge.
  c->close(false);
  EXPECT_EQ(show_tool_tip(cards, Point{short(c->rect.top + 2), 30}), nullptr);
}

}  // namespace
