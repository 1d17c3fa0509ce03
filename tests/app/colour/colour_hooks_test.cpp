// The colour picker's row of start-up connects the current colours to what follows them: every
// change of a current colour reaches the shapes (the colours of new shapes while a shape drawing
// tool is current) and the two-colour gradient, and the picker's and the colour set palette's
// modes reach the menu items that show them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "ScopedRestore.h"
#include "app/menus/MenuTable.h"
#include "app/menus/UpdateCategories.h"
#include "app/hooks/ColourPickerHooks.h"
#include "colour/ColorSetView.h"
#include "colour/ColourHooks.h"
#include "colour/ColourPicker.h"
#include "colour/ColourTokens.h"
#include "colour/CurrentColorSource.h"
#include "colour/CurrentColors.h"
#include "materials/gradients/Gradient.h"
#include "picture/model/Shape.h"
#include "picture/undo_test_support.h"
#include "platform/menus/Menu.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/hooks/SelectionViewHooks.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapesState.h"

namespace {

short gTool = 11;

class ColourHooksTest : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    saved_tables_ = exchange_menu_tables(std::make_unique<MenuTables>());
    selection_view_hooks().current_tool = [] { return gTool; };
    gTool = 11;
    ASSERT_TRUE(init_shape_defaults());
    app::installColourHooks();
    // The picker hears the colour wheel's source as in a running program (a program an earlier
    // test started and ended has let the source's listeners go).
    current_color_source().registerForChangeNotifications(&current_color_listener(), false);
    colour_state.cur_rgb_color = colour_state.cur_hsv_color = nullptr;
    init_color_picker();
    set_fg_bg_colors(0x00000000, 0x00FFFFFF);  // as the workspace starts
    gradient_state.global_ramp.clear();
    init_global_ramp();
  }
  void TearDown() override {
    term_shape_defaults();
    exchange_menu_tables(std::move(saved_tables_));
    menus_.RemoveAll();
    UndoTest::TearDown();
  }
  platform::Menu& Registered(short id, std::initializer_list<const char*> items) {
    return menus_.Add(id, items);
  }
  // The two colours of the current gradient: background, then foreground.
  static std::pair<uint32_t, uint32_t> RampColours() {
    uint32_t c[2] = {};
    if (gradient_state.global_ramp.size() >= std::size_t(kGradientHeader + 8))
      std::memcpy(c, gradient_state.global_ramp.data() + kGradientHeader, 8);
    return {c[0], c[1]};
  }

  ScopedRestore<ColourHooks> hooks_{colour_hooks()};
  ScopedRestore<SelectionViewHooks> view_{selection_view_hooks()};
  ScopedRestore<ColourState> colours_{colour_state};
  ScopedRestore<GradientState> gradient_{gradient_state};
  ScopedRestore<ShapesState> shapes_{shapes_state};

 private:
  menutest::ShippedStrings strings_;
  std::unique_ptr<MenuTables> saved_tables_;
  menutest::RegisteredMenus menus_;
};

TEST_F(ColourHooksTest, EveryChangeOfACurrentColourReachesTheShapesAndTheGradient) {
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"the foreground set", [] { set_color_rgb(0x00112233, false); }},
      {"the background set in HLS",
       [] {
         bkg_color_hit();
         set_color_hsv(0x20C08000, false);
       }},
      {"the sliders",
       [] {
         cur_color_hit();
         set_red_fixed(200L << 16);
         set_green_fixed(10L << 16);
         set_blue_fixed(99L << 16);
         rgb_respond();
       }},
      {"a swap", [] { swap_colors(); }},
      {"a sample stored by the dropper",
       [] {
         *colour_state.cur_rgb_color = 0x00ABCDEF;
         total_rgb_change(kEditedColour);
       }},
      {"a colour played from a script before any gradient was chosen",
       [] {
         gradient_state.global_ramp.clear();
         auto writer = open_memory_writer(false);
         rec_color_change_direct(writer.get(), 1, 0x00446688);
         const auto bytes = memory_stream_bytes(*writer);
         const std::vector<std::uint8_t> script(bytes.begin(), bytes.end());
         auto reader = open_memory_reader(script);
         token_header h{};
         ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), kReadOk);
         EXPECT_TRUE(proc_color_change(kHandlerPlayBack, reader.get(), &h, nullptr, false));
       }},
  };
  uint32_t last_fore = fore_rgb_color, last_back = back_rgb_color;
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    EXPECT_TRUE(fore_rgb_color != last_fore || back_rgb_color != last_back) << "the change changed a colour";
    last_fore = fore_rgb_color;
    last_back = back_rgb_color;
    EXPECT_EQ(shape_defaults->stroke_color, fore_rgb_color) << "new shapes stroke with the foreground";
    EXPECT_EQ(shape_defaults->fill_color, back_rgb_color) << "and fill with the background";
    EXPECT_EQ(RampColours(), std::make_pair(back_rgb_color, fore_rgb_color)) << "the two-colour gradient";
  }
}

TEST_F(ColourHooksTest, WithAToolThatDrawsNoShapesTheShapesKeepTheirColours) {
  gTool = 1;
  const uint32_t stroke = shape_defaults->stroke_color, fill = shape_defaults->fill_color;
  set_color_rgb(0x00336699, false);
  swap_colors();
  EXPECT_EQ(shape_defaults->stroke_color, stroke);
  EXPECT_EQ(shape_defaults->fill_color, fill);
  EXPECT_EQ(RampColours(), std::make_pair(back_rgb_color, fore_rgb_color)) << "the gradient follows still";
}

TEST_F(ColourHooksTest, TheModesOfThePickerAndTheColourSetReachTheirMenuItems) {
  // The legacy name of the colour set's grid item, and the key of its row as the palette names it.
  platform::Menu& m = Registered(911, {"Display as HSV|Toggle Color Info HSV", "Show Grid|Show Grid"});
  toggle_color_info_hsv(true);
  EXPECT_EQ(m.item(1)->text, "Display as RGB");
  toggle_color_info_hsv(false);
  EXPECT_EQ(m.item(1)->text, "Display as HSV");
  const bool grid = colorset_grid_shown();
  colorset_toggle_grid();
  EXPECT_EQ(m.isItemChecked(2), !grid);
  EXPECT_EQ(get_update_cat_value(171), !grid ? 1 : 0) << "a full menu pass checks it the same way";
  colorset_toggle_grid();
  EXPECT_EQ(m.isItemChecked(2), grid);
  EXPECT_EQ(get_update_cat_value(171), grid ? 1 : 0);
}

}  // namespace
