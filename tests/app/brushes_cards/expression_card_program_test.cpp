// The Expression card of the program started in process: a user picks what drives a property on
// its pop-up, ticks its Invert box and drags the Direction slider, each setting the variant and
// recorded; a row the variant cannot use takes no press; the card shows the current variant, its
// rows greyed as the variant's kind of brush asks, against reference images. Picking Pressure for
// the size makes a stroke whose pressure falls narrow towards its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "PanelPixels.h"
#include "MenuBarPointing.h"
#include "PaintedRows.h"
#include "RecordedSizes.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "brushlibrary/settings/AllDirections.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "colour/CurrentColors.h"
#include "palettes/controls/CheckBox.h"
#include "palettes/scorecards/ExpressionCard.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/sliders/SliderControl.h"
#include "palettes/UpdateCategoryNames.h"
#include "palettes/UpdateTable.h"
#include "picture/model/Canvas.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"
#include "scripting/sessions/SessionChannel.h"

namespace {

using namespace inprocess;

constexpr std::uint32_t kPaper = 0x00FFFFFF;

// Every token's parameter, in order, of the parameter changes a recording holds.
std::vector<std::uint16_t> RecordedParameters(const session_channel& channel) {
  const auto bytes = memory_stream_bytes(channel);
  std::vector<std::uint16_t> parameters;
  std::size_t at = 0;
  while (at + 8 <= bytes.size()) {
    const std::size_t length = std::size_t(bytes[at + 4]) << 24 | std::size_t(bytes[at + 5]) << 16 |
                               std::size_t(bytes[at + 6]) << 8 | bytes[at + 7];
    if (length < 8 || at + length > bytes.size()) break;
    const std::uint16_t token = std::uint16_t(bytes[at] << 8 | bytes[at + 1]);
    if (token == 5 || token == 6) parameters.push_back(std::uint16_t(bytes[at + 2] << 8 | bytes[at + 3]));
    at += length;
  }
  return parameters;
}

class ExpressionCardProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    panel = palettes::create_empty_score_card_palette(PanelRect());
    ASSERT_NE(panel, nullptr);
    short y = 0;
    palettes::add_score_card(panel, palettes::kStandardCardSource, palettes::kExpressionCard, -1, "",
                             palettes::kNoMenu, true, true, 0, y);
    palettes::ShowHideScoreCard(palettes::find_score_card(palettes::kExpressionCard), true, true);
    palettes::score_card_synch(panel, true, true);
    palettes::score_card_auto_resize(panel, nullptr, true);
    palettes::score_card_redo_scroll_bar(panel, true);
    program.Settle();
  }
  virtual platform::Rect PanelRect() const { return {400, 40, 217, 410}; }

  void Choose(const std::string& category, const std::string& variant) {
    goto_brush_by_key(category, variant);
    program.Settle();
    ASSERT_EQ(installed_variant, variant);
  }
  platform::Surface Panel() { return PanelPixels(program.Screen(), *panel); }
  platform::Point At(const Rect& r) const {
    const platform::Rect c = platform::contentRect(*panel->window);
    return {c.x + (r.left + r.right) / 2, c.y + (r.top + r.bottom) / 2};
  }
  static Event Mouse(EventType type, platform::Point at, bool held) {
    Event e = Program::Pointer(type, at);
    e.buttons = held ? platform::kLeftButton : 0;
    return e;
  }
  // The control of `category` on this card: the General card shows the opacity and grain
  // expressions too, in the same categories.
  template <class Control>
  Control* OnCard(short category) const {
    for (palettes::palette_obj* o = palettes::get_next_obj_in_upd_cat(nullptr, category); o;
         o = palettes::get_next_obj_in_upd_cat(o, category))
      if (auto* c = dynamic_cast<Control*>(o); c && c->palette == panel) return c;
    return nullptr;
  }
  // A press on the pop-up of `category`, the pointer down the dropped menu to `item` and
  // released there.
  void Pick(short category, short item) {
    auto* popup = OnCard<palettes::popup_object>(category);
    ASSERT_NE(popup, nullptr) << "a pop-up follows category " << category;
    ASSERT_NE(popup->popup.menu, nullptr)
        << "menu " << popup->popup.menu_id << " in the card's palette " << (popup->palette == panel);
    const platform::Rect c = platform::contentRect(*panel->window);
    const platform::PopupLayout dropped = platform::popupMenuLayout(
        program.backend().screen(), *popup->popup.menu,
        {c.x + popup->popup.item_rect.left, c.y + popup->popup.item_rect.top}, popup->popup.value);
    const platform::Point on = At(popup->rect), to = menubar::ItemPoint(dropped, item);
    program.Deliver(Program::Pointer(EventType::MouseMoved, on));
    program.Stroke({Mouse(EventType::MouseDown, on, true), Mouse(EventType::MouseMoved, to, true),
                    Mouse(EventType::MouseMoved, to, true), Mouse(EventType::MouseUp, to, false)});
  }
  // A click on the check box of `category`.
  void Tick(short category) {
    palettes::palette_obj* box = OnCard<palettes::check_box_object>(category);
    ASSERT_NE(box, nullptr) << "a check box follows category " << category;
    const platform::Point on = At(box->rect);
    program.Deliver(Program::Pointer(EventType::MouseMoved, on));
    program.Stroke({Mouse(EventType::MouseDown, on, true), Mouse(EventType::MouseUp, on, false)});
  }
  // The Direction slider: the card's one slider.
  palettes::slider_object* Direction() {
    palettes::score_card_object* card = palettes::find_score_card(palettes::kExpressionCard);
    for (palettes::TQueue* q = card->children.Begin(); q != card->children.End(); q = q->next)
      if (auto* s = dynamic_cast<palettes::slider_object*>(static_cast<palettes::palette_obj*>(q))) return s;
    return nullptr;
  }
  // A drag of the Direction slider's thumb to where `value` sits.
  void DragDirection(long value) {
    palettes::slider_object* s = Direction();
    ASSERT_NE(s, nullptr);
    auto* legacy = s->sldr.get();
    auto centre = [&](long v) {
      return palettes::slider_indicator_rect(legacy, palettes::slider_position_for(legacy, v));
    };
    const platform::Point from = At(centre(s->GetFixed())), to = At(centre(value));
    program.Deliver(Program::Pointer(EventType::MouseMoved, from));
    program.Stroke({Mouse(EventType::MouseDown, from, true),
                    Mouse(EventType::MouseMoved, {(from.x + to.x) / 2, from.y}, true),
                    Mouse(EventType::MouseMoved, to, true), Mouse(EventType::MouseUp, to, false)});
  }
  // The pen comes near the tablet or leaves it (a pen that comes near takes the variant it had).
  void PenNear(bool near) {
    program.backend().events().postProximity(PenProximity(near));
    program.Settle();
  }
  // A pen stroke along v whose pressure falls from full to a tenth.
  void PaintFalling(double v) {
    std::vector<strokepath::Sample> path;
    for (double h = 60; h <= 300; h += 6) path.push_back({h, v, 1.0 - 0.9 * (h - 60) / 240});
    program.Stroke(StrokeEvents(program, path, true));
  }
  static int Width(double h, double v) { return paintedrows::Width(h, v, kPaper); }

  Program program{640, 720};
  palettes::palette* panel = nullptr;
  ScopedRestore<ColourState> colours{colour_state};
};

