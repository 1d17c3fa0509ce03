// A document holding one layer of each built-in kind over a picture, saved and reopened: each
// layer finds its effect again by its identifier and shows the same pixels, from the file and
// rendered anew. A layer whose record the file holds cut short keeps its pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "builtins/brightness/BrightnessContrast.h"
#include "builtins/equalize/Equalize.h"
#include "builtins/glass/GlassDistortion.h"
#include "builtins/kaleidoscope/KaleidoLens.h"
#include "builtins/posterize/Posterize.h"
#include "builtins_fixture.h"
#include "documents/riff/PluginLayerState.h"
#include "documents/riff/RiffOpen.h"
#include "documents/riff/RiffStream.h"
#include "documents/riff/RiffWrite.h"
#include "kvcore/files/KVByteStreams.h"
#include "picture_test_support.h"
#include "platform/surfaces/Surface.h"
#include "plugins/PluginLayerChunks.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginResults.h"
#include "raster/MemoryHelpers.h"

using namespace builtintest;

namespace {

// Adds the RIFF reader and writer to the host. A test builds layers in doc, calls SavedAndReopened
// and compares them with the layers of read, which the fixture owns and deletes before the base
// class takes doc down.
class BuiltinDocuments : public BuiltinHost {
 protected:
  static void SetUpTestSuite() {
    BuiltinHost::SetUpTestSuite();
    ASSERT_TRUE(riff_init());
  }
  void SetUp() override {
    BuiltinHost::SetUp();
    install_plugin_layer_state_hooks();
  }
  void TearDown() override {
    if (read) {
      // A test may have made the reopened document current. Handing main_buffer back to doc keeps
      // it off the deleted document, and BuiltinHost::TearDown then finds doc there and clears it.
      if (canvas::main_buffer == read) canvas::main_buffer = doc;
      delete read;
      read = nullptr;
    }
    BuiltinHost::TearDown();
  }
  std::vector<cruiser_plugin*> Layers(canvas* d) {
    std::vector<cruiser_plugin*> out;
    // The members form a ring that ends at the head inside the canvas itself, so an empty document
    // yields no layers. Members that are not plug-in layers are passed over.
    for (queue* q = d->members.next; q != &d->members; q = q->next)
      if (is_plugin_layer(static_cast<cruiser*>(q))) out.push_back(static_cast<cruiser_plugin*>(q));
    return out;
  }
  // Writes doc to memory and opens those bytes again, with no file on disk. The result is kept in
  // read for TearDown to delete, so a test calls this once.
  canvas* SavedAndReopened() {
    TKVMemoryStream out;
    EXPECT_FALSE(write_RIFF(&out, doc, true, false, false));
    std::vector<uint8_t> bytes = out.bytes();
    TKVMemoryStream in(std::move(bytes));
    read = open_RIFF(&in, TKVStringUTF8("read"), false, true, false, false, false);
    return read;
  }
  static std::vector<uint32_t> Pixels(cruiser_plugin* l) {
    std::vector<uint32_t> out;
    for (int v = 0; v < l->height; ++v)
      for (int h = 0; h < l->width; ++h) out.push_back(picturetest::get_pixel(l, kColourPlane, v, h));
    return out;
  }

