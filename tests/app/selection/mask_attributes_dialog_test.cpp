// The Channels card's attribute dialogs answered headless: a channel's name must have 1 to 31
// characters; OK is one undo step that a changed sense turns the bytes over in; the colour comes
// from the colour picker; the image row and a layer mask row open no channel dialog; the layer
// mask's dialog changes its opacity and colour. The channel dialog's screen is compared with a
// reviewed reference (JOT_WRITE_REFERENCES=1 writes it anew).
#include <gtest/gtest.h>

#include <string>

#include "RecordedDialogs.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/hooks/WindowHooks.h"
#include "app/selection/MaskAttributeDialogs.h"
#include "colour/ColourHooks.h"
#include "palettes/sliders/LegacySlider.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/LayerMask.h"
#include "picture/undo_test_support.h"
#include "platform/dialogs/Dialog.h"
#include "resources/ResourceIds.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace {

using platform::DialogAnswer;
constexpr int kOk = 1, kCancel = 2, kName = 4, kSwatch = 7, kShowsMasked = 10;

class MaskAttributesDialog : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    canvas::main_buffer = doc;
    picture_hooks().mask_list_reset = mask_list_reset;
    // The sliders' fonts and read-outs as the program has them.
    app::installSliderProcedures();
    channel = new_user_mask(doc, doc,
                            reinterpret_cast<const unsigned char*>("\x05"
                                                                   "Alpha"));
    ASSERT_NE(channel, nullptr);
    std::vector<uint32_t> row(720);
    for (int h = 0; h < 720; ++h) row[size_t(h)] = uint32_t(h % 256) << 24;
    for (short v = 0; v < 480; ++v) put_mask_span(channel, v, 0, 720, row.data(), 3);
    // The image row, as a document made by the program has it.
    new_mask(doc, doc, kMaskCanvas,
             reinterpret_cast<const unsigned char*>("\x05"
                                                    "Image"),
             nullptr);
    mask_list_reset();
    ASSERT_EQ(num_masks(doc), 2);
    select_mask(doc, get_nth_mask(doc, 1));
  }
  std::string RowName() const {
    const unsigned char* n = get_nth_mask(doc, 1)->name;
    return std::string(reinterpret_cast<const char*>(n + 1), n[0]);
  }
  void TearDown() override {
    dispose_mask_params(doc);
    UndoTest::TearDown();
  }
  std::string Name() const {
    return std::string(reinterpret_cast<const char*>(channel->name + 1), channel->name[0]);
  }
  uint8_t Byte(short v, short h) {
    uint8_t b = 0;
    get_mask_span_packed(channel, v, h, 1, &b);
    return b;
  }

  ScopedRestore<PictureHooks> hooks{picture_hooks()};
  ScopedRestore<ColourHooks> colours{colour_hooks()};
  ScopedRestore<palettes::SliderHooks> sliders{palettes::slider_hooks()};
  RecordedDialogs dialogs{800, 600, RecordedDialogs::Texts::WithBundle};
  platform::DialogHost& host = dialogs.host;
  user_mask* channel = nullptr;
};

TEST_F(MaskAttributesDialog, NamesOfOneTo31CharactersAreTaken) {
  struct Case {
    const char* what;
    std::string typed;
    bool taken;
  } const cases[] = {
      {"empty", "", false},
      {"one character", "B", true},
      {"31 characters", std::string(31, 'c'), true},
      {"32 characters", std::string(32, 'd'), false},
      {"31 two-byte characters",
       [] {
         std::string s;
         for (int i = 0; i < 31; ++i) s += "\xC3\xA9";
         return s;
       }(),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.recorder().clear();
    const std::string before = Name();
    // A refused name keeps the dialog open (after the alert for a long one); Cancel then ends it.
    host.script().push(
        DialogAnswer::hit(kOk, resources::kDlogChannelAttributes).type(kName, c.typed).thenHit(kCancel));
    if (!c.typed.empty() && !c.taken)
      host.script().push(DialogAnswer::hit(1, resources::kAlrtLayerNameTooLong));
    do_mask_options(host);
    host.script().clear();
    EXPECT_EQ(Name(), c.taken ? c.typed : before);
    EXPECT_EQ(RowName(), Name()) << "the row follows";
    EXPECT_EQ(dialogs.shown(resources::kAlrtLayerNameTooLong), !c.typed.empty() && !c.taken ? 1 : 0);
  }
}

TEST_F(MaskAttributesDialog, OkIsOneStepAndTheOtherSenseTurnsTheBytesOver) {
  colour_hooks().choose_local_color = [](uint32_t, uint32_t* out) {
    *out = 0x00336699;
    return true;
  };
  DialogAnswer answer = DialogAnswer::hit(kShowsMasked, resources::kDlogChannelAttributes);
  answer.thenHit(kSwatch)
      .thenLook([](platform::Dialog& d) {
        referencescreens::ExpectLikeReference(d.window().surface(), "channel-attributes-dialog.png", 24);
      })
      .thenHit(kOk);
  host.script().push(answer);
  do_mask_options(host);
  EXPECT_TRUE(host.script().empty()) << "the dialog was shown";
  EXPECT_EQ(channel->viewMasked, 1);
  EXPECT_EQ(channel->color, 0xFF336699u) << "the picked colour, its top byte kept";
  EXPECT_EQ(Byte(0, 10), 255 - 10);
  EXPECT_EQ(stacks(doc), std::make_pair(1, 0));
  undo(false);
  EXPECT_EQ(channel->viewMasked, 0);
  EXPECT_EQ(channel->color, 0xFFFF0000u);
  EXPECT_EQ(Byte(0, 10), 10);
  redo();
  EXPECT_EQ(channel->viewMasked, 1);
  EXPECT_EQ(Byte(0, 10), 255 - 10);

  // Cancel changes nothing and leaves no step.
  host.script().push(DialogAnswer::hit(kShowsMasked - 1, resources::kDlogChannelAttributes).thenHit(kCancel));
  do_mask_options(host);
  EXPECT_EQ(channel->viewMasked, 1);
  EXPECT_EQ(stacks(doc), std::make_pair(1, 0));
}

TEST_F(MaskAttributesDialog, OnlyChannelRowsHaveTheChannelDialog) {
  layer* l = picturetest::make_layer(10, 20, 40, 60, 0);
  insqueue(doc->members.prev, l);
  doc->current_layer = l;
  ASSERT_TRUE(new_layer_mask(l, l->bounds, 255));
  mask_list_reset();
  ASSERT_EQ(num_masks(doc), 3);  // the image, the layer mask, the channel
  host.recorder().clear();
  do_this_mask_options(host, get_nth_mask(doc, 0));
  do_this_mask_options(host, get_nth_mask(doc, 1));
  EXPECT_TRUE(host.recorder().records().empty());

  // The layer mask has its own dialog: opacity and colour.
  colour_hooks().choose_local_color = [](uint32_t, uint32_t* out) {
    *out = 0x00112233;
    return true;
  };
  host.script().push(DialogAnswer::hit(5, resources::kDlogLayerMaskAttributes).thenHit(kOk));
  layer_mask_options(host);
  EXPECT_EQ(l->layer_mask->color & 0xFFFFFF, 0x112233u);
  undo(false);
  EXPECT_EQ(l->layer_mask->color, 0xFFFF0000u);
  remqueue(l);
  dispose_layer_mask(l);
  doc->current_layer = nullptr;
  mask_list_reset();
  delete l;
}

}  // namespace
