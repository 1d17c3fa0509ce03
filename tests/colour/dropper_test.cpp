// The dropper: what it samples (the composited image, a selected mask as grey), where the sample
// goes (the function keys with Option), and that a move at the sampled point does not sample again.

#include <gtest/gtest.h>

#include <cstdint>

#include "ScopedRestore.h"
#include "colour/ColourHooks.h"
#include "colour/ColourPicker.h"
#include "colour/CurrentColors.h"
#include "colour/Dropper.h"
#include "colour/PickerHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "raster/BrushState.h"
#include "raster/RIP.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

// The keys held, as the key query reports them.
struct Keys {
  bool option = false, f1 = false, f2 = false;
};
// Global because the key hook captures nothing. SetUp clears it, so no key stays held from one
// test to the next.
Keys keys;

// Gives each test a picture of 10 rows by 20 columns, red on the left and blue from column 10, so
// the colour picked tells which half was sampled.
class Dropper : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    colour_hooks() = {};
    picker_hooks() = {};
    pBSR = &brush_;
    colour_hooks().set_brush_state_cur_color = [](uint32_t c) { pBSR->cur_color = c; };
    colour_hooks().set_brush_state_bkg_color = [](uint32_t c) { pBSR->bkg_color = c; };
    // Answers for the three keys the tests hold; any other key code counts as up.
    picker_hooks().key_down = [](short key) {
      return (key == 58 && keys.option) || (key == 122 && keys.f1) || (key == 120 && keys.f2);
    };
    keys = {};
    // Puts the colour state back to having no edited colour, so init_color_picker starts from the
    // same point in every test.
    colour_state.cur_rgb_color = colour_state.cur_hsv_color = nullptr;
    init_color_picker();
    doc = make_picture(10, 20, TKVStringUTF8("doc"), kRed, false);
    ASSERT_NE(doc, nullptr);
    canvas::main_buffer = doc;
    // The right half is blue.
    for (short y = 0; y < 10; ++y)
      for (short x = 10; x < 20; ++x) {
        // pb_put takes a pointer to the pixels, so the constant is copied into a variable. The row
        // comes before the column.
        uint32_t v = kBlue;
        doc->color_db->pb_put(y, x, 1, &v);
      }
  }
  void TearDown() override {
    // The global and the selected mask are cleared first, so neither points at something disposed.
    // The masks go before the picture, through which they are reached.
    canvas::main_buffer = nullptr;
    doc->selected_mask = nullptr;
    dispose_mask_params(doc);
    dispose_picture(doc);
  }

  // A mask channel of the document, selected, holding `value` everywhere.
  void SelectChannel(uint8_t value) {
    user_mask* channel = new_user_mask(doc, doc, nullptr);
    ASSERT_NE(channel, nullptr);
    for (short y = 0; y < 10; ++y) {
      uint32_t row[20];
      // The mask value sits in the top byte of each element, so 0x40 is stored as 0x40000000.
      for (uint32_t& v : row) v = uint32_t(value) << 24;
      put_mask_span(channel, y, 0, 20, row, 3);
    }
    mask_entry* entry = new_mask(doc, doc, kMaskUser, nullptr, channel);
    ASSERT_NE(entry, nullptr);
    select_mask(doc, entry);
  }

  ScopedRestore<ColourState> colours_{colour_state};
  ScopedRestore<ColourHooks> hooks_{colour_hooks()};
  ScopedRestore<PickerHooks> picker_{picker_hooks()};
  ScopedRestore<DropperState> dropper_{dropper_state()};
  ScopedRestore<BrushStateRec*> brush_pointer_{pBSR};
  BrushStateRec brush_;
  canvas* doc = nullptr;
};

