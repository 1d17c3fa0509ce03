// The grid's, the rulers' and the guides' dialogs answered headless: Grid Options (102) taking its
// values in their units or staying open on a bad one, Ruler Options (149) applying units at once and
// putting them back on Cancel, Guide Options (142) moving, locking and colouring guides. Their
// screens are compared with reviewed references (JOT_WRITE_REFERENCES=1 writes them anew).
#include <gtest/gtest.h>

#include <string>

#include "RecordedDialogs.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/commands/CommandsMenuState.h"
#include "app/colour/ChooseColorDialog.h"
#include "app/core/Prefs.h"
#include "app/dialogs/Alerts.h"
#include "app/effects/GridOptionsDialog.h"
#include "app/windows/RulerPress.h"
#include "colour/ColourHooks.h"
#include "docwindow/view/Guides.h"
#include "picture/model/Canvas.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Picture.h"
#include "picture/records/GridDefinition.h"
#include "platform/dialogs/Dialog.h"

namespace {

class GridDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    SetNoAlerts(false);
    previous = platform::DialogHost::current();
    platform::DialogHost::setCurrent(&dialogs.host);
    doc = make_picture(200, 300, "grid", 0x00FFFFFF, false);
    ASSERT_TRUE(doc && doc->rulers && doc->guides);
    doc->resolution = 72;
    canvas::main_buffer = doc;
  }
  void TearDown() override {
    canvas::main_buffer = nullptr;
    dispose_picture(doc);
    platform::DialogHost::setCurrent(previous);
  }
  // A look that compares the dialog's window with its reference.
  static std::function<void(platform::Dialog&)> Screen(std::string name) {
    return [name](platform::Dialog& d) {
      referencescreens::ExpectLikeReference(d.window().surface(), name, 24);
    };
  }

  RecordedDialogs dialogs{800, 600, RecordedDialogs::Texts::WithBundle};
  platform::DialogHost& host = dialogs.host;
  platform::DialogHost* previous = nullptr;
  ScopedRestore<bool> modal_{in_modal_menu_state};
  ScopedRestore<std::uint16_t> units_{prefs.units};
  canvas* doc = nullptr;
};

TEST_F(GridDialogs, GridOptionsTakesItsValuesOrStaysOpenOnOneOutOfRange) {
  prefs.units = 1;
  grid_def def;
  def.transparent = 1;
  platform::DialogAnswer ok;
  ok.templateId = 102;
  ok.type(4, "20").type(6, "3").thenLook(Screen("grid-options.png")).thenHit(1);
  host.script().push(ok);
  ASSERT_TRUE(grid_options(&def));
  EXPECT_EQ(def.spacingX, 20.0f);
  EXPECT_EQ(def.spacingY, 12.0f);
  EXPECT_EQ(def.thickness, 3.0f);
  EXPECT_EQ(def.transparent, 0);
  EXPECT_FALSE(in_modal_menu_state);
  // A spacing of 0 is refused with its alert and the dialog stays open; Cancel then keeps all.
  host.script().push(platform::DialogAnswer::hit(1, 102).type(4, "0").thenHit(2));
  host.script().push(platform::DialogAnswer::hit(1));  // the alert
  grid_def const before = def;
  EXPECT_FALSE(grid_options(&def));
  EXPECT_EQ(def.spacingX, before.spacingX);
  EXPECT_EQ(dialogs.shown(102), 2);
}

TEST_F(GridDialogs, GridOptionsShowsTheSpacingInThePreferenceUnitsEachTime) {
  prefs.units = 2;  // inches at 72 pixels per inch
  grid_def def;
  def.spacingX = 36;
  def.unitsX = 1;
  std::string shown;
  platform::DialogAnswer look;
  look.templateId = 102;
  look.thenLook([&](platform::Dialog& d) { shown = d.itemText(4); }).thenHit(2);
  host.script().push(look);
  EXPECT_FALSE(grid_options(&def));
  EXPECT_EQ(shown, "0.5");
  EXPECT_EQ(def.unitsX, 2);
}

