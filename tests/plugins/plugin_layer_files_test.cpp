// Plug-in layers in native documents: a layer saved and reopened keeps its kind, options, interest
// rectangle, pack data, pixels and base picture, with its state stored big-endian; a reader without
// the plug-in, or with a damaged or missing state, keeps the layer as its rendered pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "documents/riff/PluginLayerState.h"
#include "documents/riff/RiffOpen.h"
#include "documents/riff/RiffStream.h"
#include "documents/riff/RiffWrite.h"
#include "kvcore/files/KVByteStreams.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/UndoRedo.h"
#include "picture_test_support.h"
#include "plugin_fixture.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PluginLayerChunks.h"
#include "plugins/PluginLayers.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "raster/RIP.h"
#include "ScopedRestore.h"

using namespace plugintest;
using picturetest::get_pixel;
using picturetest::make_document;
using picturetest::set_pixel;

namespace {

constexpr uint32_t kLayerPixel = 0xFF102030;
constexpr uint32_t kBasePixel = 0xFF405060;

std::vector<short> g_alerts;
void NoteAlert(short id) { g_alerts.push_back(id); }

std::vector<int> Sides(Rect const& r) { return {r.top, r.left, r.bottom, r.right}; }

// The items of a document's list, bottom first.
std::vector<cruiser*> Items(canvas* doc) {
  std::vector<cruiser*> items;
  for (queue* q = doc->members.next; q != &doc->members; q = q->next)
    items.push_back(static_cast<cruiser*>(q));
  return items;
}

class PluginLayerFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(riff_init());
  }
  void SetUp() override {
    g_alerts.clear();
    install_plugin_layer_state_hooks();
    ResetHost();
    ASSERT_TRUE(init_undo_vector(kUndoPoolCapacity));
    fixture().on_startup = [](void* m) { RegisterLayerKind(m, U"Tint", "tint", 0); };
    plugin.Add();
    tint = plugin_registry().plugin_floater_pcps[0];
    doc = make_document(40, 60, 0x00FFFFFF);
  }
  void TearDown() override {
    Free(read);
    Free(doc);
    canvas::main_buffer = nullptr;
    plugin_calls().gPcp = nullptr;
    release_undo_vector();
    ResetHost();
  }
  void Free(canvas*& d) {
    if (canvas::main_buffer == d) canvas::main_buffer = nullptr;
    delete d;
    d = nullptr;
  }

  // A layer of the fixture's kind with pack data "pack!", its pixels (and base's) filled.
  cruiser_plugin* MakeLayer(long options) {
    plugin_calls().gPcp = tint;
    void* made = nullptr;
    EXPECT_EQ(kdwNewFloater(nullptr, &made, TKVStringUTF8("Tint"), options, 12, 16, nullptr), 0);
    auto* l = static_cast<cruiser_plugin*>(made);
    if (!l) return nullptr;
    l->pack_data = FullNewHandle(5);
    std::memcpy(*l->pack_data, "pack!", 5);
    l->interest_rect = Rect{1, 2, 11, 15};
    l->name = TKVStringUTF8("Tinted");
    for (int v = 0; v < 12; ++v)
      for (int h = 0; h < 16; ++h) {
        set_pixel(l, kColourPlane, v, h, kLayerPixel);
        if (l->base_picture) set_pixel(l->base_picture, kColourPlane, v, h, kBasePixel);
      }
    return l;
  }
  std::string Write() {
    TKVMemoryStream out;
    EXPECT_FALSE(write_RIFF(&out, doc, true, false, false));
    auto const bytes = out.bytes();
    return std::string(bytes.begin(), bytes.end());
  }
  canvas* Read(std::string const& bytes) {
    TKVMemoryStream in(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    read = open_RIFF(&in, TKVStringUTF8("read"), false, true, false, false, false);
    return read;
  }
  // Where the layer's state starts in a written file.
  static size_t StateAt(std::string const& bytes) {
    size_t const id = bytes.find(std::string("\x04tint", 5));
    return id == std::string::npos ? id : id - 2;
  }

  ScopedRestore<PluginLayerStateHooks> state_hooks{plugin_layer_state_hooks()};
  ScopedHook<void (*)(cruiser_plugin*)> release{canvas_hooks().release_plugin_layer, pf_release_layer};
  ScopedHook<void (*)(short)> alerts{picture_hooks().stop_alert, NoteAlert};
  AI_Integrated_Plugin plugin{FixtureEntry};
  AI_plugin_instance* tint = nullptr;
  canvas* doc = nullptr;
  canvas* read = nullptr;
};

