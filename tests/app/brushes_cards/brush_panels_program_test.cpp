// The brush panels of the program started in process: a palette of the Mouse, Water, Well and
// Digital Water cards shows the current variant and follows a variant change (a pencil, a digital
// watercolour, a digital oil), each card enabled or not as the variant uses it, against reference
// images of the palette; a drag on the wind dial of a wet variant, as a user makes it, turns the
// variant's wind and the dial with it. A drag of the Size card's slider makes the brush larger,
// is recorded as the brush's size, and the next stroke is wider than one painted before; so a
// drag of the Mouse card's pressure or the Digital Oil card's load sets the variant, is recorded,
// and the next stroke lays less paint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "PanelPixels.h"
#include "PaintedRows.h"
#include "MenuBarPointing.h"
#include "RecordedSizes.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "brushlibrary/settings/BrushControlsRefresh.h"
#include "brushlibrary/settings/BrushSettings.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "brushlibrary/settings/BrushWaterSettings.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "colour/CurrentColors.h"
#include "palettes/scorecards/BrushPanelCards.h"
#include "palettes/scorecards/ExpressionCard.h"
#include "palettes/controls/Masked24Object.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/sliders/SliderControl.h"
#include "palettes/UpdateTable.h"
#include "picture/model/Canvas.h"
#include "picture/records/DigitalWet.h"
#include "platform/windows/Frame.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"
#include "scripting/sessions/SessionChannel.h"

namespace {

using namespace inprocess;

// The cards with their titled sliders stand taller than a 720-row screen: a screen of more rows
// shows them whole; the cases that paint keep the page where their references have it.
constexpr int kWidth = 640, kHeight = 720, kTallHeight = 960;

class BrushPanelsProgram : public ::testing::Test {
 protected:
  explicit BrushPanelsProgram(int screen_height = kTallHeight) : program{kWidth, screen_height} {}
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    // Only a digital-wet variant sets the wet paint's fringe and diffusion, and they outlive a
    // program of an earlier case in this process: they start where a fresh process has them.
    global_wet_fringe = 0;
    global_post_diffuse = 0;
    panel = palettes::create_empty_score_card_palette(PanelRect());
    ASSERT_NE(panel, nullptr);
    short y = 0;
    for (short card : Cards()) {
      // Made hidden at start-up in the first palette of cards: moved here and shown.
      palettes::add_score_card(panel, palettes::kStandardCardSource, card, -1, "", palettes::kNoMenu, true,
                               true, 0, y);
      palettes::ShowHideScoreCard(palettes::find_score_card(card), true, true);
    }
    palettes::score_card_synch(panel, true, true);
    palettes::score_card_auto_resize(panel, nullptr, true);
    palettes::score_card_redo_scroll_bar(panel, true);
    program.Settle();
  }
  virtual std::vector<short> Cards() const {
    return {palettes::kMouseCard, palettes::kWaterCard, palettes::kWellCard, palettes::kDigitalWaterCard};
  }
  virtual platform::Rect PanelRect() const { return {300, 40, 217, 200}; }
  void Choose(const std::string& category, const std::string& variant) {
    goto_brush_by_key(category, variant);
    program.Settle();
    ASSERT_EQ(installed_variant, variant);
  }
  // The palette's content as it shows on the screen (its frame is the window system's).
  platform::Surface Panel() { return PanelPixels(program.Screen(), *panel); }
  // A screen point of the palette's content.
  platform::Point At(int h, int v) const {
    const platform::Rect c = platform::contentRect(*panel->window);
    return {c.x + h, c.y + v};
  }
  // The wind dial's centre on the screen; none without the dial.
  std::optional<platform::Point> DialCentre() const {
    palettes::score_card_object* water = palettes::find_score_card(palettes::kWaterCard);
    if (!water) return std::nullopt;
    for (palettes::TQueue* q = water->children.Begin(); q != water->children.End(); q = q->next)
      if (auto* dial = dynamic_cast<palettes::masked_24_bit_object*>(static_cast<palettes::palette_obj*>(q)))
        return At((dial->rect.left + dial->rect.right) / 2, (dial->rect.top + dial->rect.bottom) / 2);
    return std::nullopt;
  }

  Program program;
  palettes::palette* panel = nullptr;
};

