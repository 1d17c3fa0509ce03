// The General card on the program started in process: it shows the current variant's method,
// opacity and grain (a pencil and a flat bristle brush, against reference images of the card), a
// drag of its Opacity slider as a user makes it lowers the variant's opacity, is recorded and the
// next stroke is lighter, and a pick in its Method or Submethod pop-up changes the pen type, is
// recorded and the next stroke lays another amount of paint than one painted before; a pick in its
// Dab Type pop-up makes the variant a knife, a spray or a blending bristle, each painting with its
// own brush object.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "PanelPixels.h"
#include "PaintedRows.h"
#include "ReferenceScreens.h"
#include "RecordedSizes.h"
#include "ScopedRestore.h"
#include "app/menus/MenuChoices.h"
#include "brushes/BristleBlendBrush.h"
#include "brushes/KnifeBrush.h"
#include "brushes/SprayBrush.h"
#include "brushlibrary/BrushMethods.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantManagement.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "colour/CurrentColors.h"
#include "palettes/scorecards/BrushPanelCards.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/sliders/SliderControl.h"
#include "palettes/UpdateTable.h"
#include "picture/model/Canvas.h"
#include "platform/windows/Frame.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"
#include "scripting/sessions/SessionChannel.h"

namespace {

using namespace inprocess;

constexpr int kWidth = 640, kHeight = 720;
constexpr std::uint32_t kPaper = 0x00FFFFFF;
constexpr short kOpacityCategory = 75, kGrainCategory = 49;

class GeneralCardProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    // Above the property bar, which lies along the screen's lower part.
    panel = palettes::create_empty_score_card_palette({400, 250, 217, 300});
    ASSERT_NE(panel, nullptr);
    short y = 0;
    // Made hidden at start-up in the first palette of cards: moved here and shown.
    palettes::add_score_card(panel, palettes::kStandardCardSource, palettes::kGeneralCard, -1, "",
                             palettes::kNoMenu, true, true, 0, y);
    palettes::ShowHideScoreCard(palettes::find_score_card(palettes::kGeneralCard), true, true);
    palettes::score_card_synch(panel, true, true);
    palettes::score_card_auto_resize(panel, nullptr, true);
    palettes::score_card_redo_scroll_bar(panel, true);
    program.Settle();
    set_fg_bg_colors(0x00203080, kPaper);
  }
  void Choose(const std::string& category, const std::string& variant) {
    goto_brush_by_key(category, variant);
    program.Settle();
    ASSERT_EQ(installed_variant, variant);
  }
  platform::Point At(int h, int v) const {
    const platform::Rect c = platform::contentRect(*panel->window);
    return {c.x + h, c.y + v};
  }
  // The card's palette as it shows on the screen.
  platform::Surface Panel() { return PanelPixels(program.Screen(), *panel); }
  void Press(platform::Point down, const std::vector<platform::Point>& path) {
    std::vector<Event> events{Program::Pointer(EventType::MouseDown, down)};
    for (platform::Point p : path) {
      Event e = Program::Pointer(EventType::MouseMoved, p);
      e.buttons = platform::kLeftButton;
      events.push_back(e);
    }
    events.push_back(Program::Pointer(EventType::MouseUp, path.empty() ? down : path.back()));
    program.Deliver(Program::Pointer(EventType::MouseMoved, down));
    program.Stroke(events);
  }
  static palettes::slider_object* SliderOf(short category) {
    return dynamic_cast<palettes::slider_object*>(palettes::get_slider_object(category));
  }
  static palettes::popup_object* PopupOf(short category) {
    return dynamic_cast<palettes::popup_object*>(palettes::get_popup_object(category));
  }
  // A press on the slider's thumb (beside the value's box when the thumb lies under it), a move
  // halfway and a release where `value` sits.
  void Drag(short category, long value) {
    palettes::slider_object* s = SliderOf(category);
    ASSERT_NE(s, nullptr) << "a slider follows category " << category;
    const auto [pressed, target] = slider_drag_ends(*s, value);
    ASSERT_LT(target.h, s->ro_rect.left) << "the drag ends on the track";
    const platform::Point from = At(pressed.h, pressed.v), to = At(target.h, target.v);
    Press(from, {{(from.x + to.x) / 2, from.y}, to});
  }
  // A press on the pop-up and a release over its item `item`.
  void Pick(short category, short item) {
    palettes::popup_object* popup = PopupOf(category);
    ASSERT_NE(popup, nullptr) << "a pop-up follows category " << category;
    ASSERT_NE(popup->popup.menu, nullptr);
    ASSERT_FALSE(popup->disabled) << "the pop-up takes presses";
    const Rect& r = popup->popup.item_rect;
    const platform::Rect menu = platform::popupMenuBounds(
        program.context.backend->screen(), *popup->popup.menu, At(r.left, r.top), popup->popup.value);
    const platform::Point over{menu.x + 20, menu.y + 1 + (item - 1) * platform::kPopupItemHeight + 5};
    Press(At(r.left + 10, r.top + 5), {over});
  }
  void Paint(double v) { paintedrows::Paint(program, v); }
  // How much a stroke along v darkened the composite over its last two thirds, 28 rows either side.
  static long Ink(double v) {
    canvas* doc = canvas::main_buffer;
    long sum = 0;
    for (int y = int(v) - 28; y <= int(v) + 28; ++y)
      for (int x = 140; x <= 300; ++x) {
        if (y < 0 || y >= doc->height || x >= doc->width) continue;
        const std::uint32_t p = doc->color_db->GetPixel(y, x);
        sum += 765 - long((p >> 16) & 0xFF) - long((p >> 8) & 0xFF) - long(p & 0xFF);
      }
    return sum;
  }
  Program program{kWidth, kHeight};
  palettes::palette* panel = nullptr;
  ScopedRestore<ColourState> colours{colour_state};
};

