// The Swap Colors commands: by the colour set, pixels that are exactly a swatch's colour take its
// alternate colour, the mask byte kept, in one undoable step (without a document nothing
// happens); the plain one exchanges the current and background colours and changes no pixel.
// The Colors and Color Set rows bound beside them run their operations.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/menus/CommandsTable.h"
#include "colour/ColorSets.h"
#include "colour/CurrentColors.h"
#include "raster/BrushState.h"
#include "picture/model/Canvas.h"
#include "picture/picture_test_support.h"
#include "picture/pixels/PicBuffers.h"
#include "picture/undo_test_support.h"
#include "ScopedRestore.h"

namespace {

using namespace picturetest;

class SwapColorsCommand : public UndoTest {
 protected:
  void TearDown() override {
    color_set_state() = ColorSetState{};
    colour_state.color_set_handle = nullptr;
    UndoTest::TearDown();
  }
  uint32_t At(short x, short y) {
    uint32_t p = 0;
    doc->color_db->pb_get(y, x, 1, &p);
    return p;
  }
  void Put(short x, short y, uint32_t p) { doc->color_db->pb_put(y, x, 1, &p); }
  ScopedRestore<ColourState> colours_{colour_state};
};

TEST_F(SwapColorsCommand, TheCommandSwapsTheDocumentsSwatchColours) {
  ASSERT_FALSE(read_color_set_text("R:0,G:0,B:255,AR:0,AG:255,AB:0 blue to green\n"));
  Put(3, 4, 0x400000FF);
  Put(5, 6, 0x000000FE);
  canvas* const open = canvas::main_buffer;
  canvas::main_buffer = nullptr;
  ASSERT_EQ(execute_command("MenuUnknown|SwapQuorvaleColors", CMDParams(0, 0, true)), CommandStatus::ran);
  EXPECT_EQ(At(3, 4), 0x400000FFu) << "no document open: nothing changes";
  canvas::main_buffer = open;
  ASSERT_EQ(execute_command("MenuUnknown|SwapQuorvaleColors", CMDParams(0, 0, true)), CommandStatus::ran);
  EXPECT_EQ(At(3, 4), 0x4000FF00u) << "the swatch's alternate colour, its mask byte kept";
  EXPECT_EQ(At(5, 6), 0x000000FEu) << "a colour near a swatch's is not the swatch's";
  EXPECT_EQ(stacks(doc).first, 1) << "one undo frame";
}

TEST_F(SwapColorsCommand, ThePlainSwapExchangesTheCurrentAndBackgroundColours) {
  colour_state.fore_rgb_color = 0x102030;
  colour_state.back_rgb_color = 0xA0B0C0;
  Put(3, 4, 0x40102030);
  ASSERT_EQ(execute_command("MenuOther|Swap_colors", CMDParams(0, 0, true)), CommandStatus::ran);
  EXPECT_EQ(colour_state.fore_rgb_color, 0xA0B0C0u);
  EXPECT_EQ(colour_state.back_rgb_color, 0x102030u);
  EXPECT_EQ(At(3, 4), 0x40102030u);
  EXPECT_EQ(stacks(doc).first, 0) << "no undo step";
}

TEST_F(SwapColorsCommand, TheColourRowsRunTheirOperations) {
  ASSERT_FALSE(read_color_set_text("R:0,G:0,B:255,AR:0,AG:255,AB:0 blue to green\n"));
  ScopedRestore<uint32_t> current{pBSR->cur_color};
  pBSR->cur_color = 0x123456;
  colour_state.bColorInfoHSV = false;
  struct Case {
    const char* key;
    bool hsv;
    short colours;
  } const cases[] = {
      {"MenuColorSetPal|Display_as_RGB", true, 1},
      {"MenuColorSetPal|Display_as_RGB", false, 1},
      {"MenuOther|Add_Color_to_Color_Set", false, 2},
      {"MenuOther|Add_Color_to_Color_Set", false, 2},  // a colour the set holds is not added twice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_EQ(execute_command(c.key, CMDParams(0, 0, true)), CommandStatus::ran);
    EXPECT_EQ(colour_state.bColorInfoHSV, c.hsv);
    EXPECT_EQ(color_count(), c.colours);
  }
}

}  // namespace
