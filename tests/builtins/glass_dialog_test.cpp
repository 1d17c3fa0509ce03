// The glass distortion layer's dialog, answered headless: the source pop-up, invert, preview off
// until OK, Defaults and Save for the next new layer, OK as one undo step and Cancel leaving the
// record and the pixels as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ScopedRestore.h"
#include "builtins/glass/GlassDistortion.h"
#include "builtins_fixture.h"
#include "picture/model/UndoRedo.h"
#include "picture_test_support.h"
#include "platform/dialogs/Dialog.h"
#include "plugins/ArtMaterialSuite.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginRegistry.h"
#include "plugins/PluginResults.h"

using namespace builtintest;

namespace {

// The source pop-up set to `source`, then hit.
platform::DialogAnswer Choose(int source) {
  platform::DialogAnswer a;
  a.templateId = 15291;
  a.thenLook([source](platform::Dialog& d) { d.setItemValue(8, source); });
  a.thenHit(8);
  return a;
}

int& renders() {
  static int n = 0;
  return n;
}

class GlassDialog : public BuiltinHost {
 protected:
  void SetUp() override {
    BuiltinHost::SetUp();
    ASSERT_NE(dialogs.resources, -1);
    // A paper that varies across, counting how often the refraction reads it.
    art_material_sources().grain = [](short row, short column, short count, uint8_t* out) {
      if (row == 0 && column == 0) ++renders();
      for (short i = 0; i < count; ++i) out[i] = uint8_t((column + i) * 8 % 256);
    };
    renders() = 0;
  }
  static std::vector<uint32_t> Pixels(cruiser_plugin* l) {
    std::vector<uint32_t> out;
    for (int v = 0; v < l->height; ++v)
      for (int h = 0; h < l->width; ++h) out.push_back(picturetest::get_pixel(l, kColourPlane, v, h));
    return out;
  }
  static short Source(std::vector<uint8_t> const& r) { return short(r[24] << 8 | r[25]); }
  cruiser_plugin* Layer() {
    std::vector<uint8_t> r(GlassDistortion::kRecordSize, 0);
    r[4] = 0x3F, r[5] = 0xC0;  // amount 1.5
    r[9] = 2, r[17] = 1, r[25] = 1, r[27] = 100, r[29] = 100;
    cruiser_plugin* l = MakeLayer(KindOf(GlassDistortion::kIdentifier), r);
    if (l) Render(l);
    return l;
  }
  ScopedRestore<ArtMaterialSources> sources{art_material_sources()};
  HeadlessDialogs dialogs;
  platform::DialogHost& host = dialogs.host;
};

TEST_F(GlassDialog, TheSourcePopUpAndInvertGoIntoTheRecordAsOneStep) {
  struct Case {
    int source;
    bool invert;
  };
  Case const cases[] = {{3, false}, {1, true}, {2, false}, {4, true}};
  for (Case const& c : cases) {
    NewDocument();
    cruiser_plugin* l = Layer();
    ASSERT_NE(l, nullptr);
    void* const before = get_undo_checkpoint();
    platform::DialogAnswer answer = Choose(c.source);
    if (c.invert) answer.thenHit(6);
    answer.thenHit(1);
    host.script().push(answer);
    EXPECT_EQ(pf_options(l), 0);
    EXPECT_TRUE(host.script().empty());
    std::vector<uint8_t> const r = Record(l);
    ASSERT_EQ(r.size(), GlassDistortion::kRecordSize);
    EXPECT_EQ(Source(r), c.source);
    EXPECT_EQ(r[16], c.invert ? 1 : 0);
    EXPECT_NE(get_undo_checkpoint(), before) << "OK is one undo step";
  }
}

TEST_F(GlassDialog, WithThePreviewOffOnlyOkRecomputes) {
  cruiser_plugin* l = Layer();
  ASSERT_NE(l, nullptr);
  // What one render reads of the paper.
  int const start = renders();
  Render(l);
  int const one = renders() - start;
  ASSERT_GT(one, 0);
  int during = -1;
  auto answer = platform::DialogAnswer::hit(9, 15291).thenHit(6).thenHit(6).thenLook(
      [&](platform::Dialog&) { during = renders(); });
  answer.thenHit(1);
  int const before = renders();
  host.script().push(answer);
  EXPECT_EQ(pf_options(l), 0);
  EXPECT_EQ(during, before) << "no preview while it is off";
  EXPECT_EQ(renders(), before + one) << "OK renders once";
  EXPECT_EQ(Record(l)[17], 0);
}

TEST_F(GlassDialog, CancelLeavesRecordAndPixels) {
  cruiser_plugin* l = Layer();
  ASSERT_NE(l, nullptr);
  std::vector<uint8_t> const record = Record(l);
  std::vector<uint32_t> const pixels = Pixels(l);
  void* const before = get_undo_checkpoint();
  host.script().push(Choose(3).thenHit(6).thenHit(11));
  EXPECT_EQ(pf_options(l), 0);
  EXPECT_EQ(Record(l), record);
  EXPECT_EQ(Pixels(l), pixels);
  EXPECT_EQ(get_undo_checkpoint(), before);
}

TEST_F(GlassDialog, SavedSettingsStartTheNextNewLayerAndDefaultsReadThem) {
  cruiser_plugin* l = Layer();
  ASSERT_NE(l, nullptr);
  // Source 3, inverted, saved, then closed.
  host.script().push(Choose(3).thenHit(6).thenHit(10).thenHit(1));
  ASSERT_EQ(pf_options(l), 0);
  // A new layer's record starts from them; Cancel removes the layer again.
  short index = 0;
  PluginList const& kinds = plugin_registry().plugin_floater_pcps;
  for (size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i] == KindOf(GlassDistortion::kIdentifier)) index = short(i + 1);
  ASSERT_NE(index, 0);
  int shown_source = 0, shown_invert = -1;
  // A look before the first hit sees the dialog as it opened.
  platform::DialogAnswer look;
  look.templateId = 15291;
  look.thenLook([&](platform::Dialog& d) {
    shown_source = d.itemValue(8);
    shown_invert = d.itemValue(6);
  });
  look.thenHit(11);
  host.script().push(look);
  EXPECT_EQ(invoke_AIplugin_floater(index), kPluginCancelled);
  EXPECT_EQ(shown_source, 3);
  EXPECT_EQ(shown_invert, 1);
  // Defaults on another layer puts them into its record.
  NewDocument();
  cruiser_plugin* other = Layer();
  ASSERT_NE(other, nullptr);
  host.script().push(platform::DialogAnswer::hit(2, 15291).thenHit(1));
  ASSERT_EQ(pf_options(other), 0);
  std::vector<uint8_t> const r = Record(other);
  EXPECT_EQ(Source(r), 3);
  EXPECT_EQ(r[16], 1);
  // The start-up settings saved again, for the cases that follow.
  NewDocument();
  cruiser_plugin* plain = Layer();
  ASSERT_NE(plain, nullptr);
  host.script().push(platform::DialogAnswer::hit(10, 15291).thenHit(11));
  ASSERT_EQ(pf_options(plain), 0);
}

}  // namespace
