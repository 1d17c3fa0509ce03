// Brush methods: pen types map to method and submethod and back, the pop-ups follow a method
// change, the enabling follows the variant, and "method" and "plugin_method" survive a script.

#include "BrushSettingsHarness.h"

#include <algorithm>
#include <set>

#include "brushlibrary/settings/BrushImpastoSettings.h"
#include "brushlibrary/settings/BrushSizeSettings.h"
#include "platform/menus/Menu.h"

namespace brush_settings_test {
namespace {

// Checks the functions that turn bdef.pen_type into the shown method and submethod and back.
// type_to_method writes the pair into the shared globals methods_category and methods_subcategory,
// method_pen_type looks the pen type up again, and the respond procedures carry a pick from those
// globals into bdef and the script recording. The pop-up tests need the submethod menus and the
// category_popup hook in place first, which MethodPopups sees to. The token tests go through
// parse, print and run and then read the same globals.
struct MethodCase {
  short pen_type, method, submethod;
};

TEST_F(BrushSettingsTest, EveryPenTypeOfTheTablesIsListedOnce) {
  // A multiset keeps repeats, so a pen type listed twice, in one table or in two, counts as 2 and
  // fails. The total of 39 below then leaves no room for a stray entry such as 40.
  std::multiset<short> seen;
  for (const BrushMethodTable& t : brush_method_tables())
    for (short p : t.pen_types) seen.insert(p);
  for (short p = 1; p <= 39; ++p) EXPECT_EQ(seen.count(p), 1u) << "pen type " << p;
  EXPECT_EQ(seen.size(), 39u);
}

TEST_F(BrushSettingsTest, PenTypesShowTheirMethodAndComeBack) {
  // Each row is pen type, method, submethod. Pen types 100 and 105 give method 9 with the excess
  // over 100 as the submethod, so 105 shows as 9 and 5.
  const MethodCase cases[] = {
      {3, 0, 0},  {10, 0, 4}, {1, 1, 0},  {8, 1, 5},  {15, 2, 0},  {34, 2, 4},
      {17, 3, 0}, {27, 3, 3}, {13, 5, 0}, {18, 5, 4}, {22, 6, 0},  {23, 6, 2},
      {35, 7, 0}, {36, 7, 2}, {38, 8, 0}, {39, 8, 1}, {100, 9, 0}, {105, 9, 5},
  };
  for (const MethodCase& c : cases) {
    type_to_method(c.pen_type);
    EXPECT_EQ(methods_category, c.method) << "pen type " << c.pen_type;
    EXPECT_EQ(methods_subcategory, c.submethod) << "pen type " << c.pen_type;
    EXPECT_EQ(method_pen_type(c.method, c.submethod), c.pen_type) << "pen type " << c.pen_type;
  }
}

TEST_F(BrushSettingsTest, MaskPenTypesShowUnderTheCoverMethod) {
  // There is no check of the way back here, because it cannot give these pen types: 29 and 33 both
  // show as 1 and 0, and that pair reads back as pen type 1.
  const MethodCase cases[] = {{29, 1, 0}, {28, 1, 1}, {30, 1, 5}, {31, 1, 4}, {32, 1, 3}, {33, 1, 0}};
  for (const MethodCase& c : cases) {
    type_to_method(c.pen_type);
    EXPECT_EQ(methods_category, c.method) << "pen type " << c.pen_type;
    EXPECT_EQ(methods_subcategory, c.submethod) << "pen type " << c.pen_type;
  }
  EXPECT_EQ(method_pen_type(4, 2), 4);  // the mask method reads the cover table
}

TEST_F(BrushSettingsTest, PenTypesOutsideTheTablesShowTheBuildUpMethod) {
  for (short p : {0, 40, 99, -3}) {
    methods_category = methods_subcategory = 7;
    type_to_method(p);
    EXPECT_EQ(methods_category, 0) << p;
    EXPECT_EQ(methods_subcategory, 0) << p;
  }
  // Lookups outside the tables give -1: submethod 5 where build-up ends at 4, method 10 after the
  // plug-in method, and a negative submethod.
  EXPECT_EQ(method_pen_type(0, 5), -1);
  EXPECT_EQ(method_pen_type(10, 0), -1);
  EXPECT_EQ(method_pen_type(8, -1), -1);
}

// Lends the pop-up code a record to fill and the menus to fill it with. The hook lambdas have no
// captures, so popup_ and plugin_menu_ have to be static for them to reach.
class MethodPopups : public BrushSettingsTest {
 protected:
  void SetUp() override {
    BrushSettingsTest::SetUp();
    popup_ = popup_record{};
    palette_hooks().category_popup = [](short c) { return c == kSubmethodCategory ? &popup_ : nullptr; };
    auto& menus = platform::MenuList::instance();
    // Nine menus serve methods 0 to 8. Method 9, the plug-in method, has none here and takes its
    // menu from the plugin_brush_menu hook.
    for (short id = kFirstSubmethodMenu; id < kFirstSubmethodMenu + 9; ++id)
      menus.insert(id, "", platform::MenuList::Placement::Hierarchical);
  }
  void TearDown() override {
    for (short id = kFirstSubmethodMenu; id < kFirstSubmethodMenu + 9; ++id)
      platform::MenuList::instance().remove(id);
    BrushSettingsTest::TearDown();
  }
  static inline popup_record popup_;
  static inline platform::Menu plugin_menu_{kPluginMethodMenu, "Plug-ins"};
};

TEST_F(MethodPopups, PickingAMethodStartsAtItsFirstSubmethod) {
  // Pen type 24 shows as method 6, submethod 1. Changing only the method to 3 leaves that 1
  // behind, and methods_respond_proc_2 has to reset it to 0, which makes the pen type 17.
  bdef.pen_type = 24;
  type_to_method(24);
  methods_category = 3;
  methods_respond_proc_2();
  EXPECT_EQ(methods_subcategory, 0);
  EXPECT_EQ(bdef.pen_type, 17);
  EXPECT_EQ(popup_.menu_id, kFirstSubmethodMenu + 3);
  EXPECT_EQ(popup_.menu, platform::MenuList::instance().find(kFirstSubmethodMenu + 3));
  EXPECT_EQ(recorded(), short_token(3, 17));

  methods_category = kMaskMethod;  // shown with the cover method's menu
  methods_respond_proc_2();
  EXPECT_EQ(popup_.menu, platform::MenuList::instance().find(kFirstSubmethodMenu + 1));
  EXPECT_EQ(bdef.pen_type, 1);
}

TEST_F(MethodPopups, ThePlugInMethodShowsThePlugInBrushes) {
  plugin_method_hooks().plugin_brush_menu = [] { return &plugin_menu_; };
  bdef.pen_type = 105;
  inval_method_popup();
  EXPECT_EQ(methods_category, kPluginMethod);
  EXPECT_EQ(methods_subcategory, 5);
  EXPECT_EQ(popup_.menu, &plugin_menu_);
  EXPECT_EQ(bdef.pen_type, 105);
  // No plug-in brush is current: the script gets the stand-in method.
  EXPECT_EQ(recorded(), short_token(3, 2));
}

TEST_F(MethodPopups, ThePopUpsAreOfferedToBrushesWithAMethod) {
  struct Case {
    int dab_type;
    short stroke_type, source;
    bool enabled;
  } const cases[] = {
      {0, 0, 0, true},                  // a plain dab
      {0, kStrokeImageHose, 0, false},  // an image hose
      {2, 0, 0, true},                  // bristles
      {13, 0, 5, true},                 // an airbrush painting from its source
      {13, 0, 1, false},                // a computed dab
  };
  // For dab type 13 the brush source decides: 5 keeps the pop-ups enabled and 1 disables them.
  for (const Case& c : cases) {
    bdef.dab_type = c.dab_type;
    bdef.stroke_type = c.stroke_type;
    bdef.brush_source = c.source;
    notices().clear();
    total_method_update();
    const std::string word = c.enabled ? "enable " : "disable ";
    EXPECT_TRUE(std::count(notices().begin(), notices().end(), word + "55") == 1 &&
                std::count(notices().begin(), notices().end(), word + "86") == 1)
        << "dab type " << c.dab_type << " stroke type " << c.stroke_type;
  }
}

// Bringing the pop-ups up to date after a variant change leaves the variant as it was made, and
// records nothing: a mask pen type (shown under the cover method) and one outside the tables (shown
// as build-up's first) keep theirs, and a wet brush keeps the depth in its draw-to mask. A pick of
// another submethod sets the pen type and takes the depth from a brush that cannot paint it.
TEST_F(MethodPopups, ARefreshLeavesTheVariantAndAPickSetsIt) {
  platform::Menu& draw_to = platform::MenuList::instance().insert(
      kImpastoDrawToMenu, "", platform::MenuList::Placement::Hierarchical);
  for (int i = 0; i < 3; ++i) draw_to.appendItem("item");
  // The search asks the brush itself which dab type is watercolour, so no number is fixed here. It
  // ends only because such a type exists.
  int watercolour = 0;
  while (!BrushDefinition{.dab_type = watercolour}.is_water_color_brush()) ++watercolour;
  struct Case {
    const char* what;
    short pen_type;
    int dab_type;
    short method, submethod;  // shown
  } const cases[] = {
      {"a mask pen type", 29, 0, kCoverMethod, 0},
      {"another mask pen type", 30, 0, kCoverMethod, 5},
      {"a pen type outside the tables", 50, 0, 0, 0},
      {"a wet pen type drawing depth", 22, watercolour, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bdef = BrushDefinition{};
    bdef.radius = 10;
    bdef.pen_type = c.pen_type;
    bdef.dab_type = c.dab_type;
    bdef.z_drawing_mask = 0x3;
    const BrushDefinition made = bdef;
    // Picks of earlier cases stay in the recording, so the refresh is compared with this snapshot
    // and not with an empty one.
    const Bytes before = recorded();
    update_brush_globals();
    EXPECT_EQ(methods_category, c.method);
    EXPECT_EQ(methods_subcategory, c.submethod);
    EXPECT_FALSE(bdef != made);
    EXPECT_EQ(recorded(), before) << "a refresh records nothing";
    // The user picks another submethod than the one shown.
    methods_subcategory = short(c.submethod == 0 ? 1 : 0);
    // Unlike methods_respond_proc_2, this keeps the submethod just picked. Pen type 30 is shown as
    // 1 and 5, the pick is 0, and the brush ends with pen type 1.
    methods_respond_proc();
    EXPECT_EQ(bdef.pen_type, method_pen_type(methods_category, methods_subcategory));
    EXPECT_EQ(bdef.z_drawing_mask, c.dab_type == watercolour ? 0x1 : 0x3);
    EXPECT_NE(recorded(), before) << "a pick is recorded";
  }
  platform::MenuList::instance().remove(kImpastoDrawToMenu);
}

TEST_F(BrushSettingsTest, TheMethodIsRecordedAsItsPenTypeOrItsPlugIn) {
  static const unsigned char kBrush[] = "\x05Sparx";
  bdef.pen_type = 21;
  rec_method();
  // Pen type 103 belongs to the plug-in method. With no current plug-in brush it is recorded as
  // method 2; once the hook names one, the same pen type gives a plugin_method token.
  bdef.pen_type = 103;
  rec_method();
  plugin_method_hooks().current_plugin_brush = [] { return kBrush; };
  rec_method();
  Bytes expected = short_token(3, 21);
  const Bytes plain = short_token(3, 2);
  expected.insert(expected.end(), plain.begin(), plain.end());
  // Bytes five to eight hold the length of the whole token, 14: eight bytes of header, the
  // identifier's length byte and its five letters.
  const Bytes plugin = {1, 31, 0, 0, 0, 0, 0, 14, 5, 'S', 'p', 'a', 'r', 'x'};
  expected.insert(expected.end(), plugin.begin(), plugin.end());
  EXPECT_EQ(recorded(), expected);
}

TEST_F(BrushSettingsTest, MethodTokensSurviveTextAndPlayBack) {
  Bytes token;
  ASSERT_TRUE(parse("method 24", &token));
  EXPECT_EQ(token, short_token(3, 24));
  EXPECT_EQ(print(token), "method 24\n");
  ASSERT_TRUE(run(token, kHandlerPlayBack));
  EXPECT_EQ(bdef.pen_type, 24);
  EXPECT_EQ(methods_category, 6);
  EXPECT_EQ(methods_subcategory, 1);
  EXPECT_EQ(recorded(), short_token(3, 24));

  Bytes bad;
  EXPECT_FALSE(parse("method", &bad));
  EXPECT_FALSE(run(Bytes(token.begin(), token.end() - 1), kHandlerPlayBack));
}

TEST_F(BrushSettingsTest, AQuotedPlugInIdentifierSelectsTheSameBrush) {
  static std::string selected;
  plugin_method_hooks().set_plugin_brush_by_identifier = [](const unsigned char* id) {
    selected.assign(reinterpret_cast<const char*>(id + 1), id[0]);
    bdef.pen_type = 102;
    return true;
  };
  // The text form cannot hold a quote; a recorded identifier can.
  for (const std::string id : {"Sparx", "\"Sparx\""}) {
    selected.clear();
    // The length is eight header bytes, the length byte, the identifier and a pad byte when that
    // sum is odd. Sparx gives 14 and the quoted form 16, so neither needs the pad; six letters
    // would give 9 + 6 + 1 = 16.
    Bytes token = {
        1, 31, 0, 0, 0, 0, 0, std::uint8_t(9 + id.size() + (id.size() + 1) % 2), std::uint8_t(id.size())};
    token.insert(token.end(), id.begin(), id.end());
    if (token.size() % 2) token.push_back(0);
    ASSERT_TRUE(run(token, kHandlerPlayBack)) << id;
    EXPECT_EQ(selected, "Sparx") << id;
    EXPECT_EQ(methods_category, kPluginMethod);
    EXPECT_EQ(methods_subcategory, 2);
  }
  Bytes token;
  ASSERT_TRUE(parse(R"(plugin_method "Sparx")", &token));
  EXPECT_EQ(print(token), "plugin_method \"Sparx\"\n");
  EXPECT_FALSE(parse("plugin_method Sparx", &token));
}

}  // namespace
}  // namespace brush_settings_test
