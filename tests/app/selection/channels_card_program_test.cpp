// The started program's Channels card as a user sees it, compared with a reviewed reference: the
// start-up document with three channels and a current layer with a layer mask, shown from the
// Window menu. Clicks on rows select them, a click in an eye box shows or hides the row, a
// control-click neither selects nor shows, and a double click opens the channel dialog only on a
// channel row. Run with JOT_WRITE_REFERENCES=1 to write the picture anew (then look at it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandsTable.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/layers/MaskThumbList.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/picture_test_support.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "resources/ResourceIds.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace {

using inprocess::Event;
using inprocess::EventType;

constexpr int kTolerance = 24;  // anti-aliased text

class ChannelsCardProgram : public ::testing::Test {
 protected:
  inprocess::Program program{800, 600};
  canvas* doc = nullptr;
  layer* lay = nullptr;

  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
    // Three channels with gradients of their own, and a layer with a layer mask, current.
    for (int i = 0; i < 3; ++i) {
      user_mask* m = new_user_mask(doc, doc, nullptr);
      ASSERT_NE(m, nullptr);
      std::vector<uint32_t> row(size_t(doc->width));
      for (short v = 0; v < doc->height; ++v) {
        for (int h = 0; h < doc->width; ++h) row[size_t(h)] = uint32_t((h * (i + 1) + v) % 256) << 24;
        put_mask_span(m, v, 0, doc->width, row.data(), 3);
      }
    }
    lay = picturetest::add(static_cast<cruiser_group*>(doc),
                           picturetest::make_layer(20, 20, 80, 120, 0x00C06030));
    lay->name = TKVStringUTF8("Sky");
    ASSERT_TRUE(new_layer_mask(lay, lay->bounds, 0x80));
    doc->current_layer = lay;
    mask_list_reset();
    ASSERT_EQ(num_masks(doc), 5);  // the image, the layer mask, three channels
    ASSERT_EQ(execute_command("MenuWindow|ShowHide_Channels", CMDParams(0, 0, true)), CommandStatus::ran);
    program.Settle();
    ASSERT_TRUE(Visible());
  }

  palettes::score_card_object* Card() { return palettes::find_score_card(palettes::kChannelsCard); }
  palettes::palette* Palette() { return Card() ? Card()->palette : nullptr; }
  bool Visible() { return Palette() && Palette()->window && Palette()->window->visible(); }
  short RowHeight() { return short(palettes::CMaskThumbList::ThumbSize() + 6); }
  platform::Point OnList(int h, int row) {
    palettes::palette_obj* list = palettes::mask_list_object();
    const platform::Rect c = platform::contentRect(*Palette()->window);
    return {c.x + list->rect.left + h, c.y + list->rect.top + row * RowHeight() + RowHeight() / 2};
  }
  static Event Mouse(EventType type, platform::Point at, bool held, std::uint16_t modifiers = 0) {
    Event e;
    e.type = type;
    e.where = at;
    e.button = 1;
    e.buttons = held ? platform::kLeftButton : 0;
    e.modifiers = modifiers;
    return e;
  }
  void Click(platform::Point at, std::uint16_t modifiers = 0) {
    program.Stroke(
        {Mouse(EventType::MouseDown, at, true, modifiers), Mouse(EventType::MouseUp, at, false, modifiers)});
    program.clock.advance(2000);  // the next press is no double click
  }
  void DoubleClick(platform::Point at) {
    const std::uint64_t t = program.clock.ticks();
    for (std::uint64_t i : {0, 1}) {
      std::vector<Event> click = {Mouse(EventType::MouseDown, at, true),
                                  Mouse(EventType::MouseUp, at, false)};
      for (Event& e : click) e.when = t + i * 2;
      program.Stroke(click);
    }
    program.clock.advance(2000);
  }
  mask_entry* Row(int n) { return get_nth_mask(doc, n); }
};

TEST_F(ChannelsCardProgram, ThreeChannelsAndALayerMask) {
  program.Screen();
  referencescreens::ExpectLikeReference(Palette()->window->surface(), "channels-card.png", kTolerance);
  // The smallest size shows no thumbnails: the names move to the left.
  ASSERT_EQ(execute_command("MenuLayers|No_Thumbnail_Mask", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  EXPECT_EQ(palettes::CMaskThumbList::ThumbSize(), 14);
  program.Screen();
  referencescreens::ExpectLikeReference(Palette()->window->surface(), "channels-card-no-thumbnails.png",
                                        kTolerance);
  execute_command("MenuLayers|Small_Thumbnail_Mask", CMDParams(0, 0, true));
  program.Settle();
}

TEST_F(ChannelsCardProgram, ClicksSelectShowAndOpenAChannelsAttributes) {
  Click(OnList(120, 3));  // the second channel, hidden: it shows alone
  EXPECT_EQ(doc->selected_mask, Row(3));
  EXPECT_TRUE(mask_is_visible(Row(3)));

  Click(OnList(8, 3));  // its eye: hidden again, the view back to the image
  EXPECT_FALSE(mask_is_visible(Row(3)));
  EXPECT_EQ(doc->selected_mask, Row(3)) << "the eye does not select";

  Click(OnList(120, 4), platform::kControl | platform::kShift);  // as a plain click
  EXPECT_EQ(doc->selected_mask, Row(4));

  // Double clicks: the image row and the layer mask row open no dialog, a channel row its own.
  platform::DialogHost& dialogs = *program.context.dialogs;
  dialogs.recorder().clear();
  DoubleClick(OnList(120, 0));
  DoubleClick(OnList(120, 1));
  EXPECT_TRUE(dialogs.recorder().records().empty());
  dialogs.script().push(platform::DialogAnswer::hit(1, resources::kDlogChannelAttributes).type(4, "Clouds"));
  DoubleClick(OnList(120, 2));
  EXPECT_TRUE(dialogs.script().empty()) << "the dialog ran";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Row(2)->name + 1), Row(2)->name[0]), "Clouds");
}

}  // namespace