constexpr short kSizePopup = 176, kSizeInvert = 177, kFlowPopup = 166, kFlowInvert = 167, kRank1Popup = 247,
                kFeatureSizePopup = 164, kColorPopup = 160;

// A user picks Pressure for the size: the variant's size follows the pen's pressure, the choice
// is recorded, and a stroke whose pressure falls narrows, where one painted before kept its width.
TEST_F(ExpressionCardProgram, PickingPressureForTheSizeNarrowsAStrokeWhosePressureFalls) {
  ASSERT_NE(program.Area(), nullptr);
  set_fg_bg_colors(0x00203080, kPaper);
  PenNear(true);
  Choose("Scrivelle", "Marker");
  ASSERT_EQ(bdef.radius_animator, 1) << "the marker's size follows nothing";
  PaintFalling(60);
  const int start_before = Width(80, 60), end_before = Width(280, 60);
  ASSERT_GT(start_before, 2);
  EXPECT_NEAR(end_before, start_before, 1) << "without an expression the width holds";

  auto recording = open_memory_writer(true);
  Pick(kSizePopup, 4);  // item n is kind n: Pressure
  EXPECT_EQ(bdef.radius_animator, 4);
  EXPECT_EQ(RecordedShortParameters(*recording, 19), std::vector<std::int16_t>{4});
  auto* popup = dynamic_cast<palettes::popup_object*>(palettes::get_popup_object(kSizePopup));
  EXPECT_EQ(popup->popup.value, 4) << "the pop-up shows the choice";

  PaintFalling(160);
  const int start_after = Width(80, 160), end_after = Width(280, 160);
  EXPECT_GE(start_after, start_before - 1) << "full pressure paints the whole size";
  EXPECT_LE(end_after * 3, start_after * 2) << "a tenth of the pressure paints narrower: " << end_after;
  EXPECT_LT(end_after, end_before - 1) << "than the stroke before did at its end";
  PenNear(false);
}