TEST_F(BrushPanelsProgram, TheCardsShowThePencilTheWetVariantAndTheDigitalOil) {
  const struct {
    const char* category;
    const char* variant;
    const char* reference;
  } cases[] = {
      {"Scrivelle", "Pencil", "brush-panels-pencil.png"},
      {"Watercolour", "Digital Wash", "brush-panels-wet.png"},
      {"Oils", "Digital Oil", "brush-panels-digital-oil.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    Choose(c.category, c.variant);
    referencescreens::ExpectLikeReference(Panel(), c.reference, 2);
  }
}

TEST_F(BrushPanelsProgram, ADragAroundTheWindDialTurnsTheWind) {
  Choose("Scrivelle", "Watercolor");
  ASSERT_TRUE(bdef.wet != 0 || bdef.is_water_color_brush()) << "a variant that paints with water";
  ASSERT_NEAR(bdef.diffuse_direction, 3.1415927f, 1e-5) << "the variant's wind blows to the left";
  const std::optional<platform::Point> dial = DialCentre();
  ASSERT_TRUE(dial);
  const platform::Point centre = *dial;
  const platform::Point left{centre.x - 16, centre.y}, below{centre.x, centre.y + 16},
      right{centre.x + 16, centre.y}, above{centre.x, centre.y - 16};
  program.Deliver(Program::Pointer(EventType::MouseMoved, left));
  // The press and the drag's moves queued together, as a hand makes them while the dial follows.
  std::vector<Event> drag{Program::Pointer(EventType::MouseDown, left)};
  for (const platform::Point& at : {below, right, above}) {
    Event e = Program::Pointer(EventType::MouseMoved, at);
    e.buttons = platform::kLeftButton;
    drag.push_back(e);
  }
  drag.push_back(Program::Pointer(EventType::MouseUp, above));
  for (const Event& e : drag) program.context.backend->events().post(e);
  program.Settle();
  EXPECT_NEAR(bdef.diffuse_direction, 1.5707964f, 1e-5) << "the wind blows where the drag ended: up";
  referencescreens::ExpectLikeReference(Panel(), "brush-panels-wind-up.png", 2);
}

// The Angle, Spacing, Bristle and Color Variability cards show the current variant: a pen and a
// bristled oil differ in squeeze and spacing; the Bristle card is grey for both, as only a static
// bristle dab has those bristles.
class StrokeCardsProgram : public BrushPanelsProgram {
 protected:
  std::vector<short> Cards() const override {
    return {palettes::kAngleCard, palettes::kSpacingCard, palettes::kBristleCard,
            palettes::kColorVariabilityCard};
  }
  platform::Rect PanelRect() const override { return {300, 40, 217, 420}; }
};

TEST_F(StrokeCardsProgram, TheCardsShowThePenAndTheBristledOil) {
  const struct {
    const char* category;
    const char* variant;
    const char* reference;
  } cases[] = {
      {"Scrivelle", "Pen", "brush-panels-stroke-cards-pen.png"},
      {"Bristles", "Flat", "brush-panels-stroke-cards-flat.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    Choose(c.category, c.variant);
    referencescreens::ExpectLikeReference(Panel(), c.reference, 2);
  }
}

// The Color Variability card alone: its pop-up sets how each dab's colour varies, and the sliders'
// titles say what they vary.
class ColourVariabilityCardProgram : public BrushPanelsProgram {
 protected:
  std::vector<short> Cards() const override { return {palettes::kColorVariabilityCard}; }
  platform::Rect PanelRect() const override { return {300, 40, 217, 160}; }
  static palettes::popup_object* TypePopup() {
    palettes::score_card_object* card = palettes::find_score_card(palettes::kColorVariabilityCard);
    if (!card) return nullptr;
    for (palettes::TQueue* q = card->children.Begin(); q != card->children.End(); q = q->next)
      if (auto* popup = dynamic_cast<palettes::popup_object*>(static_cast<palettes::palette_obj*>(q)))
        return popup;
    return nullptr;
  }
  static std::string Text(const unsigned char* pascal) {
    return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
  }
  static std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (short category : kVariabilitySliders)
      if (auto* s = dynamic_cast<palettes::slider_object*>(palettes::get_slider_object(category)))
        titles.push_back(Text(s->name));
    return titles;
  }
  static std::vector<bool> Enabled() {
    std::vector<bool> enabled;
    for (short category : kVariabilitySliders)
      if (auto* s = dynamic_cast<palettes::slider_object*>(palettes::get_slider_object(category)))
        enabled.push_back(!s->disabled);
    return enabled;
  }
  // A user's choice of `item`: a press on the pop-up, a move to the item in the menu that opens
  // and a release there.
  void ChooseItem(short item) {
    palettes::popup_object* popup = TypePopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->popup.menu, nullptr) << "the pop-up has its menu";
    const platform::Menu& menu = *popup->popup.menu;
    const Rect& box = popup->popup.item_rect;
    const platform::Point pressed = At(box.left + 24, (box.top + box.bottom) / 2);
    const platform::Rect bounds = platform::popupMenuBounds(program.context.backend->screen(), menu,
                                                            At(box.left, box.top), popup->popup.value);
    std::optional<platform::Point> target;
    for (int y = bounds.y; y < bounds.y + bounds.height && !target; ++y)
      if (platform::popupItemAt(bounds, menu, {bounds.x + bounds.width / 2, y}) == item)
        target = platform::Point{bounds.x + bounds.width / 2, y + platform::kPopupItemHeight / 2};
    ASSERT_TRUE(target) << "item " << item << " is in the menu";
    program.Deliver(Program::Pointer(EventType::MouseMoved, pressed));
    Event moved = Program::Pointer(EventType::MouseMoved, *target);
    moved.buttons = platform::kLeftButton;
    for (const Event& e : {Program::Pointer(EventType::MouseDown, pressed), moved,
                           Program::Pointer(EventType::MouseUp, *target)})
      program.context.backend->events().post(e);
    program.Settle();
  }

  static constexpr short kVariabilitySliders[] = {149, 150, 151};
  static constexpr std::uint16_t kTypeParameter = 108;
};

