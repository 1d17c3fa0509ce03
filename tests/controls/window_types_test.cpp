// Window types: sizes from the screen within limits, the fades and their durations, the final
// opacity that hides a window, and the palettes' colours.

#include <gtest/gtest.h>

#include "PaletteFixture.h"
#include "ProbeType.h"
#include "framework/macwindows/MacStandardPalette.h"
#include "framework/macwindows/MacTemporalPalette.h"

namespace palettetest {
namespace {

using namespace Vonti::Tessary::Framework;

// A type with the base's sizes, made without a window.
class BareType : public Mac::CustomType {
 public:
  // With no window behind it, only the size arithmetic inherited from the base is exercised; the
  // overrides below return empty answers.
  BareType() : Mac::CustomType(nullptr) {}
  WindowPart hitTest(const Point&) override { return WindowParts::kNone; }
  Rect getResizeBounds() override { return {}; }
  Rect getClientRect() override { return {}; }
  WindowPart findLocation(const Point&) override { return WindowParts::kNone; }
  bool dirty(bool) override { return false; }
  void onDraw(cairo_t*) override {}
  const Mac::ShapePath* getContentRegion() override { return nullptr; }
};

class WindowTypesTest : public PalettesTest {
 protected:
  // The 800 of this 1280 x 800 screen is the number behind the expected sizes: a scale of 0.25
  // gives 0.25 * 800 = 200 on both sides, and 12%h gives 96.
  WindowTypesTest() : PalettesTest(1280, 800) {}
  ProbeTypeRegistration probe;
};

TEST_F(WindowTypesTest, ScaleAndLimitAttributesSetTheSizes) {
  // A scale that isn't named keeps its default of 0.25, 0.5 or 0.15, and so does one whose value
  // is no number ("lots"). A limit matters only where it is stricter than the scaled size: a
  // maximum of 300 cuts 400 down to 300, while a minimum of 12%h is 96 and leaves the scaled 120
  // alone.
  const struct {
    Attributes attributes;
    float scales[3];  // default, maximum, minimum
    Size sizes[3];
  } cases[] = {
      {{}, {0.25f, 0.5f, 0.15f}, {{200, 200}, {400, 400}, {120, 120}}},
      {{{"scale", "maximum:0.8"}}, {0.25f, 0.8f, 0.15f}, {{200, 200}, {640, 640}, {120, 120}}},
      {{{"scale", "default:0.3;maximum:0.6"}}, {0.3f, 0.6f, 0.15f}, {{240, 240}, {480, 480}, {120, 120}}},
      // A minimum limit above what the scale gives wins: 100, not 80.
      {{{"scale", "minimum:0.1"}, {"limit", "minimum:100;"}},
       {0.25f, 0.5f, 0.1f},
       {{200, 200}, {400, 400}, {100, 100}}},
      {{{"limit", "maximum:300;minimum:12%h;"}}, {0.25f, 0.5f, 0.15f}, {{200, 200}, {300, 300}, {120, 120}}},
      {{{"scale", "maximum:lots"}}, {0.25f, 0.5f, 0.15f}, {{200, 200}, {400, 400}, {120, 120}}},
  };
  for (const auto& c : cases) {
    BareType type;
    Attributes attributes = c.attributes;
    // The qualified name turns off virtual dispatch, so the framework base's own initialize runs
    // and no override further down the hierarchy does.
    type.Vonti::Tessary::Framework::CustomType::initialize(attributes);
    // The sizes are read only after this call, which follows initialize so that the scales and
    // limits just parsed go into them.
    type.recalculateLimits();
    EXPECT_FLOAT_EQ(type.getDefaultScale(), c.scales[0]);
    EXPECT_FLOAT_EQ(type.getMaximumScale(), c.scales[1]);
    EXPECT_FLOAT_EQ(type.getMinimumScale(), c.scales[2]);
    EXPECT_EQ(type.getDefaultSize(), c.sizes[0]);
    EXPECT_EQ(type.getMaximumSize(), c.sizes[1]);
    EXPECT_EQ(type.getMinimumSize(), c.sizes[2]);
  }
  // The limits themselves can be read straight after initialize, without recalculateLimits. The
  // minimum is the plain 12% of 800, 96, even though the table above ends at a minimum size of
  // 120.
  BareType limited;
  Attributes limits{{"limit", "maximum:300;minimum:12%h;"}};
  limited.Vonti::Tessary::Framework::CustomType::initialize(limits);
  EXPECT_EQ(limited.getLimitMaximum(), 300);
  EXPECT_EQ(limited.getLimitMinimum(), 96);
}

TEST_F(WindowTypesTest, AnimationAttributesSetOpacitiesAndDurations) {
  Mac::CustomWindow* w = build({{"type", "Probe"},
                                {"maximum-alpha", "0.9"},
                                {"minimum-alpha", "0.2"},
                                {"activate-delay", "300"},
                                {"animation-duration-brushup-show", "2"},
                                {"animation-duration-deactivate", "x"}});
  auto* type = ProbeType::last();
  EXPECT_FLOAT_EQ(type->getMaximumAlpha(), 0.9f);
  EXPECT_FLOAT_EQ(type->getMinimumAlpha(), 0.2f);
  EXPECT_EQ(type->getActivateDelay(), 300);
  // Indexed by Fade, in seconds. Only the brushup-show entry differs from the defaults, with the 2
  // given above; the deactivate duration "x" is no number and leaves that fade at its default.
  const float expected[] = {0.25f, 0.25f, 0.1f, 2.0f, 0.25f, 0.25f};
  for (int fade = 0; fade < CustomTypeWithAnimation::kFadeCount; ++fade)
    EXPECT_FLOAT_EQ(type->getDuration(CustomTypeWithAnimation::Fade(fade)), expected[fade]) << fade;
  EXPECT_FLOAT_EQ(w->getAlpha(), 0.2f) << "the window starts at the inactive opacity";
}

TEST_F(WindowTypesTest, ADurationOfZeroShowsAtTheTargetAtOnce) {
  addVisibilitySource("probe-shown");
  Mac::CustomWindow* w =
      build({{"type", "Probe"}, {"visible", "data-source:probe-shown"}, {"animation-duration-show", "0"}});
  loaded();
  // The test advances no time of its own after loaded(), so the inactive opacity has to be there
  // already, with no fade left running.
  EXPECT_FLOAT_EQ(w->getAlpha(), 0.375f);
  EXPECT_FALSE(ProbeType::last()->isFading());
  EXPECT_TRUE(w->getWindowRef()->visible());
}

TEST_F(WindowTypesTest, TheFadesRunTheirCourse) {
  addVisibilitySource("probe-shown");
  Mac::CustomWindow* w = build({{"type", "Probe"}, {"visible", "data-source:probe-shown"}});
  loaded();
  // Lets the opening fade finish, so that the first step starts from a steady 0.375.
  advance(300);
  // The steps run in order on one window, each starting at the opacity where the one before it
  // ended. Reordering them changes the starting points: RestoreVisibility, for one, needs the Hide
  // before it in order to have something to bring back.
  const struct {
    const char* step;
    void (*act)(Mac::CustomWindow&);
    std::uint64_t halfway;  // ms into the fade
    float opacity;          // at its end
    bool shown;
    bool pointerOver;  // the tracker keeps what it sees
  } steps[] = {
      {"activate", [](Mac::CustomWindow& w) { w.Activate(); }, 125, 0.75f, true, true},
      {"deactivate", [](Mac::CustomWindow& w) { w.Deactivate(); }, 125, 0.375f, true, false},
      {"painting over it", [](Mac::CustomWindow& w) { w.Hide(); }, 50, 0.0f, false, false},
      {"the stroke's end", [](Mac::CustomWindow& w) { w.RestoreVisibility(); }, 750, 0.375f, true, false},
      {"hide", [](Mac::CustomWindow& w) { w.SetVisibility(false); }, 125, 0.0f, false, false},
  };
  for (const auto& s : steps) {
    // The pointer is placed before the step acts, so that what the tracker sees agrees with the
    // state the step asks for.
    if (s.pointerOver) pointerAt(200, 200);
    else pointerAt(0, 0);
    const float from = w->getAlpha();
    s.act(*w);
    advance(s.halfway);
    const float mid = w->getAlpha();
    // Strictly between the two ends, whichever is larger, so one check serves rising and falling
    // fades. Activate must be between 0.375 and 0.75 here; a fade that jumped to its end or never
    // started fails.
    EXPECT_TRUE(mid > std::min(from, s.opacity) && mid < std::max(from, s.opacity)) << s.step << " " << mid;
    // Runs 50 ms past the nominal end: 125 + 175 = 300 ms for a fade of 250 ms.
    advance(s.halfway + 50);
    EXPECT_FLOAT_EQ(w->getAlpha(), s.opacity) << s.step;
    EXPECT_EQ(w->getWindowRef()->visible(), s.shown) << s.step;
  }
}

TEST_F(WindowTypesTest, TheFinalOpacityDecidesWhetherTheWindowHides) {
  // The cut-off is near zero rather than at it: 0.0005 on either side of zero hides the window,
  // 0.01 keeps it shown. The opacity still ends at the exact target in each case.
  const struct {
    float target;
    bool shown;
  } cases[] = {{0.0005f, false}, {0.01f, true}, {-0.0005f, false}};
  for (const auto& c : cases) {
    addVisibilitySource("probe-shown");
    Mac::CustomWindow* w = build({{"type", "Probe"}, {"visible", "data-source:probe-shown"}});
    w->notify(Messages::kApplication_FinishedLoading);
    // The window has to be fully shown first; otherwise the cases that expect it hidden would pass
    // without the change of opacity doing anything.
    advance(300);
    // The window was never activated, so it rests at its minimum opacity, and changing that value
    // moves the window itself.
    w->setMinAlpha(c.target);
    advance(300);
    EXPECT_FLOAT_EQ(w->getAlpha(), c.target);
    EXPECT_EQ(w->getWindowRef()->visible(), c.shown) << c.target;
  }
}

TEST_F(WindowTypesTest, PalettesAnswerTheirTwoColoursOnly) {
  for (const char* type : {"TemporalPalette", "StandardPalette"}) {
    Mac::CustomWindow* w = build({{"type", type}, {"dock", "left"}});
    IDrawingTraits* traits = w->getDrawingTraits();
    ASSERT_NE(traits, nullptr) << type;
    // A marker that neither palette colour equals. The refused trait is asked for first, while the
    // marker is still in place, to show that a false answer leaves the caller's variable
    // untouched.
    unsigned long colour = 0x12345678;
    EXPECT_FALSE(traits->getColor(colour, IDrawingTraits::Trait(2)));
    EXPECT_EQ(colour, 0x12345678u);
    EXPECT_TRUE(traits->getColor(colour, IDrawingTraits::kBackground));
    EXPECT_EQ(colour, 0xFFD8D8D8u);
    EXPECT_TRUE(traits->getColor(colour, IDrawingTraits::kOutline));
    EXPECT_EQ(colour, 0xFF3F3F3Fu);
  }
}

}  // namespace
}  // namespace palettetest
