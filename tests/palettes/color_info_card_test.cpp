// The Color Info card: the hue ring with the triangle inside it, the two swatches, the text
// square and the three component sliders, drawn for the edited colour (compared with reviewed
// reference pictures); a press on the ring's right, top and left edges picks hues 192, 128 and 64
// and moves its marker; a press in the triangle's corners picks white and black.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PaletteDrawingFixture.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/colour/ColourControlHooks.h"
#include "app/hooks/ColourPickerHooks.h"
#include "colour/ColourHooks.h"
#include "colour/ColourPicker.h"
#include "colour/CurrentColors.h"
#include "colour/PickerControls.h"
#include "colour/PickerHooks.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVString.h"
#include "palettes/ControlProcedures.h"
#include "palettes/controls/Masked24Object.h"
#include "palettes/controls/OutlineText.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/StandardCards.h"
#include "palettes/WindowObjects.h"
#include "raster/BrushState.h"
#include "text_outline/OutlineState.h"

namespace {

using namespace palettes;

// The text square's labels as the program's string list 1 gives them.
const unsigned char* Labels(short list, short index) {
  static const unsigned char kHue[] = "\x03Hue", kSat[] = "\x0aSaturation", kLight[] = "\x09Lightness",
                             kRed[] = "\x03Red", kGreen[] = "\x05Green",
                             kBlue[] =
                                 "\x04"
                                 "Blue";
  if (list != 1) return nullptr;
  switch (index) {
    case 160:
      return kHue;
    case 161:
      return kSat;
    case 162:
      return kLight;
    case 255:
      return kRed;
    case 256:
      return kGreen;
    case 257:
      return kBlue;
    default:
      return nullptr;
  }
}

// Where the pointer goes after the press, one location a reading; the button is up after the last.
std::vector<Point> gMoves;
bool NextMove(Point* where) {
  if (gMoves.empty()) return false;
  *where = gMoves.front();
  gMoves.erase(gMoves.begin());
  return true;
}

class ColorInfoCard : public PaletteDrawingFixture {
 protected:
  ScopedRestore<ColourState> colours_{colour_state};
  ScopedRestore<ColourHooks> hooks_{colour_hooks()};
  ScopedRestore<PickerHooks> picker_{picker_hooks()};
  ScopedRestore<BrushStateRec*> brush_pointer_{pBSR};
  ScopedRestore<ControlProcTable> procs_{control_procedures()};
  BrushStateRec brush_{};
  palette* card = nullptr;

  void SetUp() override {
    PaletteDrawingFixture::SetUp();
    std::string error;
    ASSERT_TRUE(init_object_procs(TKVDynamicString("DejaVu Sans"), error)) << error;
    if (!UI_font) GTEST_SKIP() << "DejaVu Sans is not installed";
    SetIndexStringSource(Labels);
    // The sliders find their procedures by their commands' numbers.
    window_object_hooks().name_to_command = [](const char* name) {
      const std::string n = name;
      return n == "Set Red" ? 461 : n == "Set Green" ? 412 : n == "Set Blue" ? 305 : -1;
    };
    pBSR = &brush_;
    app::installColourHooks();
    app::registerColourProcedures();
    picker_hooks() = {};
    picker_hooks().draw_text = DrawAntiAliasedText;
    gMoves.clear();
    picker_hooks().track_mouse = NextMove;
    colour_state.cur_rgb_color = colour_state.cur_hsv_color = nullptr;
    init_color_picker();
    ASSERT_NE(build_standard_card_states(), nullptr);
    score_card_element_descriptor d;
    d.card_number = kColorInfoCard;
    d.open = true;
    const score_card_element_descriptor list[] = {d};
    card = build_new_score_card_palette(7, list);
    ASSERT_NE(card, nullptr);
  }
  void TearDown() override {
    dispose_palettes_of_cards();
    dispose_standard_card_states();
    SetIndexStringSource(nullptr);
    term_object_procs();
    FcConfigSetCurrent(nullptr);
    PaletteDrawingFixture::TearDown();
  }