TEST_F(PluginLayerFiles, ReopenedLayersKeepTheirKindStateAndPixels) {
  struct Case {
    const char* what;
    long options;
  };
  for (Case const& c : {Case{"plain", 0}, Case{"lens", kPluginIsLens}, Case{"own base", kPluginOwnBase}}) {
    SCOPED_TRACE(c.what);
    Free(read);
    Free(doc);
    doc = make_document(40, 60, 0x00FFFFFF);
    uint16_t const lenses = lensCount;
    cruiser_plugin* l = MakeLayer(c.options);
    ASSERT_NE(l, nullptr);
    std::string const bytes = Write();

    // The state's fields are big-endian in the file.
    size_t const at = StateAt(bytes);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(bytes.substr(at + 34, 4), std::string("\0\0\0", 3) + char(c.options));
    EXPECT_EQ(bytes.substr(at + 38, 8), std::string("\0\x01\0\x02\0\x0B\0\x0F", 8));
    EXPECT_EQ(bytes.substr(at + 46, 9), std::string("\0\0\0\x05pack!", 9));

    ASSERT_NE(Read(bytes), nullptr);
    EXPECT_EQ(riff_read_state.layers_not_read, 0);
    auto const items = Items(read);
    ASSERT_EQ(items.size(), 1u) << "the pixels and base records make no layers of their own";
    ASSERT_TRUE(is_plugin_layer(items[0]));
    auto* back = static_cast<cruiser_plugin*>(items[0]);
    EXPECT_EQ(back->instance, tint);
    EXPECT_EQ(back->options, uint32_t(c.options));
    EXPECT_EQ(Sides(back->interest_rect), Sides(Rect{1, 2, 11, 15}));
    ASSERT_NE(back->pack_data, nullptr);
    EXPECT_EQ(std::string(*back->pack_data, size_t(GetHandleSize(back->pack_data))), "pack!");
    EXPECT_EQ(back->name.ToUTF8(), "Tinted");
    EXPECT_EQ(Sides(back->bounds), Sides(l->bounds));
    EXPECT_EQ(back->parent_canvas, read);
    EXPECT_EQ(get_pixel(back, kColourPlane, 11, 15), kLayerPixel);
    EXPECT_EQ(lensCount, lenses + (c.options == kPluginIsLens ? 2 : 0));
    if (c.options == kPluginOwnBase) {
      ASSERT_NE(back->base_picture, nullptr);
      EXPECT_EQ(get_pixel(back->base_picture, kColourPlane, 0, 0), kBasePixel);
    } else {
      EXPECT_EQ(back->base_picture, nullptr);
    }
  }
}

