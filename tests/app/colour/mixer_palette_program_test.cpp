// The started program's colour mixer: Window > Show Mixer opens its palette (the default swatches
// over a bare pad, compared with reviewed reference pictures) and the item then reads Hide Mixer;
// a paint stroke dragged across the pad lays the current colour there, shown at scale 1 and after
// the zoom-out button at 0.5; the Sample button and a press on the paint make its colour current,
// and the next stroke in the document paints in it. The pad's cursor follows the tool and the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/colour/MixerPaletteCommands.h"
#include "app/windows/PaletteCommands.h"
#include "app/core/ToggleTitles.h"
#include "colour/ColourPicker.h"
#include "colour/CurrentColors.h"
#include "colour_mixer/ColorMixCanvas.h"
#include "palettes/controls/Buttons.h"
#include "palettes/controls/Masked24Object.h"
#include "palettes/controls/ProgramRect.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/scorecards/StandardCards.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "platform/windows/Window.h"

namespace {

using inprocess::Event;
using inprocess::EventType;
using namespace palettes;

constexpr int kTolerance = 24;

class MixerPaletteProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    // The pad is the process's own: as a new process starts it.
    color_mix_canvas().ResetForTest();
    CColorMixCanvas::m_nSwatchColour = CColorMixCanvas::DefaultSwatches();
    CColorMixCanvas::m_nCurrentSwatch = 0xFFFFFFFF;
    global_MixerBrushSize() = kDefaultMixerBrushSize;
    color_mix_canvas().SetMixerBrushSize(float(kDefaultMixerBrushSize) / 65536);
  }

  score_card_object* Card() { return find_score_card(kMixerCard); }
  palette* Mixer() {
    score_card_object* card = Card();
    return card ? card->palette : nullptr;
  }
  template <class T>
  T* Child(bool (*match)(T*)) {
    score_card_object* card = Card();
    if (!card) return nullptr;
    for (TQueue* q = card->children.Begin(); q != &card->children; q = q->next)
      if (auto* o = dynamic_cast<T*>(static_cast<palette_obj*>(q)); o && match(o)) return o;
    return nullptr;
  }
  masked_24_bit_object* Pad() {
    return Child<masked_24_bit_object>([](masked_24_bit_object*) { return true; });
  }
  radio_btn_object* Tool(short position) {
    score_card_object* card = Card();
    for (TQueue* q = card->children.Begin(); q != &card->children; q = q->next)
      if (auto* o = dynamic_cast<radio_btn_object*>(static_cast<palette_obj*>(q));
          o && o->GetShort() == position)
        return o;
    return nullptr;
  }
  push_btn_object* Button(const char* label) {
    score_card_object* card = Card();
    for (TQueue* q = card->children.Begin(); q != &card->children; q = q->next)
      if (auto* o = dynamic_cast<push_btn_object*>(static_cast<palette_obj*>(q));
          o && std::string(reinterpret_cast<const char*>(o->name + 1), o->name[0]) == label)
        return o;
    return nullptr;
  }
  // The screen point of a point of the mixer palette's content.
  platform::Point Screen(int h, int v) {
    const platform::Rect content = platform::contentRect(*Mixer()->window);
    return {content.x + h, content.y + v};
  }
  platform::Point PadPoint(int h, int v) {
    const Rect r = Pad()->rect;
    return Screen(r.left + h, r.top + v);
  }
  void Press(const palette_obj& o) {
    Event down;
    down.type = EventType::MouseDown;
    down.where = Screen((o.rect.left + o.rect.right) / 2, (o.rect.top + o.rect.bottom) / 2);
    down.button = 1;
    down.buttons = platform::kLeftButton;
    Event up = down;
    up.type = EventType::MouseUp;
    up.buttons = 0;
    program.Stroke({down, up});
  }
  // A drag across the pad from (h1, v1) to (h2, v2), in view pixels of the pad.
  void DragOnPad(int h1, int v1, int h2, int v2) {
    std::vector<Event> events;
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i) {
      Event e;
      e.type = i == 0 ? EventType::MouseDown : EventType::MouseMoved;
      e.where = PadPoint(h1 + (h2 - h1) * i / kSteps, v1 + (v2 - v1) * i / kSteps);
      e.button = 1;
      e.buttons = platform::kLeftButton;
      events.push_back(e);
    }
    Event up = events.back();
    up.type = EventType::MouseUp;
    up.buttons = 0;
    events.push_back(up);
    program.Stroke(events);
  }
  // `allowed` pixels may differ: where a stroke ends on the pad depends a little on how the
  // pointer's readings fall, which programs run before in the process change.
  void ExpectPaletteLike(const std::string& reference, long allowed = 0) {
    program.Screen();  // composes the screen, so every window's drawing is done
    const platform::Surface& shown = Mixer()->window->surface();
    if (allowed == 0 || std::getenv("JOT_WRITE_REFERENCES")) {
      referencescreens::ExpectLikeReference(shown, reference, kTolerance);
      return;
    }
    std::string error;
    const platform::Surface expected = platform::readPng(TestDataDir() + "/" + reference, error);
    ASSERT_FALSE(expected.empty()) << error;
    EXPECT_LE(platform::countDifferingPixels(shown, expected, kTolerance), allowed) << reference;
  }
  static std::string Title() {
    std::wstring title;
    reset_show_hide_score_card(127, title);
    return std::string(title.begin(), title.end());
  }
  static std::uint32_t Edited() {
    return (colour_state.cur_rgb_color ? *colour_state.cur_rgb_color : colour_state.fore_rgb_color) &
           0xFFFFFF;
  }

  inprocess::Program program{1024, 768};
};