// A choice on the card's pop-up, as a user makes it, sets the variant's type and records it; the
// sliders' titles say what they vary, and the gradient and the colour set, which take no amounts,
// grey the sliders (their titles kept until a type with amounts names them again).
TEST_F(ColourVariabilityCardProgram, ChoosingATypeOnTheCardSetsItRetitlesTheSlidersAndIsRecorded) {
  Choose("Scrivelle", "Pen");
  ASSERT_EQ(bdef.color_variability_type, 0);
  palettes::popup_object* popup = TypePopup();
  ASSERT_NE(popup, nullptr);
  unsigned char shown[256];
  popup->GetString(shown);
  EXPECT_EQ(Text(shown), "Hue, Saturation, Value");
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Hue", "Saturation", "Value"}));

  const std::vector<std::string> hsv{"Hue", "Saturation", "Value"}, rgb{"Red", "Green", "Blue"};
  const struct {
    short item;
    short type;
    const char* shown;
    const std::vector<std::string>& titles;
    bool enabled;
    const char* reference;  // the card as it shows then, if any
  } cases[] = {
      {2, 1, "Red, Green, Blue", rgb, true, "brush-panels-colour-variability-rgb.png"},
      {3, 2, "Along the Gradient", rgb, false, nullptr},
      {4, 3, "From the Colour Set", rgb, false, nullptr},
      {1, 0, "Hue, Saturation, Value", hsv, true, nullptr},
  };
  auto recording = open_memory_writer(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    ChooseItem(c.item);
    EXPECT_EQ(bdef.color_variability_type, c.type);
    popup->GetString(shown);
    EXPECT_EQ(Text(shown), c.shown);
    EXPECT_EQ(Titles(), c.titles);
    EXPECT_EQ(Enabled(), std::vector<bool>(3, c.enabled));
    const std::vector<std::int16_t> recorded = RecordedShortParameters(*recording, kTypeParameter);
    ASSERT_FALSE(recorded.empty()) << "the choice is recorded";
    EXPECT_EQ(recorded.back(), c.type);
    if (c.reference) referencescreens::ExpectLikeReference(Panel(), c.reference, 2);
  }
}

