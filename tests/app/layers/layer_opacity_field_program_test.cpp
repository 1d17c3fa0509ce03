// The Layers card's opacity field on the program started in process, used as a user does: a click
// on the value selects it, the typed digits replace it and Return commits them to the current
// layer, held to 0 .. 1; Escape drops what was typed. Its tip shows whole while the pointer rests
// on the field and goes when the pointer leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "palettes/PaletteObjectIterator.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/sliders/SliderControl.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "picture/tree/Grouping.h"
#include "selection/floaters/FloaterSelection.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/picture_test_support.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "platform/surfaces/Text.h"
#include "palettes/windows/ToolTips.h"

namespace {

using inprocess::Event;
using inprocess::EventType;

constexpr short kLayersCard = 30;

class LayerOpacityField : public ::testing::Test {
 protected:
  inprocess::Program program{800, 600};
  canvas* doc = nullptr;
  layer* painted = nullptr;

  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
    painted = picturetest::add(static_cast<cruiser_group*>(doc),
                               picturetest::make_layer(10, 10, 40, 40, 0x00C03030));
    painted->opacity = 65535;
    select_floater(doc, painted, false, false, false);
    redo_flo_list();
    if (!palettes::find_score_card(kLayersCard)->palette || !Shown()) palettes::ToggleScoreCard(kLayersCard);
    program.Settle();
    ASSERT_TRUE(Shown());
    ASSERT_NE(Slider(), nullptr);
    ASSERT_NE(Slider()->field, nullptr);
  }
  bool Shown() {
    palettes::palette* p = palettes::find_score_card(kLayersCard)->palette;
    return p && p->window && p->window->visible();
  }
  // The card's slider that sets the current layer's opacity.
  palettes::slider_object* Slider() {
    palettes::score_card_object* card = palettes::find_score_card(kLayersCard);
    TPaletteObjectIterator walk;
    walk.Init(card->palette, nullptr, card);
    palettes::palette_obj* o = nullptr;
    while (walk.Next(o))
      if (palettes::get_object_function(o) == "Set Floater Opacity")
        return dynamic_cast<palettes::slider_object*>(o);
    return nullptr;
  }
  platform::Point OnField() {
    palettes::slider_object* s = Slider();
    const platform::Rect c = platform::contentRect(*s->palette->window);
    return {c.x + (s->ro_rect.left + s->ro_rect.right) / 2, c.y + (s->ro_rect.top + s->ro_rect.bottom) / 2};
  }
  void Click(platform::Point at) {
    program.Click(at);
    program.clock.advance(2000);  // the next press is no double click
  }
  void Type(const char* text) {
    for (const char* c = text; *c; ++c) program.Key(char32_t(*c), 0);
  }
  double Opacity() const { return painted->opacity / 65535.0; }
};

TEST_F(LayerOpacityField, TypedValuesCommitOnReturnWithinZeroToOne) {
  struct Case {
    const char* typed;
    std::uint32_t key;
    double opacity;  // the layer's after it
  } const cases[] = {
      {"0.5", platform::kKeyReturn, 0.5},
      {"0.25", platform::kKeyEscape, 0.5},  // dropped
      {"2", platform::kKeyReturn, 1.0},     // held to the range
      {"0", platform::kKeyEnter, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Click(OnField());
    ASSERT_EQ(palettes::get_obj_with_focus(), Slider()) << "the click gives the field the keys";
    Type(c.typed);
    EXPECT_EQ(Slider()->field->text(), c.typed) << "the keys replace the selected value";
    program.Deliver(testevents::Key(c.key, 0, char32_t(c.key)));
    EXPECT_NEAR(Opacity(), c.opacity, 0.002);
  }
}

// Rests the pointer on the field until its tip shows; the tip window.
platform::Window* RestForTheTip(inprocess::Program& program, platform::Point at) {
  for (int i = 0; i < 30 && !palettes::get_global_tool_tip(); ++i) {
    program.Deliver(inprocess::Program::Pointer(EventType::MouseMoved, {at.x + (i % 2), at.y}));
    program.clock.advance(20);
  }
  return palettes::get_global_tool_tip();
}

TEST_F(LayerOpacityField, TheTipShowsWholeAndGoesWhenThePointerLeaves) {
  const platform::Rect card =
      Shown() ? palettes::find_score_card(kLayersCard)->palette->window->bounds() : platform::Rect{};
  const platform::Point field = OnField();
  struct Case {
    const char* name;
    platform::Point to;
  } const cases[] = {
      {"onto the card's title bar", {field.x, card.y + 3}},
      {"onto the page", program.ScreenPoint(100, 100)},
      {"onto the menu bar", {20, 5}},
      {"off the screen", {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Window* tip = RestForTheTip(program, field);
    ASSERT_NE(tip, nullptr) << "the pointer resting on the field shows the tip";
    const std::string text = "The current layer's opacity";
    EXPECT_GE(tip->bounds().width, int(platform::textWidth(text, platform::FontSpec{9.0}))) << "whole";
    program.Deliver(inprocess::Program::Pointer(EventType::MouseMoved, c.to));
    program.Settle();
    EXPECT_EQ(palettes::get_global_tool_tip(), nullptr);
    program.clock.advance(2000);
  }
}

}  // namespace
