// The "select_mask" script step: the row of the mask list picked, recorded by its kind and its
// place among rows of that kind, printed, read back from text (a layer mask stays a layer mask)
// and played, which picks the same row in the list as a click would and shows a hidden mask.
#include <gtest/gtest.h>

#include <string>

#include "ScopedRestore.h"
#include "framework/IndexString.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"
#include "scripting/script_stream_support.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/SelectMaskToken.h"

namespace {

unsigned char const* Strings(short list, short) {
  static unsigned char const name[] = "\x04Mask";
  return list == kMaskStringList ? name : nullptr;
}

// The document's image row, its current layer with a layer mask and one channel, and two
// document channels: rows image, layer mask, layer channel, channel 1, channel 2.
class SelectMaskToken : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    SetIndexStringSource(Strings);
    static script_handler const handlers[] = {proc_select_mask};
    ASSERT_TRUE(initialize_scripts(handlers));
    doc = make_picture(40, 60, TKVStringUTF8("doc"), 0, false);
    ASSERT_NE(doc, nullptr);
    canvas::main_buffer = doc;
    lay = make_picture_scrap(20, 30, 0);
    lay->bounds = {5, 6, 25, 36};
    insqueue(doc->members.prev, lay);
    doc->current_layer = lay;
    ASSERT_TRUE(new_layer_mask(lay, doc->bounds, 255));
    ASSERT_NE(new_user_mask(doc, lay, nullptr), nullptr);
    ASSERT_NE(new_user_mask(doc, doc, nullptr), nullptr);
    ASSERT_NE(new_user_mask(doc, doc, nullptr), nullptr);
    mask_list_reset();
    ASSERT_EQ(num_masks(doc), 5);
  }
  void TearDown() override {
    terminate_scripts();
    canvas::main_buffer = nullptr;
    remqueue(lay);
    dispose_mask_params(lay);
    delete lay;
    dispose_mask_params(doc);
    dispose_picture(doc);
    SetIndexStringSource(nullptr);
  }
  mask_entry* Row(int n) { return get_nth_mask(doc, n); }
  // What a recording holds after `step`, printed.
  template <typename F>
  std::string Recorded(F step) {
    auto recording = open_memory_writer(true);
    step();
    return picturetest::print_stream(picturetest::bytes_of(*recording));
  }

  ScopedRestore<PictureHooks> hooks{picture_hooks()};
  ScopedRestore<canvas*> current{canvas::main_buffer};
  canvas* doc = nullptr;
  layer* lay = nullptr;
};

TEST_F(SelectMaskToken, EachRowIsRecordedByItsKindAndPlaceAndReadBackFromItsText) {
  struct Case {
    int row;
    const char* printed;
  } const cases[] = {
      {0, "select_mask mask_type 0 index 1\n"},
      {1, "select_mask mask_type 4 index 1\n"},
      {2, "select_mask mask_type 3 index 1\n"},
      {4, "select_mask mask_type 2 index 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(Recorded([&] { rec_select_mask(doc, Row(c.row)); }), c.printed);
    auto parsed = open_memory_writer(false);
    std::string line(c.printed);
    line.pop_back();
    ASSERT_TRUE(picturetest::parse_script_line(parsed.get(), line));
    EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*parsed)), c.printed) << "the same row again";
  }
  // Out of range the values are brought into it; a row no list holds is not recorded.
  auto parsed = open_memory_writer(false);
  ASSERT_TRUE(picturetest::parse_script_line(parsed.get(), "select_mask mask_type 9 index 40"));
  EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*parsed)), "select_mask mask_type 4 index 32\n");
  EXPECT_FALSE(picturetest::parse_script_line(open_memory_writer(false).get(), "select_mask index 1"));
  mask_entry stray;
  EXPECT_EQ(Recorded([&] { rec_select_mask(doc, &stray); }), "");
}

// Played, each step picks its row as a click in the masks list does, and is recorded once.
TEST_F(SelectMaskToken, PlayedItPicksTheRowAndShowsAHiddenMask) {
  struct Case {
    const char* line;
    int row;  // the row selected after; -1: the selection stays
    bool layer_mask_shown, channel_2_shown, image_hidden;
  } const cases[] = {
      // A hidden document channel shows alone: the image is hidden.
      {"select_mask mask_type 2 index 2", 4, false, true, true},
      {"select_mask mask_type 2 index 3", -1, false, true, true},  // no third channel
      // The layer mask shows too: with two masks shown the image shows again.
      {"select_mask mask_type 4 index 1", 1, true, true, false},
      // The image row shows: a click on it hides no channel.
      {"select_mask mask_type 0 index 1", 0, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    mask_entry* before = doc->selected_mask;
    auto parsed = open_memory_writer(false);
    ASSERT_TRUE(picturetest::parse_script_line(parsed.get(), c.line));
    const picturetest::Bytes step = picturetest::bytes_of(*parsed);
    const std::string recorded =
        Recorded([&] { EXPECT_TRUE(picturetest::run_stream(step, kHandlerPlayBack)); });
    EXPECT_EQ(doc->selected_mask, c.row < 0 ? before : Row(c.row));
    EXPECT_EQ(recorded, c.row < 0 ? "" : picturetest::print_stream(step)) << "recorded once";
    EXPECT_EQ(lay->layer_mask->visible != 0, c.layer_mask_shown);
    EXPECT_EQ(mask_is_visible(Row(4)), c.channel_2_shown);
    EXPECT_EQ(doc->view_mask_only != 0, c.image_hidden);
  }
}

}  // namespace
