// The dab type, stroke type, source and profiles: a type that cannot be built rolls back, the
// menus offer what the stroke type allows, the source follows the airbrush types, the controls
// follow the brush kind, and the profile pop-ups show their items.

#include "BrushSettingsHarness.h"

#include <algorithm>

#include "brushlibrary/settings/BrushBuildTest.h"
#include "platform/menus/Menu.h"

namespace brush_settings_test {
namespace {

// A menu of `items` items under `id` for the length of a case.
class ScopedMenu {
 public:
  ScopedMenu(short id, short items) : id_(id) {
    platform::Menu& m =
        platform::MenuList::instance().insert(id, "", platform::MenuList::Placement::Hierarchical);
    for (short i = 0; i < items; ++i) m.appendItem("item");
  }
  ~ScopedMenu() { platform::MenuList::instance().remove(id_); }
  platform::Menu& menu() { return *platform::MenuList::instance().find(id_); }

 private:
  short id_;
};

bool said(const std::string& n) { return std::count(notices().begin(), notices().end(), n) > 0; }

TEST_F(BrushSettingsTest, ADabTypeThatCannotBeBuiltRollsBack) {
  static int builds;
  builds = 0;
  variant_switch_hooks().build_brush = [](bool) -> short { return ++builds == 1 ? 11 : 0; };
  bdef.dab_type = 0;
  bdef.radius = 12;  // differs from the built variant: a build is due
  set_dab_type(3);
  EXPECT_EQ(bdef.dab_type, 0);
  EXPECT_EQ(builds, 2);  // the new type failed, the old one was built again
  // Only the type taken back is recorded, after the build that made it.
  Bytes expected = short_token(33, 0);
  const Bytes type = short_token(57, 0);
  expected.insert(expected.end(), type.begin(), type.end());
  EXPECT_EQ(recorded(), expected);
  // Building held off counts as not built, but the call taken back does not revert again.
  struct KeepEnabled {
    bool was = get_build_brush_enabled();
    ~KeepEnabled() { set_build_brush_enabled(was); }
  } keep;
  set_build_brush_enabled(false);
  set_dab_type(2);
  EXPECT_EQ(bdef.dab_type, 0);
  // A computed type has nothing to build: it is taken and recorded.
  set_build_brush_enabled(true);
  set_dab_type(9);
  EXPECT_EQ(bdef.dab_type, 9);
}

TEST_F(BrushSettingsTest, TheAirbrushTypesTakeTheSourcesTheyCanPaint) {
  ScopedMenu sources(kSourceMenu, 6);
  struct Case {
    short type, source_before, source_after;
    std::vector<bool> items;  // 1 .. 6 enabled afterwards
  };
  const Case cases[] = {
      {11, 3, 0, {true, true, false, false, false, false}},
      {11, 1, 1, {true, true, false, false, false, false}},  // a gradient it can paint stays
      {11, 2, 0, {true, true, false, false, false, false}},  // a repeated one it cannot
      {12, 5, 3, {true, true, true, true, true, false}},
      {12, 4, 4, {true, true, true, true, true, false}},
      {13, 5, 5, {true, true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    bdef.brush_source = c.source_before;
    const Bytes before = recorded();
    set_dab_type(c.type);
    EXPECT_EQ(bdef.brush_source, c.source_after) << c.type;
    for (short i = 1; i <= 6; ++i)
      EXPECT_EQ(sources.menu().isItemEnabled(i), c.items[std::size_t(i - 1)]) << i;
    Bytes expected;
    if (c.source_after != c.source_before) expected = short_token(107, c.source_after);
    const Bytes type = short_token(57, c.type);
    expected.insert(expected.end(), type.begin(), type.end());
    const Bytes after = recorded();
    EXPECT_EQ(Bytes(after.begin() + std::ptrdiff_t(before.size()), after.end()), expected) << c.type;
  }
}

TEST_F(BrushSettingsTest, TheDabTypeMenuOffersComputedTypesOnlyToSingleStrokes) {
  ScopedMenu types(kDabTypesMenu, 27);
  for (short stroke : {1, 0, 3}) {
    set_stroke_type(stroke);
    for (short item = 1; item <= 27; ++item) {
      const bool computed = item >= 6 && item != 25 && item != 26;
      EXPECT_EQ(types.menu().isItemEnabled(item), !computed || stroke == 0) << stroke << "/" << item;
    }
  }
}

TEST_F(BrushSettingsTest, ControlsFollowTheBrushKind) {
  struct Case {
    const char* what;
    int dab;
    short stroke;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"an image hose",
       0,
       3,
       {"disable 149", "disable 150", "disable 151", "enable 247", "enable 249", "enable 251", "disable 160",
        "disable 82"}},
      {"a camel hair", 5, 0, {"enable 15", "disable 82", "disable 154", "enable 47", "disable 10"}},
      {"a liquid-ink camel hair", 14, 0, {"enable 154", "enable 89", "enable 56"}},
      {"a digital oil tool", 26, 0, {"enable 66", "enable 74", "disable 24", "disable 241", "enable 407"}},
  };
  for (const Case& c : cases) {
    bdef = BrushDefinition{};
    bdef.stroke_type = c.stroke;
    notices().clear();
    if (c.stroke == 3) set_stroke_type(3);
    else set_dab_type(short(c.dab));
    for (const std::string& n : c.expected) EXPECT_TRUE(said(n)) << c.what << ": " << n;
  }
}

TEST_F(BrushSettingsTest, ProfilePopUpsShowTheirItems) {
  struct Case {
    int dab;
    bool deformable;
    int profile, oil_profile;
    short item, oil_item;
  };
  const Case cases[] = {
      {6, false, 3, 3, 6, 6},                            // a flat bristle brush shows no profile of its own
      {0, false, 3, 3, 2, 6},  {26, false, 3, 9, 6, 2},  // a digital oil tool with an oil tip
      {26, false, 3, 4, 3, 6}, {0, true, 3, 12, 6, 5},
  };
  for (const Case& c : cases) {
    bdef.dab_type = c.dab;
    bdef.behavior_flags = c.deformable ? kDeformableBrush : 0;
    bdef.profile = c.profile;
    bdef.oil_profile = c.oil_profile;
    EXPECT_EQ(get_profile_value(), c.item) << c.dab;
    EXPECT_EQ(get_oil_profile_value(), c.oil_item) << c.dab;
  }
  bdef = BrushDefinition{};
  external_set_profile(2);
  EXPECT_EQ(bdef.profile, 3);
  EXPECT_EQ(bdef.oil_profile, 3);
  EXPECT_TRUE(recorded().empty());
  external_set_oil_profile(1);
  EXPECT_EQ(bdef.oil_profile, 8);
}

TEST_F(BrushSettingsTest, DabTypeSourceAndTipTokensRoundTrip) {
  struct Case {
    const char* line;
    short parameter;
    short value;
  };
  const Case cases[] = {{"dab_type 9", 57, 9},
                        {"stroke_type 1", 58, 1},
                        {"brush_source 2", 107, 2},
                        {"brush_tip 13", 32, 13},
                        {"oil_brush_tip 9", 178, 9},
                        {"deformable_brush checked", 179, 1},
                        {"multiple_bristles unchecked", 17, 0}};
  for (const Case& c : cases) {
    Bytes tokens;
    ASSERT_TRUE(parse(c.line, &tokens)) << c.line;
    EXPECT_EQ(tokens, short_token(c.parameter, c.value));
    EXPECT_EQ(print(tokens), std::string(c.line) + "\n");
    ASSERT_TRUE(run(tokens, kHandlerPlayBack)) << c.line;
  }
  EXPECT_EQ(bdef.dab_type, 9);
  EXPECT_EQ(bdef.brush_source, 2);
  EXPECT_EQ(bdef.profile, 13);
  EXPECT_EQ(bdef.oil_profile, 9);
  EXPECT_TRUE(bdef.is_deformable_brush());
  EXPECT_EQ(bdef.stroke_type, 0);
  // The rake model plays back without recording itself.
  const Bytes before = recorded();
  ASSERT_TRUE(run(short_token(37, 1), kHandlerPlayBack));
  EXPECT_EQ(bdef.stroke_type, 2);
  EXPECT_EQ(recorded(), before);
}

}  // namespace
}  // namespace brush_settings_test