// Ticks and picks on the card, as a user makes them: each sets the field and is recorded; a row
// the variant cannot use (greyed) takes no press and records nothing.
TEST_F(ExpressionCardProgram, EachRowSetsItsFieldAndADisabledRowIgnoresAPress) {
  Choose("Scrivelle", "Pencil");
  ASSERT_FALSE(bdef.uses_airbrush_controls());
  ASSERT_NE(bdef.stroke_type, 3) << "not an image hose";
  const struct {
    const char* what;
    short category;
    bool popup;
    short item;
    std::uint32_t (*field)();
    std::uint32_t expected;   // the field after the press
    std::uint16_t parameter;  // recorded, unless the row is disabled
    std::int16_t recorded;
    bool disabled;
  } cases[] = {
      {"size invert", kSizeInvert, false, 0, [] { return bdef.behavior_flags & 0x8u; }, 0x8, 85, 1, false},
      {"size invert again", kSizeInvert, false, 0, [] { return bdef.behavior_flags & 0x8u; }, 0, 85, 0,
       false},
      {"opacity: velocity", 172, true, 2, [] { return std::uint32_t(bdef.opacity_animator); }, 2, 22, 2,
       false},
      {"flow invert, no airbrush", kFlowInvert, false, 0, [] { return bdef.behavior_flags & 0x8000u; }, 0, 94,
       0, true},
      {"flow, no airbrush", kFlowPopup, true, 4, [] { return std::uint32_t(bdef.flow_animator); },
       std::uint32_t(bdef.flow_animator), 83, 0, true},
      {"rank 1, no hose", kRank1Popup, true, 4, [] { return std::uint32_t(bdef.rank1_animator); },
       std::uint32_t(bdef.rank1_animator), 52, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto recording = open_memory_writer(true);
    if (c.popup) {
      Pick(c.category, c.item);
    } else {
      Tick(c.category);
    }
    EXPECT_EQ(c.field(), c.expected);
    if (c.disabled) {
      EXPECT_TRUE(RecordedParameters(*recording).empty()) << "a greyed row records nothing";
    } else {
      EXPECT_EQ(RecordedShortParameters(*recording, c.parameter), std::vector<std::int16_t>{c.recorded});
    }
  }
}

// A drag of the Direction slider moves every direction setting with it and is recorded once, as
// the one parameter that sets them all.
TEST_F(ExpressionCardProgram, TheDirectionSliderSetsEveryDirection) {
  Choose("Scrivelle", "Pencil");
  auto recording = open_memory_writer(true);
  ASSERT_FLOAT_EQ(bdef.direction_size, 0.25f);
  DragDirection(0x9999);  // six tenths
  palettes::slider_object* s = Direction();
  ASSERT_NE(s, nullptr);
  const auto* track = s->sldr.get();
  const double step = 1.2 * double(track->range) / track->length / 65536;
  const float dragged = float(global_direction_all) / 65536;
  EXPECT_NEAR(dragged, 0.6, step);
  for (float BrushDefinition::*field : {&BrushDefinition::direction_angle, &BrushDefinition::direction_bleed,
                                        &BrushDefinition::direction_color, &BrushDefinition::direction_depth,
                                        &BrushDefinition::direction_feature, &BrushDefinition::direction_flow,
                                        &BrushDefinition::direction_grain, &BrushDefinition::direction_jitter,
                                        &BrushDefinition::direction_opacity, &BrushDefinition::direction_rank,
                                        &BrushDefinition::direction_resaturation,
                                        &BrushDefinition::direction_size, &BrushDefinition::direction_volume})
    EXPECT_FLOAT_EQ(bdef.*field, dragged);
  EXPECT_EQ(RecordedParameters(*recording), std::vector<std::uint16_t>{110});
  const std::vector<std::int32_t> all = RecordedLongParameters(*recording, 110);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], global_direction_all);
  // Another variant shows its own direction.
  Choose("Scrivelle", "Pen");
  EXPECT_EQ(global_direction_all, long(bdef.direction_size * 65536 + 0.5));
}