  // Taken at construction, before SetUp installs the hooks, so the earlier ones return when the
  // fixture is destroyed.
  ScopedRestore<PluginLayerStateHooks> state_hooks{plugin_layer_state_hooks()};
  canvas* read = nullptr;
};

TEST_F(BuiltinDocuments, EachKindComesBackWithItsRecordAndItsPixels) {
  struct Layer {
    std::string_view identifier;
    std::vector<uint8_t> record;
    short side;
  };
  // A side of 0 covers the whole document. The kaleidoscope has no record and a side of 12, so
  // MakeLayer gives it a null handle.
  std::vector<Layer> const layers = {
      {BrightnessContrast::kIdentifier, {0, 0, 0x40, 0, 0xFF, 0xFF, 0xC0, 0, 0, 100, 0, 100}, 0},
      {Equalize::kIdentifier, {0, 10, 0, 200, 0, 0, 0x80, 0, 0, 60, 0, 100, 0, 100, 0, 0}, 0},
      {Posterize::kIdentifier, {0, 5}, 0},
      {KaleidoLens::kIdentifier, {}, 12},
      {GlassDistortion::kIdentifier,
       {0, 0, 0, 0, 0x3F, 0xC0, 0, 0, 0, 2, 0, 0,   0, 0,   0, 0,
        0, 1, 0, 0, 0,    0,    0, 0, 0, 3, 0, 100, 0, 100, 0, 0},
       0},
  };
  std::vector<cruiser_plugin*> made;
  for (Layer const& l : layers) {
    // (12, 16) is the middle of the 24 by 32 document. The layers pile up in one document, each
    // made and rendered before the next is added.
    made.push_back(MakeLayer(KindOf(l.identifier), l.record, l.side, l.side, 12, 16));
    ASSERT_NE(made.back(), nullptr) << l.identifier;
    // The glass layer's render answers that it was done.
    ASSERT_EQ(Render(made.back()), l.identifier == GlassDistortion::kIdentifier ? 1 : 0) << l.identifier;
  }
  ASSERT_NE(SavedAndReopened(), nullptr);
  // Layers are matched by index below, so the file also has to keep the order in which they were
  // made.
  std::vector<cruiser_plugin*> const back = Layers(read);
  ASSERT_EQ(back.size(), layers.size());
  canvas::main_buffer = read;
  for (size_t i = 0; i < layers.size(); ++i) {
    EXPECT_EQ(back[i]->instance, KindOf(layers[i].identifier)) << layers[i].identifier;
    EXPECT_EQ(Record(back[i]), layers[i].record) << layers[i].identifier;
    // The layers in doc are not touched after saving, so their pixels serve as the expected ones
    // both here and after the new rendering.
    std::vector<uint32_t> const saved = Pixels(made[i]);
    EXPECT_EQ(Pixels(back[i]), saved) << layers[i].identifier << " as read";
  }
  // Rendered anew from the reopened document, bottom up as the display does.
  for (size_t i = 0; i < layers.size(); ++i) {
    Rect whole{0, 0, back[i]->height, back[i]->width};
    EXPECT_EQ(pf_render(back[i], &whole), layers[i].identifier == GlassDistortion::kIdentifier ? 1 : 0);
    EXPECT_EQ(Pixels(back[i]), Pixels(made[i])) << layers[i].identifier << " rendered again";
    // Rendering must not alter the record either.
    EXPECT_EQ(Record(back[i]), layers[i].record) << layers[i].identifier;
  }
}

// One layer of each kind over the same picture, side by side as a reference image.
TEST_F(BuiltinDocuments, EachKindLooksAsItsReference) {
  struct Layer {
    std::string_view identifier;
    std::vector<uint8_t> record;
    short side;
  };
  std::vector<Layer> const layers = {
      {BrightnessContrast::kIdentifier, {0, 0, 0x40, 0, 0, 1, 0x20, 0, 0, 100, 0, 100}, 0},
      {Equalize::kIdentifier, {0, 40, 0, 180, 0, 0, 0x80, 0, 0, 60, 0, 100, 0, 100, 0, 0}, 0},
      {Posterize::kIdentifier, {0, 3}, 0},
      {KaleidoLens::kIdentifier, {}, 24},
      {GlassDistortion::kIdentifier,
       {0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0, 2, 0, 0,   0, 0,   0, 0,
        0, 1, 0, 0, 0,    0,    0, 0, 0, 3, 0, 100, 0, 100, 0, 0},
       0},
  };
  // Six tiles of 32 pixels, 192 across: the bare gradient first, then one for each kind.
  platform::Surface shot(kDocWidth * int(layers.size() + 1), kDocHeight);
  for (int v = 0; v < kDocHeight; ++v)
    for (int h = 0; h < kDocWidth; ++h) shot.setPixel(h, v, 0xFF000000 | Under(v, h));
  for (size_t i = 0; i < layers.size(); ++i) {
    // A new document for each kind keeps the previous effect from showing through the next.
    NewDocument();
    cruiser_plugin* l = MakeLayer(KindOf(layers[i].identifier), layers[i].record, layers[i].side,
                                  layers[i].side, kDocHeight / 2, kDocWidth / 2);
    ASSERT_NE(l, nullptr);
    Render(l);
    // The layer is placed by its own origin within its tile. For the kaleidoscope, at index 3, the
    // tile begins at 32 * 4 = 128.
    for (int v = 0; v < l->height; ++v)
      for (int h = 0; h < l->width; ++h)
        shot.setPixel(kDocWidth * int(i + 1) + l->origin_h + h, l->origin_v + v,
                      0xFF000000 | picturetest::get_pixel(l, kColourPlane, v, h));
  }
  referencescreens::ExpectLikeReference(shot, "builtin_layers.png", 0, "jot-image-diffs");
}

TEST_F(BuiltinDocuments, ALayerWithAShortRecordKeepsItsPixels) {
  cruiser_plugin* l = MakeLayer(KindOf(Posterize::kIdentifier), {0, 4});
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(Render(l), 0);
  // Copied while the record is still whole, as the expected result for the reopened layer.
  std::vector<uint32_t> const shown = Pixels(l);
  // The file holds one byte of the two-byte record, as a damaged document would.
  FullDisposeHandle(l->pack_data);
  // Nothing is rendered after the swap, so the file gets the good pixels together with the short
  // record.
  l->pack_data = FullNewHandle(1);
  (*l->pack_data)[0] = 0;
  ASSERT_NE(SavedAndReopened(), nullptr);
  std::vector<cruiser_plugin*> const back = Layers(read);
  ASSERT_EQ(back.size(), 1u);
  canvas::main_buffer = read;
  Rect whole{0, 0, back[0]->height, back[0]->width};
  // The effect has to refuse the record before it draws: the error comes back, the single byte is
  // neither padded nor replaced, and the pixels stay as read.
  EXPECT_EQ(pf_render(back[0], &whole), kPluginBadParameter);
  EXPECT_EQ(Record(back[0]), std::vector<uint8_t>{0});
  EXPECT_EQ(Pixels(back[0]), shown);
}

}  // namespace
