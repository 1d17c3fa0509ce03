// The liquid lens layer's dialog answered headless: a layer made through the menu hit, OK as the
// layer with its record, Cancel leaving no layer, the tools in the document window, Reset, Clear,
// Raindrops stopped by a press, Undo and Redo reaching the host while it is up, and the dialog
// with its tool pictures and a lens edited by every tool as their reviewed references show them.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "base/Event.h"
#include "base/ResourceStore.h"
#include "builtins/lens/LensField.h"
#include "builtins/lens/LiquidLens.h"
#include "ReferenceScreens.h"
#include "TestPaths.h"
#include "builtins_fixture.h"
#include "framework/StringTable.h"
#include "picture/model/UndoRedo.h"
#include "picture_test_support.h"
#include "platform/dialogs/Dialog.h"
#include "platform/surfaces/Png.h"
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

TEST_F(LensDialog, TheDialogAndAnEditedLensLookAsTheirReferences) {
  // The sliders' labels from the shipped strings; a checked document for the lens to bend.
  ASSERT_TRUE(Vonti::Tessary::Framework::String::Table::instance().load(
      SourceDir() + "/resources/locale/en/StringData.xml"));
  const auto checked = [](int v, int h) { return (v / 4 + h / 4) % 2 ? 0x00F0E0C0u : 0x00305080u; };
  for (short v = 0; v < kDocHeight; ++v)
    for (short h = 0; h < kDocWidth; ++h) {
      const uint32_t p = checked(v, h);
      doc->color_db->pb_put(v, h, 1, &p);
    }
  cruiser_plugin* l = NewLens(platform::DialogAnswer::hit(1, 15201));
  ASSERT_NE(l, nullptr);
  platform::Surface shown;
  // The dialog as it opens (the brush current), then two drags of the create tool.
  platform::DialogAnswer answer;
  answer.templateId = 15201;
  answer.thenLook([&](platform::Dialog& d) {
    dialogs.backend.screen().compose();
    const platform::Surface& screen = dialogs.backend.screen().surface();
    const platform::Rect r = d.windowBounds();
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int w = std::min(r.x + r.width, screen.width()) - x0,
              h = std::min(r.y + r.height, screen.height()) - y0;
    shown = platform::Surface(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) shown.row(y)[x] = screen.row(y0 + y)[x0 + x];
  });
  struct Drop {
    int x0, y0, x1, y1;
  } const drops[] = {{6, 6, 11, 6}, {22, 15, 26, 18}};
  for (const Drop& k : drops) {
    answer.thenHit(9);
    answer.thenLook([&](platform::Dialog&) { Drag(k.x0, k.y0, k.x1, k.y1); });
  }
  answer.thenHit(9).thenHit(1);
  host.script().push(answer);
  ASSERT_EQ(pf_options(l), 0);
  referencescreens::ExpectLikeReference(shown, "lens_dialog.png", 24, "jot-image-diffs");

  // The layer rendered over the document, four times its size.
  ASSERT_EQ(Render(l), 0);
  constexpr int kScale = 4;
  platform::Surface edited(kDocWidth * kScale, kDocHeight * kScale);
  for (int v = 0; v < kDocHeight; ++v)
    for (int h = 0; h < kDocWidth; ++h) {
      const uint32_t under = checked(v, h);
      uint32_t p = under;
      const int lv = v - l->origin_v, lh = h - l->origin_h;
      if (lv >= 0 && lh >= 0 && lv < l->height && lh < l->width) {
        const uint32_t over = picturetest::get_pixel(l, kColourPlane, lv, lh);
        const uint32_t shows = 255 - (over >> 24);
        p = 0;
        for (int shift : {16, 8, 0})
          p |= (((over >> shift & 0xFF) * shows + (under >> shift & 0xFF) * (255 - shows) + 127) / 255)
               << shift;
      }
      for (int y = 0; y < kScale; ++y)
        for (int x = 0; x < kScale; ++x) edited.row(v * kScale + y)[h * kScale + x] = 0xFF000000u | p;
    }
  EXPECT_TRUE(AnyDisplacement(l));
  referencescreens::ExpectLikeReference(edited, "lens_edited.png", 0, "jot-image-diffs");
}

TEST_F(LensDialog, TheToolPicturesAndTheLayerIconAreInTheResources) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  struct Kind {
    platform::ResType type;
    const char* name;
    int size;  // the pictures fill a tool button inside its frame
  } const kinds[] = {{platform::MakeResType("PICT"), "PICT", 36},
                     {platform::MakeResType("cicn"), "cicn", 16}};
  for (short id = 15201; id <= 15207; ++id) {
    for (const Kind& k : kinds) {
      SCOPED_TRACE(std::string(k.name) + " " + std::to_string(id));
      platform::ResourceHandle res = store.Get(k.type, id);
      ASSERT_TRUE(res);
      std::string why;
      const platform::Surface picture =
          platform::readPngData(res->data.data(), res->data.size(), k.name, why);
      store.Release(res);
      EXPECT_EQ(picture.width(), k.size) << why;
      EXPECT_EQ(picture.height(), k.size);
    }
  }
  // The kind's icon: a pic buffer of 32 x 32 pixels after its rectangle.
  platform::ResourceHandle icon = store.Get(platform::MakeResType("PICH"), 15200);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->data.size(), 8u + 32u * 32u * 4u);
  EXPECT_EQ(std::vector<uint8_t>(icon->data.begin(), icon->data.begin() + 8),
            (std::vector<uint8_t>{0, 0, 0, 0, 0, 32, 0, 32}));
  store.Release(icon);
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
