// A variant change shows every brush control from the variant and enables what its kind of brush
// uses, with the palettes' refresh held back meanwhile and given back afterwards.

#include "BrushSettingsHarness.h"

#include <algorithm>

#include "brushlibrary/settings/BrushControlsRefresh.h"
#include "brushlibrary/settings/BrushDabTypeSettings.h"
#include "brushlibrary/BrushMethods.h"
#include "platform/menus/Menu.h"

namespace brush_settings_test {
namespace {

// The last enabling of each category.
bool enabled_last(short category) {
  for (auto it = notices().rbegin(); it != notices().rend(); ++it) {
    if (*it == "enable " + std::to_string(category)) return true;
    if (*it == "disable " + std::to_string(category)) return false;
  }
  ADD_FAILURE() << "category " << category << " was not set";
  return false;
}

TEST_F(BrushSettingsTest, TheRefreshEnablesWhatTheBrushKindUses) {
  struct Case {
    const char* what;
    int dab;
    short stroke;
    std::int8_t opacity_kind;
    std::vector<std::pair<short, bool>> expected;
  };
  const Case cases[] = {
      {"an image hose",
       0,
       3,
       1,
       {{247, true}, {249, true}, {251, true}, {160, false}, {31, false}, {82, false}}},
      {"a pencil", 0, 0, 3, {{247, false}, {160, true}, {82, true}, {37, true}, {38, false}}},
      {"pressure opacity", 0, 0, 4, {{37, false}, {172, true}}},
      {"a camel hair", 5, 0, 1, {{15, true}, {47, true}, {10, false}, {442, true}}},
  };
  for (const Case& c : cases) {
    bdef = BrushDefinition{};
    bdef.radius = 10;
    bdef.dab_type = c.dab;
    bdef.stroke_type = c.stroke;
    bdef.opacity_animator = c.opacity_kind;
    notices().clear();
    reset_interface();
    for (const auto& [category, on] : c.expected)
      EXPECT_EQ(enabled_last(category), on) << c.what << " " << category;
  }
}

// The last value category `category` was sent; -1 for none.
int shown_last(short category) {
  const std::string head = "short " + std::to_string(category) + " ";
  for (auto it = notices().rbegin(); it != notices().rend(); ++it)
    if (it->rfind(head, 0) == 0) return std::stoi(it->substr(head.size()));
  return -1;
}

// The general card's pop-ups after a variant change: dab type, stroke type, source, method and
// submethod show the variant's; the method pop-ups are grey for a computed dab or an image hose
// (save a rendered dab painting through a pattern's opacity), the source is offered to dab types
// 11 to 13 only with the sources each can paint, the stroke types other than single only to a dab
// that is not computed. Nothing is recorded.
TEST_F(BrushSettingsTest, TheRefreshShowsTheDabStrokeSourceAndMethodOfTheVariant) {
  static popup_record submethods;
  palette_hooks().category_popup = [](short c) { return c == kSubmethodCategory ? &submethods : nullptr; };
  platform::MenuList& menus = platform::MenuList::instance();
  for (short id : {kSourceMenu, kStrokeTypeMenu}) {
    platform::Menu& m = menus.insert(id, "", platform::MenuList::Placement::Hierarchical);
    for (int i = 0; i < 6; ++i) m.appendItem("item");
  }
  struct Case {
    const char* what;
    int dab;
    short stroke, source, pen_type;
    short method, submethod;  // shown
    bool methods, source_offered, other_strokes;
    const char* sources;  // items 1 to 6 enabled afterwards ('+'), "" when the menu is left as it was
  };
  const Case cases[] = {
      {"a grainy build-up pencil", 0, 0, 0, 6, 0, 1, true, false, true, ""},
      {"a masking pen shown under cover", 3, 1, 0, 30, 1, 5, true, false, true, ""},
      {"an image hose", 0, 3, 0, 3, 0, 0, false, false, true, ""},
      {"a camel hair", 5, 0, 0, 1, 1, 0, false, false, false, ""},
      {"a line airbrush", 11, 0, 1, 3, 0, 0, false, true, false, "++----"},
      {"a projected airbrush", 12, 0, 3, 3, 0, 0, false, true, false, "+++++-"},
      {"a rendered dab through a pattern's opacity", 13, 0, 5, 21, 0, 2, true, true, false, "++++++"},
      {"a liquid-ink camel hair", 14, 0, 0, 3, 0, 0, false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each source item starts the other way from what the case offers; a dab type that takes no
    // source leaves them all as they were.
    for (short i = 1; i <= 6; ++i) {
      if (!c.sources[0] || c.sources[i - 1] != '+') menus.find(kSourceMenu)->enableItem(i);
      else menus.find(kSourceMenu)->disableItem(i);
    }
    bdef = BrushDefinition{};
    bdef.radius = 10;
    bdef.dab_type = c.dab;
    bdef.stroke_type = c.stroke;
    bdef.brush_source = c.source;
    bdef.pen_type = c.pen_type;
    notices().clear();
    const Bytes before = recorded();
    reset_interface();
    EXPECT_EQ(shown_last(155), c.dab);
    EXPECT_EQ(shown_last(316), c.stroke);
    EXPECT_EQ(shown_last(84), c.source);
    EXPECT_EQ(shown_last(kMethodCategory), c.method);
    EXPECT_EQ(shown_last(kSubmethodCategory), c.submethod);
    EXPECT_EQ(enabled_last(kMethodCategory), c.methods);
    EXPECT_EQ(enabled_last(kSubmethodCategory), c.methods);
    EXPECT_EQ(enabled_last(84), c.source_offered);
    EXPECT_EQ(enabled_last(5), c.dab == 2) << "the bristle controls";
    for (short item = 2; item <= 4; ++item)
      EXPECT_EQ(menus.find(kStrokeTypeMenu)->isItemEnabled(item), c.other_strokes) << item;
    for (short i = 1; i <= 6; ++i) {
      const bool offered = !c.sources[0] || c.sources[i - 1] == '+';
      EXPECT_EQ(menus.find(kSourceMenu)->isItemEnabled(i), offered) << "source item " << i;
    }
  }
  menus.remove(kSourceMenu);
  menus.remove(kStrokeTypeMenu);
}

TEST_F(BrushSettingsTest, MultiColourLoadingIsOfferedOnlyThroughThePixelWell) {
  static bool pixel_well;
  struct Case {
    const char* what;
    bool pixel_well;
    bool computed;
    bool loading, two_dimensional;  // categories 404 and 335
  };
  const Case cases[] = {
      {"a pixel well", true, false, true, true},
      {"no pixel well", false, false, false, true},
      {"a computed brush", true, true, false, false},
  };
  for (const Case& c : cases) {
    bdef = BrushDefinition{};
    bdef.radius = 10;
    bdef.dab_type = c.computed ? 5 : 0;
    pixel_well = c.pixel_well;
    variant_switch_hooks().use_pixel_well = [] { return pixel_well; };
    notices().clear();
    reset_interface();
    EXPECT_EQ(enabled_last(404), c.loading) << c.what;
    EXPECT_EQ(enabled_last(335), c.two_dimensional) << c.what;
  }
  // Without the engine's answer there is no pixel well.
  variant_switch_hooks().use_pixel_well = nullptr;
  notices().clear();
  reset_interface();
  EXPECT_FALSE(enabled_last(404));
}

TEST_F(BrushSettingsTest, TheRefreshHoldsThePalettesBackAndGivesTheFlagBack) {
  static bool flag;
  static std::vector<bool> seen;
  flag = true;
  seen.clear();
  palette_hooks().swap_stop_update = [](bool v) {
    seen.push_back(v);
    return std::exchange(flag, v);
  };
  reset_interface();
  EXPECT_TRUE(flag);
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
  EXPECT_TRUE(recorded().empty());  // a refresh records nothing
}

}  // namespace
}  // namespace brush_settings_test

namespace brush_settings_test {
namespace {

int first_dab_type(bool (BrushDefinition::*kind)() const) {
  for (int dab = 0; dab < 64; ++dab) {
    BrushDefinition d;
    d.dab_type = dab;
    if ((d.*kind)()) return dab;
  }
  ADD_FAILURE() << "no dab type of the kind";
  return 0;
}

TEST_F(BrushSettingsTest, ADigitalOilBrushDrawingToDepthOffersDepthAndNegativeDepth) {
  bdef.dab_type = first_dab_type(&BrushDefinition::is_digital_oil_brush);
  bdef.z_drawing_mask = 0x3;
  reset_interface();
  for (short c : {214, 218, 162, 66, 74}) EXPECT_TRUE(enabled_last(c)) << c;
  for (short c : {215, 217, 219, 220}) EXPECT_FALSE(enabled_last(c)) << c;
  EXPECT_NE(std::find(notices().begin(), notices().end(), "short 216 2"), notices().end());
}

TEST_F(BrushSettingsTest, ABrushThatIsNotWetLeavesTheWaterPanelAsItWas) {
  static int wet_groups;
  wet_groups = 0;
  palette_hooks().enable_disable_wet_controls = [](bool on, bool) { wet_groups += on ? 1 : -1; };
  bdef.dab_type = 0;
  bdef.wet = 0;
  reset_interface();
  EXPECT_EQ(std::count_if(notices().begin(), notices().end(),
                          [](const std::string& n) { return n.rfind("fixed 90 ", 0) == 0; }),
            0);
  EXPECT_EQ(wet_groups, -1);

  wet_groups = 0;
  notices().clear();
  bdef.wet = 1;
  bdef.wetness = 2;
  reset_interface();
  EXPECT_NE(std::find(notices().begin(), notices().end(), "fixed 90 131072"), notices().end());
  EXPECT_EQ(wet_groups, 1);
}

}  // namespace
}  // namespace brush_settings_test