// Without the plug-in, or with its state damaged or gone, the layer's pixels stay as an ordinary
// layer; only damage counts as a layer not read whole. The base of a layer is not lost to damage.
TEST_F(PluginLayerFiles, LayersThatCannotBeRestoredKeepTheirPixels) {
  struct Case {
    const char* what;
    void (*spoil)(std::string& bytes, size_t state);
    bool uninstall;
    int not_read;
  };
  Case const cases[] = {
      {"plug-in not installed", [](std::string&, size_t) {}, true, 0},
      {"pack length past the chunk", [](std::string& b, size_t at) { b[at + 49] = 6; }, false, 1},
      {"pack length far past the file", [](std::string& b, size_t at) { b[at + 46] = char(0x7F); }, false, 1},
      {"state missing",
       [](std::string& b, size_t) {
         size_t const type = b.find("PGFL");
         ASSERT_NE(type, std::string::npos);
         b[type + 3] = 'X';
       },
       false, 1},
  };
  for (long options : {0L, long(kPluginOwnBase)})
    for (Case const& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (options ? ", with a base" : ""));
      Free(read);
      Free(doc);
      ResetHost();
      fixture().on_startup = [](void* m) { RegisterLayerKind(m, U"Tint", "tint", 0); };
      AI_Integrated_Plugin again(FixtureEntry);
      again.Add();
      tint = plugin_registry().plugin_floater_pcps[0];
      doc = make_document(40, 60, 0x00FFFFFF);
      ASSERT_NE(MakeLayer(options), nullptr);
      std::string bytes = Write();
      size_t const at = StateAt(bytes);
      ASSERT_NE(at, std::string::npos);
      c.spoil(bytes, at);
      Free(doc);
      if (c.uninstall) ResetHost();
      g_alerts.clear();

      ASSERT_NE(Read(bytes), nullptr);
      EXPECT_TRUE(g_alerts.empty());
      EXPECT_EQ(riff_read_state.layers_not_read, c.not_read);
      auto const items = Items(read);
      // A damaged state cannot tell that a base follows: it is kept as a layer of its own.
      size_t const expected = options && !c.uninstall ? 2u : 1u;
      ASSERT_EQ(items.size(), expected);
      EXPECT_FALSE(is_plugin_layer(items[0]));
      EXPECT_EQ(items[0]->name.ToUTF8(), "Tinted");
      EXPECT_EQ(get_pixel(static_cast<picture*>(items[0]), kColourPlane, 5, 5), kLayerPixel);
      if (expected == 2) {
        EXPECT_EQ(get_pixel(static_cast<picture*>(items[1]), kColourPlane, 5, 5), kBasePixel);
      }
    }
}

// The start of each record of a written file, following each header's link to the next.
std::vector<size_t> RecordStarts(std::string const& bytes) {
  std::vector<size_t> starts;
  for (size_t at = 0; at + 64 <= bytes.size();) {
    starts.push_back(at);
    auto const* b = reinterpret_cast<uint8_t const*>(bytes.data() + at + 56);
    size_t const step = size_t(b[0]) << 24 | size_t(b[1]) << 16 | size_t(b[2]) << 8 | b[3];
    if (step == 0) break;
    at += step;
  }
  return starts;
}

// A file cut before a restored layer's pixels loses the layer (and its hold as a lens); cut before
// its base, the layer stays without one. Either way one record counts as not read.
TEST_F(PluginLayerFiles, RecordsCutOffAfterTheStateLoseOnlyWhatIsMissing) {
  ASSERT_NE(MakeLayer(kPluginOwnBase | kPluginIsLens), nullptr);
  std::string const bytes = Write();
  std::vector<size_t> const starts = RecordStarts(bytes);
  ASSERT_EQ(starts.size(), 4u) << "document, state, pixels, base";
  struct Case {
    const char* what;
    size_t cut_at;
    size_t items;
  };
  for (Case const& c : {Case{"before the pixels", starts[2], 0}, Case{"before the base", starts[3], 1}}) {
    SCOPED_TRACE(c.what);
    Free(read);
    uint16_t const lenses = lensCount;
    ASSERT_NE(Read(bytes.substr(0, c.cut_at)), nullptr);
    EXPECT_EQ(riff_read_state.layers_not_read, 1);
    auto const items = Items(read);
    ASSERT_EQ(items.size(), c.items);
    if (c.items == 1) {
      ASSERT_TRUE(is_plugin_layer(items[0]));
      auto* back = static_cast<cruiser_plugin*>(items[0]);
      EXPECT_EQ(back->base_picture, nullptr);
      EXPECT_EQ(get_pixel(back, kColourPlane, 3, 3), kLayerPixel);
    }
    EXPECT_EQ(lensCount, lenses + c.items);
  }
}

// A writer without the host's packing still writes the layer's pixels, and they read back.
TEST_F(PluginLayerFiles, WithoutTheHostTheLayerIsKeptAsPixels) {
  ScopedHook<bool (*)(cruiser_plugin*, std::string&, bool, bool)> no_pack{plugin_layer_state_hooks().pack,
                                                                          nullptr};
  ASSERT_NE(MakeLayer(0), nullptr);
  std::string const bytes = Write();
  EXPECT_EQ(bytes.find("PGFL"), std::string::npos);
  ASSERT_NE(Read(bytes), nullptr);
  auto const items = Items(read);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FALSE(is_plugin_layer(items[0]));
  EXPECT_EQ(get_pixel(static_cast<picture*>(items[0]), kColourPlane, 0, 0), kLayerPixel);
}

}  // namespace