// Cards below the page's strokes, whose sliders a user drags between two strokes.
class CardSliderProgram : public BrushPanelsProgram {
 protected:
  CardSliderProgram() : BrushPanelsProgram(kHeight) {}
  void Paint(double v) { paintedrows::Paint(program, v); }
  static int Width(double h, double v) { return paintedrows::Width(h, v, kPaper); }
  // How much a stroke along v darkened the composite towards its end: the sum of the channels'
  // darkness over its last third, 28 rows either side.
  static long Ink(double v) {
    canvas* doc = canvas::main_buffer;
    long sum = 0;
    for (int y = int(v) - 28; y <= int(v) + 28; ++y)
      for (int x = 220; x <= 300; ++x) {
        if (y < 0 || y >= doc->height || x >= doc->width) continue;
        const std::uint32_t p = doc->color_db->GetPixel(y, x);
        sum += 765 - long((p >> 16) & 0xFF) - long((p >> 8) & 0xFF) - long(p & 0xFF);
      }
    return sum;
  }
  // The slider that follows update category `category`.
  static palettes::slider_object* SliderOf(short category) {
    return dynamic_cast<palettes::slider_object*>(palettes::get_slider_object(category));
  }
  // A press on the slider's thumb, a move halfway and a release where `value` sits. A thumb near
  // the top of the range lies under the value's field: the press is then on the track beside the
  // field, where the slider jumps to before it follows.
  void Drag(short category, long value) {
    palettes::slider_object* s = SliderOf(category);
    ASSERT_NE(s, nullptr) << "a slider follows category " << category;
    const auto [pressed, target] = slider_drag_ends(*s, value);
    ASSERT_LT(target.h, s->ro_rect.left) << "the drag ends on the track";
    const platform::Point from = At(pressed.h, pressed.v), to = At(target.h, target.v);
    program.Deliver(Program::Pointer(EventType::MouseMoved, from));
    std::vector<Event> drag{Program::Pointer(EventType::MouseDown, from)};
    for (const platform::Point& at : {platform::Point{(from.x + to.x) / 2, from.y}, to}) {
      Event e = Program::Pointer(EventType::MouseMoved, at);
      e.buttons = platform::kLeftButton;
      drag.push_back(e);
    }
    drag.push_back(Program::Pointer(EventType::MouseUp, to));
    program.Stroke(drag);
  }
  void DragSize(long value) { Drag(kBrushSizeCategory, value); }
  // The page's upper `rows`, where the strokes lie, as they show on the screen (the panel stays
  // below).
  platform::Surface Page(int rows = 280) {
    const platform::Surface screen = program.Screen();
    const platform::Point from = program.ScreenPoint(0, 0),
                          to = program.ScreenPoint(canvas::main_buffer->width, rows);
    platform::Surface out(to.x - from.x, to.y - from.y);
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, screen.pixel(from.x + x, from.y + y));
    out.markDirty();
    return out;
  }

  static constexpr short kBrushSizeCategory = 80;
  static constexpr std::uint32_t kPaper = 0x00FFFFFF;
  ScopedRestore<ColourState> colours{colour_state};
};

// The Size card alone, below the page's strokes.
class SizeCardProgram : public CardSliderProgram {
 protected:
  std::vector<short> Cards() const override { return {palettes::kSizeCard}; }
  platform::Rect PanelRect() const override { return {400, 480, 217, 140}; }
};

TEST_F(SizeCardProgram, ADragOfTheSizeSliderWidensTheNextStroke) {
  ASSERT_NE(program.Area(), nullptr);
  set_fg_bg_colors(0x00203080, kPaper);
  Paint(80);
  const int before = Width(180, 80);
  ASSERT_GT(before, 0);
  const double radius = double(bdef.radius);

  auto recording = open_memory_writer(true);
  // The drag lands within a pixel of the track (about 4500 in 16.16 logarithm, 7% of the radius).
  const long eight_times = std::lround(std::log(8 * radius) * 65536);
  DragSize(eight_times);
  const auto* track = SliderOf(kBrushSizeCategory)->sldr.get();
  EXPECT_NEAR(double(pdw_max_radius_log), double(eight_times), 1.2 * double(track->range) / track->length);
  EXPECT_NEAR(double(bdef.radius), 8 * radius, 0.7 * radius) << "the brush's largest radius follows the drag";
  const std::vector<std::int32_t> sizes = RecordedSizes(*recording);
  ASSERT_FALSE(sizes.empty()) << "the drag is recorded as the brush size";
  EXPECT_NEAR(sizes.back() / 65536.0, double(bdef.radius), 0.5);

  Paint(200);
  EXPECT_GT(Width(180, 200), before + 4) << "the stroke after the drag is wider";
  referencescreens::ExpectLikeReference(Page(), "brush-panels-size-wider.png", 8);
}

