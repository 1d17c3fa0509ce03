// The legacy palette controls the layer operations reach: update categories and what their
// controls are told, sliders, pop-ups and their menus, and the hooks the picture model calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/windows/PaletteHooks.h"
#include "framework/StringTable.h"
#include "palettes/sliders/PaletteControls.h"
#include "palettes/PaletteMgr.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "platform/menus/Menu.h"
#include "RecordingControl.h"
#include "ScopedRestore.h"
#include "TestPaths.h"

namespace {

// Registers recording controls under numbered update categories and checks what the dispatchers
// tell them, directly and through the hooks by which the picture model reaches them. The update
// table is global: it is set up anew before each test, and a control hears of a category only
// between its registration and its removal. Sliders and pop-ups are tested as plain records
// without a window, and the depth menu is loaded from the menu texts.
class PaletteControls : public ::testing::Test {
 protected:
  ScopedRestore<palettes::PalettesState> state_{palettes::palettes_state};
  void SetUp() override { palettes::init_update_table(); }
};

TEST_F(PaletteControls, EachDispatcherTellsOnlyItsCategory) {
  RecordingControl layers, other;
  palettes::update_table_manager(true, short(195), &layers);
  palettes::update_table_manager(true, short(188), &other);

  palettes::update_fixed_dispatcher(195, 32768, true);
  palettes::update_short_dispatcher(195, 7, false);
  palettes::update_bool_dispatcher(195, true, true);
  palettes::update_void_dispatcher(195, false);
  // No control is registered for 192, so this must leave both recorders as they are.
  palettes::update_void_dispatcher(192, false);

  // The calls are compared in order. A bool is recorded as 1 or 0 and an update without a value as
  // 0; the last member is the flag passed to the dispatcher.
  const std::vector<Told> expected = {
      {"SetFixed", 32768, true},
      {"SetShort", 7, false},
      {"SetBool", 1, true},
      {"Update", 0, false},
  };
  EXPECT_EQ(layers.told, expected);
  EXPECT_TRUE(other.told.empty()) << "another category";

  // The same call with false takes the control out of the category, so the list stays at its four
  // entries.
  palettes::update_table_manager(false, short(195), &layers);
  palettes::update_fixed_dispatcher(195, 1, false);
  EXPECT_EQ(layers.told.size(), expected.size()) << "a removed control is not told";
}

TEST_F(PaletteControls, SlidersClampThroughTheirPointer) {
  long value = 0;
  // The slider stores nothing itself but writes through its pointer, within 0 to 50 * 65536.
  // Setting 51 * 65536 therefore leaves 50 * 65536 in value, and -1 leaves 0.
  slider s{&value, 0, 50 * 65536};
  struct Case {
    long set, stored;
  };
  for (Case c : {Case{65536, 65536}, Case{-1, 0}, Case{51 * 65536, 50 * 65536}}) {
    // A clamped value still counts as set. False is the answer only for a slider without a
    // pointer, which also reads as 0.
    EXPECT_TRUE(palettes::set_slider_value(s, c.set));
    EXPECT_EQ(value, c.stored) << c.set;
    EXPECT_EQ(palettes::slider_value(s), c.stored);
  }
  slider unpointed;
  EXPECT_FALSE(palettes::set_slider_value(unpointed, 5));
  EXPECT_EQ(palettes::slider_value(unpointed), 0);
}

TEST_F(PaletteControls, RecheckingAPopupChecksOneItem) {
  platform::Menu menu(132, "Composite Method");
  for (const char* item : {"a", "b", "c", "d"}) menu.appendItem(item);
  popup_record popup{3, &menu};
  // Checks item 3 first, so that the next call has an old check mark to take away as well as a new
  // one to set.
  palettes::recheck_popup(&popup, false);
  popup.value = 2;
  palettes::recheck_popup(&popup, false);
  for (short item = 1; item <= 4; ++item) EXPECT_EQ(menu.isItemChecked(item), item == 2) << item;
  popup.value = 9;  // beyond the menu: nothing checked
  palettes::recheck_popup(&popup, false);
  for (short item = 1; item <= 4; ++item) EXPECT_FALSE(menu.isItemChecked(item)) << item;
  palettes::recheck_popup(nullptr, false);
}

TEST_F(PaletteControls, ThePictureModelReachesThemThroughItsHooks) {
  // Empties the hooks for this test and puts the earlier ones back at its end. While they are
  // empty the model's calls do nothing and no palette exists.
  ScopedHook hooks(palette_hooks(), PaletteHooks{});
  RecordingControl opacity, method, transparency, list;
  palettes::update_table_manager(true, short(188), &opacity);
  palettes::update_table_manager(true, short(185), &method);
  palettes::update_table_manager(true, short(290), &transparency);
  palettes::update_table_manager(true, short(222), &list);
  palette_update_fixed(188, 5, true);
  EXPECT_TRUE(opacity.told.empty()) << "nothing before the hooks";
  EXPECT_FALSE(palette_exists(3));

  // From here the same call reaches the control registered above, which shows that the hooks alone
  // made the difference.
  app::install_palette_hooks();
  palette_update_fixed(188, 5, true);
  palette_update_short(185, 2, false);
  palette_update_bool(290, true, false);
  palette_update_void(222, false);
  EXPECT_EQ(opacity.told, (std::vector<Told>{{"SetFixed", 5, true}}));
  EXPECT_EQ(method.told, (std::vector<Told>{{"SetShort", 2, false}}));
  EXPECT_EQ(transparency.told, (std::vector<Told>{{"SetBool", 1, false}}));
  EXPECT_EQ(list.told, (std::vector<Told>{{"Update", 0, false}}));

  palettes::palette layers;
  palettes::palette_state seven;
  seven.number = 7;
  seven.palette = &layers;
  // The state is linked in by address, so palette_change_state can find it by its number, 7, and
  // make it current.
  layers.states.PushBack(&seven);
  palettes::CPaletteMgr::SetAt(3, &layers);
  EXPECT_TRUE(palette_exists(3));
  palette_change_state(3, 7, false);
  EXPECT_EQ(layers.state, 7);
  EXPECT_EQ(layers.current_state, &seven);
  // Must come before the end of the test, because the manager holds a pointer to the local
  // palette.
  palettes::CPaletteMgr::SetAt(3, nullptr);
  EXPECT_FALSE(palette_exists(3));
}

TEST_F(PaletteControls, TheDepthMethodMenuComesFromTheMenuTexts) {
  Vonti::Tessary::Framework::String::Table texts;
  ASSERT_TRUE(texts.load(std::string(BinaryDir() + "/resources/locale/en/MenuStrings.xml")));
  // Item n + 1 shows method n: 4 depth methods. The composite methods are the Layers card's
  // menu 179 of the resource file, which stored records naming 132 are mapped to.
  auto menu = palettes::load_popup_menu(212, texts);
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->itemCount(), 4);
  EXPECT_FALSE(menu->title().empty());
  for (short item = 1; item <= menu->itemCount(); ++item) EXPECT_FALSE(menu->item(item)->text.empty());
  // An id without texts gives null instead of an empty menu.
  EXPECT_EQ(palettes::load_popup_menu(9999, texts), nullptr);
}

}  // namespace
