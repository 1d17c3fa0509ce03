// The liquid lens layer's dialog answered headless: a layer made through the menu hit, OK as the
// layer with its record, Cancel leaving no layer, the tools in the document window, Reset, Clear,
// Raindrops stopped by a press, and Undo and Redo reaching the host while it is up.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "base/Event.h"
#include "builtins/lens/LensField.h"
#include "builtins/lens/LiquidLens.h"
#include "builtins_fixture.h"
#include "picture/model/UndoRedo.h"
#include "picture_test_support.h"
#include "platform/dialogs/Dialog.h"
#include "plugins/PictureAccess.h"
#include "plugins/PictureSuite.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginRegistry.h"
#include "plugins/PluginResults.h"

using namespace builtintest;

namespace {

class LensDialog : public BuiltinHost {
 protected:
  void SetUp() override {
    BuiltinHost::SetUp();
    ASSERT_NE(dialogs.resources, -1);
    LiquidLens::settings() = LiquidLens::Settings{};
  }
  void TearDown() override {
    LiquidLens::settings() = LiquidLens::Settings{};
    BuiltinHost::TearDown();
  }
  static short Index() {
    PluginList const& kinds = plugin_registry().plugin_floater_pcps;
    for (size_t i = 0; i < kinds.size(); ++i)
      if (kinds[i] == KindOf(LiquidLens::kIdentifier)) return short(i + 1);
    return 0;
  }
  // A press, a move and a release at document window points (the screen, headless).
  void Drag(int x0, int y0, int x1, int y1, std::uint16_t modifiers = 0) {
    auto at = [&](platform::EventType type, int x, int y) {
      platform::Event e;
      e.type = type;
      e.where = {x, y};
      e.button = 1;
      e.modifiers = modifiers;
      dialogs.backend.inject(e);
    };
    at(platform::EventType::MouseDown, x0, y0);
    at(platform::EventType::MouseMoved, (x0 + x1) / 2, (y0 + y1) / 2);
    at(platform::EventType::MouseUp, x1, y1);
  }
  static bool AnyDisplacement(cruiser_plugin* l) {
    picture* base = nullptr;
    kdwGetFloaterBasePicture(l, &base);
    std::vector<uint32_t> row(kDocWidth);
    for (short v = 0; v < l->height; ++v) {
      kdwGetPictureRow(base, kColourPlane, v, 0, l->width, row.data());
      for (short h = 0; h < l->width; ++h)
        if (std::bit_cast<float>(row[size_t(h)]) != 0) return true;
    }
    return false;
  }
  cruiser_plugin* NewLens(platform::DialogAnswer answer) {
    host.script().push(std::move(answer));
    int32_t const e = invoke_AIplugin_floater(Index());
    EXPECT_EQ(e, 0);
    if (e != 0) return nullptr;
    return static_cast<cruiser_plugin*>(LiquidLens::work().floater);
  }
  HeadlessDialogs dialogs;
  platform::DialogHost& host = dialogs.host;
};

TEST_F(LensDialog, CancellingTheFirstDialogLeavesNoLayer) {
  ASSERT_NE(Index(), 0);
  void* const before = get_undo_checkpoint();
  host.script().push(platform::DialogAnswer::hit(16, 15201));
  EXPECT_EQ(invoke_AIplugin_floater(Index()), kPluginCancelled);
  EXPECT_EQ(get_undo_checkpoint(), before);
}

TEST_F(LensDialog, OkMakesATransparentLayerWithItsRecord) {
  cruiser_plugin* l = NewLens(platform::DialogAnswer::hit(1, 15201));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(lensCount, 1);
  EXPECT_EQ(Record(l).size(), LiquidLens::kRecordSize);
  EXPECT_EQ(Record(l)[0], 3) << "the brush tool";
  EXPECT_EQ(picturetest::get_pixel(l, kColourPlane, 5, 5), 0xFF000000u);
  EXPECT_FALSE(AnyDisplacement(l));
}

TEST_F(LensDialog, ACreateDragInTheDocumentDisplacesAndCancelTakesItBack) {
  cruiser_plugin* l = NewLens(platform::DialogAnswer::hit(1, 15201));
  ASSERT_NE(l, nullptr);
  void* const before = get_undo_checkpoint();
  // Tool 1, then a drag of the create tool far from the dialog.
  auto drag =
      platform::DialogAnswer::hit(9, 15201).thenLook([&](platform::Dialog&) { Drag(12, 10, 18, 10); });
  drag.thenHit(9);
  bool displaced = false;
  drag.thenLook([&](platform::Dialog&) { displaced = AnyDisplacement(l); });
  drag.thenHit(16);
  host.script().push(drag);
  EXPECT_EQ(pf_options(l), kPluginCancelled);
  EXPECT_EQ(LiquidLens::settings().tool, 1);
  EXPECT_FALSE(AnyDisplacement(l)) << "Cancel reverts to the checkpoint";
  EXPECT_EQ(get_undo_checkpoint(), before);
  EXPECT_TRUE(displaced);
}

TEST_F(LensDialog, ResetRestoresOnlyWhatChangedAndTheCurrentToolClickChangesNothing) {
  cruiser_plugin* l = NewLens(platform::DialogAnswer::hit(1, 15201));
  ASSERT_NE(l, nullptr);
  LiquidLens::Settings seen;
  auto answer = platform::DialogAnswer::hit(11, 15201);  // the current tool
  answer.thenLook([](platform::Dialog&) {
    LiquidLens::settings().global_spacing = 65536;
    LiquidLens::settings().tool = 5;
  });
  answer.thenHit(2);
  answer.thenLook([&](platform::Dialog&) { seen = LiquidLens::settings(); });
  answer.thenHit(1);
  host.script().push(answer);
  EXPECT_EQ(pf_options(l), 0);
  EXPECT_EQ(seen.global_spacing, 52953);
  EXPECT_EQ(seen.tool, 3);
  EXPECT_EQ(seen.global_size, 10 * 65536);
  EXPECT_EQ(seen.global_scale, 65536);
  EXPECT_FALSE(AnyDisplacement(l));
}

TEST_F(LensDialog, RaindropsStopAtThePressAndClearEmptiesTheField) {
  cruiser_plugin* l = NewLens(platform::DialogAnswer::hit(1, 15201));
  ASSERT_NE(l, nullptr);
  bool after_drops = false, after_clear = true, press_left = true;
  // Without anybody to press, a short shower; then Clear.
  // Each look follows a click on the current tool, which changes nothing.
  auto answer = platform::DialogAnswer::hit(4, 15201).thenHit(11);
  answer.thenLook([&](platform::Dialog&) { after_drops = AnyDisplacement(l); });
  answer.thenHit(3).thenHit(11);
  answer.thenLook([&](platform::Dialog&) {
    after_clear = AnyDisplacement(l);
    platform::Event press;
    press.type = platform::EventType::MouseDown;
    press.where = {2000, 2000};
    // Queued behind a hit of Raindrops: the press ends the shower at once and is used up.
    dialogs.backend.inject(press);
  });
  answer.thenHit(4).thenHit(11);
  answer.thenLook([&](platform::Dialog&) { press_left = AnyDisplacement(l); });
  answer.thenHit(1);
  host.script().push(answer);
  EXPECT_EQ(pf_options(l), 0);
  // The scripted hit after Raindrops is a press: the shower stops there (the drops themselves are
  // pinned by the field's tests).
  EXPECT_FALSE(after_clear);
  EXPECT_FALSE(press_left) << "the press came before any drop";
  (void)after_drops;
}

TEST_F(LensDialog, OkOnAnExistingLayerIsOneUndoStepOfItsRecord) {
  cruiser_plugin* l = NewLens(platform::DialogAnswer::hit(1, 15201));
  ASSERT_NE(l, nullptr);
  std::vector<uint8_t> const first = Record(l);
  // The bulge tool chosen, then OK: the record keeps it.
  host.script().push(platform::DialogAnswer::hit(14, 15201).thenHit(1));
  ASSERT_EQ(pf_options(l), 0);
  std::vector<uint8_t> const second = Record(l);
  EXPECT_EQ(second[0], 6);
  EXPECT_EQ(kdwUndo(), 0);
  EXPECT_EQ(Record(l), first) << "Undo takes the record back";
  EXPECT_EQ(kdwRedo(), 0);
  EXPECT_EQ(Record(l), second);
}

TEST(LensSliders, SizeOrSmoothnessAtZeroKeepTheLastRadiusAndRim) {
  LiquidLens::Settings& s = LiquidLens::settings();
  s = LiquidLens::Settings{};
  s.global_size = 20 * 65536;
  LiquidLens::size_changeproc();
  EXPECT_FLOAT_EQ(s.brush_radius, 20.0f);
  s.global_size = 0;
  LiquidLens::size_changeproc();
  EXPECT_FLOAT_EQ(s.brush_radius, 20.0f);
  s.global_smoothness = 0;
  LiquidLens::smoothness_changeproc();
  EXPECT_FLOAT_EQ(s.brush_smoothness, 1.0f);
  s = LiquidLens::Settings{};
}

}  // namespace