  masked_24_bit_object* masked(const char* name) {
    score_card_object* c = find_score_card(kColorInfoCard);
    if (!c) return nullptr;
    for (TQueue* q = c->children.Begin(); q != &c->children; q = q->next) {
      auto* o = dynamic_cast<masked_24_bit_object*>(static_cast<palette_obj*>(q));
      if (o && std::string(reinterpret_cast<const char*>(o->hit_name + 1), o->hit_name[0]) == name) return o;
    }
    return nullptr;
  }
  static platform::Event press(int h, int v) {
    platform::Event e;
    e.type = platform::EventType::MouseDown;
    e.where = {h, v};
    return e;
  }
  static uint8_t hue() { return uint8_t(edited_hls() >> 24); }
  void show() {
    card->window->moveTo({40, 30});
    card->window->setVisible(true);
    platform::drawFrame(*card->window, true);
    draw_palette(card, nullptr, 0);
    backend.screen().compose();
  }
};

TEST_F(ColorInfoCard, ThePressPointOnTheRingGivesTheHue) {
  masked_24_bit_object* ring = masked("Color Hue Ring");
  ASSERT_NE(ring, nullptr);
  show();  // the ring's picture is made when it is first drawn
  ASSERT_EQ(ring->rect.right - ring->rect.left, 140);
  // The press is measured from one pixel up and left of the ring's centre.
  const short cx = short((ring->rect.left + ring->rect.right) / 2),
              cy = short((ring->rect.top + ring->rect.bottom) / 2);
  struct Case {
    int h, v;
    uint8_t hue;
  } const cases[] = {
      {cx - 1 + 61, cy - 1, 192},  // rightmost
      {cx - 1, cy - 1 - 61, 128},  // top: a quarter turn counter-clockwise
      {cx - 1 - 61, cy - 1, 64},   // leftmost
  };
  for (const Case& c : cases) {
    set_color_hsv(0x00FF8000, false);
    EXPECT_TRUE(ring->hit(press(c.h, c.v))) << c.hue;
    EXPECT_EQ(hue(), c.hue);
    // The marker follows: centred on the ring's middle line at that hue.
    const int mh = (ring->extra_rect.left + ring->extra_rect.right) / 2,
              mv = (ring->extra_rect.top + ring->extra_rect.bottom) / 2;
    EXPECT_NEAR(mh, c.h, 2) << c.hue;
    EXPECT_NEAR(mv, c.v, 2) << c.hue;
  }
  // The ring's middle is outside its shape: a press there is not taken and changes nothing.
  set_color_hsv(0x40FF8000, false);
  ring->hit(press(cx, cy));
  EXPECT_EQ(hue(), 0x40);
}

TEST_F(ColorInfoCard, TheTrianglesCornersGiveWhiteAndBlack) {
  masked_24_bit_object* triangle = masked("Color Triangle");
  ASSERT_NE(triangle, nullptr);
  const Rect b = triangle->rect;
  set_color_hsv(0x20FF8000, false);
  show();
  EXPECT_TRUE(triangle->hit(press(b.left, b.top)));
  EXPECT_EQ(edited_hls() & 0x00FFFF00u, 0x0000FF00u) << "top left: saturation 0, lightness 255";
  EXPECT_EQ(hue(), 0x20) << "the hue byte is kept";
  // Dragged down past the bottom-left corner: black.
  gMoves = {Point{short(b.bottom + 10), b.left}};
  EXPECT_TRUE(triangle->hit(press(b.left, b.top + 2)));
  EXPECT_EQ(edited_hls() & 0x00FFFF00u, 0u) << "bottom left: black";
  // Far right of the apex: the full hue, saturation 255 and lightness 128.
  gMoves = {Point{short((b.top + b.bottom) / 2), short(b.right + 40)}};
  EXPECT_TRUE(triangle->hit(press(b.left, b.top + 2)));
  EXPECT_EQ(edited_hls() & 0x00FFFF00u, 0x00FF8000u);
  EXPECT_EQ(hue(), 0x20);
  // Outside the triangle's shape, to the right of its top corner, the press is not taken.
  EXPECT_FALSE(triangle->in_shape(Point{short(b.top), short(b.right - 1)}));
}

TEST_F(ColorInfoCard, TheCardAtThreeHuesAndTheThreeTextModes) {
  set_background(0xE6E6E6);
  backend.screen().setDesktopColor(0xFF5A6470);
  struct Case {
    uint32_t hls;
    short report_rgb;
    bool shift;  // the press that gives the mode
    const char* reference;
  } const cases[] = {
      {0xC0C06000, 0, false, "color-info-192-percent.png"},
      {0x80FF8000, 1, false, "color-info-128-decimal.png"},
      {0x40A0C000, 2, true, "color-info-64-hex.png"},
  };
  for (const Case& c : cases) {
    set_color_hsv(c.hls, false);
    unpack_rgb_fixed();  // the sliders follow, as after a pick
    colour_state.report_rgb = 0;
    if (c.report_rgb) hsv_square_hit(c.shift ? 0x0200 : 0);
    ASSERT_EQ(colour_state.report_rgb, c.report_rgb);
    show();
    referencescreens::ExpectLikeReference(backend.screen().surface(), c.reference, 24);
  }
}

}  // namespace
