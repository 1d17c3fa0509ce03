// The brush panels of the program started in process: a palette of the Mouse, Water, Well and
// Digital Water cards shows the current variant and follows a variant change (a pencil, a digital
// watercolour, a digital oil), each card enabled or not as the variant uses it, against reference
// images of the palette; a drag on the wind dial of a wet variant, as a user makes it, turns the
// variant's wind and the dial with it. A drag of the Size card's slider makes the brush larger,
// is recorded as the brush's size, and the next stroke is wider than one painted before.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "RecordedSizes.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/CommandBarMenus.h"
#include "app/MenuChoices.h"
#include "brushlibrary/BrushControlsRefresh.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/BrushVariantFile.h"
#include "brushlibrary/BrushWaterSettings.h"
#include "brushlibrary/VariantSwitch.h"
#include "colour/CurrentColors.h"
#include "palettes/BrushPanelCards.h"
#include "palettes/Masked24Object.h"
#include "palettes/ScoreCardLayout.h"
#include "palettes/ScoreCardPalettes.h"
#include "palettes/SliderControl.h"
#include "palettes/UpdateTable.h"
#include "picture/model/Canvas.h"
#include "picture/records/DigitalWet.h"
#include "platform/Frame.h"
#include "platform/Menu.h"
#include "scripting/SessionChannel.h"

namespace {

using namespace inprocess;

constexpr int kWidth = 640, kHeight = 720;

class BrushPanelsProgram : public ::testing::Test {
 protected:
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
  platform::Surface Panel() {
    const platform::Surface screen = program.Screen();
    const platform::Rect c = platform::contentRect(*panel->window);
    platform::Surface out(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) out.setPixel(x, y, screen.pixel(c.x + x, c.y + y));
    out.markDirty();
    return out;
  }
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

  Program program{kWidth, kHeight};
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

// The Size card alone, below the page's strokes.
class SizeCardProgram : public BrushPanelsProgram {
 protected:
  std::vector<short> Cards() const override { return {palettes::kSizeCard}; }
  platform::Rect PanelRect() const override { return {400, 480, 217, 140}; }
  void Paint(double v) {
    std::vector<Sample> path;
    for (double h = 60; h <= 300; h += 6) path.push_back({h, v, 1.0});
    program.Stroke(StrokeEvents(program, path, false));
  }
  // Rows of the composite at column h, around v, that a stroke changed.
  static int Width(double h, double v) {
    canvas* doc = canvas::main_buffer;
    int rows = 0;
    for (int y = int(v) - 60; y <= int(v) + 60; ++y)
      if (y >= 0 && y < doc->height && (doc->color_db->GetPixel(y, int(h)) & 0xFFFFFF) != kPaper) ++rows;
    return rows;
  }
  // A press on the size slider's thumb, a move halfway and a release where `value` sits.
  void DragSize(long value) {
    auto* s = dynamic_cast<palettes::slider_object*>(palettes::get_slider_object(kBrushSizeCategory));
    ASSERT_NE(s, nullptr) << "the Size card's slider follows the brush size";
    auto* legacy = s->sldr.get();
    auto centre = [&](long v) {
      const Rect r = palettes::slider_indicator_rect(legacy, palettes::slider_position_for(legacy, v));
      return At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    const platform::Point from = centre(s->GetFixed()), to = centre(value);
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
  // The page's upper part, where the strokes lie, as it shows on the screen (the panel stays below).
  platform::Surface Page() {
    const platform::Surface screen = program.Screen();
    const platform::Point from = program.ScreenPoint(0, 0),
                          to = program.ScreenPoint(canvas::main_buffer->width, 280);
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

TEST_F(SizeCardProgram, ADragOfTheSizeSliderWidensTheNextStroke) {
  ASSERT_NE(program.Area(), nullptr);
  set_fg_bg_colors(0x00203080, kPaper);
  Paint(80);
  const int before = Width(180, 80);
  ASSERT_GT(before, 0);
  const double radius = double(bdef.radius);

  auto recording = open_memory_writer(true);
  // A pixel of the track is about 3300 in 16.16 logarithm, 5% of the radius.
  const long eight_times = std::lround(std::log(8 * radius) * 65536);
  DragSize(eight_times);
  EXPECT_NEAR(double(pdw_max_radius_log), double(eight_times), 4000);
  EXPECT_NEAR(double(bdef.radius), 8 * radius, 0.7 * radius) << "the brush's largest radius follows the drag";
  const std::vector<std::int32_t> sizes = RecordedSizes(*recording);
  ASSERT_FALSE(sizes.empty()) << "the drag is recorded as the brush size";
  EXPECT_NEAR(sizes.back() / 65536.0, double(bdef.radius), 0.5);

  Paint(200);
  EXPECT_GT(Width(180, 200), before + 4) << "the stroke after the drag is wider";
  referencescreens::ExpectLikeReference(Page(), "brush-panels-size-wider.png", 8);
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
  } cases[] = {{"MenuWindow|ShowHide_Size", palettes::kSizeCard},
               {"MenuWindow|ShowHide_Mouse", palettes::kMouseCard},
               {"MenuWindow|ShowHide_Water", palettes::kWaterCard},
               {"MenuWindow|ShowHide_Digital_Oils", palettes::kDigitalOilCard}};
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