int Channel(std::uint32_t c, int shift) { return int((c >> shift) & 0xFF); }
int Distance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int shift : {0, 8, 16}) d = std::max(d, std::abs(Channel(a, shift) - Channel(b, shift)));
  return d;
}

TEST_F(MixerPaletteProgram, ShowMixerOpensThePaletteAndTheStrokeShowsAtBothScales) {
  EXPECT_EQ(Mixer(), nullptr) << "hidden at the first run";
  EXPECT_EQ(Title(), "Show Mixer");
  toggle_card_category(127);
  program.Settle();
  ASSERT_NE(Mixer(), nullptr);
  ASSERT_TRUE(Mixer()->window->visible());
  EXPECT_EQ(Title(), "Hide Mixer");
  ASSERT_NE(Pad(), nullptr);
  EXPECT_EQ(Pad()->rect.right - Pad()->rect.left, 192);
  EXPECT_EQ(color_mix_canvas().SelectedTool(), kMixPaint);
  ASSERT_NE(Tool(kMixPaint), nullptr);
  EXPECT_TRUE(Tool(kMixPaint)->selected) << "the tool buttons show the selected tool";
  ExpectPaletteLike("mixer-palette.png");

  // A paint stroke on the pad, at scale 1 and after the zoom-out button at 0.5.
  set_color_rgb(0x2050C0, false);
  // On past the view's right edge: the stroke's end lies off the view at either scale.
  DragOnPad(40, 80, 300, 80);
  ExpectPaletteLike("mixer-pad-stroke-1.png", 120);
  Press(*Button("-"));
  EXPECT_FLOAT_EQ(color_mix_canvas().Scale(), 0.5f);
  ExpectPaletteLike("mixer-pad-stroke-half.png", 60);

  toggle_card_category(127);
  program.Settle();
  EXPECT_FALSE(Mixer()->window->visible() && Card()->Visible());
  EXPECT_EQ(Title(), "Show Mixer");
  toggle_card_category(127);
  program.Settle();
  EXPECT_TRUE(Mixer()->window->visible() && Card()->Visible()) << "shown again in the same palette";
}

TEST_F(MixerPaletteProgram, PaintOnThePadSampleItAndPaintTheDocumentInIt) {
  toggle_card_category(127);
  program.Settle();
  ASSERT_NE(Pad(), nullptr);
  constexpr std::uint32_t kBlue = 0x2050C0;
  set_color_rgb(kBlue, false);
  // On past the view's right edge: the stroke's end lies off the view at either scale.
  DragOnPad(40, 80, 300, 80);
  const std::uint32_t* middle = color_mix_canvas().Row(400);
  ASSERT_NE(middle, nullptr);
  EXPECT_GT(middle[400] >> 24, 0u) << "paint under the stroke's middle";

  const float before = color_mix_canvas().Scale();
  Press(*Button("-"));
  EXPECT_FLOAT_EQ(color_mix_canvas().Scale(), before / 2);

  set_color_rgb(0x000000, false);
  Press(*Tool(kMixSampler));
  EXPECT_EQ(color_mix_canvas().SelectedTool(), kMixSampler);
  EXPECT_TRUE(Tool(kMixSampler)->selected);
  EXPECT_FALSE(Tool(kMixPaint)->selected);
  // The stroke's middle lies at the view's middle at either scale.
  DragOnPad(96, 80, 96, 80);
  const std::uint32_t sampled = Edited();
  EXPECT_LE(Distance(sampled, kBlue), 40) << std::hex << sampled;

  const std::vector<inprocess::Sample> path = strokepath::Path();
  program.Stroke(inprocess::StrokeEvents(program, path, false));
  const platform::Surface after = program.Screen();
  // The strongest ink the stroke laid is the sampled colour.
  std::uint32_t darkest = 0xFFFFFF;
  int darkest_sum = 3 * 255;
  for (const inprocess::Sample& s : path) {
    const platform::Point p = program.ScreenPoint(s.h, s.v);
    const std::uint32_t c = after.pixel(p.x, p.y) & 0xFFFFFF;
    const int sum = Channel(c, 0) + Channel(c, 8) + Channel(c, 16);
    if (sum < darkest_sum) darkest_sum = sum, darkest = c;
  }
  // The pencil lays its colour partly over the white page: its strongest ink leans the way the
  // sampled blue does, where the colour before the sampling (black) would leave grey.
  EXPECT_NE(darkest, 0xFFFFFFu) << "the stroke paints";
  EXPECT_GT(Channel(darkest, 0), Channel(darkest, 8)) << std::hex << darkest;
  EXPECT_GT(Channel(darkest, 8), Channel(darkest, 16)) << std::hex << darkest;
  EXPECT_GE(Channel(darkest, 0) - Channel(darkest, 16), 0x60) << std::hex << darkest;
}

TEST_F(MixerPaletteProgram, ThePadsCursorFollowsTheToolAndTheKeys) {
  toggle_card_category(127);
  program.Settle();
  masked_24_bit_object* pad = Pad();
  ASSERT_NE(pad, nullptr);
  struct Case {
    std::uint16_t modifiers;
    short cursor;
    long tool;
  } const cases[] = {
      {0, 206, kMixPaint},
      {platform::kAlt, 204, kMixSampler},  // the option key calls up the sampler
      {0, 206, kMixPaint},                 // and its release brings the paint tool back
      {platform::kControl, 215, kMixSmear},
      {0, 206, kMixPaint},
  };
  for (const Case& c : cases) {
    platform::Event e;
    e.modifiers = c.modifiers;
    EXPECT_EQ(pad->GetCursor(e), c.cursor) << c.modifiers;
    EXPECT_EQ(color_mix_canvas().SelectedTool(), c.tool) << c.modifiers;
    EXPECT_TRUE(Tool(short(c.tool))->selected) << c.modifiers;
  }
}

}  // namespace