// The Mouse and Digital Oil cards, below the page's strokes.
class PanelSliderProgram : public CardSliderProgram {
 protected:
  std::vector<short> Cards() const override { return {palettes::kMouseCard, palettes::kDigitalOilCard}; }
  platform::Rect PanelRect() const override { return {400, 330, 217, 370}; }
  // A mouse's pressure belongs to no variant: it outlasts the program of a case.
  ScopedRestore<long> mouse_pressure{global_mouse_pressure};
};

// A drag of a slider of another card, as a user makes it, sets the variant's field, is recorded
// when let go, and the next stroke differs from one painted before.
TEST_F(PanelSliderProgram, ADragOfAPanelsSliderChangesTheVariantAndTheNextStroke) {
  ASSERT_NE(program.Area(), nullptr);
  set_fg_bg_colors(0x00203080, kPaper);
  const struct {
    const char* category;
    const char* variant;
    short slider;  // the update category it follows
    float BrushDefinition::*field;
    std::uint16_t parameter;  // recorded when let go
    float to;                 // where the drag ends
    double v;                 // the first stroke's row; the second's is 60 below
  } cases[] = {
      // The chalk's opacity follows the pressure, which a mouse takes from the slider.
      {"Scrivelle", "Chalk", 62, &BrushDefinition::mouse_pressure, 99, 0.25f, 30},
      // Less paint on the brush runs dry sooner.
      {"Oils", "Digital Oil", 66, &BrushDefinition::oil_load, 168, 0.05f, 130},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    Choose(c.category, c.variant);
    Paint(c.v);
    const long before = Ink(c.v);
    ASSERT_GT(before, 0);
    const float was = bdef.*c.field;
    auto recording = open_memory_writer(true);
    Drag(c.slider, std::lround(c.to * 65536));
    EXPECT_NEAR(bdef.*c.field, c.to, 0.02) << "the variant follows the drag from " << was;
    const std::vector<std::int32_t> recorded = RecordedLongParameters(*recording, c.parameter);
    ASSERT_FALSE(recorded.empty()) << "the drag is recorded";
    EXPECT_NEAR(recorded.back() / 65536.0, bdef.*c.field, 0.001);
    Paint(c.v + 60);
    const long after = Ink(c.v + 60);
    EXPECT_LT(double(after), 0.92 * double(before)) << "the next stroke lays less paint towards its end";
  }
  referencescreens::ExpectLikeReference(Page(225), "brush-panels-slider-strokes.png", 8);
}

// The Window menu's items of the brush panels show their cards: each is made at start-up, hidden,
// in the first run's palette of cards.
TEST(BrushPanelsWindowMenu, ChoosingAPanelsItemShowsItsCard) {
  Program program{kScreenWidth, kScreenHeight, nullptr, ColourWheel::kAsStarted, CardPalettes::kAsStarted};
  ASSERT_TRUE(program.started) << program.failure;
  platform::Menu* window = GetMenuInfo("MenuBar|Window").menu;
  ASSERT_NE(window, nullptr);
  const struct {
    const char* item;
    short card;
  } cases[] = {{"MenuWindow|ShowHide_General", palettes::kGeneralCard},
               {"MenuWindow|ShowHide_Size", palettes::kSizeCard},
               {"MenuWindow|ShowHide_Mouse", palettes::kMouseCard},
               {"MenuWindow|ShowHide_Water", palettes::kWaterCard},
               {"MenuWindow|ShowHide_Digital_Oils", palettes::kDigitalOilCard},
               {"MenuWindow|ShowHide_Angle", palettes::kAngleCard},
               {"MenuWindow|ShowHide_Spacing", palettes::kSpacingCard},
               {"MenuWindow|ShowHide_Bristle", palettes::kBristleCard},
               {"MenuWindow|S_H_Color_Variability", palettes::kColorVariabilityCard},
               {"MenuWindow|ShowHide_Color_Expression", palettes::kExpressionCard}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    palettes::score_card_object* card = palettes::find_score_card(c.card);
    ASSERT_NE(card, nullptr) << "made at start-up";
    EXPECT_FALSE(card->Visible()) << "hidden until asked for";
    const short item = menubar::ItemOf(*window, c.item);
    ASSERT_GT(item, 0);
    do_menu((long(window->id()) << 16) | item, 0, nullptr);
    program.Settle();
    EXPECT_TRUE(card->Visible());
    ASSERT_NE(card->palette, nullptr);
    EXPECT_TRUE(card->palette->window && card->palette->window->visible());
  }
}

}  // namespace