// The card for a pencil and a flat bristle brush: each greys the rows its kind of brush has no use
// for (the pencil the feature size, the bristles the grain and the colour; both the flow and the
// nozzle ranks).
TEST_F(ExpressionCardProgram, TheCardShowsThePencilAndTheFlatBristleBrush) {
  const struct {
    const char* category;
    const char* variant;
    bool feature_size, color;
    const char* reference;
  } cases[] = {
      {"Scrivelle", "Pencil", false, true, "expression-card-pencil.png"},
      {"Bristles", "Flat", true, false, "expression-card-flat.png"},
  };
  auto enabled = [this](short category) {
    auto* popup = OnCard<palettes::popup_object>(category);
    auto* invert = OnCard<palettes::check_box_object>(short(category + 1));
    EXPECT_TRUE(popup && invert);
    EXPECT_EQ(popup->disabled, invert->disabled) << "a row greys as a whole";
    return popup->disabled == 0;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    Choose(c.category, c.variant);
    EXPECT_EQ(enabled(kFeatureSizePopup), c.feature_size);
    EXPECT_EQ(enabled(kColorPopup), c.color);
    EXPECT_FALSE(enabled(kFlowPopup)) << "no airbrush";
    EXPECT_FALSE(enabled(kRank1Popup)) << "no nozzle without an image hose";
    EXPECT_TRUE(enabled(kSizePopup));
    referencescreens::ExpectLikeReference(Panel(), c.reference, 2);
  }
}

// Window > Color Expression shows the card, made hidden at start-up in the first run's palette of
// cards. The card is taller than the screen: the palette scrolls, and scrolled to its end the
// Direction slider shows whole and takes a drag.
TEST(ExpressionCardWindowMenu, ColorExpressionShowsTheCardWhoseEndScrollsIntoView) {
  Program program{kScreenWidth, kScreenHeight, nullptr, ColourWheel::kAsStarted, CardPalettes::kAsStarted};
  ASSERT_TRUE(program.started) << program.failure;
  palettes::score_card_object* card = palettes::find_score_card(palettes::kExpressionCard);
  ASSERT_NE(card, nullptr) << "made at start-up";
  EXPECT_FALSE(card->Visible()) << "hidden until asked for";
  platform::Menu* window = GetMenuInfo("MenuBar|Window").menu;
  ASSERT_NE(window, nullptr);
  const short item = menubar::ItemOf(*window, "MenuWindow|ShowHide_Color_Expression");
  ASSERT_GT(item, 0);
  do_menu((long(window->id()) << 16) | item, 0, nullptr);
  program.Settle();
  ASSERT_TRUE(card->Visible());
  palettes::palette* p = card->palette;
  ASSERT_TRUE(p && p->window && p->window->visible());

  short least = 0, total = 0, offset = 0, view = 0;
  palettes::score_card_list_metrics(p, least, total, offset, view);
  ASSERT_GT(total, view) << "the cards are taller than the palette";
  palettes::slider_object* direction = nullptr;
  for (palettes::TQueue* q = card->children.Begin(); q != card->children.End(); q = q->next)
    if (auto* s = dynamic_cast<palettes::slider_object*>(static_cast<palettes::palette_obj*>(q)))
      direction = s;
  ASSERT_NE(direction, nullptr);
  EXPECT_GT(direction->rect.bottom, view) << "out of sight before scrolling";

  palettes::score_card_new_scroll_offset(p, short(total - view));
  program.Settle();
  EXPECT_GE(direction->rect.top, 0);
  EXPECT_LE(direction->rect.bottom, view) << "in sight at the end";
  // A press on the track's first quarter, held and released there.
  const auto* legacy = direction->sldr.get();
  const short h = short(legacy->slide_rect.left + legacy->length / 4);
  const short v = short((legacy->slide_rect.top + legacy->slide_rect.bottom) / 2);
  const platform::Rect c = platform::contentRect(*p->window);
  const platform::Point at{c.x + h, c.y + v};
  program.Deliver(Program::Pointer(EventType::MouseMoved, at));
  Event up = Program::Pointer(EventType::MouseUp, at);
  program.Stroke({Program::Pointer(EventType::MouseDown, at), up});
  EXPECT_EQ(global_direction_all, palettes::slider_value_for(legacy, short(legacy->length / 4)));
  EXPECT_FLOAT_EQ(bdef.direction_size, float(global_direction_all) / 65536);
}

}  // namespace