TEST_F(GeneralCardProgram, TheCardShowsThePencilAndTheFlatBristleBrush) {
  const struct {
    const char* category;
    const char* variant;
    bool methods;  // a computed dab leaves the method to its brush: the method pop-ups are grey
    const char* reference;
  } cases[] = {
      {"Scrivelle", "Pencil", true, "general-card-pencil.png"},
      {"Bristles", "Flat", false, "general-card-flat.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    Choose(c.category, c.variant);
    palettes::slider_object* opacity = SliderOf(kOpacityCategory);
    ASSERT_NE(opacity, nullptr);
    EXPECT_NEAR(opacity->GetFixed() / 65536.0, double(bdef.opacity), 1.0 / 65536);
    palettes::popup_object *method = PopupOf(kMethodCategory), *submethod = PopupOf(kSubmethodCategory);
    ASSERT_TRUE(method && submethod);
    EXPECT_EQ(method->popup.value, methods_category + 1);
    EXPECT_EQ(submethod->popup.value, methods_subcategory + 1);
    EXPECT_EQ(method_pen_type(methods_category, methods_subcategory), bdef.pen_type);
    EXPECT_EQ(method->disabled == 0, c.methods);
    EXPECT_EQ(submethod->disabled == 0, c.methods);
    EXPECT_EQ(PopupOf(155)->popup.value, bdef.dab_type + 1) << "the dab type";
    referencescreens::ExpectLikeReference(Panel(), c.reference, 2);
  }
}

// Each case on a fresh stroke pair: a stroke, the user's change on the card, the same stroke
// below it.
TEST_F(GeneralCardProgram, AChangeOnTheCardChangesTheVariantAndTheNextStroke) {
  enum Control { kSlider, kPopup };
  const struct {
    const char* what;
    Control control;
    short category;  // the control's update category
    long to;         // the slider's value (16.16) or the pop-up's item
    std::uint16_t parameter;
    double v;  // the first stroke's row; the second's is 40 below
  } cases[] = {
      {"Opacity down to 5%", kSlider, kOpacityCategory, 3277, 2, 30},
      {"Method: Cover", kPopup, kMethodCategory, 2, 3, 110},
      {"Submethod: Soft", kPopup, kSubmethodCategory, 1, 3, 190},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Choose("Scrivelle", "Pencil");
    // The last case's change stays with the variant (its cache): each starts from it as saved.
    remove_user_variant(0);
    program.Settle();
    Paint(c.v);
    const long before = Ink(c.v);
    ASSERT_GT(before, 0);
    const float opacity = bdef.opacity;
    const short pen_type = bdef.pen_type;
    auto recording = open_memory_writer(true);
    if (c.control == kSlider) {
      Drag(c.category, c.to);
      EXPECT_LT(bdef.opacity, opacity);
      EXPECT_NEAR(bdef.opacity, c.to / 65536.0, 0.02) << "the variant follows the drag from " << opacity;
      const std::vector<std::int32_t> recorded = RecordedLongParameters(*recording, c.parameter);
      ASSERT_FALSE(recorded.empty()) << "the drag is recorded";
      EXPECT_NEAR(recorded.back() / 65536.0, double(bdef.opacity), 0.001);
    } else {
      Pick(c.category, short(c.to));
      EXPECT_EQ(PopupOf(c.category)->popup.value, c.to) << "the pop-up shows the pick";
      EXPECT_NE(bdef.pen_type, pen_type) << "another pen type";
      EXPECT_EQ(bdef.pen_type, method_pen_type(methods_category, methods_subcategory));
      const std::vector<std::int16_t> recorded = RecordedShortParameters(*recording, c.parameter);
      ASSERT_FALSE(recorded.empty()) << "the pick is recorded";
      EXPECT_EQ(recorded.back(), bdef.pen_type);
      // The submethod pop-up lists the method's own submethods.
      palettes::popup_object* submethod = PopupOf(kSubmethodCategory);
      const short shown = methods_category == kMaskMethod ? kCoverMethod : methods_category;
      EXPECT_EQ(submethod->popup.menu,
                platform::MenuList::instance().find(short(kFirstSubmethodMenu + shown)));
    }
    Paint(c.v + 40);
    const long after = Ink(c.v + 40);
    if (c.control == kSlider) {
      EXPECT_LT(double(after), 0.7 * double(before)) << "the next stroke is lighter";
    } else {
      // Two strokes alike differ by about 1% (the paper's grain under them).
      EXPECT_GT(std::fabs(double(after - before)), 0.1 * double(before)) << "the next stroke differs";
    }
  }
}

// A pick in the Dab Type pop-up makes any variant a palette knife, a bristle spray or a blending
// bristle (round or flat): the pick is recorded, the kind's own brush object paints the next
// stroke.
TEST_F(GeneralCardProgram, TheDabTypePopUpMakesAnyVariantAKnifeASprayOrABlendingBristle) {
  constexpr short kDabTypeCategory = 155;
  constexpr std::uint16_t kDabTypeParameter = 57;
  enum Kind { kKnife, kSpray, kBlend };
  const struct {
    short item;  // item n + 1 is dab type n
    Kind kind;
    double v;
  } cases[] = {{8, kKnife, 40}, {9, kSpray, 100}, {25, kBlend, 160}, {26, kBlend, 220}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    Choose("Scrivelle", "Pencil");
    auto recording = open_memory_writer(true);
    Pick(kDabTypeCategory, c.item);
    EXPECT_EQ(bdef.dab_type, c.item - 1);
    EXPECT_EQ(PopupOf(kDabTypeCategory)->popup.value, c.item) << "the pop-up shows the pick";
    const std::vector<std::int16_t> recorded = RecordedShortParameters(*recording, kDabTypeParameter);
    ASSERT_FALSE(recorded.empty()) << "the pick is recorded";
    EXPECT_EQ(recorded.back(), c.item - 1);
    const CBrushGlobals* g = brush_globals();
    CBrush* object = g ? g->currentBrush : nullptr;
    ASSERT_NE(object, nullptr) << "the kind has its brush object";
    EXPECT_EQ(dynamic_cast<CKnifeBrush*>(object) != nullptr, c.kind == kKnife);
    EXPECT_EQ(dynamic_cast<CSprayBrush*>(object) != nullptr, c.kind == kSpray);
    EXPECT_EQ(dynamic_cast<CBristleBlendBrush*>(object) != nullptr, c.kind == kBlend);
    EXPECT_EQ(object->IsFlat(), c.item == 26) << "the second blend is the flat one";
    Paint(c.v);
    EXPECT_GT(Ink(c.v), 0) << "it paints";
  }
}

}  // namespace
