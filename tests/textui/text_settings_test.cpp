// The text settings of the property bar acting on the current text layer: sliders by target, one
// undo step per drag, the shadow switch moving the target, the angle readout, colour drags, undo
// and redo of a settings step, and the font menu.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "TextSettingsFixture.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/LayerMask.h"
#include "picture/records/CanvasRecords.h"
#include "platform/menus/Menu.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "textui/FontMenu.h"
#include "textui/TextSettings.h"
#include "undo_test_support.h"

namespace {

using textuitest::TextSettings;

TEST_F(TextSettings, TargetDependentSlidersActOnTheBodyOrTheShadow) {
  // A slider's set and respond functions with the two fields it may act on, so that one loop
  // checks the chosen field changes and the other does not.
  struct Case {
    void (*set)(long);
    void (*respond)();
    float CText::*body;
    float CText::*shadow;
  } const cases[] = {
      {set_text_opacity_amount, text_opacity_respond_proc, &CText::opacity, &CText::shadow_opacity},
      {set_text_blur_amount, text_blur_respond_proc, &CText::blur_amplitude, &CText::shadow_blur_amplitude},
      {set_text_blur_direction_amount, text_blur_direction_respond_proc, &CText::motion_direction,
       &CText::shadow_motion_direction},
  };
  for (Case const& c : cases) {
    const float bodyBefore = X().*c.body;
    // 1 aims the sliders at the shadow, 0 at the text itself.
    set_text_settings_for(1);
    // 32768 of 65536 is 0.5, which a float holds exactly, so the check below can ask for equality.
    c.set(32768);
    c.respond();
    EXPECT_EQ(X().*c.shadow, 0.5f);
    EXPECT_EQ(X().*c.body, bodyBefore);
    // Puts the target back for the next row, and after the last one for the checks below.
    set_text_settings_for(0);
  }
  // Back on the text, the bar shows the text's own values.
  EXPECT_EQ(text_settings.slider_value[kTextSlider_opacity], 65536);
  set_text_settings_for(1);
  // The layer was not touched between these two checks: changing the target alone reloads the
  // slider, from the text's 1.0 (65536) to the shadow's 0.5 (32768).
  EXPECT_EQ(text_settings.slider_value[kTextSlider_opacity], 32768);
}

// Turning the shadow on aims the bar at it, going from one kind to another keeps it there, and
// turning it off returns to the text, which is then the only thing left to set.
TEST_F(TextSettings, TheShadowSwitchMovesTheTarget) {
  set_text_shadow_state(1);
  EXPECT_EQ(X().shadow_method, 1);
  EXPECT_EQ(GetTextSettingsFor(), 1);
  set_text_shadow_state(2);
  EXPECT_EQ(GetTextSettingsFor(), 1);
  set_text_shadow_state(0);
  EXPECT_EQ(X().shadow_method, 0);
  EXPECT_EQ(GetTextSettingsFor(), 0);
}

TEST_F(TextSettings, TheAngleReadoutInWholeDegrees) {
  struct Case {
    float radians;
    // Fractions are dropped, not rounded: just under a full turn is 359.94 and reads 359. Values
    // outside the turn are held at its ends, not wrapped: -0.2 gives 0 where wrapping would give
    // 348, and 7.0 gives 359 where it would give 41.
    int degrees;
  } const cases[] = {{0, 0}, {float(2 * M_PI - 0.001), 359}, {-0.2f, 0}, {float(M_PI / 2), 90}, {7.0f, 359}};
  for (Case c : cases) EXPECT_EQ(text_angle_degrees(c.radians), c.degrees) << c.radians;
}

TEST_F(TextSettings, ADragIsOneUndoStep) {
  // Seven changes, 30 to 60 in steps of 5, and one respond call make a single frame.
  for (long size = 30; size <= 60; size += 5) {
    set_point_size(size << 16);
    point_size_change_proc();
  }
  point_size_respond_proc();
  EXPECT_EQ(Frames(), 1);
  EXPECT_EQ(X().point_size, 60.0f);
  // The next drag is a step of its own.
  set_point_size(12 << 16);
  // The respond call above closed the first drag, so this change opens a second frame instead of
  // joining it.
  point_size_change_proc();
  point_size_respond_proc();
  EXPECT_EQ(Frames(), 2);
}

TEST_F(TextSettings, AColourDragIsOneUndoStep) {
  // Static because the hook's lambda captures nothing and still has to read it.
  static uint32_t colour = 0;
  text_host_hooks().main_colour = [] { return colour; };
  for (uint32_t c : {0x00100000u, 0x00200000u, 0x00300000u}) {
    colour = c;
    text_color_change(true);
  }
  EXPECT_EQ(Frames(), 1);
  // The flag is what joins the calls of a drag. The first one opens the frame and sets it; later
  // ones see it and add no frame.
  EXPECT_TRUE(text_settings.colour_open);
  colour = 0x00400000u;
  // Passing false ends the drag. Its colour still belongs to the open frame, so the count stays at
  // 1.
  text_color_change(false);
  EXPECT_EQ(Frames(), 1);
  EXPECT_FALSE(text_settings.colour_open);
  EXPECT_EQ(X().colour.v, 0x00400000u);
  // The shadow's colour is not the body's target.
  text_shadow_color_change(0x00FF00FFu);
  // The bar is aimed at the text here, so a colour sent for the shadow is ignored.
  EXPECT_EQ(X().shadow_colour.v, 0u);
}

TEST_F(TextSettings, TheMainColourLeavesATextWhoseLayerMaskIsEdited) {
  static uint32_t colour = 0x00AA0000u;
  text_host_hooks().main_colour = [] { return colour; };
  ASSERT_TRUE(new_layer_mask(text_, undo_.doc->bounds, 255));
  mask_entry row;
  row.mask = text_->layer_mask;
  // Declared after row and so destroyed before it: the document stops pointing at the local row
  // while that still exists, however the test ends.
  ScopedRestore<mask_entry*> selected(undo_.doc->selected_mask);
  undo_.doc->selected_mask = &row;  // the layer's mask is what the picker paints
  text_color_change(false);
  EXPECT_EQ(X().colour.v, 0u) << "the colour was meant for the mask";
  EXPECT_EQ(Frames(), 0);
  // A refused colour must not leave a drag open either, or the next change would join a frame that
  // was never made.
  EXPECT_FALSE(text_settings.colour_open);
  undo_.doc->selected_mask = nullptr;  // the text itself is edited again
  text_color_change(false);
  EXPECT_EQ(X().colour.v, colour);
  EXPECT_EQ(Frames(), 1);
  // The mask was made by this test, which also has to dispose of it.
  dispose_layer_mask(static_cast<cruiser*>(text_));
}

TEST_F(TextSettings, UndoThenRedoGivesBothStatesExactly) {
  char** before = X().PackData();
  set_text_shadow_state(1);
  char** after = X().PackData();
  // Each state is packed before the next command runs, since undo and redo both change the same
  // layer.
  undo(false);
  char** undone = X().PackData();
  redo();
  char** redone = X().PackData();
  // The sizes are compared first, so memcmp never reads past the shorter of the two.
  auto same = [](char** a, char** b) {
    return GetHandleSize(a) == GetHandleSize(b) && std::memcmp(*a, *b, std::size_t(GetHandleSize(a))) == 0;
  };
  EXPECT_TRUE(same(before, undone));
  EXPECT_TRUE(same(after, redone));
  for (char** h : {before, after, undone, redone}) FullDisposeHandle(h);
}

TEST_F(TextSettings, NothingHappensWithoutATextLayer) {
  // The layer itself still exists and X() still reaches it, which is how the checks below can see
  // that it was left alone.
  undo_.doc->current_layer = nullptr;
  // 0 differs from the layer's opacity of 1.0, so a slider that acted anyway would be noticed.
  set_text_opacity_amount(0);
  text_opacity_change_proc();
  text_opacity_respond_proc();
  set_text_align(2);
  EXPECT_EQ(Frames(), 0);
  EXPECT_EQ(X().opacity, 1.0f);
  EXPECT_EQ(X().justification, 0);
}

TEST_F(TextSettings, LoadingTheBarFromALayer) {
  X().SetPointSize(33);
  X().SetJustification(2);
  X().SetCurveMode(1);
  X().SetShadowMethod(2);
  // The setters above changed the layer behind the bar's back; this call is what brings the bar's
  // values in line with it.
  update_text_state(text_);
  EXPECT_EQ(text_settings.slider_value[kTextSlider_point_size], 33 << 16);
  EXPECT_EQ(text_settings.alignment, 2);
  EXPECT_EQ(text_settings.curve_style, 1);
  EXPECT_EQ(text_settings.shadow_state, 2);
}

// ---- the font menu ----

unsigned char const* NotDefault(short list, short index) {
  // Pascal strings: a length byte, 11 here and 16 below, then the characters. The literal is split
  // after the escape because the D of "DejaVu" is a hex digit and would be read as part of it.
  static unsigned char const sans[] =
      "\x0B"
      "DejaVu Sans";
  static unsigned char const bold[] =
      "\x10"
      "DejaVu Sans Bold";
  // Indices start at 1 and a null pointer ends the list. Other lists go on to the fixture's own
  // strings.
  if (list == kNotDefaultFontList) return index == 1 ? sans : index == 2 ? bold : nullptr;
  return texttest::Strings(list, index);
}

// A missing menu and a missing item both give an empty string, so a menu not yet filled can be
// tested without a crash.
std::string ItemText(short i) {
  platform::Menu* m = platform::MenuList::instance().find(kFontMenuId);
  return m && m->item(i) ? m->item(i)->text : std::string();
}

TEST_F(TextSettings, TheFontMenuSkipsListedFacesForItsDefault) {
  // Comes before the menu is filled, because that is when the default is chosen.
  SetIndexStringSource(NotDefault);
  stuff_font_menu();
  ASSERT_GE(font_list().getCFontCount(), 3);
  EXPECT_EQ(ItemText(1), "DejaVu Sans");
  EXPECT_EQ(ItemText(2), "DejaVu Sans Bold");
  // Entries 1 and 2 are both on the list, so the third becomes the default. Menu entries count
  // from 1 and getCFont from 0, hence entry 3 and getCFont(2).
  EXPECT_EQ(text_settings.font_index, 3);
  EXPECT_EQ(get_current_text_font(), font_list().getCFont(2));
  EXPECT_EQ(font_list().getMenuList().getValue().size(), std::size_t(font_list().getCFontCount()));
}

TEST_F(TextSettings, AFontOutsideTheMenuTakesTheFirstEntry) {
  stuff_font_menu();
  // A second list over the same system fonts, so that the font it loads is an object the menu's
  // own list does not have.
  CFontList other(TFontList::GetFontList(), converter_.get());
  CFont* stranger = other.LoadFont(TKVDynamicString("DejaVu Serif"));
  ASSERT_NE(stranger, nullptr);
  change_font(stranger);
  EXPECT_EQ(text_settings.font_index, 1);
  EXPECT_EQ(font_list().getCFont(0), stranger);
  EXPECT_EQ(ItemText(1), "DejaVu Serif");
  platform::Menu* m = platform::MenuList::instance().find(kFontMenuId);
  EXPECT_TRUE(m->isItemChecked(1));
  // A font in the menu is found where it is.
  change_font(font_list().getCFont(2));
  EXPECT_EQ(text_settings.font_index, 3);
  // The check mark moves with the choice and does not stay on the first entry.
  EXPECT_FALSE(m->isItemChecked(1));
}

TEST_F(TextSettings, ANameNoFontHasPlaysWithTheInterfaceFont) {
  UI_font = Font("DejaVu Sans Mono");
  EXPECT_EQ(translate_font_name("No Such Face"), UI_font);
  EXPECT_EQ(translate_font_name("DejaVu Serif"), Font("DejaVu Serif"));
}

TEST_F(TextSettings, WithNoFontThePopUpsAreDisabled) {
  CFontList empty(TFontList::GetFontList(), converter_.get());
  // No font was loaded into this list, so the pop-up has nothing to offer and there is no current
  // font to return.
  the_font_list = &empty;
  popup_record popup;
  pre_stuff_font_menu(&popup);
  EXPECT_EQ(popup.active, 0);
  EXPECT_EQ(get_current_text_font(), nullptr);
}

// The property bar's pop-up is built at start-up, while the program's font list waits: its menu
// is filled once the fonts are listed, at idle or at the first use of the menu, the same as one
// filled at once.
TEST_F(TextSettings, APopUpBuiltBeforeTheFontsAreListedIsFilledWhenTheyAre) {
  stuff_font_menu();
  // A copy, so it outlasts the resets below and serves as the contents each late filling has to
  // reach.
  const std::vector<TKVDynamicString> atOnce = font_list().getMenuList().getValue();
  ASSERT_GE(atOnce.size(), 3u);
  const struct {
    const char* what;
    void (*use)();
  } cases[] = {
      {"an idle pass", [] { stuff_waiting_font_menu(); }},
      {"the text tool's font asked for", [] { EXPECT_NE(get_current_text_font(), nullptr); }},
  };
  for (const auto& c : cases) {
    // Drops the menu filled before, so that this pass starts without one.
    reset_font_menu();
    // Built without a list of system fonts, it waits and reads them at the first real need.
    CFontList program(converter_.get());
    the_font_list = &program;
    popup_record popup;
    pre_stuff_font_menu(&popup);
    EXPECT_TRUE(program.Waiting()) << c.what << ": building the pop-up listed the fonts";
    EXPECT_EQ(ItemText(1), "") << c.what;
    EXPECT_EQ(popup.menu, nullptr) << c.what;
    c.use();
    EXPECT_FALSE(program.Waiting()) << c.what;
    EXPECT_EQ(font_list().getMenuList().getValue(), atOnce) << c.what;
    EXPECT_EQ(ItemText(1), "DejaVu Sans") << c.what;
    // The pop-up record was handed over before there was a menu. Filling the menu later has to
    // reach back and set both its active flag and its menu.
    EXPECT_EQ(popup.active, 1) << c.what;
    EXPECT_EQ(popup.menu, platform::MenuList::instance().find(kFontMenuId)) << c.what;
    reset_font_menu();
    // The list of this pass is a local, so the global goes back to the fixture's list before the
    // local is destroyed.
    the_font_list = list_.get();
  }
}

TEST_F(TextSettings, ChoosingAnEntryChangesTheLayersFontWithOneStep) {
  stuff_font_menu();
  // Entry 4 counts from 1 and is getCFont(3), so the test needs at least four fonts in the menu.
  set_font_index(4);
  font_respond_proc();
  EXPECT_EQ(X().font, font_list().getCFont(3));
  EXPECT_EQ(Frames(), 1);
  font_respond_proc();  // the same entry again
  // The layer already has this font, and a choice that changes nothing opens no undo step.
  EXPECT_EQ(Frames(), 1);
}

}  // namespace
