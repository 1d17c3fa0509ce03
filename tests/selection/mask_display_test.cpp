// Which mask the display shows for a picture: its own visible layer mask first, then (for the
// document) the current layer's visible layer mask, then the first visible mask channel.
#include <gtest/gtest.h>

#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/records/UserMask.h"
#include "selection/masks/MaskDisplay.h"

namespace {

struct Fixture {
  canvas doc;
  layer lay;
  user_mask hidden_channel, channel, layer_channel;
  Fixture() {
    doc.is_document = true;
    lay.layer_mask = new layer_mask;
    channel.visible = 1;
    for (user_mask* m : {&hidden_channel, &channel}) insqueue(doc.user_masks.prev, m);
    insqueue(lay.user_masks.prev, &layer_channel);
    canvas::main_buffer = &doc;
  }
  ~Fixture() {
    for (user_mask* m : {&hidden_channel, &channel, &layer_channel}) remqueue(m);
    canvas::main_buffer = nullptr;
  }
};

TEST(MaskDisplay, TheShownMaskFollowsThePrecedence) {
  struct Case {
    char const* what;
    bool layer_mask_visible;
    bool layer_is_current;
    bool channel_visible;
    int expected;  // 0 none, 1 the mask channel, 2 the layer mask
    bool layer_mask_shown;
  } const cases[] = {
      {"nothing visible", false, true, false, 0, false},
      {"a visible channel", false, true, true, 1, false},
      {"the current layer's mask wins", true, true, true, 2, true},
      {"a layer mask of a layer that is not current", true, false, true, 1, false},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    f.lay.layer_mask->visible = c.layer_mask_visible;
    f.doc.current_layer = c.layer_is_current ? &f.lay : nullptr;
    f.channel.visible = c.channel_visible;
    user_mask* want = c.expected == 1 ? &f.channel : c.expected == 2 ? f.lay.layer_mask : nullptr;
    EXPECT_EQ(get_visible_user_mask(&f.doc), want);
    EXPECT_EQ(is_layer_mask_visible(&f.doc), c.layer_mask_shown);
    // The layer itself shows its own visible mask, else its own first visible channel.
    EXPECT_EQ(get_visible_user_mask(&f.lay), c.layer_mask_visible ? f.lay.layer_mask : nullptr);
    f.layer_channel.visible = 1;
    EXPECT_EQ(get_visible_user_mask(&f.lay), c.layer_mask_visible ? f.lay.layer_mask : &f.layer_channel);
    f.layer_channel.visible = 0;
    f.doc.current_layer = nullptr;
  }
}

TEST(MaskDisplay, OnlyVisibleChannelsHaveAnOverlay) {
  user_mask m;
  m.color = 0x00112233;
  m.opacity = 0x4000;
  uint32_t colour = 0;
  uint16_t opacity = 0;
  EXPECT_FALSE(mask_overlay(&m, &colour, &opacity));
  m.visible = 1;
  ASSERT_TRUE(mask_overlay(&m, &colour, &opacity));
  EXPECT_EQ(colour, 0x00112233u);
  EXPECT_EQ(opacity, 0x4000);
}

}  // namespace
