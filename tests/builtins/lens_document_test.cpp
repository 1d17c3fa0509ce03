// A liquid lens layer edited in its dialog, saved and reopened: its record and field come back
// and it renders the same pixels anew.
#include <gtest/gtest.h>

#include <vector>

#include "ScopedRestore.h"
#include "base/Event.h"
#include "builtins/lens/LensField.h"
#include "builtins/lens/LiquidLens.h"
#include "builtins_fixture.h"
#include "documents/riff/PluginLayerState.h"
#include "documents/riff/RiffOpen.h"
#include "documents/riff/RiffStream.h"
#include "documents/riff/RiffWrite.h"
#include "kvcore/files/KVByteStreams.h"
#include "picture_test_support.h"
#include "platform/dialogs/Dialog.h"
#include "plugins/PluginLayerChunks.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginRegistry.h"

using namespace builtintest;

namespace {

class LensDocument : public BuiltinHost {
 protected:
  // This hides the base's function of the same name, so the base has to be called explicitly.
  static void SetUpTestSuite() {
    BuiltinHost::SetUpTestSuite();
    ASSERT_TRUE(riff_init());
  }
  void SetUp() override {
    BuiltinHost::SetUp();
    // The hooks are global; state_hooks took its copy at construction, before they are installed
    // here.
    install_plugin_layer_state_hooks();
    LiquidLens::settings() = LiquidLens::Settings{};
  }
  void TearDown() override {
    if (read) {
      // The current document is put back before the reopened one is deleted, so the base's
      // TearDown never finds a pointer to freed memory.
      if (canvas::main_buffer == read) canvas::main_buffer = doc;
      delete read;
      read = nullptr;
    }
    LiquidLens::settings() = LiquidLens::Settings{};
    BuiltinHost::TearDown();
  }
  // Keeps the top byte along with the colour, so two layers compare equal only if their
  // transparency matches too.
  static std::vector<uint32_t> Pixels(cruiser_plugin* l) {
    std::vector<uint32_t> out;
    for (int v = 0; v < l->height; ++v)
      for (int h = 0; h < l->width; ++h) out.push_back(picturetest::get_pixel(l, kColourPlane, v, h));
    return out;
  }
  ScopedRestore<PluginLayerStateHooks> state_hooks{plugin_layer_state_hooks()};
  HeadlessDialogs dialogs;
  // Owned by the fixture, so the reopened document is freed even when an assertion ends the test
  // early.
  canvas* read = nullptr;
};

TEST_F(LensDocument, ADraggedLensComesBackAndRendersTheSame) {
  short index = 0;
  PluginList const& kinds = plugin_registry().plugin_floater_pcps;
  for (size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i] == KindOf(LiquidLens::kIdentifier)) index = short(i + 1);
  ASSERT_NE(index, 0);
  // Item 9 picks the create tool and the look queues a drag from column 14 to 22 along row 12. The
  // second hit on 9 picks the tool already current, and item 1 accepts.
  auto answer = platform::DialogAnswer::hit(9, 15201).thenLook([&](platform::Dialog&) {
    for (auto [type, x] :
         {std::pair{platform::EventType::MouseDown, 14}, std::pair{platform::EventType::MouseUp, 22}}) {
      platform::Event e;
      e.type = type;
      e.where = {x, 12};
      e.button = 1;
      dialogs.backend.inject(e);
    }
  });
  answer.thenHit(9).thenHit(1);
  dialogs.host.script().push(answer);
  ASSERT_EQ(invoke_AIplugin_floater(index), 0);
  auto* made = static_cast<cruiser_plugin*>(LiquidLens::work().floater);
  ASSERT_NE(made, nullptr);
  Render(made);
  std::vector<uint32_t> const shown = Pixels(made);
  int opaque = 0;
  // A top byte of 0 is opaque, and an unedited lens is transparent throughout. Without this count
  // the comparison at the end could pass on two empty layers.
  for (uint32_t p : shown) opaque += (p >> 24) == 0 ? 1 : 0;
  EXPECT_GT(opaque, 0) << "the drag displaced part of the layer";
  std::vector<uint8_t> const record = Record(made);

  TKVMemoryStream out;
  // False means success here, unlike riff_init, which answers true.
  ASSERT_FALSE(write_RIFF(&out, doc, true, false, false));
  std::vector<uint8_t> bytes = out.bytes();
  TKVMemoryStream in(std::move(bytes));
  read = open_RIFF(&in, TKVStringUTF8("read"), false, true, false, false, false);
  ASSERT_NE(read, nullptr);
  cruiser_plugin* back = nullptr;
  for (queue* q = read->members.next; q != &read->members; q = q->next)
    if (is_plugin_layer(static_cast<cruiser*>(q))) back = static_cast<cruiser_plugin*>(q);
  ASSERT_NE(back, nullptr);
  // The reopened document becomes the current one before its layer is rendered; TearDown switches
  // back.
  canvas::main_buffer = read;
  EXPECT_EQ(Record(back), record);
  Rect whole{0, 0, back->height, back->width};
  // Rendered over its whole area, so the pixels compared come from the field that was read back.
  EXPECT_EQ(pf_render(back, &whole), 0);
  EXPECT_EQ(Pixels(back), shown);
}

}  // namespace