// Each swatch opens the colour chooser saying which colour it asks for; OK there keeps the colour
// for the grid once Grid Options is closed with OK, Cancel there keeps the one before.
TEST_F(GridDialogs, GridOptionsSwatchesAskForTheirColourByName) {
  ScopedHook<bool (*)(uint32_t, uint32_t*, const char*)> chooser{
      colour_hooks().choose_local_color,
      [](uint32_t rgb, uint32_t* out, const char* prompt) { return choose_local_color(rgb, out, prompt); }};
  constexpr short kChooser = 140;
  constexpr int kChooserPrompt = 3, kChooserRed = 6;
  const struct {
    int swatch;
    short prompt;  // of string list 1
    uint32_t grid_def::*colour;
  } cases[] = {{10, 396, &grid_def::lineColor}, {11, 397, &grid_def::paperColor}};
  std::string prompts[2];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.swatch);
    for (int chooserClose : {2, 1}) {
      grid_def def;
      def.lineColor = 0x000000FFu;
      def.paperColor = 0x00FFFFFFu;
      const grid_def before = def;
      std::string shown;
      host.script().push(platform::DialogAnswer::hit(c.swatch, 102).thenHit(1));
      host.script().push(platform::DialogAnswer::hit(kChooserRed, kChooser)
                             .type(kChooserRed, "18")
                             .thenLook([&](platform::Dialog& d) { shown = d.itemText(kChooserPrompt); })
                             .thenHit(chooserClose));
      ASSERT_TRUE(grid_options(&def));
      EXPECT_EQ(shown, EntryText(1, c.prompt));
      EXPECT_FALSE(shown.empty()) << "the prompt has its text";
      prompts[&c - cases] = shown;
      const uint32_t expected =
          chooserClose == 1 ? ((before.*c.colour & 0x00FFFF) | 0x120000) : before.*c.colour;
      EXPECT_EQ(def.*c.colour, expected);
      auto const& other = cases[1 - (&c - cases)];
      EXPECT_EQ(def.*other.colour, before.*other.colour) << "the other colour stays";
    }
  }
  EXPECT_NE(prompts[0], prompts[1]) << "the two swatches say which colour they ask for";
}

TEST_F(GridDialogs, RulerOptionsAppliesUnitsAsChosenAndCancelPutsThemBack) {
  doc->rulers->unit = 2;
  for (int close : {2, 1}) {
    SCOPED_TRACE(close);
    doc->changed = false;
    platform::DialogAnswer a;
    a.templateId = 149;
    a.thenLook([](platform::Dialog& d) { d.setItemValue(3, 3); }).thenHit(3);
    if (close == 1) a.thenLook(Screen("ruler-options.png"));
    a.thenHit(close);
    host.script().push(a);
    do_ruler_options_dialog();
    EXPECT_EQ(doc->rulers->unit, close == 1 ? 3 : 2);
    EXPECT_EQ(doc->changed, close == 1);
    doc->rulers->unit = 2;
  }
}

TEST_F(GridDialogs, GuideOptionsMovesLocksAndColoursTheGuide) {
  one_guide_rec* g = add_guide_direct(doc, 36 * 65536, true);
  one_guide_rec* other = add_guide_direct(doc, 10 * 65536, false);
  ASSERT_TRUE(g && other);
  other->color = 0x00FF0000u;
  doc->rulers->unit = 2;  // inches: 36 pixels show as 0.5
  std::string shown;
  platform::DialogAnswer ok;
  ok.templateId = 142;
  // The dialog keeps "Give all guides this color" for the run: a repeat of this test starts with
  // it as the first run left it, so the screen is taken with it cleared.
  ok.thenLook([&](platform::Dialog& d) {
      shown = d.itemText(5);
      d.setItemValue(8, 0);
    })
      .thenLook(Screen("guide-options.png"))
      .type(4, "1.25")
      .thenHit(4)
      .thenHit(7)
      .thenHit(8)
      .thenHit(1);
  host.script().push(ok);
  EXPECT_TRUE(do_guide_ops_dialog(doc, g, true));
  EXPECT_EQ(shown, "inches");
  EXPECT_EQ(g->position, 90 * 65536);
  EXPECT_EQ(g->locked, 1);
  EXPECT_EQ(other->color, g->color);  // every guide takes this guide's colour
  EXPECT_TRUE(doc->changed);
  // A position beyond the picture is not taken; Cancel changes nothing.
  host.script().push(platform::DialogAnswer::hit(4, 142).type(4, "9").thenHit(2));
  EXPECT_FALSE(do_guide_ops_dialog(doc, g, true));
  EXPECT_EQ(g->position, 90 * 65536);
}

}  // namespace