TEST_F(Dropper, APressAndDragPickTheImageColourIntoTheBrush) {
  // The first point is in the window and the second in the document, each with the vertical
  // coordinate first. Here column 5 is red; the drag to column 15 reaches blue.
  dropper_down(doc, Point{5, 5}, Point{5, 5}, 0, false);
  EXPECT_TRUE(dropper_state().droppering);
  EXPECT_EQ(fore_rgb_color, kRed);
  EXPECT_EQ(brush_.cur_color, kRed);
  dropper_move(doc, Point{5, 15}, Point{5, 15}, false);
  EXPECT_EQ(brush_.cur_color, kBlue);
  // The release ends the dropper but leaves the last sample, blue, as the colour.
  dropper_up(false);
  EXPECT_FALSE(dropper_state().droppering);
  EXPECT_EQ(fore_rgb_color, kBlue);
}

TEST_F(Dropper, AMoveAtTheSampledWindowPointDoesNotSampleAgain) {
  dropper_down(doc, Point{5, 5}, Point{5, 5}, 0, false);
  // The same window point, even if the document point it maps to differs now.
  dropper_move(doc, Point{5, 5}, Point{5, 15}, false);
  EXPECT_EQ(fore_rgb_color, kRed);
  // Only the window point changes from the call before, and that is enough for a new sample at
  // column 15.
  dropper_move(doc, Point{5, 6}, Point{5, 15}, false);
  EXPECT_EQ(fore_rgb_color, kBlue);
}

// Shift counts only by itself: a mask value of 0x40 then gives 0x404040, and with Command or
// Option added the image's red is taken. Option is set only in the modifiers here, not in keys, so
// the sample still goes to the edited colour, the foreground.
TEST_F(Dropper, ShiftAloneSamplesTheSelectedMaskAsGrey) {
  SelectChannel(0x40);
  struct Case {
    uint32_t modifiers;
    uint32_t picked;
  } const cases[] = {
      {kDropperShift, 0x404040},
      {kDropperShift | kDropperCommand, kRed},
      {0, kRed},
      {kDropperShift | kDropperOption, kRed},
  };
  for (const Case& c : cases) {
    dropper_down(doc, Point{2, 2}, Point{2, 2}, c.modifiers, false);
    dropper_up(false);
    EXPECT_EQ(fore_rgb_color, c.picked) << std::hex << c.modifiers;
  }
}

TEST_F(Dropper, OptionWithAFunctionKeySendsTheSampleToOneColour) {
  // Option or a function key alone leaves the edited colour as the target; only both together pick
  // one, F1 the foreground and F2 the background.
  struct Case {
    Keys keys;
    e_color_selector selector;
  } const cases[] = {
      {{false, false, false}, kEditedColour},   {{false, true, false}, kEditedColour},
      {{true, false, false}, kEditedColour},    {{true, true, false}, kForegroundColour},
      {{true, false, true}, kBackgroundColour},
  };
  for (const Case& c : cases) {
    keys = c.keys;
    EXPECT_EQ(get_dropper_color_selector(), c.selector);
  }
  keys = {true, false, true};
  // White beforehand, so blue can only come from the sample.
  brush_.bkg_color = 0xFFFFFF;
  dropper_down(doc, Point{1, 15}, Point{1, 15}, kDropperOption, false);
  EXPECT_EQ(brush_.bkg_color, kBlue) << "sent to the background";
}

TEST_F(Dropper, MultiColourLoadingOnlyTakesThePoint) {
  // Static so that the capture-free callback can write to it, and starting at -1, which is no
  // point of the picture.
  static Point loaded{-1, -1};
  // The two points differ to show which one the callback gets: the document point, with v 7 and h
  // 8.
  dropper_down(doc, Point{3, 4}, Point{7, 8}, 0, true, [](Point p) { loaded = p; });
  EXPECT_EQ(loaded.h, 8);
  EXPECT_EQ(loaded.v, 7);
  EXPECT_EQ(fore_rgb_color, 0u) << "nothing sampled";
  dropper_up(true);
  EXPECT_FALSE(dropper_state().droppering);
}

}  // namespace
